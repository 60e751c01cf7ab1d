#pragma once

#include "frame/DeleteGuard.h"
#include "frame/EntryImage.h"
#include "frame/FieldDeclaration.h"
#include "frame/FieldGroup.h"
#include "frame/FieldTable.h"
#include "frame/FormLayout.h"
#include "frame/FormOptions.h"
#include "frame/Formulas.h"
#include "frame/LineModel.h"
#include "frame/LookupCatalogue.h"
#include "frame/NamedMasters.h"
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
#include <memory>
#include <optional>
#include <stdexcept>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QStatusBar;

namespace db {
class Connection;
class RowStream;
} // namespace db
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

    // A question the window asks, a parent table it needs and the upper bound of a document's
    // date (frame/FormOptions.h), as the windows name them.
    using Question = frame::Question;
    using Prerequisite = frame::Prerequisite;
    // The session, the working date and at least one party, whose absence the windows that post
    // a patient's document name as a missing account: what those windows ask before they open.
    static QList<Prerequisite> PatientDocumentPrerequisites();

    using DateLimit = frame::DateLimit;
    using enum frame::DateLimit;

    // Everything a window says of itself besides its fields and description (frame/FormOptions.h).
    using Options = frame::FormOptions;

protected:
    DataForm(Options options, QWidget* parent);
    ~DataForm() override;

    const Options& options() const { return options_; }
    qint64 currentKey() const { return nav_.currentKey; }
    bool anyRecord() const { return nav_.recordCount > 0 || !nav_.recordSet.isEmpty(); }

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
    // Whether a look-up field holds what a save stores: a choice, or the stored key it keeps
    // while its list no longer offers it (a discontinued doctor of an old record): what a
    // window's own check of the field asks, so that an update keeps what the record named.
    bool chosen(const ui::DataCombo* combo) const;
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
    // Whether the entry shows the whole record as stored: false when the record holds what its
    // entry cannot show (a stored line its list no longer offers), so that an Update writes it as
    // shown even when the clerk changed nothing.
    virtual bool shownAsStored() const { return true; }
    // The writes: by default the field table's insert (a document's with its number, session and
    // fixed values), update and delete of the table's row.
    virtual qint64 insertRecord(db::Connection& c);
    virtual void updateRecord(db::Connection& c, qint64 key);
    virtual void deleteRecord(db::Connection& c, qint64 key);
    // The default update with the fields stored as `fields` says (one of them stored otherwise).
    void updateRecordAs(db::Connection& c, qint64 key, const frame::FieldTable& fields);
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
    // The delete guard: what keeps the record `key` from being deleted, counted on `c` (the
    // first refusal in the window's order), or nothing. Asked before the delete's question, where
    // its refusal is shown, and again inside the delete's transaction under the record's lock,
    // where it is thrown: a document another workstation saved naming the record since keeps it.
    // By default TableRelationships' rules (Options::checkReferences), then Options::usedIn; a
    // window adds its own checks (calling this one where it keeps the pattern's). It never asks
    // a person anything: what needs a question is refuseDelete's.
    virtual frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key);
    // The masters a save of the record names, held inside its transaction against another
    // workstation's delete and refused when one is gone (frame::HoldNamedMasters): by default
    // every look-up field the table writes whose catalogue entry reads a table, with the key it
    // stores (a new record's every one, an edit's those it changes: the others the record named
    // already, which their delete guards count).
    virtual QList<frame::NamedMaster> namedMasters(bool adding) const;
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
    // The next move's base, what the blocks show with the record and the layer's lines.
    void prepareMove();
    // Puts the next code (the table's highest + 1) into each code field. Read outside a save it
    // is a proposal; the save takes it again under the table's lock.
    void takeCodes(db::Connection& c);
    qint64 nextCode(db::Connection& c, const frame::Field& f) const;
    // With Options::codeGivenAtEdit: a record stored without a code is given one.
    void proposeMissingCodes();
    void writeMissingCodes(db::Connection& c, qint64 key);
    void showCounter();
    // The count a move left to follow, read beside the window (a reader of its own) and shown
    // when it comes unless a move came first, whose record is counted then; taken at once where
    // the window needs it now (New's counter).
    void countBeside();
    void takeCounted(const db::Statement& base, qint64 key);
    void settleCount();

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
    // The session a save writes into (`adding`: a new record's, else the record shown's), which
    // the save holds and finds current (frame::HoldCurrentSession); none for a record of no
    // session. By default a new record's rows of the session the settings name, with
    // Options::newRecordsInSession.
    virtual std::optional<qint64> layerSession(bool adding) const;
    // Whether the window's new records go into the current session: New then follows a session
    // another workstation started since the settings were loaded.
    virtual bool layerEntersSession() const { return options_.newRecordsInSession; }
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
    // The record's lines, read with it by each move (NavigationState::lines); none by default.
    virtual std::function<db::Statement(const QString& key)> layerLines() const { return {}; }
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
    // Edit and Delete of a record of a closed session: refused in words before their questions
    // (true), as the save's transaction would refuse them.
    bool refuseClosedSession(bool deleting);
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
    // A save refused because a master it named was deleted at another workstation: said, and the
    // field's list read again.
    void masterGone(const frame::MasterGone& gone);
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
    std::shared_ptr<db::RowStream> counting_;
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
