#include "vouchers_cash/AccountVoucherWindow.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Lookups.h"
#include "ledger/OpeningBalances.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "patients/PatientNumbers.h"
#include "search/frm_SearchWindowAccounts.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QHash>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace vouchers {

namespace {

frame::LineColumn column(const char* name, const char* caption, int width, int align,
                         frame::LineKind kind = frame::LineKind::Text) {
    return {.name = QString::fromLatin1(name), .caption = QString::fromLatin1(caption), .width = width,
            .align = align, .kind = kind};
}

// A journal line's side, read as the database compares it.
bool debitLine(const frame::Line& line) { return NormalSide(line.text(QStringLiteral("DrOrCr"))) == QLatin1String("Dr"); }
bool creditLine(const frame::Line& line) { return !debitLine(line); }

DataForm::Options optionsOf(const VoucherKind& k) {
    const bool journal = k.form == VoucherForm::Journal;
    auto o = DataForm::Options::forDocument();
    o.tableName = QStringLiteral("Voucher");
    o.keyColumn = QStringLiteral("VoucherID");
    o.menuKey = k.menuKey;
    o.prerequisites = k.prerequisites;
    // A session without cash vouchers offers no search, and Auto Print only with a voucher shown;
    // the journals keep both.
    o.searchWhenEmpty = journal;
    o.print.autoPrintNeedsRecord = !journal;
    o.disablesMainWindow = k.disablesMainWindow;
    o.print.afterUpdate = k.printsAfterUpdate;
    // Update needs the right to add as Save does: a user who may edit but not add can only cancel.
    o.updateNeedsAddNew = true;
    if (k.styleList) {
        o.print.styleStart = 0;
        // Every voucher shown selects "Style-2" (a bank voucher's list: "Style-1").
        o.print.styleAfterClear = k.printStyles ? 1 : 0;
    } else {
        o.print.styles.clear();
    }
    o.print.autoPrintDefault = gAutoPrint;
    DataForm::Options::Document& d = o.document;
    d.numberColumn = QStringLiteral("VoucherNo");
    d.numberPrefix = k.prefix;
    d.remarksPrefix = k.remarksPrefix;
    d.dateColumn = QStringLiteral("VoucherDate");
    d.businessUnitColumn = QStringLiteral("BusinessUnitID");
    d.businessUnitKind = frame::FieldKind::LookupOrZero;
    // The prefix is the window's own text, never typed.
    d.kindCondition = QStringLiteral("VoucherNo LIKE '%1%'").arg(k.prefix);
    d.readOnlyColumn = QStringLiteral("ReadOnly");
    // The session of the vouchers browsed, never chosen: a voucher keeps the session it was
    // started in, and a session box emptied while browsing would leave an edit only Cancel.
    d.sessionFixed = true;
    d.lineTable = QStringLiteral("VoucherDetails");
    d.lines = k.columns;
    // Every account's title as the chart holds it; a line whose account has left the chart shows
    // an empty title, so an update keeps it.
    for (frame::LineColumn& c : d.lines)
        if (c.name == QLatin1String("AccountTitle"))
            c.shows = {.entry = frame::Lookup::DetailAccounts, .key = QStringLiteral("AccountNo")};
    // A cash voucher shows its typed side only: the counter lines on the cash account are the
    // save's own. A bank voucher leaves out only the counter lines: those on the voucher's stored
    // bank account on the bank's side (a typed line on the bank account stays, and so does every
    // typed line of a voucher whose bank account has left the list). A journal shows every line.
    const QString user = NormalSide(k.userSide);
    const QString counter = user == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr");
    if (k.form == VoucherForm::Bank)
        d.lineCondition = {QStringLiteral("NOT (d.AccountNo = COALESCE((SELECT v.BankAccountID FROM Voucher v "
                                          "WHERE v.VoucherID = d.VoucherID), -1) AND d.DrOrCr = ?)"),
                           {counter}};
    else if (!journal)
        d.lineCondition = {QStringLiteral("d.DrOrCr = ?"), {k.userSide}};
    d.lineOrder = k.linesByTitle ? QStringLiteral("AccountTitle, d.VoucherDetailID") : QStringLiteral("d.VoucherDetailID");
    d.lineGrid = k.grid;
    // A journal balances on the amounts as they are stored (two decimals typed, four kept); under
    // the amount rule an edit keeps the amounts, and a journal line's side, as they were read.
    if (journal)
        d.balance = {.column = QStringLiteral("Amount"), .debit = debitLine};
    d.amountColumns = journal ? QStringList{QStringLiteral("DrOrCr"), QStringLiteral("Amount")}
                              : QStringList{QStringLiteral("Amount")};
    return o;
}

// The grid over the entry row's place while browsing, below it while entering.
DataForm::Options::Document::LineGrid gridOf(int browseFrom, int entryHeight, int browseHeight) {
    return DataForm::Options::Document::LineGrid::lastLinesInView(
        {.browseFrom = browseFrom, .entryFrom = 15, .browseHeight = browseHeight, .entryHeight = entryHeight,
         .captionPercent = 130});
}

QList<frame::LineColumn> cashColumns() {
    return {column("AccountNo", "Acc. No.", 1080, 4, frame::LineKind::Key),
            column("AccountTitle", "Account Title", 5310, 1),
            column("Amount", "Amount", 1215, 4, frame::LineKind::Amount), column("Remarks", "Remarks", 11750, 1)};
}

} // namespace

VoucherKind CashPaymentKind() {
    return {.window = QStringLiteral("frm_CashPaymentVoucher"),
            .heading = QStringLiteral("Cash Payment Voucher"),
            .menuKey = QStringLiteral("mnuAccCPV"),
            .prefix = QStringLiteral("CP-"),
            .serial = ledger::GetNextCPVNo,
            .remarksPrefix = QStringLiteral("CP.V.No. "),
            .searchKind = 0,
            .userSide = QStringLiteral("Dr"),
            .netRemarks = QStringLiteral("Cash Payment Voucher"),
            .columns = cashColumns(),
            .grid = gridOf(17, 4575, 5265),
            .printTitle = QStringLiteral("Cash Payment Voucher"),
            .dateText = QStringLiteral("Date: "),
            .colour = QColor(255, 255, 192)};
}

VoucherKind CashReceiptKind() {
    return {.window = QStringLiteral("frm_CashReceiptVoucher"),
            .heading = QStringLiteral("Cash Receipt Voucher"),
            .menuKey = QStringLiteral("mnuAccCRV"),
            .prefix = QStringLiteral("CR-"),
            .serial = ledger::GetNextCRVNo,
            .remarksPrefix = QStringLiteral("CR.V.No. "),
            .searchKind = 1,
            .userSide = QStringLiteral("Cr"),
            .linesByTitle = true,
            .netRemarks = QStringLiteral("Cash Receipt Voucher"),
            .columns = cashColumns(),
            .grid = gridOf(17, 4575, 5265),
            .printTitle = QStringLiteral("Cash Receipt Voucher"),
            .dateText = QStringLiteral("As On Date : "),
            .colour = QColor(192, 255, 192)};
}

VoucherKind JournalKind() {
    return {.window = QStringLiteral("frm_JournalVoucher"),
            .form = VoucherForm::Journal,
            .heading = QStringLiteral("Journal Voucher"),
            .menuKey = QStringLiteral("mnuAccJV"),
            .prefix = QStringLiteral("JV-"),
            .serial = ledger::GetNextJVNo,
            .remarksPrefix = QStringLiteral("JV.No. "),
            .searchKind = 4,
            .checks = {frame::Check::Session, frame::Check::Number, frame::Check::Lines, frame::Check::LinesBalance,
                       frame::Check::DateLimit, frame::Check::SessionStart, frame::Check::AmountsUnchanged},
            .columns = {column("AccountNo", "Acc. No.", 1155, 4, frame::LineKind::Key),
                        column("AccountTitle", "Account Title", 4860, 1),
                        column("Amount", "Amount", 1320, 4, frame::LineKind::Amount),
                        column("DrOrCr", "Dr/Cr", 780, 4), column("Remarks", "Remarks", 11300, 1)},
            .grid = gridOf(18, 4725, 5325),
            .labels = {.header = {.session = QStringLiteral("Session"),
                                  .unit = QStringLiteral("Business Unit"),
                                  .date = QStringLiteral("Date"),
                                  .number = QStringLiteral("V.N&o")},
                       .remarks = QStringLiteral("Remarks")},
            .masterRemarksToLine = false,
            .remarksWithoutLineBreaks = true,
            .printStyles = false,
            .styleList = false,
            .printTitle = QStringLiteral("JOURNAL VOUCHER"),
            .dateText = QStringLiteral("As On Date : "),
            .colour = QColor(255, 224, 192)};
}

AccountVoucherWindow::AccountVoucherWindow(VoucherKind kind, QWidget* parent)
    : DocumentForm(optionsOf(kind), parent), kind_(std::move(kind)) {
    setObjectName(kind_.window);
    setWindowTitle(QLatin1Char(' ') + kind_.heading);
    frame::setDesktopBackground(this, kind_.background);

    // The header's remarks and, for a bank voucher, its bank account and panel company; the line
    // entry's amount and remark, the side of a journal line, and the totals. The bank accounts
    // are the detail accounts under gBanksAccount, the first chosen (the search list leaves out
    // read-only ones); the panel company may stay empty (0). New starts with the bank account and
    // the panel company of the voucher shown.
    using frame::Input;
    const VoucherKind::Labels& L = kind_.labels;
    const frame::Place placed{.elsewhere = true};
    // Money takes two decimals, so a net counter line balances the lines it sums.
    QList<frame::FieldSpec> fields{
        {.name = "txt_RemarksMaster", .into = &txt_RemarksMaster, .length = 200, .column = "Remarks",
         .caption = L.remarks, .cell = placed, .save = frame::FieldKind::Text},
        {.input = Input::Amount, .name = "txt_Amount", .into = &txt_Amount, .length = 10, .caption = "Amount",
         .cell = placed, .line = {.column = "Amount"}},
        {.name = "txt_RemarksDetail", .into = &txt_RemarksDetail, .length = 200, .caption = "Remarks", .cell = placed,
         .line = {.column = "Remarks", .kept = true, .marksBusy = false}},
        {.input = Input::Amount, .name = "txt_NetAmount", .into = &txt_NetAmount, .length = 20,
         .caption = journal() ? "Total Debit :" : "Total :", .cell = placed, .role = frame::Role::Computed}};
    // A journal line's side stays from one line to the next.
    if (journal())
        fields << frame::FieldSpec{.input = Input::List, .name = "Cbo_DrorCr", .into = &Cbo_DrorCr,
                                   .caption = "Dr / Cr", .cell = placed, .items = {"Dr", "Cr"},
                                   .line = {.column = "DrOrCr", .kept = true, .marksBusy = false}}
               << frame::FieldSpec{.input = Input::Amount, .name = "txt_NetCredit", .into = &txt_NetCredit,
                                   .length = 20, .caption = "Total Credit :", .cell = placed,
                                   .role = frame::Role::Computed};
    if (bank())
        fields << frame::FieldSpec{.input = Input::Lookup, .name = "dbc_BankAccount", .into = &dbc_BankAccount,
                                   .column = "BankAccountID", .caption = "Bank A/c :", .cell = placed,
                                   .required = "Bank Account is Missing...", .title = {}, .kept = true,
                                   .lookup = {.entry = frame::Lookup::BankAccounts},
                                   .start = frame::LookupField::Start::FirstRow,
                                   .icon = ui::MessageIcon::Critical}
               << frame::FieldSpec{.input = Input::Lookup, .name = "dbc_PanelCompany", .into = &dbc_PanelCompany,
                                   .column = "PanelCompanyID", .caption = "Panel Company :", .cell = placed,
                                   .save = frame::FieldKind::LookupOrZero, .kept = true,
                                   .lookup = {.entry = frame::Lookup::PanelCompanies},
                                   .start = frame::LookupField::Start::FirstRow};
    declare(fields);
    txt_Amount->setAlignment(Qt::AlignCenter);
    // Under the amount rule only the administrator changes the date and the amounts (and a
    // journal line's side, which moves an amount from one total to the other) in an edit.
    reserveOnEdit({dtp_Date, txt_Amount, cmd_ClearEntry});
    if (Cbo_DrorCr)
        reserveOnEdit({Cbo_DrorCr});
    // The voucher remarks and, as the same text, the line remarks; the lines' remarks left so
    // name the number stored.
    proposeRemarksIn(txt_RemarksMaster);
    proposeRemarksInLines(QStringLiteral("Remarks"));
    txt_VNo->setMaxLength(8);
    txt_VNo->setAlignment(Qt::AlignCenter);

    // The account number and the title feed each other; the title shows the session balance.
    // The journals' messages end in dots.
    account_ = new blocks::CodeBlock(
        this, blocks::Accounts({.box = "txt_AccountNo",
                                .combo = "dbc_AccountTitle",
                                .caption = "lbl_Balance",
                                .captionText = QStringLiteral("Balance"),
                                .next = txt_Amount,
                                .missing = QStringLiteral("Account Title is Missing") +
                                           (journal() ? QStringLiteral("...") : QString()),
                                .icon = ui::MessageIcon::Critical}));
    txt_AccountNo = account_->box();
    dbc_AccountTitle = account_->combo();
    lbl_Balance = account_->caption();

    QList<frame::LineEntry> entries = account_->entries(QStringLiteral("AccountNo"), QStringLiteral("AccountTitle"));
    if (bank()) {
        // The MR # of a line: read by its leading number, its name shown beside; no patient (0)
        // or a registered one, so no ledger line names a patient who does not exist.
        patient_ = new blocks::CodeBlock(this, patients::PatientNumbers({.box = "txt_PatientID",
                                                                         .combo = "dbc_Patient",
                                                                         .codeLength = 12,
                                                                         .namesOnly = true,
                                                                         .digitsOnly = false,
                                                                         .missing = QStringLiteral("Invalid Patient ID..."),
                                                                         .optional = true,
                                                                         .anyKnown = true}));
        txt_PatientID = patient_->box();
        dbc_Patient = patient_->combo();
        // The MR # typed goes with the line and leaves the entry row with it.
        entries << patient_->entries(QStringLiteral("PatientID"));
    }
    setLineEntries(entries);
    if (journal())
        setLineTotals({{.box = txt_NetAmount, .column = "Amount", .which = debitLine},
                       {.box = txt_NetCredit, .column = "Amount", .which = creditLine}});
    else
        setLineTotals({{.box = txt_NetAmount, .column = "Amount"}});

    using frame::Cell;
    using frame::Slot;
    // The remarks between the slots' rows, or below them where the date comes first; a bank
    // voucher's bank account ends the first row and its panel company stands before the remarks.
    const frame::Row remarks = bank() ? frame::Row{cell("dbc_PanelCompany"), cell("txt_RemarksMaster")}
                                      : frame::Row{cell("txt_RemarksMaster")};
    const bool remarksBetween = !bank() && !kind_.dateBeforeUnit;
    QList<frame::Row> rows = frame::standardHeader(
        {.captions = L.header,
         .dateBeforeUnit = kind_.dateBeforeUnit,
         .first = bank() ? frame::Row{cell("dbc_BankAccount")} : frame::Row{},
         .between = remarksBetween ? QList<frame::Row>{remarks} : QList<frame::Row>{},
         .after = remarksBetween ? QList<frame::Row>{} : QList<frame::Row>{remarks}});
    rows << frame::Row{Cell(Slot::LineEntry)} << frame::Row{Cell(Slot::Lines)};
    // The print controls beside the totals (a bank voucher's below them), so the window fits a
    // laptop's screen; Tab still takes them after Print or Close.
    if (bank())
        rows << frame::Row{cell("txt_NetAmount"), Cell(dbc_Patient)};
    else if (!journal())
        rows << frame::Row{cell("txt_NetAmount"), Cell(Slot::AutoPrint), Cell(Slot::PrintStyle)};
    else if (kind_.autoPrintBesideTotals)
        rows << frame::Row{cell("txt_NetAmount"), Cell(Slot::AutoPrint), cell("txt_NetCredit")};
    else
        rows << frame::Row{cell("txt_NetAmount"), cell("txt_NetCredit"), Cell(Slot::AutoPrint)};
    frame::Row entryRow{account_->codeCell(L.accountNo), account_->comboCell(QStringLiteral("Accountt Title")),
                        account_->captionCell()};
    if (bank())
        entryRow << Cell("MR#", txt_PatientID);
    entryRow << cell("txt_Amount");
    if (journal())
        entryRow << cell("Cbo_DrorCr");
    entryRow << cell("txt_RemarksDetail");
    QList<frame::Layout::TabAfter> tabAfter;
    if (kind_.printStyles)
        tabAfter = {{cmd_Print, {chk_AutoPrint, Cbo_PrintStyle}}};
    else if (!kind_.autoPrintBesideTotals)
        tabAfter = {{cmd_Close, {chk_AutoPrint}}};
    describe({.heading = kind_.heading,
              .rows = rows,
              .lineEntry = entryRow,
              .tabAfter = tabAfter,
              .focus = {.afterNew = bank() ? static_cast<QWidget*>(dbc_BankAccount) : static_cast<QWidget*>(dtp_Date),
                        .afterEdit = txt_AccountNo}});

    // The voucher remarks typed become the next line's remark.
    if (kind_.masterRemarksToLine)
        connect(txt_RemarksMaster, &QLineEdit::textEdited, this,
                [this](const QString& text) { txt_RemarksDetail->setText(text.trimmed()); });

    if (kind_.colour.isValid())
        setStyleSheet(QStringLiteral("QLineEdit, QComboBox, QTableView { background-color: %1; }")
                          .arg(kind_.colour.name()));
    resize(1000, kind_.height);
}

// ---- line entry ---------------------------------------------------------------------------------

QList<frame::Check> AccountVoucherWindow::lineChecks() {
    using frame::Check;
    // The journals' messages end in dots, and an empty amount box is emptied.
    const QString dots = journal() ? QStringLiteral("...") : QString();
    Check amount{txt_Amount->value() > 0, QStringLiteral("Account Amount is Missing") + dots, txt_Amount};
    if (journal())
        amount.emptied();
    QList<Check> checks{account_->check(), amount};
    if (Cbo_DrorCr)
        checks << Check{!Cbo_DrorCr->currentText().isEmpty(), QStringLiteral("Dr or Cr Amount Choice is Missing"),
                        Cbo_DrorCr}
                      .plain();
    checks << Check{[this] {
                        return gAllowDuplicateInAccountsVouchers ||
                               lines()->find(QStringLiteral("AccountNo"), dbc_AccountTitle->boundId()) < 0;
                    },
                    QStringLiteral("This Account Name Transiction has Been Already Entered..."), dbc_AccountTitle};
    if (patient_)
        checks << patient_->check();
    return checks;
}

void AccountVoucherWindow::completeLine(frame::Line& line) {
    // A journal line's side is read as the database compares it and kept as "Dr" or "Cr", so the
    // totals and the ledger agree.
    if (journal())
        line.set(QStringLiteral("DrOrCr"), NormalSide(line.text(QStringLiteral("DrOrCr"))));
    // A stored line as it is stored; the "no patient" row shows as none.
    if (FormMode() == ModeBrowse && bank() && line.key(QStringLiteral("PatientID")) <= 1)
        line.set(QStringLiteral("PatientID"), 0);
}

void AccountVoucherWindow::clearRecord() {
    // Every voucher shown, and every new one, starts on the debit side.
    if (Cbo_DrorCr)
        Cbo_DrorCr->setCurrentIndex(0);
}

QString AccountVoucherWindow::sideOf(const frame::Line& line) const {
    return journal() ? NormalSide(line.text(QStringLiteral("DrOrCr"))) : userSide();
}

// ---- modes --------------------------------------------------------------------------------------

void AccountVoucherWindow::startNew() { dbc_BusinessUnit->setBoundText(QString::number(gMyBusinessUnitID)); }

QList<frame::Check> AccountVoucherWindow::saveChecks() { return {kind_.checks.begin(), kind_.checks.end()}; }

// ---- numbers and search -------------------------------------------------------------------------

qint64 AccountVoucherWindow::nextNumber(db::Connection& c, qint64 sessionId) {
    // A voucher's serial is its session's, the working session's when none is chosen.
    return kind_.serial(c, static_cast<int>(sessionId > 0 ? sessionId : gCurrentSessionID));
}

void AccountVoucherWindow::openSearch() { search_.open<search::frm_SearchWindowAccounts>(kind_.searchKind); }

std::optional<qint64> AccountVoucherWindow::takeSearchAnswer() {
    // The search window searches a session of its own choice: a voucher outside this window's
    // session and kind is not shown here.
    return browsedChoice(search_.takeSelectedId());
}

// ---- storage ------------------------------------------------------------------------------------

qint64 AccountVoucherWindow::counterAccount(db::Connection& c) {
    if (bank())
        return dbc_BankAccount->boundId();
    const qint64 account =
        ledger::GetBusinessUnitCashAccount(c, dbc_BusinessUnit->boundId(), static_cast<qint64>(gCashAccount));
    if (account <= 0 || !ledger::IsDetailAccount(c, account))
        throw db::SaveRefused(QStringLiteral("Cash Account is not Defined for this Business Unit..."));
    return account;
}

void AccountVoucherWindow::beforeWrite(db::Connection& c, bool adding) {
    Q_UNUSED(adding);
    if (!journal())
        counterAccount_ = counterAccount(c);
    if (kind_.remarksWithoutLineBreaks)
        txt_RemarksMaster->setText(txt_RemarksMaster->text().remove(QStringLiteral("\r\n")));
}

void AccountVoucherWindow::updateRecord(db::Connection& c, qint64 key) {
    DocumentForm::updateRecord(c, key);
    if (kind_.updateWritesNumber)
        c.execute(QStringLiteral("UPDATE Voucher SET VoucherNo = ? WHERE VoucherID = ?"),
                  {kind_.prefix + QString::number(number()), key});
}

void AccountVoucherWindow::insertLines(db::Connection& c, qint64 key) {
    const QString counter = counterSide();
    QList<ledger::VoucherLine> posted;
    for (int i = 0; i < lines()->count(); ++i) {
        const frame::Line line = lines()->line(i);
        const double amount = line.number(QStringLiteral("Amount"));
        const QString remarks = storedLineRemarks(line.text(QStringLiteral("Remarks")));
        const qint64 patient = bank() ? line.key(QStringLiteral("PatientID")) : 0;
        posted << ledger::SidedLine(line.key(QStringLiteral("AccountNo")), sideOf(line), amount, remarks, patient);
        if (!journal() && gAddEachDetailEntryInAccountVouchers)
            posted << ledger::SidedLine(counterAccount_, counter, amount, remarks, patient);
    }
    if (!journal() && !gAddEachDetailEntryInAccountVouchers) {
        const QString master = txt_RemarksMaster->text().trimmed();
        posted << ledger::SidedLine(counterAccount_, counter, lines()->total(QStringLiteral("Amount")),
                                    master.isEmpty() ? kind_.netRemarks : master);
    }
    // The lines in one statement, in their order.
    ledger::AddVoucherDetails(c, key, posted);
}

void AccountVoucherWindow::deleteLines(db::Connection& c, qint64 key) { ledger::DeleteVoucher(c, key, false); }

void AccountVoucherWindow::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(adding);
    // The voucher balances and every line names a detail account, or nothing is stored.
    ledger::CheckPostedVouchers(c, {key});
}

// ---- printing -----------------------------------------------------------------------------------

std::optional<report::PrintJob> AccountVoucherWindow::printJob() {
    // Every column of the voucher and its lines; a bank voucher's remarks with the panel company
    // shown (a bound value), a bank receipt line's with its patient.
    frame::LinePrint rows{
        .header = {bank() ? QStringLiteral("COALESCE(h.Remarks, '') || ' *** ' || CAST(? AS VARCHAR(200)) AS Remarks")
                          : QStringLiteral("h.Remarks")},
        .lines = {QStringLiteral("d.AccountNo"), QStringLiteral("d.DrOrCr"), QStringLiteral("d.Amount"),
                  kind_.patientInLineRemarks
                      ? QStringLiteral("CASE WHEN d.PatientID > 1 THEN COALESCE(d.Remarks, '') || ' ID#' || "
                                       "CAST(d.PatientID AS VARCHAR(20)) ELSE d.Remarks END AS DetailRemarks")
                      : QStringLiteral("d.Remarks AS DetailRemarks")},
        // A bank voucher prints its counter lines too.
        .everyRow = bank()};
    if (bank())
        rows.values = {dbc_PanelCompany->hasChoice() ? dbc_PanelCompany->currentText() : QStringLiteral("")};
    const QString date = kind_.dateText + ui::formatDate(dtp_Date->date());
    frame::PrintDescription print{.title = kind_.printTitle, .zoom = kind_.zoom};
    if (bank() || !kind_.printStyles) {
        // Every line in the order stored.
        rows.order = QStringLiteral("d.VoucherDetailID");
        print.styles = {{.layout = QStringLiteral("JournalVoucher"), .subtitle = date, .rows = rows}};
    } else {
        // The typed side only, by title.
        rows.order = QStringLiteral("AccountTitle, d.VoucherDetailID");
        print.styles = {{.layout = QStringLiteral("CashVoucherA"), .subtitle = kind_.printTitle, .rows = rows},
                        {.layout = QStringLiteral("CashVoucherB"), .subtitle = date, .rows = rows}};
    }
    return describedPrint(print);
}

} // namespace vouchers
