#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace db {
class Connection;
}

// The direct login window: picks a server entry of the connection directory, checks the master
// login and opens the connection itself, without the login component. Nothing in the program
// opens it; the program always logs in through the login component.
//
// The master password is not part of the program: the workstation option "MasterPassword" holds
// its Argon2id hash (of its lower-case form). The connection is opened with the entry's own role,
// never with a superuser login.
class frm_Login : public QDialog {
    Q_OBJECT
public:
    explicit frm_Login(QWidget* parent = nullptr);

    // The option that holds the master password's hash.
    static QString masterPasswordOption();
    // The window's own connection; it becomes db::gConnection after a login.
    static db::Connection& dE();

    bool LoginSucceeded = false;
    // Shown while the connection opens / after the login.
    QWidget* SplashForm = nullptr;
    QWidget* MainForm = nullptr;

    QComboBox* dbc_Server = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The activation step: fills the server list and gives the user name box the focus.
    void Form_Activate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void okClicked();
    void cancelClicked();
    bool masterLoginAccepted() const;
    void connectionFailure();
};
