#pragma once
// Mouse gestures on widgets of the panel being edited, sent as the window
// system sends them.

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>

inline void mouse(QEvent::Type type, QWidget *w, QPoint global, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent e(type, w->mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A drag of the widget in edit mode, by whole steps of ten pixels.
inline void drag(QWidget *w, QPoint by)
{
    const QPoint start = w->mapToGlobal(QPoint(5, 5)) / 10 * 10;
    mouse(QEvent::MouseButtonPress, w, start);
    QTest::qWait(QApplication::styleHints()->mouseDoubleClickInterval() * 2 + 20);
    mouse(QEvent::MouseMove, w, start + by);
    mouse(QEvent::MouseButtonRelease, w, start + by);
}
