#pragma once

#include "frame/DocumentForm.h"
#include "search/SearchWindow.h"
#include "ledger/Posting.h"
#include "platform/ui/AmountBox.h"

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

// How a voucher's lines are typed and stored: on one side with counter lines on the unit's cash
// account (cash vouchers) or on the voucher's bank account, each line naming its patient (bank
// vouchers), or each line with its own side and nothing added (journals).
enum class VoucherForm { Cash, Journal, Bank };

// What one voucher window is: its names and texts, its number series, search kind and
// prerequisites, its lines and how they are stored, shown and printed, its checks and its look.
// The windows share everything else (AccountVoucherWindow). Every member has its initializer,
// so a kind names only what it sets.
struct VoucherKind {
    QString window{};        // class and object name: "frm_CashPaymentVoucher"
    VoucherForm form = VoucherForm::Cash;
    QString heading{};       // lbl_Caption; the caption is the heading after a blank
    QString menuKey{};       // the rights key: "mnuAccCPV"
    QString prefix{};        // "CP-"
    SerialRoutine serial = nullptr;
    QString remarksPrefix{}; // "CP.V.No. ": the proposed remarks, and an empty line remark's
    int searchKind = 0;      // frm_SearchWindowAccounts' kind
    QList<DataForm::Prerequisite> prerequisites{QStringLiteral("SessionInfo"), QStringLiteral("Accounts")};
    // The pattern's checks of a save in the kind's order: a bank voucher's bank account among the
    // required fields, a journal's balance, the amount rule.
    QList<frame::Check::Named> checks{frame::Check::Session, frame::Check::DateLimit, frame::Check::SessionStart,
                                      frame::Check::Number, frame::Check::Lines, frame::Check::AmountsUnchanged};
    // The typed side of a cash voucher ("Dr" a payment, "Cr" a receipt); the counter lines take
    // the other. A journal shows and stores every line with its own side.
    QString userSide{};
    bool linesByTitle = false; // the stored lines shown by account title (the cash receipt)
    // The net counter line's remarks when the voucher's remarks are blank.
    QString netRemarks{};
    QList<frame::LineColumn> columns{};
    DataForm::Options::Document::LineGrid grid{};
    // The header's captions (the session, unit, date and number as the standard header's), and
    // whether the date comes before the unit (then the remarks last).
    struct Labels {
        frame::StandardHeader::Captions header{};
        QString remarks = QStringLiteral("Remrarks :");
        QString accountNo = QStringLiteral("Acc. No.");
    } labels{};
    bool dateBeforeUnit = false;
    bool masterRemarksToLine = true; // typing the voucher remarks fills the line remark
    // The voucher remarks stored without carriage-return and line-feed pairs.
    bool remarksWithoutLineBreaks = false;
    bool updateWritesNumber = false; // an update writes the number shown again
    // The print: the style list choosing rpt_CashVoucherA or B (the typed side), or else (and
    // always for a bank voucher) rpt_JournalVoucher with every line. "Auto Print" stands after Print with the style list,
    // else after Close, or beside the totals.
    bool printStyles = true;
    bool styleList = true; // the style list is there (a bank voucher's plays no part)
    bool autoPrintBesideTotals = false;
    bool printsAfterUpdate = true;
    bool disablesMainWindow = true;
    bool patientInLineRemarks = false; // a printed line's remarks name its patient (bank receipts)
    QString printTitle{};                       // the report's title, and parameter 2 of "Style-1"
    QString dateText = QStringLiteral("Date: "); // before the date in parameter 2 of "Style-2"
    int zoom = 110;                             // the viewer's zoom on a wide screen
    QColor colour{};                            // the ground of the boxes, lists and grid cells
    QString background = QStringLiteral("reportGraphics");
    int height = 640; // the window's first height in pixels (a small grid, a lower window)
};

// The payment, the receipt and the journal (their descriptors).
VoucherKind CashPaymentKind();
VoucherKind CashReceiptKind();
VoucherKind JournalKind();

// A line's side as the database compares it.
using ledger::NormalSide;

// The design the voucher windows share, a document window over the ledger's Voucher and
// VoucherDetails: the header (session, business unit, remarks, date, the number with Go), the
// line entry (account number and title feeding each other with the account's session balance,
// the amount, a journal's side, the line remark), the line grid and its totals, the search window
// of the kind, the storage through the ledger's posting procedures (the typed lines and, for cash
// vouchers, the counter lines on the unit's cash account, one per line or one net line), the
// balance of journals, the amount rule of edits, and the prints. A window is its kind.
class AccountVoucherWindow : public DocumentForm {
    Q_OBJECT
public:
    explicit AccountVoucherWindow(VoucherKind kind, QWidget* parent = nullptr);

    QLineEdit* txt_RemarksMaster = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    ui::DataCombo* dbc_AccountTitle = nullptr;
    QLabel* lbl_Balance = nullptr;
    ui::AmountBox* txt_Amount = nullptr;
    QLineEdit* txt_RemarksDetail = nullptr;
    ui::AmountBox* txt_NetAmount = nullptr;
    // The journals.
    QComboBox* Cbo_DrorCr = nullptr;
    ui::AmountBox* txt_NetCredit = nullptr;
    // The bank vouchers.
    ui::DataCombo* dbc_BankAccount = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;

    const VoucherKind& kind() const { return kind_; }
    frame::LineModel* voucherLines() const { return lines(); }

protected:
    // The side a line is stored with and the side of its counter lines.
    QString userSide() const { return kind_.userSide; }
    QString counterSide() const { return NormalSide(kind_.userSide) == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr"); }
    // The account of the counter lines, or a refusal (db::SaveRefused) when it is not a Detail
    // account: the business unit's cash account (else gCashAccount).
    qint64 counterAccount(db::Connection& c);
    bool journal() const { return kind_.form == VoucherForm::Journal; }
    bool bank() const { return kind_.form == VoucherForm::Bank; }
    // A line's side as it is stored: the cash voucher's typed side, or the journal line's own.
    QString sideOf(const frame::Line& line) const;

    // ---- the pattern's hooks ----
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    void insertLines(db::Connection& c, qint64 key) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void clearRecord() override;
    void beforeWrite(db::Connection& c, bool adding) override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    QList<frame::Check> lineChecks() override;
    void completeLine(frame::Line& line) override;
    void startNew() override;
    QList<frame::Check> saveChecks() override;
    std::optional<report::PrintJob> printJob() override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;

private:
    VoucherKind kind_;
    blocks::CodeBlock* account_ = nullptr;
    blocks::CodeBlock* patient_ = nullptr; // the bank vouchers' MR # of a line
    search::SearchCaller search_{this};
    qint64 counterAccount_ = 0;
};

// The cash payment and cash receipt voucher windows.
class frm_CashPaymentVoucher : public AccountVoucherWindow {
    Q_OBJECT
public:
    explicit frm_CashPaymentVoucher(QWidget* parent = nullptr) : AccountVoucherWindow(CashPaymentKind(), parent) {}
};

class frm_CashReceiptVoucher : public AccountVoucherWindow {
    Q_OBJECT
public:
    explicit frm_CashReceiptVoucher(QWidget* parent = nullptr) : AccountVoucherWindow(CashReceiptKind(), parent) {}
};

class frm_JournalVoucher : public AccountVoucherWindow {
    Q_OBJECT
public:
    explicit frm_JournalVoucher(QWidget* parent = nullptr) : AccountVoucherWindow(JournalKind(), parent) {}
};

} // namespace vouchers
