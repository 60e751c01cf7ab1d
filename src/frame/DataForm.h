#pragma once

#include "frame/EntryImage.h"
#include "frame/FieldDeclaration.h"
#include "frame/FieldGroup.h"
#include "frame/FieldTable.h"
#include "frame/FormLayout.h"
#include "frame/Formulas.h"
#include "frame/LineModel.h"
#include "frame/LookupCatalogue.h"
#include "frame/Navigation.h"
#include "frame/SaveChecks.h"
#include "frame/SaveFlow.h"
#include "platform/db/LockedRow.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <stdexcept>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QStatusBar;

namespace db {
class Connection;
}
namespace report {
struct PrintJob;
}

// What every data window shares, the master windows and the document windows alike: the mode
// and its button table with the rights words, the field states, one record shown at a time and
// the moves through the table, New / Edit / Delete / Cancel / Close with their questions and
// refusals, the prerequisites, the ordered save checks, each write in one transaction, printing,
// and the window's layout, tab order, Enter, Esc and focus built from its description
// (frame::Layout). MasterDataForm and DocumentForm are thin layers over it; a window gives its
// fields, its description, statements, checks and messages through the hooks below.
class DataForm : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1, ModeNew = 2 };
    enum FieldState { FieldsEntry = 0, FieldsBrowse = 1, FieldsClear = 2 };
    // The rights words of the window's rights text.
    enum Right { RightAddNew = 1, RightEdit = 2, RightDelete = 4, RightPrint = 8 };

    int FormMode() const { return mode_; }
    // A record is being entered (New or Edit), not browsed.
    bool entering() const { return FormMode() != ModeBrowse; }
    const NavigationState& navigation() const { return nav_; }
    const QString& rightsText() const { return rights_; }
    bool may(Right right) const { return (rightFlags_ & right) != 0; }

    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_Delete = nullptr;
    QPushButton* cmd_Close = nullptr;
    QPushButton* cmd_First = nullptr;
    QPushButton* cmd_Previous = nullptr;
    QPushButton* cmd_Next = nullptr;
    QPushButton* cmd_Last = nullptr;
    QPushButton* cmd_Search = nullptr;
    // Windows that print.
    QPushButton* cmd_Print = nullptr;
    QComboBox* Cbo_PrintStyle = nullptr;
    QCheckBox* chk_AutoPrint = nullptr;
    QStatusBar* stb_Message = nullptr;

    // The buttons' actions, as their handlers run them.
    void New();
    void Edit();
    void Delete();
    void Close();
    void Print();
    void Search();
    void MoveFirst() { moveTo(Move::First); }
    void MovePrevious() { moveTo(Move::Previous); }
    void MoveNext() { moveTo(Move::Next); }
    void MoveLast() { moveTo(Move::Last); }
    void moveTo(Move move);
    // Shows the record with this key (a search window's choice, a grid click); only while
    // browsing.
    void ShowKey(qint64 key);
    bool loaded() const { return loaded_; }
    // Runs `work`, reporting a database error as an unexpected one ("An error occurred while
    // ..."); false when it failed.
    bool guarded(const QString& action, const std::function<void()>& work);
    // A block of fields the window shares with others (the patient block), taken through every
    // step of the record after the field table; `fields` are the block's own columns of the
    // window's record (the patient's number), which join the field table in their place, after
    // the fields declared before the block was made.
    void addGroup(frame::FieldGroup* group, const QList<frame::Field>& fields = {}) {
        groups_ << group;
        fields_.append(fields);
    }

    // The window's description as it was built, and the tab order it gives (exceptions applied).
    const frame::Layout& description() const { return layout_; }
    QList<QWidget*> describedTabOrder() const { return tabOrder_; }

    // A question the window asks, as it asks it.
    struct Question {
        QString text;
        QString title;
        ui::MessageIcon icon;
        ui::MessageAnswer preset;
    };
    // A parent table that must hold rows before the window can be used, and the message that
    // closes the window when it holds none ("No Region is Defined. Please First Make At least
    // One Region."). A table alone takes the system's message for it ("SessionInfo" ...).
    struct Prerequisite {
        Prerequisite(const QString& table, const QString& message)
            : table(table), message(message) {}
        Prerequisite(const QString& table); // NOLINT: a table name stands for its standard message
        Prerequisite(const char* table) : Prerequisite(QString::fromLatin1(table)) {} // NOLINT
        QString table;
        QString message;
    };
    // The session, the working date and at least one party, whose absence the windows that post
    // a patient's document name as a missing account: what those windows ask before they open.
    static QList<Prerequisite> PatientDocumentPrerequisites();

    // Which upper bound a document's date check puts on the date.
    enum DateLimit { DateUpToSessionEnd, DateUpToDailyDate, DateNoUpperLimit };

    // Everything a window says of itself besides its fields and description. As it is made it
    // holds the texts and questions of the master windows; a document window starts from
    // Options::forDocument().
    struct Options {
        static Options forDocument();

        QString tableName;
        QString keyColumn;
        // The menu key whose rights the window obeys; empty for a window open to everyone.
        QString menuKey;
        QList<Prerequisite> prerequisites;
        frame::AuditColumns audit;

        // False for a window that only changes records that exist (a package's contents): New
        // stays disabled while browsing, and cmd_New serves only as Update.
        bool newRecords = true;
        bool navigationButtons = false;
        bool searchButton = false;
        // Search stays enabled while browsing with no record (the document windows).
        bool searchWhenEmpty = false;
        // False: the Search button is there but stays disabled (a window with nothing to search).
        bool searchEnabled = true;
        // Save and Update are both New's button, which keeps the state the ADD NEW right gives it
        // while browsing: an edit is stored only by a user who may also add.
        bool updateNeedsAddNew = false;
        QString loadingText = QStringLiteral("Please Wait while loading Previously Feeded data...");
        // The record counter: "%1" the position, "%2" the count; while entering "%1" the new count.
        QString counterText = QStringLiteral("Record(s) : %1/%2");
        QString newCounterText = QStringLiteral("New Record:%1/%1");
        // Edit or Delete with no record shown: "Please Select The Proper Record." under this.
        QString noRecordTitle = QStringLiteral("Out of Bound");
        Question editQuestion{QStringLiteral("Are you sure you want to Edit this Record..."),
                              QStringLiteral("Edit Confirmation"), ui::MessageIcon::Information,
                              ui::MessageAnswer::Yes};
        Question cancelQuestion{QStringLiteral("Do you want to Cancel Current Operation"),
                                QStringLiteral("Cancel Confirmation"), ui::MessageIcon::Critical,
                                ui::MessageAnswer::Yes};
        // An empty cancel question: Cancel asks nothing.
        // A confirmed cancel shows the newest record (master windows) or the one shown before.
        bool cancelShowsNewest = true;
        // A confirmed cancel fills the look-up combos again first (with the loading text) with
        // their starting choices, so that the entry starts over from what other workstations
        // have stored meanwhile.
        bool cancelReloadsCombos = false;
        // After a save the look-up combos are filled again (a patient registered on the way,
        // what other workstations stored meanwhile) before the record is shown.
        bool reloadCombosAfterSave = false;
        // The titles of a repeated value and of closing with an open entry.
        QString duplicateTitle = QStringLiteral("Repetation Discouraged");
        QString openEntryTitle = QStringLiteral("Save Validation");
        // A new record refused by a unique index (a number or code another workstation took
        // meanwhile) is written once more: its number and codes are taken again.
        bool retryOnDuplicate = false;
        // Delete asks TableRelationships first; false: the window's own checks are its only ones
        // (or it asks CheckReferences itself, among them).
        bool checkReferences = true;
        // Records a delete never removes (rows the program's own windows and reports need):
        // refused with `message` (critical, "Delete Confirmation") before anything else is asked.
        struct Fixed {
            std::function<bool(qint64)> is;
            QString message;
        };
        std::optional<Fixed> fixedRecords{};
        // Tables whose rows name a record by its key: a record still named is kept, with the
        // message of the first table naming it (after TableRelationships, before refuseDelete).
        struct UsedIn {
            QString table;
            QString column;
            QString message;
        };
        QList<UsedIn> usedIn{};
        // A record stored without a code (none, or 0) is given the next one: Edit proposes it, the
        // update takes it again under the lock and writes it. false: such a record keeps none,
        // and the code field's `required` refuses its update.
        bool codeGivenAtEdit = false;
        // A record asked for by its key (a search window's choice) that the browsed records do
        // not hold shows no record at all, its key and position 0, so Edit and Delete ask for a
        // proper one. false: the nearest record is shown, as after another workstation deleted it.
        bool choiceOutsideShowsNone = false;
        // The main window is disabled while a record is written or deleted; false: it stays
        // usable (windows whose description says so).
        bool disablesMainWindow = true;
        // A delete disables it too (the master windows); false: only saves and updates do (the
        // document windows).
        bool deleteDisablesMainWindow = true;
        // An update disables it too; false: only a new record's save does.
        bool updateDisablesMainWindow = true;
        // Cancel asked as the document windows ask it ("Cancel the Current Voucher???", No the
        // default), back to the record shown before.
        void cancelAsDocument();

        // Printing: a window that prints gives its print job (printJob()); the pattern adds the
        // Print button (the PRINT right, enabled while a record is shown), the print style list
        // and Auto Print, and prints after a save when Auto Print is ticked.
        struct Print {
            bool button = false;
            QStringList styles;       // the style list; empty: none
            int styleStart = 0;       // chosen when the list is filled
            int styleAfterClear = -1; // chosen again by every clear; -1: left as it is
            bool autoPrint = false;   // the Auto Print box
            bool autoPrintDefault = false;
            bool afterUpdate = true; // Auto Print also prints after an update
            // Auto Print can be changed only while a record is shown (else whenever browsing).
            bool autoPrintNeedsRecord = false;
            // The style list stays open in every mode (a purchase's): no field state touches it.
            bool styleAlwaysOpen = false;
            // Print stays enabled in every mode (with the PRINT right), not only while a record is
            // shown.
            bool inEveryMode = false;
            // Auto Print after a save needs the PRINT right; false: a user without it is shown the
            // report instead.
            bool autoPrintNeedsRight = true;
            // The style list and Auto Print stay open while a record is entered (else they are
            // open only while browsing).
            bool openWhileEntering = false;
            // The style list chooses styleStart again whenever the window fills its lists (each
            // activation, after a save with reloadCombosAfterSave), so a print after a save uses
            // it.
            bool styleRestartsAtFill = false;
        } print;

        // A master window's list grid and its parent filter.
        struct Master {
            // One column of the list grid: the column of the list statement it shows, its
            // caption, width in twips (0 hides it) and alignment code (1 left, 4 centred, 7
            // right). An empty column leaves the grid column blank.
            struct ListColumn {
                ListColumn(QString column, QString caption, int width = 0, int align = 1,
                           frame::FieldKind kind = frame::FieldKind::Text)
                    : column(std::move(column)), caption(std::move(caption)), width(width),
                      align(align), kind(kind) {}
                QString column;
                QString caption;
                int width = 0;
                int align = 1;
                frame::FieldKind kind =
                    frame::FieldKind::Text; // Date: dd-MMM-yyyy; Number: no trailing zeros
            };
            // The list grid: its columns, its order (default: the key), and its name (objectName).
            QList<ListColumn> list;
            QString listOrder;
            QString gridName = QStringLiteral("Grid");
            // The list grid to the right of the fields and buttons instead of below them.
            bool listBeside = false;
            // When the list holds more records than this (above 0), it is scrolled so that its
            // last this-many rows are in view.
            int listTail = 0;
            // The parent column that a parent filter combo restricts the records to; with no
            // parent chosen there are no records.
            QString parentColumn;
            // After a new record is saved: when its list row lies more than `beyond` rows below
            // the top visible row, the top visible row becomes that row less `back`. 0: no rule.
            struct Scroll {
                int beyond = 0;
                int back = 0;
            } saveScroll;
            // After loading and after a new record is saved the list's last row becomes current
            // and its record is shown (a list ordered by title lands on the title that sorts last).
            bool landOnLastListRow = false;
            // After a new record is saved, but not after loading, the list's last row becomes
            // current and its record is shown; with `landAfterUpdate` after an update too, where
            // saveScroll then applies as after a save.
            bool landAfterSave = false;
            bool landAfterUpdate = false;
            // False: only a click on the list shows its row's record; moving the current row with
            // the keyboard leaves the record shown as it is.
            bool rowChangeShowsRecord = true;
            // After an update the list's last row becomes its current row, while the record
            // updated stays shown.
            bool lastListRowAfterUpdate = false;
        } master;

        // A document window's numbering, dates, locks, posting and lines.
        struct Document {
            QString numberColumn; // the header's number column
            QString numberPrefix; // "CP-": stored before the number, kept in txt_Code
            // The number series the documents draw from within the table and the session, for
            // the numbering lock: the document kind ("SALES") where one table holds several
            // series; empty: numberPrefix (the voucher windows: "CP-"), or the whole table.
            QString numberSeries;
            QString remarksPrefix; // "CP.V.No. "
            QString sessionColumn = QStringLiteral("SessionID");
            QString dateColumn; // the header's date column
            // The business unit box (dbc_BusinessUnit) writes this column; empty: no box.
            QString businessUnitColumn;
            // How the unit is stored: NULL without a choice (Lookup), or 0 (LookupOrZero).
            frame::FieldKind businessUnitKind = frame::FieldKind::Lookup;
            // The window's kind among the rows of its table, as SQL over the table's own columns
            // (written by the window, never typed): "Type = 'SALES'".
            QString kindCondition;
            // Columns the insert writes with fixed values besides the fields: {"Type", "SALES"}.
            QList<frame::ColumnValue> fixedValues;
            QString readOnlyColumn; // "ReadOnly": documents written by a posting are locked
            // Account vouchers and receipt books start a new document on today's date.
            bool newOnToday = true;
            // A cleared document (no record to show) shows today's date instead of the working
            // date: the dates of documents that record events outside the counter (a stay).
            bool clearsToToday = false;
            DateLimit dateLimit = DateUpToSessionEnd;
            // Documents that record a moment (birth and death cards): the date column holds the
            // date and time to the second, a new document starts now.
            bool dateWithTime = false;
            // Only documents of the working date may be changed, unless the setting allows
            // back-dated changes; false: documents that may be changed whatever their date.
            bool backDateLock = true;
            // The date the back-date lock compares with the working date; empty: dateColumn (a
            // bill dated by its discharge although it carries the admission's date).
            QString lockDateColumn;
            // Documents never deleted from their window: Delete stays disabled in every mode.
            bool deletable = true;
            // The session box shows the session of the documents browsed and is never chosen.
            bool sessionFixed = false;
            // The refusals of the session, the date limit, the session start and the number come
            // under "Saving Validation" and "Date Missing"; false: under the program's title (the
            // hospital documents).
            bool titledChecks = true;
            // The date shows the document's and is never typed (a record another window made).
            bool dateFixed = false;
            // The kinds named in the posting messages: "Sales", "Sales", "Sales".
            QString postingAddKind;
            QString postingUpdateKind;
            QString postingDeleteKind;
            // The lines: their table, the header key column there (default: the key column), the
            // order they are read in (SQL over the line table as `d`, and over the columns shown
            // by their names), and their columns. No columns: a document of one record.
            QString lineTable;
            QString lineKeyColumn;
            QString lineOrder;
            QList<frame::LineColumn> lines;
            // Which of the line table's rows of the document are its lines, as SQL over the
            // line table as `d` with its values bound (a cash voucher's own side): what the
            // default load reads. Empty: every row of the document.
            db::Statement lineCondition;
            // The line table's own key, read into the line column of that name (a Key column,
            // not stored): an update deletes exactly the lines it read, by their keys, before
            // the lines are inserted again, so a line another workstation stored meanwhile stays
            // and one it deleted refuses the update. Empty: an update deletes every line.
            QString lineIdColumn;
            // The line-entry row's Add button: its caption and object name (a row whose button
            // stores the line at once: "&Save", "Cmd_SaveDetail").
            QString addCaption = QStringLiteral("&Add ");
            QString addName = QStringLiteral("cmd_AddEntry");
            // Grid rows visible at once, while browsing and while entering: from so many rows
            // on, the grid shows its last line (unless lineGrid.rules is set).
            int browseRows = 17;
            int entryRows = 15;
            // Where the line grid stands and which of its rows is the first in view, by rules of
            // the window's own. A rule: once the grid holds `from` rows or more (its caption row
            // counted), row Rows - `back` becomes the first visible one (as far as the grid
            // scrolls); `from` 0: no rule.
            struct FirstRow {
                int from = 0;
                int back = 0;
            };
            struct LineGrid {
                bool rules = false; // the rules below replace browseRows and entryRows
                FirstRow browse;    // the grid placed for browsing (loaded, saved, cancelled)
                FirstRow entry;     // the grid placed for entering (New, Edit)
                FirstRow added;     // after a line is added, and after one is taken back
                // Each line appended, typed or read, applies the rule of the mode (browse or
                // entry); placing the grid then scrolls nothing and `added` plays no part.
                bool eachLine = false;
                // Heights in twips (0: as the window's layout gives them): the grid while
                // browsing and while entering, a line's row, and the caption row in per cent
                // of its own height.
                int browseHeight = 0;
                int entryHeight = 0;
                int rowHeight = 0;
                int captionPercent = 100;
                // The captions wrap their words within the caption row.
                bool captionWraps = false;
                // A single click on a line takes it back into the entry row (else a double-click).
                bool takenBackOnClick = false;

                // The rules of a grid that keeps its last lines in view: once it holds `browseFrom`
                // rows while browsing (`entryFrom` while entering, and after a line is added or
                // taken back) the first row in view is Rows - (from - 2); the heights in twips.
                struct LastLines {
                    int browseFrom = 0;
                    int entryFrom = 0;
                    int browseHeight = 0;
                    int entryHeight = 0;
                    int captionPercent = 100;
                    bool eachLine = false;
                };
                static LineGrid lastLinesInView(const LastLines& rules);
            } lineGrid;
            // The named check LinesBalance: the lines `debit` counts and the others hold one sum
            // of `column`, as the amounts are stored (a journal's debit and credit lines).
            struct Balance {
                QString column;
                frame::LineFilter debit;
            } balance;
            // The named check AmountsUnchanged: the line columns an edit under the amount-change
            // rule must leave as they were read (the amount, a side).
            QStringList amountColumns;
            // Go stays enabled while a document is entered, and there fills it from another
            // document (DocumentForm::goWhileEntering); false: Go finds a number while browsing
            // only.
            bool goesWhileEntering = false;
            // The documents browsed are those of the session current when the window first read
            // them, whatever the session box shows later (a counter's book).
            bool browsesOpeningSession = false;
            // The business unit box lists the units by title; false: by their key.
            bool businessUnitsByTitle = true;
            // Clear stands beside the line entry's Add.
            bool clearButton = true;
            // The line entry's Add and Clear stacked one over the other at the row's end, leaving
            // the row's width to its fields; false: side by side.
            bool entryButtonsStacked = false;
            // The focus stays in the grid once a line is taken back; false: it goes to the entry
            // row's first field.
            bool takenBackFocusStays = false;
            // The read-only flag locks only a document of another day than the working date,
            // while back-dated changes are allowed (the stock vouchers: the day's own stays open
            // after its closing).
            bool readOnlyLocksBackDatesOnly = false;
            // A missing number sends the focus to the first line field (the number box being
            // closed while entering); false: to the number.
            bool numberRefusedAtLines = false;
            // The update rewrites every stored line of the document, whoever stored it (an
            // inventory document's store): a line another workstation added meanwhile refuses the
            // update as a changed one does; false: with `lineIdColumn` the lines read are kept by
            // their keys.
            bool linesRewrittenWhole = false;
        } document;
    };

protected:
    DataForm(Options options, QWidget* parent);
    ~DataForm() override;

    const Options& options() const { return options_; }
    qint64 currentKey() const { return nav_.currentKey; }
    bool anyRecord() const { return nav_.recordCount > 0; }

    // The window's fields, each declared once (frame::FieldSpec): the pattern makes each control,
    // binds its look-up, lays it out (the declared rows, unless the description gives rows of its
    // own, which take declared fields through cell()), shows, clears, enables, checks and writes
    // it. The fields are checked in the order declared. A window may declare in several steps;
    // the fields come after those declared or listed before.
    void declare(const QList<frame::FieldSpec>& fields);
    // A declared field's control (or any control of the window by its name), as the type the
    // window uses it as; a name or type the window has not is a fault of its code
    // (std::logic_error).
    template <typename T = QWidget> T* field(const char* name) const {
        T* w = qobject_cast<T*>(namedControl(name));
        if (!w)
            throw std::logic_error(std::string("no control ") + name + " of that type");
        return w;
    }
    // A declared field as a cell, for a description that writes its rows itself (a document's
    // header around its slots): its caption, span and Enter rule as declared.
    frame::Cell cell(const char* name) const { return declared_.cell(QLatin1String(name)); }
    // The declared fields' rows (every field not placed elsewhere), for a description that puts
    // them among rows of its own.
    QList<frame::Row> declaredRows() const { return declared_.rows(); }
    // The declared fields that feed a document's line columns (FieldSpec::line).
    QList<std::pair<QWidget*, frame::FeedsLine>> declaredLineFeeds() const {
        return declared_.lineFeeds();
    }
    // The window's derived totals over its boxes and lines, recomputed as their inputs change.
    void setFormulas(QList<frame::Formula> formulas);
    const frame::FormulaSet& formulas() const { return formulas_; }
    frame::FormulaSet& formulas() { return formulas_; }
    // The window's entry fields listed by hand, in the order of the required-field checks (a
    // block of fields another class makes: the patient's number); appends to those declared.
    void setFields(const QList<frame::Field>& fields);
    const frame::FieldTable& fieldTable() const { return fields_; }
    // The value a field of the table stores, as the default save binds it (a look-up's key, or
    // NULL or 0 without a choice as its kind says), for a statement the window writes itself.
    QVariant storedValue(const QWidget* field) const;
    // The fields' values by column, as a save binds them (a record service's entry).
    QVariantMap fieldValues() const { return fields_.values(); }
    // Fields that clearing leaves as they are, so that New (and a record shown without a value)
    // carries their values over: a parent chosen, a designation.
    // (Besides the fields declared `kept`.)
    void setKeptOnClear(const QList<QWidget*>& fields) { keptOnClear_ = fields; }
    // A look-up combo filled from its source (an entry of the look-up catalogue): at the first
    // activation with its starting choice, then again, its choice kept while still listed, on
    // every later activation, after a parent's change and where the options fill the lists
    // again. The answer configures it: `lookUp(dbc_Sector, {.entry =
    // Lookup::Sectors}).follows(dbc_Area, "AreaID")`.
    frame::LookupField& lookUp(ui::DataCombo* combo, frame::LookupSource source);
    // The window's entry area, given once in its constructor: the pattern builds the window's
    // layout, tab order, Enter rules and captions from it.
    void describe(frame::Layout layout);
    // The frame of the entry area, once described.
    QWidget* entryArea() const { return entry_; }

    // ---- the hooks a window overrides (all optional) ----------------------------------------
    // The base statement of the navigation; default: every column of the table.
    virtual db::Statement baseStatement() const;
    // The window's other lists (fixed lists, lists of its own), after its look-up fields, on
    // the first activation (and where the options fill the lists again).
    virtual void fillCombos() {}
    // After the field table has shown the record, cleared or enabled the fields.
    virtual void showRecord(const db::RecordSet& record) { Q_UNUSED(record); }
    virtual void clearRecord() {}
    virtual void enableFields(bool enabled) { Q_UNUSED(enabled); }
    // The start of New (after the pattern's defaults: a code, a number, the date) and of Edit
    // (after the fields are opened).
    virtual void startNew() {}
    virtual void startEdit() {}
    // The save checks in the window's order, the pattern's named ones among the window's own;
    // default: the pattern's list (master windows: the required fields; document windows: the
    // session, the required fields, the date limit, the session start, the number, the lines).
    virtual QList<frame::Check> saveChecks();
    // Inside the save's transaction: before the record is inserted or updated (a patient written
    // first), and last, after the record, its lines and its posting (a log entry). A refusal
    // throws db::SaveRefused: the transaction is rolled back, its message shown, and the window
    // keeps its mode and entries.
    virtual void beforeWrite(db::Connection& c, bool adding) {
        Q_UNUSED(c);
        Q_UNUSED(adding);
    }
    virtual void afterWrite(db::Connection& c, qint64 key, bool adding) {
        Q_UNUSED(c);
        Q_UNUSED(key);
        Q_UNUSED(adding);
    }
    // After a save's transaction, the record written shown (a notice of what the save did).
    virtual void saved(bool adding) { Q_UNUSED(adding); }
    // The writes: by default the field table's insert (a document's with its number, session and
    // fixed values), update and delete of the table's row.
    virtual qint64 insertRecord(db::Connection& c);
    virtual void updateRecord(db::Connection& c, qint64 key);
    virtual void deleteRecord(db::Connection& c, qint64 key);
    // Inside an edit's or a delete's transaction, before the record's own lock: the locks a
    // window must take before it (a product's, which a document's save takes before it writes
    // the product's row).
    virtual void lockBeforeRecord(db::Connection& c, qint64 key) {
        Q_UNUSED(c);
        Q_UNUSED(key);
    }
    // The record as an edit's or a delete's transaction locked and read it, before it wrote
    // anything (empty outside one, and in a new record's save).
    const db::RecordSet& storedRecord() const { return flow_.held().row(); }
    // The same as the lock the transaction holds, for a layer below the window that writes the
    // record (an inventory document's store): handed on, it is not locked again.
    const db::LockedRow& heldRecord() const { return flow_.held(); }
    // Inside the delete's transaction, before anything is removed (a log entry, a refusal thrown).
    virtual void beforeDelete(db::Connection& c, qint64 key) {
        Q_UNUSED(c);
        Q_UNUSED(key);
    }
    // The window's own refusals of New (before anything is cleared), of Edit (before its
    // question) and of Delete (after the delete guard, before the question): true after the
    // message.
    virtual bool refuseNew() { return false; }
    // Close while entering, before Cancel's question: true when the window took the press for
    // a step of its own (a half-entered line cleared), and nothing is asked.
    virtual bool closeHandled() { return false; }
    virtual bool refuseEdit() { return false; }
    virtual bool refuseDelete(qint64 key) {
        Q_UNUSED(key);
        return false;
    }
    // One delete refusal: when a row of `table` holds `key` in `column` (names of the window's
    // own, never typed text), `message` is shown (critical, "Delete Confirmation") and it is true.
    bool refuseWhenUsed(const QString& table, const QString& column, qint64 key,
                        const QString& message);
    // What Print prints, for a window that prints; nullopt prints nothing.
    virtual std::optional<report::PrintJob> printJob();
    // A window with a search button opens its search window here; the answer is taken on the
    // next activation.
    virtual void openSearch() {}
    virtual std::optional<qint64> takeSearchAnswer() { return std::nullopt; }
    // Save or Update (cmd_New outside browsing): the save checks, the write in one transaction,
    // then the record written shown by its key. A window whose Save is another operation
    // altogether (a session started) overrides it.
    virtual void save();

    // ---- pieces a window may call -----------------------------------------------------------
    // The mode's buttons, the field states and the record shown, as the pattern sets them.
    void SetButtonState(int mode);
    void SetFieldState(int state);
    void ShowRecord();
    // Back to browsing on the newest record (after loading and a master window's cancel).
    void browseNewest();
    // Shows the newest record under the window's restriction, reporting a database error.
    void reloadRecords();
    // The first entry field of the tab order that can take the focus now.
    QWidget* firstEntryField() const;
    // Runs the save checks of the list in order; false after the first refusal.
    bool passChecks(const QList<frame::Check>& checks);
    // Puts the focus on `target` when it can take it, else on New, else on Close.
    void focusOn(const frame::FocusTarget& target, QWidget* fallback = nullptr);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Esc is a click on Close: Cancel while entering, Close while browsing.
    void keyPressEvent(QKeyEvent* event) override;

    void navigate(Move move);
    void navigateTo(qint64 key, bool quiet = false);
    // Puts the next code (the table's highest + 1) into each code field. Read outside a save it
    // is a proposal; the save takes it again under the table's lock.
    void takeCodes(db::Connection& c);
    qint64 nextCode(db::Connection& c, const frame::Field& f) const;
    // With Options::codeGivenAtEdit: a record stored without a code is given one.
    void proposeMissingCodes();
    void writeMissingCodes(db::Connection& c, qint64 key);
    void showCounter();

private:
    // ---- the layers' parts of each step (MasterDataForm, DocumentForm) ----------------------
    // A slot's widgets; a slot the layer does not own has none.
    virtual frame::SlotParts layerSlot(frame::Slot slot);
    // Lays out the whole window around the entry area (heading, list, line grid, slots the
    // description left out) and gives the controls after the entry area in tab order.
    virtual QList<QWidget*> layerArrange(QWidget* entry, const QList<frame::Slot>& placed);
    // Puts the slots a description must have but left out into it, where they usually stand.
    virtual void layerComplete(frame::Layout& layout) { Q_UNUSED(layout); }
    virtual QString layerFrameName() const { return QStringLiteral("Frame1"); }
    virtual QList<frame::Check> layerChecks() const { return {frame::Check::RequiredFields}; }
    // A named check the layer owns (the documents' session, dates, number and lines).
    virtual bool layerCheck(frame::Check::Named named) {
        Q_UNUSED(named);
        return true;
    }
    virtual void layerButtons(int mode) { Q_UNUSED(mode); }
    virtual void layerFields(int state) { Q_UNUSED(state); }
    virtual void layerShow(const db::RecordSet& record) { showRecord(record); }
    virtual void layerStartNew() {}
    virtual void layerStartEdit() {}
    // After the window's own startEdit: the pattern's last word on what an edit opens.
    virtual void layerEditStarted() {}
    virtual void layerLoaded() {}
    // After the first activation has loaded the records and shown the newest.
    virtual void layerOpened() {}
    // Whether the record shown is locked against Edit, Update and Delete (a document's edit
    // lock), asked again by each of them, not only through the buttons' states.
    virtual bool layerRecordLocked() const { return false; }
    virtual void layerBrowsing() {}
    // Writes a new record (returns its key) or the changes of the current one.
    virtual qint64 layerWrite(db::Connection& c, bool adding);
    virtual void layerSaved(bool adding) { Q_UNUSED(adding); }
    virtual void layerDeleteAt(db::Connection& c, qint64 key);
    // Under the record's lock: whether what the layer showed besides the row (a document's lines)
    // is still stored as it was shown.
    virtual bool layerUnchanged(db::Connection& c, qint64 key) {
        Q_UNUSED(c);
        Q_UNUSED(key);
        return true;
    }
    virtual void layerRecordShown() {}
    virtual QWidget* layerCancelFocus() const { return nullptr; }
    // A parent filter combo declared (Role::Parent): the master layer filters its list by it.
    virtual void layerParentDeclared(ui::DataCombo* combo) { Q_UNUSED(combo); }

    friend class MasterDataForm;
    friend class DocumentForm;
    void createButtons();
    void createPrintControls();
    void firstActivation();
    // The look-up fields (with their starting choices the first time, else keeping them) and
    // the window's other lists.
    void fillAllCombos(bool first);
    // The same when the user comes back to the window: nothing it holds changes, the window's
    // own lists included.
    void fillAllCombosKeeping();
    // A step to another record: `find` opens it, then it is shown. One whose connection is lost
    // says the record could not be read, and the record shown before stays (shown again when the
    // step had begun to show the other; none when even that cannot be read).
    void stepTo(const std::function<void()>& find);
    void showReadRecordOrNone();
    // The print style of Options::print.styleRestartsAtFill.
    void restartPrintStyle();
    void applyEnterRules(const QList<frame::FormBuilder::EnterRule>& rules);
    // Enabled, shown and a focus stop: a control the focus can go to now.
    static bool canTakeFocus(const QWidget* w);
    QWidget* buttonRow();
    // The print controls and the buttons the description did not place, under the entry area.
    QList<QWidget*> arrangeTail(QBoxLayout* outer, const QList<frame::Slot>& placed);
    bool runNamedCheck(frame::Check::Named named);
    // Inside the save's transaction, before the record is written: the window's beforeWrite,
    // then its field groups.
    void prepareWrite(db::Connection& c, bool adding);
    bool printEnabled() const;
    bool autoPrintOpen() const;
    // Print's work, with the right already asked (or a report shown after a save without it).
    void runPrint();
    // What the window's entry controls show (the print controls left out).
    frame::EntryImage entryImage() const;
    // An edit that left the entry as Edit found it, every field as the record is stored: its
    // Update writes nothing.
    bool untouched() const;
    // The entry as Edit found it, before anything of the edit changed it; none outside an edit.
    std::optional<frame::EntryImage> editStart_;
    // The window's parts of its save and delete, for the flow that runs them.
    frame::SaveFlow::Steps flowSteps();
    // After a save's transaction: the record written shown by its key, browsing again, the
    // window's notices, the focus and the print after a save.
    void showSaved(const frame::SaveFlow::Saved& saved, bool adding);
    // The record saved, read by its key to be shown; false when the connection was lost on the
    // way (none shown when it could not be read even once it was opened again).
    bool readSaved(qint64 key);

    QWidget* namedControl(const char* name) const;
    // A save or delete of the window committed: the look-up lists over its tables are read again.
    void tablesWritten();

    Options options_;
    // The save and the delete: their transaction, locks, compare and refusals.
    frame::SaveFlow flow_;
    frame::FieldTable fields_;
    frame::DeclaredFields declared_;
    frame::FormulaSet formulas_;
    frame::Layout layout_;
    bool described_ = false;
    QList<QWidget*> tabOrder_;
    int mode_ = ModeBrowse;
    bool activated_ = false;
    bool loaded_ = false;
    QString rights_;
    int rightFlags_ = 0;
    NavigationState nav_;
    QList<QWidget*> keptOnClear_;
    QList<frame::FieldGroup*> groups_;
    QWidget* buttonRow_ = nullptr;
    QWidget* entry_ = nullptr;
    // Runs `open`, which opens a window of the window's own over it from `opener`.
    void openOwnWindow(QWidget* opener, const std::function<void()>& open);
    // Not a child behind the main window's active child.
    bool isActiveChild() const;
    // The window is left, or the user comes back to it (its activation, or its frame's in the
    // main window): the focus it had, the search window's answer, the activation focus.
    void leaving();
    void arriving(bool fromMessageBox);
    void watchChildFrame();
    // From leaving for a window of the window's own (a modal list, a child window: its report
    // viewer, its search window) until coming back from it.
    enum class Away { None, Modal, Child } away_ = Away::None;
    QPointer<QWidget> lastFocus_;
    QPointer<QWidget> watchedFrame_;
};
