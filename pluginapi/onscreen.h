#pragma once
// Windows kept where the user can reach them: whole on an available screen.

class QWidget;

// Moves a top-level window, and makes it smaller when it cannot fit, so that
// it lies whole, frame and title bar included, inside the available area of
// the screen that shows the most of it (the primary screen when none does).
// A window the window manager has not framed yet is given room for a frame
// and a title bar around it; one that was never placed is only made smaller, its place is
// the window manager's. Maximised and full-screen windows are left as they are.
void keepOnScreen(QWidget *window);
