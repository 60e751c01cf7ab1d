#pragma once

#include "frame/Navigation.h"

#include <QWidget>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace db {
class Connection;
}
namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

// The pattern of every window that keeps a master table: a frame of entry fields, a list grid of
// all records, the buttons New (Save / Update), Edit, Delete and Close (Cancel), optional
// navigation and search buttons and a parent filter combo, with one mode, one button table, one
// set of standard messages and one save / update / delete cycle. A window derives from it and
// gives only its table, fields, statements, checks and messages.
class MasterDataForm : public QWidget {
    Q_OBJECT
public:
    enum Mode { ModeBrowse = 0, ModeEdit = 1, ModeNew = 2 };
    enum FieldState { FieldsEntry = 0, FieldsBrowse = 1, FieldsClear = 2 };

    int FormMode() const { return mode_; }
    const NavigationState& navigation() const { return nav_; }
    const QString& rightsText() const { return rights_; }

    // Buttons and shared controls, named as everywhere in the system.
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
    ui::FlexGrid* grd_List = nullptr;

    // The buttons' actions, as the window's handlers run them.
    void New();
    void Edit();
    void Delete();
    void Close();
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    // Shows the record with this key (a search window's choice, a grid click).
    void ShowKey(qint64 key);

protected:
    struct Options {
        QString tableName;
        QString keyColumn;
        // The menu key whose rights the window obeys; empty for a window without rights.
        QString menuKey;
        // A numeric code column shown in a read-only code box (highest + 1 on New).
        QString codeColumn;
        bool navigationButtons = false;
        bool searchButton = false;
        // The parent column that a parent filter combo restricts the records to.
        QString parentColumn;
        // Rows the list shows at once (for keeping the selected row in view).
        int visibleRows = 9;
        QString cancelQuestion = QStringLiteral("Do you want to Cancel Current Operation");
        QString cancelTitle = QStringLiteral("Cancel Confirmation");
        // The name of the list grid (its objectName), where the window calls it otherwise.
        QString gridName = QStringLiteral("grd_List");
        // The titles of the pattern's own refusals: no record to edit or delete, a repeated
        // title or code, closing with an open entry. Empty for a window whose boxes have none.
        QString outOfBoundTitle = QStringLiteral("Out of Bound");
        QString duplicateTitle = QStringLiteral("Repetation Discouraged");
        QString openEntryTitle = QStringLiteral("Save Validation");
    };

    // A title or code that must not repeat.
    struct UniqueField {
        QString column;
        QLineEdit* box;
        QString message; // "Region Title Already Exists"
    };

    // A parent table that must hold rows before the window can be used.
    struct Prerequisite {
        QString table;
        QString message; // "No Region is Defined. Please First Make At least One Region."
    };

    MasterDataForm(const Options& options, QWidget* parent);

    // The frame the window puts its entry fields in, and the optional controls it adds.
    QFrame* fieldsFrame() const { return fields_; }
    void setCodeBox(QLineEdit* box) { codeBox_ = box; }
    void setDiscontinueBox(QCheckBox* box) { discontinue_ = box; }
    void setParentFilter(ui::DataCombo* combo);
    ui::DataCombo* parentFilter() const { return parentFilter_; }

    // What a window gives.
    virtual QString baseStatement() const = 0;           // SELECT of the table, with its key
    virtual QVariantList gridLayout() const = 0;         // caption, width, alignment triples
    virtual QString listStatement() const;               // the list; default: base in key order
    virtual void addListRow(const db::RecordSet& row);   // default: the list's columns in order
    virtual void showFields(const db::RecordSet& record) = 0;
    virtual void clearFields() = 0;
    virtual void enableFields(bool enabled) = 0;
    virtual QWidget* firstField() const = 0;
    virtual bool validate() = 0;                         // message, focus, false when refused
    virtual QList<UniqueField> uniqueFields() const { return {}; }
    virtual QList<Prerequisite> prerequisites() const { return {}; }
    virtual void fillCombos() {}
    virtual qint64 insertRecord(db::Connection& c) = 0;  // returns the new key
    virtual void updateRecord(db::Connection& c, qint64 key) = 0;
    virtual void deleteDependents(db::Connection& c, qint64 key) {}
    // The window's own delete checks; true (after its message) refuses the delete.
    virtual bool refuseDelete(qint64 key) { return false; }
    // A window with a search button opens its search window here.
    virtual void openSearch() {}

    // Cleaned typed text: trimmed, line breaks removed.
    static QString cleanText(const QString& text);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void firstActivation();
    void orderFocusChain();
    void navigate(qint64 move);
    void browseNewest();
    void SetButtonState(int mode);
    void SetFieldState(int state);
    void ShowRecord();
    void fillList();
    void selectListRow(int row);
    void selectLastListRow();
    void onGridRowChanged();
    bool isDuplicate(const UniqueField& field, bool excludeCurrent);
    void save();
    bool reportError(const QString& action, const std::exception& e);
    QString fullBaseStatement() const;

    Options options_;
    int mode_ = ModeBrowse;
    bool activated_ = false;
    bool gridGuard_ = false;
    QString rights_;
    NavigationState nav_;
    QFrame* fields_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QCheckBox* discontinue_ = nullptr;
    ui::DataCombo* parentFilter_ = nullptr;
};
