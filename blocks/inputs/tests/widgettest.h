#pragma once
// Test support for the widget block modules: loading a real module, naming its
// instances as the host does, joining rows by their signatures, the real
// instrument panel and a recording receiver.

#include <QGroupBox>
#include <QList>
#include <QMenu>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPluginLoader>
#include <QPoint>
#include <QSize>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include "instancenames.h"
#include "integrator.h"
#include "plugincontract.h"

// A group box block as the panel sees it: it answers its instance number.
class TestGroupBox : public QGroupBox {
    Q_OBJECT
public:
    TestGroupBox(int number, QWidget *parent) : QGroupBox(parent), number(number) {}
    int number;
public slots:
    int getInstance() { return number; }
};

// Records every call it receives, in order.
class Receiver : public QObject {
    Q_OBJECT
public:
    struct Call {
        QString slot;
        QVariantList args;
    };
    QList<Call> calls;
    void clear() { calls.clear(); }
    QList<Call> take()
    {
        QList<Call> out = calls;
        calls.clear();
        return out;
    }

public slots:
    void universalInput(QString pin, QVariant value) { calls.append({QStringLiteral("input"), {pin, value}}); }
    void changeVariant(QString key, QVariant value, bool sync, bool change)
    {
        calls.append({QStringLiteral("change"), {key, value, sync, change}});
    }
    void answerDouble(double v) { calls.append({QStringLiteral("answer"), {v}}); }
    void answerInt(int v) { calls.append({QStringLiteral("answer"), {v}}); }
    void answerText(QString v) { calls.append({QStringLiteral("answer"), {v}}); }
    void answerData(QVariant v) { calls.append({QStringLiteral("answer"), {v}}); }
    void editSetting(QString pin, QString key) { calls.append({QStringLiteral("edit"), {pin, key}}); }
    void resized() { calls.append({QStringLiteral("resized"), {}}); }

signals:
    void request(unsigned int instance);
};

// A block module loaded from the application's plug-in directory.
struct LoadedBlock {
    QPluginLoader loader;
    QList<QObject *> objects;

    explicit LoadedBlock(const QString &module)
        : loader(QStringLiteral(VOREL_APP_DIR "/plugins/") + module + QStringLiteral(".so"))
    {
    }
    bool load()
    {
        QObject *root = loader.instance();
        if (!root)
            return false;
        objects.append(root);
        name(root, 0);
        return true;
    }
    // Further instances through the invokable constructor, as the host makes them.
    QObject *newInstance()
    {
        QObject *obj = objects.first()->metaObject()->newInstance();
        if (obj) {
            name(obj, uint(objects.size()));
            objects.append(obj);
        }
        return obj;
    }
    static PluginInterface *plugin(QObject *obj) { return qobject_cast<PluginInterface *>(obj); }
    static SEGINTERFACES *descriptor(QObject *obj) { return &plugin(obj)->descriptor; }
    static void name(QObject *obj, uint instance)
    {
        SEGINTERFACES *d = descriptor(obj);
        d->instance = instance;
        obj->setObjectName(instanceObjectName(d));
    }
    // The module keeps the root under a guarded pointer: the next load makes a fresh one.
    ~LoadedBlock() { qDeleteAll(objects); }
};

// The real instrument panel module, loaded as the host loads it, its window
// shown. The module holds one panel: one RealPanel at a time.
struct RealPanel {
    LoadedBlock block{QStringLiteral("panelboard")};
    QObject *object = nullptr;
    IntegratorHead *head = nullptr;

    // unlock false: as in user mode, where the host's start-up never unlocks the panel.
    bool load(bool unlock = true)
    {
        if (!block.load())
            return false;
        object = block.objects.first();
        head = static_cast<IntegratorHead *>(object);
        if (unlock)
            QMetaObject::invokeMethod(object, "normalModeStarted");
        window()->resize(600, 400);
        window()->show();
        return true;
    }
    QMainWindow *window() const { return head->panelWindow; }
    void setEditMode(bool on)
    {
        if (head->editMode != on)
            QMetaObject::invokeMethod(object, "toggleEditMode");
    }
    // The entries of the panel's context menu; with a prefix, the first entry
    // starting with it is picked. The menu is closed again.
    QStringList menu(const QString &pick = QString())
    {
        QMetaObject::invokeMethod(object, "menuRequested");
        QStringList entries;
        const QList<QMenu *> menus = window()->findChildren<QMenu *>();
        if (menus.isEmpty())
            return entries;
        QMenu *menu = menus.last();
        QAction *picked = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            entries << a->text();
            if (!picked && !pick.isEmpty() && a->text().startsWith(pick))
                picked = a;
        }
        if (picked)
            picked->trigger();
        menu->close();
        delete menu;
        return entries;
    }
    bool undo() { return menu(QString::fromUtf8("Отменить: ")).join('|').contains(QString::fromUtf8("Отменить: ")); }
    bool redo() { return menu(QString::fromUtf8("Повторить: ")).join('|').contains(QString::fromUtf8("Повторить: ")); }
};

inline const SOCKETINFO *rowOf(QObject *block, const char *signature)
{
    const SEGINTERFACES *d = LoadedBlock::descriptor(block);
    for (uint i = 0; i < d->socketCount; ++i)
        if (qstrcmp(d->sockets[i].signature + 1, signature) == 0)
            return &d->sockets[i];
    return nullptr;
}

// Joins a row of the block (found by its signature without prefix) with a
// method of the other object, in the row's direction, with the row's type.
inline bool joinRow(QObject *block, const char *signature, QObject *other, const char *otherSignature)
{
    const SOCKETINFO *row = rowOf(block, signature);
    if (!row)
        return false;
    if (row->signature[0] == '2')
        return bool(QObject::connect(block, row->signature, other, otherSignature,
                                     Qt::ConnectionType(row->connectionType)));
    return bool(QObject::connect(other, otherSignature, block, row->signature));
}

// Joins a widget block to an instrument panel as the host does: the block
// hands the panel its widget, the panel hands the block its integrator.
inline bool joinToPanel(QObject *block, QObject *panel)
{
    return joinRow(block, "sendMyWidget(QWidget*)", panel, SLOT(getWidget(QWidget*))) &&
           joinRow(block, "setIntegrator(Integrator*)", panel, SIGNAL(sendMe(Integrator*)));
}

// The settings exchange the host performs, through the virtual operation.
inline SettingsList exchange(QObject *block, const SettingsList &list, QString *message = nullptr,
                             QString *key = nullptr)
{
    QString m, k;
    return LoadedBlock::plugin(block)->exchangeSettings(list, message ? message : &m, key ? key : &k);
}

inline QStringList keysOf(const SettingsList &list)
{
    QStringList keys;
    for (const Setting &s : list)
        keys << s.key;
    return keys;
}

inline QVariant valueOf(const SettingsList &list, const QString &key)
{
    const int i = list.indexOfKey(key);
    return i < 0 ? QVariant() : list.at(i).value;
}

inline void setStored(SettingsList &list, const QString &key, const QVariant &value)
{
    const int i = list.indexOfKey(key);
    if (i < 0)
        list.append(Setting{key, value});
    else
        list[i].value = value;
}
