#pragma once

#include <QString>

class QApplication;

namespace ui {

// What a text box holds is what can be stored as typed, on both engines (db::isStorableText): no
// NUL and no half of a character. A box whose length would cut a character in two leaves it out
// whole.

// At most `length` UTF-16 units of `text` from its start, never the first half of a character
// without the second.
QString leftWhole(const QString& text, qsizetype length);

// Every text box of the application keeps these rules, whatever puts the text in it (typing,
// pasting, dropping, the program): each one-line box without a validator of its own is given
// one that leaves the NULs and halves out (a box with a validator of its own, a number's or a
// date's, takes neither), and each box of several lines drops them as they come.
void ApplyTypedTextRules(QApplication& app);

} // namespace ui
