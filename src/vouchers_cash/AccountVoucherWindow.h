#pragma once

#include "frame/DocumentForm.h"
#include "ledger/Posting.h"
#include "platform/ui/AmountBox.h"
#include "search/SearchWindow.h"

#include <QColor>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace blocks {
class CodeBlock;
}
namespace report {
struct PrintJob;
}

namespace vouchers {

// The serial routine of a voucher series (ledger::GetNextCPVNo and its siblings).
using SerialRoutine = int (*)(db::Connection&, int);

// What one voucher window says of itself as data: its names and texts, its number series,
// search list and prerequisites, its lines and how they are read, shown and printed, its checks
// and its look. What a kind does differently is its class's (AccountVoucherWindow's hooks).
// Every member has its initializer, so a kind names only what it sets.
struct VoucherKind {
    QString window{};  // class and object name: "frm_CashPaymentVoucher"
    QString heading{}; // lbl_Caption; the caption is the heading after a blank
    QString menuKey{}; // the rights key: "mnuAccCPV"
    QString prefix{};  // "CP-"
    SerialRoutine serial = nullptr;
    QString remarksPrefix{}; // "CP.V.No. ": the proposed remarks, and an empty line remark's
    // The caption of its list in the account vouchers' search window, which finds its vouchers
    // by its prefix.
    QString searchCaption{};
    QList<DataForm::Prerequisite> prerequisites{QStringLiteral("SessionInfo"),
                                                QStringLiteral("Accounts")};
    // The pattern's checks of a save in the kind's order: a bank voucher's bank account among the
    // required fields, a journal's balance, the amount rule.
    QList<frame::Check::Named> checks{frame::Check::Session,      frame::Check::DateLimit,
                                      frame::Check::SessionStart, frame::Check::Number,
                                      frame::Check::Lines,        frame::Check::AmountsUnchanged};
    // The typed side of a one-sided voucher ("Dr" a payment, "Cr" a receipt); the counter lines
    // take the other. A journal's lines each carry their own.
    QString userSide{};
    // The order the stored lines are shown in (SQL over the lines as d and the columns shown).
    QString lineOrder = QStringLiteral("d.VoucherDetailID");
    // The net counter line's remarks when the voucher's remarks are blank.
    QString netRemarks{};
    // How the header's remarks are stored: as typed, or each CR LF pair removed (a bank
    // voucher's; its net line keeps them).
    frame::FieldKind remarksStored = frame::FieldKind::Text;
    QList<frame::LineColumn> columns{};
    DataForm::Options::Document::LineGrid grid{};
    // The header's captions (the session, unit, date and number as the standard header's), the
    // remarks', the account number's and the (debit) total's.
    struct Labels {
        frame::StandardHeader::Captions header{};
        QString remarks = QStringLiteral("Remrarks :");
        QString accountNo = QStringLiteral("Acc. No.");
        QString total = QStringLiteral("Total :");
    } labels{};
    QString printTitle{};                        // the report's title, and parameter 2 of "Style-1"
    QString dateText = QStringLiteral("Date: "); // before the date in the dated subtitle
    int zoom = 110;                              // the viewer's zoom on a wide screen
    QColor colour{};                             // the ground of the boxes, lists and grid cells
    QString background = QStringLiteral("reportGraphics");
    int height = 640; // the window's first height in pixels (a small grid, a lower window)
};

// A line's side as the database compares it.
using ledger::NormalSide;

// The side of the counter lines of a voucher typed on `side`.
QString CounterSide(const QString& side);

// The options every voucher window starts from, before its kind's own.
DataForm::Options VoucherOptions(const VoucherKind& kind);

// The design the voucher windows share, a document window over the ledger's Voucher and
// VoucherDetails: the header (session, business unit, remarks, date, the number with Go), the
// line entry (account number and title feeding each other with the account's session balance,
// the amount, the line remark), the line grid and its totals, the search window of the kind, the
// storage through the ledger's posting procedures, the amount rule of edits, and the print. Each
// kind is a class of its own over it (the one-sided vouchers, the journals), overriding the hooks
// below where it differs, and ends its constructor with build().
class AccountVoucherWindow : public DocumentForm {
    Q_OBJECT
public:
    QLineEdit* txt_RemarksMaster = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    ui::DataCombo* dbc_AccountTitle = nullptr;
    QLabel* lbl_Balance = nullptr;
    ui::AmountBox* txt_Amount = nullptr;
    QLineEdit* txt_RemarksDetail = nullptr;
    ui::AmountBox* txt_NetAmount = nullptr;
    // The controls of some kinds only (null in the others), named here so that every voucher
    // window is driven alike: a journal's side and credit total, a bank voucher's bank account,
    // panel company and the patient of a line.
    QComboBox* Cbo_DrorCr = nullptr;
    ui::AmountBox* txt_NetCredit = nullptr;
    ui::DataCombo* dbc_BankAccount = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;

    const VoucherKind& kind() const { return kind_; }
    frame::LineModel* voucherLines() const { return lines(); }

protected:
    AccountVoucherWindow(VoucherKind kind, const DataForm::Options& options, QWidget* parent);
    // Declares the fields, makes the line entry and lays the window out through the kind's hooks:
    // the last step of each kind's constructor.
    void build();

    // ---- the kinds' hooks, read by build() ----
    // The kind's fields besides the remarks, the amount, the line remark and the total.
    virtual QList<frame::FieldSpec> ownFields() { return {}; }
    // The controls only the administrator changes in an edit under the amount rule.
    virtual QList<QWidget*> reservedOnEdit() const;
    // The end of the line entry's messages ("..." in the journals).
    virtual QString messageEnd() const { return {}; }
    // The line entry's blocks after the account's (their entries).
    virtual QList<frame::LineEntry> entryBlocks() { return {}; }
    virtual QList<frame::LineTotal> lineTotals() const;
    // The header around the slots, the line-entry row, the row under the lines, the tab order's
    // exceptions and the field New starts on.
    virtual QList<frame::Row> headerRows() const;
    virtual frame::Row entryRow() const;
    virtual frame::Row totalsRow() const = 0;
    virtual QList<frame::Layout::TabAfter> tabAfter() const;
    virtual QWidget* newFocus() const;
    // The voucher remarks typed become the next line's remark.
    virtual bool remarksFeedLine() const { return true; }

    // ---- the kinds' hooks of printing ----
    // The rows printed, and the print styles over them (default: every line in the order stored
    // on the journal layout, under the dated subtitle).
    virtual frame::LinePrint printedRows() const;
    virtual QString printedLineRemarks() const {
        return QStringLiteral("d.Remarks AS DetailRemarks");
    }
    virtual QList<frame::StyledPrint> printStyles(frame::LinePrint rows) const;

    // ---- pieces the kinds take ----
    frame::Row accountCells() const;
    frame::Check accountCheck() const;
    frame::Check amountCheck() const;
    frame::Check repeatedAccountCheck();
    // A typed line as the ledger stores it, on `side`.
    ledger::VoucherLine postedLine(const frame::Line& line, const QString& side,
                                   qint64 patient = 0) const;
    // The voucher remarks stored without carriage-return and line-feed pairs.
    void dropRemarksLineBreaks();
    // The voucher's lines handed to the ledger whole under the header the pattern wrote: the
    // voucher balances and every line names a detail account, or nothing is stored.
    void postLines(db::Connection& c, qint64 key, const QList<ledger::VoucherLine>& lines) const;
    QString datedSubtitle() const;

    // ---- the pattern's hooks ----
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    QList<frame::Check> lineChecks() override;
    void startNew() override;
    QList<frame::Check> saveChecks() override;
    std::optional<report::PrintJob> printJob() override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;

private:
    VoucherKind kind_;
    blocks::CodeBlock* account_ = nullptr;
    search::SearchCaller search_{this};
};

// A voucher typed on one side (the kind's), whose counter lines on one account balance it: one
// per line, or one net line (gAddEachDetailEntryInAccountVouchers).
class OneSidedVoucherWindow : public AccountVoucherWindow {
    Q_OBJECT
protected:
    using AccountVoucherWindow::AccountVoucherWindow;
    // The account of the counter lines, or a refusal (db::SaveRefused).
    virtual qint64 counterAccount(db::Connection& c) = 0;
    // The patient a typed line names (0: none).
    virtual qint64 patientOf(const frame::Line& line) const {
        Q_UNUSED(line);
        return 0;
    }

    void beforeWrite(db::Connection& c, bool adding) override;
    void insertLines(db::Connection& c, qint64 key) override;

private:
    qint64 counterAccount_ = 0;
};

// The cash payment and cash receipt: counter lines on the business unit's cash account, the
// style list choosing the cash layouts beside the totals.
class CashVoucherWindow : public OneSidedVoucherWindow {
    Q_OBJECT
protected:
    explicit CashVoucherWindow(VoucherKind kind, QWidget* parent);
    frame::Row totalsRow() const override;
    QList<frame::Layout::TabAfter> tabAfter() const override;
    QList<frame::StyledPrint> printStyles(frame::LinePrint rows) const override;
    qint64 counterAccount(db::Connection& c) override;
};

// The journals: each line with its own side and nothing added, balanced on the debit and credit
// totals.
class JournalVoucherWindow : public AccountVoucherWindow {
    Q_OBJECT
protected:
    explicit JournalVoucherWindow(VoucherKind kind, QWidget* parent);
    QList<frame::FieldSpec> ownFields() override;
    QList<QWidget*> reservedOnEdit() const override;
    QString messageEnd() const override { return QStringLiteral("..."); }
    QList<frame::LineTotal> lineTotals() const override;
    frame::Row entryRow() const override;
    frame::Row totalsRow() const override;

    QList<frame::Check> lineChecks() override;
    void completeLine(frame::Line& line) override;
    void clearRecord() override;
    void beforeWrite(db::Connection& c, bool adding) override;
    void insertLines(db::Connection& c, qint64 key) override;
};

class frm_CashPaymentVoucher : public CashVoucherWindow {
    Q_OBJECT
public:
    explicit frm_CashPaymentVoucher(QWidget* parent = nullptr);
};

class frm_CashReceiptVoucher : public CashVoucherWindow {
    Q_OBJECT
public:
    explicit frm_CashReceiptVoucher(QWidget* parent = nullptr);
};

// The journal voucher: its remarks stay the voucher's own.
class frm_JournalVoucher : public JournalVoucherWindow {
    Q_OBJECT
public:
    explicit frm_JournalVoucher(QWidget* parent = nullptr);

protected:
    bool remarksFeedLine() const override { return false; }
};

} // namespace vouchers
