#include "platform/ui/ProgramStyle.h"

#include "platform/ui/TypedText.h"

#include <QApplication>

namespace ui {

namespace {

// Fields that show a value but take no typing (disabled while a window browses, or read-only):
// near-black text on a light grey that an editable (white) box is told apart from, the same in
// every window and for every kind of field: text boxes, lists, date boxes and grids. A list
// that takes no typing counts as read-only to the style sheet, so lists match only when
// disabled. Check boxes and option buttons keep their text as dark. Buttons keep their
// disabled look.
const char* const kFieldsShownOnly = R"(
QLineEdit:read-only, QLineEdit:disabled,
QPlainTextEdit:read-only, QPlainTextEdit:disabled,
QTextEdit:read-only, QTextEdit:disabled,
QAbstractSpinBox:disabled,
QComboBox:disabled,
QAbstractItemView:disabled {
    color: #1a1a1a;
    background-color: #e4e4e4;
}
QCheckBox:disabled, QRadioButton:disabled {
    color: #1a1a1a;
}
)";

} // namespace

QString ProgramStyleSheet() {
    return QString::fromLatin1(kFieldsShownOnly);
}

void ApplyProgramStyle(QApplication& app) {
    app.setStyleSheet(ProgramStyleSheet());
    ApplyTypedTextRules(app);
}

} // namespace ui
