#pragma once

#include "frame/MasterDataForm.h"

class QLineEdit;

// The treatment and stay packages: a code the window gives (the highest + 1), a name unique
// among packages, remarks and the Discontinue flag. Admissions, panel bills, birth cards and
// products name a package by its id; its products are kept in the package contents window.
class frm_PackageInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_PackageInfo(QWidget* parent = nullptr);

    QLineEdit* txt_Code = nullptr;

protected:
    // A package stored without a code is given the next one at Edit.
};
