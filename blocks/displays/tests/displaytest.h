#pragma once
// Test support for the display, button and container blocks: the input blocks'
// loading and joining helpers, and a receiver for the answers of every kind.

#include <QImage>
#include <QSignalSpy>

#include "widgettest.h"

class DisplayReceiver : public Receiver {
    Q_OBJECT
public slots:
    void answerBool(bool v) { calls.append({QStringLiteral("answer"), {v}}); }
    void answerUInt(uint v) { calls.append({QStringLiteral("answer"), {v}}); }
};

// A module with its three instances, numbered and named as the host does, each
// after its first settings exchange.
struct ThreeInstances {
    LoadedBlock block;
    QList<SettingsList> settings;

    explicit ThreeInstances(const QString &module) : block(module) {}
    bool load()
    {
        if (!block.load() || !block.newInstance() || !block.newInstance())
            return false;
        for (QObject *obj : block.objects)
            settings.append(exchange(obj, SettingsList()));
        return true;
    }
    QObject *operator[](int i) const { return block.objects[i]; }
    template <class W> W *widget(int i) const { return qobject_cast<W *>(block.objects[i]); }
};

// Stored settings, key and value, in the order given.
using Stored = QList<QPair<QString, QVariant>>;

inline SettingsList storedList(const Stored &values)
{
    SettingsList list;
    for (const auto &s : values)
        setStored(list, s.first, s.second);
    return list;
}

inline SettingsList exchangeWith(QObject *block, const Stored &values) { return exchange(block, storedList(values)); }

// An input slot invoked as the host delivers a Ry control block's call.
inline bool input(QObject *block, const char *slot, const QVariant &value)
{
    return QMetaObject::invokeMethod(block, slot, Q_ARG(QString, QString()), Q_ARG(QVariant, value));
}

// Signal values recorded by a spy, the second argument of each emission.
inline QVariantList values(const QSignalSpy &spy, int argument = 1)
{
    QVariantList out;
    for (const QList<QVariant> &e : spy)
        out << e.at(argument);
    return out;
}

// A widget on a panel being edited, joined and on the panel, and whether it
// shows the blue hover frame the scheme item's hover marks it with.
inline bool joinPanel(QObject *block, RealPanel &panel)
{
    return joinToPanel(block, panel.object) && QMetaObject::invokeMethod(block, "onDialog");
}

inline bool showsHoverFrame(QWidget *w)
{
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) == QColor(Qt::blue))
                return true;
    return false;
}
