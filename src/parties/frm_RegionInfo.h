#pragma once

#include "parties/TitleListForm.h"

// The regions, the top level of the party geography: a region holds areas, an area sectors, a
// sector parties.
class frm_RegionInfo : public TitleListForm {
    Q_OBJECT
public:
    explicit frm_RegionInfo(QWidget* parent = nullptr);

protected:
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;
};
