#pragma once

#include "frame/LookupCatalogue.h"

#include <functional>

class QLineEdit;

namespace searchlist {
class SearchList;
}

namespace ui {
class DataCombo;
}

// The search lists behind F1. A look-up's list is described in the catalogue with its entry; a
// declared look-up field, a report filter and a record picker connect it from their source, and
// a combo or code box bound by hand connects it here. Showing a list configures the program's one
// search-list control afresh, shows it modally and returns when it has closed; its answer is then
// in searchListControl().SelectedValue(). Values of a list's narrowing are bound as parameters.
namespace frame {

// The program's one search-list control.
searchlist::SearchList& searchListControl();

// Shows `list` modally.
void showList(const LookupList& list);
// Shows the search list of `source` (its list by code, for `ListKind::Codes`); false when it has
// none.
bool showLookupList(const LookupSource& source, ListKind kind = ListKind::Titles,
                    const QList<LookupNarrowing>& narrowing = {});

// Writes the value the last list returned into a combo's bound value or a box's text. A list
// closed without a choice returns nothing and leaves the field as it was; true when written.
bool takeListChoice(ui::DataCombo* combo);
bool takeListChoice(QLineEdit* box);

// F1 in a look-up combo, or Enter while nothing is chosen in it (with `blankEnter`: while its
// text is blank), runs `launcher` and writes the choice into the combo; then `afterList` runs.
// The list starts with the text typed in the combo as its search text (none when the combo
// shows its chosen entry), its rows already filtered.
void connectSearchList(ui::DataCombo* combo, std::function<void()> launcher,
                       bool blankEnter = false, std::function<void()> afterList = {});
// F1 in a code box (with `enterWhenBlank`, Enter while its text is blank too) runs `launcher`
// and writes the choice into the box; then `afterList` runs. The list starts with the box's text
// as its search text: connect a code box to the list that searches the code it holds.
void connectSearchList(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank = false,
                       std::function<void()> afterList = {});

// The same for the search list of `source`: each time it opens, narrowed by the choice of the
// look-up its `listFollows` names (in the combo's window); Enter opens it while the text is blank
// where the list says so. Nothing when the source has no list; true when connected.
bool connectLookupList(ui::DataCombo* combo, const LookupSource& source,
                       std::function<void()> afterList = {});
// A code box: the source's list by code, or (`ListKind::Titles`) its list by title (a number box
// that opens the patients by name).
bool connectLookupList(QLineEdit* box, const LookupSource& source, ListKind kind = ListKind::Codes,
                       bool enterWhenBlank = false, std::function<void()> afterList = {});

} // namespace frame
