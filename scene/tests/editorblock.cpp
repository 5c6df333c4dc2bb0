// A block with a picture and one drawn row each way, for the editor's
// end-to-end test. Its first instance works the editor from the event loop as
// a user would: both instances onto the scheme through their items' menu
// slot, a plug dragged onto the other block's plug, a value sent, undo and redo
// from the window; it reports what it saw from the event loop.

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMainWindow>
#include <QObject>
#include <QTabWidget>
#include <QTimer>

#include "../../tests/fixtures/fixturereport.h"
#include "plugincontract.h"

namespace {

// One output row and one input row; their signatures carry the 2 and 1 prefixes that Qt's SIGNAL
// and SLOT macros add, naming sendValue and receiveValue below.
SOCKETINFO rows[] = {
    {"Выход", "QString,QVariant", "2sendValue(QString,QVariant)", 0, 0, 0},
    {"Вход", "QString,QVariant", "1receiveValue(QString,QVariant)", 0, 0, 0},
};

// The row count is taken from the array, 2 here.
SEGINTERFACES staticDescriptor = {
    "Редактор", "fixeditor", ":/fixeditor/block.svg", "Тестовые", nullptr, rows,
    sizeof rows / sizeof rows[0], 0, 2, nullptr, InvokableConstructor, nullptr, nullptr, nullptr, nullptr,
    "1run()", nullptr, nullptr, nullptr, nullptr, nullptr};

// Type code of the editor's plug items; children of this type are taken as plugs.
constexpr int plugType = QGraphicsItem::UserType + 3;

} // namespace

class EditorBlock : public QObject, public PluginInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VOREL_PLUGIN_IID)
    Q_INTERFACES(PluginInterface)

public:
    // Q_INVOKABLE lets the meta-object build instances; each joins instances() in construction
    // order, so index 1 is the second built.
    Q_INVOKABLE EditorBlock() : PluginInterface(staticDescriptor) { instances().append(this); }

    static QList<EditorBlock *> &instances()
    {
        static QList<EditorBlock *> all;
        return all;
    }

signals:
    void sendValue(QString pin, QVariant value);

public slots:
    // Keeps each value received as text; sendAndCount reads how many there are.
    void receiveValue(QString, QVariant value) { received.append(value.toString()); }
    void run()
    {
        // Only instance 0 starts the walk, 100 ms later from the event loop; any other instance
        // only receives.
        if (descriptor.instance == 0)
            QTimer::singleShot(100, this, &EditorBlock::workTheEditor);
    }

private:
    // The block's item seen as a graphics item; callers treat null as no item.
    QGraphicsItem *item() const { return dynamic_cast<QGraphicsItem *>(reinterpret_cast<QObject *>(descriptor.item)); }

    // A plug is an output when it sits right of the item's origin: a child at x 40 counts as
    // output, one at x -8 or 0 as input.
    QGraphicsItem *plug(bool output) const
    {
        for (QGraphicsItem *child : item()->childItems())
            if (child->type() == plugType && (child->pos().x() > 0) == output)
                return child;
        return nullptr;
    }

    static void mouse(QGraphicsScene *scene, QEvent::Type type, QPointF at, QPointF down)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setScreenPos(at.toPoint());
        // Moves carry no button of their own, a release holds no buttons, and every event names
        // the press point, so the scene sees one drag.
        event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        event.setButtonDownScenePos(Qt::LeftButton, down);
        event.setButtonDownScreenPos(Qt::LeftButton, down.toPoint());
        QCoreApplication::sendEvent(scene, &event);
    }

    // Calls the slot by name on each main window, as its button would; the result of each call is
    // not checked.
    static void clickWindowSlot(const char *slot)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow *>(w))
                QMetaObject::invokeMethod(w, slot);
    }

    int sendAndCount(EditorBlock *other)
    {
        // Sends v0, v1 and so on after the count so far, then returns the count; if a join
        // delivers at once and undo parts it, the three calls below give 1, 1 and 2.
        emit sendValue(QStringLiteral("pin"), QStringLiteral("v%1").arg(other->received.size()));
        return int(other->received.size());
    }

    void workTheEditor()
    {
        QVariantMap report;
        // value gives null when fewer than two instances exist, and that case ends in a failure
        // report.
        EditorBlock *other = instances().value(1);
        QGraphicsItem *mine = item();
        if (!other || !mine || !other->item()) {
            report["failure"] = QStringLiteral("no second instance or no block item");
            report["eventLoop"] = QCoreApplication::applicationPid();
            writeReport("fixeditor", 0, report);
            return;
        }
        // The scene the block sits on before any move is taken as the collection.
        QGraphicsScene *collection = mine->scene();
        report["inCollection"] = collection != nullptr && other->item()->scene() == collection;
        report["hiddenOutsideItsTab"] = !mine->isVisible();
        // The tab titled as the descriptor's group is selected, and visibility is read again
        // after.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("groupTabs")))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->tabText(i) == QStringLiteral("Тестовые"))
                        tabs->setCurrentIndex(i);
        report["visibleInItsTab"] = mine->isVisible() && other->item()->isVisible();
        int plugs = 0, plugsOnShow = 0;
        for (QGraphicsItem *child : mine->childItems())
            if (child->type() == plugType) {
                ++plugs;
                // A plug with an empty bounding rectangle counts as hidden; in the collection two
                // plugs are expected and none shown.
                plugsOnShow += !child->boundingRect().isEmpty();
            }
        report["plugsInCollection"] = plugs == 2 && plugsOnShow == 0;

        // Each block goes to the scheme through its item's moveToScheme slot, called by name; the
        // scene read after that is the scheme.
        QMetaObject::invokeMethod(reinterpret_cast<QObject *>(descriptor.item), "moveToScheme");
        QMetaObject::invokeMethod(reinterpret_cast<QObject *>(other->descriptor.item), "moveToScheme");
        QGraphicsScene *scheme = mine->scene();
        report["onScheme"] = scheme && scheme != collection && other->item()->scene() == scheme &&
                             (descriptor.flags & 2) && (other->descriptor.flags & 2);
        report["apart"] = !mine->sceneBoundingRect().intersects(other->item()->sceneBoundingRect());
        report["plugsShown"] = plug(true) && !plug(true)->boundingRect().isEmpty() && other->plug(false) &&
                               !other->plug(false)->boundingRect().isEmpty();

        // The drag runs from the centre of this block's output plug to the centre of the other's
        // input plug in four even moves.
        const QPointF from = plug(true)->sceneBoundingRect().center();
        const QPointF to = other->plug(false)->sceneBoundingRect().center();
        mouse(scheme, QEvent::GraphicsSceneMousePress, from, from);
        for (int i = 1; i <= 4; ++i)
            mouse(scheme, QEvent::GraphicsSceneMouseMove, from + (to - from) * i / 4.0, from);
        mouse(scheme, QEvent::GraphicsSceneMouseRelease, to, from);
        int segments = 0;
        // Items of type UserType + 2 are counted as line segments.
        for (QGraphicsItem *i : scheme->items())
            segments += i->type() == QGraphicsItem::UserType + 2;
        report["lineSegments"] = segments;
        report["receivedAfterJoin"] = sendAndCount(other);
        clickWindowSlot("on_undo_clicked");
        report["receivedAfterUndo"] = sendAndCount(other);
        clickWindowSlot("on_redo_clicked");
        report["receivedAfterRedo"] = sendAndCount(other);
        // A picture of the window, for a look by eye.
        const QString picture = qEnvironmentVariable("VOREL_EDITOR_PICTURE");
        // Only when the environment names a file: the view is centred on this block, then each
        // main window is grabbed and saved there.
        if (!picture.isEmpty() && !scheme->views().isEmpty())
            scheme->views().first()->centerOn(mine);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!picture.isEmpty() && qobject_cast<QMainWindow *>(w))
                w->grab().save(picture);
        report["done"] = true;
        // The process id goes into the report as well.
        report["eventLoop"] = QCoreApplication::applicationPid();
        writeReport("fixeditor", 0, report);
    }

    QStringList received;
};

#include "editorblock.moc"
