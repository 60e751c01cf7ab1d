#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The about window: the product, its version and the hospital it serves (the company name and
// letter-head footer of the last settings load).
class frm_About : public QWidget {
    Q_OBJECT
public:
    explicit frm_About(QWidget* parent = nullptr);

    QPushButton* cmdOK = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblLicensedTo = nullptr;
    QLabel* lbl_COMPANY = nullptr;
    QLabel* lbl_COMPANYFooter = nullptr;
    QLabel* imgLogo = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
