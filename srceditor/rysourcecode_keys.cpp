// Typing help of the code widget: block indent, automatic indentation,
// completion of engine words and their help tips, the cursor-history keys.

#include <QAbstractItemView>
#include <QCompleter>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include "editwindow.h"
#include "rysourcecode.h"

// Handles only tooltip events. The word under the mouse is found in viewport coordinates, as
// cursorForPosition needs, and looked up with requestOperToolTip; an empty answer hides any tip
// still shown. Returning true marks the event handled, so the base class shows no tip of its own.
bool RySourceCode::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return QPlainTextEdit::event(e);
    auto *help = static_cast<QHelpEvent *>(e);
    QTextCursor c = cursorForPosition(viewport()->mapFrom(this, help->pos()));
    c.select(QTextCursor::WordUnderCursor);
    const QString text = window ? window->requestOperToolTip(c.selectedText()) : QString();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), text);
    return true;
}

void RySourceCode::keyPressEvent(QKeyEvent *e)
{
    QCompleter *completer = window ? window->completer : nullptr;
    // While the completion popup is open, the keys that accept or dismiss it are ignored here and
    // left to the completer, so Return takes the offered word instead of breaking the line.
    if (completer && completer->popup()->isVisible()) {
        switch (e->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            e->ignore();
            return;
        default:
            break;
        }
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    switch (e->key()) {
    case Qt::Key_Space:
        if (mods & Qt::ControlModifier) {
            offerCompletionOrHelp();
            return;
        }
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // With a selection, Tab indents every line it touches and Shift+Tab unindents them;
        // without one the key goes to the base class.
        if (textCursor().hasSelection()) {
            indentSelection(e->key() == Qt::Key_Backtab);
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
        return;
    case Qt::Key_Backspace:
        QPlainTextEdit::keyPressEvent(e);
        // After the deletion the shortened word is offered again; nothing is offered once the
        // cursor follows a separator.
        if (!wordBeforeCursor().isEmpty())
            offerCompletionOrHelp();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The line break goes in first, because autoIndent works from the line above the cursor;
        // Shift also makes it close a block opened there.
        QPlainTextEdit::keyPressEvent(e);
        autoIndent(mods & Qt::ShiftModifier);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (mods & Qt::AltModifier) {
            // Alt+Left and Alt+Right walk the window's cursor history; the last valid position is
            // characterCount()-1 because the count includes the final paragraph separator.
            const int end = document()->characterCount() - 1;
            if (window && e->key() == Qt::Key_Left)
                window->cursorPrevPosition(end);
            else if (window)
                window->cursorNextPosition(end);
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
        return;
    default:
        break;
    }
    QPlainTextEdit::keyPressEvent(e);
    const QString text = e->text();
    if (text.isEmpty())
        return;
    // A typed character other than a separator offers completion or help, unless Ctrl or Alt was
    // held.
    if (!separators.contains(text.back())) {
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier)))
            offerCompletionOrHelp();
    } else if (completer) {
        // The word is finished: a Return after it breaks the line instead of
        // completing what was offered for the word.
        completer->popup()->hide();
    }
}

// Works on whole lines: each line from the selection's first to its last gets a leading tab, or
// loses one leading tab or space, all in one edit block so a single undo reverts it.
void RySourceCode::indentSelection(bool unindent)
{
    const QTextCursor current = textCursor();
    const int position = current.position(), anchor = current.anchor();
    const int positionLine = document()->findBlock(position).blockNumber();
    const int anchorLine = document()->findBlock(anchor).blockNumber();
    const bool cursorFirst = positionLine <= anchorLine;
    const int firstLine = qMin(positionLine, anchorLine), lastLine = qMax(positionLine, anchorLine);
    const int firstPosition = cursorFirst ? position : anchor;
    const int lastPosition = cursorFirst ? anchor : position;

    QTextCursor edit(document());
    edit.beginEditBlock();
    for (int line = firstLine; line <= lastLine; ++line) {
        const QTextBlock block = document()->findBlockByNumber(line);
        edit.setPosition(block.position());
        if (!unindent) {
            edit.insertText(QStringLiteral("\t"));
        } else if (!block.text().isEmpty() && (block.text().front() == '\t' || block.text().front() == ' ')) {
            edit.deleteChar();
        }
    }
    edit.endEditBlock();
    if (!unindent)
        return;
    // After unindenting, the start moves back one character and the end moves back one per line;
    // e.g. a selection from 5 to 25 over three lines becomes 4 to 22, and a value outside the
    // document leaves that end as it was.
    const int lines = lastLine - firstLine + 1;
    const int end = document()->characterCount() - 1;
    QTextCursor selection = textCursor();
    if (firstPosition - 1 >= 0 && firstPosition - 1 <= end)
        selection.setPosition(firstPosition - 1);
    if (lastPosition - lines >= 0 && lastPosition - lines <= end)
        selection.setPosition(lastPosition - lines, QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

// Runs after the line break is in. It copies the leading spaces and tabs of the line above and
// adds a tab when that line holds a '{'; with closeBlock it also puts that indentation plus '}' on
// a line below and returns to the new line. E.g. above "\tif {" gives "\t\t" here and "\t}" below.
void RySourceCode::autoIndent(bool closeBlock)
{
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::Up);
    c.movePosition(QTextCursor::StartOfLine);
    const QString paragraph = c.block().text();
    const QString fromLineStart = paragraph.mid(c.positionInBlock());
    QString indentation;
    if (!fromLineStart.isEmpty() && (fromLineStart.front() == ' ' || fromLineStart.front() == '\t')) {
        for (const QChar ch : fromLineStart) {
            if (ch != ' ' && ch != '\t')
                break;
            indentation.append(ch);
        }
    }
    const bool opensBlock = paragraph.contains(QLatin1Char('{'));
    c.movePosition(QTextCursor::Down);
    c.movePosition(QTextCursor::StartOfLine);
    setTextCursor(c);
    if (opensBlock && closeBlock) {
        c.beginEditBlock();
        c.insertBlock();
        c.insertText(indentation + QLatin1Char('}'));
        c.endEditBlock();
        c.movePosition(QTextCursor::Up);
        c.movePosition(QTextCursor::StartOfLine);
        setTextCursor(c);
    }
    insertPlainText(opensBlock ? indentation + QLatin1Char('\t') : indentation);
}

// Grows a selection leftwards one character at a time; a separator just taken is given back, and
// the walk also ends at a line start. E.g. "x+ab" with the cursor at the end gives "ab" when '+'
// is a separator.
QString RySourceCode::wordBeforeCursor() const
{
    QTextCursor c = textCursor();
    c.clearSelection();
    while (c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor)) {
        const QChar taken = c.selectedText().front();
        if (separators.contains(taken)) {
            c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
            break;
        }
        if (c.atBlockStart())
            break;
    }
    return c.selectedText();
}

// A help tip for the word wins. Only without one, and with autoComplete on, is the shared
// completer filtered by the word, its first row selected when the prefix changed, and the popup
// shown as wide as its widest entry plus the scroll bar.
void RySourceCode::offerCompletionOrHelp()
{
    if (!window)
        return;
    const QString word = wordBeforeCursor();
    const QString help = window->requestOperToolTip(word);
    if (!help.isEmpty()) {
        QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), help);
        return;
    }
    QCompleter *completer = window->completer;
    if (!window->autoComplete || !completer)
        return;
    if (completer->completionPrefix() != word) {
        completer->setCompletionPrefix(word);
        completer->popup()->setCurrentIndex(completer->completionModel()->index(0, 0));
    }
    QRect rect = cursorRect();
    rect.setWidth(completer->popup()->sizeHintForColumn(0) +
                  completer->popup()->verticalScrollBar()->sizeHint().width());
    completer->complete(rect);
}

// Inserts only what goes beyond the typed prefix, e.g. prefix "pri" and completion "print" add
// "nt"; nothing is done while the shared completer is attached to another editor.
void RySourceCode::insertCompleter(QString completion)
{
    QCompleter *completer = window ? window->completer : nullptr;
    if (!completer || completer->widget() != this)
        return;
    const int extra = completion.length() - completer->completionPrefix().length();
    QTextCursor c = textCursor();
    c.insertText(completion.right(qMax(0, extra)));
    setTextCursor(c);
}
