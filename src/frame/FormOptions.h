#pragma once

#include "frame/FieldTable.h"
#include "frame/LineModel.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace frame {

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
    Prerequisite(const QString& table, const QString& message) : table(table), message(message) {}
    Prerequisite(const QString& table); // NOLINT: a table name stands for its standard message
    Prerequisite(const char* table) : Prerequisite(QString::fromLatin1(table)) {} // NOLINT
    QString table;
    QString message;
};
// Which upper bound a document's date check puts on the date.
enum DateLimit { DateUpToSessionEnd, DateUpToDailyDate, DateNoUpperLimit };

// Everything a window says of itself besides its fields and description (DataForm::Options). As
// it is made it holds the texts and questions of the master windows; a document window starts
// from forDocument().
struct FormOptions {
    static FormOptions forDocument();

    QString tableName;
    QString keyColumn;
    // The menu key whose rights the window obeys; empty for a window open to everyone.
    QString menuKey;
    QList<Prerequisite> prerequisites;
    frame::AuditColumns audit;

    // A new record writes rows of the session the settings name (a party's or a product's opening
    // row, an account's): its save holds that session as a document's save holds its own, and
    // is refused once another workstation has closed it (the settings are then loaded again).
    bool newRecordsInSession = false;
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
        // A new document's insert takes its number itself, under the series' lock the save
        // holds by then (an inventory document's store): the save reads none before it, and a
        // remark New proposed and the user left so is left to the insert to name the number
        // with (DocumentForm::remarksNamingNumber()); false: the save reads the number first.
        bool numberTakenByInsert = false;
    } document;
};

} // namespace frame
