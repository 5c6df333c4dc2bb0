/*
 * Tests copying settings between blocks. allSettingsOf takes a snapshot of one block's whole list.
 * Setselector lets the user tick a subset of the captioned settings. pasteSettingsInto hands the
 * matching keys to a target block. init builds, in a fresh temporary directory, a source label, a
 * second label and a slider that shares some of the label's keys, then changes four source values
 * in memory so copied values differ from every default. Each test checks which keys arrive, that a
 * key whose type differs is left alone, how many exchanges each target gets, and that no settings
 * file is written.
 */
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "setselector.h"
#include "settingscopypaste.h"
#include "settingsfixture.h"

namespace {
// Two kinds of widget-like blocks sharing some keys; "colour" differs in type.
void declareLabel(SettingsList &l, QString *, QString *)
{
    // The label and the slider both declare fontsize and Geometry but with different defaults (10
    // against 8, different byte arrays), so a pasted value is visible in the target.
    l.declare("fontsize", 10, Setting::Int, "Размер шрифта");
    l.declare("Geometry", QByteArray("g-label"), Setting::ByteArray, "");
    // colour is a Color here but a Double in declareSlider; the paste test expects the slider to
    // keep its 0.5.
    l.declare("colour", QColor(Qt::black), Setting::Color, "Цвет");
    // Only labels have text, so pasting into the slider must not add it to the slider's list.
    l.declare("text", "метка", Setting::String, "Текст");
}

// Passed to FixtureBlock as its declaration function, like declareLabel; it ignores the message
// and key out-parameters because it refuses no value.
void declareSlider(SettingsList &l, QString *, QString *)
{
    l.declare("fontsize", 8, Setting::Int, "Размер шрифта");
    l.declare("Geometry", QByteArray("g-slider"), Setting::ByteArray, "");
    l.declare("colour", 0.5, Setting::Double, "Цвет");
    // maximum exists only for sliders and is expected to keep its default of 100 after any paste.
    l.declare("maximum", 100, Setting::Int, "Максимум");
}
} // namespace

// init and cleanup run around every test, so each test starts from unmodified fixtures.
class TstSettingsCopy : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyAllPastesMatchingKeysIntoEachTarget();
    void selectorListsCaptionedSettingsAndCopiesTicked();
    void selectorWithoutTicksOrCancelledCopiesNothing();
    void blockWithoutSettingsCopiesAndTakesNothing();

private:
    // Recreated in init, so a settings file found there after a test must have been written by
    // that test.
    QScopedPointer<QTemporaryDir> dir;
    // The three fixture pointers are owned here and deleted in cleanup.
    FixtureBlock *source = nullptr;
    FixtureBlock *sameKind = nullptr;
    FixtureBlock *otherKind = nullptr;
};

void TstSettingsCopy::init()
{
    dir.reset(new QTemporaryDir);
    // source and sameKind differ only in the fourth argument, 0 against 1, which makes them two
    // instances of the same block kind.
    source = new FixtureBlock("Метка", "label", "Виджеты", 0, declareLabel, dir->path());
    sameKind = new FixtureBlock("Метка", "label", "Виджеты", 1, declareLabel, dir->path());
    otherKind = new FixtureBlock("Ползунок", "slider", "Виджеты", 0, declareSlider, dir->path());
    // The new values all differ from the declared defaults (for example fontsize 14 against 10 or
    // 8), so every later check can tell a copied value from a default.
    source->settings()->changeVariant("fontsize", 14, false, false);
    source->settings()->changeVariant("Geometry", QByteArray("g-moved"), false, false);
    source->settings()->changeVariant("colour", QColor(Qt::red), false, false);
    source->settings()->changeVariant("text", "другая", false, false);
}

void TstSettingsCopy::cleanup()
{
    delete source;
    delete sameKind;
    delete otherKind;
}

void TstSettingsCopy::copyAllPastesMatchingKeysIntoEachTarget()
{
    // The copy-all snapshot holds all four settings, including Geometry, which has no caption;
    // Setselector shows only captioned settings.
    const SettingsList copied = allSettingsOf(&source->descriptor);
    QCOMPARE(copied.size(), 4);
    QCOMPARE(copied.at(copied.indexOfKey("Geometry")).value.toByteArray(), QByteArray("g-moved"));

    // The paste goes by key: sameKind takes all four values, otherKind only the keys it declares
    // with a matching type.
    pasteSettingsInto(&sameKind->descriptor, copied);
    pasteSettingsInto(&otherKind->descriptor, copied);

    VariantSettings *same = sameKind->settings();
    QCOMPARE(same->storedValue("fontsize").toInt(), 14);
    QCOMPARE(same->storedValue("Geometry").toByteArray(), QByteArray("g-moved"));
    QCOMPARE(same->storedValue("colour").value<QColor>(), QColor(Qt::red));
    QCOMPARE(same->storedValue("text").toString(), QString::fromUtf8("другая"));

    VariantSettings *other = otherKind->settings();
    // From the four copied values, otherKind takes fontsize and Geometry, keeps its Double colour,
    // and gets no text key, so its list still has four entries.
    QCOMPARE(other->storedValue("fontsize").toInt(), 14);
    QCOMPARE(other->storedValue("Geometry").toByteArray(), QByteArray("g-moved"));
    QCOMPARE(other->storedValue("colour").toDouble(), 0.5); // same key, other type
    QCOMPARE(other->storedValue("maximum").toInt(), 100);
    QCOMPARE(other->settingsList().indexOfKey("text"), -1); // nothing appended
    QCOMPARE(other->settingsList().size(), 4);

    // each block was handed its updated list once; nothing was written
    QCOMPARE(sameKind->exchanges.size(), 1);
    // Each paste calls the target's exchange once with the whole updated list, so the handed list
    // already carries fontsize 14.
    QCOMPARE(otherKind->exchanges.size(), 1);
    const SettingsList handed = otherKind->exchanges.first();
    QCOMPARE(handed.at(handed.indexOfKey("fontsize")).value.toInt(), 14);
    // The pasted values live only in memory; neither target's settings file exists afterwards.
    QVERIFY(!QFileInfo::exists(same->fileName()));
    QVERIFY(!QFileInfo::exists(other->fileName()));
    // Copying reads the source without changing it.
    QCOMPARE(source->settings()->storedValue("fontsize").toInt(), 14);
}

void TstSettingsCopy::selectorListsCaptionedSettingsAndCopiesTicked()
{
    // Only captioned settings get a row, so Geometry is missing. The test expects three unchecked
    // rows in declaration order, with keys holding the matching key for each row.
    Setselector selector(&source->descriptor, nullptr);
    QCOMPARE(selector.windowModality(), Qt::WindowModal);
    QCOMPARE(selector.listWidget->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(selector.findChild<QLabel *>("label")->text().startsWith(
        QString::fromUtf8("Выбор настроек для копирования.")));
    QStringList texts;
    for (int i = 0; i < selector.listWidget->count(); ++i) {
        texts << selector.listWidget->item(i)->text();
        QCOMPARE(selector.listWidget->item(i)->checkState(), Qt::Unchecked);
    }
    QCOMPARE(texts, QStringList({"Размер шрифта", "Цвет", "Текст"}));
    QCOMPARE(selector.keys, QStringList({"fontsize", "colour", "text"}));

    // Ticking rows 0 and 2 and clicking OK should set applied and hide the dialog; chosen then
    // holds fontsize and text in row order with the source's current values.
    selector.listWidget->item(0)->setCheckState(Qt::Checked);
    selector.listWidget->item(2)->setCheckState(Qt::Checked);
    selector.show();
    selector.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    QVERIFY(selector.applied);
    QVERIFY(!selector.isVisible());
    QCOMPARE(selector.result(), 0);
    QCOMPARE(selector.chosen.size(), 2);
    QCOMPARE(selector.chosen.at(0).key, QString("fontsize"));
    QCOMPARE(selector.chosen.at(0).value.toInt(), 14);
    QCOMPARE(selector.chosen.at(1).value.toString(), QString::fromUtf8("другая"));

    // Only the chosen pair is pasted, so the slider's Geometry keeps its own default while
    // fontsize becomes 14.
    pasteSettingsInto(&otherKind->descriptor, selector.chosen);
    QCOMPARE(otherKind->settings()->storedValue("fontsize").toInt(), 14);
    QCOMPARE(otherKind->settings()->storedValue("Geometry").toByteArray(), QByteArray("g-slider"));
}

void TstSettingsCopy::selectorWithoutTicksOrCancelledCopiesNothing()
{
    {
        Setselector selector(&source->descriptor, nullptr);
        // Accepting with nothing ticked still sets applied, but chosen stays empty.
        selector.accept();
        QVERIFY(selector.applied);
        QVERIFY(selector.chosen.isEmpty());
    }
    Setselector selector(&source->descriptor, nullptr);
    selector.listWidget->item(0)->setCheckState(Qt::Checked);
    // Rejecting after a tick leaves applied false, and chosen stays empty.
    selector.reject();
    QVERIFY(!selector.applied);
    // an empty clipboard pastes nothing
    pasteSettingsInto(&sameKind->descriptor, selector.chosen);
    // An empty list does not reach the target at all, not even as an empty exchange.
    QVERIFY(sameKind->exchanges.isEmpty());
}

void TstSettingsCopy::blockWithoutSettingsCopiesAndTakesNothing()
{
    // Value-initialised, so every member starts empty except segname, including the settings
    // pointer that the two functions would otherwise use.
    SEGINTERFACES bare{};
    bare.segname = "bare";
    QVERIFY(allSettingsOf(&bare).isEmpty());
    pasteSettingsInto(&bare, allSettingsOf(&source->descriptor)); // must not crash
}

// QTEST_MAIN supplies main() and the application object for this test class.
QTEST_MAIN(TstSettingsCopy)
#include "tst_settingscopy.moc"
