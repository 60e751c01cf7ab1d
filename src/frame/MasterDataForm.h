#pragma once

#include "frame/DataForm.h"

namespace ui {
class DataCombo;
class FlexGrid;
} // namespace ui

// The pattern of every window that keeps a master table: the entry fields of the window's
// description, the buttons New (Save / Update), Edit, Delete and Close (Cancel), optional
// navigation and search buttons and a parent filter combo, and a list grid of all records below
// the fields or beside them. A window lists its fields and its list columns and gives only what
// is its own: statements, checks and messages.
class MasterDataForm : public DataForm {
    Q_OBJECT
public:
    using ListColumn = Options::Master::ListColumn;

    // The list grid, named Grid (Options::master.gridName) as most windows name it.
    ui::FlexGrid* grd_List = nullptr;
    ui::FlexGrid*& Grid = grd_List;
    // The list grid as a control of the window: its place in a description's tab order.
    QWidget* listControl() const;

protected:
    // Options as made hold the master windows' texts.
    MasterDataForm(const Options& options, QWidget* parent);

    // The combo whose choice restricts the records (Options::master.parentColumn): every new
    // choice while browsing, the user's or the window's own, shows the newest record under it;
    // it is locked while entering. Listed among the fields as a parent field, it is written and
    // checked.
    void setParentFilter(ui::DataCombo* combo);
    ui::DataCombo* parentFilter() const { return parentFilter_; }

    // The navigation's base, restricted to the parent chosen in the parent filter.
    db::Statement baseStatement() const override;
    // The list: by default the list columns of the base statement in the list order.
    virtual db::Statement listStatement() const;

private:
    frame::SlotParts layerSlot(frame::Slot slot) final;
    QList<QWidget*> layerArrange(QWidget* entry, const QList<frame::Slot>& placed) final;
    QString layerFrameName() const final { return QStringLiteral("fra_Fields"); }
    void layerFields(int state) final;
    void layerBrowsing() final;
    void layerRecordShown() final;
    void layerOpened() final;
    void layerSaved(bool adding) final;
    QWidget* layerCancelFocus() const final;
    void layerParentDeclared(ui::DataCombo* combo) final { setParentFilter(combo); }
    void showLastListRow();
    void fillList();
    void selectListRow(int row);
    void selectCurrentListRow();
    void onGridRowChanged();

    bool gridGuard_ = false;
    ui::DataCombo* parentFilter_ = nullptr;
};
