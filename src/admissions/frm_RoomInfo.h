#pragma once

#include "frame/MasterDataForm.h"

// The hospital's rooms: a title unique among rooms, remarks, the day's charges for hospital
// patients and for panel patients, and the room group. Discontinued rooms stay listed here but
// no admission window offers them; an admission occupies its room until it is discharged.
class frm_RoomInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_RoomInfo(QWidget* parent = nullptr);
};
