#pragma once

#include "platform/searchlist/SearchList.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;

namespace ui {
class DataCombo;
}

// The search lists behind F1: one launcher per kind of record. Each configures the program's
// one search-list control afresh, shows it modally and returns when it has closed; the caller
// then reads Zerv_Search().SelectedValue(). Lists of values arrive typed and are bound as
// parameters of the list's query.
namespace search {

// The program's one search-list control.
searchlist::SearchList& Zerv_Search();

// natureGeneral 1: General accounts, anything else: Detail accounts; empty lists: any.
void ShowAccountSearchByNo(int natureGeneral, const QStringList& accountTypes, bool excludeReadOnly,
                           const QList<qint64>& parentAccounts);
void ShowAccountSearchByTitle(int natureGeneral, const QStringList& accountTypes,
                              bool excludeReadOnly, const QList<qint64>& parentAccounts);
// showIn: ShowIn values (0 both, 1 purchase side, 2 sales side); empty lists and no
// showInReceipt: any.
void ShowPartySearchByCode(const QList<int>& showIn, const QList<qint64>& sectorIDs,
                           std::optional<int> showInReceipt);
void ShowPartySearchByTitle(const QList<int>& showIn, const QList<qint64>& sectorIDs,
                            std::optional<int> showInReceipt);
void ShowProductSearchByCode();
void ShowProductSearchByTitle();
// 0: any business unit / staff group.
void ShowEmployeeSearch(qint64 businessUnitID, qint64 staffGroupID);
// RDType values (0 both, 1 income, 2 expense); a list of nothing but 0 lists every type.
void ShowReceiptTypeSearch(const QList<int>& rdTypes);
void ShowVacantRoomSearch();
// 0: every patient; n > 0: only patients of Type n.
void ShowPatientSearch(int patientType);
void ShowAdmittedPatientSearch();
void ShowTestCategorySearch();
void ShowLabTestSearch(const QList<qint64>& testCategoryIDs);
// Only charges whose ChargesID is greater than minChargesID, when given.
void ShowChargesSearch(std::optional<qint64> minChargesID);
void ShowPanelCompanySearch();
void ShowPackageSearch();

// Writes the value the last list returned into a combo's bound value or a box's text. A list
// closed without a choice returns nothing and leaves the field as it was; true when written.
bool TakeSelectedValue(ui::DataCombo* combo);
bool TakeSelectedValue(QLineEdit* box);

// F1 in a look-up combo, or Enter while nothing is chosen in it (a patient combo: while its
// text is blank), runs `launcher` and writes the choice into the combo; then `afterList` runs.
// The list starts with the text typed in the combo as its search text (none when the combo
// shows its chosen entry), its rows already filtered.
void ConnectSearchList(ui::DataCombo* combo, std::function<void()> launcher,
                       bool patientCombo = false, std::function<void()> afterList = {});
// The same as a report filter's `searchList`: the combo the report makes is connected to the list
// `launcher` shows.
std::function<void(ui::DataCombo*)> ReportSearchList(std::function<void()> launcher, bool patientCombo = false);
// The same for a declared look-up field's `searchList`: F1 (or Enter without a choice) shows the
// list `launcher` shows and its answer chooses the row.
inline std::function<void(ui::DataCombo*)> SearchListOf(std::function<void()> launcher, bool patientCombo = false) {
    return ReportSearchList(std::move(launcher), patientCombo);
}
// The report filters' doctor search list: the parties of every show-in kind offered on receipts.
std::function<void(ui::DataCombo*)> ReceiptDoctorSearchList();
// F1 in a code box (a patient number box also Enter while its text is blank) runs `launcher`
// and writes the choice into the box; then `afterList` runs (most windows move the focus on).
// The list starts with the box's text as its search text: connect a code box to the list that
// searches the code it holds.
void ConnectSearchList(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank = false,
                       std::function<void()> afterList = {});

} // namespace search
