// The logic gate module as the host loads it: truth tables from the start state,
// a restart at every settings exchange, caption and picture following the mode.

#include <QPluginLoader>
#include <QSignalSpy>
#include <QTest>

#include "plugincontract.h"

namespace {

// Stands in for the block's scheme item, which the gate addresses by name only.
class PictureItem : public QObject {
    Q_OBJECT
public:
    QStringList paths;
public slots:
    // Records every path the gate asks for, so the test can check the latest one.
    void changePic(QString path) { paths << path; }
};

// Builds a list holding only the two keys the gate reads, with the given choice indices.
SettingsList settings(int mode, int startState)
{
    SettingsList list;
    list.declare("mode", mode, Setting::Choice, "mode");
    list.declare("startstate", startState, Setting::Choice, "startstate");
    return list;
}

} // namespace

class TstLogicGate : public QObject {
    Q_OBJECT

    QPluginLoader loader{QStringLiteral(VOREL_APP_DIR "/plugins/logicgate.so")};
    QObject *gate = nullptr;
    PluginInterface *block = nullptr;

    // Feeds the inputs and returns the direct outputs; checks the inverted ones.
    QList<bool> feed(const QVariantList &inputs)
    {
        QSignalSpy direct(gate, SIGNAL(output(QString,QVariant)));
        QSignalSpy inverted(gate, SIGNAL(notoutput(QString,QVariant)));
        for (const QVariant &v : inputs)
            QMetaObject::invokeMethod(gate, "in00", Q_ARG(QString, "sender"), Q_ARG(QVariant, v));
        QList<bool> out;
        for (int i = 0; i < direct.size(); ++i) {
            out << direct[i][1].toBool();
            // A direct output that is not a bool, or an inverted output equal to its direct one,
            // yields an empty list, which then fails the comparison with the expected table.
            if (direct[i][1].typeId() != QMetaType::Bool || inverted[i][1].toBool() == out.last())
                return {};
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        QObject *root = loader.instance();
        // Instances beyond the first come from the invokable constructor, as in the host.
        gate = root->metaObject()->newInstance();
        QVERIFY(gate);
        block = qobject_cast<PluginInterface *>(gate);
        QVERIFY(block);
        // These pin the descriptor values from the module's table; the socket count of 4 matches
        // its four rows.
        QCOMPARE(QString(block->descriptor.segname), "logicgate");
        QCOMPARE(block->descriptor.instanceCount, 32u);
        QCOMPARE(block->descriptor.flags, 0xCu);
        QCOMPARE(block->descriptor.socketCount, 4u);
    }

    void truthTables_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("startState");
        QTest::addColumn<QVariantList>("inputs");
        QTest::addColumn<QList<bool>>("outputs");
        // AND from true: true with true gives true, false with true gives false, then true with
        // the remembered false gives false.
        QTest::newRow("AND from true") << 0 << 1 << QVariantList{true, false, true} << QList<bool>{true, false, false};
        QTest::newRow("XOR from false") << 2 << 0 << QVariantList{true, true, false} << QList<bool>{true, false, true};
        // Each value is converted with toBool: the text "0", the empty text and 0.0 are false and
        // 5 is true, so OR from false gives false three times, then true.
        QTest::newRow("OR, text 0 is false") << 1 << 0 << QVariantList{"0", "", 0.0, 5} << QList<bool>{false, false, false, true};
        // Starting from false, the inputs false, true, true, false, false form the pairs (f,f),
        // (t,f), (t,t), (f,t), (f,f), covering all four combinations.
        QTest::newRow("AND all pairs") << 0 << 0 << QVariantList{false, true, true, false, false}
                                       << QList<bool>{false, false, true, false, false};
        QTest::newRow("OR all pairs") << 1 << 0 << QVariantList{false, true, true, false, false}
                                      << QList<bool>{false, true, true, true, false};
        QTest::newRow("XOR all pairs") << 2 << 0 << QVariantList{false, true, true, false, false}
                                       << QList<bool>{false, true, false, true, false};
    }

    void truthTables()
    {
        QFETCH(int, mode);
        QFETCH(int, startState);
        QFETCH(QVariantList, inputs);
        QFETCH(QList<bool>, outputs);
        // Exchanging first resets the remembered input, so no row depends on the previous one.
        block->exchangeSettings(settings(mode, startState), nullptr, nullptr);
        QCOMPARE(feed(inputs), outputs);
    }

    void exchangeRestartsFromStartState()
    {
        block->exchangeSettings(settings(0, 1), nullptr, nullptr);
        QCOMPARE(feed({false}), QList<bool>{false}); // previous is now false
        block->exchangeSettings(settings(0, 1), nullptr, nullptr);
        QCOMPARE(feed({true}), QList<bool>{true}); // back to the start state true
    }

    void captionAndPictureFollowMode()
    {
        PictureItem item;
        // The double cast mirrors the gate's reinterpret_cast back to QObject, so changePic is
        // found on this object.
        block->descriptor.item = reinterpret_cast<ConnectableItem *>(static_cast<QObject *>(&item));
        // Instance 5 makes the pin name the caption followed by .5, checked below.
        block->descriptor.instance = 5;
        const QStringList captions{"И", "ИЛИ", "ИСКЛ.ИЛИ"};
        const QStringList pictures{":/logicgate/binaryand.png", ":/logicgate/binaryor.png", ":/logicgate/binaryxor.png"};
        for (int mode = 0; mode < 3; ++mode) {
            block->exchangeSettings(settings(mode, 0), nullptr, nullptr);
            QCOMPARE(QString::fromUtf8(block->descriptor.caption), captions[mode]);
            QCOMPARE(QString::fromUtf8(block->descriptor.iconPath), pictures[mode]);
            // Loading the plugin registers its resources in this process, so the picture paths
            // resolve here.
            QVERIFY(!QImage(pictures[mode]).isNull());
            QCOMPARE(item.paths.last(), pictures[mode]);
        }
        QSignalSpy pin(gate, SIGNAL(output(QString,QVariant)));
        feed({true});
        // The loop ended in mode 2, so the pin carries the XOR caption.
        QCOMPARE(pin[0][0].toString(), "ИСКЛ.ИЛИ.5");
        QSignalSpy edit(gate, SIGNAL(editSetting(QString,QString)));
        QMetaObject::invokeMethod(gate, "itemDoubleClicked");
        QCOMPARE(edit.size(), 1);
        QCOMPARE(edit[0][0].toString(), "ИСКЛ.ИЛИ.5");
        // An empty key asks the host to edit the block's settings without naming one.
        QVERIFY(edit[0][1].toString().isEmpty());

        // A stored mode outside the choices makes an AND instead of naming no picture.
        block->exchangeSettings(settings(7, 0), nullptr, nullptr);
        // Index 7 is past the three modes, so the caption falls back to the first one.
        QCOMPARE(QString::fromUtf8(block->descriptor.caption), "И");
        // Cleared so later exchanges do not call into the local item, destroyed when this function
        // returns.
        block->descriptor.item = nullptr;
    }
};

QTEST_MAIN(TstLogicGate)
#include "tst_logicgate.moc"
