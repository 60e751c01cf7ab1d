/*
 * Hands the windows' search-list calls on to the frame's functions and keeps no state of its own.
 * A window either shows a list and then takes the value it returned, or connects a field once and
 * leaves both to the frame; the field's type, combo or box, picks the overload.
 */
#include "search/mod_Search.h"

#include "frame/SearchLists.h"

namespace search {

searchlist::SearchList& Zerv_Search() {
    return frame::searchListControl();
}

bool ShowSearchList(const frame::LookupSource& source, frame::ListKind kind) {
    return frame::showLookupList(source, kind);
}

bool TakeSelectedValue(ui::DataCombo* combo) {
    return frame::takeListChoice(combo);
}

bool TakeSelectedValue(QLineEdit* box) {
    return frame::takeListChoice(box);
}

void ConnectSearchList(ui::DataCombo* combo, const frame::LookupSource& source,
                       std::function<void()> afterList) {
    frame::connectLookupList(combo, source, std::move(afterList));
}

// A window's own launcher goes to connectSearchList, a catalogue source to connectLookupList; only
// the launcher form carries `patientCombo`.
void ConnectSearchList(ui::DataCombo* combo, std::function<void()> launcher, bool patientCombo,
                       std::function<void()> afterList) {
    frame::connectSearchList(combo, std::move(launcher), patientCombo, std::move(afterList));
}

void ConnectSearchList(QLineEdit* box, const frame::LookupSource& source, frame::ListKind kind,
                       bool enterWhenBlank, std::function<void()> afterList) {
    frame::connectLookupList(box, source, kind, enterWhenBlank, std::move(afterList));
}

void ConnectSearchList(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank,
                       std::function<void()> afterList) {
    frame::connectSearchList(box, std::move(launcher), enterWhenBlank, std::move(afterList));
}

} // namespace search
