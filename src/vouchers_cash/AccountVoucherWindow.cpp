#include "vouchers_cash/AccountVoucherWindow.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/Posting.h"
#include "ledger/WholeVoucher.h"
#include "platform/db/Connection.h"
#include "platform/report/PrintRoutine.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "search/frm_SearchWindowAccounts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vouchers {

DataForm::Options VoucherOptions(const VoucherKind& k) {
    auto o = DataForm::Options::forDocument();
    o.tableName = QStringLiteral("Voucher");
    o.keyColumn = QStringLiteral("VoucherID");
    o.menuKey = k.menuKey;
    o.prerequisites = k.prerequisites;
    // A session without vouchers of the kind offers no search, and Auto Print only with a voucher
    // shown (the journals keep both).
    o.searchWhenEmpty = false;
    o.print.autoPrintNeedsRecord = true;
    // Update needs the right to add as Save does: a user who may edit but not add can only cancel.
    o.updateNeedsAddNew = true;
    // Every voucher shown selects the list's first style.
    o.print.styleStart = 0;
    o.print.styleAfterClear = 0;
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
    d.lineOrder = k.lineOrder;
    d.lineGrid = k.grid;
    // Under the amount rule an edit keeps the amounts as they were read.
    d.amountColumns = QStringList{QStringLiteral("Amount")};
    return o;
}

AccountVoucherWindow::AccountVoucherWindow(VoucherKind kind, const DataForm::Options& options,
                                           QWidget* parent)
    : DocumentForm(options, parent), kind_(std::move(kind)) {
    setObjectName(kind_.window);
    setWindowTitle(QLatin1Char(' ') + kind_.heading);
    frame::setDesktopBackground(this, kind_.background);
}

void AccountVoucherWindow::build() {
    // The header's remarks, the line entry's amount and remark, and the total, then the kind's
    // own fields.
    using frame::Input;
    const VoucherKind::Labels& L = kind_.labels;
    const frame::Place placed{.elsewhere = true};
    // Money takes two decimals, so a net counter line balances the lines it sums.
    QList<frame::FieldSpec> fields{
        {.name = "txt_RemarksMaster",
         .into = &txt_RemarksMaster,
         .length = 200,
         .column = "Remarks",
         .caption = L.remarks,
         .cell = placed,
         .save = kind_.remarksStored},
        {.input = Input::Amount,
         .name = "txt_Amount",
         .into = &txt_Amount,
         .length = 10,
         .caption = "Amount",
         .cell = placed,
         .line = {.column = "Amount"}},
        {.name = "txt_RemarksDetail",
         .into = &txt_RemarksDetail,
         .length = 200,
         .caption = "Remarks",
         .cell = placed,
         .line = {.column = "Remarks", .kept = true, .marksBusy = false}},
        {.input = Input::Amount,
         .name = "txt_NetAmount",
         .into = &txt_NetAmount,
         .length = 20,
         .caption = L.total,
         .cell = placed,
         .role = frame::Role::Computed}};
    declare(fields + ownFields());
    txt_Amount->setAlignment(Qt::AlignCenter);
    reserveOnEdit(reservedOnEdit());
    // The voucher remarks and, as the same text, the line remarks; the lines' remarks left so
    // name the number stored.
    proposeRemarksIn(txt_RemarksMaster);
    proposeRemarksInLines(QStringLiteral("Remarks"));
    txt_VNo->setMaxLength(8);
    txt_VNo->setAlignment(Qt::AlignCenter);

    // The account number and the title feed each other; the title shows the session balance.
    account_ = new blocks::CodeBlock(
        this,
        blocks::Accounts({.box = "txt_AccountNo",
                          .combo = "dbc_AccountTitle",
                          .caption = "lbl_Balance",
                          .captionText = QStringLiteral("Balance"),
                          .next = txt_Amount,
                          .missing = QStringLiteral("Account Title is Missing") + messageEnd(),
                          .icon = ui::MessageIcon::Critical}));
    txt_AccountNo = account_->box();
    dbc_AccountTitle = account_->combo();
    lbl_Balance = account_->caption();
    setLineEntries(account_->entries(QStringLiteral("AccountNo"), QStringLiteral("AccountTitle")) +
                   entryBlocks());
    setLineTotals(lineTotals());

    using frame::Cell;
    using frame::Slot;
    QList<frame::Row> rows = headerRows();
    rows << frame::Row{Cell(Slot::LineEntry)} << frame::Row{Cell(Slot::Lines)} << totalsRow();
    describe({.heading = kind_.heading,
              .rows = rows,
              .lineEntry = entryRow(),
              .tabAfter = tabAfter(),
              .focus = {.afterNew = newFocus(), .afterEdit = txt_AccountNo}});

    if (remarksFeedLine())
        connect(txt_RemarksMaster, &QLineEdit::textEdited, this,
                [this](const QString& text) { txt_RemarksDetail->setText(text.trimmed()); });

    if (kind_.colour.isValid())
        setStyleSheet(QStringLiteral("QLineEdit, QComboBox, QTableView { background-color: %1; }")
                          .arg(kind_.colour.name()));
    resize(1000, kind_.height);
}

// ---- the kinds' defaults ------------------------------------------------------------------------

QList<QWidget*> AccountVoucherWindow::reservedOnEdit() const {
    // Under the amount rule only the administrator changes the date and the amounts in an edit.
    return {dtp_Date, txt_Amount, cmd_ClearEntry};
}

QList<frame::LineTotal> AccountVoucherWindow::lineTotals() const {
    return {{.box = txt_NetAmount, .column = "Amount"}};
}

QList<frame::Row> AccountVoucherWindow::headerRows() const {
    // The remarks between the slots' rows.
    return frame::standardHeader(
        {.captions = kind_.labels.header, .between = {frame::Row{cell("txt_RemarksMaster")}}});
}

frame::Row AccountVoucherWindow::accountCells() const {
    return {account_->codeCell(kind_.labels.accountNo),
            account_->comboCell(QStringLiteral("Accountt Title")), account_->captionCell()};
}

frame::Row AccountVoucherWindow::entryRow() const {
    return accountCells() << cell("txt_Amount") << cell("txt_RemarksDetail");
}

QList<frame::Layout::TabAfter> AccountVoucherWindow::tabAfter() const {
    return {{cmd_Close, {chk_AutoPrint}}};
}

QWidget* AccountVoucherWindow::newFocus() const {
    return dtp_Date;
}

// ---- line entry ---------------------------------------------------------------------------------

frame::Check AccountVoucherWindow::accountCheck() const {
    return account_->check();
}

frame::Check AccountVoucherWindow::amountCheck() const {
    return {txt_Amount->value() > 0, QStringLiteral("Account Amount is Missing") + messageEnd(),
            txt_Amount};
}

frame::Check AccountVoucherWindow::repeatedAccountCheck() {
    return {[this] {
                return gAllowDuplicateInAccountsVouchers ||
                       lines()->find(QStringLiteral("AccountNo"), dbc_AccountTitle->boundId()) < 0;
            },
            QStringLiteral("This Account Name Transiction has Been Already Entered..."),
            dbc_AccountTitle};
}

QList<frame::Check> AccountVoucherWindow::lineChecks() {
    return {accountCheck(), amountCheck(), repeatedAccountCheck()};
}

// ---- modes --------------------------------------------------------------------------------------

void AccountVoucherWindow::startNew() {
    dbc_BusinessUnit->setBoundText(QString::number(gMyBusinessUnitID));
}

QList<frame::Check> AccountVoucherWindow::saveChecks() {
    return {kind_.checks.begin(), kind_.checks.end()};
}

// ---- numbers and search -------------------------------------------------------------------------

qint64 AccountVoucherWindow::nextNumber(db::Connection& c, qint64 sessionId) {
    // A voucher's serial is its session's, the working session's when none is chosen.
    return kind_.serial(c, static_cast<int>(sessionId > 0 ? sessionId : gCurrentSessionID));
}

void AccountVoucherWindow::openSearch() {
    search_.openWith<search::frm_SearchWindowAccounts>(
        search::AccountVoucherList{kind_.searchCaption, kind_.prefix});
}

std::optional<qint64> AccountVoucherWindow::takeSearchAnswer() {
    // The search window searches a session of its own choice: a voucher outside this window's
    // session and kind is not shown here.
    return browsedChoice(search_.takeSelectedId());
}

// ---- storage ------------------------------------------------------------------------------------

ledger::VoucherLine AccountVoucherWindow::postedLine(const frame::Line& line, const QString& side,
                                                     qint64 patient) const {
    return ledger::SidedLine(line.key(QStringLiteral("AccountNo")), side,
                             line.number(QStringLiteral("Amount")),
                             storedLineRemarks(line.text(QStringLiteral("Remarks"))), patient);
}

void AccountVoucherWindow::dropRemarksLineBreaks() {
    txt_RemarksMaster->setText(txt_RemarksMaster->text().remove(QStringLiteral("\r\n")));
}

void AccountVoucherWindow::deleteLines(db::Connection& c, qint64 key) {
    ledger::DeleteVoucher(c, key, false);
}

void AccountVoucherWindow::postLines(db::Connection& c, qint64 key,
                                     const QList<ledger::VoucherLine>& lines) const {
    ledger::PostVoucherLines(c, key, kind_.prefix + QString::number(number()), lines);
}

// ---- printing -----------------------------------------------------------------------------------

QString AccountVoucherWindow::datedSubtitle() const {
    return kind_.dateText + ui::formatDate(dtp_Date->date());
}

frame::LinePrint AccountVoucherWindow::printedRows() const {
    // Every column of the voucher and its lines.
    return {.header = {QStringLiteral("h.Remarks")},
            .lines = {QStringLiteral("d.AccountNo"), QStringLiteral("d.DrOrCr"),
                      QStringLiteral("d.Amount"), printedLineRemarks()}};
}

QList<frame::StyledPrint> AccountVoucherWindow::printStyles(frame::LinePrint rows) const {
    rows.order = QStringLiteral("d.VoucherDetailID");
    return {
        {.layout = QStringLiteral("JournalVoucher"), .subtitle = datedSubtitle(), .rows = rows}};
}

std::optional<report::PrintJob> AccountVoucherWindow::printJob() {
    return describedPrint(
        {.title = kind_.printTitle, .styles = printStyles(printedRows()), .zoom = kind_.zoom});
}

// ---- one-sided vouchers -------------------------------------------------------------------------

QString CounterSide(const QString& side) {
    return NormalSide(side) == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr");
}

void OneSidedVoucherWindow::beforeWrite(db::Connection& c, bool adding) {
    Q_UNUSED(adding);
    counterAccount_ = counterAccount(c);
}

void OneSidedVoucherWindow::insertLines(db::Connection& c, qint64 key) {
    const QString counter = CounterSide(kind().userSide);
    QList<ledger::VoucherLine> posted;
    for (int i = 0; i < lines()->count(); ++i) {
        const frame::Line line = lines()->line(i);
        const qint64 patient = patientOf(line);
        const ledger::VoucherLine typed = postedLine(line, kind().userSide, patient);
        posted << typed;
        if (gAddEachDetailEntryInAccountVouchers)
            posted << ledger::SidedLine(counterAccount_, counter, typed.amount, typed.remarks,
                                        patient);
    }
    if (!gAddEachDetailEntryInAccountVouchers) {
        // The net line takes the voucher's remarks trimmed, line breaks and all.
        const QString master = txt_RemarksMaster->text().trimmed();
        posted << ledger::SidedLine(counterAccount_, counter,
                                    lines()->total(QStringLiteral("Amount")),
                                    master.isEmpty() ? kind().netRemarks : master);
    }
    // The lines in one statement, in their order.
    postLines(c, key, posted);
}

} // namespace vouchers
