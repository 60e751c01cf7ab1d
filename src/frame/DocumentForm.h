#pragma once

#include "frame/DataForm.h"
#include "frame/DocumentPosting.h"
#include "frame/LineModel.h"

#include <memory>

class QDateTimeEdit;
class QLineEdit;

namespace ui {
class DataCombo;
} // namespace ui

// Serialises the numbering of one number series in one session for the rest of the caller's
// transaction, so two workstations saving at once never read the same highest number. `table` is
// the header table the number is stored in, `series` the series within it: every kind of
// document drawing numbers from one series names the same series, so they share one lock (the
// voucher windows name their prefix, as the voucher serial procedures do). db::lockNumberSeries.
void LockDocumentNumbers(db::Connection& c, const QString& table, const QString& series, qint64 sessionId);

// The pattern of every document window: a header (number with Go, session, date, the window's
// fields), in documents with lines a line-entry row and the line grid over a line model, the
// buttons of the data windows with Print, the print style and Auto Print, the numbering, the save
// checks, and Save / Update / Delete each in one transaction with the posting step. A window
// lists its header fields and its line columns and gives its numbering, checks, posting and
// print job.
class DocumentForm : public DataForm {
    Q_OBJECT
public:
    QPushButton* cmd_GO = nullptr;
    QLineEdit* txt_VNo = nullptr;
    QLineEdit* txt_Code = nullptr; // the number's prefix, hidden
    ui::DataCombo* dbc_Session = nullptr;
    // A ui::DateBox, or a ui::DateTimeBox in documents dated to the second.
    QDateTimeEdit* dtp_Date = nullptr;
    // Documents that name a business unit (Options::document.businessUnitColumn).
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    // Documents with lines only.
    frame::LineGrid* Grid = nullptr;
    QPushButton* cmd_AddEntry = nullptr;
    QPushButton* cmd_ClearEntry = nullptr;

    void Go();
    void AddEntry();
    void ClearEntry();

protected:
    // Start from Options::forDocument(); the prerequisites are the tables in the window's order, a
    // table alone taking the system's message for it ("SessionInfo", "Accounts" ...).
    DocumentForm(const Options& options, QWidget* parent);
    ~DocumentForm() override;

    const Options::Document& document() const { return options().document; }
    frame::LineModel* lines() const { return lines_; }
    // The line-entry field that feeds a line column.
    void setLineEntry(const QString& column, QWidget* entry);
    // The number shown (without the prefix); 0 when it is not a number.
    qint64 number() const;
    QString defaultRemarks() const;
    qint64 sessionId() const;

    // ---- what a document window gives ----
    // The documents of the window's kind in the chosen session; default: the kind condition.
    db::Statement baseStatement() const override;
    // The header: by default the field table with the number, the session and the fixed values.
    qint64 insertRecord(db::Connection& c) override;
    // The highest number of the kind in the session + 1; default over the number column.
    virtual qint64 nextNumber(db::Connection& c, qint64 sessionId);
    // The key of the document with this number in the session; 0 when there is none.
    virtual qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number);
    // The lines: by default the stored line columns in the line table.
    virtual void loadLines(db::Connection& c, qint64 key);
    virtual void insertLines(db::Connection& c, qint64 key);
    virtual void deleteLines(db::Connection& c, qint64 key);
    virtual std::unique_ptr<DocumentPosting> createPosting() { return nullptr; }
    // The line entry: its check (message, focus, false), the values of a new line from the
    // entry fields (a window may complete them: an amount from quantity and rate), the totals.
    virtual bool checkLine() { return true; }
    virtual void completeLine(QVariantList& values) { Q_UNUSED(values); }
    virtual void recomputeTotals() {}

    DocumentPosting* posting();

private:
    frame::SlotParts layerSlot(frame::Slot slot) final;
    QList<QWidget*> layerArrange(QWidget* entry, const QList<frame::Slot>& placed) final;
    void layerComplete(frame::Layout& layout) final;
    QString layerFrameName() const final { return QStringLiteral("fra_Header"); }
    QList<frame::Check> layerChecks() const final;
    bool layerCheck(frame::Check::Named named) final;
    void layerButtons(int mode) final;
    void layerFields(int state) final;
    void layerShow(const db::RecordSet& record) final;
    void layerStartNew() final;
    void layerStartEdit() final;
    void layerFillCombos() final;
    void layerBrowsing() final;
    qint64 layerWrite(db::Connection& c, bool adding) final;
    void layerDeleteAt(db::Connection& c, qint64 key) final;
    bool layerRecordLocked() const final;
    bool lockedRecord(const db::RecordSet& record) const;
    // The lock asked again of the stored row at an update or a delete, inside its transaction.
    void refuseLocked(db::Connection& c, qint64 key) const;
    void gridDoubleClicked(int row);
    void rebuildEntry();
    QString lineKeyColumn() const;
    db::Statement kindRestricted(const QString& select, qint64 sessionId) const;
    bool entryEmpty() const;
    QWidget* firstLineField() const;

    frame::FieldTable entry_;
    QList<frame::LineColumn> lineColumns_;
    frame::LineModel* lines_ = nullptr;
    std::unique_ptr<DocumentPosting> posting_;
    QWidget* numberRow_ = nullptr;
    QWidget* entryFrame_ = nullptr;
};
