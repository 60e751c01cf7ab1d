/*
 * Lists the lines of a period's vouchers in four styles, narrowed by kind, parent account, account
 * and origin. DailyVouchersSource chooses the statement by style: the first two styles read the
 * voucher view alone, the last two join it to the inventory documents and counter receipts to show
 * a document number. Both statements pass through the same local helpers, which append conditions
 * in place and add nothing when their filter is unset. The helpers take a column prefix, empty for
 * the plain view and "v." for the joined one.
 */
#include "account_reports/frm_rpt_DailyVouchersReport.h"

#include "account_reports/AccountReportForm.h"
#include "account_reports/CashBookSources.h"
#include "inventory_master/DocumentKinds.h"

#include "platform/db/Dialect.h"

namespace account_reports {

namespace {

// These names tie the filters declared in the spec to the helpers that read them back, so both
// sides must use the same constant.
const QString kVoucherKind = QStringLiteral("Cbo_Type");
const QString kPostedBy = QStringLiteral("Cbo_ReadOnly");
const QString kAccountGroup = QStringLiteral("dbc_ParentAccount");
// The order matters: the positions of "CP" and "CR" are compared with the picked item, so a new
// kind belongs after them.
const QStringList kVoucherKinds = {"CP", "CR", "JV", "BP", "BR", "BJ", "HS",
                                   "PV", "PR", "SV", "SR", "SI", "SO", "TV"};
// The entries of the kinds that name the cash vouchers, "CP" and "CR".
constexpr int kCashPaymentKind = 0;
constexpr int kCashReceiptKind = 1;
// An index into the spec's styles, counted from 0. It is both the default style and the first one
// that needs document numbers, so a style inserted before it shifts both uses.
constexpr int kDailyVouchersStyleC = 2;

// "A/c": the vouchers typed in the voucher windows; "Inv": those the postings wrote.
void addPostedBy(db::Statement& s, const frame::ReportWindow& w, const QString& p) {
    // The position in "All", "A/c", "Inv": 1 asks for ReadOnly = 0 and 2 for ReadOnly = 1, while 0
    // or no entry leaves both sorts in.
    const int entry = w.chosenItem(kPostedBy);
    if (entry == 1 || entry == 2)
        s.add(QStringLiteral(" AND %1ReadOnly = ?").arg(p), {entry == 2 ? 1 : 0});
}

// The kind's text, trimmed, as the start of the voucher number: "JV" lists "JV-...", a typed "%"
// or "_" matches itself only.
void addKind(db::Statement& s, const frame::ReportWindow& w, const QString& p) {
    const QString kind = w.shownText(kVoucherKind).trimmed();
    // The typed text is escaped before "-%" is joined to it, so the last "%" is the one wildcard.
    // The hyphen makes the kind match whole: "J" becomes "J-%" and does not find "JV-12".
    if (!kind.isEmpty())
        s.add(QStringLiteral(" AND ") +
                  db::Dialect::like(p + QStringLiteral("VoucherNo"), QStringLiteral("?")),
              {db::Dialect::likeLiteral(kind) + QStringLiteral("-%")});
}

// The accounts directly under the chosen group, and the chosen account.
void addAccounts(db::Statement& s, const frame::ReportWindow& w, const QString& p) {
    // One level only: an account whose parent is itself under the chosen group is not listed.
    if (const auto group = w.chosenKey(kAccountGroup))
        s.add(QStringLiteral(
                  " AND %1AccountNo IN (SELECT AccountNo FROM Accounts WHERE ParentAccount = ?)")
                  .arg(p),
              {*group});
    // Added to the group's condition, not in place of it: an account outside the chosen group
    // gives an empty list.
    if (const auto account = w.chosenKey(kAccountCombo))
        s.add(QStringLiteral(" AND %1AccountNo = ?").arg(p), {*account});
}

} // namespace

db::Statement DailyVoucherLinesSource(const frame::ReportWindow& w) {
    db::Statement s(QStringLiteral(
        "SELECT VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, Debit, Credit, "
        "DrOrCr, Remarks FROM VW_Vouchers WHERE 0 = 0"));
    addPostedBy(s, w, {});
    addKind(s, w, {});
    addAccounts(s, w, {});
    AddPeriodConditions(s, w);
    // The voucher's ID keeps vouchers of the same day from mixing their lines, and the detail ID
    // orders the lines within each.
    s.add(QStringLiteral(" ORDER BY VoucherDate, VoucherID, VoucherDetailID"));
    return s;
}

// The outer joins keep vouchers that have neither a document nor a receipt; their SalesVNo is
// Null, since joining 'RB-' to a Null number gives Null. A counter receipt numbered 57 shows as
// "RB-57".
db::Statement DailyVoucherDocumentLinesSource(const frame::ReportWindow& w) {
    // An inventory document's number with its kind's prefix, else the counter receipt's.
    db::Statement s(QStringLiteral(
        "SELECT v.VoucherID, v.VoucherDate, v.VoucherNo, v.AccountNo, v.AccountTitle, v.Debit, "
        "v.Credit, v.DrOrCr, v.Remarks, COALESCE("));
    s.add(inventory_master::DocumentNumberSql(QStringLiteral("s")));
    s.add(QStringLiteral(
        ", 'RB-' || CAST(r.ReceiptVNo AS VARCHAR(20))) AS "
        "SalesVNo FROM VW_Vouchers v LEFT OUTER JOIN data_ReceiptsInfo r ON v.VoucherID = "
        "r.CashVoucherID LEFT OUTER JOIN data_SalesInfo s ON v.VoucherID = s.CashVoucherID WHERE "
        "0 = 0"));
    // A cash kind picked from the list shows the vouchers' counter lines, without their lines on
    // the cash accounts (the chosen unit's, or every unit's with gCashAccount).
    const int picked = w.chosenItem(kVoucherKind);
    // Other kinds, and a list with no kind picked, keep their cash lines here, as the plain
    // statement does for every kind.
    if (picked == kCashPaymentKind || picked == kCashReceiptKind)
        AddCashAccountsCondition(s, CashAccounts(w), false);
    // From here on the columns carry "v.", because the joined tables could have columns of the
    // same name.
    addPostedBy(s, w, QStringLiteral("v."));
    addKind(s, w, QStringLiteral("v."));
    addAccounts(s, w, QStringLiteral("v."));
    AddPeriodConditions(s, w, QStringLiteral("v."));
    s.add(QStringLiteral(" ORDER BY v.VoucherDate, v.VoucherID, v.VoucherDetailID"));
    return s;
}

db::Statement DailyVouchersSource(const frame::ReportWindow& w) {
    // Styles A and B are 0 and 1 and take the plain lines; C and D are 2 and 3 and take the lines
    // with document numbers.
    return w.style() < kDailyVouchersStyleC ? DailyVoucherLinesSource(w)
                                            : DailyVoucherDocumentLinesSource(w);
}

frame::ReportSpec DailyVouchersReport() {
    Filter unit = BusinessUnitFilter();
    // Changes this report's own copy of the filter, which then starts on the workstation's unit.
    unit.start = Filter::WorkstationUnit;
    // Styles A and B receive the period as two separate fields, whereas C and D receive the
    // criteria text instead.
    const QList<Parameter> period = {Parameter::CompanyName, PeriodFromField(), PeriodToField(),
                                     Parameter::LetterHeadFooter};
    const QList<Parameter> criteria = {Parameter::CompanyName, Parameter::Criteria,
                                       Parameter::LetterHeadFooter, Parameter(Parameter::Value, 2)};
    // The kind starts with no entry picked (-1) and can be typed, so the statement reads its text
    // as well as its position. The parent list leaves out accounts whose own ParentAccount is 0.
    // The "Party Transaction Ledger" criterion is tied to style index 3, Style D, and has to move
    // with it if the styles are reordered.
    return {
        .name = "frm_rpt_DailyVouchersReport",
        .caption = "  Daily Vouchers Report.",
        .heading = "Daily Vouchers Report",
        .title = "Daily Vouchers Report",
        .styles = {{.caption = "Style A", .layout = "DailyVouchersA", .parameters = period},
                   {.caption = "Style B", .layout = "DailyVouchersB", .parameters = period},
                   {.caption = "Style C", .layout = "DailyVouchersC", .parameters = criteria},
                   {.caption = "Style D", .layout = "DailyVouchersD", .parameters = criteria}},
        .defaultStyle = kDailyVouchersStyleC,
        .statement = DailyVouchersSource,
        .inDateOrder = true,
        .fromDaysBack = 0,
        .fromCaption = kFromCaption,
        .toCaption = kToCaption,
        .singleDateLabel = "Dated: ",
        .filters = {SessionFilter(),
                    unit,
                    {.kind = Filter::Style, .caption = "Style :"},
                    {.kind = Filter::List,
                     .name = kVoucherKind,
                     .caption = "V.Type :",
                     .items = kVoucherKinds,
                     .item = -1,
                     .editable = true},
                    {.name = kAccountGroup,
                     .caption = "Parent A/c:",
                     .source = {.entry = frame::Lookup::GeneralAccounts,
                                .where = {{.column = "ParentAccount", .value = 0, .differs = true}},
                                .listed = false},
                     .width = 220},
                    AccountFilter(),
                    {.kind = Filter::List,
                     .name = kPostedBy,
                     .caption = "Type :",
                     .items = {"All", "A/c", "Inv"}},
                    {.kind = Filter::Dates}},
        .criteria = {{.label = "Party Transaction Ledger", .styles = {3}},
                     {.filter = "dbc_Session", .label = "Session : "},
                     {.filter = "dbc_BusinessUnit", .label = "B-Unit : "}},
        .focus = kAccountCombo,
        .focusEveryActivation = true,
        .zoom = 120,
        .refuseEmpty = false};
}

} // namespace account_reports
