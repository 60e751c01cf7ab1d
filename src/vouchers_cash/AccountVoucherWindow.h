#pragma once

#include "frame/DocumentForm.h"
#include "search/SearchWindow.h"

#include <QColor>
#include <QStringList>

#include <optional>

class QLabel;
class QLineEdit;

namespace report {
struct PrintJob;
}

namespace vouchers {

// The serial routine of a voucher series (ledger::GetNextCPVNo and its siblings).
using SerialRoutine = int (*)(db::Connection&, int);

// The checks of a voucher's save; a kind lists the ones it makes, in its order.
enum class VoucherCheck {
    Session,      // "Please Select The Session"
    DateLimit,    // not after the session's end
    SessionStart, // not before the session's start
    Number,       // "Invalid or Missing V.No."
    Lines,        // "Sorry, Empty Detail Of Voucher Not Allowed...."
    Amounts,      // the amount rule of an update by a user other than user 1
};

// What one voucher window is: its names and texts, its number series, search kind and
// prerequisites, its lines and how they are stored, shown and printed, its checks and its look.
// The windows share everything else (AccountVoucherWindow). Every member has its initializer,
// so a kind names only what it sets.
struct VoucherKind {
    QString window{};        // class and object name: "frm_CashPaymentVoucher"
    QString heading{};       // lbl_Caption; the caption is the heading after a blank
    QString menuKey{};       // the rights key: "mnuAccCPV"
    QString prefix{};        // "CP-"
    SerialRoutine serial = nullptr;
    QString remarksPrefix{}; // "CP.V.No. ": the proposed remarks, and an empty line remark's
    int searchKind = 0;      // frm_SearchWindowAccounts' kind
    QList<DataForm::Prerequisite> prerequisites{QStringLiteral("SessionInfo"), QStringLiteral("Accounts")};
    QList<VoucherCheck> checks{VoucherCheck::Session, VoucherCheck::DateLimit, VoucherCheck::SessionStart,
                               VoucherCheck::Number,  VoucherCheck::Lines,     VoucherCheck::Amounts};
    // The typed side ("Dr" a payment, "Cr" a receipt); the counter lines take the other.
    QString userSide{};
    bool linesByTitle = false; // the stored lines shown by account title (the cash receipt)
    // The net counter line's remarks when the voucher's remarks are blank.
    QString netRemarks{};
    QString printTitle{};                       // the report's title, and parameter 2 of "Style-1"
    QString dateText = QStringLiteral("Date: "); // before the date in parameter 2 of "Style-2"
    int zoom = 110;                             // the viewer's zoom on a wide screen
    QColor colour{};                            // the ground of the boxes, lists and grid cells
    QString background = QStringLiteral("reportGraphics");
};

// The payment and the receipt (their descriptors).
VoucherKind CashPaymentKind();
VoucherKind CashReceiptKind();

// Reads a line's side as the database compares it ("DR" and "dr" are debits): "Dr" or "Cr".
QString NormalSide(const QString& side);

// The design the voucher windows share, a document window over the ledger's Voucher and
// VoucherDetails: the header (session, business unit, remarks, date, the number with Go), the
// line entry (account number and title feeding each other with the account's session balance,
// the amount, the line remark), the line grid and its total, the search window of the kind, the
// storage through the ledger's posting procedures (the typed lines and the counter lines on the
// unit's cash account, one per line or one net line), the amount rule of edits, and the prints.
// A window is its kind.
class AccountVoucherWindow : public DocumentForm {
    Q_OBJECT
public:
    explicit AccountVoucherWindow(VoucherKind kind, QWidget* parent = nullptr);

    QLineEdit* txt_RemarksMaster = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    ui::DataCombo* dbc_AccountTitle = nullptr;
    QLabel* lbl_Balance = nullptr;
    QLineEdit* txt_Amount = nullptr;
    QLineEdit* txt_RemarksDetail = nullptr;
    QLineEdit* txt_NetAmount = nullptr;

    const VoucherKind& kind() const { return kind_; }
    frame::LineModel* voucherLines() const { return lines(); }

protected:
    // The side a line is stored with and the side of its counter lines.
    QString userSide() const { return kind_.userSide; }
    QString counterSide() const { return NormalSide(kind_.userSide) == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr"); }
    // The account of the counter lines, or a refusal (db::SaveRefused) when it is not a Detail
    // account: the business unit's cash account (else gCashAccount).
    qint64 counterAccount(db::Connection& c);
    // A line's remark as it is stored: the proposed remarks of New replaced by the stored number's.
    QString storedRemarks(const QString& remarks) const;
    // Writes one line through the ledger's posting procedure, with its side.
    static void postLine(db::Connection& c, qint64 key, qint64 account, const QString& side, double amount,
                         const QString& remarks);
    // The user lines of the stored voucher: side and amount, in stored order.
    QList<double> storedAmounts(db::Connection& c, qint64 key) const;

    // ---- the pattern's hooks ----
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    void loadLines(db::Connection& c, qint64 key) override;
    void insertLines(db::Connection& c, qint64 key) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    void beforeWrite(db::Connection& c, bool adding) override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    bool checkLine() override;
    void completeLine(frame::Line& line) override;
    void startNew() override;
    void startEdit() override;
    QList<frame::Check> saveChecks() override;
    std::optional<report::PrintJob> printJob() override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;

private:
    void accountTyped(const QString& text);
    void accountChosen();
    QWidget* afterAccountNo() const;
    bool amountsUnchanged();

    VoucherKind kind_;
    search::SearchCaller search_{this};
    QString proposedRemarks_; // the remarks New proposed, with the number shown then
    QString stored_;          // the remarks of the number the save took ("CP.V.No. 43")
    QString written_;         // those of the save's earlier try, when it was tried again
    qint64 counterAccount_ = 0;
    bool typingAccount_ = false;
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

} // namespace vouchers
