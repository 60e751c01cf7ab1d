#pragma once

#include "frame/ShiftForm.h"

// Moves one party to another area and sector. Only the party's two geography columns change:
// its code, its account and the account's parent stay as they are, so the party's whole history
// is reported under its new sector. The window closes itself after one shift.
class frm_PartyAreaSectorChange : public ShiftForm {
    Q_OBJECT
public:
    explicit frm_PartyAreaSectorChange(QWidget* parent = nullptr);

    ui::DataCombo*& dbc_Area = dbc_Parent;
    ui::DataCombo*& dbc_Sector = dbc_Child;
    ui::DataCombo*& dbc_Party = dbc_Record;
};
