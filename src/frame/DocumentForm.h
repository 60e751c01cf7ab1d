#pragma once

#include "frame/Navigation.h"
#include "platform/report/PrintRoutine.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace db {
class Connection;
}
namespace ui {
class DataCombo;
class DateBox;
class FlexGrid;
} // namespace ui

// The posting of one kind of document: it writes, rewrites and removes the ledger vouchers a
// document implies, inside the caller's transaction. False refuses the save, which is then
// rolled back as a whole.
class DocumentPosting {
public:
    virtual ~DocumentPosting() = default;
    virtual bool AddVoucher(db::Connection& c, qint64 documentId) = 0;
    virtual bool UpdateVoucher(db::Connection& c, qint64 documentId) = 0;
    virtual bool DeleteVoucher(db::Connection& c, qint64 documentId) = 0;
};

// Serialises the numbering of one number series in one session for the rest of the caller's
// transaction, so two workstations saving at once never read the same highest number. `table` is
// the header table the number is stored in, `series` the series within it: every kind of
// document drawing numbers from one series names the same series, so they share one lock (the
// voucher windows name their prefix, as the voucher serial procedures do). db::lockNumberSeries.
void LockDocumentNumbers(db::Connection& c, const QString& table, const QString& series, qint64 sessionId);

// The pattern of every document window: a header (number, session, date, the window's fields),
// in documents with lines a line-entry row and the line grid, the buttons New (Save / Update),
// Edit, Delete, Close (Cancel), Print, Search, navigation and Go, one mode, the prerequisite
// check, numbering, the save check, and Save / Update / Delete each in one transaction with the
// posting step. A window derives from it and gives its fields, lines, queries, checks, posting and
// print job.
class DocumentForm : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1, ModeNew = 2 };
    enum FieldState { FieldsEntry = 0, FieldsBrowse = 1, FieldsClear = 2 };
    // Which upper bound the save check puts on the date.
    enum DateLimit { DateUpToSessionEnd, DateUpToDailyDate };

    int FormMode() const { return mode_; }
    const NavigationState& navigation() const { return nav_; }
    const QString& rightsText() const { return rights_; }
    bool loaded() const { return loaded_; }

    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_Delete = nullptr;
    QPushButton* cmd_Close = nullptr;
    QPushButton* cmd_Print = nullptr;
    QPushButton* cmd_Search = nullptr;
    QPushButton* cmd_First = nullptr;
    QPushButton* cmd_Previous = nullptr;
    QPushButton* cmd_Next = nullptr;
    QPushButton* cmd_Last = nullptr;
    QPushButton* cmd_GO = nullptr;
    QLineEdit* txt_VNo = nullptr;
    QLineEdit* txt_Code = nullptr; // the number's prefix, hidden
    ui::DataCombo* dbc_Session = nullptr;
    ui::DateBox* dtp_Date = nullptr;
    QComboBox* Cbo_PrintStyle = nullptr;
    QCheckBox* chk_AutoPrint = nullptr;
    QStatusBar* stb_Message = nullptr;
    // Documents with lines only.
    ui::FlexGrid* Grid = nullptr;
    QPushButton* cmd_AddEntry = nullptr;
    QPushButton* cmd_ClearEntry = nullptr;

    void New();
    void Edit();
    void Delete();
    void Close();
    void Go();
    void Print();
    void AddEntry();
    void ClearEntry();
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    // Shows the document with this key (a search window's answer).
    void ShowKey(qint64 key);

protected:
    struct Options {
        QString tableName;
        QString keyColumn;
        QString menuKey;        // the window's rights; empty: a window without rights
        QString numberPrefix;   // "CP-": stored before the number, kept in txt_Code
        // The number series the documents draw from within tableName and the session, for the
        // numbering lock: the document kind ("SALES") where one table holds several series;
        // empty: numberPrefix (the voucher windows: "CP-"), or the whole table.
        QString numberSeries;
        QString remarksPrefix;  // "CP.V.No. "
        QString dateColumn;     // the header's date column
        QString readOnlyColumn; // "ReadOnly": documents written by a posting are locked
        QStringList prerequisites; // tables, in the window's order
        QStringList printStyles{QStringLiteral("Style-1"), QStringLiteral("Style-2")};
        int printStyleStart = 0;
        int printStyleAfterClear = -1; // the cash vouchers go back to their second style
        bool autoPrintDefault = false;
        bool hasLines = true;
        // Account vouchers and receipt books take the number again inside the save.
        bool renumberAtSave = true;
        // Account vouchers and receipt books start a new document on today's date.
        bool newOnToday = true;
        // Account vouchers print after an update as after a save.
        bool printAfterUpdate = true;
        DateLimit dateLimit = DateUpToSessionEnd;
        // The kinds named in the posting messages: "Sales", "Sales", "Sales".
        QString postingAddKind;
        QString postingUpdateKind;
        QString postingDeleteKind;
        // The grid's rows visible at once, while browsing and while entering.
        int browseRows = 17;
        int entryRows = 15;
    };

    DocumentForm(const Options& options, QWidget* parent);
    ~DocumentForm() override;

    // Where a window puts its header fields and its line-entry fields.
    QFormLayout* headerLayout() const { return headerLayout_; }
    QHBoxLayout* entryLayout() const { return entryLayout_; }
    const Options& options() const { return options_; }
    qint64 currentKey() const { return nav_.currentKey; }
    // The number shown (without the prefix); 0 when it is not a number.
    qint64 number() const;
    QString defaultRemarks() const;

    // What a window gives.
    virtual QString baseStatement(qint64 sessionId) const = 0;
    virtual QVariantList gridLayout() const { return {}; }
    virtual void fillCombos() {}
    virtual void showFields(const db::RecordSet& record) = 0;
    virtual void loadLines(qint64 key) {}
    virtual void clearFields() = 0;
    virtual void enableFields(bool enabled) = 0;
    virtual QWidget* firstField() const = 0;
    virtual void startNew() {} // the window's own defaults after the base's
    // The numbering query of the window's kind: highest number in the session + 1.
    virtual qint64 nextNumber(db::Connection& c, qint64 sessionId) = 0;
    // The key of the document with this number in the session; 0 when there is none.
    virtual qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) = 0;
    // The window's own save checks, after the session check (message, focus, false).
    virtual bool validate() { return true; }
    virtual qint64 insertDocument(db::Connection& c, qint64 number) = 0;
    virtual void updateDocument(db::Connection& c, qint64 key) = 0;
    virtual void deleteLines(db::Connection& c, qint64 key) {}
    virtual void insertLines(db::Connection& c, qint64 key) {}
    virtual void deleteDocument(db::Connection& c, qint64 key) = 0;
    // Inventory documents refuse a delete that other rows depend on (after their message).
    virtual bool refuseDelete(qint64 key) { return false; }
    virtual std::unique_ptr<DocumentPosting> createPosting() { return nullptr; }
    virtual std::optional<report::PrintJob> printJob() { return std::nullopt; }
    // Search through the window's search window; the answer is taken on the next activation.
    virtual void openSearch() {}
    virtual std::optional<qint64> takeSearchAnswer() { return std::nullopt; }
    // Lines.
    virtual bool checkLine() { return true; }   // message, focus, false when refused
    virtual void appendLine() {}                // the entry fields as one new grid row
    virtual void lineToEntry(int row) {}        // a grid row back into the entry fields
    virtual bool entryEmpty() const { return true; }
    virtual void clearEntry() {}
    virtual void enableEntry(bool enabled) {}
    virtual QWidget* firstEntryField() const { return nullptr; }
    virtual void recomputeTotals() {}

    DocumentPosting* posting();
    static QString cleanText(const QString& text);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void firstActivation();
    void navigate(qint64 move);
    void SetButtonState(int mode);
    void SetFieldState(int state);
    void ShowRecord();
    void placeGrid();
    void gridDoubleClicked(int row);
    bool saveCheck();
    void save();
    // One attempt at writing the entry in its own transaction; the key of the saved document.
    qint64 writeEntry(bool adding);
    qint64 sessionId() const;

    Options options_;
    int mode_ = ModeBrowse;
    bool activated_ = false;
    bool loaded_ = false;
    QString rights_;
    NavigationState nav_;
    std::unique_ptr<DocumentPosting> posting_;
    QFormLayout* headerLayout_ = nullptr;
    QFrame* entryFrame_ = nullptr;
    QHBoxLayout* entryLayout_ = nullptr;
};
