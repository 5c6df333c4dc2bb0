/*
 * Stands up the scheme editor inside a test process. TestHost is a widget that is also a
 * SchemeHost: it owns an InterfaceList, a ConnectionRegistry, an undo stack and the real scheme
 * and collection scenes, and answers the host's virtual calls from plain fields that tests set and
 * read. addBlock builds a FixtureBlock whose descriptor points at rows copied from fixtureRow's
 * table and at a FixtureObject whose signals and slots those rows name, then parks a
 * ConnectableItem in the collection. Tests place blocks with place or twoBlocks, join them with
 * joinAndDraw and drive the scenes with the synthetic mouse and drag helpers, while
 * RecordedMessages captures message boxes and openMenuTexts reads open menus.
 */
#pragma once
// A host window for the scheme editor tests: the real scenes, registry and
// undo stack, and blocks built from descriptors with rows of a small QObject.

#include <QApplication>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWidget>
#include <memory>
#include <vector>

#include "collectionscene.h"
#include "connectableitem.h"
#include "connectionline.h"
#include "connectionplug.h"
#include "connectionregistry.h"
#include "mainscene.h"
#include "messages.h"
#include "schemehost.h"

// The message boxes the editor opens while it lives, as "title|text", each
// answered with Ok.
struct RecordedMessages {
    QStringList texts;

    RecordedMessages()
    {
        // The handler is installed for the object's life and answers Ok whatever buttons are
        // offered.
        setMessageHandler([this](MessageKind, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons, QMessageBox::StandardButton) {
            texts.append(title + QLatin1Char('|') + text);
            return QMessageBox::Ok;
        });
    }
    ~RecordedMessages() { setMessageHandler(nullptr); }
    // Copying is deleted: the handler captures this, and each copy's destructor would clear the
    // one shared handler.
    RecordedMessages(const RecordedMessages &) = delete;
    RecordedMessages &operator=(const RecordedMessages &) = delete;
};

// Signals and slots named by the signatures in fixtureRow; the slots record only what tests read
// back.
class FixtureObject : public QObject {
    Q_OBJECT
signals:
    void out1(QString pin, QVariant value);
    void out2(QString pin, QVariant value);
    void out3(QString pin, QVariant value);
    void number(int value);
    void blank(QString pin, QVariant value);
public slots:
    void in1(QString, QVariant) {}
    void in2(QString, QVariant) {}
    void in3(QString, QVariant) {}
    void takeNumber(int) {}
    void takeBlank(QString, QVariant) {}
    // What a panel widget block answers for its tool tip, and its hover ends.
    QString getSomeText() { return widgetText; }
    void schemeItemLeaved() { ++leaves; }
    // Each call's argument is kept in order.
    void turnMeOn(bool on) { turns.append(on); }

public:
    QString widgetText;
    int leaves = 0;
    QList<bool> turns;
};

// The texts of the menus on show ("-" for a separator); closes them.
inline QStringList openMenuTexts()
{
    QStringList texts;
    // Menus from every top-level widget are read in turn, so the texts of several open menus run
    // on in one list.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible()) {
            for (QAction *a : menu->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            // Closed after reading, so a second call finds only menus opened since.
            menu->close();
        }
    return texts;
}

// The rows every fixture block may draw, by name.
inline SOCKETINFO fixtureRow(const char *name)
{
    static const struct {
        const char *name;
        SOCKETINFO row;
    } known[] = {
        {"out1", {"Выход 1", "QString,QVariant", "2out1(QString,QVariant)", 0, 0, 0}},
        {"out2", {"Выход 2", "QString,QVariant", "2out2(QString,QVariant)", 0, 0, 0}},
        {"out3", {"Выход 3", "QString,QVariant", "2out3(QString,QVariant)", 0, 0, SocketRenamable}},
        {"number", {"Число", "int", "2number(int)", 0, 0, 0}},
        {"in1", {"Вход 1", "QString,QVariant", "1in1(QString,QVariant)", 0, 0, 0}},
        {"in2", {"Вход 2", "QString,QVariant", "1in2(QString,QVariant)", 0, 0, 0}},
        {"in3", {"Вход 3", "QString,QVariant", "1in3(QString,QVariant)", 0, 0, 0}},
        {"takeNumber", {"Приём", "int", "1takeNumber(int)", 0, 0, 0}},
        // An empty key is a key like any other.
        {"blank", {"Пустой выход", "", "2blank(QString,QVariant)", 0, 0, 0}},
        {"takeBlank", {"Пустой вход", "", "1takeBlank(QString,QVariant)", 0, 0, 0}},
        // System rows: no caption, no plug; joined by key.
        {"sysNumber", {nullptr, "sysnumber", "2number(int)", 0, 0, 0}},
        {"sysTakeNumber", {nullptr, "sysnumber", "1takeNumber(int)", 0, 0, 0}},
    };
    // Rows are matched by name; the system rows share their signatures with number and takeNumber.
    for (const auto &k : known)
        if (qstrcmp(k.name, name) == 0)
            return k.row;
    return SOCKETINFO{};
}

struct FixtureBlock {
    FixtureObject object;
    // descriptor.sockets points into this vector's storage, so rows must not grow or shrink after
    // addBlock.
    std::vector<SOCKETINFO> rows;
    // Value-initialised, so fields addBlock leaves alone start zero or null.
    SEGINTERFACES descriptor{};
    ConnectableItem *item = nullptr;

    // Matches by signature, so in a block holding both number and sysNumber either name finds
    // whichever row comes first.
    int rowIndex(const char *name) const
    {
        const SOCKETINFO wanted = fixtureRow(name);
        for (size_t i = 0; i < rows.size(); ++i)
            if (qstrcmp(rows[i].signature, wanted.signature) == 0)
                return int(i);
        return -1;
    }
    // Expects a name the block has; rowIndex gives -1 otherwise.
    SOCKETINFO *row(const char *name) { return &rows[size_t(rowIndex(name))]; }
    ConnectionPlug *plug(const char *name) { return item->plugOf(row(name)); }
};

class TestHost : public QWidget, public SchemeHost {
    Q_OBJECT

public:
    TestHost()
    {
        // The registry gets this host, the interface list and this widget as parent.
        registry = new ConnectionRegistry(this, &list, this);
        // Both scenes are 65536 high; the scheme grid starts at grid, 20, on both axes.
        schemeScene = new MainScene(this, 0, 0, 65536, 65536, grid, grid);
        collectionScene = new CollectionScene(this, 0, 0, 300, 65536);
        schemeScene->setParent(this);
        collectionScene->setParent(this);
        schemeView.setScene(schemeScene);
        schemeView.resize(800, 600);
    }
    // The stack is cleared and any pending command dropped while scenes and blocks still exist;
    // the scenes go next, before the blocks are destroyed with the members.
    ~TestHost() override
    {
        stack.clear();
        dropPendingUndo();
        delete schemeScene;
        delete collectionScene;
    }

    QWidget *hostWidget() override { return this; }
    InterfaceList *interfaces() override { return &list; }
    ConnectionRegistry *connectionRegistry() override { return registry; }
    QUndoStack *undoStackPtr() override { return &stack; }
    bool isLoadingScheme() const override { return loading; }
    QString currentGroupName() const override { return group; }
    QString schemeName() const override { return QStringLiteral("test"); }
    QTransform viewTransform() const override { return QTransform(); }
    void schemeChanged(bool changed) override { schemeIsChanged = changed; }
    // Keeps the step for currentGridStep and re-grids the scheme.
    void applyGridStep(int step) override
    {
        grid = step;
        schemeScene->changeGrid(step, step);
    }
    int currentGridStep() const override { return grid; }
    void selectGridStep(int step) override { shownGridStep = step; }
    // Kept as instance/key for tests to read.
    void editSetting(QString instance, QString key) override { editedSettings.append(instance + QLatin1Char('/') + key); }

public slots:
    // Re-declared as a public slot so the editor can call it by name through the meta-object; it
    // only forwards to the base.
    bool disconnectUndoable(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                            const SOCKETINFO *slot)
    {
        return SchemeHost::disconnectUndoable(sender, signal, receiver, slot);
    }

public:

    // A block with the named rows, its item created and parked in the collection.
    FixtureBlock *addBlock(const char *segname, std::initializer_list<const char *> rowNames, uint instance = 0,
                           const char *caption = "Блок")
    {
        // Owned by blocks, so the returned pointer stays valid while the host lives.
        auto block = std::make_unique<FixtureBlock>();
        for (const char *name : rowNames)
            block->rows.push_back(fixtureRow(name));
        SEGINTERFACES &d = block->descriptor;
        d.caption = caption;
        d.segname = segname;
        d.iconPath = iconPath();
        d.group = "Группа";
        // Taken only after all rows are pushed, so the pointer is not left behind by a regrowth.
        d.sockets = block->rows.data();
        d.socketCount = uint32_t(block->rows.size());
        d.instance = instance;
        d.instanceCount = 1;
        d.object = &block->object;
        list.append(&d);
        block->item = new ConnectableItem(&d);
        // The descriptor and its item point at each other.
        d.item = block->item;
        collectionScene->addItem(block->item);
        // Plugs are created once the item sits in the collection scene.
        block->item->createPlugs();
        blocks.push_back(std::move(block));
        return blocks.back().get();
    }

    // A 32 by 32 picture for every block.
    const char *iconPath()
    {
        // The picture is made once, in the temporary directory; the path is kept as bytes in icon
        // so the returned pointer stays valid.
        if (icon.isEmpty()) {
            QPixmap picture(32, 32);
            picture.fill(Qt::darkCyan);
            icon = iconDir.filePath(QStringLiteral("icon.png")).toUtf8();
            picture.save(QString::fromUtf8(icon));
        }
        return icon.constData();
    }

    // Never undoable, and the scene is not asked to find a place, so the item lands at exactly at.
    void place(FixtureBlock *block, QPointF at) { moveFromCollectionToScheme(block->item, at, false, false); }

    // Two blocks on the scheme: "from" with the output out1, "to" with the input in1.
    std::pair<FixtureBlock *, FixtureBlock *> twoBlocks(QPointF from, QPointF to)
    {
        FixtureBlock *a = addBlock("from", {"out1"});
        FixtureBlock *b = addBlock("to", {"in1"});
        place(a, from);
        place(b, to);
        return {a, b};
    }

    // Drags the blocks from the scene they sit on and drops them at a point of
    // the target scene, as the platform's drag loop would deliver it.
    bool dragAndDrop(FixtureBlock *pressed, QPointF pressInItem, DragDropScene *target, QPointF dropAt)
    {
        // The block must sit on a DragDropScene; selecting it first puts it in the drag.
        auto *source = qobject_cast<DragDropScene *>(pressed->item->scene());
        pressed->item->setSelected(true);
        std::unique_ptr<QMimeData> data(source->beginDrag(pressed->item, pressInItem));
        const bool accepted = drop(target, data.get(), dropAt);
        // The source hears a move only when the target took the drop.
        source->endDrag(accepted ? Qt::MoveAction : Qt::IgnoreAction);
        return accepted;
    }

    // Enter, then drop, as the platform's drag loop delivers them.
    static bool drop(DragDropScene *target, const QMimeData *data, QPointF at)
    {
        // Each event starts refused, so only a handler that accepts lets the sequence go on; a
        // refused enter stops before the drop.
        for (QEvent::Type type : {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDrop}) {
            QGraphicsSceneDragDropEvent event(type);
            event.setMimeData(data);
            event.setScenePos(at);
            event.setPossibleActions(Qt::MoveAction);
            event.setProposedAction(Qt::MoveAction);
            event.setAccepted(false);
            QCoreApplication::sendEvent(target, &event);
            if (!event.isAccepted())
                return false;
        }
        return true;
    }

    // One left-button event sent straight to a line segment.
    void segmentEvent(ConnectionSegment *segment, QEvent::Type type, QPointF at, QPointF down)
    {
        QGraphicsSceneMouseEvent e(type);
        e.setScenePos(at);
        e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
        e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        e.setButtonDownScenePos(Qt::LeftButton, down);
        // Sent through the scheme straight to the segment, with no hit test and no screen
        // position.
        schemeScene->sendEvent(segment, &e);
    }

    void dragSegment(ConnectionSegment *segment, QPointF from, QPointF to)
    {
        // One move only, straight from the press point to the end.
        segmentEvent(segment, QEvent::GraphicsSceneMousePress, from, from);
        segmentEvent(segment, QEvent::GraphicsSceneMouseMove, to, from);
        segmentEvent(segment, QEvent::GraphicsSceneMouseRelease, to, from);
    }

    // Joins a signal row to a slot row, undoably, and draws the line.
    ConnectionLine *joinAndDraw(FixtureBlock *sender, const char *signal, FixtureBlock *receiver, const char *slot)
    {
        // The join's result is not checked; the line is whatever connectPlugs returns.
        connectUndoable(&sender->descriptor, sender->row(signal), &receiver->descriptor, receiver->row(slot));
        return schemeScene->connectPlugs(&sender->descriptor, &receiver->descriptor, sender->plug(signal),
                                         receiver->plug(slot));
    }

    // One mouse event sent to a scene as a view would send it.
    static void mouse(QGraphicsScene *scene, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, QPointF downAt)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setScreenPos(at.toPoint());
        event.setButton(button);
        event.setButtons(buttons);
        event.setButtonDownScenePos(Qt::LeftButton, downAt);
        event.setButtonDownScreenPos(Qt::LeftButton, downAt.toPoint());
        // The press point is set for the left button and for the event's own button, so a right
        // press carries it too; lastScenePos is the same point.
        event.setButtonDownScenePos(button, downAt);
        event.setButtonDownScreenPos(button, downAt.toPoint());
        event.setLastScenePos(at);
        event.setAccepted(false);
        QCoreApplication::sendEvent(scene, &event);
    }

    // A left-button drag from one scene point to another in a few moves.
    static void leftDrag(QGraphicsScene *scene, QPointF from, QPointF to)
    {
        mouse(scene, QEvent::GraphicsSceneMousePress, from, Qt::LeftButton, Qt::LeftButton, from);
        // Quarter steps: from (0,0) to (100,40) the moves reach (25,10), (50,20), (75,30) and
        // (100,40), then the release comes at the end with no buttons.
        for (int step = 1; step <= 4; ++step)
            mouse(scene, QEvent::GraphicsSceneMouseMove, from + (to - from) * step / 4.0, Qt::NoButton,
                  Qt::LeftButton, from);
        mouse(scene, QEvent::GraphicsSceneMouseRelease, to, Qt::LeftButton, Qt::NoButton, from);
    }

    // Lines drawn against connections registered between drawn rows of blocks on the scheme.
    int drawableConnections() const
    {
        int n = 0;
        for (const ConnectionRecord &r : registry->records()) {
            ConnectableItem *a = MainScene::blockOf(r.sender), *b = MainScene::blockOf(r.receiver);
            // Rows without captions, such as the system rows, have no plugs and so no line; both
            // blocks must be on the scheme.
            if (r.signal->caption && r.slot->caption && a && b && a->scene() == schemeScene &&
                b->scene() == schemeScene)
                ++n;
        }
        return n;
    }

    bool anyLineCrossesABlock() const
    {
        // True at the first line found crossing a block.
        for (ConnectionLine *line : schemeScene->connectionLines())
            if (line->crossesAnyBlock())
                return true;
        return false;
    }

    InterfaceList list;
    ConnectionRegistry *registry;
    QUndoStack stack;
    QGraphicsView schemeView;
    QString group = QStringLiteral("Группа");
    // Read by the constructor to grid the scheme, so a change must come through applyGridStep.
    int grid = 20;
    int shownGridStep = 0;
    bool schemeIsChanged = false;
    bool loading = false;
    QStringList editedSettings;
    std::vector<std::unique_ptr<FixtureBlock>> blocks;
    // The icon file lives here and goes away with the host.
    QTemporaryDir iconDir;
    QByteArray icon;
};
