#pragma once

#include "frame/DataForm.h"

#include "platform/ui/MessageBox.h"

class QFrame;
class QHBoxLayout;

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

// The pattern of every window that keeps a master table: a frame of entry fields, a list grid of
// all records, the buttons New (Save / Update), Edit, Delete and Close (Cancel), optional
// navigation and search buttons and a parent filter combo. A window lists its fields and its
// list columns and gives only what is its own: statements, checks and messages.
class MasterDataForm : public DataForm {
    Q_OBJECT
public:
    ui::FlexGrid* grd_List = nullptr;

    // One column of the list grid: the column of the list statement it shows, its caption,
    // width in twips (0 hides it) and alignment code (1 left, 4 centred, 7 right). An empty
    // column leaves the grid column blank.
    struct ListColumn {
        ListColumn(QString column, QString caption, int width = 0, int align = 1,
                   frame::FieldKind kind = frame::FieldKind::Text)
            : column(std::move(column)), caption(std::move(caption)), width(width), align(align), kind(kind) {}
        QString column;
        QString caption;
        int width = 0;
        int align = 1;
        frame::FieldKind kind = frame::FieldKind::Text; // Date: written dd-MMM-yyyy; Number: without trailing zeros
    };

    struct Options : Table {
        bool navigationButtons = false;
        bool searchButton = false;
        // The list grid: its columns, its order (default: the key), and its name (objectName).
        QList<ListColumn> list;
        QString listOrder;
        QString gridName = QStringLiteral("grd_List");
        // The list grid to the right of the fields and buttons instead of below them.
        bool listBeside = false;
        // When the list holds more records than this (above 0), it is scrolled so that its last
        // this-many rows are in view.
        int listTail = 0;
        // The parent column that a parent filter combo restricts the records to; with no parent
        // chosen there are no records.
        QString parentColumn;
        // Delete asks TableRelationships before the window's own checks; false: the window asks
        // CheckReferences itself, among its checks (a refusal that must come first).
        bool checkReferences = true;
        // After a new record is saved: when its list row lies more than `beyond` rows below the
        // top visible row, the top visible row becomes that row less `back`. 0: no rule.
        struct Scroll {
            int beyond = 0;
            int back = 0;
        };
        Scroll saveScroll;
        // After loading and after a new record is saved the list's last row becomes current and
        // its record is shown (a list ordered by title lands on the title that sorts last).
        bool landOnLastListRow = false;
        // A confirmed cancel fills the combos again (the parent filter back to its first choice).
        bool cancelReloadsCombos = false;
        QString cancelQuestion = QStringLiteral("Do you want to Cancel Current Operation");
        QString cancelTitle = QStringLiteral("Cancel Confirmation");
        ui::MessageIcon cancelIcon = ui::MessageIcon::Critical;
        ui::MessageAnswer cancelPreset = ui::MessageAnswer::Yes;
        // A confirmed cancel shows the newest record, or (false) the one shown before.
        bool cancelShowsNewest = true;
        // Cancel asked as the document windows ask it ("Cancel the Current Voucher???", No the
        // default), back to the record shown before.
        void cancelAsDocument() {
            cancelQuestion = QStringLiteral("Cancel the Current Voucher???");
            cancelTitle = QStringLiteral("Voucher Cancellation");
            cancelIcon = ui::MessageIcon::Question;
            cancelPreset = ui::MessageAnswer::No;
            cancelShowsNewest = false;
        }
        // The titles of the pattern's own refusals: no record to edit or delete, a repeated
        // title or code, closing with an open entry. Empty for a window whose boxes have none.
        QString outOfBoundTitle = QStringLiteral("Out of Bound");
        QString duplicateTitle = QStringLiteral("Repetation Discouraged");
        QString openEntryTitle = QStringLiteral("Save Validation");
    };

protected:
    MasterDataForm(const Options& options, QWidget* parent);

    // The frame the window puts its entry fields in, and the caption put above it.
    QFrame* fieldsFrame() const { return fields_; }
    void setCaption(const QString& caption);
    // The combo whose choice restricts the records (Options::parentColumn): every new choice
    // while browsing, the user's or the window's own, shows the newest record under it; it is
    // locked while entering. Listed among the fields as a parent field, it is written and checked.
    void setParentFilter(ui::DataCombo* combo);
    ui::DataCombo* parentFilter() const { return parentFilter_; }
    // Shows the newest record under the current restriction, with the list filled again.
    void reloadRecords();
    // The row of buttons under the fields, for a window's own button (Print).
    QHBoxLayout* buttonRow() const { return buttonRow_; }

    // The navigation's base, restricted to the parent chosen in the parent filter.
    db::Statement baseStatement() const override;
    // The list: by default the list columns of the base statement in the list order.
    virtual db::Statement listStatement() const;
    // Esc is a click on cmd_Close: Cancel while entering, Close while browsing.
    void keyPressEvent(QKeyEvent* event) override;
    // Scrolls the list by Options::saveScroll; a window that adds to it calls it first.
    void layerSaved(bool adding) override;
    // After a confirmed Cancel: the focus on the parent filter.
    void layerCancelled() override;

private:
    static DataForm::Options coreOptions(const Options& options);
    void layerFields(int state) override;
    void layerBrowsing() override;
    void layerRecordShown() override;
    void layerOpened() override;
    void showLastListRow();
    void fillList();
    void selectListRow(int row);
    void selectCurrentListRow();
    void onGridRowChanged();

    Options master_;
    bool gridGuard_ = false;
    QFrame* fields_ = nullptr;
    QHBoxLayout* buttonRow_ = nullptr;
    ui::DataCombo* parentFilter_ = nullptr;
};
