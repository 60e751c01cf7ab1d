/*
 * Lists account vouchers, staff advances, advance returns or staff salaries so that a caller can
 * pick one. The list comes either from an AccountVoucherList passed to the constructor or from
 * gSelectedSearchWindow, and listed() turns that into the one case the other methods branch on.
 * Loading sets the caption, grid and base query; each Show then appends conditions, grouping and
 * order to that base query. The list or number must therefore be set before the window is shown,
 * and the base query, key column and row cells have to stay in step for each case.
 */
#include "search/frm_SearchWindowAccounts.h"

#include "platform/db/Dialect.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "search/SearchEnvironment.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace search {

namespace {

// The staff lists of the numbered kinds 6 to 8.
constexpr int kFirstStaffKind = 6;
// Rows follow the kind numbers from kFirstStaffKind, each holding the caption and the voucher
// number prefix. Kind 7 reads row 7 - 6 = 1, which gives "CR-".
const char* const kStaffLists[][2] = {
    {"Search Window - Staff Advance Voucher", "CP-"},
    {"Search Window - Staff Adv. Return Voucher", "CR-"},
    {"Search Window - Staff Salary Voucher", "CP-"},
};

// Shared by all three base queries. A column added here must also go into the GROUP BY of
// buildQuery, because the Vouchers query sums over these columns.
const char* kVoucherColumns =
    "Voucher.VoucherID, Voucher.VoucherNo, Voucher.VoucherDate, SessionInfo.SessionTitle, "
    "gen_BusinessUnitsInfo.BusinessUnitTitle, Voucher.Remarks AS MasterRemarks, "
    "Voucher.DailyBalancesID, Voucher.SessionID, Voucher.BusinessUnitID";

// Outer joins keep a voucher that has no matching session or business unit; its title is then Null
// and the cell stays empty.
const char* kTitleJoins =
    " LEFT OUTER JOIN SessionInfo ON Voucher.SessionID = SessionInfo.SessionID"
    " LEFT OUTER JOIN gen_BusinessUnitsInfo ON Voucher.BusinessUnitID = "
    "gen_BusinessUnitsInfo.BusinessUnitID";

} // namespace

frm_SearchWindowAccounts::frm_SearchWindowAccounts(QWidget* parent) : SearchWindow(parent) {
    setObjectName(QStringLiteral("frm_SearchWindowAccounts"));
    dbc_Session = newControl<ui::DataCombo>("dbc_Session");
    dbc_BusinessUnit = newControl<ui::DataCombo>("dbc_BusinessUnit");
    auto* from = newControl<FilterDateBox>("dtp_From");
    auto* to = newControl<FilterDateBox>("dtp_To");
    txt_VNo = newControl<QLineEdit>("txt_VNo");
    // The box only displays the prefix; the user types the rest of the number into txt_refNo.
    // buildQuery still reads its text.
    txt_VNo->setEnabled(false);
    txt_VNo->setFixedWidth(48);
    txt_refNo = newControl<QLineEdit>("txt_refNo");

    addFilter(0, 0, QStringLiteral("Session :"), dbc_Session);
    addFilter(0, 1, QStringLiteral("Business Unit :"), dbc_BusinessUnit);
    addFilter(1, 0, QStringLiteral("Date From :"), from);
    addFilter(1, 1, QStringLiteral("Date To :"), to);
    addFilter(2, 0, QStringLiteral("V, No :"), sideBySide(txt_VNo, txt_refNo));

    // Has to precede setFocusOrder, which reads dtp_From and dtp_To; this constructor does not
    // assign those members itself.
    useDateFilters(from, to);
    // Rows found for an earlier number must not stay on view beside a new one.
    connect(txt_refNo, &QLineEdit::textChanged, this, [this] { emptyList(); });

    setFocusOrder({dbc_Session, dbc_BusinessUnit, dtp_From, dtp_To, txt_refNo, cmd_Show, cmd_Clear,
                   Cmd_Cancel, Grid});
    resize(780, 560);
    finishSetup(dbc_Session);
}

// The list can be stored after the delegated constructor has run, because nothing there reads
// list_; it is first needed when the window loads.
frm_SearchWindowAccounts::frm_SearchWindowAccounts(AccountVoucherList list, QWidget* parent)
    : frm_SearchWindowAccounts(parent) {
    list_ = std::move(list);
}

// A list given to the constructor wins over the number, so the kind 0 that openWith passes does no
// harm. Without a list, numbers outside 6 to 8 give Nothing.
frm_SearchWindowAccounts::Listed frm_SearchWindowAccounts::listed() const {
    if (list_)
        return Listed::Vouchers;
    switch (gSelectedSearchWindow) {
    case kFirstStaffKind:
        return Listed::Advances;
    case kFirstStaffKind + 1:
        return Listed::AdvanceReturns;
    case kFirstStaffKind + 2:
        return Listed::Salaries;
    default:
        return Listed::Nothing;
    }
}

std::optional<AccountVoucherList> frm_SearchWindowAccounts::shownList() const {
    if (list_)
        return list_;
    // Also guards the index below: past this point the kind is 6 to 8, so the row is 0 to 2.
    if (listed() == Listed::Nothing)
        return std::nullopt;
    const auto& staff = kStaffLists[gSelectedSearchWindow - kFirstStaffKind];
    return AccountVoucherList{QString::fromLatin1(staff[0]), QString::fromLatin1(staff[1])};
}

void frm_SearchWindowAccounts::GridColumns(ui::FlexGrid* grid, const QVariantList& layout) {
    ui::SetGridColumns(grid, layout);
}

void frm_SearchWindowAccounts::loadKind() {
    setBackground(QStringLiteral("formGraphicsLarge"));
    const std::optional<AccountVoucherList> shown = shownList();
    if (!shown)
        return;
    setCaption(shown->caption);
    // The order of these seven columns is the order of the cells in rowCells. ID has width 0, so
    // the key takes up no room in the grid.
    GridColumns(Grid,
                {"ID",     0,    1, "Session",       1850, 1, "V.No",    1200, 4, "V.Date", 1300, 4,
                 "Amount", 1100, 4, "Business Unit", 2250, 1, "Remarks", 2600, 1});
    styleGrid(500);
    const Listed what = listed();
    if (what == Listed::Vouchers) {
        // Not complete on its own: the SUM beside plain columns needs the GROUP BY that buildQuery
        // adds after the conditions.
        baseQuery_ = QStringLiteral("SELECT ") + QLatin1String(kVoucherColumns) +
                     QStringLiteral(", SUM(VoucherDetails.Amount) AS NetAmount"
                                    " FROM VoucherDetails INNER JOIN Voucher ON "
                                    "VoucherDetails.VoucherID = Voucher.VoucherID") +
                     QLatin1String(kTitleJoins);
    } else if (what != Listed::Salaries) {
        // DISTINCT works on the whole row, AdvanceID included, so a voucher tied to two advances
        // still gives two rows, each with its own key.
        baseQuery_ = QStringLiteral("SELECT DISTINCT ") + QLatin1String(kVoucherColumns) +
                     QStringLiteral(", data_EmpAdvanceInfo.AdvanceID"
                                    " FROM data_EmpAdvanceInfo INNER JOIN Voucher ON "
                                    "data_EmpAdvanceInfo.AccountVoucherID = Voucher.VoucherID") +
                     QLatin1String(kTitleJoins);
    } else {
        baseQuery_ = QStringLiteral("SELECT DISTINCT ") + QLatin1String(kVoucherColumns) +
                     QStringLiteral(", data_EmpSalaryInfo.SalaryID"
                                    " FROM data_EmpSalaryInfo INNER JOIN Voucher ON "
                                    "data_EmpSalaryInfo.AccountVoucherID = Voucher.VoucherID") +
                     QLatin1String(kTitleJoins);
    }
}

// With 0 days back, both dates start on the working date. The prefix set here is what buildQuery
// later reads from txt_VNo.
void frm_SearchWindowAccounts::firstActivation() {
    setOpeningFilters(0);
    if (const std::optional<AccountVoucherList> shown = shownList())
        txt_VNo->setText(shown->prefix);
}

void frm_SearchWindowAccounts::FillCombo() {
    fillLookup(dbc_Session, {.entry = frame::Lookup::CurrentSessions});
    fillLookup(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnits},
               frame::LookupField::Start::FirstRow);
}

// Parameters are bound by position, so each "?" and its value must be added in the same order.
bool frm_SearchWindowAccounts::buildQuery(QString* sql, QVariantList* params) const {
    const Listed what = listed();
    if (what == Listed::Nothing)
        return false;
    *sql = baseQuery_;
    const QString refNo = txt_refNo->text().trimmed();
    if (what == Listed::Vouchers) {
        // NetAmount: the voucher's lines that are not on the cash account.
        *sql += QStringLiteral(" WHERE VoucherDetails.AccountNo <> ?");
        *params << qRound64(cashAccount());
        if (!txt_VNo->text().isEmpty()) {
            *sql += QStringLiteral(" AND ") +
                    db::Dialect::like(QStringLiteral("Voucher.VoucherNo"), QStringLiteral("?"));
            *params << db::Dialect::likeContains(txt_VNo->text());
        }
        // Matches the whole number: prefix "CP-" and typed " 125 " look for exactly "CP-125".
        if (!refNo.isEmpty()) {
            *sql += QStringLiteral(" AND Voucher.VoucherNo = ?");
            *params << txt_VNo->text() + refNo;
        }
    } else if (what != Listed::Salaries) {
        *sql +=
            QStringLiteral(" WHERE Voucher.VoucherID > 0 AND data_EmpAdvanceInfo.AdvanceType = ?");
        *params << (what == Listed::Advances ? QStringLiteral("ADVANCE") : QStringLiteral("REPAY"));
        // Staff entries are matched on their own number, not on Voucher.VoucherNo, so the prefix
        // plays no part.
        if (!refNo.isEmpty()) {
            *sql += QStringLiteral(" AND data_EmpAdvanceInfo.AdvanceVNo = ?");
            *params << ui::leadingNumber(refNo);
        }
    } else {
        *sql += QStringLiteral(" WHERE data_EmpSalaryInfo.SalaryID > 0");
        if (!refNo.isEmpty()) {
            *sql += QStringLiteral(" AND data_EmpSalaryInfo.SalaryVNo = ?");
            *params << ui::leadingNumber(refNo);
        }
    }
    // Salaries are filtered by the session, unit and date of the salary record, while the grid
    // shows those of the voucher, so a displayed date can lie outside the chosen range.
    const QString table =
        what == Listed::Salaries ? QStringLiteral("data_EmpSalaryInfo") : QStringLiteral("Voucher");
    if (dbc_Session->hasChoice()) {
        *sql += QStringLiteral(" AND %1.SessionID = ?").arg(table);
        *params << dbc_Session->boundId();
    }
    if (dbc_BusinessUnit->hasChoice()) {
        *sql += QStringLiteral(" AND %1.BusinessUnitID = ?").arg(table);
        *params << dbc_BusinessUnit->boundId();
    }
    addDateCondition(sql, params,
                     what == Listed::Salaries ? QStringLiteral("data_EmpSalaryInfo.SalaryDate")
                                              : QStringLiteral("Voucher.VoucherDate"));
    if (what == Listed::Vouchers)
        *sql += QStringLiteral(
            " GROUP BY Voucher.VoucherID, Voucher.VoucherNo, Voucher.VoucherDate, "
            "SessionInfo.SessionTitle, gen_BusinessUnitsInfo.BusinessUnitTitle, Voucher.Remarks, "
            "Voucher.DailyBalancesID, Voucher.SessionID, Voucher.BusinessUnitID");
    if (what != Listed::Advances)
        *sql += QStringLiteral(" ORDER BY Voucher.VoucherDate, Voucher.VoucherNo");
    return true;
}

QStringList frm_SearchWindowAccounts::rowCells(const db::RecordSet& rs) const {
    // Only the Vouchers query selects NetAmount; for staff kinds the Amount cell is empty.
    return {fieldText(rs, keyColumn()),
            fieldText(rs, QStringLiteral("SessionTitle")),
            fieldText(rs, QStringLiteral("VoucherNo")),
            dateText(rs, QStringLiteral("VoucherDate")),
            fieldText(rs, QStringLiteral("NetAmount")),
            fieldText(rs, QStringLiteral("BusinessUnitTitle")),
            fieldText(rs, QStringLiteral("MasterRemarks"))};
}

// The name must be a column of the matching base query, since the chosen row is looked up by it.
QString frm_SearchWindowAccounts::keyColumn() const {
    switch (listed()) {
    case Listed::Advances:
    case Listed::AdvanceReturns:
        return QStringLiteral("AdvanceID");
    case Listed::Salaries:
        return QStringLiteral("SalaryID");
    default:
        return QStringLiteral("VoucherID");
    }
}

// The session and the prefix are kept. With both dates empty, the next Show has no date condition.
void frm_SearchWindowAccounts::clearFilters() {
    dbc_BusinessUnit->clearChoice();
    txt_refNo->clear();
    dtp_To->setEmpty();
    dtp_From->setEmpty();
}

} // namespace search
