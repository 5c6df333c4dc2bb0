/*
 * Drives SettingsDialog over four FixtureBlocks: two instances of one block kind whose group names
 * differ only in case, a block whose only setting has a dot-prefixed caption, and a block with no
 * group. init creates the blocks in a fresh temporary directory and installs a message handler
 * that records each box in boxes and replies from the answers queue, or No when the queue is
 * empty. Each test scripts the user's replies this way before acting. Tests open a page with
 * editField, edit through the widgets that pageEditor and pageCell return or through the button
 * box, and then check the dialog's changed flag, the exchanges each block received, the stored
 * values and the INI file.
 */
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "colorpicker.h"
#include "fileselector.h"
#include "messages.h"
#include "pathselector.h"
#include "settingsdialog.h"
#include "settingsfixture.h"
#include "settingspage.h"

namespace {
// One recorded message box, holding the kind, title and text exactly as the dialog passed them to
// the handler.
struct Box {
    MessageKind kind;
    QString title;
    QString text;
};

// Every editor type, a hidden caption, and settings that get no row. A count of
// seven is refused.
void declareAll(SettingsList &l, QString *message, QString *key)
{
    // The two zeros fill the range and step positions so that the tooltip can follow; the tooltip
    // shows up on the flag's cell.
    l.declare("flag", true, Setting::Bool, "Флаг", 0, 0, "подсказка флага");
    // The value that declare returns is tested below for the refusal. The range 0..10 and the step
    // 2 show up as the spin box's maximum and singleStep.
    const int count = l.declare("count", 5, Setting::Int, "Количество", QVariantList{0, 10}, 2).toInt();
    l.declare("ratio", 0.25, Setting::Double, "Доля", QVariantList{0.0, 1.0}, 0.1);
    l.declare("name", "абв", Setting::String, "Имя");
    l.declare("colour", QColor(Qt::red), Setting::Color, "Цвет");
    l.declare("dir", "/tmp", Setting::Directory, "Каталог", 0, 0, "подсказка каталога");
    // A Choice stores an index into its list, so the default 1 shows as the second entry.
    l.declare("mode", 1, Setting::Choice, "Режим", QStringList{"один", "два", "три"});
    // For a File setting the two extra arguments become the selector's startDir and nameFilter.
    l.declare("file", "", Setting::File, "Файл", "/tmp", "*.txt");
    l.declare("address", "127.0.0.1", Setting::IpAddress, "Адрес");
    // A caption starting with a dot still gets a row in admin mode but is hidden in user mode.
    l.declare("hidden", 3, Setting::Int, ".Скрытая");
    // An empty range list leaves the spin box at its own range, so its maximum is 99.
    l.declare("unlimited", 50, Setting::Int, "Без пределов", QVariantList{});
    // With an empty caption the setting gets no row, yet applying the page keeps its value.
    l.declare("noCaption", "x", Setting::String, "");
    // UInt and ByteArray settings get no editor even though they have captions, so admin mode
    // shows 11 rows and user mode 10.
    l.declare("instances", 2u, Setting::UInt, "Экземпляры");
    l.declare("blob", QByteArray("b"), Setting::ByteArray, "Байты");
    // The refusal goes back through the two out-parameters. The dialog shows the message for the
    // key and puts back that key's previous value.
    if (count == 7) {
        *message = QString::fromUtf8("Семь нельзя");
        *key = "count";
    }
}

// Because its only setting has a dot-prefixed caption, this block has nothing to show in user
// mode.
void declareHiddenOnly(SettingsList &l, QString *, QString *) { l.declare("secret", 1, Setting::Int, ".Тайна"); }
} // namespace

class TstSettingsDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void treeListsInstancesUnderGroupAndCaption();
    void userModeHidesDotCaptionsAndInstances();
    void rowsSortedByKeyWithOneEditorPerType();
    void applyStoresListAndWritesFile();
    void refusedValueIsRestored_data();
    void refusedValueIsRestored();
    void restoreDefaultsShowsDefaultsWithoutStoring();
    void valueChangedElsewhereUpdatesOpenPage();
    void switchingWithUnappliedEditsAsks_data();
    void switchingWithUnappliedEditsAsks();
    void editFieldOpensKeyOrDoesNothing();
    void closingWithUnappliedEdits_data();
    void closingWithUnappliedEdits();
    void columnsShareTheTableWidth();

private:
    // Builds a dialog over all four descriptors in creation order; the first argument after the
    // parent is the user-mode switch.
    SettingsDialog *openDialog(bool userMode = false);
    QPushButton *button(SettingsDialog *dialog, QDialogButtonBox::StandardButton which);

    QScopedPointer<QTemporaryDir> dir; // fresh settings files for every test
    QList<FixtureBlock *> blocks;
    // Filled by the message handler in the order the dialog raises boxes.
    QList<Box> boxes;
    // Scripted replies, one used per box; when the queue is empty the reply is No.
    QList<QMessageBox::StandardButton> answers;
};

void TstSettingsDialog::init()
{
    dir.reset(new QTemporaryDir);
    // The second block's group differs from the first only in letter case, and the last block has
    // no group.
    blocks = {new FixtureBlock("Блок", "testblock", "Тесты", 0, declareAll, dir->path()),
              new FixtureBlock("Блок", "testblock", "тесты", 1, declareAll, dir->path()),
              new FixtureBlock("Тайный", "secretblock", "Тесты", 0, declareHiddenOnly, dir->path()),
              new FixtureBlock("Бездомный", "nogroup", nullptr, 0, declareAll, dir->path())};
    boxes.clear();
    answers.clear();
    // The reply is No when nothing is queued, so an unscripted question is declined.
    setMessageHandler([this](MessageKind kind, const QString &title, const QString &text,
                             QMessageBox::StandardButtons, QMessageBox::StandardButton) {
        boxes.append({kind, title, text});
        return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    });
}

void TstSettingsDialog::cleanup()
{
    qDeleteAll(blocks);
    blocks.clear();
    // Clearing the handler stops messages raised after the test from reaching the lambda.
    setMessageHandler(nullptr);
}

SettingsDialog *TstSettingsDialog::openDialog(bool userMode)
{
    InterfaceList list;
    for (FixtureBlock *b : std::as_const(blocks))
        list.append(&b->descriptor);
    auto *d = new SettingsDialog(list, QString(), QString(), nullptr, userMode, 3);
    // The dialog deletes itself on close; closingWithUnappliedEdits turns this off so it can still
    // inspect the dialog after it closes.
    d->setAttribute(Qt::WA_DeleteOnClose);
    return d;
}

QPushButton *TstSettingsDialog::button(SettingsDialog *dialog, QDialogButtonBox::StandardButton which)
{
    // The buttons are reached through the dialog's ui member.
    return dialog->ui.buttonBox->button(which);
}

void TstSettingsDialog::treeListsInstancesUnderGroupAndCaption()
{
    // The test expects an expanded root, one group, one node per caption under it, and one node
    // per instance named caption dot index under that.
    QScopedPointer<SettingsDialog> d(openDialog());
    QTreeWidgetItem *top = d->ui.treeWidget->topLevelItem(0);
    QCOMPARE(top->text(0), QString::fromUtf8("Настройки"));
    QVERIFY(top->isExpanded());
    // "тесты" joins the group "Тесты" (case ignored); the block without a group is left out
    QCOMPARE(top->childCount(), 1);
    QTreeWidgetItem *group = top->child(0);
    QCOMPARE(group->text(0), QString::fromUtf8("Тесты"));
    QCOMPARE(group->childCount(), 2);
    QTreeWidgetItem *caption = group->child(0);
    QCOMPARE(caption->text(0), QString::fromUtf8("Блок"));
    QCOMPARE(caption->childCount(), 2);
    QCOMPARE(caption->child(0)->text(0), QString::fromUtf8("Блок.0"));
    QCOMPARE(caption->child(1)->text(0), QString::fromUtf8("Блок.1"));
    QCOMPARE(group->child(1)->child(0)->text(0), QString::fromUtf8("Тайный.0"));

    // Before an instance is chosen the empty page 0 shows, Apply is off and key column 2 is
    // hidden. A caption node keeps page 0; an instance node switches to page 1 and sets current.
    QCOMPARE(d->ui.stackedWidget->currentIndex(), 0);
    QVERIFY(!button(d.get(), QDialogButtonBox::Apply)->isEnabled());
    QVERIFY(d->ui.tableWidget->isColumnHidden(2));
    d->ui.treeWidget->setCurrentItem(caption);
    QCOMPARE(d->ui.stackedWidget->currentIndex(), 0);
    d->ui.treeWidget->setCurrentItem(caption->child(1));
    QCOMPARE(d->ui.stackedWidget->currentIndex(), 1);
    QCOMPARE(d->current, &blocks[1]->descriptor);
}

void TstSettingsDialog::userModeHidesDotCaptionsAndInstances()
{
    // In user mode, the block whose only setting is dot-captioned gets no tree entry, and the
    // hidden key gets no row.
    QScopedPointer<SettingsDialog> d(openDialog(true));
    QVERIFY(d->ui.treeWidget->findItems(QString::fromUtf8("Тайный.0"), Qt::MatchRecursive).isEmpty());
    d->editField(QString::fromUtf8("Блок.0"), QString());
    QVERIFY(pageEditor(d.get(), "count"));
    QTableWidget *t = d->ui.tableWidget;
    for (int r = 0; r < t->rowCount(); ++r)
        QVERIFY(t->item(r, 2)->text() != "hidden");
    QCOMPARE(t->rowCount(), 10);
    QCOMPARE(d->countShownSettings(blocks[2]->settings()->settingsList()), 0);
}

void TstSettingsDialog::rowsSortedByKeyWithOneEditorPerType()
{
    QScopedPointer<SettingsDialog> d(openDialog());
    // Rows follow the key in column 2 alphabetically, not declaration order.
    d->editField(QString::fromUtf8("Блок.0"), QString());
    QTableWidget *t = d->ui.tableWidget;
    QStringList keys;
    for (int r = 0; r < t->rowCount(); ++r)
        keys << t->item(r, 2)->text();
    QCOMPARE(keys, QStringList({"address", "colour", "count", "dir", "file", "flag", "hidden", "mode", "name",
                                "ratio", "unlimited"}));
    QCOMPARE(t->item(keys.indexOf("hidden"), 0)->text(), QString::fromUtf8(".Скрытая"));
    // The caption column is enabled but not editable or selectable.
    QCOMPARE(t->item(0, 0)->flags(), Qt::ItemIsEnabled);

    // A Bool is a checkable cell that carries the tooltip, and a String is plain cell text; every
    // other shown type gets its own editor widget.
    QCOMPARE(pageCell(d.get(), "flag")->checkState(), Qt::Checked);
    QCOMPARE(pageCell(d.get(), "flag")->toolTip(), QString::fromUtf8("подсказка флага"));
    QCOMPARE(pageCell(d.get(), "name")->text(), QString::fromUtf8("абв"));
    auto *count = qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"));
    QVERIFY(count);
    QCOMPARE(count->value(), 5);
    QCOMPARE(count->maximum(), 10);
    QCOMPARE(count->singleStep(), 2);
    auto *unlimited = qobject_cast<QSpinBox *>(pageEditor(d.get(), "unlimited"));
    QVERIFY(unlimited);
    QCOMPARE(unlimited->maximum(), 99); // the spin box's own range
    auto *ratio = qobject_cast<QDoubleSpinBox *>(pageEditor(d.get(), "ratio"));
    QVERIFY(ratio);
    QCOMPARE(ratio->decimals(), 3);
    QCOMPARE(ratio->value(), 0.25);
    auto *colour = qobject_cast<ColorPicker *>(pageEditor(d.get(), "colour"));
    QVERIFY(colour);
    QCOMPARE(colour->currentColor(), QColor(Qt::red));
    auto *dir = qobject_cast<PathSelector *>(pageEditor(d.get(), "dir"));
    QVERIFY(dir);
    QCOMPARE(dir->ui.lineEdit->text(), QString("/tmp"));
    QCOMPARE(dir->toolTip(), QString::fromUtf8("подсказка каталога"));
    auto *mode = qobject_cast<QComboBox *>(pageEditor(d.get(), "mode"));
    QVERIFY(mode);
    QCOMPARE(mode->count(), 3);
    // The stored index 1 selects the second choice.
    QCOMPARE(mode->currentText(), QString::fromUtf8("два"));
    auto *file = qobject_cast<FileSelector *>(pageEditor(d.get(), "file"));
    QVERIFY(file);
    QCOMPARE(file->startDir, QString("/tmp"));
    QCOMPARE(file->nameFilter, QString("*.txt"));
    auto *address = qobject_cast<QLineEdit *>(pageEditor(d.get(), "address"));
    QVERIFY(address);
    // An IpAddress is edited in a line edit masked as four groups of three digits.
    QCOMPARE(address->inputMask(), QString("000.000.000.000"));
    QCOMPARE(address->text(), QString("127.0.0.1"));
    // Filling the page with the stored values does not count as an edit.
    QVERIFY(!button(d.get(), QDialogButtonBox::Apply)->isEnabled());
    QVERIFY(!d->changed);
}

void TstSettingsDialog::applyStoresListAndWritesFile()
{
    QScopedPointer<SettingsDialog> d(openDialog());
    d->editField(QString::fromUtf8("Блок.0"), QString());
    // Any edit enables Apply and sets changed.
    qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->setValue(4);
    QVERIFY(button(d.get(), QDialogButtonBox::Apply)->isEnabled());
    pageCell(d.get(), "flag")->setCheckState(Qt::Unchecked);
    pageCell(d.get(), "name")->setText(QString::fromUtf8("где"));
    qobject_cast<ColorPicker *>(pageEditor(d.get(), "colour"))->setCurrentColor(Qt::blue);
    qobject_cast<PathSelector *>(pageEditor(d.get(), "dir"))->ui.lineEdit->setText(dir->path());
    qobject_cast<QComboBox *>(pageEditor(d.get(), "mode"))->setCurrentIndex(2);
    qobject_cast<QDoubleSpinBox *>(pageEditor(d.get(), "ratio"))->setValue(0.5);
    qobject_cast<QLineEdit *>(pageEditor(d.get(), "address"))->setText("10.1.2.3");
    QVERIFY(d->changed);

    // A successful Apply raises no box, clears changed, disables Apply and hands the block one
    // exchange carrying count 4. It then stores every value and writes the INI file, which also
    // records SettingsDefined.
    button(d.get(), QDialogButtonBox::Apply)->click();
    QVERIFY(boxes.isEmpty());
    QVERIFY(!d->changed);
    QVERIFY(!button(d.get(), QDialogButtonBox::Apply)->isEnabled());
    VariantSettings *s = blocks[0]->settings();
    QCOMPARE(blocks[0]->exchanges.size(), 1);
    QCOMPARE(blocks[0]->exchanges[0].at(blocks[0]->exchanges[0].indexOfKey("count")).value.toInt(), 4);
    QCOMPARE(s->storedValue("count").toInt(), 4);
    QCOMPARE(s->storedValue("flag").toBool(), false);
    QCOMPARE(s->storedValue("name").toString(), QString::fromUtf8("где"));
    QCOMPARE(s->storedValue("colour").value<QColor>(), QColor(Qt::blue));
    QCOMPARE(s->storedValue("dir").toString(), dir->path());
    QCOMPARE(s->storedValue("mode").toInt(), 2);
    QCOMPARE(s->storedValue("ratio").toDouble(), 0.5);
    QCOMPARE(s->storedValue("address").toString(), QString("10.1.2.3"));
    QCOMPARE(s->storedValue("noCaption").toString(), QString("x")); // not shown, kept
    QSettings file(s->fileName(), QSettings::IniFormat);
    QCOMPARE(file.value("count").toInt(), 4);
    QCOMPARE(file.value("name").toString(), QString::fromUtf8("где"));
    QVERIFY(file.value("SettingsDefined").toBool());

    // An empty address is accepted and stored as an empty string.
    qobject_cast<QLineEdit *>(pageEditor(d.get(), "address"))->clear();
    QVERIFY(d->applyChanges());
    QCOMPARE(s->storedValue("address").toString(), QString());
}

void TstSettingsDialog::refusedValueIsRestored_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stored");
    // answer is the reply to the refusal question; stored is what applyChanges should return.
    QTest::newRow("ok applies the previous value") << int(QMessageBox::Ok) << true;
    QTest::newRow("cancel gives the page up") << int(QMessageBox::Cancel) << false;
}

void TstSettingsDialog::refusedValueIsRestored()
{
    QFETCH(int, answer);
    QFETCH(bool, stored);
    QScopedPointer<SettingsDialog> d(openDialog());
    d->editField(QString::fromUtf8("Блок.0"), QString());
    qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->setValue(7);
    pageCell(d.get(), "name")->setText(QString::fromUtf8("новое"));
    answers = {QMessageBox::StandardButton(answer)};

    // Count 7 is refused, so one Question box names the instance, the editor goes back to 5 and
    // changed clears. Ok still applies the other edits and writes the file; Cancel stores and
    // writes nothing.
    QCOMPARE(d->applyChanges(), stored);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, MessageKind::Question);
    QCOMPARE(boxes[0].title, QString::fromUtf8("Ошибка настройки Блок.0"));
    QCOMPARE(boxes[0].text, QString::fromUtf8("Семь нельзя\n\nВосстановлено предыдущее значение"));
    QCOMPARE(qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->value(), 5);
    QCOMPARE(pageCell(d.get(), "name")->text(), QString::fromUtf8("новое"));
    QVERIFY(!d->changed);
    VariantSettings *s = blocks[0]->settings();
    QCOMPARE(s->storedValue("count").toInt(), 5);
    QCOMPARE(s->storedValue("name").toString(), stored ? QString::fromUtf8("новое") : QString::fromUtf8("абв"));
    QCOMPARE(QFileInfo::exists(s->fileName()), stored);
}

void TstSettingsDialog::restoreDefaultsShowsDefaultsWithoutStoring()
{
    // The value is stored in memory before the dialog opens, so the page shows 9.
    blocks[0]->settings()->changeVariant("count", 9);
    QScopedPointer<SettingsDialog> d(openDialog());
    d->editField(QString::fromUtf8("Блок.0"), QString());
    QCOMPARE(qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->value(), 9);
    QVERIFY(button(d.get(), QDialogButtonBox::Apply)->isEnabled()); // changed, not yet written
    QVERIFY(button(d.get(), QDialogButtonBox::RestoreDefaults)->isEnabled());

    // Declining the question leaves the page alone and sends no exchange.
    answers = {QMessageBox::No};
    button(d.get(), QDialogButtonBox::RestoreDefaults)->click();
    QCOMPARE(qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->value(), 9);
    QVERIFY(blocks[0]->exchanges.isEmpty());

    // After Yes the block is handed an empty list and the page shows the default 5, while stored
    // count stays 9 and changed is cleared.
    answers = {QMessageBox::Yes};
    button(d.get(), QDialogButtonBox::RestoreDefaults)->click();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].title, QString::fromUtf8("ВНИМАНИЕ!!!"));
    QCOMPARE(blocks[0]->exchanges.size(), 1);
    QVERIFY(blocks[0]->exchanges[0].isEmpty());
    QCOMPARE(qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->value(), 5);
    QCOMPARE(blocks[0]->settings()->storedValue("count").toInt(), 9);
    QVERIFY(!d->changed);
}

void TstSettingsDialog::valueChangedElsewhereUpdatesOpenPage()
{
    QScopedPointer<SettingsDialog> d(openDialog());
    d->editField(QString::fromUtf8("Блок.0"), QString());
    // Changes made directly on the open instance's settings object appear in its editors without
    // marking the page changed; the change on blocks[1] must not affect this page.
    blocks[0]->settings()->changeVariant("count", 8, false, false);
    blocks[0]->settings()->changeVariant("name", QString::fromUtf8("жз"), false, false);
    blocks[0]->settings()->changeVariant("colour", QColor(Qt::green), false, false);
    blocks[0]->settings()->changeVariant("dir", "/var", false, false);
    blocks[0]->settings()->changeVariant("flag", false, false, false);
    blocks[1]->settings()->changeVariant("count", 1, false, false); // another instance
    QCOMPARE(qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->value(), 8);
    QCOMPARE(pageCell(d.get(), "name")->text(), QString::fromUtf8("жз"));
    QCOMPARE(qobject_cast<ColorPicker *>(pageEditor(d.get(), "colour"))->currentColor(), QColor(Qt::green));
    QCOMPARE(qobject_cast<PathSelector *>(pageEditor(d.get(), "dir"))->ui.lineEdit->text(), QString("/var"));
    QCOMPARE(pageCell(d.get(), "flag")->checkState(), Qt::Unchecked);
    QVERIFY(!d->changed);
    QVERIFY(!button(d.get(), QDialogButtonBox::Apply)->isEnabled());

    // after switching pages the earlier instance is no longer followed
    d->editField(QString::fromUtf8("Блок.1"), QString());
    // The newly opened page shows blocks[1]'s count of 1, and a later change to blocks[0] leaves
    // it at 1.
    QCOMPARE(qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->value(), 1);
    blocks[0]->settings()->changeVariant("count", 2, false, false);
    QCOMPARE(qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->value(), 1);
}

void TstSettingsDialog::switchingWithUnappliedEditsAsks_data()
{
    QTest::addColumn<int>("answer");
    // storedCount is blocks[0]'s count after the switch: 5 if the edit is discarded, 6 if it is
    // applied.
    QTest::addColumn<int>("storedCount");
    QTest::newRow("no discards") << int(QMessageBox::No) << 5;
    QTest::newRow("yes applies") << int(QMessageBox::Yes) << 6;
}

void TstSettingsDialog::switchingWithUnappliedEditsAsks()
{
    QFETCH(int, answer);
    QFETCH(int, storedCount);
    QScopedPointer<SettingsDialog> d(openDialog());
    d->editField(QString::fromUtf8("Блок.0"), QString());
    // typing into a selector's line edit is an edit too
    qobject_cast<FileSelector *>(pageEditor(d.get(), "file"))->ui.lineEdit->setText("/tmp/a.txt");
    QVERIFY(d->changed);
    qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->setValue(6);
    answers = {QMessageBox::StandardButton(answer)};
    // Switching asks once. Either answer still switches the page and clears changed, and the tree
    // follows the new page.
    d->editField(QString::fromUtf8("Блок.1"), QString());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QString::fromUtf8("ВНИМАНИЕ!!!"));
    QCOMPARE(d->current, &blocks[1]->descriptor);
    QVERIFY(!d->changed);
    QCOMPARE(blocks[0]->settings()->storedValue("count").toInt(), storedCount);
    QCOMPARE(d->ui.treeWidget->currentItem()->text(0), QString::fromUtf8("Блок.1"));
}

void TstSettingsDialog::editFieldOpensKeyOrDoesNothing()
{
    QScopedPointer<SettingsDialog> d(openDialog());
    // An unknown instance name opens nothing. An unknown key still opens the instance's page. A
    // known key selects that key's row and starts editing it.
    d->editField(QString::fromUtf8("Нет.0"), "count");
    QVERIFY(!d->current);
    d->editField(QString::fromUtf8("Блок.1"), "nosuchkey");
    QCOMPARE(d->current, &blocks[1]->descriptor);
    d->editField(QString::fromUtf8("Блок.1"), "name");
    QTableWidget *t = d->ui.tableWidget;
    QCOMPARE(t->item(t->currentRow(), 2)->text(), QString("name"));
    bool editing = false;
    // The table's open cell editor is a direct child of its viewport, so a line edit there holding
    // the stored text shows that editing has started.
    for (QLineEdit *e : t->viewport()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        editing = editing || e->text() == QString::fromUtf8("абв");
    QVERIFY(editing);
    QVERIFY(!d->changed);
}

void TstSettingsDialog::closingWithUnappliedEdits_data()
{
    QTest::addColumn<QString>("how");
    // how selects cancel, window close or OK; questions is the number of boxes expected.
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("storedCount");
    QTest::newRow("cancel, save") << "cancel" << int(QMessageBox::Yes) << 1 << 6;
    QTest::newRow("cancel, discard") << "cancel" << int(QMessageBox::No) << 1 << 5;
    QTest::newRow("window closed, save") << "close" << int(QMessageBox::Yes) << 1 << 6;
    QTest::newRow("ok applies without asking") << "ok" << int(QMessageBox::No) << 0 << 6;
}

void TstSettingsDialog::closingWithUnappliedEdits()
{
    QFETCH(QString, how);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(int, storedCount);
    QScopedPointer<SettingsDialog> d(openDialog());
    // The QScopedPointer still deletes the dialog at the end of the test.
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy finished(d.get(), &QDialog::finished);
    d->editField(QString::fromUtf8("Блок.0"), QString());
    qobject_cast<QSpinBox *>(pageEditor(d.get(), "count"))->setValue(6);
    answers = {QMessageBox::StandardButton(answer)};
    // Cancel and a window close ask once and follow the answer; OK applies without asking. Every
    // path is expected to emit finished once and hide the dialog.
    if (how == "close")
        d->close();
    else
        button(d.get(), how == "ok" ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    QCOMPARE(boxes.size(), questions);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!d->isVisible());
    QCOMPARE(blocks[0]->settings()->storedValue("count").toInt(), storedCount);
}

// Shown at its default size, the caption column takes two thirds of the table's
// width and the value column the rest, so the captions are readable.
void TstSettingsDialog::columnsShareTheTableWidth()
{
    QScopedPointer<SettingsDialog> d(openDialog());
    // Real geometry is needed, so the test waits until the window is shown. With a 900-pixel
    // viewport, column 0 should be 600 and column 1 300, within one pixel.
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    d->editField(QString::fromUtf8("Блок.0"), QString());
    QTableWidget *t = d->ui.tableWidget;
    const int width = t->viewport()->width();
    QVERIFY2(width >= 600, qPrintable(QString::number(width)));
    QVERIFY2(qAbs(t->columnWidth(0) - width * 2 / 3) <= 1, qPrintable(QString::number(t->columnWidth(0))));
    QVERIFY2(qAbs(t->columnWidth(0) + t->columnWidth(1) - width) <= 1, qPrintable(QString::number(t->columnWidth(1))));
    // A larger dialog keeps the shares.
    d->resize(1400, 700);
    // QTRY_VERIFY waits for the layout to catch up with the resize before the share is checked
    // again.
    QTRY_VERIFY(t->viewport()->width() > width);
    QVERIFY(qAbs(t->columnWidth(0) - t->viewport()->width() * 2 / 3) <= 1);
}

QTEST_MAIN(TstSettingsDialog)
#include "tst_settingsdialog.moc"
