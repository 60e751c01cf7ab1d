#pragma once

#include "frame/FieldTable.h"
#include "frame/Navigation.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QStatusBar;

namespace db {
class Connection;
}
namespace ui {
enum class MessageIcon;
enum class MessageAnswer;
} // namespace ui

// What every data window shares, the master windows and the document windows alike: the mode
// and its button table with the rights words, the field states, one record shown at a time and
// the moves through the table, New / Edit / Delete / Cancel / Close with their questions and
// refusals, the prerequisites, the save check of the field table, and each write in one
// transaction. MasterDataForm and DocumentForm are thin layers over it; a window gives its fields,
// statements, checks and messages.
class DataForm : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1, ModeNew = 2 };
    enum FieldState { FieldsEntry = 0, FieldsBrowse = 1, FieldsClear = 2 };
    // The rights words of the window's rights text.
    enum Right { RightAddNew = 1, RightEdit = 2, RightDelete = 4, RightPrint = 8 };

    int FormMode() const { return mode_; }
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
    QStatusBar* stb_Message = nullptr;

    // The buttons' actions, as their handlers run them.
    void New();
    void Edit();
    void Delete();
    void Close();
    void MoveFirst() { moveTo(Move::First); }
    void MovePrevious() { moveTo(Move::Previous); }
    void MoveNext() { moveTo(Move::Next); }
    void MoveLast() { moveTo(Move::Last); }
    void moveTo(Move move);
    // Shows the record with this key (a search window's choice, a grid click); only while
    // browsing.
    void ShowKey(qint64 key);
    bool loaded() const { return loaded_; }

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
        QString table;
        QString message;
    };

    // What every data window says of its table.
    struct Table {
        QString tableName;
        QString keyColumn;
        // The menu key whose rights the window obeys; empty for a window open to everyone.
        QString menuKey;
        QList<Prerequisite> prerequisites;
        frame::AuditColumns audit;
    };

    struct Options : Table {
        // The buttons, texts and questions of the document windows (navigation, search, the
        // record counter, Edit and Cancel asked as a voucher's), for any window that looks like one.
        void asDocument();

        bool navigationButtons = false;
        bool searchButton = false;
        QString loadingText;
        // The record counter: "%1" the position, "%2" the count; while entering "%1" the new count.
        QString counterText;
        QString newCounterText;
        // Edit or Delete with no record shown: "Please Select The Proper Record." under this.
        QString noRecordTitle;
        Question editQuestion;
        Question cancelQuestion;
        // A confirmed cancel shows the newest record (master windows) or the one shown before.
        bool cancelShowsNewest = true;
        // A confirmed cancel fills the look-up combos again first (with the loading text), so
        // that the entry starts over from what other workstations have stored meanwhile.
        bool cancelReloadsCombos = false;
        // The titles of a repeated value and of closing with an open entry.
        QString duplicateTitle;
        QString openEntryTitle;
        // Delete asks TableRelationships first.
        bool checkReferences = true;
    };

protected:
    DataForm(Options options, QWidget* parent);
    ~DataForm() override;

    const Options& options() const { return options_; }
    // Makes the buttons and the status bar; a layer calls it after the frames that come before
    // them in the focus order.
    void createButtons();
    qint64 currentKey() const { return nav_.currentKey; }
    // The window's entry fields, in its order; shown, cleared, enabled, checked and written by
    // the pattern. Appends to the fields a layer put first.
    void setFields(const QList<frame::Field>& fields);
    const frame::FieldTable& fieldTable() const { return fields_; }
    // The entry field that comes first in the focus order.
    QWidget* firstEntryWidget() const;
    // The frame whose fields come first in the focus order (Enter on the last goes on to the
    // buttons); set by a layer.
    void setFieldsFrame(QWidget* frame);
    // The window's whole tab order (which Enter follows), fields and buttons alike, for a window
    // whose order is not its fields' making order followed by the buttons; set on first show.
    void setFocusOrder(const QList<QWidget*>& order) { focusOrder_ = order; }
    // Enter in `field` sends the focus to `target` (when enabled) instead of the next tab stop.
    void setEnterTarget(QWidget* field, QWidget* target);
    // The same with the target chosen at each press (a box ticked or not decides where Enter goes).
    void setEnterTarget(QWidget* field, std::function<QWidget*()> target);
    // Fields that clearing leaves as they are, so that New (and a record shown without a value)
    // carries their values over: a parent chosen, a designation.
    void setKeptOnClear(const QList<QWidget*>& fields) { keptOnClear_ = fields; }

    // ---- what a window gives (all optional but the table and key) ----
    // The base statement of the navigation; default: every column of the table.
    virtual db::Statement baseStatement() const;
    virtual void fillCombos() {}
    // After the field table has shown the record, cleared or enabled the fields.
    virtual void showRecord(const db::RecordSet& record) { Q_UNUSED(record); }
    virtual void clearRecord() {}
    virtual void enableFields(bool enabled) { Q_UNUSED(enabled); }
    // The window's own save checks that come before the required fields (message, focus, false).
    virtual bool validateFirst() { return true; }
    // The window's own save checks, after the required fields (message, focus, false).
    virtual bool validate() { return true; }
    // The first field the focus goes to on New and Edit; default: the first entry field.
    virtual QWidget* firstField() const { return firstEntryWidget(); }
    // Writes: by default the field table's insert and update; `afterInsert` writes dependent rows.
    virtual qint64 insertRecord(db::Connection& c);
    virtual void afterInsert(db::Connection& c, qint64 key) { Q_UNUSED(c); Q_UNUSED(key); }
    virtual void updateRecord(db::Connection& c, qint64 key);
    virtual void deleteRecord(db::Connection& c, qint64 key);
    // The window's own delete checks; true (after its message) refuses the delete.
    virtual bool refuseDelete(qint64 key) { Q_UNUSED(key); return false; }
    // One such check: when a row of `table` holds `key` in `column` (names of the window's own,
    // never typed text), `message` is shown (critical, "Delete Confirmation") and it is true.
    bool refuseWhenUsed(const QString& table, const QString& column, qint64 key, const QString& message);
    // The window's own edit check, before the question; true (after its message) refuses it.
    virtual bool refuseEdit() { return false; }
    // A window with a search button opens its search window here; the answer is taken on the
    // next activation.
    virtual void openSearch() {}
    virtual std::optional<qint64> takeSearchAnswer() { return std::nullopt; }

    // A write refused inside its transaction (a posting that failed) throws db::SaveRefused: the
    // transaction is rolled back, its message shown, and the window keeps its mode and entries.

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

    // The layers' parts of each step.
    virtual void layerButtons(int mode) { Q_UNUSED(mode); }
    virtual void layerFields(int state) { Q_UNUSED(state); }
    virtual void layerShow(const db::RecordSet& record) { showRecord(record); }
    virtual void layerStartNew() {}
    virtual void layerStartEdit() {}
    virtual void layerLoaded() {}
    // After the first activation has loaded the records and shown the newest.
    virtual void layerOpened() {}
    // Whether the record shown is locked against Edit, Update and Delete (a document's edit
    // lock), asked again by each of them, not only through the buttons' states.
    virtual bool layerRecordLocked() const { return false; }
    virtual void layerBrowsing() {}
    virtual bool layerSaveCheck();
    // Writes a new record (returns its key) or the changes of the current one.
    virtual qint64 layerWrite(db::Connection& c, bool adding);
    virtual void layerSaved(bool adding) { Q_UNUSED(adding); }
    virtual void layerDeleteAt(db::Connection& c, qint64 key) { deleteRecord(c, key); }
    virtual void layerRecordShown() {}
    // After a confirmed cancel has returned to browsing.
    virtual void layerCancelled() {}
    // Whether a new record refused by a unique index (a number another workstation took without
    // the series' lock) is written once more: the layer takes its number again.
    virtual bool retryOnDuplicate() const { return false; }

    // Save or Update (cmd_New outside browsing): the save check, the write in one transaction,
    // then the record written shown by its key.
    virtual void save();

    // The mode's buttons, the field states and the record shown, as the pattern sets them.
    void SetButtonState(int mode);
    void SetFieldState(int state);
    void ShowRecord();
    void navigate(Move move);
    void navigateTo(qint64 key);
    // Back to browsing on the newest record (after loading and a master window's cancel).
    void browseNewest();
    // Puts the next code (the table's highest + 1) into each code field. Read outside a save it
    // is a proposal; the save takes it again under the table's lock.
    void takeCodes(db::Connection& c);
    // The shown record counter.
    void showCounter();
    // Runs `work`, reporting a database error as an unexpected one ("An error occurred while
    // ..."); false when it failed.
    bool guarded(const QString& action, const std::function<void()>& work);
    bool anyRecord() const { return nav_.recordCount > 0; }

private:
    void firstActivation();
    void orderFocusChain();
    bool stillExists(db::Connection& c, qint64 key);

    Options options_;
    frame::FieldTable fields_;
    int mode_ = ModeBrowse;
    bool activated_ = false;
    bool loaded_ = false;
    QString rights_;
    int rightFlags_ = 0;
    NavigationState nav_;
    QWidget* fieldsFrame_ = nullptr;
    QList<QWidget*> keptOnClear_;
    QList<QWidget*> focusOrder_;
};
