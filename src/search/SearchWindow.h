#pragma once

#include "frame/LookupCatalogue.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Make.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

namespace search {

// A date filter that can be empty (no date).
using FilterDateBox = ui::NullableDateBox;

// What the four search windows share. A caller creates a new window for one search, sets
// gCallingObject and gSelectedSearchWindow (the kind, for a window whose lists are numbered) and
// shows it; the window disables the caller from its load to its unload, and leaves the chosen
// row's key in gSelectedId (Empty when it closed without a choice). The caller takes the key on
// its next activation (SearchCaller).
//
// Life of a window: load when first shown (caption, grid and base query of the kind, caller
// disabled, centred in the main window); first activation (default filters and combos, "Ready");
// Show lists the rows and gives the list the focus; a click, Enter or Space on a row chooses it
// and the window unloads; Cancel, Esc (where Cmd_Cancel is the cancel button) or the close box
// unload it without a choice. cmd_Show acts as the default button (Enter anywhere runs Show)
// until the list first has the focus; from then on Enter moves to the next control.
class SearchWindow : public QWidget {
    Q_OBJECT
public:
    ~SearchWindow() override;

    // The public variables of the calling protocol.
    QPointer<QWidget> gCallingObject;
    qint32 gSelectedSearchWindow = 0;
    QVariant gSelectedId;
    db::RecordSet gCurrentRs;
    bool gExists = false;

    // The name a caller records: "frm_SearchWindowAccounts" and so on.
    virtual QString windowName() const = 0;
    // Fills the window's filter combos; run by the first activation.
    virtual void FillCombo() = 0;

    // The text of panel 1 of StatusBar1.
    QString statusText() const;

Q_SIGNALS:
    // The window has unloaded: gExists is false and the caller is enabled again.
    void unloaded();

protected:
    explicit SearchWindow(QWidget* parent);

    // Load: the kind's caption, grid layout and base query.
    virtual void loadKind() = 0;
    // The first activation: default dates, combos, status "Ready", what the kind fixes.
    virtual void firstActivation() = 0;
    // Every activation, after the first one's work.
    virtual void everyActivation() {}
    // The query of Show; false when the window does not serve the kind (Show does nothing).
    virtual bool buildQuery(QString* sql, QVariantList* params) const = 0;
    // The grid cells of the record gCurrentRs is on.
    virtual QStringList rowCells(const db::RecordSet& rs) const = 0;
    // The key column a chosen row is found by in gCurrentRs.
    virtual QString keyColumn() const = 0;
    // What Clear resets after the list.
    virtual void clearFilters() = 0;
    // Between finding the chosen row and unloading.
    virtual void afterChoice() {}
    // After a Show that found no record.
    virtual void afterEmptyShow() {}
    // Whether Esc presses Cmd_Cancel.
    virtual bool escCancels() const { return true; }
    // Enter in `control` once cmd_Show is no longer the default button; true when handled. A
    // paired code box sends the focus to its combo when the combo has no choice, else to
    // cmd_Show.
    virtual bool enterIn(QWidget* control);

    // Building blocks for the windows.
    // A new control of the window, named (object name and member name are the same).
    template <typename Control> Control* newControl(const char* name) {
        return ui::make<Control>(this, name);
    }
    QGridLayout* filterLayout() const { return filters_; }
    void setCaption(const QString& caption);
    void setBackground(const QString& imageKey);
    // Caption, width in twips, alignment code triples; the header row `headerTwips` high.
    void layoutGrid(const QVariantList& layout, int headerTwips);
    // Word wrap, rows at least 250 twips high, the header row `headerTwips` high.
    void styleGrid(int headerTwips);
    void emptyList();
    void setStatus(const QString& text);
    // A look-up combo whose F1 (or Enter) opens a search list.
    void connectComboSearch(ui::DataCombo* combo, std::function<void()> launcher,
                            bool patientCombo);
    // The From / To pickers: a change empties the list; emptying From empties To.
    void useDateFilters(FilterDateBox* from, FilterDateBox* to);
    // " AND column >= From AND column < the day after To" (From alone: that one day); nothing
    // while From is empty.
    void addDateCondition(QString* sql, QVariantList* params, const QString& column) const;
    // A code box and its combo feed each other: a change of the combo while it has the focus
    // (`comboAlways`: whatever caused it) writes `codeOfChoice` into the box, or empties it when
    // nothing is chosen; a change of the box while it has the focus sets the combo's bound value
    // to `keyOfCode` of the trimmed text, or leaves no choice when the box is empty.
    void pairCodeBox(QLineEdit* box, ui::DataCombo* combo,
                     std::function<QString(const ui::DataCombo*)> codeOfChoice,
                     std::function<QString(const QString&)> keyOfCode, bool comboAlways = false);
    // A key pressed in dtp_From empties the text of `party` when it has no choice.
    void clearPartyTextOnDateKey(ui::DataCombo* party) { partyOnDateKey_ = party; }
    // A narrow control (a code box) in front of a wide one (its combo), as one filter control.
    QWidget* sideBySide(QWidget* narrow, QWidget* wide);
    // The order Tab and Enter follow through the window's controls.
    void setFocusOrder(std::initializer_list<QWidget*> controls);
    // The opening filters: dtp_From `daysBack` days before the working date, dtp_To the working
    // date; the combos filled; status "Ready".
    void setOpeningFilters(int daysBack);
    // A label and its control in the filter area.
    void addFilter(int row, int column, const QString& label, QWidget* control);
    // Runs `work`; a database error is reported in a message box instead of leaving the event
    // handler that ran it. False when it failed.
    static bool reportingErrors(const std::function<void()>& work);
    // Fills a combo from a query; `chooseFirst` chooses its first row. A failing query leaves
    // the combo without a list.
    static void fillCombo(ui::DataCombo* combo, const QString& sql, const QVariantList& params,
                          const QString& listField, const QString& boundColumn, bool chooseFirst);
    // Fills a combo from its look-up source with its starting choice (by default the entry's);
    // a failing query leaves it without a list.
    static void fillLookup(ui::DataCombo* combo, const frame::LookupSource& source,
                           frame::LookupField::Start start = frame::LookupField::Start::Default);
    // A field as a grid cell: Null and a missing field give an empty text.
    static QString fieldText(const db::RecordSet& rs, const QString& field);
    // A date field as "dd-MMM-yyyy"; empty when Null.
    static QString dateText(const db::RecordSet& rs, const QString& field);
    // Installs the window's key handling on every control and gives `firstFocus` the focus the
    // window opens with (a filter, not the empty list); the last step of a constructor.
    void finishSetup(QWidget* firstFocus);
    // The control that owns the focus widget (a combo for its line edit).
    static QWidget* owningControl(QWidget* widget);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLabel* lbl_Caption = nullptr;
    QPushButton* cmd_Show = nullptr;
    QPushButton* cmd_Clear = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    ui::FlexGrid* Grid = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    FilterDateBox* dtp_From = nullptr;
    FilterDateBox* dtp_To = nullptr;
    QString baseQuery_;

private:
    void load();
    void unload();
    void Show();
    void Clear();
    void chooseRow();
    bool comboSearchesOnEnter(ui::DataCombo* combo) const;

    QGridLayout* filters_ = nullptr;
    QLabel* statusPanel_ = nullptr;
    QHash<ui::DataCombo*, bool> searchCombos_;
    ui::DataCombo* partyOnDateKey_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool firstActivated_ = false;
    bool showIsDefault_ = true;
};

// The caller's side of the protocol: one member per calling window. open() creates a new search
// window for the caller (the one before it is released), and takeSelectedId(), called from the
// caller's activation handler, hands over the chosen key once.
class SearchCaller {
public:
    explicit SearchCaller(QWidget* caller) : caller_(caller) {}
    ~SearchCaller();
    SearchCaller(const SearchCaller&) = delete;
    SearchCaller& operator=(const SearchCaller&) = delete;

    template <typename Window> Window* open(qint32 kind) {
        auto* window = new Window();
        start(window, kind);
        return window;
    }
    // A window told its list by its constructor's arguments instead of a number.
    template <typename Window, typename... Args> Window* openWith(Args&&... args) {
        auto* window = new Window(std::forward<Args>(args)...);
        start(window, 0);
        return window;
    }

    // The key the window opened last left, converted to a 32-bit key; nothing when it closed
    // without a choice or the choice was already taken.
    std::optional<qint32> takeSelectedId();

    SearchWindow* window() const { return window_; }
    // The recorded window name; empty once a choice has been taken.
    const QString& pendingName() const { return name_; }

private:
    void start(SearchWindow* window, qint32 kind);
    void release();

    QWidget* caller_;
    QPointer<SearchWindow> window_;
    QString name_;
    QString openedName_;
    QVariant selectedId_;
    QMetaObject::Connection unloadConnection_;
};

} // namespace search
