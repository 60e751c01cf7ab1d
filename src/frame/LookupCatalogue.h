#pragma once

#include "platform/db/Statement.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QWidget;

namespace db {
class Connection;
class RecordSet;
} // namespace db

namespace ui {
class DataCombo;
}

namespace frame {

// The look-up lists of the system, each named once: its statement with its values bound, the
// column a combo binds (the key) and the one it shows, its order, whether a data window starts
// with its first row chosen, and the search list F1 opens on it (its statement, columns, return
// and search fields, caption; a code box's list by code too). A window's look-up combo names its
// entry; a report filter names it in its source; the combo, a line's cell and F1 follow from it.
enum class Lookup {
    None,                 // the source's own statement
    CurrentSessions,      // current sessions, newest first; the newest chosen
    Sessions,             // every session, newest first; the newest chosen
    BusinessUnits,        // business units in use, by key
    BusinessUnitsByTitle, // the same, by title
    Shifts,               // counter shifts in use, in their order; the first chosen
    PanelGroups,          // panel groups (Groups of type 1), by key
    PanelCompanies, // panel companies in use, by name (narrowed by their group: "GID"); the first
                    // chosen
    RoomGroups,     // room groups (Groups of type 2), by key
    FilmSizes,      // X-ray film sizes (Groups of type 3), by key
    PanelLetters,   // panel bill letters (Groups of type 4), by key
    Rooms,          // rooms in use, by title (narrowed by their group: "GID")
    OccupiedRooms,  // rooms an open admission holds
    Packages,       // treatment packages in use, by name; the first chosen
    Charges,        // charges (operative procedures) in use, by title
    FreeCharges,    // the charge types in use above the fixed slots (free service items), by title
    Products,       // products in use, by title
    AllProducts,    // every product, discontinued ones included, by title
    Patients,       // every patient but the stored "no patient" row, by name
    Parties,        // every party in use, by title; F1: every party
    Doctors,        // the same parties; F1: the parties of both sides (the doctors)
    ReceiptDoctors, // the parties of the sectors shown in receipts, by title
    // The same parties through the parties' view, by title, narrowed by the place of the party
    // ("RegionID", "AreaID", "SectorID"): the receipt reports' doctor lists.
    ReceiptDoctorsByPlace,
    ReceiptTypes,        // receipt types in use, by title
    IncomeReceiptTypes,  // the receipt types of income (both and income), by title
    ExpenseReceiptTypes, // the receipt types of expenses (both and expense), by title
    Employees,           // employees in use, by name
    // every employee, discontinued ones too, shown as the code, " - " and the name and ordered
    // by that text (narrowed by their staff group: "StaffGroupID")
    EmployeesByCode,
    XRayOperators, // the employees marked as X-ray operators, by name
    Technicians, // the employees in use marked as technicians (litho operators), by name; the first
                 // chosen
    StaffGroups, // staff groups in use, by title; the first chosen
    LeaveTypes,  // leave (attendance) types in use, by name
    Regions,     // regions in use, by title; the first chosen
    Areas,       // areas in use, by title (narrowed by their region: "RegionID"); the first chosen
    Sectors,     // sectors in use, by title (narrowed by their area: "AreaID"); the first chosen
    PartyTypes,  // party types in use, by title; the first chosen
    DetailAccounts, // Detail accounts in use, by title, bound to the account number
    // the Detail accounts right under the banks' heading (gBanksAccount); F1 leaves out the
    // read-only ones
    BankAccounts,
    GeneralAccounts,   // General accounts in use (headings), by title
    TestCategories,    // lab test categories in use, by title; the first chosen
    AllTestCategories, // every lab test category, discontinued ones too, by title
    LabTests,          // lab tests in use, by title (narrowed by their category: "TestCategoryID")
    RatedTestCategories, // every lab test category with a rate of its own (booked as a group), by
                         // title
    RatedTests,     // every lab test with a rate of its own (booked alone), by title, with its rate
    ProductGroups,  // product groups in use, by title; the first chosen
    UnitCategories, // unit categories in use, by title; the first chosen
    BrandCompanies, // product brand companies in use, by title; the first chosen
    ProductCategories, // product categories in use, by title (narrowed by their group: "GroupID");
                       // the first chosen
    Units,             // every unit of measure, discontinued ones too, by title; the first chosen
    AdmittedPatients,  // no combo: the F1 list of a number box, the patients of open admissions by
                       // room
};

// A fixed narrowing of a source's rows: " AND column = ?" (with `differs`, " AND column <> ?";
// with `anyOf`, " AND column IN (?, ...)"), its values bound. The column is a name of ours, never
// typed text.
struct LookupNarrowing {
    QString column{};
    QVariant value{};
    bool differs = false;
    QVariantList anyOf{};
};

// A party list's narrowing to the parties of a side: the purchase side, the sales side or both.
inline LookupNarrowing partiesOfEverySide() {
    return {.column = QStringLiteral("ShowIn"), .anyOf = {0, 1, 2}};
}

// The search list F1 narrows by the choice of another look-up of the same window (found by its
// name), " AND column = ?" while it has one.
struct ListFollows {
    QString control{};
    QString column{};
};

// The rows a look-up offers: an entry of the catalogue, narrowed where the caller says, or a
// statement of the caller's own (the key and text columns, FROM and WHERE, its values bound, its
// order; the order comes after the clauses of the parents a list depends on).
struct LookupSource {
    Lookup entry = Lookup::None;
    QList<LookupNarrowing> where{};
    QString statement{};
    QString key{};  // the key column, bound to the combo
    QString text{}; // the column the combo shows
    QVariantList values{};
    QString order{};
    // F1 (and Enter without a choice) opens the entry's search list where it has one; false: no
    // list on this field.
    bool listed = true;
    // A statement of the source's own: the entry whose search list it opens.
    Lookup listOf = Lookup::None;
    // The search list's own narrowing (the combo's `where` does not narrow it) and the look-up
    // whose choice narrows it when it opens.
    QList<LookupNarrowing> listWhere{};
    ListFollows listFollows{};
};

// A source with the catalogue's statement, columns, order and starting rule filled in.
struct LookupRows {
    QString statement;
    QString key;
    QString text;
    QVariantList values;
    QString order;
    bool firstChosen = false;
};
LookupRows lookupRows(const LookupSource& source);
// The table an entry's rows are read from, with the key it binds and the text it shows: what a
// document's line columns join to show a key's title or code.
struct LookupTable {
    QString table;
    QString key;
    QString text;
};
LookupTable lookupTable(Lookup entry);
// How a clerk names one row of an entry ("room", "doctor", "panel company"), for the words of a
// save that finds the row it names deleted; empty for None.
QString lookupNoun(Lookup entry);

// One column of a search list: the field of its statement, the header the user reads and the
// width in twips (0: in the rows, not shown).
struct ListColumn {
    QString field;
    QString header;
    int width = 0;
};

// The search list F1 opens on a look-up: its statement with its values (narrowed), its columns,
// the field it returns (what the combo binds, or the code a code box holds), the field typed
// text searches, the order, the caption and the font size in points. `blankEnter`: Enter opens
// it while the combo's text is blank, not only while nothing is chosen (the patients).
struct LookupList {
    db::Statement statement;
    QList<ListColumn> columns;
    QString returnField;
    QString searchField;
    QString sortField;
    QString caption;
    int fontSize = 16;
    bool blankEnter = false;
};
// Which of an entry's lists: the one by title (a combo's), or the one by code (a code box's: the
// accounts by number, the parties and the products by code).
enum class ListKind { Titles, Codes };
// The search list of a source (its entry, or `listOf`), narrowed by its `listWhere` and then by
// `narrowing`; none when the entry has no list or the source is not `listed`.
std::optional<LookupList> lookupList(const LookupSource& source, ListKind kind = ListKind::Titles,
                                     const QList<LookupNarrowing>& narrowing = {});
// The statement of a source, narrowed by its fixed narrowing and then by `narrowing` (a parent's
// key), ordered.
db::Statement lookupStatement(const LookupSource& source,
                              const QList<LookupNarrowing>& narrowing = {});

// The rows of one look-up list (a catalogue entry with its narrowing, or a statement of a window's
// own) as this workstation read them, one model shared by every combo and check list that shows
// them. A round of filling (a window's fields at its first activation, when the user comes back
// to it, after a save) reads each model once however many of its fields show it; a later round,
// a field filled on its own, or a save in any window of this workstation to a table the model
// reads, reads it again. Rows another workstation added are therefore offered when the user comes
// back to a window, and what a window holds never changes while it is not being refilled.
class LookupModel {
public:
    // The model of a statement (its SQL and values).
    static std::shared_ptr<LookupModel> of(const db::Statement& statement);
    // Its rows, read again first when they are stale.
    const db::RecordSet& rows(db::Connection& c);
    // Read again at the next use.
    void invalidate() { stale_ = true; }
    // Whether the next use reads the rows again.
    bool stale() const;
    // The tables (and views) its statement reads, as named in it.
    const QStringList& tables() const { return tables_; }
    // How many times the rows were read, for tests.
    int reads() const { return reads_; }

    // A new round of filling starts: every model is read again at its next use.
    static void beginRound();
    // The stale ones of `models` read, with `statements` of the caller's, all at once; the rows
    // of `statements`.
    static QList<db::RecordSet> readAll(db::Connection& c,
                                        const QList<std::shared_ptr<LookupModel>>& models,
                                        const QList<db::Statement>& statements);
    // A save of this workstation wrote these tables: the models that read them (a view: its
    // tables) are read again at their next use.
    static void tablesWritten(const QStringList& tables);

    explicit LookupModel(db::Statement statement);
    ~LookupModel();
    LookupModel(const LookupModel&) = delete;
    LookupModel& operator=(const LookupModel&) = delete;

private:
    db::Statement statement_;
    QStringList tables_;
    std::unique_ptr<db::RecordSet> rows_;
    quint64 round_ = 0;
    bool stale_ = true;
    int reads_ = 0;
};

// A look-up combo bound to its source. The field fills the combo (with its starting choice: the
// first row or nothing), fills it again keeping the choice while the row is still listed (a
// name box keeps the name typed), and follows its parents: a parent's choice narrows the rows by
// a column, and a change of it fills the list again. The data windows and the report windows
// fill their fields at the first activation and again whenever they are activated anew, so rows
// another window or workstation added meanwhile are offered; a search list's choice that the
// list does not hold yet fills it again before it is taken.
class LookupField : public QObject {
    Q_OBJECT
public:
    enum class Start { Default, FirstRow, Nothing };

    // Binds `combo` to `source`; the field lives as long as the combo. Binding a combo again
    // replaces its source.
    static LookupField* bind(ui::DataCombo* combo, LookupSource source);
    // The field of a combo; nullptr when it has none.
    static LookupField* of(const ui::DataCombo* combo);

    // The rows follow `parent`'s choice by `column`. Without a choice the list holds every row,
    // or, with `clearedRefills` false, stays as the last parent chosen left it.
    LookupField& follows(ui::DataCombo* parent, const QString& column, bool clearedRefills = true);
    // The choice the first fill makes; by default the entry's rule.
    LookupField& startWith(Start start);
    // A parent's change clears the choice before the list is filled again (a report's filters);
    // by default a choice still listed stays.
    LookupField& clearsOnParentChange();
    // A fill that reads no row leaves the list as it was (a list no choice narrows).
    LookupField& keepsListWhenEmpty();

    ui::DataCombo* combo() const { return combo_; }
    const LookupSource& source() const { return source_; }

    // Fills the list and makes the starting choice.
    void fill();
    // Fills the list again; the choice stays while its row is listed (otherwise the starting
    // choice is made), and so does a text typed into it. The change signal goes out only when
    // the choice changed; true then.
    bool refill();
    // Reads the rows again from the database and fills the list again, as refill (a search
    // list's answer the list does not hold yet: a row another workstation added).
    bool reread();
    // The model the list shows; nullptr before the first fill.
    const LookupModel* model() const { return model_.get(); }

    // Every look-up field of `window`, parents before the fields that follow them.
    static QList<LookupField*> fieldsOf(const QWidget* window);
    // Every look-up field and check list of `window`, in one round of filling: with their
    // starting choices (fillAll), or keeping every choice, mark and typed text (refillAll).
    static void fillAll(const QWidget* window);
    static void refillAll(const QWidget* window);
    // One round of filling, for a caller that reads with the window's fields before it fills
    // them (readWith): the models read in it are not read again by a fill inside it.
    class Round {
    public:
        Round();
        ~Round();
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;

    private:
        bool outer_;
    };
    // Inside a Round, reads what the look-up fields of `window` would read now (the lists their
    // parents' choices give) and `statements` of the caller's, all at once (one round trip on
    // PostgreSQL); the rows of `statements`. The fields then fill from what was read.
    static QList<db::RecordSet> readWith(const QWidget* window,
                                         const QList<db::Statement>& statements);
    // Runs `refill` (which fills a window's fields again, reporting a database error its own
    // way) each time the user comes back to `window` from another window (another child of the
    // main window, another program), never when a window of its own (a message box, a search
    // list, its report viewer) closes.
    static void refillOnReturn(QWidget* window, std::function<void()> refill);

private:
    LookupField(ui::DataCombo* combo, LookupSource source);
    struct Parent {
        QPointer<ui::DataCombo> combo;
        QString column;
        bool clearedRefills = true;
    };
    void parentChanged(const Parent& parent);
    bool refillKeeping();
    // The model the field's list reads with its parents' choices as they are.
    std::shared_ptr<LookupModel> modelNow() const;
    void load();
    void choose(bool firstRow);
    bool startsOnFirstRow() const;
    int depth() const;

    ui::DataCombo* combo_;
    LookupSource source_;
    std::shared_ptr<LookupModel> model_;
    // What readWith read for the next fill, held until it.
    std::shared_ptr<LookupModel> read_;
    QList<Parent> parents_;
    Start start_ = Start::Default;
    bool clearsOnParentChange_ = false;
    bool keepsListWhenEmpty_ = false;
};

// A check list bound to its source: each row one entry (its key beside its text), any number
// of them marked. Filled again (a window activated anew, a save), it keeps the marks of the rows
// still listed, so leaving a window never changes what was marked in it.
class CheckListField : public QObject {
    Q_OBJECT
public:
    // The entry's text; by default the source's text column.
    using Text = std::function<QString(const db::RecordSet& row)>;
    static CheckListField* bind(QListWidget* list, LookupSource source, Text text = {});
    static CheckListField* of(const QListWidget* list);
    static QList<CheckListField*> fieldsOf(const QWidget* window);

    QListWidget* list() const { return list_; }
    // Fills the list with nothing marked.
    void fill();
    // Fills it again, each row still listed marked as it was.
    void refill();
    // The marked entries' keys in list order, every listed key, marking.
    QList<qint64> marked() const;
    QList<qint64> listed() const;
    void mark(qint64 key);
    void unmarkAll();

private:
    CheckListField(QListWidget* list, LookupSource source, Text text);
    void load(const QList<qint64>& marks);

    QListWidget* list_;
    LookupSource source_;
    Text text_;
    std::shared_ptr<LookupModel> model_;
};

} // namespace frame
