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
    BusinessUnit, // "Please Select The Business Unit"
    BankAccount,  // "Bank Account is Missing..." (the bank vouchers)
    DateLimit,    // not after the session's end
    SessionStart, // not before the session's start
    Number,       // "Invalid or Missing V.No."
    Lines,        // "Sorry, Empty Detail Of Voucher Not Allowed...."
    Balance,      // the debits equal the credits (the journals)
};

// Which stored lines a voucher window shows and so writes back at an update.
enum class ShownLines {
    UserSide,     // the lines of the typed side, without the counter lines on the cash account
    Every,        // every line (the journals)
    ButBankSide,  // every line but those on the voucher's bank account on the bank's side
};

// What one voucher window of the six is: its names and texts, its number series, search kind
// and prerequisites, its lines and how they are stored, shown and printed, its checks and its
// look. The windows share everything else (AccountVoucherWindow). Every member has its
// initializer, so a kind names only what it sets.
struct VoucherKind {
    QString window{};        // class and object name: "frm_CashPaymentVoucher"
    QString caption{};       // the window's title: " Cash Payment Voucher"
    QString heading{};       // lbl_Caption: "Cash Payment Voucher"
    QString menuKey{};       // the rights key: "mnuAccCPV"
    QString prefix{};        // "CP-"
    SerialRoutine serial = nullptr;
    QString remarksPrefix{}; // "CP.V.No. ": the proposed remarks, and an empty line remark's
    int searchKind = 0;      // frm_SearchWindowAccounts' kind
    QList<DataForm::Prerequisite> prerequisites{};
    QList<VoucherCheck> checks{};
    // A cash or bank voucher's typed side ("Dr" a payment, "Cr" a receipt); its counter lines
    // take the other. Empty: a journal, each line with its own side and no counter line.
    QString userSide{};
    ShownLines shown = ShownLines::UserSide;
    bool linesByTitle = false; // the stored lines shown by account title (the cash receipt)
    // The net counter line's remarks when the voucher's remarks are blank.
    QString netRemarks{};
    QList<frame::LineColumn> columns{};
    DataForm::Options::Document::LineGrid grid{};
    // The print: the style list ("Style-1", "Style-2"; empty: none). With `stylesChoose` the
    // style chooses rpt_CashVoucherA or rpt_CashVoucherB and the typed lines print; otherwise
    // rpt_JournalVoucher prints every line. Every showing selects `styleAfterClear` (-1: none).
    QStringList styles{};
    bool stylesChoose = false;
    int styleAfterClear = -1;
    QString printTitle{};
    QString dateText = QStringLiteral("As On Date : "); // before the date in parameter 2
    int zoom = 110;                                      // the viewer's zoom on a wide screen
    bool printsAfterUpdate = true;
    // The header's captions and the tab order through it.
    struct Labels {
        QString session = QStringLiteral("Session :");
        QString unit = QStringLiteral("Business Unit :");
        QString date = QStringLiteral("Date :");
        QString number = QStringLiteral("V.No :");
        QString remarks = QStringLiteral("Remrarks :");
        QString accountNo = QStringLiteral("Acc. No.");
    } labels{};
    bool remarksAfterUnit = true;    // the voucher remarks come right after the unit, else after Go
    bool masterRemarksToLine = true; // typing the voucher remarks fills the line remark
    // The voucher remarks are stored without carriage-return and line-feed pairs.
    bool remarksWithoutLineBreaks = false;
    bool updateWritesNumber = false; // an update writes the number shown again
    // The ground of the boxes, lists and grid cells (invalid: the system's); the picture.
    QColor colour{};
    QString background = QStringLiteral("reportGraphics");
    bool searchWhenEmpty = false;
    bool disablesMainWindow = true;
};

// Reads a line's side as the database compares it ("DR" and "dr" are debits): "Dr" or "Cr".
QString NormalSide(const QString& side);

// The design the six voucher windows share, a document window over the ledger's Voucher and
// VoucherDetails: the header (session, business unit, date, the number with Go, remarks), the
// line entry (account number and title feeding each other with the account's balance, the
// amount, the line remark), the line grid and its totals, the search window of the kind, the
// storage through the ledger's procedures (the typed lines and, for cash and bank vouchers, the
// counter lines, one per line or one net line), the amount rule of edits, and the prints. A
// form (cash, journal, bank) adds its controls and lays the window out with finish(); a window
// is its kind.
class AccountVoucherWindow : public DocumentForm {
    Q_OBJECT
public:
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
    AccountVoucherWindow(VoucherKind kind, QWidget* parent);

    // Lays the window out, once the form's controls exist: the header rows, the entry row's
    // cells (after the account title and its balance), the row under the grid, and what the
    // entry fields feed beyond the account, amount and remark.
    struct Finish {
        QList<frame::Row> header;
        frame::Row entryAfterTitle;   // between the balance and the amount (the bank's MR#)
        frame::Row entryAfterAmount;  // between the amount and the remark (the journal's side)
        frame::Row totals;
        QList<frame::LineEntry> entries;
        QList<frame::LineTotal> lineTotals;
        QList<frame::Layout::TabAfter> tabAfter;
        QWidget* afterNew = nullptr;  // the focus after New (default: the date)
    };
    void finish(Finish f);
    // The header's cells of the session, unit, date and number, and of the remarks.
    frame::Cell sessionCell() const;
    frame::Cell unitCell() const;
    frame::Cell dateCell() const;
    frame::Cell numberCell() const;
    frame::Cell remarksCell() const;

    // ---- what a form changes ----
    // The side a line is stored with: the kind's typed side, or the line's own (journals).
    virtual QString sideOf(const frame::Line& line) const;
    // The account of the counter lines, or a refusal (db::SaveRefused) when it is not a Detail
    // account: the business unit's cash account (else gCashAccount).
    virtual qint64 counterAccount(db::Connection& c);
    // The patient a line is for (0: none).
    virtual qint64 patientOf(const frame::Line& line) const;
    // A check only a form makes (the bank account); nothing when the form has none.
    virtual std::optional<frame::Check> formCheck(VoucherCheck check);
    // The controls the amount rule locks for a user other than user 1 when a voucher is edited.
    virtual QList<QWidget*> amountControls() const;
    // The lines read into the grid: columns of the line columns' names, plus DrOrCr.
    virtual db::Statement shownLines(qint64 key) const;
    // The remarks printed with the voucher and each line's (every-line prints), as SQL over the
    // header v and the line d, with their values.
    virtual db::Statement printedRemarks() const;
    virtual QString printedLineRemarks() const;

    // The voucher remarks as typed (before line breaks are taken out for storing).
    QString typedRemarks() const;
    // A line's remark as it is stored: the proposed remarks of New replaced by the stored number's.
    QString storedRemarks(const frame::Line& line) const;
    // Writes one line through the ledger's procedure, with its side.
    static void postLine(db::Connection& c, qint64 key, qint64 account, const QString& side, double amount,
                         const QString& remarks, qint64 patient);

    // ---- the pattern's hooks ----
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    void loadLines(db::Connection& c, qint64 key) override;
    void insertLines(db::Connection& c, qint64 key) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    qint64 insertRecord(db::Connection& c) override;
    void updateRecord(db::Connection& c, qint64 key) override;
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
    void accountTyped();
    void accountChosen();
    void afterAccountList();
    bool amountsUnchanged();
    bool isDuplicate();

    VoucherKind kind_;
    search::SearchCaller search_{this};
    QString proposedRemarks_; // the remarks New proposed, with the number shown then
    QString typedRemarks_;    // the voucher remarks as typed, taken before a write
};

} // namespace vouchers
