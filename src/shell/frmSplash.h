#pragma once

#include <QWidget>

class QLabel;

// The splash window: the product's name, its version and two credit lines. The start-up loads it
// and hands it to the login component, which shows and closes it.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* lbl_ProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lbl_COMPANY = nullptr;
    QLabel* lbl_COMPANYFooter = nullptr;
    QLabel* imgLogo = nullptr;
};

// "Version " and the program's version, as the splash and about windows show it.
QString VersionLabelText();
