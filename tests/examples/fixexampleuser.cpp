// Stands in for the user of the real program while an example runs. Every
// 100 ms it carries out the next line of commands.txt beside the program and
// writes what a user would see into reports/fixexampleuser.0.ini: the message
// boxes shown, the system console's and the debugger's text, the value of
// every block widget (and whether the scheme runs) and
// the outcome of each compile in the source editor.
//
// Commands, fields separated by '|':
//   set|<widget>|<property>|<value>    sets a widget's property (a number when it reads as one)
//   paste|<editor>|<text>              replaces a text editor's text as a user pasting over it
//                                      does ("⏎" stands for a line break)
//   choose|<list>|<index>              chooses an item of a list as from its popup
//   click|<widget>                     clicks a button
//   trigger|<action>                   triggers a window's action (by its object name)
//   menu|<x>|<y>                       right-clicks the block at scheme point (x, y)
//   pick|<entry>                       triggers the entry of the open menu (or one of its submenus)
//   answer|<text start>|<button>       from now on answers boxes whose text starts so
//   grab|<file>|<window>[|<w>x<h>]     saves a picture of the window with that object name or title
//                                      start (of its top left corner when a size is given)
//   pause|<ticks>                      lets that many ticks pass
//   close[|<window>]                   closes the program's main window (or the window with that
//                                      title), as its close button does
//   move|<window>|<x>|<y>              moves the window with that object name or title start
//   call|<slot>|<text>                 invokes a slot of the main window with the text, as the
//                                      dialog that asked the user for it does ("checkAndSave")
//
// Beside the values it reports the box (parent widget) of every block widget,
// the name in "openedScheme", the instrument panel's title and place, and the
// main window's place (without its frame), its frame and the free area of its screen.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QLCDNumber>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include "fixturereport.h"
#include "plugincontract.h"

namespace {

SOCKETINFO rows[] = {
    {nullptr, "compilerErrorFoundBool", "1compilerErrorFound(bool)", 0, 0, 0},
};

SEGINTERFACES staticDescriptor = {
    "Пользователь", "fixexampleuser", nullptr, nullptr, nullptr, rows, 1, 0, 1, nullptr, 0,
    nullptr, nullptr, nullptr, nullptr, "1run()", nullptr, nullptr, nullptr, nullptr, nullptr};

// Block widgets are named after their block: caption, a point, the instance
// number; the main window's Run/Hold button is watched beside them.
bool isWatched(const QWidget *w)
{
    return w->objectName() == QLatin1String("schemeRunHold") ||
           QRegularExpression(QStringLiteral("^.+\\.\\d+$")).match(w->objectName()).hasMatch();
}

QString valueOf(QWidget *w)
{
    if (auto *lcd = qobject_cast<QLCDNumber *>(w))
        return QString::number(lcd->value());
    if (auto *bar = qobject_cast<QProgressBar *>(w))
        return QString::number(bar->value());
    if (auto *text = qobject_cast<QPlainTextEdit *>(w))
        return text->toPlainText();
    if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        return QString::number(slider->value());
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    return QString();
}

QString rectText(const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

QWidget *widgetNamed(const QString &name)
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QString systemConsoleText()
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("plainTextEdit") && w->window()->windowTitle() == QLatin1String("Console"))
            if (auto *pane = qobject_cast<QPlainTextEdit *>(w))
                return pane->toPlainText();
    return QString();
}

// The debugger's message pane.
QString debuggerText()
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("Dock5"))
            if (auto *pane = w->findChild<QPlainTextEdit *>())
                return pane->toPlainText();
    return QString();
}

QAction *findEntry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
        if (a->menu())
            if (QAction *inner = findEntry(a->menu(), text))
                return inner;
    }
    return nullptr;
}

} // namespace

class ExampleUser : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    ExampleUser() : PluginInterface(staticDescriptor)
    {
        timer.setInterval(100);
        connect(&timer, &QTimer::timeout, this, &ExampleUser::tick);
    }

public slots:
    void run() { timer.start(); }
    void compilerErrorFound(bool error) { compiles << (error ? QStringLiteral("error") : QStringLiteral("ok")); }

private:
    void tick()
    {
        carryOutCommands();
        answerBoxes();
        QVariantMap values{{"eventLoop", QCoreApplication::applicationPid()},
                           {"boxes", boxes.join(QLatin1Char('|'))},
                           {"systemconsole", systemConsoleText()},
                           {"debugger", debuggerText()},
                           {"compiles", compiles.join(QLatin1Char('|'))},
                           {"done", done}};
        for (QWidget *w : QApplication::allWidgets())
            if (isWatched(w)) {
                values.insert(QStringLiteral("widget.") + w->objectName(), valueOf(w));
                values.insert(QStringLiteral("parent.") + w->objectName(),
                              w->parentWidget() ? w->parentWidget()->objectName() : QString());
            } else if (w->objectName() == QLatin1String("openedScheme")) {
                values.insert(QStringLiteral("openedScheme"), valueOf(w));
                const QWidget *main = w->window();
                values.insert(QStringLiteral("main.place"), rectText(main->geometry()));
                values.insert(QStringLiteral("main.frame"), rectText(main->frameGeometry()));
                if (main->screen())
                    values.insert(QStringLiteral("main.screen"), rectText(main->screen()->availableGeometry()));
            } else if (w->isWindow() && w->inherits("Dialog")) {
                values.insert(QStringLiteral("panel.title"), w->windowTitle());
                values.insert(QStringLiteral("panel.place"), QStringLiteral("%1,%2").arg(w->x()).arg(w->y()));
            }
        writeReport("fixexampleuser", 0, values);
    }

    void carryOutCommands()
    {
        QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/commands.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // One command a tick, as a user acts; one that cannot be carried out yet
        // (its widget or menu not shown) is tried again on the next tick.
        if (done < lines.size() && carryOut(lines[done].split(QLatin1Char('|'))))
            ++done;
    }

    bool carryOut(const QStringList &c)
    {
        const QString what = c.value(0);
        if (what == QLatin1String("set")) {
            QWidget *w = widgetNamed(c.value(1));
            if (!w)
                return false;
            bool number = false;
            const int n = c.value(3).toInt(&number);
            w->setProperty(c.value(2).toUtf8(), number ? QVariant(n) : QVariant(c.value(3)));
            return true;
        }
        if (what == QLatin1String("paste")) {
            auto *editor = qobject_cast<QPlainTextEdit *>(widgetNamed(c.value(1)));
            if (!editor || !editor->isVisible())
                return false;
            QString text = c.value(2);
            text.replace(QChar(0x23CE), QLatin1Char('\n'));
            editor->selectAll();
            editor->insertPlainText(text);
            return true;
        }
        if (what == QLatin1String("choose")) {
            // As a choice from the list's popup: the index changes and the list reports the activation.
            auto *combo = qobject_cast<QComboBox *>(widgetNamed(c.value(1)));
            const int index = c.value(2).toInt();
            if (!combo || !combo->isVisible() || index >= combo->count())
                return false;
            combo->setCurrentIndex(index);
            QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
            QMetaObject::invokeMethod(combo, "textActivated", Q_ARG(QString, combo->itemText(index)));
            return true;
        }
        if (what == QLatin1String("click")) {
            auto *button = qobject_cast<QAbstractButton *>(widgetNamed(c.value(1)));
            if (!button || !button->isVisible() || !button->isEnabled())
                return false;
            button->click();
            return true;
        }
        if (what == QLatin1String("trigger")) {
            for (QWidget *w : QApplication::topLevelWidgets())
                for (QAction *a : w->findChildren<QAction *>(c.value(1)))
                    if (w->isVisible() && a->isEnabled()) {
                        a->trigger();
                        return true;
                    }
            return false;
        }
        if (what == QLatin1String("menu"))
            return rightClickBlock(QPointF(c.value(1).toDouble(), c.value(2).toDouble()));
        if (what == QLatin1String("pick")) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *menu = qobject_cast<QMenu *>(w);
                QAction *entry = menu && menu->isVisible() ? findEntry(menu, c.value(1)) : nullptr;
                if (entry && entry->isEnabled()) {
                    menu->close();
                    entry->trigger();
                    return true;
                }
            }
            return false;
        }
        if (what == QLatin1String("answer")) {
            answers.prepend({c.value(1), c.value(2).toInt()}); // the latest rule counts
            return true;
        }
        if (what == QLatin1String("grab")) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && !qobject_cast<QMenu *>(w) &&
                    (w->objectName() == c.value(2) || w->windowTitle().startsWith(c.value(2)))) {
                    QDir().mkpath(QFileInfo(c.value(1)).path());
                    const QSize size(c.value(3).section(QLatin1Char('x'), 0, 0).toInt(),
                                     c.value(3).section(QLatin1Char('x'), 1, 1).toInt());
                    return w->grab(size.isEmpty() ? QRect(QPoint(), QSize(-1, -1)) : QRect(QPoint(), size))
                        .save(c.value(1));
                }
            return false;
        }
        if (what == QLatin1String("close")) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && (c.size() > 1 ? w->windowTitle() == c.value(1)
                                                    : w->findChild<QWidget *>(QStringLiteral("schemeRunHold")) != nullptr)) {
                    // After this tick's report: the program may end inside close().
                    QTimer::singleShot(0, w, &QWidget::close);
                    return true;
                }
            return false;
        }
        if (what == QLatin1String("move")) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && (w->objectName() == c.value(1) || w->windowTitle().startsWith(c.value(1)))) {
                    w->move(c.value(2).toInt(), c.value(3).toInt());
                    return true;
                }
            return false;
        }
        if (what == QLatin1String("call")) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->findChild<QWidget *>(QStringLiteral("schemeRunHold")))
                    return QMetaObject::invokeMethod(w, c.value(1).toUtf8().constData(), Q_ARG(QString, c.value(2)));
            return false;
        }
        if (what == QLatin1String("pause")) {
            if (++paused <= c.value(1).toInt())
                return false;
            paused = 0;
            return true;
        }
        return true; // unknown commands are skipped
    }

    // The block's own menu opens on a right press on the block item.
    bool rightClickBlock(const QPointF &point)
    {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *view = qobject_cast<QGraphicsView *>(w);
            if (!view || !view->scene() || !view->isVisible())
                continue;
            for (QGraphicsItem *item : view->scene()->items(point)) {
                if (item->type() != QGraphicsItem::UserType + 1)
                    continue;
                const QPointF centre = item->sceneBoundingRect().center();
                view->centerOn(centre);
                const QPoint at = view->mapFromScene(centre);
                QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::RightButton,
                                  Qt::RightButton, Qt::NoModifier);
                QApplication::sendEvent(view->viewport(), &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at),
                                    Qt::RightButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(view->viewport(), &release);
                return true;
            }
        }
        return false;
    }

    void answerBoxes()
    {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // A mark on the box itself: a later box may take a closed one's address.
            if (!box || !box->isVisible() || box->property("seenByUser").toBool())
                continue;
            box->setProperty("seenByUser", true);
            boxes << box->text();
            for (const auto &[start, button] : std::as_const(answers))
                if (box->text().startsWith(start)) {
                    if (QAbstractButton *b = box->button(QMessageBox::StandardButton(button)))
                        QTimer::singleShot(50, b, &QAbstractButton::click);
                    break;
                }
        }
    }

    QTimer timer;
    int done = 0;
    int paused = 0;
    QStringList boxes;
    QStringList compiles;
    QList<QPair<QString, int>> answers;
};

#include "fixexampleuser.moc"
