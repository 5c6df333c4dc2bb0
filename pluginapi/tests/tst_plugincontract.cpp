/*
 * Checks that each PluginInterface built from one static descriptor gets its own socket rows, that
 * a descriptor without a table yields no rows, and the format of instance names.
 */
#include <QTest>

#include "instancenames.h"
#include "plugincontract.h"

namespace {

SOCKETINFO staticRows[2] = {
    {"Выход", "QString,QVariant", "2sendValue(QString,QVariant)", 0, 0, SocketRenamable},
    {nullptr, "schemeChanged(bool)", "2schemeChanged(bool)", 0, 0, 0},
};

// Two rows, instance 0 of 3, and flags 8 (InvokableConstructor); the remaining pointers are null.
SEGINTERFACES withRows = {"Блок", "block", nullptr, nullptr, nullptr, staticRows, 2, 0, 3, nullptr, 8,
                          nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

class TstPluginContract : public QObject {
    Q_OBJECT

private slots:
    void eachInstanceOwnsItsRows();
    void instanceNames();
};

void TstPluginContract::eachInstanceOwnsItsRows()
{
    PluginInterface a(withRows), b(withRows);
    QVERIFY(a.descriptor.sockets != staticRows && a.descriptor.sockets != b.descriptor.sockets);
    QCOMPARE(a.descriptor.socketCount, 2u);
    // Changing a's first row must leave b's copy and the static table untouched.
    a.descriptor.sockets[0].flags |= SocketHidden;
    a.descriptor.sockets[0].caption = "Другой";
    QCOMPARE(b.descriptor.sockets[0].flags, uint32_t(SocketRenamable));
    QCOMPARE(staticRows[0].caption, "Выход");
    // The strings themselves are shared, so the copied row still holds the same signature.
    QCOMPARE(a.descriptor.sockets[1].signature, staticRows[1].signature);

    // A descriptor that counts rows it does not have gives instances without rows.
    SEGINTERFACES broken = withRows;
    broken.sockets = nullptr;
    PluginInterface c(broken);
    QVERIFY(!c.descriptor.sockets);
    QCOMPARE(c.descriptor.socketCount, 0u);
}

void TstPluginContract::instanceNames()
{
    SEGINTERFACES d = withRows;
    d.instance = 12;
    // The expected forms are caption, dot, instance and segname, dot, instance; a null caption
    // gives only the dot and the number.
    QCOMPARE(instanceObjectName(&d), QString::fromUtf8("Блок.12"));
    QCOMPARE(instanceName(&d), QString("block.12"));
    d.caption = nullptr;
    d.instance = 0;
    QCOMPARE(instanceObjectName(&d), QString(".0"));
}

QTEST_GUILESS_MAIN(TstPluginContract)
#include "tst_plugincontract.moc"
