#pragma once

class QApplication;

namespace ui {

// The program's style shows where the keyboard is: a button or a list with the focus is framed
// in the program's blue and a check box with the focus gets its focus frame, whether the focus
// came by Tab, by Enter, by a click or from the program. Only the drawing changes, never a
// control's size, so a window lays out as before. The program and the test programs start with
// it; a style sheet set on the application later draws on top of it.
void ApplyFocusStyle(QApplication& app);

} // namespace ui
