#pragma once

#include <QString>

class QApplication;

namespace ui {

// The program's one style sheet, set on the application so that every window looks alike. It
// is made of blocks, each for one concern, and leaves the windows' backgrounds alone.
QString ProgramStyleSheet();

// Puts the style sheet on the application, and the rules every text box keeps (TypedText.h): the
// program and the test programs start with it.
void ApplyProgramStyle(QApplication& app);

} // namespace ui
