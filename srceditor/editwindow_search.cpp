// Search and replace in the current program or across the current project.

#include <QCoreApplication>

#include "editwindow.h"
#include "editwindow_form.h"
#include "messages.h"
#include "rysourcecode.h"
#include "searchreplace.h"

namespace {

// Same "EditWindow" translation context as the messages file.
QString tr(const char *text) { return QCoreApplication::translate("EditWindow", text); }

// Puts the current text at the head of the combo's history unless an exact, case-sensitive copy is
// already there. The oldest entries are dropped past maxCount, and all entries come back in
// display order for storing. With maxCount 3 and ["a","b","c"], typing "d" leaves ["d","a","b"].
QStringList rememberText(QComboBox *combo)
{
    const QString text = combo->currentText();
    if (combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        combo->insertItem(0, text);
        while (combo->count() > combo->maxCount())
            combo->removeItem(combo->count() - 1);
        combo->setCurrentIndex(0);
    }
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    return entries;
}

} // namespace

// The toggle button shows and hides the search dialog directly.
void EditWindow::on_seacrhButton_toggled(bool on) { searchDialog->setVisible(on); }

// The button is unchecked with its signals blocked, so on_seacrhButton_toggled does not run again
// for a dialog that is already closing; the settings are saved afterwards.
void EditWindow::hideSearch()
{
    {
        const QSignalBlocker blocker(ui->seacrhButton);
        ui->seacrhButton->setChecked(false);
    }
    storeSearchSettings();
}

void EditWindow::storeSearchSettings()
{
    // Each option box is stored under its own object name, so a box's name is also its settings
    // key.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(searchDialog->inprogram),
                               static_cast<QAbstractButton *>(searchDialog->entireproject),
                               static_cast<QAbstractButton *>(searchDialog->ignorecase),
                               static_cast<QAbstractButton *>(searchDialog->wholeword)})
        emit changeVariant(b->objectName(), b->isChecked(), false, true);
    // The whole history lists are stored, not only the current texts.
    emit changeVariant(QStringLiteral("searchFor"), rememberText(searchDialog->searchFor), false, true);
    emit changeVariant(QStringLiteral("replaceTo"), rememberText(searchDialog->replaceTo), false, true);
}

// Every request stores the settings first, so the history holds the text even when nothing is
// found.
void EditWindow::searchRequested()
{
    storeSearchSettings();
    runSearch(false, false);
}

void EditWindow::replaceRequested()
{
    storeSearchSettings();
    runSearch(true, false);
}

void EditWindow::replaceAllRequested()
{
    storeSearchSettings();
    runSearch(true, true);
}

// Has three modes: the current program alone; one match across the project, which stops at the
// first hit; and every match in each open program of the project. Only replace-all reports a
// count.
void EditWindow::runSearch(bool replace, bool all)
{
    const QString search = searchDialog->searchFor->currentText();
    const QString replacement = searchDialog->replaceTo->currentText();
    // A missing editor counts as zero matches.
    const auto findIn = [&](RySourceCode *code, bool every) {
        return code ? code->findReplace(search, replacement, replace, searchDialog->ignorecase->isChecked(),
                                        searchDialog->wholeword->isChecked(), every)
                    : 0;
    };
    int count = 0;
    if (!searchDialog->entireproject->isChecked()) {
        count = findIn(currentCode(), all);
    } else if (!all) {
        // Each program of the project is visited at most once, starting after the current one.
        QStringList programs;
        for (int i = 0; i < ui->currentProjectList->count(); ++i)
            programs << ui->currentProjectList->item(i)->text();
        const int n = int(programs.size());
        const int at = int(programs.indexOf(currentTabText()));
        // The current program is searched from its cursor before any other program is opened.
        if (findIn(currentCode(), false) > 0)
            return;
        for (int step = 1; step <= n; ++step) {
            // With n = 4 and at = 2, steps give j = 3, 0, 1, then 2, which stops the loop so the
            // current program is not searched twice. With at = -1 the steps give 0 to 3 and every
            // program is tried.
            const int j = ((at < 0 ? -1 : at) + step) % n;
            if (j == at)
                break;
            switchOrLoad(programs.at(j));
            RySourceCode *code = currentCode();
            // A program that could not be opened or made current is skipped.
            if (!code || currentTabText() != programs.at(j))
                continue;
            // Other programs are searched from their start, not from an old cursor.
            code->moveCursor(QTextCursor::Start);
            if (findIn(code, false) > 0)
                return;
        }
        showMessage(MessageKind::Warning, this, tr("Внимание!"),
                    tr("Искомая строка не найдена ни в одной из программ проекта"));
        return;
    } else {
        on_editAllPrjButton_clicked();
        for (int t = 0; t < ui->tabWidget->count(); ++t) {
            // Only tabs whose program belongs to the current project are searched; other open tabs
            // are left untouched.
            if (!isInCurrentProject(ui->tabWidget->tabText(t)))
                continue;
            ui->tabWidget->setCurrentIndex(t);
            count += findIn(codeOfTab(t), true);
        }
    }
    // Only the shown replace-all request passes both flags, so only it gets a count.
    if (replace && all)
        showMessage(MessageKind::Information, this, tr("Внимание!"),
                    tr("Найдено и заменено ") + QString::number(count) + tr(" фрагментов"));
}
