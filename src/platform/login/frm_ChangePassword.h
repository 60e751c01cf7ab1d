#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

// Changes the logged-in user's own password: the old password is checked and the new one typed
// twice. In its first-password form (the delivered administrator, who has none yet) it asks only
// for the new password twice. The password is stored as a hash only.
class frm_ChangePassword : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Change, FirstPassword };

    frm_ChangePassword(db::Connection& connection, qint64 userCode, Mode mode,
                       QWidget* parent = nullptr);

    QLabel* lbl_Caption = nullptr;
    QLineEdit* txt_OldPassword = nullptr;
    QLineEdit* txt_NewPassword = nullptr;
    QLineEdit* txt_ConfirmPassword = nullptr;
    QPushButton* cmd_OK = nullptr;
    QPushButton* cmd_Cancel = nullptr;

private:
    void save();

    db::Connection& connection_;
    qint64 userCode_;
    Mode mode_;
};
