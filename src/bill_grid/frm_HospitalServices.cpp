#include "bill_grid/frm_HospitalServices.h"

#include "bill_fixed/BillLinks.h"

#include "frame/FieldTable.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/ui/CellEditor.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kBillTable = QStringLiteral("data_PatientAdmitInfo");
// Once a grid holds more rows than this (its caption row counted), its newest rows stay in view.
constexpr int kBillGridRowsInView = 15;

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

// A database value as a grid cell or a box shows it: NULL empty, a number as plain number text.
QString cellText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ui::plainNumber(v.toDouble());
    default:
        return v.toString();
    }
}

// A computed amount as the boxes show it: rounded to 2 decimals, halves to the even digit, as
// plain number text (0, 750.5, 2250).
QString amountText(double v) { return ui::plainNumber(db::roundHalfEven(v, 2)); }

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
            txt_TotalAmount->setText(amountText(ui::leadingNumber(txt_TotalCharges->text()) -
                                                ui::leadingNumber(txt_Discount->text())));
            txt_RemainingBalance->setText(amountText(ui::leadingNumber(txt_TotalAmount->text()) -
                                                     ui::leadingNumber(txt_Advance->text())));
        });

    using frame::Field;
    using frame::FieldKind;
    const auto shown = [](const char* column, QWidget* widget, FieldKind kind) {
        return Field(QString::fromLatin1(column), widget, kind, {}, {}, {}, true);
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
    Cbo_Gender->setCurrentIndex(-1);
    if (Cbo_RoomType->count() == 0)
        Cbo_RoomType->addItems(
            {QStringLiteral("A/C"), QStringLiteral("Non A/c"), QStringLiteral("Heater"), QStringLiteral("Non Heater")});
    Cbo_RoomType->setCurrentIndex(0);
    if (Cbo_Status->count() == 0)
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
    txt_Discount->setText(cellText(record.value(QStringLiteral("Discount"))));
    txt_TotalAmount->setText(cellText(record.value(QStringLiteral("TotalAmount"))));
    txt_Advance->setText(cellText(record.value(QStringLiteral("AdvanceRec"))));
    txt_BalanceRec->setText(cellText(record.value(QStringLiteral("BalanceRec"))));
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
            const QString dateText = links.value(QStringLiteral("ReceiptDate")).isNull()
                                         ? QString()
                                         : links.date(QStringLiteral("ReceiptDate")).toString(QStringLiteral("dd-MMM-yyyy"));
            const auto add = expenses ? &frm_HospitalServices::AddExpenseRow : &frm_HospitalServices::AddReceiptRow;
            (this->*add)(links.value(QStringLiteral("ReceiptID")), dateText, links.value(QStringLiteral("ReceiptVNo")),
                         links.value(QStringLiteral("TotalAmount")), links.value(QStringLiteral("ReceiptTypeTitle")),
                         links.value(QStringLiteral("Remarks")));
        }
    }
    CalculateBillTotals();
    CalculateReceiptTotals();
}

void frm_HospitalServices::appendRow(ui::FlexGrid* grid, const QVariantList& values) {
    const int row = grid->rows();
    grid->setRows(row + 1);
    for (int col = 0; col < values.size(); ++col)
        grid->setTextMatrix(row, col, cellText(values[col]));
    if (grid->rows() > kBillGridRowsInView)
        grid->setTopRow(grid->rows() - (kBillGridRowsInView - 1));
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
    txt_TotalCharges->setText(amountText(runningTotal(GridChrg, ChargeAmount)));
    txt_TotalChargesP->setText(amountText(runningTotal(GridChrg, ChargePanel)));
    txt_TotalAmount->setText(
        amountText(ui::leadingNumber(txt_TotalCharges->text()) - ui::leadingNumber(txt_Discount->text())));
    txt_RemainingBalance->setText(
        amountText(ui::leadingNumber(txt_TotalAmount->text()) - ui::leadingNumber(txt_Advance->text())));
}

void frm_HospitalServices::CalculateReceiptTotals() {
    txt_NetGRAmount->setText(amountText(runningTotal(GridGRec, ReceiptAmount)));
    txt_NetExpenses->setText(amountText(runningTotal(GridExp, ReceiptAmount)));
}
