/*
 * Drives ConnectionRegistry in-process on Node objects described by SEGINTERFACES descriptors
 * whose SOCKETINFO rows name signals with prefix 2 and slots with prefix 1, as Qt's SIGNAL and
 * SLOT macros encode them. Tests join rows by index, by shared key in the automatic passes, and
 * through paired request and answer rows, then emit signals and check what each Node recorded.
 * Window stands for the host side that the registry calls when a drawn connection must be undone,
 * and it forwards to disconnectSockets, so tests relying on it must set Window::registry first.
 */
#include <QTest>

#include "connectionregistry.h"

// One block object with every kind of row the registry handles.
class Node : public QObject {
    Q_OBJECT

public:
    // Every delivery is appended, so list lengths count how many connections fired.
    QList<int> got, answers;
    QList<uint> requests;

signals:
    void value(int v);
    void request(uint n);
    void answer(int v);

public slots:
    void take(int v) { got.append(v); }
    // Answers at once with ten times the request, so request 3 gives answer 30 whenever an answer
    // row is joined back.
    void onRequest(uint n)
    {
        requests.append(n);
        emit answer(int(n) * 10);
    }
    void answered(int v) { answers.append(v); }
};

// The host window's side of requestDisconnect: an undoable disconnect that ends in the registry.
class Window : public QObject {
    Q_OBJECT

public:
    ConnectionRegistry *registry = nullptr;
    int requests = 0;

public slots:
    // Counts the request, then disconnects directly, so the registry's record is gone when the
    // call returns.
    void disconnectUndoable(SEGINTERFACES *sender, const SOCKETINFO *signal, SEGINTERFACES *receiver,
                            const SOCKETINFO *slot)
    {
        ++requests;
        registry->disconnectSockets(sender, signal, receiver, slot);
    }
};

namespace {

// Indices into rowTable; the order must match the table's rows.
enum Row { DrawnOut, DrawnIn, SystemOut, SystemIn, Request, Answered, OnRequest, Answer, LonelyRequest, LonelyAnswer };

// The rows the Row names call drawn carry a caption and the system ones do not; the second field
// is the key joining rows across objects, and a 1 in the fifth field marks a request row whose
// next row is its answer. LonelyRequest's key "nobody" matches no slot row.
SOCKETINFO rowTable[] = {
    {"Выход", "int", "2value(int)", 0, 0, 0},
    {"Вход", "int", "1take(int)", 0, 0, 0},
    {nullptr, "int", "2value(int)", 0, 0, 0},
    {nullptr, "int", "1take(int)", 0, 0, 0},
    {nullptr, "ask", "2request(uint)", 0, 1, 0},
    {nullptr, nullptr, "1answered(int)", 0, 0, 0},
    {nullptr, "ask", "1onRequest(uint)", 0, 0, 0},
    {nullptr, nullptr, "2answer(int)", 0, 0, 0},
    {nullptr, "nobody", "2request(uint)", 0, 1, 0},
    {nullptr, nullptr, "1answered(int)", 0, 0, 0},
};

// A slot row whose answer row names a signal the object does not have.
SOCKETINFO brokenPairTable[] = {
    {nullptr, "ask", "1onRequest(uint)", 0, 0, 0},
    {nullptr, nullptr, "2noSuchAnswer(int)", 0, 0, 0},
};

// Builds a descriptor with no owner; instance tells apart descriptors that share a table.
SEGINTERFACES descriptorFor(QObject *object, SOCKETINFO *rows, uint32_t count, uint32_t instance = 0)
{
    SEGINTERFACES d{};
    d.segname = "node";
    d.sockets = rows;
    d.socketCount = count;
    d.instance = instance;
    d.object = object;
    return d;
}

} // namespace

class TstConnectionRegistry : public QObject {
    Q_OBJECT

private slots:
    void connectQueryAndDisconnectByRow();
    void pairedRowsWireTheAnswerBackOrNothing();
    void passesByKeyFollowTheRowKinds();
    void slotPassVisitsOwnedInterfaces();
    void disconnectInterfaceBreaksOnlyDrawnRows();
};

void TstConnectionRegistry::connectQueryAndDisconnectByRow()
{
    Node a, b;
    Window w;
    InterfaceList all;
    SEGINTERFACES da = descriptorFor(&a, rowTable, 10), db = descriptorFor(&b, rowTable, 10, 1);
    all << &da << &db;
    ConnectionRegistry registry(&w, &all);

    QVERIFY(registry.connectSocketsAt(&da, DrawnOut, &db, DrawnIn));
    emit a.value(7);
    QCOMPARE(b.got, QList<int>{7});
    QCOMPARE(registry.records().size(), 1);
    QVERIFY(registry.isConnectedAt(&da, DrawnOut, &db, DrawnIn));
    // The query accepts either order of the same pair, but it needs a signal row on one side.
    QVERIFY(registry.isConnectedAt(&db, DrawnIn, &da, DrawnOut));
    QVERIFY(!registry.isConnectedAt(&db, DrawnOut, &da, DrawnIn));
    QVERIFY(!registry.isConnectedAt(&da, DrawnIn, &db, DrawnIn)); // two slot rows
    QCOMPARE(registry.connectionsAt(&da, DrawnOut).size(), 1);
    QCOMPARE(registry.connectionsAt(&db, DrawnIn).size(), 1);
    QCOMPARE(registry.connectionsAt(&da, DrawnIn).size(), 0);

    // Refused by Qt: unknown signature or no object; nothing is recorded.
    SEGINTERFACES noObject = descriptorFor(nullptr, rowTable, 10);
    QVERIFY(!registry.connectSocketsAt(&noObject, DrawnOut, &db, DrawnIn));
    // Row 99 lies beyond the socketCount of 10.
    QVERIFY(!registry.connectSocketsAt(&da, DrawnOut, &db, 99));
    QCOMPARE(registry.records().size(), 1);

    QVERIFY(registry.disconnectSocketsAt(&da, DrawnOut, &db, DrawnIn));
    QVERIFY(registry.records().isEmpty());
    emit a.value(8);
    QCOMPARE(b.got, QList<int>{7});
    // A second disconnect finds no record and returns false.
    QVERIFY(!registry.disconnectSocketsAt(&da, DrawnOut, &db, DrawnIn));
}

void TstConnectionRegistry::pairedRowsWireTheAnswerBackOrNothing()
{
    Node a, b;
    Window w;
    InterfaceList all;
    SEGINTERFACES da = descriptorFor(&a, rowTable, 10), db = descriptorFor(&b, rowTable, 10, 1);
    SEGINTERFACES broken = descriptorFor(&b, brokenPairTable, 2, 2);
    all << &da << &db;
    ConnectionRegistry registry(&w, &all);

    // Joining the request row to the slot row also joins the row after each: b's answer(int) to
    // a's answered(int).
    QVERIFY(registry.connectSocketsAt(&da, Request, &db, OnRequest));
    emit a.request(3);
    QCOMPARE(b.requests, QList<uint>{3});
    QCOMPARE(a.answers, QList<int>{30});
    QCOMPARE(registry.records().size(), 1);

    // Disconnecting the request removes the answer link too, so neither a new request nor a direct
    // answer arrives.
    QVERIFY(registry.disconnectSocketsAt(&da, Request, &db, OnRequest));
    emit a.request(4);
    emit b.answer(40);
    QCOMPARE(b.requests, QList<uint>{3});
    QCOMPARE(a.answers, QList<int>{30});

    // The answer connection fails: the request connection is taken back.
    QVERIFY(!registry.connectSocketsAt(&da, Request, &broken, 0));
    QVERIFY(registry.records().isEmpty());
    emit a.request(5);
    QCOMPARE(b.requests, QList<uint>{3});
}

void TstConnectionRegistry::passesByKeyFollowTheRowKinds()
{
    Node a, b;
    Window w;
    InterfaceList all;
    SEGINTERFACES da = descriptorFor(&a, rowTable, 10), db = descriptorFor(&b, rowTable, 10, 1);
    // A second interface sharing a's object is never joined to it.
    SOCKETINFO sameObjectRows[] = {{nullptr, "int", "1take(int)", 0, 0, 0}};
    SEGINTERFACES sameObject = descriptorFor(&a, sameObjectRows, 1, 2);
    all << &da << &db << &sameObject;
    ConnectionRegistry registry(&w, &all);

    // Running the pass twice checks that it adds no duplicate connections.
    registry.autoConnectAll();
    registry.autoConnectAll();

    // System signal rows reach both the drawn and the system slot rows of the other object.
    QVERIFY(registry.isConnectedAt(&da, SystemOut, &db, DrawnIn));
    QVERIFY(registry.isConnectedAt(&da, SystemOut, &db, SystemIn));
    QVERIFY(registry.isConnectedAt(&da, Request, &db, OnRequest));
    // sameObject's only row is a slot keyed int, but it shares a's object, so it is skipped; a's
    // own slot rows are skipped as well.
    QVERIFY(!registry.isConnectedAt(&da, SystemOut, &sameObject, 0));
    QVERIFY(!registry.isConnectedAt(&da, SystemOut, &da, SystemIn));
    // Drawn signal rows and unpartnered paired rows stay unjoined.
    QCOMPARE(registry.connectionsAt(&da, DrawnOut).size(), 0);
    QCOMPARE(registry.connectionsAt(&da, LonelyRequest).size(), 0);
    QCOMPARE(registry.connectionsAt(&da, LonelyAnswer).size(), 0);

    // Joined once although the pass ran twice: one value arrives once per slot row.
    emit a.value(1);
    // b gets value(1) twice, through DrawnIn and SystemIn, both keyed int and joined to SystemOut;
    // DrawnOut, with the same signature, stays unjoined.
    QCOMPARE(b.got, (QList<int>{1, 1}));
    QCOMPARE(a.got, QList<int>{});
    emit a.request(2);
    // b answers request 2 with 20, which reaches a once.
    QCOMPARE(a.answers, QList<int>{20});
}

void TstConnectionRegistry::slotPassVisitsOwnedInterfaces()
{
    Node sender, block, tool;
    Window w;
    InterfaceList all;
    SOCKETINFO senderRows[] = {{nullptr, "int", "2value(int)", 0, 0, 0}};
    SOCKETINFO blockRows[] = {{nullptr, "int", "1take(int)", 0, 0, 0}};
    SOCKETINFO toolRows[] = {{nullptr, "int", "1take(int)", 0, 0, 0}};
    SEGINTERFACES ds = descriptorFor(&sender, senderRows, 1), dblock = descriptorFor(&block, blockRows, 1),
                  dtool = descriptorFor(&tool, toolRows, 1);
    // dtool is owned by dblock, so the pass for dblock also joins dtool's slot.
    dtool.owner = &dblock;
    all << &ds << &dblock << &dtool;
    ConnectionRegistry registry(&w, &all);

    registry.autoConnectSlotsByName(&dblock);
    QVERIFY(registry.isConnectedAt(&ds, 0, &dblock, 0));
    QVERIFY(registry.isConnectedAt(&ds, 0, &dtool, 0));
    QCOMPARE(registry.records().size(), 2);
    // A repeat pass finds both records already present and adds none.
    registry.autoConnectSlotsByName(&dblock);
    QCOMPARE(registry.records().size(), 2);
}

void TstConnectionRegistry::disconnectInterfaceBreaksOnlyDrawnRows()
{
    Node a, b, owned;
    Window w;
    InterfaceList all;
    SEGINTERFACES da = descriptorFor(&a, rowTable, 10), db = descriptorFor(&b, rowTable, 10, 1),
                  downed = descriptorFor(&owned, rowTable, 10, 2);
    // downed is owned by db, so disconnecting db's interface covers it too.
    downed.owner = &db;
    all << &da << &db << &downed;
    ConnectionRegistry registry(&w, &all);
    w.registry = &registry;

    QVERIFY(registry.connectSocketsAt(&da, DrawnOut, &db, DrawnIn));
    QVERIFY(registry.connectSocketsAt(&db, DrawnOut, &da, DrawnIn));
    QVERIFY(registry.connectSocketsAt(&da, DrawnOut, &downed, DrawnIn));
    QVERIFY(registry.connectSocketsAt(&da, SystemOut, &db, SystemIn));

    // The three drawn records touching db or downed are each undone through Window, while the
    // system record between a and b survives.
    registry.disconnectInterface(&db);
    QCOMPARE(w.requests, 3);
    QCOMPARE(registry.records().size(), 1);
    QVERIFY(registry.isConnectedAt(&da, SystemOut, &db, SystemIn));
    emit a.value(5);
    QCOMPARE(b.got, QList<int>{5});
    // owned lost its drawn link and b received only through the system row.
    QCOMPARE(owned.got, QList<int>{});
}

QTEST_GUILESS_MAIN(TstConnectionRegistry)
#include "tst_connectionregistry.moc"
