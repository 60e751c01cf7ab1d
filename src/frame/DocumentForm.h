#pragma once

#include "frame/DataForm.h"
#include "frame/DetailList.h"
#include "frame/DocumentPosting.h"
#include "frame/LineModel.h"

#include <QSet>
#include <QVariant>

#include <memory>
#include <optional>

class QDateTimeEdit;
class QLineEdit;

namespace ui {
class CellEditor;
class DataCombo;
} // namespace ui

namespace frame {

// One field of a document's line-entry row: the line column it feeds and its field. One field
// may feed two columns (a combo: its key to one, its title as shown to another). Every member
// has its initializer, so an entry names only what it sets.
struct LineEntry {
    QString column{};
    QWidget* field = nullptr;
    // Stays when the entry row is cleared, also after Add: the remark or the side of the next line.
    bool kept = false;
    // Stays when the record's fields are cleared too (another record shown, New, a Cancel): the
    // result entry's test category, which the clerk keeps from one booking to the next.
    bool keptAcrossRecords = false;
    // A value in it means the entry row is in use, so no line may be taken back into it.
    bool marksBusy = true;
    // No mode opens or shuts it: it stays open while browsing too (a purchase's expiry picker).
    bool alwaysOpen = false;
};

// The rows of a print of the document's own lines: one row for each line with its header's
// columns beside it. The header is read as h with the titles of its session (SessionTitle) and of
// its business unit (BusinessUnitTitle), its date and number columns, then `header`; the lines as
// d with the columns `lines` names, then the title or code of each catalogue entry a line column
// shows, under the column's name (as the default load reads it). The lines are those the document
// shows (its line condition), or with `everyRow` every row the line table holds for it; `values`
// are bound before the document's key; `order` is SQL over the lines as d and the columns by their
// names (empty: the lines' order).
struct LinePrint {
    QStringList header{};
    QStringList lines{};
    QVariantList values{};
    bool everyRow = false;
    QString order{};
};

// A document's print as the print style list picks it: per style, in the list's order, the layout
// opened, the statement of its rows with its values bound (or `rows`, a print of its lines), and
// the line under the title (the layout's parameter 2, after the company name; the letterhead
// footer is parameter 3). A print of one style prints it whatever the list shows, and so does a
// window without the list.
struct StyledPrint {
    QString layout{};
    QString sql{};
    QVariantList params{};
    QString subtitle{};
    std::optional<LinePrint> rows{};
};
struct PrintDescription {
    QString title{};
    QList<StyledPrint> styles{};
    int zoom = 100; // the viewer's zoom on a wide screen
};

// A total of the lines in a box of the window: the running total of a column over the lines
// `which` counts (rounded to 2 decimals after every line), or with `count` the number of lines.
struct LineTotal {
    QLineEdit* box = nullptr;
    QString column{};
    LineFilter which{};
    bool count = false;
};

} // namespace frame

// Serialises the numbering of one number series in one session for the rest of the caller's
// transaction, so two workstations saving at once never read the same highest number. `table` is
// the header table the number is stored in, `series` the series within it: every kind of
// document drawing numbers from one series names the same series, so they share one lock (the
// voucher windows name their prefix, as the voucher serial procedures do). db::lockNumberSeries.
void LockDocumentNumbers(db::Connection& c, const QString& table, const QString& series,
                         qint64 sessionId);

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
    // The in-grid editor of the lines' editable columns: open while entering, on a key or a
    // click; a cell stored moves the totals, past the first or the last cell the focus goes to
    // Save or Update.
    ui::CellEditor* txt_Grid = nullptr;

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
    // The line-entry row's fields, before the description: what each feeds, in the order a line
    // taken back fills them. The fields declared before with a line column (FieldSpec::line)
    // follow these, in the order declared.
    void setLineEntries(QList<frame::LineEntry> entries);
    // The boxes the pattern writes the lines' totals into whenever the lines change (a new
    // document's empty boxes stay empty until its first line).
    void setLineTotals(QList<frame::LineTotal> totals);
    // The parameter fields of a voucher's print: the company, "As On Date : " with the document's
    // date, and the letterhead footer.
    QVariantList asOnDateParameters() const;
    // The print job of a described print, the style chosen in the print style list.
    report::PrintJob describedPrint(const frame::PrintDescription& print) const;
    // The statement of a print of the document's lines (frame::LinePrint), for the record shown.
    db::Statement linePrintStatement(const frame::LinePrint& print) const;
    // Puts a line back into the entry row and out of the grid (refused while the entry row is in
    // use: "First Clear the above entry....").
    void takeLineBack(int line);
    // Removes a line from the grid.
    void deleteLine(int line);
    // Shows the rows as the document's lines: each row's columns by name, completed by
    // completeLine (a loadLines of the window's own reads its rows and hands them here).
    void showLines(db::RecordSet rows);
    // Appends a line of the window's own making (what Load brings in), completed by
    // completeLine; the totals follow.
    void addLine(frame::Line line);
    // A read-only list beside the lines (receipts, expense receipts), filled with the record
    // shown by its statement, emptied with the record; its grid is placed by the description.
    frame::DetailList* detailList(frame::DetailListSpec spec);
    // New proposes the remarks (the remarks prefix and the number) in `box`, a text box of the
    // window's; a save that takes another number than the one proposed rewrites a remark the
    // user left as proposed, so that it names the number stored.
    void proposeRemarksIn(QWidget* box) { remarksBox_ = box; }
    // Inside a new document's save with Options::document.numberTakenByInsert: the remarks prefix
    // when the remark New proposed is left as it was, the insert then storing it with the number it
    // takes; empty when the remark is the user's own.
    QString remarksNamingNumber() const { return remarksNamingNumber_; }
    // The same for the lines' remarks column: New proposes the remarks in its entry field, a line
    // added without a remark takes the remarks of the number shown, and a save writes a remark
    // New proposed and the user left so with the number it took (storedLineRemarks; the default
    // insert does so). Worked out anew by every try of a save, never by an update.
    void proposeRemarksInLines(const QString& column) { lineRemarksColumn_ = column; }
    QString storedLineRemarks(const QString& remarks) const;
    // The number shown (without the prefix); 0 when it is not a number.
    qint64 number() const;
    QString defaultRemarks() const;
    qint64 sessionId() const;
    // The session of the document shown (its sessionColumn); none without one.
    std::optional<qint64> recordSession() const;
    // The document a search window chose (its key), when it is one of those the window browses
    // (baseStatement: its session and kind); else "Sorry.. Voucher No Not Found..." and none, so
    // the document shown stays.
    std::optional<qint64> browsedChoice(std::optional<qint32> chosen);
    // Controls the amount-change setting (gAmountChangeInVouchers) governs in an edit, beside
    // the amounts: the date, a side. Edit opens them to every user under 0 and to the
    // administrator (user 1) alone under 1; any other setting leaves them as the entry opened them.
    void reserveOnEdit(const QList<QWidget*>& controls) { reservedOnEdit_ += controls; }
    // The setting keeps this user from changing a stored document's amounts (setting 1, a user
    // other than the administrator).
    static bool amountsReserved();
    // The lines hold what the record's lines held when it was shown, compared by these columns
    // (amounts to the ten-thousandth they are stored with), in any order: an edit that changed
    // none of them, no line of them added or left out.
    bool linesAsRead(const QStringList& columns) const;

    // ---- what a document window gives ----
    // The documents of the window's kind in the chosen session; default: the kind condition.
    db::Statement baseStatement() const override;
    // The header's masters, and those the lines name through their look-ups (a stay's charges,
    // a voucher's accounts, a booking's tests): each key a line names that the lines as read did
    // not name already. The products are the product lock's (db::lockRows), not held here.
    QList<frame::NamedMaster> namedMasters(bool adding) const override;
    // The header: by default the field table with the number, the session and the fixed values.
    qint64 insertRecord(db::Connection& c) override;
    // The highest number of the kind in the session + 1; default over the number column.
    virtual qint64 nextNumber(db::Connection& c, qint64 sessionId);
    // The key of the document with this number in the session (the number with its prefix,
    // as the insert stores it); 0 when there is none.
    virtual qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number);
    // The lines. The load reads the stored columns of the line table with the titles and codes
    // the columns show (`LineColumn::shows`, through a join), the document's rows of it
    // (`lineCondition`), in the line order. The insert writes each line's stored columns (a
    // number as a number, 0 when empty), then the rows the window writes beside it
    // (writeLineRows). The delete removes every line of the document; inside an update, with a
    // line key column, exactly the lines read, and of those not the lines the update leaves as
    // they were read, which keep their rows and keys (the insert passes them by, and writes the
    // rows beside them again as it does for every line).
    virtual void loadLines(db::Connection& c, qint64 key);
    // The moves read the record's lines with it, for the default loadLines; false for a window
    // that loads its lines otherwise.
    virtual bool linesReadByMoves() const { return true; }
    virtual void insertLines(db::Connection& c, qint64 key);
    virtual void deleteLines(db::Connection& c, qint64 key);
    // Inside the save's transaction, right after the default insert wrote a line (with its new
    // key when the lines have a key column, else 0): the rows the document keeps beside each line
    // (an inventory document's stock row). They go in deleteLines, which a window that writes
    // them extends before the lines are deleted.
    virtual void writeLineRows(db::Connection& c, qint64 key, const frame::Line& line,
                               qint64 lineKey) {
        Q_UNUSED(c);
        Q_UNUSED(key);
        Q_UNUSED(line);
        Q_UNUSED(lineKey);
    }
    virtual std::unique_ptr<DocumentPosting> createPosting() { return nullptr; }
    // The line entry: its checks, in the window's order (the checks of a save, `frame::Check`,
    // each with its message, focus, title and icon), then a new line from the entry fields, which
    // the window may complete (an amount from quantity and rate, the document's remarks for an
    // empty remark); loaded lines pass through completeLine too. acceptLine is the last step
    // before the line joins the others: a document that stores each line as it is entered stores
    // it there (and its key into it); false keeps it out.
    virtual QList<frame::Check> lineChecks() { return {}; }
    virtual void completeLine(frame::Line& line) { Q_UNUSED(line); }
    virtual bool acceptLine(frame::Line& line) {
        Q_UNUSED(line);
        return true;
    }
    // After the pattern has written the line totals: the totals of the window's own (a gross
    // amount from the total and an expense).
    virtual void recomputeTotals() {}
    // A double-click on a line while entering; default: the line is taken back.
    virtual void lineChosen(int line) { takeLineBack(line); }
    // Go while a document is entered (Options::document.goesWhileEntering): fills it from
    // another document.
    virtual void goWhileEntering() {}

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
    void layerEditStarted() final;
    void layerBrowsing() final;
    qint64 layerWrite(db::Connection& c, bool adding) final;
    void layerDeleteAt(db::Connection& c, qint64 key) final;
    bool layerRecordLocked() const final;
    // The session box's for a new document, the record's own session for the document shown;
    // none where the documents keep no session (an empty sessionColumn).
    std::optional<qint64> layerSession(bool adding) const final;
    bool layerEntersSession() const final { return !document().sessionColumn.isEmpty(); }
    bool layerUnchanged(db::Connection& c, qint64 key) final;
    bool lockedRecord(const db::RecordSet& record) const;
    // The lock asked again of the stored row at an update or a delete, inside its transaction.
    void refuseLocked(db::Connection& c, qint64 key) const;
    void linesChanged(bool writeTotals);
    void applyFirstRow(const Options::Document::FirstRow& rule);
    void lineAppended(bool typed);
    void rebuildEntry();
    QWidget* lineEntryRow(QList<QWidget*>& stops);
    QString lineKeyColumn() const;
    db::Statement kindRestricted(const QString& select, qint64 sessionId) const;
    bool entryEmpty() const;
    QList<QWidget*> keptEntries() const;
    QWidget* firstLineField() const;
    void makeCellEditor();
    db::Statement linesStatement(qint64 key) const;
    // The lines of the record whose key `key` gives (a value, or an expression of the move's).
    db::Statement linesOf(const db::Statement& key, bool numbered) const;
    std::function<db::Statement(const QString& key)> layerLines() const override;
    // Adds to `columns` the title or code each catalogue entry shows in a line column; the joins.
    QString shownColumnJoins(QStringList& columns) const;
    QStringList storedLineColumns() const;
    // A line's stored columns as the insert writes them.
    QVariantList storedLineValues(const frame::Line& line) const;
    static QStringList storedTexts(const QVariantList& values);
    // The keys of the lines read that an update leaves as they were read (key column, stored
    // columns alike); none outside an edit or without a line key column among the lines.
    QSet<qint64> keptLineKeys() const;
    // The line table's own columns of the lines (their key, the stored columns), and the read of
    // them alone: what an edit compares with what it showed.
    QStringList imagedLineColumns() const;
    db::Statement storedLinesStatement(qint64 key) const;

    frame::FieldTable entry_;
    QList<frame::LineEntry> entries_;
    QList<frame::LineTotal> totals_;
    QList<frame::LineColumn> lineColumns_;
    frame::LineModel* lines_ = nullptr;
    std::unique_ptr<DocumentPosting> posting_;
    QWidget* numberRow_ = nullptr;
    QWidget* entryFrame_ = nullptr;
    QList<QWidget*> entryStops_;
    QWidget* remarksBox_ = nullptr;
    QString proposedRemarks_;
    QString remarksNamingNumber_;
    QString lineRemarksColumn_;
    QString linesProposed_; // the line remarks New proposed, with the number shown then
    // The line keys the record's lines were read with (Options::Document::lineIdColumn).
    QList<qint64> readLineKeys_;
    // The record's lines as they were shown (linesAsRead).
    QList<frame::Line> readLines_;
    // The lines as they were read to be shown, as stored (frame::storedRows), and the document
    // they were read for; none before a document's lines were read.
    std::optional<std::pair<qint64, QStringList>> shownLines_;
    QList<QWidget*> reservedOnEdit_;
    mutable qint64 openingSession_ = 0; // Options::document.browsesOpeningSession
    QList<frame::DetailList*> detailLists_;
};
