// The editor window and its code widget in this process: settings, form,
// tabs, saving, the error mark, completion and indentation.

#include <QAbstractItemView>
#include <QCompleter>
#include <QInputDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

#include "editorfixture.h"
#include "searchreplace.h"
#include "syntaxer.h"

namespace {

// A program tab in an editor that knows the operations print and puts and the
// literal pi.
RySourceCode *openWithEngineWords(EditorFixture &f, FakeTables &tables)
{
    tables.addOperation("print");
    tables.addOperation("puts");
    tables.addLiteral("pi");
    tables.answer(f.window);
    f.writeFile("p.ry", "");
    f.window->openProgramTab("p");
    return f.code("p");
}

// The next name dialog is answered with the name.
void answerNameDialog(const QString &name)
{
    // A zero-delay single shot runs only once the event loop turns, which happens inside the modal
    // QInputDialog that the caller opens next, so the callback finds that dialog open. The name is
    // captured by value because this function has returned long before the callback runs.
    QTimer::singleShot(0, [name] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QInputDialog *>(w)) {
                dialog->setTextValue(name);
                dialog->accept();
            }
    });
}

} // namespace

// Each private slot is one Qt Test case, run in declaration order by QTEST_MAIN; a slot ending in
// _data supplies the rows for the slot of the same name without that suffix.
class TstSrcEditorWindow : public QObject {
    Q_OBJECT

private slots:
    void firstStartDefaults();
    void settingsExchangeRefillsAndKeepsKeysOnce();
    void pluginObjectCasts();
    void formStartState();
    void completerWordsSurviveClosingTheLastTab();
    void savedFileIsWindows1251WithLfAndNoFinalLf();
    void unencodableCharactersAreSavedOnlyWhenAgreed();
    void saveAsRenamesTheTabAndRefusesBadNames_data();
    void saveAsRenamesTheTabAndRefusesBadNames();
    void missingFileOpensEmptyWithCompileEnabled();
    void markErrorUnderlinesTheWordOutsideUndo_data();
    void markErrorUnderlinesTheWordOutsideUndo();
    void closingTabsInAnyOrderLeavesTheOthersColoured();
    void closingAModifiedTabAsks();
    void typing_data();
    void typing();
    void completionOffersEngineWords();
    void separatorClosesTheOffer_data();
    void separatorClosesTheOffer();
    void engineHelpInsteadOfCompletion();
    void fileChangedOutsideTheEditor();
    void compileButtonNamesProgramOrProject();
    void saveFileIfChangedFollowsTheSetting();
    void runReopensProgramsAndWaitsNoLongerThanNeeded();
    void lineNumberMarginGrowsWithDigits();
    void lastLineScrollsWholeIntoView();
};

void TstSrcEditorWindow::firstStartDefaults()
{
    // A fresh fixture shows the defaults the window holds before any settings are exchanged,
    // including fifteen settings entries.
    EditorFixture f;
    QVERIFY(f.window->autoComplete);
    QVERIFY(f.window->autoSaveOnExec);
    QCOMPARE(f.ui()->consoleEdit->maximumBlockCount(), 100);
    QCOMPARE(f.window->maxPosHistoryLength, 50);
    QVERIFY(f.window->searchDialog->inprogram->isChecked());
    QCOMPARE(f.window->searchDialog->searchFor->count(), 0);
    QVERIFY(f.window->openedList.isEmpty());
    QVERIFY(!f.window->isVisible());
    // Fifteen matches the number of distinct keys that the exchange in the next test returns.
    QCOMPARE(f.settings.size(), 15);
}

void TstSrcEditorWindow::settingsExchangeRefillsAndKeepsKeysOnce()
{
    EditorFixture f;
    SettingsList stored;
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QString("s%1").arg(i);
    stored.append(Setting{"searchFor", many, 11});
    stored.append(Setting{"maxLines", 60, 2});
    stored.append(Setting{"openedlist", QStringList{"a", "b"}, 11});
    // The stored list goes through the plugin's exchangeSettings first, and its result becomes the
    // input of the window's exchangeSettings.
    SettingsList result = f.plugin->exchangeSettings(stored, nullptr, nullptr);
    result = f.window->exchangeSettings(result, nullptr, nullptr);
    // Of the twenty-five stored search strings only twenty reach the search combo box, in stored
    // order, so s0 stays the first item.
    QCOMPARE(f.window->searchDialog->searchFor->count(), 20);
    QCOMPARE(f.window->searchDialog->searchFor->itemText(0), QString("s0"));
    QCOMPARE(f.ui()->consoleEdit->maximumBlockCount(), 60);
    QCOMPARE(f.window->openedList, QStringList({"a", "b"}));
    QStringList keys;
    for (const Setting &s : result)
        keys << s.key;
    // The returned list must hold exactly fifteen keys with no duplicates, so the three stored
    // keys are not added a second time beside the window's own entries.
    QCOMPARE(keys.size(), 15);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 15);
}

void TstSrcEditorWindow::pluginObjectCasts()
{
    EditorFixture f;
    QObject *object = f.plugin;
    // The plugin IID and the class name "PluginInterface" must both cast to the same interface
    // pointer.
    auto *byIid = static_cast<PluginInterface *>(object->qt_metacast(VOREL_PLUGIN_IID));
    auto *byName = static_cast<PluginInterface *>(object->qt_metacast("PluginInterface"));
    QVERIFY(byIid);
    QCOMPARE(byIid, byName);
    // Casting to "TextEdit" yields the plugin object itself.
    QCOMPARE(object->qt_metacast("TextEdit"), static_cast<void *>(f.plugin));
    // The descriptor names the window as its object and declares eleven sockets with a non-null
    // table.
    QCOMPARE(byIid->descriptor.object, static_cast<QObject *>(f.window));
    QCOMPARE(byIid->descriptor.socketCount, 11u);
    QVERIFY(byIid->descriptor.sockets != nullptr);
}

void TstSrcEditorWindow::formStartState()
{
    EditorFixture f;
    // Before anything is opened, the projects tab is selected and the program tab widget has no
    // current tab.
    QCOMPARE(f.ui()->selectorTabs->currentWidget(), f.ui()->projectsTab);
    QCOMPARE(f.ui()->tabWidget->currentIndex(), -1);
    QStringList enabled;
    // Only named buttons whose window() is the editor window are counted, so buttons living in
    // separate top-level windows are left out.
    for (QPushButton *b : f.window->findChildren<QPushButton *>())
        if (b->isEnabled() && !b->objectName().isEmpty() && b->window() == f.window)
            enabled << b->objectName();
    enabled.sort();
    // Of all these buttons, only the four listed here may be enabled at start.
    QCOMPARE(enabled, QStringList({"newProgButton", "newprjButton", "pushButton", "settingsButton"}));
    QCOMPARE(f.ui()->consoleEdit->height(), 100);
    QCOMPARE(f.ui()->renameButton->toolTip(), QString("Переименовать\n(запрещено если программа открыта)"));
}

void TstSrcEditorWindow::completerWordsSurviveClosingTheLastTab()
{
    EditorFixture f;
    FakeTables tables;
    tables.addOperation("a", "b");
    tables.addLiteral("c");
    tables.answer(f.window);
    f.writeFile("p.ry", "a c");
    // Two rounds: the second opening checks that closing the last tab, which drops the highlighter
    // and completer, does not lose the engine's words, because they are built again from the
    // tables already received.
    for (int round = 0; round < 2; ++round) {
        f.window->openProgramTab("p");
        QVERIFY(f.window->highlighter && f.window->completer);
        auto *model = qobject_cast<QStringListModel *>(f.window->completer->model());
        // Both names given to addOperation and the literal all reach the completer's model, in the
        // order a, b, c.
        QCOMPARE(model->stringList(), QStringList({"a", "b", "c"}));
        QVERIFY(f.ui()->seacrhButton->isEnabled());
        f.window->tabClose(0);
        // Closing the only tab clears both pointers and disables the search and compile buttons.
        QVERIFY(!f.window->highlighter && !f.window->completer);
        QVERIFY(!f.ui()->seacrhButton->isEnabled());
        QVERIFY(!f.ui()->compileProgramButton->isEnabled());
    }
}

void TstSrcEditorWindow::savedFileIsWindows1251WithLfAndNoFinalLf()
{
    EditorFixture f;
    // The file has CRLF line ends and raw non-ASCII bytes; opening must split it into three blocks
    // and read those bytes so that the second line equals the Cyrillic text expected below.
    f.writeFile("p.ry", "int x;\r\n`` \xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\nputs x;");
    f.window->openProgramTab("p");
    RySourceCode *code = f.code("p");
    QCOMPARE(code->document()->blockCount(), 3);
    QCOMPARE(code->document()->findBlockByNumber(1).text(), QString("`` Комментарий"));
    code->moveCursor(QTextCursor::End);
    // Return followed by typing adds a fourth line, which marks the code modified and enables
    // Save.
    QTest::keyClick(code, Qt::Key_Return);
    QTest::keyClicks(code, "puts 1;");
    QVERIFY(code->modified);
    QVERIFY(f.ui()->saveProgramButton->isEnabled());
    QTest::mouseClick(f.ui()->saveProgramButton, Qt::LeftButton);
    // The saved bytes use LF only, keep the same bytes for the non-ASCII word, and have no LF
    // after the last line.
    QCOMPARE(f.readFile("p.ry"), QByteArray("int x;\n`` \xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\nputs x;\nputs 1;"));
    QVERIFY(!code->modified);
    QVERIFY(!f.ui()->saveProgramButton->isEnabled());
    // The file is still watched after the editor's own write.
    QVERIFY(code->watcher.files().contains("p.ry"));
}

void TstSrcEditorWindow::unencodableCharactersAreSavedOnlyWhenAgreed()
{
    EditorFixture f;
    f.writeFile("p.ry", "x");
    f.window->openProgramTab("p");
    RySourceCode *code = f.code("p");
    // The euro sign can be held by the file's encoding, while the CJK character cannot.
    code->setPlainText(QString("x \u20AC \u4E2D"));
    // Answering No refuses the save: toSave returns false, the file is untouched, and the last
    // message names the character that cannot be written.
    f.answers << QMessageBox::No;
    QVERIFY(!code->toSave());
    QCOMPARE(f.readFile("p.ry"), QByteArray("x"));
    QVERIFY(f.boxes.last().contains(QString("\u4E2D")));
    // With Yes the file is written anyway, with the euro sign's byte and a question mark in place
    // of the character that does not fit.
    f.answers << QMessageBox::Yes;
    QVERIFY(code->toSave());
    QCOMPARE(f.readFile("p.ry"), QByteArray("x \x88 ?"));
    // The editor shows what the file holds, saved; undo brings the typed text back.
    QCOMPARE(code->toPlainText(), QString("x \u20AC ?"));
    QVERIFY(!code->document()->isModified());
    code->undo();
    QCOMPARE(code->toPlainText(), QString("x \u20AC \u4E2D"));
    QVERIFY(code->document()->isModified());
}

void TstSrcEditorWindow::saveAsRenamesTheTabAndRefusesBadNames_data()
{
    // Each row gives the name typed into the Save As dialog and whether the save must take place;
    // names of existing programs, empty names, path separators and names starting with a point are
    // all refused.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::newRow("free name") << "q" << true;
    QTest::newRow("existing") << "other" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("separator") << "sub/q" << false;
    QTest::newRow("parent") << "..q" << false;
    QTest::newRow("leading point") << ".q" << false;
}

void TstSrcEditorWindow::saveAsRenamesTheTabAndRefusesBadNames()
{
    QFETCH(QString, name);
    QFETCH(bool, saved);
    EditorFixture f;
    f.writeFile("p.ry", "puts 1;");
    f.writeFile("other.ry", "old");
    f.window->openProgramTab("p");
    RySourceCode *code = f.code("p");
    code->selectAll();
    QTest::keyClicks(code, "puts 2;");
    // The timer answers the dialog that toSaveAs opens, after the text was replaced, so a
    // successful save writes "puts 2;".
    answerNameDialog(name);
    code->toSaveAs();
    QCOMPARE(f.window->currentTabText(), saved ? name : QString("p"));
    // In every row neither the old file nor the other existing file changes; a refused name shows
    // exactly one message box, a good one none.
    QCOMPARE(f.readFile("p.ry"), QByteArray("puts 1;"));
    QCOMPARE(f.readFile("other.ry"), QByteArray("old"));
    QCOMPARE(f.boxes.size(), saved ? 0 : 1);
    if (!saved)
        return;
    QCOMPARE(f.readFile(name + ".ry"), QByteArray("puts 2;"));
    // The next Save writes the new program, not the old one.
    QTest::keyClicks(code, "x");
    QVERIFY(code->toSave());
    QCOMPARE(f.readFile("p.ry"), QByteArray("puts 1;"));
    QCOMPARE(f.readFile(name + ".ry"), QByteArray("puts 2;x"));
    // The watcher follows the new name.
    QVERIFY(code->watcher.files().contains(name + ".ry"));
}

void TstSrcEditorWindow::missingFileOpensEmptyWithCompileEnabled()
{
    EditorFixture f;
    // A program whose file does not exist still opens as an empty tab, after one error box that
    // starts with the file name, and compile stays enabled.
    f.window->openProgramTab("absent");
    QCOMPARE(f.boxes.size(), 1);
    QVERIFY(f.boxes.first().startsWith("Ошибка открытия файла: absent\n"));
    QCOMPARE(f.code("absent")->toPlainText(), QString());
    QVERIFY(f.ui()->compileProgramButton->isEnabled());
}

void TstSrcEditorWindow::markErrorUnderlinesTheWordOutsideUndo_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("block");
    QTest::newRow("third line, fifth character") << 3 << 4 << "nosuch" << 2;
    QTest::newRow("negative column") << 2 << -1 << "puts" << 1;
    QTest::newRow("line below 1") << 0 << 0 << "int" << 0;
    QTest::newRow("beyond the last line") << 9 << 0 << "last" << 3;
}

void TstSrcEditorWindow::markErrorUnderlinesTheWordOutsideUndo()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, word);
    QFETCH(int, block);
    EditorFixture f;
    f.writeFile("p.ry", "int x;\nputs x;\nint nosuch(x);\nlast");
    f.window->openProgramTab("p");
    RySourceCode *code = f.code("p");
    code->markError(line, column, 24);
    const QList<QTextEdit::ExtraSelection> marks = code->extraSelections();
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().cursor.selectedText(), word);
    QCOMPARE(marks.first().cursor.block().blockNumber(), block);
    QCOMPARE(marks.first().format.underlineStyle(), QTextCharFormat::WaveUnderline);
    QCOMPARE(marks.first().format.underlineColor(), QColor(Qt::red));
    // The cursor moves to the start of the mark, yet the document stays unmodified with no undo
    // step, because the underline is an extra selection rather than a change to the text.
    QCOMPARE(code->textCursor().position(), marks.first().cursor.selectionStart());
    QVERIFY(!code->document()->isModified());
    QVERIFY(!code->document()->isUndoAvailable());
    // Typing removes the mark and resets errorCode to 0; once the typed character is undone
    // nothing more remains to undo, so the mark left no undo step behind.
    QTest::keyClicks(code, "y");
    QVERIFY(code->extraSelections().isEmpty());
    QCOMPARE(code->errorCode, 0u);
    code->undo();
    QVERIFY(!code->document()->isUndoAvailable());
}

void TstSrcEditorWindow::closingTabsInAnyOrderLeavesTheOthersColoured()
{
    // The orders close the first, middle or last of three tabs and then tab 0; after every close
    // the one highlighter must sit on the current tab's document and colour "puts" red.
    const QList<QList<int>> orders = {{0, 0}, {1, 0}, {2, 0}};
    for (const QList<int> &order : orders) {
        EditorFixture f;
        FakeTables tables;
        tables.addOperation("puts");
        tables.answer(f.window);
        for (const char *name : {"a", "b", "c"}) {
            f.writeFile(QString(name) + ".ry", "puts 1;");
            f.window->openProgramTab(name);
        }
        for (int index : order) {
            f.window->tabClose(index);
            // Deferred deletions are processed now, so the checks see the state after any closed
            // widget is actually destroyed.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            RySourceCode *code = f.window->currentCode();
            QVERIFY(f.window->highlighter);
            QCOMPARE(f.window->highlighter->document(), code->document());
            // rehighlight formats the whole document at once, so the first block's layout formats
            // can be read right away.
            f.window->highlighter->rehighlight();
            const QList<QTextLayout::FormatRange> formats = code->document()->firstBlock().layout()->formats();
            // On failure the message names the tab whose text lost its colours.
            QVERIFY2(!formats.isEmpty(), qPrintable(code->objectName()));
            QCOMPARE(formats.first().format.foreground().color(), QColor(Qt::red));
        }
    }
}

void TstSrcEditorWindow::closingAModifiedTabAsks()
{
    EditorFixture f;
    f.writeFile("p.ry", "x");
    f.window->openProgramTab("p");
    QTest::keyClicks(f.code("p"), "y");
    // Cleared so that lastWritten sees only the settings written by the close attempts below.
    f.written.clear();
    f.answers << QMessageBox::Cancel;
    f.window->tabClose(0);
    // Cancel keeps the tab, and the stored opened list still names it.
    QCOMPARE(f.ui()->tabWidget->count(), 1);
    QCOMPARE(f.lastWritten("openedlist").toStringList(), QStringList{"p"});
    f.answers << QMessageBox::Cancel;
    // Exiting with a modified tab asks as well, and Cancel refuses the exit.
    QVERIFY(!f.window->canExit());
    f.answers << QMessageBox::Yes;
    f.window->tabClose(0);
    QCOMPARE(f.ui()->tabWidget->count(), 0);
    // "yx" because the cursor sits at the start of the text after opening; Yes saves before the
    // tab closes, and the opened list becomes empty.
    QCOMPARE(f.readFile("p.ry"), QByteArray("yx"));
    QCOMPARE(f.lastWritten("openedlist").toStringList(), QStringList());
}

void TstSrcEditorWindow::typing_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor"); // -1: end of text
    QTest::addColumn<QString>("keys"); // R Return, S Shift+Return, T Tab, B Backtab, A select all, other: typed
    QTest::addColumn<QString>("after");
    // Return repeats the line's leading whitespace and, after a line ending in "{", adds one tab;
    // Shift+Return also puts a closing brace at the line's own indentation before the rest of the
    // line.
    QTest::newRow("spaces and brace") << "    if {" << -1 << "R" << "    if {\n    \t";
    QTest::newRow("shift closes the block") << "    if {rest" << 8 << "S" << "    if {\n    \t\n    }rest";
    QTest::newRow("letter line") << "puts x;" << -1 << "R" << "puts x;\n";
    QTest::newRow("letter line with brace") << "loop {" << -1 << "R" << "loop {\n\t";
    QTest::newRow("tab indented") << "\tputs x;" << -1 << "R" << "\tputs x;\n\t";
    // With everything selected, Tab puts a tab before each line and Backtab removes the leading
    // indent of each line.
    QTest::newRow("block indent") << "a\nb" << -1 << "AT" << "\ta\n\tb";
    QTest::newRow("block unindent") << "\ta\nb\n c" << -1 << "AB" << "a\nb\nc";
}

void TstSrcEditorWindow::typing()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, keys);
    QFETCH(QString, after);
    EditorFixture f;
    // toLatin1 is enough because every row's text is ASCII.
    f.writeFile("p.ry", before.toLatin1());
    f.window->openProgramTab("p");
    RySourceCode *code = f.code("p");
    QTextCursor c = code->textCursor();
    // characterCount includes the final paragraph separator, so one less is the position after the
    // last character.
    c.setPosition(cursor < 0 ? code->document()->characterCount() - 1 : cursor);
    code->setTextCursor(c);
    for (const QChar k : keys) {
        if (k == 'R')
            QTest::keyClick(code, Qt::Key_Return);
        else if (k == 'S')
            QTest::keyClick(code, Qt::Key_Return, Qt::ShiftModifier);
        else if (k == 'T')
            QTest::keyClick(code, Qt::Key_Tab);
        else if (k == 'B')
            QTest::keyClick(code, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (k == 'A')
            code->selectAll();
    }
    QString text = code->toPlainText();
    // Line separators in the plain text are mapped to '\n' so that rows can be written with plain
    // newlines.
    text.replace(QChar::LineSeparator, '\n');
    QCOMPARE(text, after);
}

void TstSrcEditorWindow::completionOffersEngineWords()
{
    EditorFixture f;
    FakeTables tables;
    RySourceCode *code = openWithEngineWords(f, tables);
    QCompleter *completer = f.window->completer;
    // "pu" opens the popup with that prefix, and "puts" is the current completion.
    QTest::keyClicks(code, "pu");
    QCOMPARE(completer->completionPrefix(), QString("pu"));
    QVERIFY(completer->popup()->isVisible());
    QCOMPARE(completer->currentCompletion(), QString("puts"));
    // Return goes to the popup, which completes the word.
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    QCOMPARE(code->toPlainText(), QString("puts"));
    // A separator offers nothing; Ctrl+Space offers without inserting a space.
    QTest::keyClick(code, Qt::Key_Space);
    QVERIFY(!completer->popup()->isVisible());
    QTest::keyClicks(code, "p");
    // The popup is hidden by hand so that only Ctrl+Space can open it again.
    completer->popup()->hide();
    QTest::keyClick(code, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(code->toPlainText(), QString("puts p"));
    QCOMPARE(completer->completionPrefix(), QString("p"));
    // Three engine words start with "p": print, puts and pi.
    QCOMPARE(completer->completionCount(), 3);
    // After a tab the word starts behind it.
    completer->popup()->hide();
    code->setPlainText("\tpr");
    code->moveCursor(QTextCursor::End);
    // wordBeforeCursor stops at the tab and gives "pr".
    QCOMPARE(code->wordBeforeCursor(), QString("pr"));
}

void TstSrcEditorWindow::separatorClosesTheOffer_data()
{
    // Each typed text ends with a separator; afterReturn is the text once Return follows it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("afterReturn");
    QTest::newRow("semicolon") << "int p;" << "int p;\n";
    QTest::newRow("space") << "p " << "p \n";
    QTest::newRow("bracket") << "(pu)" << "(pu)\n";
}

void TstSrcEditorWindow::separatorClosesTheOffer()
{
    // The word is finished: Return after it breaks the line rather than
    // completing the word that was offered before the separator.
    QFETCH(QString, typed);
    QFETCH(QString, afterReturn);
    EditorFixture f;
    FakeTables tables;
    RySourceCode *code = openWithEngineWords(f, tables);
    // Everything but the separator opens the popup for the word in progress: "p" or "pu".
    QTest::keyClicks(code, typed.chopped(1));
    QVERIFY(f.window->completer->popup()->isVisible());
    QTest::keyClicks(code, typed.right(1));
    QVERIFY(!f.window->completer->popup()->isVisible());
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(code->toPlainText(), afterReturn);
}

void TstSrcEditorWindow::engineHelpInsteadOfCompletion()
{
    EditorFixture f;
    FakeTables tables;
    tables.addOperation("puts");
    tables.answer(f.window);
    QStringList asked;
    // The handler answers each help request synchronously and records the word; only "puts" gets a
    // non-empty answer.
    QObject::connect(f.window, &EditWindow::operToolTipRequest, f.window, [&](QString word) {
        asked << word;
        f.window->operToolTipAnswer(word == "puts" ? "help of puts" : QString());
    });
    f.writeFile("p.ry", "");
    f.window->openProgramTab("p");
    RySourceCode *code = f.code("p");
    QTest::keyClicks(code, "puts");
    // Each keystroke asks for help on the word typed so far.
    QCOMPARE(asked, QStringList({"p", "pu", "put", "puts"}));
    QCOMPARE(QToolTip::text(), QString("help of puts"));
    // The help took the place of a new completion.
    QCOMPARE(f.window->completer->completionPrefix(), QString("put"));
    // With this handler answering empty for any word but "puts", requestOperToolTip returns an
    // empty string.
    QCOMPARE(f.window->requestOperToolTip("x"), QString());
}

void TstSrcEditorWindow::fileChangedOutsideTheEditor()
{
    EditorFixture f;
    f.writeFile("p.ry", "old");
    f.window->openProgramTab("p");
    // q has no file on disk; its tab still opens and its error box is cleared below.
    f.window->openProgramTab("q");
    f.window->focusTab("p");
    RySourceCode *code = f.code("p");
    f.boxes.clear();
    f.writeFile("p.ry", "new");
    f.answers << QMessageBox::Yes;
    // fileChanged is called directly, as the watcher would; Yes reloads the new text and leaves no
    // undo history.
    code->fileChanged("p.ry");
    QCOMPARE(code->toPlainText(), QString("new"));
    QVERIFY(!code->document()->isUndoAvailable());
    // A second notice of the same write asks nothing.
    code->fileChanged("p.ry");
    QCOMPARE(f.boxes.size(), 1);
    // Waits until changeTimer has stopped before the next outside change is announced.
    QTRY_VERIFY(!code->changeTimer.isActive());
    // Own edits saved under a new name first: the tab goes on editing the changed program.
    QTest::keyClicks(code, "mine");
    f.writeFile("p.ry", "newer");
    // Two Yes answers and a name are queued for the questions raised while the tab holds unsaved
    // edits.
    f.answers << QMessageBox::Yes << QMessageBox::Yes;
    answerNameDialog("keep");
    code->fileChanged("p.ry");
    // The typed word went in front of the old text, and that version is kept under the new name
    // while the tab reloads the changed file and keeps its name, its title and its single watched
    // path.
    QCOMPARE(f.readFile("keep.ry"), QByteArray("minenew"));
    QCOMPARE(code->toPlainText(), QString("newer"));
    QCOMPARE(code->objectName(), QString("p"));
    QCOMPARE(f.window->currentTabText(), QString("p"));
    QCOMPARE(code->watcher.files(), QStringList({"p.ry"}));
    QTRY_VERIFY(!code->changeTimer.isActive());
    // Gone from the disk: No keeps the tab and its text.
    QFile::remove(f.dir.filePath("p.ry"));
    f.answers << QMessageBox::No;
    code->fileChanged("p.ry");
    QCOMPARE(f.boxes.last(), QString("ВНИМАНИЕ!: Программа\np\nбольше не существует на носителе.\nЗакрыть её?"));
    // Pending events run so that a close, had one been queued, would already have happened; with
    // No both tabs remain.
    QCoreApplication::processEvents();
    QCOMPARE(f.window->openedTabNames(), QStringList({"p", "q"}));
    // Saving writes the kept text to a new file of the same name.
    QVERIFY(code->toSave());
    QCOMPARE(f.readFile("p.ry"), QByteArray("newer"));
    // Yes closes the tab once the notice is handled.
    QTRY_VERIFY(!code->changeTimer.isActive());
    QFile::remove(f.dir.filePath("p.ry"));
    f.answers << QMessageBox::Yes;
    code->fileChanged("p.ry");
    // Right after the notice both tabs are still open; the close comes later from the event loop,
    // which QTRY_COMPARE waits for.
    QCOMPARE(f.window->openedTabNames(), QStringList({"p", "q"}));
    QTRY_COMPARE(f.window->openedTabNames(), QStringList({"q"}));
}

void TstSrcEditorWindow::compileButtonNamesProgramOrProject()
{
    EditorFixture f;
    f.writeFile("a.ry", "x");
    f.writeFile("b.ry", "y");
    f.writeFile("c.ry", "z");
    // The project lists a.ry and b.ry but not c.ry; dirChanged picks it up as the current project.
    f.writeFile("proj.ryp", "a.ry\nb.ry\n");
    f.window->dirChanged();
    QCOMPARE(f.ui()->currProjBox->title(), QString("proj"));
    QSignalSpy compile(f.window, &EditWindow::tryToCompile);
    f.window->openProgramTab("b");
    f.window->openProgramTab("c");
    f.window->openProgramTab("a");
    QTest::keyClicks(f.code("b"), "1");
    QTest::keyClicks(f.code("c"), "2");
    f.window->focusTab("a");
    // Compiling from a, a member of the project, emits the project file and saves the modified
    // member b but not c, which lies outside the project.
    QTest::mouseClick(f.ui()->compileProgramButton, Qt::LeftButton);
    QCOMPARE(compile.takeFirst().at(0).toString(), QString("proj.ryp"));
    QCOMPARE(f.readFile("b.ry"), QByteArray("1y"));
    QCOMPARE(f.readFile("c.ry"), QByteArray("z"));
    f.window->focusTab("c");
    QTest::mouseClick(f.ui()->compileProgramButton, Qt::LeftButton);
    // From c, which is outside the project, the program itself is compiled and saved.
    QCOMPARE(compile.takeFirst().at(0).toString(), QString("c.ry"));
    QCOMPARE(f.readFile("c.ry"), QByteArray("2z"));
}

void TstSrcEditorWindow::saveFileIfChangedFollowsTheSetting()
{
    EditorFixture f;
    f.writeFile("a.ry", "x");
    f.writeFile("a.ryp", "a.ry\n");
    f.writeFile("b.ry", "y");
    f.window->dirChanged();
    f.window->openProgramTab("a");
    f.window->openProgramTab("b");
    QTest::keyClicks(f.code("a"), "1");
    QTest::keyClicks(f.code("b"), "2");
    // With autoSaveOnExec off saveFileIfChanged writes nothing; with it on the modified program is
    // saved.
    f.window->autoSaveOnExec = false;
    f.window->saveFileIfChanged("b");
    QCOMPARE(f.readFile("b.ry"), QByteArray("y"));
    f.window->autoSaveOnExec = true;
    f.window->saveFileIfChanged("b");
    QCOMPARE(f.readFile("b.ry"), QByteArray("2y"));
    // "a" is a project and a program: the project is saved.
    f.window->saveFileIfChanged("a");
    QCOMPARE(f.readFile("a.ry"), QByteArray("1x"));
    QCOMPARE(f.readFile("a.ryp"), QByteArray("a.ry\n"));
}

void TstSrcEditorWindow::runReopensProgramsAndWaitsNoLongerThanNeeded()
{
    EditorFixture f;
    f.writeFile("a.ry", "x");
    f.writeFile("b.ry", "y");
    f.window->openedList = {"a", "b"};
    // openedTab names no program, so the last program reopened, b, stays current.
    f.window->openedTab = "nothing";
    QElapsedTimer clock;
    clock.start();
    // run reopens the programs in openedList in order.
    f.window->run(); // no engine joined: no wait
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(f.window->openedTabNames(), QStringList({"a", "b"}));
    QCOMPARE(f.window->currentTabText(), QString("b"));
    // An engine that answers at once ends the wait at once.
    FakeTables tables;
    tables.addOperation("puts");
    // The handler answers the tables request synchronously, so run's wait ends as soon as the
    // request is sent.
    QObject::connect(f.window, &EditWindow::tablesRequest, f.window, [&] { tables.answer(f.window); });
    // Cleared so that the second run opens no further tabs and only the wait is timed.
    f.window->openedList.clear();
    clock.restart();
    f.window->run();
    QVERIFY(clock.elapsed() < 1000);
    QCOMPARE(f.window->operationNames, QStringList{"puts"});
}

void TstSrcEditorWindow::lineNumberMarginGrowsWithDigits()
{
    EditorFixture f;
    f.writeFile("p.ry", "1\n2\n3\n4\n5\n6\n7\n8\n9");
    f.window->openProgramTab("p");
    RySourceCode *code = f.code("p");
    const int digit = code->fontMetrics().horizontalAdvance('9');
    // Nine lines need one digit: 3 pixels plus the width of '9'; the tenth line needs two digits.
    QCOMPARE(code->lineNumberAreaWidth(), 3 + digit);
    code->moveCursor(QTextCursor::End);
    QTest::keyClick(code, Qt::Key_Return);
    QCOMPARE(code->lineNumberAreaWidth(), 3 + 2 * digit);
}

// Ctrl+End shows the last line whole, with its operations in bold, at the
// window's own size and when the window is made smaller.
void TstSrcEditorWindow::lastLineScrollsWholeIntoView()
{
    EditorFixture f;
    FakeTables tables;
    tables.addOperation("puts");
    tables.answer(f.window);
    QByteArray program;
    // Eighty-one lines make the text taller than the window, so the last line needs scrolling.
    for (int i = 0; i < 80; ++i)
        program += "puts " + QByteArray::number(i) + ";\n";
    program += "puts last;";
    f.writeFile("p.ry", program);
    f.window->openProgramTab("p");
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    RySourceCode *code = f.code("p");
    // First at the window's own size, then at a smaller one.
    for (const QSize &size : {f.window->size(), QSize(900, 500)}) {
        f.window->resize(size);
        QApplication::processEvents();
        code->moveCursor(QTextCursor::Start);
        QTest::keyClick(code, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(code->textCursor().block().text(), QString("puts last;"));
        // The cursor rectangle is in viewport coordinates and must lie wholly inside the viewport,
        // so no part of the last line is cut off.
        const QRect line = code->cursorRect();
        QVERIFY2(code->viewport()->rect().contains(line),
                 qPrintable(QString("line %1..%2, viewport %3").arg(line.top()).arg(line.bottom())
                                .arg(code->viewport()->height())));
        // Scrolled to the end by the scroll bar, too.
        code->verticalScrollBar()->setValue(0);
        code->verticalScrollBar()->setValue(code->verticalScrollBar()->maximum());
        QTextCursor end(code->document());
        end.movePosition(QTextCursor::End);
        QVERIFY(code->viewport()->rect().contains(code->cursorRect(end)));
    }

    // A compile error marked on the last line of a program just opened in the
    // hidden window, which the mark then shows.
    f.window->hide();
    f.writeFile("q.ry", program);
    f.window->openProgramTab("q");
    RySourceCode *opened = f.code("q");
    opened->markError(81, 5, 16);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QApplication::processEvents();
    QCOMPARE(opened->extraSelections().first().cursor.selectedText(), QString("last"));
    QVERIFY(opened->viewport()->rect().contains(opened->cursorRect()));
}

// QTEST_MAIN creates the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstSrcEditorWindow)
#include "tst_srceditor_window.moc"
