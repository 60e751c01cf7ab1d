#pragma once

#include "frame/LookupCatalogue.h"
#include "platform/searchlist/SearchList.h"

#include <functional>

class QLineEdit;

namespace ui {
class DataCombo;
}

// The search lists behind F1, as the windows reach them: each list is its look-up's entry in the
// catalogue (frame/LookupCatalogue.h), shown by the frame's search-list control
// (frame/SearchLists.h). The caller of a list reads Zerv_Search().SelectedValue() after it.
namespace search {

// The program's one search-list control.
searchlist::SearchList& Zerv_Search();

// Shows the search list of `source` (by code, for `ListKind::Codes`); false when it has none.
bool ShowSearchList(const frame::LookupSource& source,
                    frame::ListKind kind = frame::ListKind::Titles);

// Writes the value the last list returned into a combo's bound value or a box's text. A list
// closed without a choice returns nothing and leaves the field as it was; true when written.
bool TakeSelectedValue(ui::DataCombo* combo);
bool TakeSelectedValue(QLineEdit* box);

// F1 in a look-up combo, or Enter while nothing is chosen in it (the patients' list: while its
// text is blank), opens the search list of `source` and writes the choice into the combo; then
// `afterList` runs. The list starts with the text typed in the combo as its search text (none
// when the combo shows its chosen entry), its rows already filtered.
void ConnectSearchList(ui::DataCombo* combo, const frame::LookupSource& source,
                       std::function<void()> afterList = {});
// The same with a list of the window's own choosing (`launcher` shows it); `patientCombo`: Enter
// opens it while the combo's text is blank.
void ConnectSearchList(ui::DataCombo* combo, std::function<void()> launcher,
                       bool patientCombo = false, std::function<void()> afterList = {});
// F1 in a code box (with `enterWhenBlank`, Enter while its text is blank too) opens the source's
// list by code (or by title, for `ListKind::Titles`) and writes the choice into the box; then
// `afterList` runs (most windows move the focus on). The list starts with the box's text as its
// search text.
void ConnectSearchList(QLineEdit* box, const frame::LookupSource& source,
                       frame::ListKind kind = frame::ListKind::Codes, bool enterWhenBlank = false,
                       std::function<void()> afterList = {});
void ConnectSearchList(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank = false,
                       std::function<void()> afterList = {});

} // namespace search
