#pragma once

#include "frame/Navigation.h"
#include "ledger/OpeningGrid.h"
#include "platform/ui/CellEditor.h"

#include <QString>
#include <QWidget>

#include <exception>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

namespace ledger {

// How an opening grid window is dressed and what it reads.
struct OpeningGridSetUp {
    QString name;       // the window's object name
    QString caption;    // its title bar
    QString pictureKey; // the main window's background picture
    QString headline;
    OpeningGridTexts texts;
    // What the window's error reports say it was doing: "reading " + what, "loading " + what.
    QString what;
    // The table of the session's rows and its key, for the record navigation.
    QString tableName;
    QString keyColumn;
    // The menu key whose EDIT right opens the edit; empty: no right is asked for.
    QString rightsKey;
};

// A session's opening grid: the session combo (the current sessions) and the order box above
// the grid, the totals, and Edit / Update, Print, Close / Cancel. The base holds the mode, the
// session navigation, the button states, the keys the window and the grid share (Esc cancels or
// closes, F1 in the grid searches while editing) and the refused close while editing; a window
// adds its columns, its statements, its checks and its messages.
class OpeningGridWindow : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1 };

    int FormMode() const { return mode_; }

    QLabel* lbl_Caption = nullptr;
    ui::DataCombo* dbc_Session = nullptr;
    QCheckBox* Chk_OrderBy = nullptr;
    ui::FlexGrid* Grid = nullptr;
    QPushButton* cmd_Edit = nullptr;
    QPushButton* cmd_New = nullptr;
    QPushButton* cmd_Print = nullptr;
    QPushButton* cmd_Close = nullptr;
    QStatusBar* stb_Message = nullptr;

    // Lists the sessions marked current, newest first, and chooses the newest.
    void FillCombo();

    // The buttons' actions, as their handlers run them.
    void Edit();
    void Close();

protected:
    OpeningGridWindow(QWidget* parent, const OpeningGridSetUp& setUp);

    // The window's two totals, as the layout made them.
    QLineEdit* firstTotal() const { return totals_[0]; }
    QLineEdit* secondTotal() const { return totals_[1]; }

    // The grid's in-place editor on `columns`, open while editing a grid with rows: a click opens
    // it too, it stores plain number text, Esc in it is the window's Esc, a move past the first or
    // the last cell goes on to Update, and what it holds when the focus goes to one of `takers`
    // is kept for Update. Each cell stored is handed to cellStored.
    ui::CellEditor* makeCellEditor(QList<ui::CellEditor::Column> columns, QList<QWidget*> takers);
    // A cell the editor stored, its grid row counted from 1.
    virtual void cellStored(int row) = 0;

    // Installs the keyboard rules and the window's filter on the grid: called at the end of the
    // window's constructor, after whatever else watches the grid, so that the window sees the
    // grid's keys first.
    void installKeys();

    // The session's rows read again into the grid (the combo's text in the status bar).
    virtual void refresh() = 0;
    // Update and Print.
    virtual void save() = 0;
    virtual void print() = 0;
    // F1 in the grid while editing.
    virtual void search() = 0;
    // The first activation's checks and seeding; false when the window is not to open.
    virtual bool prepare() = 0;
    // A key in the grid while editing that Esc and F1 left; true when taken.
    virtual bool gridKey(QKeyEvent* key);

    bool mayEdit() const;
    qint64 chosenSession() const;
    // Reads the chosen session's rows of navigationStatement() for the record navigation.
    void navigateSession();
    // The columns and the join of the navigation's statement, before its session filter.
    virtual QString navigationStatement() const = 0;
    void SetButtonsState(int mode);
    void toBrowse();
    // Reports an error of reading the rows as this window words it.
    void reportReading(const std::exception& e) const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

    int mode_ = ModeBrowse;
    NavigationState nav_;

private:
    void firstActivation();
    void sessionChanged();

    OpeningGridSetUp setUp_;
    QLineEdit* totals_[2] = {nullptr, nullptr};
    bool activated_ = false;
};

} // namespace ledger
