// The program and project lists, the new-entry and deletion dialogs, and
// search and replace, in an editor window of this process.

#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTextBlock>
#include <QToolTip>

#include "editorfixture.h"
#include "progdelete.h"
#include "ryporry.h"
#include "searchreplace.h"

namespace {

// Types a name into the inline editor a list opened and ends it with the key.
void typeName(QListWidget *list, const QString &text, Qt::Key key = Qt::Key_Return)
{
    // Polls for up to a second for the line edit that the list's item editor puts in its viewport;
    // the assignment inside the condition keeps it for use below.
    QLineEdit *editor = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((editor = list->viewport()->findChild<QLineEdit *>()) != nullptr && editor->isVisible(),
                             1000);
    editor->setText(text);
    QTest::keyClick(editor, key);
    // Lets the commit or cancel reach the list, so the caller sees the outcome at once.
    QCoreApplication::processEvents();
}

// Names the enabled buttons in the order listed here, so a comparison also checks that order.
QStringList enabledListButtons(EditorFixture &f)
{
    QStringList names;
    for (QPushButton *b : {f.ui()->newProgButton, f.ui()->editButton, f.ui()->renameButton, f.ui()->addprjButton,
                           f.ui()->delProgButton, f.ui()->newprjButton, f.ui()->editAllPrjButton,
                           f.ui()->renamePrjButton, f.ui()->debugProjButton, f.ui()->delprjButton})
        if (b->isEnabled())
            names << b->objectName();
    return names;
}

} // namespace

// Each test builds its own EditorFixture; f.boxes collects the messages shown and f.answers holds
// the replies queued for the questions to come.
class TstSrcEditorLists : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyDirectory();
    void refreshKeepsTheCurrentEntry();
    void enteredEntryShowsItsFileFacts();
    void projectFileRoundTrip();
    void openProjectTakesNewProgramsAtOnce();
    void pickedProgramSurvivesTheRefreshAfterAnEdit();
    void projectHoldsAtMost31Programs();
    void newProgramNamedInline_data();
    void newProgramNamedInline();
    void renameRenamesOnlyThatFile();
    void openProgramIsNeitherRenamedNorDeleted();
    void typingGoesToTheProgramJustOpened();
    void newProjectNamedInline();
    void blockAsksForAMissingProgram();
    void blockAsksForAProject();
    void newEntryDialogChoice();
    void deletionRemovesCheckedFilesOnly();
    void deletedFilesGoToTheUsersTrashEvenBeforeItExists();
    void deletingAProjectAsks();
    void newProgramsDirectory();
    void searchOptions_data();
    void searchOptions();
    void replaceAllWithReplacementHoldingTheText();
    void projectWideSearchVisitsEachProgramOnce();
    void projectWideReplaceAll();
    void projectWideReplaceAllLeavesOtherProgramsAlone();
    void searchSettingsAreStored();

private:
    // Serves as XDG_DATA_HOME for every test, so deleted files never reach the real user's trash.
    QTemporaryDir trash;
};

void TstSrcEditorLists::initTestCase()
{
    // Deleted files go to a trash of the test's own.
    qputenv("XDG_DATA_HOME", trash.path().toLocal8Bit());
}

void TstSrcEditorLists::emptyDirectory()
{
    EditorFixture f;
    QCOMPARE(f.ui()->programsList->count(), 0);
    QCOMPARE(f.ui()->projectsList->count(), 0);
    QVERIFY(!f.ui()->currProjBox->isEnabled());
    QCOMPARE(f.ui()->currProjBox->title(), QString());
    // With no files, only the two buttons that make a new entry are enabled.
    QCOMPARE(enabledListButtons(f), QStringList({"newProgButton", "newprjButton"}));
}

void TstSrcEditorLists::refreshKeepsTheCurrentEntry()
{
    EditorFixture f;
    f.writeFile("a.ry", "");
    f.writeFile("b.ry", "");
    f.writeFile("c.RY", "");
    f.writeFile("p.ryp", "a.ry\n");
    f.window->dirChanged();
    // "c.RY" is not listed, because the extension is matched by its case.
    QCOMPARE(f.listTexts(f.ui()->programsList), QStringList({"a", "b"}));
    // The only project is made current by itself.
    QCOMPARE(f.ui()->currProjBox->title(), QString("p"));
    f.ui()->programsList->setCurrentRow(1);
    QVERIFY(f.ui()->editButton->isEnabled());
    QVERIFY(f.ui()->addprjButton->isEnabled());
    f.window->dirChanged();
    QCOMPARE(f.ui()->programsList->currentItem()->text(), QString("b"));
    QFile::remove(f.dir.filePath("b.ry"));
    f.window->dirChanged();
    // With "b" gone, the current entry falls back to "a".
    QCOMPARE(f.ui()->programsList->currentItem()->text(), QString("a"));
    // A program already in the project cannot be added again.
    QVERIFY(!f.ui()->addprjButton->isEnabled());
}

void TstSrcEditorLists::enteredEntryShowsItsFileFacts()
{
    // Five lines: the path, then created, read, modified and owner, each label
    // followed by a tab; an entry whose file has gone shows nothing.
    EditorFixture f;
    f.writeFile("a.ry", "");
    f.writeFile("p.ryp", "a.ry\n");
    f.window->dirChanged();
    for (QListWidget *list : {f.ui()->programsList, f.ui()->projectsList}) {
        // Emitting itemEntered directly stands in for the pointer entering the row.
        emit list->itemEntered(list->item(0));
        const QStringList lines = QToolTip::text().split('\n');
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(0), f.dir.filePath(list == f.ui()->projectsList ? "p.ryp" : "a.ry"));
        const QStringList labels = {"Создан:\t", "Прочитан:\t", "Изменен:\t", "Владелец:\t"};
        for (int i = 0; i < labels.size(); ++i)
            QVERIFY2(lines.at(i + 1).startsWith(labels.at(i)) && lines.at(i + 1).size() > labels.at(i).size(),
                     qPrintable(lines.at(i + 1)));
    }
    QToolTip::hideText();
    // Hiding a tooltip can take effect later, so this polls until the text is gone.
    QTRY_VERIFY(QToolTip::text().isEmpty());
    QFile::remove(f.dir.filePath("a.ry"));
    emit f.ui()->programsList->itemEntered(f.ui()->programsList->item(0));
    // After its file is removed, the same entry shows no tooltip at all.
    QVERIFY(QToolTip::text().isEmpty());
}

void TstSrcEditorLists::projectFileRoundTrip()
{
    EditorFixture f;
    for (const char *name : {"b", "c", "x.ry", "one", "two"})
        f.writeFile(QString(name) + ".ry", "puts 1;");
    // The project holds an empty line, a comment line starting with backquotes, and "x.ry.ry",
    // which is listed as "x.ry".
    f.writeFile("p.ryp", "b.ry\n\nc.ry\n`` a comment\nx.ry.ry\n");
    f.window->dirChanged();
    // Empty and comment lines are skipped; the name is cut at the last ".ry".
    QCOMPARE(f.listTexts(f.ui()->currentProjectList), QStringList({"b", "c", "x.ry"}));
    QVERIFY(f.ui()->currProjBox->isEnabled());
    QVERIFY(f.ui()->debugProjButton->isEnabled());
    QVERIFY(f.ui()->editAllPrjButton->isEnabled());
    // Add: the file is written with one line per program.
    f.ui()->programsList->setCurrentRow(f.listTexts(f.ui()->programsList).indexOf("one"));
    QTest::mouseClick(f.ui()->addprjButton, Qt::LeftButton);
    // The blank and comment lines are dropped once the file is rewritten.
    QCOMPARE(f.readFile("p.ryp"), QByteArray("b.ry\nc.ry\nx.ry.ry\none.ry\n"));
    // Up and down move the current program and rewrite the file.
    f.ui()->currentProjectList->setCurrentRow(3);
    QVERIFY(f.ui()->upInPrjButton->isEnabled());
    QVERIFY(!f.ui()->downInPrjButton->isEnabled());
    QTest::mouseClick(f.ui()->upInPrjButton, Qt::LeftButton);
    QCOMPARE(f.readFile("p.ryp"), QByteArray("b.ry\nc.ry\none.ry\nx.ry.ry\n"));
    QCOMPARE(f.ui()->currentProjectList->currentRow(), 2);
    QTest::mouseClick(f.ui()->downInPrjButton, Qt::LeftButton);
    QCOMPARE(f.readFile("p.ryp"), QByteArray("b.ry\nc.ry\nx.ry.ry\none.ry\n"));
    // Remove asks; No keeps the program, Yes removes it from the file only.
    f.ui()->currentProjectList->setCurrentRow(0);
    // One answer is queued for each question; No leaves all four programs.
    f.answers << QMessageBox::No;
    QTest::mouseClick(f.ui()->removeProgPrjButton, Qt::LeftButton);
    QCOMPARE(f.ui()->currentProjectList->count(), 4);
    f.answers << QMessageBox::Yes;
    QTest::mouseClick(f.ui()->removeProgPrjButton, Qt::LeftButton);
    QCOMPARE(f.readFile("p.ryp"), QByteArray("c.ry\nx.ry.ry\none.ry\n"));
    QVERIFY(QFile::exists(f.dir.filePath("b.ry")));
    // Compile the project: its programs are saved first.
    f.window->openProgramTab("c");
    // The "x" typed at the start of the text gives "xputs 1;" on disk, which shows the tab was
    // saved before the compile request.
    QTest::keyClicks(f.code("c"), "x");
    QSignalSpy compile(f.window, &EditWindow::tryToCompile);
    QTest::mouseClick(f.ui()->debugProjButton, Qt::LeftButton);
    // The request names the project file, not a program.
    QCOMPARE(compile.first().at(0).toString(), QString("p.ryp"));
    QCOMPARE(f.readFile("c.ry"), QByteArray("xputs 1;"));
    // Open all: every program of the project gets its tab.
    QTest::mouseClick(f.ui()->editAllPrjButton, Qt::LeftButton);
    // "c" was already open and keeps its tab first; the rest follow in project order.
    QCOMPARE(f.window->openedTabNames(), QStringList({"c", "x.ry", "one"}));
}

void TstSrcEditorLists::openProjectTakesNewProgramsAtOnce()
{
    // An open project, empty or not, offers its new-program button before any
    // of its programs is picked; the buttons acting on a picked one wait.
    EditorFixture f;
    f.writeFile("a.ry", "");
    f.writeFile("empty.ryp", "");
    f.writeFile("full.ryp", "a.ry\n");
    f.window->dirChanged();
    f.window->show();
    // Projects are listed by name, so row 0 is "empty" and row 1 is "full"; the loop leaves "full"
    // current for the new program below.
    for (int row : {0, 1}) {
        f.ui()->projectsList->setCurrentRow(row);
        QVERIFY(f.ui()->currProjBox->isEnabled());
        QVERIFY(f.ui()->newProgPrjButton->isEnabled());
        for (QPushButton *b : {f.ui()->editProgPrjButton, f.ui()->upInPrjButton, f.ui()->downInPrjButton,
                               f.ui()->removeProgPrjButton})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }
    QTest::mouseClick(f.ui()->newProgPrjButton, Qt::LeftButton);
    typeName(f.ui()->currentProjectList, "b");
    // The name typed inline is appended to the current project, and the program file is created.
    QCOMPARE(f.readFile("full.ryp"), QByteArray("a.ry\nb.ry\n"));
    QVERIFY(QFile::exists(f.dir.filePath("b.ry")));
}

void TstSrcEditorLists::pickedProgramSurvivesTheRefreshAfterAnEdit()
{
    // Each edit rewrites the project file, and the directory watcher then
    // refreshes the lists: the program moved stays picked and can move on.
    EditorFixture f;
    for (const char *name : {"a", "b", "c"})
        f.writeFile(QString(name) + ".ry", "puts 1;");
    f.writeFile("p.ryp", "a.ry\nb.ry\nc.ry\n");
    f.window->dirChanged();
    f.ui()->currentProjectList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->downInPrjButton, Qt::LeftButton);
    // The explicit dirChanged stands in for the directory watcher that reacts to the rewrite.
    f.window->dirChanged();
    QCOMPARE(f.ui()->currentProjectList->currentRow(), 1);
    QVERIFY(f.ui()->downInPrjButton->isEnabled() && f.ui()->upInPrjButton->isEnabled());
    QTest::mouseClick(f.ui()->downInPrjButton, Qt::LeftButton);
    f.window->dirChanged();
    // Two moves down carry "a" from first to last.
    QCOMPARE(f.readFile("p.ryp"), QByteArray("b.ry\nc.ry\na.ry\n"));
    QCOMPARE(f.ui()->currentProjectList->currentItem()->text(), QString("a"));
    // On the last row, down is disabled while remove stays enabled.
    QVERIFY(!f.ui()->downInPrjButton->isEnabled() && f.ui()->removeProgPrjButton->isEnabled());
    // Removing picks the first program, and so it stays.
    f.answers << QMessageBox::Yes;
    QTest::mouseClick(f.ui()->removeProgPrjButton, Qt::LeftButton);
    f.window->dirChanged();
    QCOMPARE(f.ui()->currentProjectList->currentItem()->text(), QString("b"));
    QVERIFY(f.ui()->removeProgPrjButton->isEnabled());
    // Another project made current starts with nothing picked.
    f.writeFile("q.ryp", "c.ry\n");
    f.window->dirChanged();
    // A new project file alone does not change the current project or its pick.
    QCOMPARE(f.ui()->currentProjectList->currentItem()->text(), QString("b"));
    // "q" sorts after "p", so row 1 is the new project.
    f.ui()->projectsList->setCurrentRow(1);
    QCOMPARE(f.ui()->currProjBox->title(), QString("q"));
    f.window->dirChanged();
    // Only a project made current by the user starts with no program picked.
    QCOMPARE(f.ui()->currentProjectList->currentRow(), -1);
}

void TstSrcEditorLists::projectHoldsAtMost31Programs()
{
    EditorFixture f;
    QByteArray lines;
    for (int i = 0; i < 31; ++i)
        lines += "p" + QByteArray::number(i) + ".ry\n";
    // The file holds 32 names; reading stops at 31, and the listed programs need not exist as
    // files.
    f.writeFile("big.ryp", lines + "extra.ry\n");
    f.writeFile("one.ry", "");
    f.window->dirChanged();
    QCOMPARE(f.ui()->currentProjectList->count(), 31);
    f.ui()->programsList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->addprjButton, Qt::LeftButton);
    QCOMPARE(f.ui()->currentProjectList->count(), 31);
    // Adding to a full project shows one message and leaves the file alone.
    QCOMPARE(f.boxes.size(), 1);
    QVERIFY(!f.readFile("big.ryp").contains("one.ry"));
    f.ui()->currentProjectList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->newProgPrjButton, Qt::LeftButton);
    QCOMPARE(f.boxes.size(), 2);
    QCOMPARE(f.ui()->currentProjectList->count(), 31);
    // The new-program button is refused the same way, with a message and no inline editor left
    // waiting.
    QVERIFY(!f.window->newEntryPending);
}

void TstSrcEditorLists::newProgramNamedInline_data()
{
    // Each row gives the typed name, the key that ends the edit, the programs listed afterwards
    // and the number of messages shown.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<int>("boxes");
    QTest::newRow("free name") << "fresh" << int(Qt::Key_Return) << QStringList({"fresh", "old"}) << 0;
    QTest::newRow("escape") << "fresh" << int(Qt::Key_Escape) << QStringList({"old"}) << 0;
    // Each rejected name (existing, with a separator, starting with ".." or ".", or empty) shows
    // one message and makes no file.
    QTest::newRow("existing") << "old" << int(Qt::Key_Return) << QStringList({"old"}) << 1;
    QTest::newRow("separator") << "a/b" << int(Qt::Key_Return) << QStringList({"old"}) << 1;
    QTest::newRow("parent") << "..x" << int(Qt::Key_Return) << QStringList({"old"}) << 1;
    QTest::newRow("leading point") << ".x" << int(Qt::Key_Return) << QStringList({"old"}) << 1;
    QTest::newRow("empty") << "" << int(Qt::Key_Return) << QStringList({"old"}) << 1;
}

void TstSrcEditorLists::newProgramNamedInline()
{
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QStringList, programs);
    QFETCH(int, boxes);
    EditorFixture f;
    f.window->show();
    f.writeFile("old.ry", "kept");
    f.window->dirChanged();
    f.ui()->selectorTabs->setCurrentWidget(f.ui()->programsTab);
    QTest::mouseClick(f.ui()->newProgButton, Qt::LeftButton);
    // newEntryPending holds while the inline editor is open, and Return or Escape clears it.
    QVERIFY(f.window->newEntryPending);
    typeName(f.ui()->programsList, name, Qt::Key(key));
    QVERIFY(!f.window->newEntryPending);
    QCOMPARE(f.boxes.size(), boxes);
    f.window->dirChanged();
    QCOMPARE(f.listTexts(f.ui()->programsList), programs);
    QCOMPARE(f.readFile("old.ry"), QByteArray("kept"));
    // The file count matches the list, so a rejected or cancelled name leaves no stray file
    // behind.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), programs.size());
}

void TstSrcEditorLists::renameRenamesOnlyThatFile()
{
    EditorFixture f;
    f.window->show();
    f.writeFile("a.ry", "A");
    f.writeFile("a.cp", "code");
    f.writeFile("c.ry", "C");
    f.writeFile("p.ryp", "a.ry\n");
    f.window->dirChanged();
    f.ui()->programsList->setCurrentRow(0);
    // A project chosen meanwhile: the program list's entry is still the one renamed.
    f.ui()->selectorTabs->setCurrentWidget(f.ui()->projectsTab);
    f.ui()->projectsList->setCurrentRow(0);
    f.ui()->selectorTabs->setCurrentWidget(f.ui()->programsTab);
    QTest::mouseClick(f.ui()->renameButton, Qt::LeftButton);
    typeName(f.ui()->programsList, "b");
    // Only the program's own file is renamed: "a.cp" keeps its name and the project file still
    // names "a.ry".
    QCOMPARE(f.readFile("b.ry"), QByteArray("A"));
    QVERIFY(!QFile::exists(f.dir.filePath("a.ry")));
    QVERIFY(QFile::exists(f.dir.filePath("a.cp")));
    QCOMPARE(f.readFile("p.ryp"), QByteArray("a.ry\n"));
    // Renaming to an existing name is refused.
    f.window->dirChanged();
    f.ui()->programsList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->renameButton, Qt::LeftButton);
    typeName(f.ui()->programsList, "c");
    // Renaming onto "c" shows one message, and both files keep their contents.
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.readFile("b.ry"), QByteArray("A"));
    QCOMPARE(f.readFile("c.ry"), QByteArray("C"));
}

void TstSrcEditorLists::openProgramIsNeitherRenamedNorDeleted()
{
    EditorFixture f;
    f.writeFile("a.ry", "");
    f.writeFile("b.ry", "");
    f.window->dirChanged();
    f.window->openProgramTab("a");
    f.window->openProgramTab("b");
    f.ui()->programsList->setCurrentRow(1);
    // Picking row 1 then row 0 makes the current row change, so picking "a" focuses its tab.
    f.ui()->programsList->setCurrentRow(0);
    QCOMPARE(f.window->currentTabText(), QString("a"));
    // Edit, rename and delete are all disabled for a program that has a tab open.
    QVERIFY(!f.ui()->editButton->isEnabled());
    QVERIFY(!f.ui()->renameButton->isEnabled());
    QVERIFY(!f.ui()->delProgButton->isEnabled());
}

void TstSrcEditorLists::typingGoesToTheProgramJustOpened()
{
    // The edit buttons are disabled once their program is open; the keyboard
    // goes to the program's text, not on to the next button (a space there
    // would add the program to the project).
    EditorFixture f;
    f.writeFile("a.ry", "");
    f.writeFile("b.ry", "");
    f.writeFile("p.ryp", "b.ry\n");
    f.window->dirChanged();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    f.ui()->selectorTabs->setCurrentWidget(f.ui()->programsTab);
    f.ui()->programsList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->editButton, Qt::LeftButton);
    QVERIFY(f.code("a") && !f.ui()->editButton->isEnabled());
    // The program's editor takes focus as it opens, so the keys below reach its text.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.code("a")));
    QTest::keyClicks(QApplication::focusWidget(), "int k;");
    QCOMPARE(f.code("a")->toPlainText(), QString("int k;"));
    // No space reached the add-to-project button, so the project file is unchanged.
    QCOMPARE(f.readFile("p.ryp"), QByteArray("b.ry\n"));
    // The same from the project's own edit button.
    f.ui()->currentProjectList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->editProgPrjButton, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.code("b")));
}

void TstSrcEditorLists::newProjectNamedInline()
{
    EditorFixture f;
    f.window->show();
    f.writeFile("prog.ry", "");
    f.window->dirChanged();
    f.ui()->selectorTabs->setCurrentWidget(f.ui()->projectsTab);
    QTest::mouseClick(f.ui()->newprjButton, Qt::LeftButton);
    typeName(f.ui()->projectsList, "proj");
    // A new project is an empty file that at once becomes current, with the selector back on its
    // first tab.
    QCOMPARE(f.readFile("proj.ryp"), QByteArray());
    QCOMPARE(f.ui()->currProjBox->title(), QString("proj"));
    QCOMPARE(f.ui()->selectorTabs->currentIndex(), 0);
    QCOMPARE(f.ui()->currentProjectList->count(), 0);
    f.ui()->programsList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->addprjButton, Qt::LeftButton);
    // Adding to the new project writes its first line.
    QCOMPARE(f.readFile("proj.ryp"), QByteArray("prog.ry\n"));
}

void TstSrcEditorLists::blockAsksForAMissingProgram()
{
    EditorFixture f;
    // For a name with no file, the window shows itself, lists the name and asks with the new-entry
    // dialog.
    f.window->addProgListAndEdit("x");
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.listTexts(f.ui()->programsList), QStringList{"x"});
    auto *dialog = f.window->findChild<ryporry *>();
    QVERIFY(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // The default choice makes both a project and a program of that name, the project holding just
    // that program.
    QCOMPARE(f.readFile("x.ryp"), QByteArray("x.ry\n"));
    QCOMPARE(f.readFile("x.ry"), QByteArray());
    QCOMPARE(f.ui()->currProjBox->title(), QString("x"));
    QCOMPARE(f.window->currentTabText(), QString("x"));
    // A name that could leave the programs directory is not offered.
    f.window->addProgListAndEdit("../y");
    // For "../y" no second dialog and no further message appear.
    QCOMPARE(f.window->findChildren<ryporry *>().size(), 1);
    QCOMPARE(f.boxes.size(), 1);
}

void TstSrcEditorLists::blockAsksForAProject()
{
    EditorFixture f;
    f.writeFile("a.ry", "");
    f.writeFile("b.ry", "");
    f.writeFile("both.ryp", "a.ry\nb.ry\n");
    f.window->dirChanged();
    f.window->addProgListAndEdit("both");
    // A project's name opens a tab for each of its programs.
    QCOMPARE(f.window->openedTabNames(), QStringList({"a", "b"}));
    f.window->addProgListAndEdit("a");
    // An open program's name adds no tab; it only makes that tab current.
    QCOMPARE(f.window->openedTabNames(), QStringList({"a", "b"}));
    QCOMPARE(f.window->currentTabText(), QString("a"));
}

void TstSrcEditorLists::newEntryDialogChoice()
{
    ryporry dialog("n", nullptr);
    QSignalSpy chosen(&dialog, &ryporry::rypselected);
    QVERIFY(dialog.radioButton->isChecked());
    dialog.show();
    QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // rypselected carries the choice and the name: the first button, checked by default, gives
    // true and the second gives false.
    QCOMPARE(chosen.takeFirst(), QVariantList({true, "n"}));
    QVERIFY(!dialog.isVisible());
    dialog.show();
    dialog.radioButton_2->setChecked(true);
    QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(chosen.takeFirst(), QVariantList({false, "n"}));
    dialog.show();
    QTest::mouseClick(dialog.buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    // Cancel emits nothing.
    QVERIFY(chosen.isEmpty());
}

void TstSrcEditorLists::deletionRemovesCheckedFilesOnly()
{
    EditorFixture f;
    f.writeFile("p.ry", "src");
    f.writeFile("p.cp", "code");
    f.writeFile("p.vn", "names");
    f.writeFile("q.ry", "other");
    f.window->dirChanged();
    f.ui()->programsList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->delProgButton, Qt::LeftButton);
    QPointer<ProgDelete> dialog = f.window->findChild<ProgDelete *>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->nameLabel->text(), QString("p"));
    // A box is enabled only where its file exists; "p.st" is absent, so its box is off.
    QVERIFY(dialog->sourceBox->isEnabled());
    QVERIFY(!dialog->stringsBox->isEnabled());
    QVERIFY(dialog->varnamesBox->isEnabled());
    QVERIFY(dialog->execBox->isEnabled());
    // A file that appears while the dialog is open enables its box.
    f.writeFile("p.st", "strings");
    // Polls because the box follows the directory watcher, not a direct call.
    QTRY_VERIFY(dialog->stringsBox->isEnabled());
    dialog->sourceBox->setChecked(true);
    dialog->execBox->setChecked(true);
    QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // Only the checked files, "p.ry" and "p.cp", are gone; "p.st", "p.vn" and the other program
    // stay.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList({"p.st", "p.vn", "q.ry"}));
    // The dialog deletes itself after OK, which the guarded pointer shows by becoming null.
    QTRY_VERIFY(dialog.isNull());
}

void TstSrcEditorLists::deletedFilesGoToTheUsersTrashEvenBeforeItExists()
{
    // A user whose data directory does not exist yet: the trash is made there,
    // never as "files" and "info" folders beside the programs.
    const QString data = trash.filePath("fresh/share");
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    // The guard puts the shared trash back on any exit, including a failed check that returns
    // early.
    const auto restore = qScopeGuard([this] { qputenv("XDG_DATA_HOME", trash.path().toLocal8Bit()); });
    EditorFixture f;
    f.writeFile("p.ry", "src");
    f.writeFile("p.ryp", "p.ry\n");
    f.window->dirChanged();
    f.ui()->programsList->setCurrentRow(0);
    QTest::mouseClick(f.ui()->delProgButton, Qt::LeftButton);
    QPointer<ProgDelete> dialog = f.window->findChild<ProgDelete *>();
    QVERIFY(dialog);
    dialog->sourceBox->setChecked(true);
    QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    f.answers << QMessageBox::Yes;
    QTest::mouseClick(f.ui()->delprjButton, Qt::LeftButton);
    // Nothing is left in the programs directory: no "files" or "info" folders were made there.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Both the program and its project went into the trash under the new data directory.
    QCOMPARE(QDir(data + "/Trash/files").entryList(QDir::Files), QStringList({"p.ry", "p.ryp"}));
}

void TstSrcEditorLists::deletingAProjectAsks()
{
    EditorFixture f;
    f.writeFile("a.ry", "");
    f.writeFile("p.ryp", "a.ry\n");
    f.window->dirChanged();
    f.answers << QMessageBox::No;
    QTest::mouseClick(f.ui()->delprjButton, Qt::LeftButton);
    QVERIFY(QFile::exists(f.dir.filePath("p.ryp")));
    // The last message shown is the question ending with the project's name.
    QVERIFY(f.boxes.last().endsWith("Удалить проект p ?"));
    f.answers << QMessageBox::Yes;
    QTest::mouseClick(f.ui()->delprjButton, Qt::LeftButton);
    QVERIFY(!QFile::exists(f.dir.filePath("p.ryp")));
    // Yes deletes the project file only; its program stays, and no project is current any more.
    QVERIFY(QFile::exists(f.dir.filePath("a.ry")));
    QCOMPARE(f.ui()->currProjBox->title(), QString());
}

void TstSrcEditorLists::newProgramsDirectory()
{
    EditorFixture f;
    QTemporaryDir other;
    // The temporary QFile creates an empty "elsewhere.ry" and closes it when it is destroyed.
    QFile(other.filePath("elsewhere.ry")).open(QIODevice::WriteOnly);
    f.window->newSettingsProgramsDir("settings", other.path());
    // The new directory is stored under "programsDir" and becomes the process's current directory.
    QCOMPARE(f.lastWritten("programsDir").toString(), other.path());
    // The canonical path is compared, since the temporary path may pass through a link.
    QCOMPARE(QDir::currentPath(), QDir(other.path()).canonicalPath());
    QCOMPARE(f.listTexts(f.ui()->programsList), QStringList{"elsewhere"});
    // The settings directory given is kept as well.
    QCOMPARE(f.window->pluginSettingsDir, QString("settings"));
}

void TstSrcEditorLists::searchOptions_data()
{
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("found");
    // In "abc abcd ABC": plain finds "abc" and "abcd" (2), whole words only the first (1), ignore
    // case all three (3), and both "abc" and "ABC" (2).
    QTest::newRow("plain") << false << false << 2;
    QTest::newRow("whole words") << false << true << 1;
    QTest::newRow("ignore case") << true << false << 3;
    QTest::newRow("both") << true << true << 2;
}

void TstSrcEditorLists::searchOptions()
{
    QFETCH(bool, ignoreCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, found);
    EditorFixture f;
    f.writeFile("p.ry", "abc abcd ABC");
    f.window->openProgramTab("p");
    SearchReplace *s = f.window->searchDialog;
    s->searchFor->setEditText("abc");
    s->replaceTo->setEditText("z");
    s->ignorecase->setChecked(ignoreCase);
    s->wholeword->setChecked(wholeWord);
    // The cursor is left at the end, so the counts show that replace-all covers the whole text,
    // not just what follows the cursor.
    f.code("p")->moveCursor(QTextCursor::End);
    QTest::mouseClick(s->replaceAll, Qt::LeftButton);
    QCOMPARE(f.boxes.last(), QString("Внимание!: Найдено и заменено %1 фрагментов").arg(found));
    // A single search goes to the next occurrence after the cursor.
    f.code("p")->moveCursor(QTextCursor::Start);
    s->searchFor->setEditText("z");
    QTest::mouseClick(s->searchNext, Qt::LeftButton);
    QCOMPARE(f.code("p")->textCursor().selectedText(), QString("z"));
}

void TstSrcEditorLists::replaceAllWithReplacementHoldingTheText()
{
    EditorFixture f;
    f.writeFile("p.ry", "ab ab");
    f.window->openProgramTab("p");
    // A replacement that contains the search text is not searched again: two matches give two
    // replacements.
    const int count = f.code("p")->findReplace("ab", "xabx", true, false, false, true);
    QCOMPARE(count, 2);
    QCOMPARE(f.code("p")->toPlainText(), QString("xabx xabx"));
}

void TstSrcEditorLists::projectWideSearchVisitsEachProgramOnce()
{
    EditorFixture f;
    for (const char *name : {"a", "b", "c", "outside"})
        f.writeFile(QString(name) + ".ry", "nothing here");
    f.writeFile("p.ryp", "a.ry\nb.ry\nc.ry\n");
    f.window->dirChanged();
    f.window->openProgramTab("b");
    SearchReplace *s = f.window->searchDialog;
    s->entireproject->setChecked(true);
    s->searchFor->setEditText("absent");
    // A miss in every program shows one message, after each program has been opened once.
    QTest::mouseClick(s->searchNext, Qt::LeftButton);
    QCOMPARE(f.boxes.last(), QString("Внимание!: Искомая строка не найдена ни в одной из программ проекта"));
    // The search starts at "b", goes on to "c" and wraps round to "a".
    QCOMPARE(f.window->openedTabNames(), QStringList({"b", "c", "a"}));
    // From a program outside the project the search still ends.
    f.window->openProgramTab("outside");
    QTest::mouseClick(s->searchNext, Qt::LeftButton);
    // Starting from a program outside the project, the search ends with a second message instead
    // of looping.
    QCOMPARE(f.boxes.size(), 2);
    f.code("c")->setPlainText("here is absent");
    f.window->focusTab("outside");
    QTest::mouseClick(s->searchNext, Qt::LeftButton);
    QCOMPARE(f.window->currentTabText(), QString("c"));
    // Once "c" holds the text, searching from outside the project moves to c's tab and selects the
    // match.
    QCOMPARE(f.code("c")->textCursor().selectedText(), QString("absent"));
}

void TstSrcEditorLists::projectWideReplaceAll()
{
    EditorFixture f;
    f.writeFile("a.ry", "x x");
    f.writeFile("b.ry", "x");
    f.writeFile("p.ryp", "a.ry\nb.ry\n");
    f.window->dirChanged();
    SearchReplace *s = f.window->searchDialog;
    s->entireproject->setChecked(true);
    s->searchFor->setEditText("x");
    s->replaceTo->setEditText("y");
    f.window->openProgramTab("a");
    QTest::mouseClick(s->replaceAll, Qt::LeftButton);
    // Replace-all opens each program of the project in order, here also "b".
    QCOMPARE(f.window->openedTabNames(), QStringList({"a", "b"}));
    QCOMPARE(f.code("a")->toPlainText(), QString("y y"));
    QCOMPARE(f.code("b")->toPlainText(), QString("y"));
    // The count is the total over all programs: 2 in "a" plus 1 in "b".
    QCOMPARE(f.boxes.last(), QString("Внимание!: Найдено и заменено 3 фрагментов"));
}

void TstSrcEditorLists::projectWideReplaceAllLeavesOtherProgramsAlone()
{
    // Programs open beside the project, before and after its own tabs, keep their text.
    EditorFixture f;
    for (const char *name : {"before", "a", "after"})
        f.writeFile(QString(name) + ".ry", "x");
    f.writeFile("p.ryp", "a.ry\n");
    f.window->dirChanged();
    f.window->openProgramTab("before");
    f.window->openProgramTab("a");
    f.window->openProgramTab("after");
    SearchReplace *s = f.window->searchDialog;
    s->entireproject->setChecked(true);
    s->searchFor->setEditText("x");
    s->replaceTo->setEditText("y");
    QTest::mouseClick(s->replaceAll, Qt::LeftButton);
    QCOMPARE(f.code("a")->toPlainText(), QString("y"));
    QCOMPARE(f.code("before")->toPlainText(), QString("x"));
    QCOMPARE(f.code("after")->toPlainText(), QString("x"));
    // Only the project's program is changed, so the count is 1.
    QCOMPARE(f.boxes.last(), QString("Внимание!: Найдено и заменено 1 фрагментов"));
}

void TstSrcEditorLists::searchSettingsAreStored()
{
    EditorFixture f;
    f.writeFile("p.ry", "");
    f.window->openProgramTab("p");
    SearchReplace *s = f.window->searchDialog;
    QTest::mouseClick(f.ui()->seacrhButton, Qt::LeftButton);
    QVERIFY(s->isVisible());
    // Twenty-two searches, "w0" to "w21", run past the history's limit.
    for (int i = 0; i < 22; ++i) {
        s->searchFor->setEditText(QString("w%1").arg(i));
        QTest::mouseClick(s->searchNext, Qt::LeftButton);
    }
    // A text already in the history does not move it: "w21" stays first, and 20 entries remain.
    s->searchFor->setEditText("w15");
    QTest::mouseClick(s->searchNext, Qt::LeftButton);
    QStringList history = f.lastWritten("searchFor").toStringList();
    QCOMPARE(history.size(), 20);
    QCOMPARE(history.first(), QString("w21"));
    // The history keeps the newest first, so "w0" and "w1" have been dropped.
    QCOMPARE(history.last(), QString("w2"));
    f.written.clear();
    s->ignorecase->setChecked(true);
    // Escape hides the dialog and unchecks the search button.
    QTest::keyClick(s, Qt::Key_Escape);
    QVERIFY(!s->isVisible());
    QVERIFY(!f.ui()->seacrhButton->isChecked());
    QStringList keys;
    for (const auto &w : f.written)
        keys << w.first;
    // Closing writes all six search settings in this order, with the options changed since the
    // last write among them.
    QCOMPARE(keys, QStringList({"inprogram", "entireproject", "ignorecase", "wholeword", "searchFor", "replaceTo"}));
    QCOMPARE(f.lastWritten("ignorecase").toBool(), true);
}

QTEST_MAIN(TstSrcEditorLists)
#include "tst_srceditor_lists.moc"
