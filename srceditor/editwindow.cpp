/*
 * Runs the source editor's main window: each open program is a tab whose page holds one
 * RySourceCode, and the tab text is the program name that other rows use to find it. One
 * highlighter and one completer serve all tabs. They are built from the operation and literal
 * tables the engine answers after run() asks, and they move, together with the save, undo and redo
 * buttons, to whichever code becomes current. Requests to the engine go out as signals:
 * tablesRequest and operToolTipRequest wait on answerCondition for their answer slot, and a
 * refused compile is retried from a timer. Opening, renaming, closing and switching tabs are
 * reported through changeVariant.
 */
#include "editwindow.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaMethod>
#include <QHBoxLayout>
#include <QStringListModel>

#include "editwindow_form.h"
#include "rysourcecode.h"
#include "searchreplace.h"
#include "sourcetext.h"
#include "syntaxer.h"
#include "textedit.h"

namespace {

QString tr(const char *text) { return QCoreApplication::translate("EditWindow", text); }

} // namespace

EditWindow::EditWindow(TextEdit *pluginObject, QWidget *parent)
    : QMainWindow(parent), ui(new Ui_EditWindow), plugin(pluginObject)
{
    ui->setupUi(this);
    setCentralWidget(ui->horizontalLayoutWidget);
    dirWatcher.addPath(QStringLiteral("."));
    ui->currProjBox->setEnabled(false);
    ui->consoleEdit->setFixedHeight(100);
    clearCurrentProject();
    // The search button stays off and disabled until a tab is open: openProgramTab enables it, and
    // closing the last tab disables it again.
    searchDialog = new SearchReplace(this);
    ui->seacrhButton->setChecked(false);
    ui->seacrhButton->setEnabled(false);

    connect(ui->tabWidget, &QTabWidget::currentChanged, this, qOverload<int>(&EditWindow::tabChanged));
    connect(ui->tabWidget, &QTabWidget::tabCloseRequested, this, qOverload<int>(&EditWindow::tabClose));
    connect(ui->programsList, &QListWidget::currentRowChanged, this, &EditWindow::curProgChanged);
    connect(ui->projectsList, &QListWidget::currentRowChanged, this, &EditWindow::curProjChanged);
    connect(ui->currentProjectList, &QListWidget::currentRowChanged, this, &EditWindow::curProgPrjChanged);
    connect(&dirWatcher, &QFileSystemWatcher::directoryChanged, this, qOverload<QString>(&EditWindow::dirChanged));
    for (QListWidget *list : {ui->programsList, ui->projectsList, ui->currentProjectList}) {
        connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &EditWindow::nameEditClosed);
        connect(list, &QListWidget::itemEntered, this, &EditWindow::onItemEntered);
    }
    // The project buttons reuse program-list slots that connectSlotsByName in setupUi already
    // wires to the program-list buttons of the same name.
    connect(ui->newprjButton, &QPushButton::clicked, this, &EditWindow::on_newProgButton_clicked);
    connect(ui->newProgPrjButton, &QPushButton::clicked, this, &EditWindow::on_newProgButton_clicked);
    connect(ui->editProgPrjButton, &QPushButton::clicked, this, &EditWindow::on_editButton_clicked);
    connect(ui->delprjButton, &QPushButton::clicked, this, &EditWindow::on_delProgButton_clicked);
    connect(searchDialog, &QDialog::rejected, this, &EditWindow::hideSearch);
    connect(searchDialog->searchNext, &QPushButton::clicked, this, &EditWindow::searchRequested);
    connect(searchDialog->replaceIt, &QPushButton::clicked, this, &EditWindow::replaceRequested);
    connect(searchDialog->replaceAll, &QPushButton::clicked, this, &EditWindow::replaceAllRequested);
    // A refused compile is retried through this single-shot 20 ms timer, which each new refusal
    // restarts.
    compileRetry.setSingleShot(true);
    compileRetry.setInterval(20);
    connect(&compileRetry, &QTimer::timeout, this, &EditWindow::sendQueuedCompile);
    dirChanged(QString());
}

EditWindow::~EditWindow()
{
    // The code widgets go while the window they report to is still whole.
    while (ui->tabWidget->count() > 0)
        delete ui->tabWidget->widget(0);
    delete highlighter;
    delete ui;
}

void EditWindow::waitForAnswer(const bool &answered, int limitMs, const char *signal)
{
    // Without an engine on the row nobody can answer.
    const QMetaMethod request = metaObject()->method(metaObject()->indexOfSignal(signal));
    // answered is tested first because an answer slot connected directly runs inside the emit and
    // has already set it; with no receiver on the request signal there is nothing to wait for. An
    // answer from another thread wakes answerCondition, and the deadline bounds the whole wait,
    // not each wake.
    if (answered || !isSignalConnected(request))
        return;
    QMutexLocker lock(&answerMutex);
    QDeadlineTimer deadline(limitMs);
    while (!answered && !deadline.hasExpired())
        answerCondition.wait(&answerMutex, deadline);
}

void EditWindow::run()
{
    // The flag is reset before asking so that an earlier answer cannot end this wait; after 2 s
    // the tabs open anyway, with the name tables as they stand.
    tablesAnswered = false;
    emit tablesRequest();
    waitForAnswer(tablesAnswered, 2000, "tablesRequest()");
    const QStringList names = openedList;
    for (const QString &name : names)
        openProgramTab(name);
    focusTab(openedTab);
}

// The tables are walked by their element size, as the engine lays them out.
void EditWindow::tablesAnswer(ARRAY *operations, ARRAY *literals)
{
    // The pointer advances by elsize and stops once fewer than elsize bytes remain, so elsize 16
    // over 40 bytes reads two elements; a missing table or a zero elsize is skipped, since the
    // loop could not advance.
    if (operations && operations->elsize)
        for (char *p = operations->begin; p + operations->elsize <= operations->end; p += operations->elsize) {
            const auto *op = reinterpret_cast<const FUNCDESC *>(p);
            operationNames.append(QString::fromLatin1(op->name));
            if (op->display_name)
                operationNames.append(engineWord(op->display_name));
        }
    if (literals && literals->elsize)
        for (char *p = literals->begin; p + literals->elsize <= literals->end; p += literals->elsize) {
            const auto *literal = reinterpret_cast<const LITDESC *>(p);
            literalNames.append(engineWord(literal->name));
            if (literal->second_name)
                literalNames.append(engineWord(literal->second_name));
        }
    // The flag alone ends the wait when the answer runs inside the emit; wakeAll releases run()
    // when it waits in another thread.
    tablesAnswered = true;
    answerCondition.wakeAll();
}

QString EditWindow::requestOperToolTip(const QString &word)
{
    // Only 10 ms are allowed; a later answer is not waited for, and the text of the last answered
    // request is returned, or an empty string if none has come yet.
    toolTipAnswered = false;
    emit operToolTipRequest(word);
    waitForAnswer(toolTipAnswered, 10, "operToolTipRequest(QString)");
    return toolTipAnswer;
}

void EditWindow::operToolTipAnswer(QString text)
{
    toolTipAnswer = text;
    toolTipAnswered = true;
    answerCondition.wakeOne();
}

RySourceCode *EditWindow::codeOfTab(int index) const
{
    QWidget *page = ui->tabWidget->widget(index);
    return page ? page->findChild<RySourceCode *>() : nullptr;
}

RySourceCode *EditWindow::currentCode() const { return codeOfTab(ui->tabWidget->currentIndex()); }

void EditWindow::createSharedHelpers(RySourceCode *code)
{
    // One highlighter and one completer serve all tabs; they are built from the name tables when a
    // tab opens while none exist, and tabChanged moves them to each current code.
    if (!highlighter)
        highlighter = new Syntaxer(nullptr, operationNames, literalNames);
    if (!completer) {
        // Operation names come first and repeats are dropped, keeping the first occurrence, so a
        // word that is both an operation and a literal is offered once.
        QStringList words;
        for (const QString &w : std::as_const(operationNames) + literalNames)
            if (!words.contains(w))
                words.append(w);
        completer = new QCompleter(new QStringListModel(words), this);
        completer->model()->setParent(completer);
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setWrapAround(false);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        attachCompleter(code);
    }
}

void EditWindow::openProgramTab(const QString &name)
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);
    auto *code = new RySourceCode(page, name, this, programsDir);
    createSharedHelpers(code);
    layout->addWidget(code);
    ui->tabWidget->addTab(page, name);
    curProgChanged(0);
    // Becoming current runs tabChanged through currentChanged, which wires the buttons, completer
    // and highlighter to the new code.
    ui->tabWidget->setCurrentWidget(page);
    // The button that opened it may just have been disabled and handed the
    // keyboard on to its neighbour; typing belongs to the new text.
    code->setFocus(Qt::OtherFocusReason);
    ui->seacrhButton->setChecked(false);
    ui->seacrhButton->setEnabled(true);
    emit changeVariant(QStringLiteral("openedlist"), openedTabNames(), false, true);
}

bool EditWindow::activateTab(const QString &name)
{
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        if (ui->tabWidget->tabText(i) == name) {
            ui->tabWidget->setCurrentIndex(i);
            return true;
        }
    return false;
}

bool EditWindow::focusTab(const QString &name)
{
    if (!activateTab(name))
        return false;
    if (RySourceCode *code = currentCode())
        code->setFocus(Qt::OtherFocusReason);
    // Called directly because setCurrentIndex emits nothing when the tab was already current, and
    // the buttons must still follow it.
    tabChanged(ui->tabWidget->currentIndex());
    return true;
}

void EditWindow::switchOrLoad(QString name)
{
    if (focusTab(name))
        return;
    for (QListWidget *list : {ui->currentProjectList, ui->programsList}) {
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty()) {
            openProgramTab(found.first()->text());
            return;
        }
    }
}

QStringList EditWindow::openedTabNames() const
{
    QStringList names;
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        names << ui->tabWidget->tabText(i);
    return names;
}

QString EditWindow::currentTabText() const { return ui->tabWidget->tabText(ui->tabWidget->currentIndex()); }

void EditWindow::setCurrentTabText(const QString &text)
{
    ui->tabWidget->setTabText(ui->tabWidget->currentIndex(), text);
    emit changeVariant(QStringLiteral("openedlist"), openedTabNames(), false, true);
}

void EditWindow::saveCurrentProgram()
{
    RySourceCode *code = currentCode();
    if (code && code->modified)
        code->toSave();
}

void EditWindow::setButtonsEnabled(int save, int saveAs, int undo, int redo, int compile)
{
    const std::pair<QPushButton *, int> states[] = {{ui->saveProgramButton, save},
                                                    {ui->saveAsProgramButton, saveAs},
                                                    {ui->undoButton, undo},
                                                    {ui->redoButton, redo},
                                                    {ui->compileProgramButton, compile}};
    for (const auto &[button, state] : states)
        if (state >= 0)
            button->setEnabled(state != 0);
}

void EditWindow::attachCompleter(RySourceCode *code)
{
    if (!completer || !code)
        return;
    // Earlier connections to this code are dropped first, so switching back and forth never makes
    // one choice insert twice.
    disconnect(completer, nullptr, code, nullptr);
    completer->setWidget(code);
    connect(completer, qOverload<const QString &>(&QCompleter::activated), code, &RySourceCode::insertCompleter);
}

void EditWindow::tabChanged(int index)
{
    if (index < 0)
        return;
    RySourceCode *code = currentCode();
    if (!code)
        return;
    attachCompleter(code);
    if (highlighter && code->document() && highlighter->document() != code->document())
        highlighter->setDocument(code->document());
    const std::pair<QPushButton *, const char *> buttons[] = {{ui->saveProgramButton, SLOT(toSave())},
                                                              {ui->saveAsProgramButton, SLOT(toSaveAs())},
                                                              {ui->undoButton, SLOT(undo())},
                                                              {ui->redoButton, SLOT(redo())}};
    for (const auto &[button, slot] : buttons) {
        // String-based connections let one table name four slots; every receiver of clicked is
        // dropped first, so after switching from tab A to tab B a click on undo reaches only B.
        disconnect(button, SIGNAL(clicked()), nullptr, nullptr);
        connect(button, SIGNAL(clicked()), code, slot);
    }
    setButtonsEnabled(code->modified, code->modified, code->undoAvailable, code->redoAvailable, code->compileAllowed);
    emit changeVariant(QStringLiteral("openedtab"), currentTabText(), false, true);
}

void EditWindow::tabChanged(QWidget *page)
{
    const int index = ui->tabWidget->indexOf(page);
    if (index >= 0)
        tabChanged(index);
}

void EditWindow::tabClose(int index)
{
    RySourceCode *code = codeOfTab(index);
    // A false answer from askSaveChanges keeps the tab open; a page without code closes at once.
    if (!code || code->askSaveChanges(false)) {
        QWidget *page = ui->tabWidget->widget(index);
        ui->tabWidget->removeTab(index);
        // A closed program neither watches its file nor asks about it any more.
        if (page) {
            // The shared helpers are detached first so that neither keeps pointing at a widget or
            // document that deleteLater will destroy.
            if (completer && completer->widget() == code)
                completer->setWidget(nullptr);
            if (highlighter && code && highlighter->document() == code->document())
                highlighter->setDocument(nullptr);
            // deleteLater leaves destruction to the event loop; hide takes the page off screen at
            // once.
            page->deleteLater();
            page->hide();
            if (code)
                code->watcher.removePaths(code->watcher.files());
        }
        // With no tabs left the shared helpers are deleted, so the next tab rebuilds them from the
        // name tables as they are then.
        if (ui->tabWidget->count() == 0) {
            setButtonsEnabled(0, 0, 0, 0, 0);
            delete highlighter;
            highlighter = nullptr;
            delete completer;
            completer = nullptr;
            ui->seacrhButton->setChecked(false);
            ui->seacrhButton->setEnabled(false);
        }
        curProgChanged(0);
    }
    emit changeVariant(QStringLiteral("openedlist"), openedTabNames(), false, true);
}

void EditWindow::tabClose(QString name)
{
    if (focusTab(name))
        tabClose(ui->tabWidget->currentIndex());
}

bool EditWindow::canExit()
{
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        if (RySourceCode *code = codeOfTab(i); code && !code->askSaveChanges(false))
            return false;
    return true;
}

bool EditWindow::stop()
{
    emit changeVariant(QStringLiteral("MainWinState"), saveState(0), false, true);
    emit changeVariant(QStringLiteral("MainWinOpen"), isVisible(), false, true);
    storeSearchSettings();
    emit pluginDead(&plugin->descriptor);
    return true;
}

void EditWindow::saveFileIfChanged(QString name)
{
    if (!autoSaveOnExec)
        return;
    // A project of that name takes precedence over a tab; selectProject switches the selector to
    // the projects tab even when nothing matches.
    if (selectProject(name))
        saveEntireProject();
    else if (focusTab(name))
        saveCurrentProgram();
}

void EditWindow::on_compileProgramButton_clicked()
{
    const QString name = currentTabText();
    // A program of the current project compiles the whole project: its other modified tabs are
    // saved too, and the file is the group box title plus .ryp. Otherwise a tab named main asks
    // for main.ry.
    const bool inProject = isInCurrentProject(name);
    if (inProject)
        saveOtherProjectTabs();
    saveCurrentProgram();
    requestCompile(inProject ? ui->currProjBox->title() + QStringLiteral(".ryp") : name + QStringLiteral(".ry"));
}

// The engine reports a compile's outcome before its thread ends and refuses a
// request until then; the refusal of the editor's own request arrives while
// the request is being sent.
void EditWindow::requestCompile(const QString &file)
{
    // A new request drops any queued one. The flags bracket the emit so that a refusal reported
    // during it is known to answer this request.
    queuedCompile.clear();
    ownCompileRefused = false;
    sendingOwnCompile = true;
    emit tryToCompile(file);
    sendingOwnCompile = false;
    // The file waits in queuedCompile; each retry comes back here, so repeated refusals keep
    // retrying every 20 ms until one is accepted or another request replaces it.
    if (ownCompileRefused) {
        queuedCompile = file;
        compileRetry.start();
    }
}

void EditWindow::sendQueuedCompile()
{
    const QString file = queuedCompile; // the request clears the queue
    if (!file.isEmpty())
        requestCompile(file);
}

void EditWindow::on_settingsButton_clicked()
{
    const SEGINTERFACES &d = plugin->descriptor;
    // The key is the translated caption, a dot and the instance number, e.g. caption.2 for
    // instance 2.
    emit editSetting(tr(d.caption) + QLatin1Char('.') + QString::number(d.instance), QString());
}

SettingsList EditWindow::exchangeSettings(SettingsList list, QString *message, QString *key)
{
    return plugin->exchangeSettings(list, message, key);
}

bool EditWindow::selectProject(const QString &name)
{
    ui->selectorTabs->setCurrentWidget(ui->projectsTab);
    const QList<QListWidgetItem *> found =
        ui->projectsList->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found.isEmpty())
        return false;
    ui->projectsList->setCurrentItem(found.first());
    return true;
}
