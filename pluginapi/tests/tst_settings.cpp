/*
 * Exercises SettingsList::declare and VariantSettings against real .pst files in temporary
 * directories. Loading needs the SettingsDefined flag and loaded records are sorted by key.
 * Changes are written on sync or on destruction, and stores and pastes touch only values.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "variantsettings.h"

class TstSettings : public QObject {
    Q_OBJECT

private slots:
    void declareRules();
    void fileNeedsSettingsDefined();
    void storedRecordsAreSortedAndKeepStrangers();
    void changeVariantWritesLaterOrAtOnce();
    void storeVariantChangesOnlyTheValue();
    void pasteValuesMatchesKeyAndType();
    void syncOfEmptyListLeavesOneRecord();
};

void TstSettings::declareRules()
{
    // Absent key into an empty list: the default and exactly the declared record.
    SettingsList list;
    QCOMPARE(list.declare("a", 5, Setting::Int, "A", QVariantList{0, 9}, 1, "tip"), QVariant(5));
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].type, int(Setting::Int));
    QCOMPARE(list[0].extradata1, QVariant(QVariantList{0, 9}));
    QCOMPARE(list[0].tooltip, QString("tip"));

    // A stored value with another type is kept unconverted; the description is replaced.
    SettingsList stored;
    // A record the way a file load leaves it: type 0 and a QString value.
    stored.append(Setting{"n", QString("2"), 0, {}, 0, 0, {}, {}});
    QCOMPARE(stored.declare("n", 7, Setting::Int, "N"), QVariant(QString("2")));
    QCOMPARE(stored.declare("n", 8, Setting::Double, "N2"), QVariant(QString("2")));
    QCOMPARE(stored[0].type, int(Setting::Double));
    QCOMPARE(stored[0].displayName, QString("N2"));
    // The kept string still converts to 2 when it is read as an int.
    QCOMPARE(stored[0].value.toInt(), 2);

    // New keys follow the stored ones in declaration order.
    stored.declare("z", 1, Setting::Bool, "");
    stored.declare("b", 2, Setting::Int, "");
    QCOMPARE(stored.size(), 3);
    QCOMPARE(stored[1].key, QString("z"));
    QCOMPARE(stored[2].key, QString("b"));
}

void TstSettings::fileNeedsSettingsDefined()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("blk.0");
    {
        QSettings raw(name + ".pst", QSettings::IniFormat);
        // No SettingsDefined key is written, so the file counts as incomplete.
        raw.setValue("x", 1);
    }
    {
        VariantSettings vs(name, nullptr);
        // The incomplete file is not loaded: x stays in the file but is not in the list.
        QVERIFY(vs.isEmpty());
        vs.storeVariant("y", 2);
        // Syncing adds SettingsDefined and writes y; x remains because nothing removes keys from
        // the file.
        vs.syncSettings();
    }
    VariantSettings again(name, nullptr);
    QCOMPARE(again.settingsList().size(), 3); // SettingsDefined, x, y
    QCOMPARE(again.storedValue("x").toInt(), 1);
    QCOMPARE(again.storedValue("y").toInt(), 2);
    QVERIFY(again.storedValue("SettingsDefined").toBool());
}

void TstSettings::storedRecordsAreSortedAndKeepStrangers()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("s.1");
    {
        QSettings raw(name + ".pst", QSettings::IniFormat);
        raw.setValue("b", 1);
        raw.setValue("a", 2);
        raw.setValue("SettingsDefined", true);
    }
    VariantSettings vs(name, nullptr);
    const SettingsList l = vs.settingsList();
    QCOMPARE(l.size(), 3);
    // QString ordering compares code units, so the capital S sorts before the lowercase keys.
    QCOMPARE(l[0].key, QString("SettingsDefined"));
    QCOMPARE(l[1].key, QString("a"));
    QCOMPARE(l[2].key, QString("b"));
    // Records loaded from a file carry type 0.
    QCOMPARE(l[1].type, 0);
}

void TstSettings::changeVariantWritesLaterOrAtOnce()
{
    QTemporaryDir dir;
    const QString name = dir.filePath("c.0");
    auto *vs = new VariantSettings(name, nullptr);
    vs->storeVariant("k", 1, Setting::Int, "K");
    vs->syncSettings();
    QSignalSpy spy(vs, &VariantSettings::changeOpenVariant);

    // An unknown key is ignored: no signal is emitted and no change is pending.
    vs->changeVariant("absent", 3);
    QCOMPARE(spy.count(), 0);
    QVERIFY(!vs->isChanged());

    vs->changeVariant("k", 42); // not written yet
    QCOMPARE(spy.count(), 1);
    QVERIFY(vs->isChanged());
    // The file still holds the 1 written by the earlier sync.
    QCOMPARE(QSettings(name + ".pst", QSettings::IniFormat).value("k").toInt(), 1);
    delete vs; // destruction writes the pending change
    QCOMPARE(QSettings(name + ".pst", QSettings::IniFormat).value("k").toInt(), 42);

    VariantSettings now(name, nullptr);
    // sync true writes at once, and that write clears the changed flag again.
    now.changeVariant("k", 7, true, true);
    QVERIFY(!now.isChanged());
    QCOMPARE(QSettings(name + ".pst", QSettings::IniFormat).value("k").toInt(), 7);
}

void TstSettings::storeVariantChangesOnlyTheValue()
{
    QTemporaryDir dir;
    VariantSettings vs(dir.filePath("v.0"), nullptr);
    vs.storeVariant("k", 1, Setting::Int, "Caption", QVariantList{0, 5}, 1, "tip");
    // The second store finds the key, so only its value changes; the type and caption stay from
    // the first store.
    vs.storeVariant("k", "text", Setting::String, "Other");
    const Setting s = vs.setting("k");
    QCOMPARE(s.value, QVariant("text"));
    QCOMPARE(s.type, int(Setting::Int));
    QCOMPARE(s.displayName, QString("Caption"));
    // An absent key yields a default Setting with an empty key, and an invalid stored value.
    QCOMPARE(vs.setting("none").key, QString());
    QVERIFY(!vs.storedValue("none").isValid());
}

void TstSettings::pasteValuesMatchesKeyAndType()
{
    QTemporaryDir dir;
    VariantSettings vs(dir.filePath("p.0"), nullptr);
    vs.storeVariant("same", 1, Setting::Int);
    vs.storeVariant("typed", 1, Setting::Int);
    SettingsList other;
    other.append(Setting{"same", 9, Setting::Int, {}, 0, 0, {}, {}});
    other.append(Setting{"typed", "x", Setting::String, {}, 0, 0, {}, {}});
    other.append(Setting{"new", 3, Setting::Int, {}, 0, 0, {}, {}});
    // Only "same" takes the pasted value: "typed" differs in type and "new" has no record.
    vs.pasteValues(other);
    QCOMPARE(vs.storedValue("same").toInt(), 9);
    QCOMPARE(vs.storedValue("typed").toInt(), 1);
    QVERIFY(!vs.storedValue("new").isValid());
}

void TstSettings::syncOfEmptyListLeavesOneRecord()
{
    QTemporaryDir dir;
    VariantSettings vs(dir.filePath("e.0"), nullptr);
    // Syncing with no records still adds the SettingsDefined record, so the list is never empty
    // after a sync.
    vs.syncSettings();
    QCOMPARE(vs.settingsList().size(), 1);
    QCOMPARE(vs.settingsList()[0].key, QString("SettingsDefined"));
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
