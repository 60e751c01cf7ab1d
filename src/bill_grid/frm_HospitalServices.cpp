#include "bill_grid/frm_HospitalServices.h"

#include "bill_fixed/BillLinks.h"

#include "frame/FieldTable.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "services/OrderedServices.h"
#include "services/StayDays.h"

#include <QComboBox>
#include <algorithm>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kBillTable = QStringLiteral("data_PatientAdmitInfo");
// Once a grid holds more rows than this (its caption row counted), its newest rows stay in view.
constexpr int kBillGridRowsInView = 15;
// The receipt types a stay's advance is taken with.
constexpr qint64 kGridBillAdvanceTypes[] = {9, 20};

DocumentForm::Options gridBillOptions() {
    auto o = DocumentForm::Options::forDocument();
    o.tableName = kBillTable;
    o.keyColumn = QStringLiteral("AdmitID");
    o.menuKey = QStringLiteral("mnuHospitalService");
    o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("DailyBalances"), QStringLiteral("Accounts")};
    // Search is offered while bills are listed, and looks for nothing.
    o.searchWhenEmpty = false;
    o.retryOnDuplicate = false;
    o.print.styles = {QStringLiteral("Hospital A"), QStringLiteral("Hospital B"), QStringLiteral("Panel A"),
                      QStringLiteral("Panel B")};
    o.print.styleStart = 1;
    o.print.autoPrintDefault = gAutoPrintSales;
    // Only a new bill is printed as it is saved.
    o.print.afterUpdate = false;
    DataForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("AdmitVNo");
    d.numberSeries = QStringLiteral("DISCHARGE");
    d.remarksPrefix = QStringLiteral("Hopital Services V.No. ");
    d.dateColumn = QStringLiteral("AdmitDate");
    d.dateWithTime = true;
    d.dateLimit = DocumentForm::DateUpToDailyDate;
    d.kindCondition = QStringLiteral("Type = 'DISCHARGE'");
    d.fixedValues = {{QStringLiteral("Type"), QStringLiteral("DISCHARGE")}};
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    d.sessionFixed = true;
    return o;
}

// The running total of one column over a grid's data rows, each partial sum rounded as it grows.
double runningTotal(const ui::FlexGrid* grid, int column) {
    double total = 0;
    for (int r = 1; r < grid->rows(); ++r)
        total = db::roundHalfEven(total + ui::leadingNumber(grid->textMatrix(r, column)), 2);
    return total;
}

ui::FlexGrid* billGrid(QWidget* parent, const char* name, const QVariantList& columns) {
    auto* grid = ui::make<ui::FlexGrid>(parent, name);
    ui::SetGridColumns(grid, columns);
    QHeaderView* header = grid->horizontalHeader();
    header->setFixedHeight(qRound(header->sizeHint().height() * 1.3));
    grid->setWordWrap(true);
    grid->setRows(1);
    return grid;
}

} // namespace

frm_HospitalServices::frm_HospitalServices(QWidget* parent) : DocumentForm(gridBillOptions(), parent) {
    setObjectName(QStringLiteral("frm_HospitalServices"));
    setWindowTitle(QStringLiteral("Hospital Services Bill"));
    makeFields();
    describeWindow();
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
}

void frm_HospitalServices::makeFields() {
    using frame::Lookup;
    dtp_DischargeDate = ui::make<ui::DateTimeBox>(this, "dtp_DischargeDate");
    dbc_Shift = ui::make<ui::DataCombo>(this, "dbc_Shift");
    lookUp(dbc_Shift, {.entry = Lookup::Shifts});
    // The patient is chosen for a new bill only: an edited bill stays on its patient and stay.
    patient_ = new patients::PatientBlock(
        this, *this, {.newEntryBox = false, .byName = true, .pick = patients::PatientBlock::Pick::AtNew});
    // F1, or Enter on a blank number: the patients with an open admission.
    search::ConnectSearchList(txt_PatientID, [] { search::ShowAdmittedPatientSearch(); }, true, [this] {
        guarded(QStringLiteral("reading the patient"), [this] { patient_->take(patient_->number()); });
    });
    // A patient chosen by name starts the bill's grids over; a number typed leaves them.
    connect(dbc_Patient, &ui::DataCombo::choiceChanged, this, [this] {
        if (FormMode() == ModeBrowse)
            return;
        const QWidget* active = focusWidget();
        if (active == dbc_Patient || dbc_Patient->isAncestorOf(active))
            cutGrids();
    });
    Cmd_Load = ui::make<QPushButton>(this, "Cmd_Load", QStringLiteral("Load"));
    connect(Cmd_Load, &QPushButton::clicked, this, &frm_HospitalServices::Load);
    Cbo_Status = ui::make<QComboBox>(this, "Cbo_Status");
    dbc_PanelCompany = ui::make<ui::DataCombo>(this, "dbc_PanelCompany");
    lookUp(dbc_PanelCompany, {.entry = Lookup::PanelCompanies});
    txt_Remarks = ui::makeLine(this, "txt_Remarks", 150);
    dbc_Accountof = ui::make<ui::DataCombo>(this, "dbc_Accountof");
    lookUp(dbc_Accountof, {.entry = Lookup::Parties});
    dbc_Room = ui::make<ui::DataCombo>(this, "dbc_Room");
    lookUp(dbc_Room, {.entry = Lookup::Rooms});
    Cbo_RoomType = ui::make<QComboBox>(this, "Cbo_RoomType");
    dbc_Package = ui::make<ui::DataCombo>(this, "dbc_Package");
    lookUp(dbc_Package, {.entry = Lookup::Packages});
    // The operative procedure lists the charge types, so a stored one shows its title.
    dbc_Charges = ui::make<ui::DataCombo>(this, "dbc_Charges");
    lookUp(dbc_Charges, {.entry = Lookup::Charges});
    ui::NumericKeyFilter(txt_VNo);

    SSTab1 = ui::make<QTabWidget>(this, "SSTab1");
    GridChrg = billGrid(this, "GridChrg",
                        {QStringLiteral("#"), 600, 4, QStringLiteral("Fees / Charges"), 3375, 1,
                         QStringLiteral("Amount"), 1425, 7, QStringLiteral("Receipt # / Remarks"), 14000, 1,
                         QStringLiteral("Panel"), 0, 4});
    GridGRec = billGrid(this, "GridGRec",
                        {QStringLiteral("DetailID"), 0, 4, QStringLiteral("Date"), 1250, 4, QStringLiteral("Rec #"),
                         1080, 4, QStringLiteral("Amount"), 1000, 4, QStringLiteral("Type"), 3200, 1,
                         QStringLiteral("Remarks"), 12800, 1});
    GridExp = billGrid(this, "GridExp",
                       {QStringLiteral("DetailID"), 0, 4, QStringLiteral("Date"), 1250, 4, QStringLiteral("Rec #"),
                        1150, 4, QStringLiteral("Amount"), 1100, 4, QStringLiteral("Type"), 0, 1,
                        QStringLiteral("Remarks"), 15500, 1});

    // The amounts and remarks of the charge lines are typed over in the grid, as typed: no key
    // filter, only a text below 0 turning into "0".
    txt_Grid = new ui::CellEditor(
        GridChrg, {{.column = ChargeAmount, .maxLength = 8, .align = Qt::AlignRight | Qt::AlignVCenter},
                   {.column = ChargeRemarks, .maxLength = 150, .align = Qt::AlignLeft | Qt::AlignVCenter}});
    txt_Grid->setEnabledWhen([this] { return FormMode() != ModeBrowse && GridChrg->rows() > 1; });
    txt_Grid->setOpenOnClick(true);
    connect(txt_Grid, &ui::CellEditor::stored, this, [this] { CalculateBillTotals(); });
    connect(txt_Grid, &ui::CellEditor::leftGrid, this, [this] {
        if (cmd_New->isEnabled())
            cmd_New->setFocus();
    });

    const auto box = [this](const char* name) { return ui::makeLine(this, name, 15); };
    txt_TotalCharges = box("txt_TotalCharges");
    txt_TotalChargesP = box("txt_TotalChargesP");
    txt_Discount = box("txt_Discount");
    txt_TotalAmount = box("txt_TotalAmount");
    txt_Advance = box("txt_Advance");
    txt_RemainingBalance = box("txt_RemainingBalance");
    txt_BalanceRec = box("txt_BalanceRec");
    txt_NetGRAmount = box("txt_NetGRAmount");
    txt_NetExpenses = box("txt_NetExpenses");
    for (QLineEdit* typed : {txt_Discount, txt_Advance, txt_BalanceRec})
        ui::NumericKeyFilter(typed);
    // Typing the discount or the advance recomputes what follows from them, from the charges
    // total as it stands; the window's own fills do not.
    for (QLineEdit* typed : {txt_Discount, txt_Advance})
        connect(typed, &QLineEdit::textEdited, this, [this] {
            txt_TotalAmount->setText(ui::plainAmount(ui::leadingNumber(txt_TotalCharges->text()) -
                                                ui::leadingNumber(txt_Discount->text())));
            txt_RemainingBalance->setText(ui::plainAmount(ui::leadingNumber(txt_TotalAmount->text()) -
                                                     ui::leadingNumber(txt_Advance->text())));
        });

    using frame::Field;
    using frame::FieldKind;
    const auto shown = [](const char* column, QWidget* widget, FieldKind kind) {
        return Field::shown(QString::fromLatin1(column), widget, kind);
    };
    setFields({{QStringLiteral("ShiftID"), dbc_Shift, FieldKind::LookupOrZero},
               {QStringLiteral("DischargeDate"), dtp_DischargeDate, FieldKind::DateTime},
               patient_->numberField(),
               {QStringLiteral("Status"), Cbo_Status, FieldKind::Text},
               {QStringLiteral("PanelCompanyID"), dbc_PanelCompany, FieldKind::LookupOrZero},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::Text},
               shown("PartyID", dbc_Accountof, FieldKind::Lookup),
               shown("RoomID", dbc_Room, FieldKind::Lookup),
               shown("RoomType", Cbo_RoomType, FieldKind::Text),
               shown("PackageID", dbc_Package, FieldKind::Lookup),
               shown("ChargesID", dbc_Charges, FieldKind::Lookup)});
    setKeptOnClear({dbc_Session, dbc_Shift, Cbo_RoomType, Cbo_Status});
    proposeRemarksIn(txt_Remarks);
}

void frm_HospitalServices::describeWindow() {
    using frame::Cell;
    using frame::Slot;
    const QList<frame::Row> patient =
        patient_->rows(patients::PatientBlock::Arrangement::Across,
                       {.number = QStringLiteral("MR #               Patient Name"),
                        .gender = QStringLiteral("Gender"),
                        .age = QStringLiteral("Age"),
                        .nic = QStringLiteral("NIC No"),
                        .phone = QStringLiteral("Phone"),
                        .address = QStringLiteral("Address")});
    QList<frame::Row> main{{{"Session", Slot::Session},
                            {"Bill No", Slot::Number},
                            {"Admission Date", Slot::Date},
                            {"Discharge Date", dtp_DischargeDate},
                            {"Shift", dbc_Shift}}};
    main += patient;
    main += QList<frame::Row>{{{"", Cmd_Load}, {"Bill Status", Cbo_Status}, {"Panel Company", dbc_PanelCompany},
                               {"Remrarks :", txt_Remarks}},
                              {{"Doctor", dbc_Accountof},
                               {"Room", dbc_Room},
                               {"Room Type", Cbo_RoomType},
                               {"Package", dbc_Package},
                               {"Operative Procedure", dbc_Charges}}};
    const QList<frame::Row> totals{{{"Total Charges", txt_TotalCharges},
                                    {"Total Panel", txt_TotalChargesP},
                                    {"Discount", txt_Discount},
                                    {"Total Bill Amount", txt_TotalAmount},
                                    {"Advance", txt_Advance}},
                                   {{"Remaining Dues", txt_RemainingBalance},
                                    {"Balance Received", txt_BalanceRec},
                                    {"Total Receipts", txt_NetGRAmount},
                                    {"Total Expenses", txt_NetExpenses}}};
    frame::Layout layout{
        .heading = QStringLiteral("Hospital Services Bill"),
        .rows = {{Cell::group(main).named("Fra_Main")}, {Cell(SSTab1)}, {Cell::group(totals).named("Frame2")}},
        .focus = {.afterNew = [this]() -> QWidget* { return txt_PatientID; },
                  .afterEdit = [this]() -> QWidget* { return GridChrg; }}};
    layout.tabAfter = {{SSTab1, {GridChrg}}};
    describe(layout);

    for (auto [grid, caption] : {std::pair{GridChrg, "Fees / Charges"}, std::pair{GridGRec, "Receipts"},
                                 std::pair{GridExp, "Expenses"}}) {
        auto* page = new QWidget(SSTab1);
        auto* l = new QVBoxLayout(page);
        l->addWidget(grid);
        SSTab1->addTab(page, QString::fromLatin1(caption));
    }
}

// ---- records -------------------------------------------------------------------------------------

db::Statement frm_HospitalServices::baseStatement() const {
    db::Statement s(QStringLiteral(
        "SELECT AdmitID, AdmitVNo, AdmitDate, SessionID, ShiftID, PatientID, RoomID, PartyID, AdmitBy, Remarks, "
        "ReadOnly, LoginID, EntryDateTime, HostName, Type, DischargeDate, TotalCharges, Discount, TotalAmount, "
        "AdvanceRec, BalanceRec, RoomType, PanelCompanyID, PackageID, ChargesID, Status "
        "FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'"));
    // The bills of the session that was current when the window first listed them; with none
    // current, the bills of every session.
    if (!browsedSession_)
        browsedSession_ = dbc_Session->hasChoice() ? dbc_Session->boundId() : 0;
    if (*browsedSession_ != 0)
        s.add(QStringLiteral(" AND SessionID = ?"), {*browsedSession_});
    return s;
}

qint64 frm_HospitalServices::GetNextVNo(db::Connection& c, const QString& table, const QString& column,
                                         bool allTypes) const {
    db::Statement s(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE 0=0").arg(column, table));
    if (dbc_Session->hasChoice())
        s.add(QStringLiteral(" AND SessionID = ?"), {dbc_Session->boundId()});
    if (!allTypes)
        s.add(QStringLiteral(" AND Type = 'DISCHARGE'"));
    const QVariant max = c.scalar(s.sql, s.params);
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

qint64 frm_HospitalServices::nextNumber(db::Connection& c, qint64 sessionId) {
    Q_UNUSED(sessionId);
    return GetNextVNo(c, kBillTable, QStringLiteral("AdmitVNo"), false);
}

void frm_HospitalServices::fillCombos() {
    // Filled once, on their first entries: coming back to the window keeps what the bill holds.
    if (Cbo_RoomType->count() > 0)
        return;
    Cbo_Gender->setCurrentIndex(-1);
    Cbo_RoomType->addItems(
        {QStringLiteral("A/C"), QStringLiteral("Non A/c"), QStringLiteral("Heater"), QStringLiteral("Non Heater")});
    Cbo_RoomType->setCurrentIndex(0);
    Cbo_Status->addItems({QStringLiteral("Finalized"), QStringLiteral("Pending")});
    Cbo_Status->setCurrentIndex(0);
}

void frm_HospitalServices::clearRecord() {
    dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    for (QLineEdit* b : {txt_TotalCharges, txt_Discount, txt_TotalAmount, txt_Advance, txt_RemainingBalance,
                         txt_BalanceRec, txt_NetGRAmount, txt_NetExpenses})
        b->clear();
    cutGrids();
    admitBy_ = 0;
}

void frm_HospitalServices::cutGrids() {
    GridChrg->setRows(1);
    GridGRec->setRows(1);
    GridExp->setRows(1);
}

void frm_HospitalServices::showRecord(const db::RecordSet& record) {
    if (backToFirstPage_) {
        SSTab1->setCurrentIndex(0);
        backToFirstPage_ = false;
    }
    if (record.isEmpty())
        return;
    if (record.value(QStringLiteral("DischargeDate")).isNull())
        dtp_DischargeDate->setDateTime(ui::DateTimeBox::now());
    admitBy_ = record.value(QStringLiteral("AdmitBy")).toLongLong();
    if (record.value(QStringLiteral("RoomType")).isNull())
        Cbo_RoomType->setCurrentIndex(0);
    if (record.value(QStringLiteral("Status")).isNull())
        Cbo_Status->setCurrentIndex(0);
    txt_Discount->setText(ui::plainValue(record.value(QStringLiteral("Discount"))));
    txt_TotalAmount->setText(ui::plainValue(record.value(QStringLiteral("TotalAmount"))));
    txt_Advance->setText(ui::plainValue(record.value(QStringLiteral("AdvanceRec"))));
    txt_BalanceRec->setText(ui::plainValue(record.value(QStringLiteral("BalanceRec"))));
    LoadBillLines(db::current(), currentKey());
}

void frm_HospitalServices::LoadBillLines(db::Connection& c, qint64 key) {
    // A line whose charge type is gone still shows, with an empty title, so that an update
    // stores it again rather than dropping it.
    GridChrg->setRows(1);
    db::RecordSet charges = c.query(
        QStringLiteral("SELECT d.ChargesDetailID, d.AdmitID, d.ChargesID, g.ChargesTitle, d.ReceiptNo, d.Amount, "
                       "d.AmountP FROM data_PatientChargesDetail d "
                       "LEFT OUTER JOIN gen_ChargesInfo g ON g.ChargesID = d.ChargesID "
                       "WHERE d.AdmitID = ? ORDER BY d.ChargesID, d.ChargesDetailID"),
        {key});
    for (charges.moveFirst(); !charges.eof(); charges.moveNext())
        AddChargeRow(charges.value(QStringLiteral("ChargesID")), charges.value(QStringLiteral("ChargesTitle")),
                     charges.value(QStringLiteral("Amount")), charges.value(QStringLiteral("ReceiptNo")),
                     charges.value(QStringLiteral("AmountP")));
    // A link whose receipt was deleted still gives its row, with the receipt's key alone.
    using bill_fixed::LinkGrid;
    for (const LinkGrid grid : {LinkGrid::Receipts, LinkGrid::Expenses}) {
        const bool expenses = grid == LinkGrid::Expenses;
        (expenses ? GridExp : GridGRec)->setRows(1);
        db::RecordSet links = bill_fixed::ReadBillLinks(c, key, grid);
        for (links.moveFirst(); !links.eof(); links.moveNext()) {
            addDocumentRow(expenses, links);
        }
    }
    CalculateBillTotals();
    CalculateReceiptTotals();
}

void frm_HospitalServices::appendRow(ui::FlexGrid* grid, const QVariantList& values) {
    const int row = grid->rows();
    grid->setRows(row + 1);
    for (int col = 0; col < values.size(); ++col)
        grid->setTextMatrix(row, col, ui::plainValue(values[col]));
    if (grid->rows() > kBillGridRowsInView)
        grid->setTopRow(grid->rows() - (kBillGridRowsInView - 1));
}

void frm_HospitalServices::addDocumentRow(bool expenses, const db::RecordSet& row) {
    const QString date = row.value(QStringLiteral("ReceiptDate")).isNull()
                             ? QString()
                             : row.date(QStringLiteral("ReceiptDate")).toString(QStringLiteral("dd-MMM-yyyy"));
    const auto add = expenses ? &frm_HospitalServices::AddExpenseRow : &frm_HospitalServices::AddReceiptRow;
    (this->*add)(row.value(QStringLiteral("ReceiptID")), date, row.value(QStringLiteral("ReceiptVNo")),
                 row.value(QStringLiteral("TotalAmount")), row.value(QStringLiteral("ReceiptTypeTitle")),
                 row.value(QStringLiteral("Remarks")));
}

void frm_HospitalServices::AddChargeRow(const QVariant& chargesId, const QVariant& title, const QVariant& amount,
                                        const QVariant& receiptNo, const QVariant& amountP) {
    appendRow(GridChrg, {chargesId, title, amount, receiptNo, amountP});
}

void frm_HospitalServices::AddReceiptRow(const QVariant& receiptId, const QString& date, const QVariant& receiptVNo,
                                         const QVariant& amount, const QVariant& typeTitle, const QVariant& remarks) {
    appendRow(GridGRec, {receiptId, date, receiptVNo, amount, typeTitle, remarks});
}

void frm_HospitalServices::AddExpenseRow(const QVariant& receiptId, const QString& date, const QVariant& receiptVNo,
                                         const QVariant& amount, const QVariant& typeTitle, const QVariant& remarks) {
    appendRow(GridExp, {receiptId, date, receiptVNo, amount, typeTitle, remarks});
}

// ---- modes ---------------------------------------------------------------------------------------

void frm_HospitalServices::enableFields(bool entering) {
    // Load serves a new bill only: an edited bill stays on its stay.
    Cmd_Load->setEnabled(entering && FormMode() == ModeNew);
    for (QLineEdit* typed : {txt_Discount, txt_Advance, txt_BalanceRec})
        typed->setEnabled(entering);
    for (QLineEdit* computed : {txt_TotalCharges, txt_TotalChargesP, txt_TotalAmount, txt_RemainingBalance,
                                txt_NetGRAmount, txt_NetExpenses})
        computed->setEnabled(false);
    for (QWidget* stay : std::initializer_list<QWidget*>{dbc_Accountof, dbc_Room, Cbo_RoomType, dbc_Package,
                                                         dbc_Charges, Cbo_Gender, txt_Age, txt_NICNo, txt_Phone,
                                                         txt_Address})
        stay->setEnabled(false);
}

void frm_HospitalServices::startNew() {
    // A new bill starts on the working date; Load brings in the stay's own admission moment.
    dtp_Date->setDateTime(QDateTime(gDailyDate, QTime(0, 0)));
    SSTab1->setCurrentIndex(0);
    backToFirstPage_ = true;
}

void frm_HospitalServices::startEdit() {
    SSTab1->setCurrentIndex(0);
    backToFirstPage_ = true;
}

// ---- totals --------------------------------------------------------------------------------------

void frm_HospitalServices::CalculateBillTotals() {
    txt_TotalCharges->setText(ui::plainAmount(runningTotal(GridChrg, ChargeAmount)));
    txt_TotalChargesP->setText(ui::plainAmount(runningTotal(GridChrg, ChargePanel)));
    txt_TotalAmount->setText(
        ui::plainAmount(ui::leadingNumber(txt_TotalCharges->text()) - ui::leadingNumber(txt_Discount->text())));
    txt_RemainingBalance->setText(
        ui::plainAmount(ui::leadingNumber(txt_TotalAmount->text()) - ui::leadingNumber(txt_Advance->text())));
}

void frm_HospitalServices::CalculateReceiptTotals() {
    txt_NetGRAmount->setText(ui::plainAmount(runningTotal(GridGRec, ReceiptAmount)));
    txt_NetExpenses->setText(ui::plainAmount(runningTotal(GridExp, ReceiptAmount)));
}

// ---- save, update and delete ---------------------------------------------------------------------

bill_fixed::BillValues frm_HospitalServices::stayValues() const {
    bill_fixed::BillValues v;
    v.admitDate = dtp_Date->dateTime();
    v.dischargeDate = dtp_DischargeDate->dateTime();
    v.patientId = patient_->number();
    return v;
}

QList<frame::Check> frm_HospitalServices::saveChecks() {
    using frame::Check;
    // A refusal of these shows the critical icon.
    const auto critical = [this](std::function<bool()> ok, const QString& message, QWidget* focus,
                                 const QString& title = QString()) {
        return Check::step([this, ok, message, focus, title] {
            if (ok())
                return true;
            ui::msgCritical(message, title, this);
            if (focus && focus->isEnabled() && focus->isVisible())
                focus->setFocus();
            return false;
        });
    };
    const QString repeated = QStringLiteral("Repetation Discouraged");
    QList<Check> checks{Check::Session, Check::DateLimit, Check::SessionStart, Check::Number,
                        critical([this] { return dbc_Patient->hasChoice(); }, QStringLiteral("Patient Title is Missing..."),
                                 dbc_Patient),
                        critical([this] { return dbc_Accountof->hasChoice(); },
                                 QStringLiteral("Surgeon / Consultant Title is Missing..."), dbc_Patient),
                        critical([this] { return dbc_Room->hasChoice(); },
                                 QStringLiteral("Patient Room/Ward/Bed No Information is Missing..."), dbc_Patient),
                        Check::step([this] {
                            if (GridChrg->rows() >= 2)
                                return true;
                            ui::msgInformation(QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."),
                                               QStringLiteral("Saving Validation"), this);
                            SSTab1->setCurrentIndex(0);
                            return false;
                        }),
                        critical(
                            [this] {
                                return db::current()
                                           .scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE "
                                                                  "PatientID = ?"),
                                                   {patient_->number()}, 0)
                                           .toLongLong() > 0;
                            },
                            QStringLiteral("This Patient currently has no admission record."), txt_PatientID, repeated)};
    if (FormMode() == ModeNew)
        checks << critical(
            [this] {
                return db::current()
                           .scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE DischargeDate IS NULL "
                                                  "AND PatientID = ?"),
                                   {patient_->number()}, 0)
                           .toLongLong() > 0;
            },
            QStringLiteral("This Patient has already been discharged."), dbc_Room, repeated);
    return checks;
}

QVariant frm_HospitalServices::chosenOrNull(const ui::DataCombo* combo) {
    return combo->hasChoice() ? QVariant(combo->boundId()) : QVariant(QMetaType(QMetaType::LongLong));
}

QVariantList frm_HospitalServices::billValues() const {
    // The columns both the insert and the update write, in their order.
    return {dtp_Date->dateTime(),
            dtp_DischargeDate->dateTime(),
            dbc_Shift->hasChoice() ? dbc_Shift->boundId() : 0,
            patient_->number(),
            dbc_Accountof->boundId(),
            admitBy_,
            dbc_Room->boundId(),
            Cbo_RoomType->currentText(),
            Cbo_Status->currentText(),
            dbc_PanelCompany->hasChoice() ? dbc_PanelCompany->boundId() : 0,
            chosenOrNull(dbc_Package),
            chosenOrNull(dbc_Charges),
            ui::leadingNumber(txt_TotalCharges->text()),
            ui::leadingNumber(txt_Discount->text()),
            ui::leadingNumber(txt_TotalAmount->text()),
            ui::leadingNumber(txt_Advance->text()),
            ui::leadingNumber(txt_BalanceRec->text())};
}

qint64 frm_HospitalServices::insertRecord(db::Connection& c) {
    QVariantList values = billValues();
    values << QString(txt_Remarks->text()).remove(QStringLiteral("\r\n")) << number() << sessionId()
           << login::LoginManager::instance().UserCode();
    return c.insertReturningId(
        QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitDate, DischargeDate, ShiftID, PatientID, PartyID, "
                       "AdmitBy, RoomID, RoomType, Status, PanelCompanyID, PackageID, ChargesID, TotalCharges, "
                       "Discount, TotalAmount, AdvanceRec, BalanceRec, Remarks, AdmitVNo, SessionID, LoginID, Type) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'DISCHARGE')"),
        values, QStringLiteral("AdmitID"));
}

void frm_HospitalServices::updateRecord(db::Connection& c, qint64 key) {
    QVariantList values = billValues();
    values << txt_Remarks->text() << key;
    c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET AdmitDate = ?, DischargeDate = ?, ShiftID = ?, "
                             "PatientID = ?, PartyID = ?, AdmitBy = ?, RoomID = ?, RoomType = ?, Status = ?, "
                             "PanelCompanyID = ?, PackageID = ?, ChargesID = ?, TotalCharges = ?, Discount = ?, "
                             "TotalAmount = ?, AdvanceRec = ?, BalanceRec = ?, Remarks = ? WHERE AdmitID = ?"),
              values);
}

void frm_HospitalServices::deleteLines(db::Connection& c, qint64 key) {
    c.execute(QStringLiteral("DELETE FROM data_PatientChargesDetail WHERE AdmitID = ?"), {key});
    bill_fixed::DeleteBillLinks(c, key);
}

void frm_HospitalServices::insertLines(db::Connection& c, qint64 key) {
    // Every row, zero amounts included.
    for (int r = 1; r < GridChrg->rows(); ++r)
        c.execute(QStringLiteral("INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount, AmountP) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {key, ui::leadingWhole(GridChrg->textMatrix(r, ChargeId)),
                   GridChrg->textMatrix(r, ChargeRemarks).remove(QStringLiteral("\r\n")),
                   ui::leadingNumber(GridChrg->textMatrix(r, ChargeAmount)),
                   ui::leadingNumber(GridChrg->textMatrix(r, ChargePanel))});
    const auto ids = [](const ui::FlexGrid* grid) {
        QList<qint64> out;
        for (int r = 1; r < grid->rows(); ++r)
            out << ui::leadingWhole(grid->textMatrix(r, ReceiptId));
        return out;
    };
    bill_fixed::InsertBillLinks(c, key, ids(GridGRec), bill_fixed::LinkGrid::Receipts);
    bill_fixed::InsertBillLinks(c, key, ids(GridExp), bill_fixed::LinkGrid::Expenses);
}

void frm_HospitalServices::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(key);
    // The stay this bill accounts for: a new bill's must still be open; an edited bill's is the
    // one it closed.
    const bill_fixed::BillValues stay = stayValues();
    bill_fixed::RefuseMissingStay(c, stay, adding);
    bill_fixed::CloseStay(c, stay);
    if (adding)
        AddIndoorPanelBill(c);
    else
        UpdateIndoorPanelBill(c);
}

void frm_HospitalServices::AddIndoorPanelBill(db::Connection& c) {
    // Only a panel company of group 2 is billed indoors.
    if (!dbc_PanelCompany->hasChoice() ||
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM PanelCompany WHERE GID = 2 AND PanelCompanyID = ?"),
                 {dbc_PanelCompany->boundId()}, 0)
                .toLongLong() == 0)
        return;
    // The panel bills' own series, taken under their lock.
    LockDocumentNumbers(c, QStringLiteral("data_Panelinfo"), QStringLiteral("PANEL"), sessionId());
    const qint64 panelNo = GetNextVNo(c, QStringLiteral("data_Panelinfo"), QStringLiteral("PanelVNo"), true);
    const QDateTime discharged = dtp_DischargeDate->dateTime();
    c.execute(QStringLiteral("INSERT INTO data_Panelinfo (PanelDate, DischargeDate, CHQDate, SubmitDate, PanelVNo, "
                             "BillNo, CHQNo, EmpName, RoomType, Remarks, SessionID, ShiftID, PatientID, RoomID, "
                             "AdmitBy, PartyID, PackageID, PanelCompanyID, OPD, TotalBill, Advance, NetBill, LoginID) "
                             "VALUES (?, ?, ?, ?, ?, ?, '', '.', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
              {dtp_Date->dateTime(), discharged, discharged.date(), discharged.date(), panelNo, number(),
               Cbo_RoomType->currentText(), txt_Remarks->text(), sessionId(),
               dbc_Shift->hasChoice() ? dbc_Shift->boundId() : 0, patient_->number(), dbc_Room->boundId(), admitBy_,
               dbc_Accountof->boundId(), chosenOrNull(dbc_Package), dbc_PanelCompany->boundId(),
               ui::leadingNumber(txt_TotalAmount->text()), ui::leadingNumber(txt_Advance->text()),
               ui::leadingNumber(txt_RemainingBalance->text()), login::LoginManager::instance().UserCode()});
}

void frm_HospitalServices::UpdateIndoorPanelBill(db::Connection& c) {
    // Only the row this bill raised: its session, number and patient, indoors. Rows of other
    // sessions, or typed in the panel windows with the same bill number, stay as they are.
    c.execute(QStringLiteral("UPDATE data_Panelinfo SET PanelDate = ?, DischargeDate = ?, ShiftID = ?, PatientID = ?, "
                             "PartyID = ?, AdmitBy = ?, RoomID = ?, RoomType = ?, PanelCompanyID = ?, PackageID = ?, "
                             "TotalBill = ?, NetBill = ?, Advance = ?, Remarks = ? "
                             "WHERE SessionID = ? AND BillNo = ? AND PatientID = ? AND OPD = 1"),
              {dtp_Date->dateTime(), dtp_DischargeDate->dateTime(), dbc_Shift->hasChoice() ? dbc_Shift->boundId() : 0,
               patient_->number(), dbc_Accountof->boundId(), admitBy_, dbc_Room->boundId(), Cbo_RoomType->currentText(),
               dbc_PanelCompany->hasChoice() ? dbc_PanelCompany->boundId() : 0, chosenOrNull(dbc_Package),
               ui::leadingNumber(txt_TotalAmount->text()), ui::leadingNumber(txt_RemainingBalance->text()),
               ui::leadingNumber(txt_Advance->text()), txt_Remarks->text(), sessionId(), number(), patient_->number()});
}

QString frm_HospitalServices::deleteRefusal(db::Connection& c) const {
    const db::RecordSet& bill = navigation().recordSet;
    if (bill.isEmpty())
        return {};
    const qint64 patient = bill.value(QStringLiteral("PatientID")).toLongLong();
    // Reopening the stay would leave the patient with two open stays holding two rooms.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'ADMIT' AND "
                                "DischargeDate IS NULL AND PatientID = ?"),
                 {patient}, 0)
            .toLongLong() > 0)
        return QStringLiteral("This Patient Has Been Admitted Again. The Bill Can't Be Deleted.");
    // A panel bill already posted keeps the bill it was raised from.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_Panelinfo WHERE SessionID = ? AND BillNo = ? AND "
                                "PatientID = ? AND OPD = 1 AND (COALESCE(AccountVoucherID, 0) <> 0 OR "
                                "COALESCE(BRID, 0) <> 0)"),
                 {bill.value(QStringLiteral("SessionID")), bill.value(QStringLiteral("AdmitVNo")), patient}, 0)
            .toLongLong() > 0)
        return QStringLiteral("The Panel Bill Of This Bill Is Posted. Delete It In The Panel Bill Window First.");
    return {};
}

bool frm_HospitalServices::refuseDelete(qint64 key) {
    Q_UNUSED(key);
    QString why;
    if (!guarded(QStringLiteral("reading the bill"), [&] { why = deleteRefusal(db::current()); }))
        return true;
    if (why.isEmpty())
        return false;
    ui::msgCritical(why, QStringLiteral("Delete Confirmation"), this);
    return true;
}

void frm_HospitalServices::beforeDelete(db::Connection& c, qint64 key) {
    Q_UNUSED(key);
    // Asked again inside the delete: another workstation may have admitted or posted meanwhile.
    if (const QString why = deleteRefusal(c); !why.isEmpty())
        throw db::SaveRefused(why);
}

void frm_HospitalServices::deleteRecord(db::Connection& c, qint64 key) {
    const db::RecordSet bill = c.query(
        QStringLiteral("SELECT SessionID, AdmitVNo, PatientID, AdmitDate FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {key});
    if (bill.isEmpty())
        return;
    const qint64 patient = bill.value(QStringLiteral("PatientID")).toLongLong();
    c.execute(QStringLiteral("DELETE FROM data_PatientAdmitInfo WHERE AdmitID = ?"), {key});
    bill_fixed::BillValues stay;
    stay.patientId = patient;
    stay.admitDate = bill.dateTime(QStringLiteral("AdmitDate"));
    bill_fixed::ReopenStay(c, stay);
    // The raised panel row goes with its bill while nothing is posted from it.
    c.execute(QStringLiteral("DELETE FROM data_Panelinfo WHERE SessionID = ? AND BillNo = ? AND PatientID = ? AND "
                             "OPD = 1 AND COALESCE(AccountVoucherID, 0) = 0 AND COALESCE(BRID, 0) = 0"),
              {bill.value(QStringLiteral("SessionID")), bill.value(QStringLiteral("AdmitVNo")), patient});
}

// ---- Load ----------------------------------------------------------------------------------------

void frm_HospitalServices::Load() {
    if (FormMode() == ModeBrowse)
        return;
    const qint64 patient = patient_->number();
    if (patient <= 0) {
        frame::refuseSave(QStringLiteral("Please Select A Valid Patient ID..."), txt_PatientID);
        return;
    }
    if (!dbc_Patient->hasChoice()) {
        frame::refuseSave(QStringLiteral("Please Select A Valid Patient Name..."), dbc_Patient);
        return;
    }
    qint64 rows = 0, open = 0;
    if (!guarded(QStringLiteral("reading the patient's stays"), [&] {
            db::Connection& c = db::current();
            rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = ?"), {patient}, 0)
                       .toLongLong();
            open = c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE PatientID = ? AND "
                                           "DischargeDate IS NULL"),
                            {patient}, 0)
                       .toLongLong();
        }))
        return;
    const QString repeated = QStringLiteral("Repetation Discouraged");
    if (rows == 0) {
        ui::msgCritical(QStringLiteral("This Patient currently has no admission record."), repeated, this);
        if (txt_PatientID->isEnabled())
            txt_PatientID->setFocus();
        return;
    }
    if (open == 0) {
        ui::msgCritical(QStringLiteral("This Patient has already been discharged."), repeated, this);
        return;
    }
    LoadStayCharges();
    SSTab1->setCurrentIndex(0);
    if (txt_Remarks->isEnabled())
        txt_Remarks->setFocus();
}

void frm_HospitalServices::LoadStayCharges() {
    // A query that fails stops the load with the grids empty, so that no bill missing slots or
    // receipts can be saved unnoticed.
    if (!guarded(QStringLiteral("loading the stay's charges"), [this] { loadStay(db::current()); }))
        cutGrids();
    CalculateBillTotals();
    CalculateReceiptTotals();
}

void frm_HospitalServices::loadStay(db::Connection& c) {
    const qint64 patient = patient_->number();
    // The newest open admission: the one the checks found, never a closed later one.
    const db::RecordSet stay = c.query(
        QStringLiteral("SELECT AdmitDate, RoomID, PartyID, AdmitBy, RoomType, PanelCompanyID, PackageID, RoomCharges "
                       "FROM data_PatientAdmitInfo WHERE PatientID = ? AND Type = 'ADMIT' AND DischargeDate IS NULL "
                       "ORDER BY AdmitID DESC"),
        {patient});
    const auto choose = [&stay](ui::DataCombo* combo, const char* column) {
        const QVariant v = stay.isEmpty() ? QVariant() : stay.value(QString::fromLatin1(column));
        if (v.isNull())
            combo->clearChoice();
        else
            combo->setBoundText(QString::number(v.toLongLong()));
    };
    double roomRate = 0;
    if (stay.isEmpty()) {
        dtp_Date->setDateTime(ui::DateTimeBox::now());
        Cbo_RoomType->setCurrentIndex(-1);
    } else {
        if (!stay.value(QStringLiteral("AdmitDate")).isNull())
            dtp_Date->setDateTime(stay.dateTime(QStringLiteral("AdmitDate")));
        admitBy_ = stay.value(QStringLiteral("AdmitBy")).toLongLong();
        const QVariant roomType = stay.value(QStringLiteral("RoomType"));
        Cbo_RoomType->setCurrentText(roomType.isNull() ? QStringLiteral("A/C") : roomType.toString());
        roomRate = stay.number(QStringLiteral("RoomCharges"));
    }
    choose(dbc_Accountof, "PartyID");
    choose(dbc_Room, "RoomID");
    choose(dbc_PanelCompany, "PanelCompanyID");
    choose(dbc_Package, "PackageID");

    const QDateTime admitted = dtp_Date->dateTime();
    const QDateTime discharged = dtp_DischargeDate->dateTime();
    const QDate from = admitted.date();
    const QDate to = discharged.date();
    const QString patientText = QString::number(patient);
    GridChrg->setRows(1);
    db::RecordSet charges = c.query(QStringLiteral(
        "SELECT ChargesID, ChargesTitle, DefaultRate, COALESCE(CIDString, '0') AS CIDString FROM gen_ChargesInfo "
        "WHERE Discontinue = 0 ORDER BY ChargesID LIMIT 30"));
    const double days = charges.isEmpty()
                            ? 0
                            : services::StayDayCount(admitted, discharged,
                                                     dbc_Package->hasChoice() ? dbc_Package->boundId() : 0);
    const auto perDay = [days](double rate) {
        return ui::plainNumber(days) + QStringLiteral(" Days Charges @ ") + ui::plainNumber(rate) +
               QStringLiteral("/-Day.");
    };
    for (charges.moveFirst(); !charges.eof(); charges.moveNext()) {
        const qint64 id = charges.integer(QStringLiteral("ChargesID"));
        const QString filter = charges.text(QStringLiteral("CIDString"));
        const QVariant storedRate = charges.value(QStringLiteral("DefaultRate"));
        const double rate = storedRate.toDouble();
        QVariant amount = 0.0;
        QString remark;
        switch (id) {
        case 12:
            amount = storedRate;
            break;
        case 13:
            amount = days * rate;
            remark = perDay(rate);
            break;
        case 14:
            amount = days * roomRate;
            remark = perDay(roomRate);
            break;
        case 16:
            if (filter.isEmpty())
                continue;
            amount = GetOrderedQuantity(QStringLiteral("LT"), from, to, patientText, filter);
            remark = QStringLiteral("Total Lab Charges ");
            break;
        case 17:
            amount = GetOrderedQuantity(QStringLiteral("XR"), from, to, patientText, filter);
            remark = QStringLiteral("Total X-Ray Charges ");
            break;
        case 19:
            break;
        default:
            if (id < 1 || id > 30)
                break;
            // The ordered services of the slot's items.
            if (filter.isEmpty())
                continue;
            amount = GetOrderedQuantity(QStringLiteral("HS"), from, to, patientText, filter);
            remark = GetOrderRemarksSummary(QStringLiteral("HS"), from, to, patientText, filter);
            break;
        }
        AddChargeRow(id, charges.value(QStringLiteral("ChargesTitle")), amount, remark, QVariant());
    }

    // The stay's receipts, both days whole; the advance from its advance receipt types.
    double advance = 0;
    bool anyReceipt = false;
    for (const bool expenses : {false, true}) {
        (expenses ? GridExp : GridGRec)->setRows(1);
        db::Statement s(QStringLiteral("SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, r.TotalAmount, r.ReceiptTypeID, "
                                       "t.ReceiptTypeTitle, r.Remarks FROM data_ReceiptsInfo r "
                                       "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
                                       "WHERE r.PatientID = ? AND r.Type = ?"),
                        {patient, expenses ? QStringLiteral("EXP") : QStringLiteral("REC")});
        s.addWholeDays(QStringLiteral("r.ReceiptDate"), from, to);
        s.add(QStringLiteral(" ORDER BY r.ReceiptDate, r.ReceiptID"));
        db::RecordSet rows = c.query(s.sql, s.params);
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            addDocumentRow(expenses, rows);
            if (expenses)
                continue;
            anyReceipt = true;
            const qint64 type = rows.integer(QStringLiteral("ReceiptTypeID"));
            if (std::find(std::begin(kGridBillAdvanceTypes), std::end(kGridBillAdvanceTypes), type) !=
                std::end(kGridBillAdvanceTypes))
                advance += rows.number(QStringLiteral("TotalAmount"));
        }
    }
    // No receipt in the stay: the advance stays as typed.
    if (anyReceipt)
        txt_Advance->setText(ui::plainNumber(advance));
}

// ---- printing ------------------------------------------------------------------------------------

std::optional<report::PrintJob> frm_HospitalServices::printJob() {
    if (currentKey() <= 0)
        return std::nullopt;
    // The hospital styles print the patient's amounts, the panel styles the company's; the B
    // styles only the lines above 0.
    const int style = Cbo_PrintStyle->currentIndex();
    const bool panel = style >= 2;
    const QString amount = panel ? QStringLiteral("AmountP") : QStringLiteral("Amount");
    report::PrintJob job;
    // A patient without an address gives no address line at all, the company's name included.
    job.sql = QStringLiteral("SELECT a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, p.PatientName, "
                             "p.Age, p.Gender, p.NICNo, p.PhoneNo, "
                             "p.Address || ' # [' || CAST(? AS VARCHAR(200)) || ']' AS Address, d.PartyTitle, "
                             "r.RoomTitle, g.ChargesTitle, l.ReceiptNo, l.%1, a.Discount, a.TotalAmount, a.Remarks, "
                             // Every amount under the window's caption, the remaining dues as it
                             // shows them and the balance received at discharge.
                             "a.AdvanceRec AS Advance, a.BalanceRec, CAST(? AS VARCHAR(40)) AS TotalAmountCaption, "
                             "COALESCE(a.TotalAmount, 0) - COALESCE(a.AdvanceRec, 0) AS RemainingDues "
                             "FROM data_PatientAdmitInfo a "
                             "LEFT OUTER JOIN gen_PartiesInfo d ON d.PartyID = a.PartyID "
                             "LEFT OUTER JOIN gen_RoomInfo r ON r.RoomID = a.RoomID "
                             "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = a.PatientID "
                             "LEFT OUTER JOIN data_PatientChargesDetail l ON l.AdmitID = a.AdmitID "
                             "LEFT OUTER JOIN gen_ChargesInfo g ON g.ChargesID = l.ChargesID "
                             "WHERE (a.AdmitID = ?)")
                  .arg(amount);
    if (style == 1 || style == 3)
        job.sql += QStringLiteral(" AND l.%1 > 0").arg(amount);
    job.sql += QStringLiteral(" ORDER BY l.ChargesID, l.ChargesDetailID");
    job.params = {dbc_PanelCompany->currentText(), QStringLiteral("Total Bill Amount"), currentKey()};
    job.layout = [] { return report::ReportLibrary::instance().open(QStringLiteral("HospitalServicesBill")); };
    job.title = QStringLiteral("Hospital Services Bill");
    job.parameters = {gCompanyName, QStringLiteral("As On Date : ") + ui::formatDate(dtp_Date->date()),
                      gLetterHeadFooter};
    job.zoomPercent = 120;
    job.refuseEmpty = false;
    return job;
}
