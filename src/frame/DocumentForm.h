#pragma once

#include "frame/DataForm.h"
#include "frame/DocumentPosting.h"
#include "frame/LineModel.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFormLayout;
class QFrame;
class QHBoxLayout;
class QLineEdit;

namespace report {
struct PrintJob;
}
namespace ui {
class DataCombo;
class DateBox;
} // namespace ui

// Serialises the numbering of one number series in one session for the rest of the caller's
// transaction, so two workstations saving at once never read the same highest number. `table` is
// the header table the number is stored in, `series` the series within it: every kind of
// document drawing numbers from one series names the same series, so they share one lock (the
// voucher windows name their prefix, as the voucher serial procedures do). db::lockNumberSeries.
void LockDocumentNumbers(db::Connection& c, const QString& table, const QString& series, qint64 sessionId);

// The pattern of every document window: a header (number with Go, session, date, the window's
// fields), in documents with lines a line-entry row and the line grid over a line model, the
// buttons of the data windows plus Print, the numbering, the save check, and Save / Update /
// Delete each in one transaction with the posting step. A window lists its header fields and its
// line columns and gives its numbering, checks, posting and print job.
class DocumentForm : public DataForm {
    Q_OBJECT
public:
    // Which upper bound the save check puts on the date.
    enum DateLimit { DateUpToSessionEnd, DateUpToDailyDate, DateNoUpperLimit };

    QPushButton* cmd_Print = nullptr;
    QPushButton* cmd_GO = nullptr;
    QLineEdit* txt_VNo = nullptr;
    QLineEdit* txt_Code = nullptr; // the number's prefix, hidden
    ui::DataCombo* dbc_Session = nullptr;
    // A ui::DateBox, or a ui::DateTimeBox in documents dated to the second.
    QDateTimeEdit* dtp_Date = nullptr;
    QComboBox* Cbo_PrintStyle = nullptr;
    QCheckBox* chk_AutoPrint = nullptr;
    // Documents with lines only.
    frame::LineGrid* Grid = nullptr;
    QPushButton* cmd_AddEntry = nullptr;
    QPushButton* cmd_ClearEntry = nullptr;

    void Go();
    void Print();
    void AddEntry();
    void ClearEntry();

    // The table's prerequisites are the tables in the window's order; a table alone takes the
    // system's message for it ("SessionInfo", "Accounts" ...).
    struct Options : Table {
        QString numberColumn;   // the header's number column
        QString numberPrefix;   // "CP-": stored before the number, kept in txt_Code
        // The number series the documents draw from within tableName and the session, for the
        // numbering lock: the document kind ("SALES") where one table holds several series;
        // empty: numberPrefix (the voucher windows: "CP-"), or the whole table.
        QString numberSeries;
        QString remarksPrefix;  // "CP.V.No. "
        QString sessionColumn = QStringLiteral("SessionID");
        QString dateColumn;     // the header's date column
        // The labels of the number, session and date rows.
        QString numberLabel = QStringLiteral("V.No.");
        QString sessionLabel = QStringLiteral("Session");
        QString dateLabel = QStringLiteral("Date");
        // The window's kind among the rows of its table, as SQL over the table's own columns
        // (written by the window, never typed): "Type = 'SALES'".
        QString kindCondition;
        // Columns the insert writes with fixed values besides the fields: {"Type", "SALES"}.
        QList<frame::ColumnValue> fixedValues;
        QString readOnlyColumn; // "ReadOnly": documents written by a posting are locked
        QStringList printStyles{QStringLiteral("Style-1"), QStringLiteral("Style-2")};
        int printStyleStart = 0;
        int printStyleAfterClear = -1; // the cash vouchers go back to their second style
        bool autoPrintDefault = false;
        // Account vouchers and receipt books start a new document on today's date.
        bool newOnToday = true;
        // Account vouchers print after an update as after a save.
        bool printAfterUpdate = true;
        DateLimit dateLimit = DateUpToSessionEnd;
        // Documents that record a moment (birth and death cards): the date column holds the
        // date and time to the second, a new document starts now.
        bool dateWithTime = false;
        // Only documents of the working date may be changed, unless the setting allows
        // back-dated changes; false: documents that may be changed whatever their date.
        bool backDateLock = true;
        // Documents never deleted from their window: Delete stays disabled in every mode.
        bool deletable = true;
        // The session box shows the session of the documents browsed and is never chosen.
        bool sessionFixed = false;
        // After a save the look-up combos are filled again (what other workstations stored
        // meanwhile appears) before the document is shown.
        bool reloadCombosAfterSave = false;
        bool checkReferences = false; // inventory documents: TableRelationships before a delete
        // The kinds named in the posting messages: "Sales", "Sales", "Sales".
        QString postingAddKind;
        QString postingUpdateKind;
        QString postingDeleteKind;
        // The lines: their table, the header key column there (default: the key column), the
        // order they are read in, and their columns. No columns: a document of one record.
        QString lineTable;
        QString lineKeyColumn;
        QString lineOrder;
        QList<frame::LineColumn> lines;
        // Grid rows visible at once, while browsing and while entering.
        int browseRows = 17;
        int entryRows = 15;
    };

protected:
    DocumentForm(const Options& options, QWidget* parent);
    ~DocumentForm() override;

    // Where a window puts its header fields and its line-entry fields.
    QFormLayout* headerLayout() const { return headerLayout_; }
    QHBoxLayout* entryLayout() const { return entryLayout_; }
    const Options& document() const { return document_; }
    frame::LineModel* lines() const { return lines_; }
    // The line-entry field that feeds a line column (the column's `entry`, for fields made
    // after the pattern).
    void setLineEntry(const QString& column, QWidget* entry);
    // The number shown (without the prefix); 0 when it is not a number.
    qint64 number() const;
    QString defaultRemarks() const;
    qint64 sessionId() const;

    // ---- what a window gives ----
    // The documents of the window's kind in the chosen session; default: the kind condition.
    db::Statement baseStatement() const override;
    virtual void startNew() {} // the window's own defaults after the pattern's
    // The window's own locks of an edit started, after the pattern's field states.
    virtual void startEdit() {}
    // Inside the save's transaction, after the document, its lines and its posting are written
    // (a log entry); inside the delete's, before anything is removed.
    virtual void afterWrite(db::Connection& c, qint64 key, bool adding) {
        Q_UNUSED(c); Q_UNUSED(key); Q_UNUSED(adding);
    }
    virtual void beforeDelete(db::Connection& c, qint64 key) { Q_UNUSED(c); Q_UNUSED(key); }
    // The highest number of the kind in the session + 1; default over the number column.
    virtual qint64 nextNumber(db::Connection& c, qint64 sessionId);
    // The key of the document with this number in the session; 0 when there is none.
    virtual qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number);
    // The header: by default the field table with the number and the session.
    virtual qint64 insertDocument(db::Connection& c, qint64 number);
    virtual void updateDocument(db::Connection& c, qint64 key) { updateRecord(c, key); }
    virtual void deleteDocument(db::Connection& c, qint64 key) { deleteRecord(c, key); }
    // The lines: by default the stored line columns in the line table.
    virtual void loadLines(db::Connection& c, qint64 key);
    virtual void insertLines(db::Connection& c, qint64 key);
    virtual void deleteLines(db::Connection& c, qint64 key);
    virtual std::unique_ptr<DocumentPosting> createPosting() { return nullptr; }
    virtual std::optional<report::PrintJob> printJob();
    // The line entry: its check (message, focus, false), the values of a new line from the
    // entry fields (a window may complete them: an amount from quantity and rate), the totals.
    virtual bool checkLine() { return true; }
    virtual void completeLine(QVariantList& values) { Q_UNUSED(values); }
    virtual void recomputeTotals() {}

    DocumentPosting* posting();

private:
    static DataForm::Options coreOptions(const Options& options);
    void layerButtons(int mode) override;
    void layerFields(int state) override;
    void layerShow(const db::RecordSet& record) override;
    void layerStartNew() override;
    void layerStartEdit() override;
    void layerLoaded() override;
    void layerBrowsing() override;
    bool layerSaveCheck() override;
    qint64 layerWrite(db::Connection& c, bool adding) override;
    void layerSaved(bool adding) override;
    void layerDeleteAt(db::Connection& c, qint64 key) override;
    bool retryOnDuplicate() const override { return true; }
    bool layerRecordLocked() const override;
    bool lockedRecord(const db::RecordSet& record) const;
    // The lock asked again of the stored row at an update or a delete, inside its transaction.
    void refuseLocked(db::Connection& c, qint64 key) const;
    void gridDoubleClicked(int row);
    void rebuildEntry();
    QString lineKeyColumn() const;
    db::Statement kindRestricted(const QString& select, qint64 sessionId) const;
    bool entryEmpty() const;
    void clearEntry();
    void enableEntry(bool enabled);
    QWidget* firstEntryField() const;

    Options document_;
    frame::FieldTable entry_;
    frame::LineModel* lines_ = nullptr;
    std::unique_ptr<DocumentPosting> posting_;
    QFormLayout* headerLayout_ = nullptr;
    QFrame* entryFrame_ = nullptr;
    QHBoxLayout* entryLayout_ = nullptr;
};
