/*
 * Searches receipts or sales documents, as receiptKind() decides, with the details supplied by the
 * caller: list_ gives caption, number prefix, extra condition and special limits, and types_ the
 * document types to include. loadKind chooses the grid and baseQuery_, firstActivation sets the
 * opening filters, and buildQuery adds the type, the caller's limits and the user's filters.
 * buildQuery, rowCells, keyColumn and loadKind branch on the same test, so a new column or table
 * has to be handled in each of them for the right branch.
 */
#include "search/frm_SearchWindowSystem.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "search/SearchEnvironment.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace search {

namespace {

// The parent passed in owns the box, as usual in Qt. Six characters is the longest code that can
// be entered.
QLineEdit* codeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(6);
    box->setFixedWidth(70);
    return box;
}

} // namespace

// Both lists are taken by value and moved into the members, so the window keeps its own copies for
// as long as it lives.
frm_SearchWindowSystem::frm_SearchWindowSystem(DocumentList list, QStringList types,
                                               QWidget* parent)
    : SearchWindow(parent), list_(std::move(list)), types_(std::move(types)) {
    setObjectName(QStringLiteral("frm_SearchWindowSystem"));
    dbc_Session = newControl<ui::DataCombo>("dbc_Session");
    dbc_BusinessUnit = newControl<ui::DataCombo>("dbc_BusinessUnit");
    txt_PartyCode = codeBox(this, "txt_PartyCode");
    dbc_Party = newControl<ui::DataCombo>("dbc_Party");
    txt_EmployeeCode = codeBox(this, "txt_EmployeeCode");
    dbc_Employee = newControl<ui::DataCombo>("dbc_Employee");
    txt_VNo = newControl<QLineEdit>("txt_VNo");
    // This box only displays the prefix; the number to search for goes into txt_refNo beside it.
    txt_VNo->setEnabled(false);
    txt_VNo->setFocusPolicy(Qt::NoFocus);
    txt_VNo->setFixedWidth(48);
    // The pattern takes at most nine digits, so the largest entry, 999999999, still fits a 32-bit
    // integer. An empty box is valid and means no number filter.
    txt_refNo = newControl<QLineEdit>("txt_refNo");
    // Document numbers are whole numbers.
    txt_refNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), txt_refNo));
    auto* from = newControl<FilterDateBox>("dtp_From");
    auto* to = newControl<FilterDateBox>("dtp_To");

    addFilter(0, 0, QStringLiteral("Session :"), dbc_Session);
    addFilter(0, 1, QStringLiteral("Business Unit :"), dbc_BusinessUnit);
    addFilter(1, 0, QStringLiteral("Party Name :"), sideBySide(txt_PartyCode, dbc_Party));
    addFilter(1, 1, QStringLiteral("Salesman :"), sideBySide(txt_EmployeeCode, dbc_Employee));
    addFilter(2, 0, QStringLiteral("V.No :"), sideBySide(txt_VNo, txt_refNo));
    addFilter(3, 0, QStringLiteral("Date From :"), from);
    addFilter(3, 1, QStringLiteral("Date To :"), to);

    useDateFilters(from, to);
    clearPartyTextOnDateKey(dbc_Party);
    // A changed number makes the rows on show out of date, so the list is emptied until the next
    // search.
    connect(txt_refNo, &QLineEdit::textChanged, this, [this] { emptyList(); });
    pairCodeBox(
        txt_PartyCode, dbc_Party,
        [](const ui::DataCombo* c) { return GetPartyCodeByID(c->boundId()); },
        [](const QString& code) { return QString::number(GetPartyIDByCode(code)); });
    // The same two-way pairing as for the party: employee ID to code, and typed code to employee
    // ID.
    pairCodeBox(
        txt_EmployeeCode, dbc_Employee,
        [](const ui::DataCombo* c) { return GetEmployeeCodeByID(c->boundId()); },
        [](const QString& code) { return QString::number(GetEmployeeIDByCode(code)); });

    setFocusOrder({Grid, txt_EmployeeCode, txt_PartyCode, txt_VNo, txt_refNo, cmd_Show, cmd_Clear,
                   dtp_From, dtp_To, Cmd_Cancel, dbc_Session, dbc_BusinessUnit, dbc_Party,
                   dbc_Employee});
    resize(800, 580);
    finishSetup(txt_EmployeeCode);
}

void frm_SearchWindowSystem::loadKind() {
    setBackground(QStringLiteral("formGraphicsLarge"));
    setCaption(list_.caption);
    if (receiptKind()) {
        // Seven columns, in the order of the receipt branch of rowCells. The party title goes
        // under "On A/c Of".
        layoutGrid({"ID", 0,        1,           "Session", 1850,     1,    "V.No", 1000,
                    4,    "V.Date", 1300,        4,         "Amount", 1250, 4,      "Patient Name",
                    2200, 1,        "On A/c Of", 2600,      1},
                   500);
        // The outer joins keep a receipt that has no matching party, patient or session row.
        baseQuery_ = QStringLiteral(
            "SELECT data_ReceiptsInfo.ReceiptID, data_ReceiptsInfo.ReceiptVNo, "
            "data_ReceiptsInfo.ReceiptDate, data_ReceiptsInfo.SessionID, SessionInfo.SessionTitle, "
            "data_ReceiptsInfo.PatientID, gen_PatientsInfo.PatientName, data_ReceiptsInfo.PartyID, "
            "gen_PartiesInfo.PartyTitle, data_ReceiptsInfo.TotalAmount"
            " FROM data_ReceiptsInfo"
            " LEFT OUTER JOIN gen_PartiesInfo ON data_ReceiptsInfo.PartyID = "
            "gen_PartiesInfo.PartyID"
            " LEFT OUTER JOIN gen_PatientsInfo ON data_ReceiptsInfo.PatientID = "
            "gen_PatientsInfo.PatientID"
            " LEFT OUTER JOIN SessionInfo ON data_ReceiptsInfo.SessionID = SessionInfo.SessionID");
    } else {
        layoutGrid(
            {"ID",     0,    1, "Session",    1200, 1, "V.No",          900,  4, "V.Date", 1300, 4,
             "Amount", 1200, 4, "Party Name", 3000, 1, "Business Unit", 2500, 1},
            500);
        // DISTINCT drops rows that are equal in all selected columns. SalesVNo has to stay in the
        // select list because buildQuery sorts by it, and a DISTINCT query may generally sort only
        // by selected columns.
        baseQuery_ = QStringLiteral(
            "SELECT DISTINCT data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, "
            "data_SalesInfo.SalesDate, data_SalesInfo.GrossAmount, data_SalesInfo.Remarks, "
            "SessionInfo.SessionTitle, gen_BusinessUnitsInfo.BusinessUnitTitle, "
            "gen_PartiesInfo.PartyTitle, Employees.EmployeeName"
            " FROM data_SalesInfo"
            " LEFT OUTER JOIN Employees ON data_SalesInfo.EmployeeID = Employees.EmployeeID"
            " LEFT OUTER JOIN SessionInfo ON data_SalesInfo.SessionID = SessionInfo.SessionID"
            " LEFT OUTER JOIN gen_BusinessUnitsInfo ON data_SalesInfo.BusinessUnitID = "
            "gen_BusinessUnitsInfo.BusinessUnitID"
            " LEFT OUTER JOIN gen_PartiesInfo ON data_SalesInfo.PartyID = gen_PartiesInfo.PartyID");
    }
}

void frm_SearchWindowSystem::firstActivation() {
    // The general opening filters come first, so that the prefix and the fixed week set below are
    // not overwritten by them.
    setOpeningFilters(30);
    txt_VNo->setText(list_.prefix);
    if (list_.lastWeekOnly) {
        // The last seven days, which the user cannot change.
        dtp_From->setValue(dailyDate().addDays(-7));
        // With a daily date of 15 March the boxes show 8 March to 15 March.
        dtp_To->setValue(dailyDate());
        dtp_From->setEnabled(false);
        dtp_To->setEnabled(false);
    }
}

// The business unit is the one lookup filled with Start::FirstRow; the other three use the default
// start.
void frm_SearchWindowSystem::FillCombo() {
    fillLookup(dbc_Session, {.entry = frame::Lookup::CurrentSessions});
    fillLookup(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnitsByTitle},
               frame::LookupField::Start::FirstRow);
    fillLookup(dbc_Party, {.entry = frame::Lookup::Parties});
    fillLookup(dbc_Employee, {.entry = frame::Lookup::XRayOperators});
}

// Adds conditions and values in step, because the placeholders are matched by position. *params is
// only appended to, so it has to come in empty.
bool frm_SearchWindowSystem::buildQuery(QString* sql, QVariantList* params) const {
    const bool receipts = receiptKind();
    const QString table =
        receipts ? QStringLiteral("data_ReceiptsInfo") : QStringLiteral("data_SalesInfo");
    *sql = baseQuery_;
    *sql += receipts ? QStringLiteral(" WHERE data_ReceiptsInfo.ReceiptID > 0")
                     : QStringLiteral(" WHERE data_SalesInfo.SalesID > 0");
    // The type condition is built separately and joined on with its values. list_.condition
    // follows as plain SQL: it has to begin with its own AND when not empty, and must hold no
    // placeholder, since no value is added for it.
    db::Statement type;
    type.addIn(table + QStringLiteral(".Type"), QVariantList(types_.begin(), types_.end()));
    *sql += type.sql + list_.condition;
    *params += type.params;
    // The condition names data_SalesInfo, which the receipt query does not select from, so
    // cashPartyOnly belongs with sales lists only. A different party chosen in the combo is added
    // as a further condition, and the two together match nothing.
    if (list_.cashPartyOnly) {
        *sql += QStringLiteral(" AND data_SalesInfo.PartyID = ?");
        *params << gMyCashPartyID;
    }
    // The number is compared for equality and without its prefix: 125 finds the document numbered
    // 125, not 1250.
    const QString refNo = txt_refNo->text().trimmed();
    if (!refNo.isEmpty()) {
        *sql += receipts ? QStringLiteral(" AND data_ReceiptsInfo.ReceiptVNo = ?")
                         : QStringLiteral(" AND data_SalesInfo.SalesVNo = ?");
        *params << ui::leadingWhole(refNo);
    }
    // Session and party columns have the same names in both tables, so only the table name is
    // filled in; the values themselves stay parameters.
    if (dbc_Session->hasChoice()) {
        *sql += QStringLiteral(" AND %1.SessionID = ?").arg(table);
        *params << dbc_Session->boundId();
    }
    if (dbc_Party->hasChoice()) {
        *sql += QStringLiteral(" AND %1.PartyID = ?").arg(table);
        *params << dbc_Party->boundId();
    }
    // The salesman and the business unit take no part in the receipt kinds.
    if (!receipts && dbc_Employee->hasChoice()) {
        *sql += QStringLiteral(" AND data_SalesInfo.EmployeeID = ?");
        *params << dbc_Employee->boundId();
    }
    if (!receipts && dbc_BusinessUnit->hasChoice()) {
        *sql += QStringLiteral(" AND data_SalesInfo.BusinessUnitID = ?");
        *params << dbc_BusinessUnit->boundId();
    }
    // Receipts and sales keep their date in different columns. The call stands before the ORDER BY
    // because it extends the WHERE clause.
    addDateCondition(sql, params,
                     receipts ? QStringLiteral("data_ReceiptsInfo.ReceiptDate")
                              : QStringLiteral("data_SalesInfo.SalesDate"));
    *sql += receipts ? QStringLiteral(" ORDER BY data_ReceiptsInfo.ReceiptVNo")
                     : QStringLiteral(" ORDER BY data_SalesInfo.SalesVNo");
    return true;
}

// The cells follow the column order of the matching loadKind branch, and the names read here have
// to be in that branch's SELECT.
QStringList frm_SearchWindowSystem::rowCells(const db::RecordSet& rs) const {
    if (receiptKind())
        return {fieldText(rs, QStringLiteral("ReceiptID")),
                fieldText(rs, QStringLiteral("SessionTitle")),
                fieldText(rs, QStringLiteral("ReceiptVNo")),
                dateText(rs, QStringLiteral("ReceiptDate")),
                fieldText(rs, QStringLiteral("TotalAmount")),
                fieldText(rs, QStringLiteral("PatientName")),
                fieldText(rs, QStringLiteral("PartyTitle"))};
    return {fieldText(rs, QStringLiteral("SalesID")),
            fieldText(rs, QStringLiteral("SessionTitle")),
            fieldText(rs, QStringLiteral("SalesVNo")),
            dateText(rs, QStringLiteral("SalesDate")),
            fieldText(rs, QStringLiteral("GrossAmount")),
            fieldText(rs, QStringLiteral("PartyTitle")),
            fieldText(rs, QStringLiteral("BusinessUnitTitle"))};
}

// Names the ID column of the same table that buildQuery reads, which is also the first cell of
// each row.
QString frm_SearchWindowSystem::keyColumn() const {
    return receiptKind() ? QStringLiteral("ReceiptID") : QStringLiteral("SalesID");
}

// The prefix in txt_VNo stays, since it belongs to the kind of list and is not a filter. The
// session choice is not touched either.
void frm_SearchWindowSystem::clearFilters() {
    dbc_BusinessUnit->clearChoice();
    txt_PartyCode->clear();
    dbc_Party->clearChoice();
    txt_EmployeeCode->clear();
    dbc_Employee->clearChoice();
    txt_refNo->clear();
    dtp_To->setEmpty();
    dtp_From->setEmpty();
}

bool frm_SearchWindowSystem::eventFilter(QObject* watched, QEvent* event) {
    // Covers the case where the user leaves the salesman combo: the code box is set again from the
    // final choice, or emptied when there is none.
    if (event->type() == QEvent::FocusOut && watched == dbc_Employee) {
        // After the combo has settled its own text: the code box follows the combo.
        QTimer::singleShot(0, this, [this] {
            // The timer calls this from the event loop, after eventFilter has returned, so the
            // lookup has its own reportingErrors around it. Passing this as the timer's context
            // drops the call if the window is destroyed first.
            reportingErrors([this] {
                txt_EmployeeCode->setText(dbc_Employee->hasChoice()
                                              ? GetEmployeeCodeByID(dbc_Employee->boundId())
                                              : QString());
            });
        });
    }
    // The event is passed on in every case, so the base class and the combo still handle the loss
    // of focus.
    return SearchWindow::eventFilter(watched, event);
}

} // namespace search
