/*
 * Implements a dock with a filter line above a list of candidates. The main window loads the full
 * set with setChoices and opens editing with setChoiceText; from then on each user edit of the
 * line goes through slResetList, which narrows the list, rewrites the line or applies a choice.
 * Applying goes through applyText, which asks the window's applyChoice. On success the line is
 * disabled and focus returns to the window's view; otherwise the text is trimmed and editing
 * reopens. Mode 3 differs throughout: typed characters build a text with backslash escapes, a
 * quote ends it, and picked entries are inserted into the line instead of applied.
 */
#include "choicedock.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QVBoxLayout>

#include "mainwindow.h"

namespace {

// Outside mode 3, typing one of these characters ends a filter word: slResetList deletes it from
// the line again, except '.' in modes 1 to 5.
const QString separators = QStringLiteral("`\";()[]{}, .:");
// In mode 3 a typed character from this set gets a backslash inserted before it, and this set
// heads the list offered after a lone backslash.
const QString escapable = QStringLiteral("`\"\\;()/{}");
// Letters offered after a backslash in mode 3, listed after the escapable characters.
const QString escapeLetters = QStringLiteral("0nrtvbf");

bool isFocused(const QWidget* w)
{
    // Compares against the focus widget recorded by the top-level window, not against the
    // application's focus.
    return w->window()->focusWidget() == w;
}

} // namespace

// --- ExtListWidget ---

void ExtListWidget::keyPressEvent(QKeyEvent* event)
{
    // Space acts as a double-click on the current item, so the dock's slSelectedGitem handles it;
    // the key is consumed even with no current item.
    if (event->key() == Qt::Key_Space) {
        if (QListWidgetItem* item = currentItem())
            emit itemDoubleClicked(item);
        return;
    }
    QListWidget::keyPressEvent(event);
}

bool ExtListWidget::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return QListWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    // The tip's global position is mapped into the viewport to find the item under the pointer;
    // over empty space the default tool-tip handling runs.
    QListWidgetItem* item = itemAt(viewport()->mapFromGlobal(help->globalPos()));
    if (!item)
        return QListWidget::event(e);
    QString tip;
    QObject* w = window();
    // The tip text comes from requestOpToolTip, invoked by name on the top-level window with a
    // direct connection so the returned string is ready at once; if the window has no such method
    // the call fails and the tip stays empty.
    QMetaObject::invokeMethod(w, "requestOpToolTip", Qt::DirectConnection, Q_RETURN_ARG(QString, tip),
                              Q_ARG(QString, item->text()));
    QToolTip::showText(help->globalPos(), tip);
    return true;
}

// --- ExtLineEdit ---

ExtLineEdit::ExtLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(1024);
    setCursor(Qt::IBeamCursor);
}

void ExtLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusIn();
}

void ExtLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit focusOut();
}

// Backspace takes an escape pair as one character.
void ExtLineEdit::keyPressEvent(QKeyEvent* event)
{
    const int p = cursorPosition();
    const QString t = text();
    // Backspace just after an escape pair removes both characters: in `ab\"` with the cursor at 4,
    // t[2] is the backslash and t[1] is 'b', so `ab` remains with the cursor at 2. The p - 3 check
    // leaves `\\x` to the normal one-character backspace.
    if (event->key() == Qt::Key_Backspace && p > 1 && t[p - 2] == '\\' && (p == 2 || t[p - 3] != '\\')) {
        QString rest = t;
        rest.remove(p - 2, 2);
        setText(rest);
        setCursorPosition(p - 2);
        // setText does not emit textEdited, so it is emitted by hand to let the dock re-filter as
        // it does after a typed edit.
        emit textEdited(rest);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- Dock2 ---

Dock2::Dock2(MainWindow* w) : QDockWidget(w), window(w)
{
    // Shown alone in the list while a mode 3 text is typed; Enter on the line does not take it as
    // a candidate.
    placeholder = tr("\"новая константная строка\"");
    setObjectName(tr("Dock2"));
    setWindowTitle(tr("Выбор"));
    container = new QWidget(this);
    list = new ExtListWidget(container);
    line = new ExtLineEdit(container);
    auto* layout = new QVBoxLayout(container);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(line);
    layout->addWidget(list);
    list->setResizeMode(QListView::Adjust);
    // The line stays disabled until setChoiceText or setLineText opens it.
    line->setEnabled(false);
    setWidget(container);
    // Only user edits and the backspace path above reach slResetList, because setText does not
    // emit textEdited; the dock's own setText calls therefore do not re-enter it.
    connect(line, SIGNAL(textEdited(const QString&)), this, SLOT(slResetList(const QString&)));
    connect(list, SIGNAL(itemDoubleClicked(QListWidgetItem*)), this, SLOT(slSelectedGitem(QListWidgetItem*)));
    connect(line, SIGNAL(focusIn()), this, SLOT(slFocusIn()));
    connect(line, SIGNAL(focusOut()), this, SLOT(slFocusOut()));
}

void Dock2::clearChoices()
{
    line->clear();
    line->setEnabled(false);
    all.clear();
    list->clear();
}

void Dock2::setChoices(const QStringList& choices)
{
    // Entries go into all keyed by their position; slResetList rebuilds the list from all, in key
    // order.
    for (int i = 0; i < choices.size(); ++i)
        all.insert(i, choices[i]);
    list->addItems(choices);
}

void Dock2::setChoiceText(const QString& text, int mode)
{
    // The mode is stored before filtering because slResetList branches on it.
    choiceMode = mode;
    line->setEnabled(true);
    line->setFocus(Qt::OtherFocusReason);
    line->setText(text);
    // Filters at once, since setText above does not reach the textEdited connection.
    slResetList(text);
}

void Dock2::setLineText(const QString& text)
{
    line->setEnabled(true);
    // Unlike setChoiceText, this changes neither the mode nor the focus, and it does not filter
    // the list.
    line->setText(text);
}

QStringList Dock2::shownChoices() const
{
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    return shown;
}

bool Dock2::lineFocused() const
{
    return isFocused(line);
}

bool Dock2::listFocused() const
{
    return isFocused(list);
}

void Dock2::showPlaceholderOnly()
{
    list->clear();
    list->addItem(placeholder);
}

void Dock2::closeChoice()
{
    window->clearEditMark();
    window->focusView();
}

void Dock2::slResetList(const QString& text)
{
    int p = line->cursorPosition();
    // c is the character before the cursor, the one just typed. With the cursor at 0 the first
    // character is taken; an empty text gives a null character, which none of the tests below
    // match.
    const QChar c = text.isEmpty() ? QChar() : (p == 0 ? text[0] : text[p - 1]);
    if (choiceMode == 3) {
        // An odd run of backslashes before the typed character means it is escaped. For `a\n` with
        // the cursor at 3, index 1 holds one backslash, so only the placeholder is shown and
        // nothing else is checked.
        if (p > 1) {
            int slashes = 0;
            for (int i = p - 2; i >= 0 && text[i] == '\\'; --i)
                ++slashes;
            if (slashes % 2) {
                showPlaceholderOnly();
                return;
            }
        }
        // A quote at the end that is not escaped ends the text: it is applied without the quote
        // and the line is emptied.
        if (text.endsWith('"')) {
            applyText(text.left(text.size() - 1), true);
            line->clear();
            closeChoice();
            return;
        }
        // A fresh backslash lists the escapable characters followed by the escape letters for
        // picking.
        if (c == '\\') {
            list->clear();
            for (QChar e : escapable + escapeLetters)
                list->addItem(QString(e));
            return;
        }
        // Any other escapable character gets a backslash before it, and the cursor stays after it:
        // typing `(` in `ab(` at p 3 gives `ab\(` with the cursor at 4.
        if (!c.isNull() && escapable.contains(c) && p > 0) {
            QString t = text;
            t.insert(p - 1, '\\');
            line->setText(t);
            line->setCursorPosition(p + 1);
        }
        return;
    }
    // Outside mode 3, a trailing '[' in any mode, or a trailing ')' in mode 4, applies the whole
    // line at once.
    if ((choiceMode == 4 && text.endsWith(')')) || text.endsWith('[')) {
        applyText(text, true);
        return;
    }
    // A typed space applies the first listed entry; with an empty list the space is deleted and
    // the line's own text is applied.
    if (c == ' ') {
        if (list->count() > 0) {
            applyText(list->item(0)->text(), true);
        } else {
            QString t = text;
            t.remove(p - 1, 1);
            line->setText(t);
            applyText(t, true);
        }
        return;
    }
    QString filter = text;
    // The separator is deleted from the line and the filter is applied without it; in modes 1 to 5
    // a '.' stays and becomes part of the filter.
    if (!c.isNull() && separators.contains(c) && !(c == '.' && choiceMode >= 1 && choiceMode <= 5) && p > 0) {
        filter.remove(p - 1, 1);
        line->setText(filter);
        line->setCursorPosition(p - 1);
    }
    // the entries beginning with the line's text; an empty text keeps them all
    list->clear();
    // Escaping makes the filter match literally, so `a.` matches `a.b` but not `axb`.
    const QRegularExpression begins("^" + QRegularExpression::escape(filter) + ".*");
    for (const QString& entry : all)
        if (filter.isEmpty() || begins.match(entry).hasMatch())
            list->addItem(entry);
}

void Dock2::insertPicked(const QString& text)
{
    // A mode 3 pick is inserted at the cursor rather than applied, and the list drops back to the
    // placeholder.
    line->insert(text);
    showPlaceholderOnly();
    line->setFocus(Qt::OtherFocusReason);
}

void Dock2::slSelectedGitem(QListWidgetItem* item)
{
    if (!item)
        return;
    // A double-click or Space in the list inserts the entry in mode 3 and applies it with moveOn
    // set in the other modes.
    if (choiceMode == 3)
        insertPicked(item->text());
    else
        applyText(item->text(), true);
}

// The line's focus signals are connected, but both handlers do nothing.
void Dock2::slFocusIn() {}

void Dock2::slFocusOut() {}

void Dock2::applyText(QString text, bool moveOn)
{
    // A null text is never applied, and an empty one only in mode 3, where closing the quote at
    // once gives an empty text.
    if (text.isNull() || (text.isEmpty() && choiceMode != 3))
        return;
    // When the window accepts the text, editing ends: the line is disabled and control goes back
    // to the window.
    if (window->applyChoice(text, moveOn, choiceMode)) {
        line->setEnabled(false);
        closeChoice();
        return;
    }
    // On rejection, a trailing '[' or ')' is dropped, so `a[` reopens as `a`. Otherwise the text
    // is cut before its first space, or, if there is none or in mode 3, before its first '['. A
    // match at index 0 cuts nothing, so `name [x]` reopens as `name`.
    if (text.endsWith('[') || text.endsWith(')')) {
        text.chop(1);
        line->setText(text);
    } else {
        auto cutBefore = [&](QChar ch) {
            const int i = int(text.indexOf(ch));
            if (i > 0)
                text = text.left(i);
            return i > 0;
        };
        if (choiceMode == 3)
            cutBefore('[');
        else if (!cutBefore(' '))
            cutBefore('[');
    }
    // Editing reopens with the trimmed text in the same mode, which filters the list again.
    setChoiceText(text, choiceMode);
}

void Dock2::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the list takes the current item, or the first one when none is current; unlike
        // Space and double-click, it applies with moveOn false.
        if (listFocused() && list->count() > 0) {
            QListWidgetItem* current = list->currentItem() ? list->currentItem() : list->item(0);
            if (choiceMode == 3)
                insertPicked(current->text());
            else
                applyText(current->text(), false);
        } else if (lineFocused()) {
            // Enter on the line applies the first candidate; if the list is empty or shows only
            // the placeholder, the typed text itself is applied.
            if (list->count() > 0 && list->item(0)->text() != placeholder)
                applyText(list->item(0)->text(), false);
            else
                applyText(line->text(), false);
        }
        return;
    case Qt::Key_Up:
        // Up on the first row, or with no current row, moves focus back to the line.
        if (listFocused() && list->currentRow() <= 0)
            line->setFocus(Qt::OtherFocusReason);
        return;
    case Qt::Key_Down:
        if (lineFocused() && list->count() > 0) {
            list->setFocus(Qt::OtherFocusReason);
            list->setCurrentRow(0);
        }
        return;
    case Qt::Key_Escape:
        // Escape cancels the whole choice. A trailing backslash is the exception: it alone is
        // removed, and the escape list gives way to the placeholder.
        if (!line->text().endsWith('\\')) {
            clearChoices();
            closeChoice();
        } else {
            QString t = line->text();
            t.chop(1);
            line->setText(t);
            showPlaceholderOnly();
            line->setFocus(Qt::OtherFocusReason);
        }
        return;
    case Qt::Key_Space:
        // When operations is false and nothing is listed, Space goes to the base handler.
        // Otherwise the current or first entry is applied if there is one, and the line is emptied
        // in every case.
        if (!operations && list->count() == 0)
            break;
        if (listFocused() && list->currentItem())
            applyText(list->currentItem()->text(), true);
        else if (lineFocused() && list->count() > 0)
            applyText(list->item(0)->text(), true);
        line->clear();
        return;
    default:
        break;
    }
    QDockWidget::keyPressEvent(event);
}
