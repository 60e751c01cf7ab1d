/*
 * Holds what the admission and the discharge document share: both are rows of
 * data_PatientAdmitInfo told apart by Type, and row_ says which kind a form handles. stayOptions
 * configures the form, declareStayFields and makeReceiptLists create the widgets, and the row and
 * tab builders lay them out, so they must run after those two. loadedFor_ is the patient number
 * whose stay is loaded, compared with the patient now chosen before the stay is relied on. Queries
 * and delete hooks take their connection from the caller. StayTotals supplies the amount fields
 * and the formulas that link them.
 */
#include "admissions/StayDocument.h"

#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace admissions {

// The kinds share table, key and date column; `bill` switches the number series, the Type
// condition and the print style, and a discharge alone gets a remarks prefix, a date limit and a
// fixed Type.
DocumentForm::Options StayDocument::stayOptions(StayRow row, const QString& menuKey) {
    const bool bill = row == StayRow::Discharge;
    auto o = DocumentForm::Options::forDocument();
    o.tableName = QStringLiteral("data_PatientAdmitInfo");
    o.keyColumn = QStringLiteral("AdmitID");
    o.menuKey = menuKey;
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances"),
                       QStringLiteral("Accounts")};
    o.searchWhenEmpty = false;
    o.retryOnDuplicate = false;
    o.print.styleStart = bill ? 1 : 0;
    o.print.autoPrintDefault = gAutoPrintSales;
    // An update prints nothing.
    o.print.afterUpdate = false;
    DataForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("AdmitVNo");
    d.numberSeries = bill ? QStringLiteral("DISCHARGE") : QStringLiteral("ADMIT");
    d.dateColumn = QStringLiteral("AdmitDate");
    d.dateWithTime = true;
    d.sessionFixed = true;
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    // The same Type test that baseStatement makes with a bound value; change the two together.
    d.kindCondition =
        bill ? QStringLiteral("Type = 'DISCHARGE'") : QStringLiteral("Type = 'ADMIT'");
    if (bill) {
        d.remarksPrefix = QStringLiteral("Hopital Services V.No. ");
        d.dateLimit = DocumentForm::DateUpToDailyDate;
        d.fixedValues = {{QStringLiteral("Type"), QStringLiteral("DISCHARGE")}};
    }
    return o;
}

// The base is constructed before row_ is set, so nothing that runs inside the DocumentForm
// constructor can depend on row_.
StayDocument::StayDocument(Options options, StayRow row, QWidget* parent)
    : DocumentForm(std::move(options), parent), row_(row) {}

void StayDocument::declareStayFields(const patients::PatientBlock::Options& patient,
                                     StayFields stay, const std::function<void()>& load) {
    using frame::FieldKind;
    using frame::Input;
    using frame::Lookup;
    using frame::Role;
    declare({frame::KeptShiftField(&dbc_Shift)});
    // patientRows, billPatientRows and the loaded-stay checks go through patient_, so
    // declareStayFields has to run before any of them.
    patient_ = new patients::PatientBlock(this, *this, patient);
    // A length of 0 or less leaves the number box's limit as it is.
    if (stay.patientNumberLength > 0)
        txt_PatientID->setMaxLength(stay.patientNumberLength);
    // The room type is declared as text, not as a list position, so rewording an item would leave
    // stored rows with wording the list no longer has. Its first item is also the one showRecord
    // falls back to.
    declare({{.input = Input::Lookup,
              .name = "dbc_Accountof",
              .into = &dbc_Accountof,
              .column = "PartyID",
              .role = Role::ShowOnly,
              .lookup = {.entry = Lookup::Parties}},
             {.input = Input::Lookup,
              .name = "dbc_Room",
              .into = &dbc_Room,
              .column = "RoomID",
              .role = Role::ShowOnly,
              .lookup = {.entry = Lookup::Rooms}},
             {.input = Input::List,
              .name = "Cbo_RoomType",
              .into = &Cbo_RoomType,
              .column = "RoomType",
              .save = FieldKind::Text,
              .role = Role::ShowOnly,
              .kept = stay.roomTypeKept,
              .items = {"A/C", "Non A/c", "Heater", "Non Heater"}},
             {.name = "txt_Remarks",
              .into = &txt_Remarks,
              .length = 150,
              .column = "Remarks",
              .save = stay.remarks}});
    // Clearing the form leaves the session chosen, and baseStatement narrows the documents by it.
    setKeptOnClear({dbc_Session});
    Cmd_Load = ui::make<QPushButton>(this, "Cmd_Load", QStringLiteral("Load"));
    connect(Cmd_Load, &QPushButton::clicked, this, load);
    ui::NumericKeyFilter(txt_VNo);
    // Only a discharge has a remarksPrefix in stayOptions, so only its remarks are proposed.
    if (row_ == StayRow::Discharge)
        proposeRemarksIn(txt_Remarks);
}

QList<frame::Row> StayDocument::patientRows(const patients::PatientCaptions& captions) const {
    return patient_->rows(patients::PatientBlock::Arrangement::Across, captions);
}

// Ends the first row with the Load button. The indexing needs the Lines arrangement to give a
// first row of at least two cells, which QList checks in debug builds alone.
QList<frame::Row> StayDocument::billPatientRows(const patients::PatientCaptions& captions) const {
    QList<frame::Row> rows = patient_->rows(patients::PatientBlock::Arrangement::Lines, captions);
    // A name under a caption of its own takes the next caption's column for it, and the field
    // column after it; one under the number's caption takes that caption's column too.
    rows[0][1].span(captions.name.isEmpty() ? 3 : 2);
    rows[0].append(frame::Cell(Cmd_Load));
    return rows;
}

void StayDocument::showAmountsWhole(const QList<QLineEdit*>& boxes) {
    for (QLineEdit* box : boxes)
        ui::ShowsWhole(box, QStringLiteral("9999999.99"));
}

void StayDocument::makeReceiptLists(frame::DetailListSpec receipts,
                                    frame::DetailListSpec expenses) {
    // The tab widget and both lists are used by stayTabs, SumReceiptGrids and enableFields, so
    // they must exist before any of those runs.
    SSTab1 = ui::make<QTabWidget>(this, "SSTab1");
    GridGRec = detailList(std::move(receipts));
    GridExp = detailList(std::move(expenses));
}

frame::Cell StayDocument::stayTabs(const frame::Cell& firstPage, const ReceiptPages& pages) const {
    using frame::Cell;
    // The caller's page comes first, then receipts, then expenses; enableFields counts on the
    // caller's page being index 0. A null name leaves its page unnamed.
    Cell receipts = Cell::page(pages.receipts, {{Cell(GridGRec)}});
    Cell expenses = Cell::page(pages.expenses, {{Cell(GridExp)}});
    if (pages.receiptsName)
        receipts.named(pages.receiptsName);
    if (pages.expensesName)
        expenses.named(pages.expensesName);
    return Cell::tabs(SSTab1, {firstPage, receipts, expenses});
}

// Answers true once per loaded stay, because it clears loadedFor_ on the way out. With a stay
// loaded for patient 12 and patient 15 now chosen, the first call gives true and the next gives
// false.
bool StayDocument::patientLeftLoadedStay() {
    if (FormMode() == ModeBrowse || loadedFor_ <= 0)
        return false;
    // A patient box without a choice counts as having left, even if the number still equals
    // loadedFor_.
    if (dbc_Patient->hasChoice() && patient_->number() == loadedFor_)
        return false;
    loadedFor_ = 0;
    return true;
}

frame::Check StayDocument::loadedStayCheck() const {
    // Without the test above 0, a patient number of 0 would match a cleared loadedFor_ and pass as
    // loaded.
    const bool loaded =
        loadedFor_ > 0 && dbc_Patient->hasChoice() && patient_->number() == loadedFor_;
    return frame::Check{loaded, kStayNotLoaded, Cmd_Load}.critical();
}

void StayDocument::SumReceiptGrids() {
    GridGRec->writeTotal();
    GridExp->writeTotal();
}

// Stops at the first failed check: the number, then the chosen name, then, only when `admitted` is
// asked for, the stays in the database.
bool StayDocument::patientLoadable(bool admitted) {
    const qint64 patient = ui::leadingWhole(txt_PatientID->text());
    if (patient <= 0)
        return frame::refuseSave(QStringLiteral("Please Select A Valid Patient ID..."),
                                 txt_PatientID);
    if (!dbc_Patient->hasChoice())
        return frame::refuseSave(QStringLiteral("Please Select A Valid Patient Name..."),
                                 dbc_Patient);
    if (!admitted)
        return true;
    qint64 rows = 0, open = 0;
    // A failed read returns here, so counts still at 0 are not mistaken for a patient without an
    // admission.
    if (!guarded(QStringLiteral("reading the patient's stays"), [&] {
            db::Connection& c = db::current();
            rows = c.scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = ?"),
                            {patient}, 0)
                       .toLongLong();
            open =
                c.scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = ? AND "
                             "DischargeDate IS NULL"),
                         {patient}, 0)
                    .toLongLong();
        }))
        return false;
    // Two counts separate the two refusals: 0 rows means never admitted, while 3 rows with 0 open
    // means every stay is discharged.
    if (rows == 0)
        return frame::refuseSave(kNoAdmission, txt_PatientID, kStayRefusalTitle,
                                 ui::MessageIcon::Critical);
    if (open == 0)
        return frame::refuseSave(kDischarged, nullptr, kStayRefusalTitle,
                                 ui::MessageIcon::Critical);
    return true;
}

frame::Check StayDocument::discountCheck(ui::AmountBox* discount, const ui::AmountBox* charges) {
    // A discount equal to the charges passes: 500 on 500 is accepted, 500.01 is refused.
    return {discount->value() <= charges->value(),
            QStringLiteral("Discount Can't Be Greater Than Total Charges..."), discount, QString()};
}

db::RecordSet StayDocument::stayReceipts(db::Connection& c, qint64 patient,
                                         const QStringList& types, QDate from, QDate to,
                                         std::optional<qint64> otherBills) {
    // The patient is bound first because its mark comes first, then one mark and one value per
    // type: two types give IN (?, ?) and three parameters. `types` must not be empty, as IN () is
    // not standard SQL.
    QStringList marks;
    QVariantList params{patient};
    for (const QString& type : types) {
        marks << QStringLiteral("?");
        params << type;
    }
    // The outer join keeps a receipt whose type has no row in gen_ReceiptTypesInfo; its title is
    // then null.
    db::Statement s(
        QStringLiteral(
            "SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, r.TotalAmount, r.ReceiptTypeID, "
            "t.ReceiptTypeTitle, r.Remarks FROM data_ReceiptsInfo r "
            "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
            "WHERE r.PatientID = ? AND r.Type IN (%1)")
            .arg(marks.join(QStringLiteral(", "))),
        params);
    // The value is the bill whose own links are allowed. Given 40, a receipt linked to 40 or to no
    // bill stays, while one linked to 38 is left out, even if it is linked to 40 as well. Without
    // a value, links are ignored.
    if (otherBills)
        s.add(QStringLiteral(
                  " AND NOT EXISTS (SELECT 1 FROM data_PatientReceiptsDetail l WHERE l.ReceiptID = "
                  "r.ReceiptID AND l.AdmitID <> ?)"),
              {*otherBills});
    s.addWholeDays(QStringLiteral("r.ReceiptDate"), from, to);
    // ReceiptID settles the order of receipts with the same date. This clause has to be added
    // after the conditions.
    s.add(QStringLiteral(" ORDER BY r.ReceiptDate, r.ReceiptID"));
    return c.query(s.sql, s.params);
}

// Joins the row of `key` to the open admissions in the same room. A null RoomID equals nothing in
// SQL, so a stay without a room gives false, as does an unknown key. An open admission passed as
// `key` would match itself.
bool StayDocument::roomTakenAgain(db::Connection& c, qint64 key) {
    return c.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientAdmitInfo a INNER JOIN "
                        "data_PatientAdmitInfo b ON b.RoomID = a.RoomID WHERE a.AdmitID = ? AND "
                        "b.Type = 'ADMIT' AND b.DischargeDate IS NULL"),
                    {key}, 0)
               .toLongLong() > 0;
}

// The same self-join as roomTakenAgain, but over PatientID: true when the patient has an open
// admission in whatever room. A discharge row passed as `key` cannot match itself, since `b` must
// be of Type ADMIT.
bool StayDocument::admittedAgain(db::Connection& c, qint64 key) {
    return c.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM data_PatientAdmitInfo a INNER JOIN "
                        "data_PatientAdmitInfo b "
                        "ON b.PatientID = a.PatientID WHERE a.AdmitID = ? AND b.Type = 'ADMIT' "
                        "AND b.DischargeDate IS NULL"),
                    {key}, 0)
               .toLongLong() > 0;
}

void StayDocument::enableFields(bool entering) {
    // An entry, new or edited, starts on the first page.
    if (entering)
        SSTab1->setCurrentIndex(0);
    // An admission can load during any entry, a discharge only while it is new, so editing an
    // existing bill keeps the button off.
    Cmd_Load->setEnabled(entering && (row_ == StayRow::Admit || FormMode() == ModeNew));
}

db::Statement StayDocument::baseStatement() const {
    // No current session: the documents of every session.
    db::Statement s(
        QStringLiteral("SELECT * FROM data_PatientAdmitInfo WHERE Type = ?"),
        {row_ == StayRow::Discharge ? QStringLiteral("DISCHARGE") : QStringLiteral("ADMIT")});
    if (dbc_Session->hasChoice())
        s.add(QStringLiteral(" AND SessionID = ?"), {sessionId()});
    return s;
}

// Handles just the null case: a row stored without a room type shows the first item, A/C.
void StayDocument::showRecord(const db::RecordSet& record) {
    if (record.value(QStringLiteral("RoomType")).isNull())
        Cbo_RoomType->setCurrentIndex(0);
}

// An empty string lets the delete go on; other text is the reason shown or thrown. This body
// refuses nothing, and both refuseDelete and beforeDelete ask it.
QString StayDocument::deleteRefusal(db::Connection& c, qint64 key) const {
    Q_UNUSED(c);
    Q_UNUSED(key);
    return {};
}

bool StayDocument::refuseDelete(qint64 key) {
    QString why;
    // A failed read counts as a refusal, so a document whose state is unknown is not deleted.
    if (!guarded(QStringLiteral("reading the document"),
                 [&] { why = deleteRefusal(db::current(), key); }))
        return true;
    if (why.isEmpty())
        return false;
    ui::msgCritical(why, deleteRefusalTitle, this);
    return true;
}

void StayDocument::beforeDelete(db::Connection& c, qint64 key) {
    // Asks again on the connection passed in, as the data may have changed since refuseDelete
    // asked. Here the reason is thrown, not shown in a message box.
    if (const QString why = deleteRefusal(c, key); !why.isEmpty())
        throw db::SaveRefused(why);
}

// ---- the totals of a stay's charges
// --------------------------------------------------------------

frame::FieldSpec StayTotals::amountField(const char* name, ui::AmountBox** into, int length,
                                         const char* column, bool typed) {
    // `typed` decides whether the user enters the amount or the form computes it.
    return {.input = frame::Input::Amount,
            .name = name,
            .into = into,
            .length = length,
            .column = column,
            .save = frame::FieldKind::Number,
            .role = typed ? frame::Role::Entered : frame::Role::Computed,
            .decimals = -1};
}

QList<frame::FieldSpec> StayTotals::stayTotalFields(int length) {
    // Discount and advance are the two typed amounts; they and the total amount are given a
    // column, while the charges and the remaining balance are worked out by stayFormulas.
    return {amountField("txt_TotalCharges", &txt_TotalCharges, length),
            amountField("txt_Discount", &txt_Discount, length, "Discount", true),
            amountField("txt_TotalAmount", &txt_TotalAmount, length, "TotalAmount"),
            amountField("txt_Advance", &txt_Advance, length, "AdvanceRec", true),
            amountField("txt_RemainingBalance", &txt_RemainingBalance, length),
            amountField("txt_NetGRAmount", &txt_NetGRAmount, length),
            amountField("txt_NetExpenses", &txt_NetExpenses, length)};
}

QList<frame::Formula> StayTotals::stayFormulas() {
    using frame::amount;
    // The boxes build on each other by name, so these names must match stayTotalFields. Lines of
    // 1200.50 less a discount of 100.50 give 1100, and an advance of 300 leaves 800. The formula
    // has no floor: an advance of 1500 gives -400. Rounding to two places removes binary noise
    // from the subtraction.
    return {{.box = "txt_TotalCharges", .is = frame::linesTotal(QStringLiteral("Amount"))},
            {.box = "txt_TotalAmount",
             .is = (amount("txt_TotalCharges") - amount("txt_Discount")).rounded(2)},
            {.box = "txt_RemainingBalance",
             .is = (amount("txt_TotalAmount") - amount("txt_Advance")).rounded(2)}};
}

} // namespace admissions
