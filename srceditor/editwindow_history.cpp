// The cursor-position history across the open programs: Alt+Left and
// Alt+Right step back and forward through it.

#include <cstdlib>

#include "editwindow.h"
#include "rysourcecode.h"

// The entry's tab becomes current when it is open; its cursor moves there when
// the position lies within the limit.
bool EditWindow::goToHistoryEntry(const PositionEntry &entry, int limit)
{
    if (!activateTab(entry.program) || entry.position > limit)
        return false;
    if (RySourceCode *code = currentCode())
        code->restoreCursorPosition(entry.position);
    return true;
}

void EditWindow::storeCursorToHistory(QString program, int position)
{
    if (!positionHistory.isEmpty() && historyIndex >= 0 && historyIndex < positionHistory.size()) {
        const PositionEntry &current = positionHistory.at(historyIndex);
        if (current.program == program && std::abs(current.position - position) <= 9)
            return;
    }
    // A bound lowered below the entries held drops the oldest ones down to it.
    while (!positionHistory.isEmpty() && positionHistory.size() >= maxPosHistoryLength) {
        positionHistory.removeFirst();
        --historyIndex;
    }
    if (historyIndex >= int(positionHistory.size()) - 1) {
        positionHistory.append({program, position});
        historyIndex = int(positionHistory.size()) - 1;
    } else {
        positionHistory.insert(historyIndex + 1, {program, position});
        ++historyIndex;
    }
}

void EditWindow::cursorPrevPosition(int limit)
{
    if (historyIndex <= 0 || positionHistory.isEmpty())
        return;
    for (;;) {
        --historyIndex;
        if (goToHistoryEntry(positionHistory.at(historyIndex), limit))
            return;
        positionHistory.removeAt(historyIndex);
        if (historyIndex == 0)
            return;
    }
}

void EditWindow::cursorNextPosition(int limit)
{
    if (historyIndex >= int(positionHistory.size()) - 1)
        return;
    for (;;) {
        ++historyIndex;
        if (goToHistoryEntry(positionHistory.at(historyIndex), limit))
            return;
        positionHistory.removeAt(historyIndex);
        --historyIndex;
        if (historyIndex >= int(positionHistory.size()) - 1)
            return;
    }
}
