#pragma once

#include "frame/MasterDataForm.h"

class QCheckBox;
class QLineEdit;

// The hospital's rooms: a title unique among rooms, remarks, the day's charges for hospital
// patients and for panel patients, and the room group. Discontinued rooms stay listed here but
// no admission window offers them; an admission occupies its room until it is discharged.
class frm_RoomInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_RoomInfo(QWidget* parent = nullptr);

    QLineEdit* txt_Name = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    QLineEdit* txt_DefaultRate = nullptr;
    QLineEdit* txt_PRate = nullptr;
    QCheckBox* chk_discontinue = nullptr;
    ui::DataCombo* dbc_Group = nullptr;

protected:
};
