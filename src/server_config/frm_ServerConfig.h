#pragma once

#include "server_config/ServerPreparation.h"

#include <QWizard>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWizardPage;

namespace server_config {

class FolderList;

// The one window of Zerv_Server_Config: six pages that collect the folders, the server, the
// names and the login, and Finish, which checks them and prepares the server.
class frm_ServerConfig : public QWizard {
    Q_OBJECT
public:
    enum Page { PageFirstTime, PageSelectOption, PageDBPath, PageBkPath, PageServer, PageFinal };

    explicit frm_ServerConfig(QWidget* parent = nullptr);

    // Shows `page`, as a click on its tab does.
    void showPage(int page);
    // The values Finish hands to the preparation.
    ServerChoice choice() const;
    // Where the delivered database files are read from (default: the folder the build fixed).
    void setDeliveredDir(const QString& dir) { deliveredDir_ = dir; }

    QListWidget* SSTab = nullptr;

    // Page 1
    QPushButton* cmd_Next1st = nullptr;
    // Page 2
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option4 = nullptr;
    QPushButton* cmd_Next2nd = nullptr;
    QPushButton* Cmd_Back2nd = nullptr;
    // Page 3
    QLineEdit* txt_DBPath = nullptr;
    FolderList* Dir_DBPath = nullptr;
    QComboBox* Drv_DBPath = nullptr;
    QCheckBox* Chk_DontRun3rd = nullptr;
    QPushButton* cmd_Next3rd = nullptr;
    QPushButton* Cmd_Back3rd = nullptr;
    // Page 4
    QLineEdit* txt_BkPath = nullptr;
    FolderList* Dir_BkPath = nullptr;
    QComboBox* Drv_BkPath = nullptr;
    QCheckBox* Chk_DontRun4th = nullptr;
    QPushButton* cmd_Next4th = nullptr;
    QPushButton* Cmd_Back4th = nullptr;
    // Page 5
    QRadioButton* OptClientWS = nullptr;
    QRadioButton* OptServer = nullptr;
    QRadioButton* OptDefault = nullptr;
    QRadioButton* OptSa = nullptr;
    QRadioButton* OptSQLite = nullptr;
    QRadioButton* OptPostgreSQL = nullptr;
    QLineEdit* txt_Server = nullptr;
    QSpinBox* spn_Port = nullptr;
    QLineEdit* txt_Role = nullptr;
    QLineEdit* txt_Alias = nullptr;
    QLineEdit* txt_DBName = nullptr;
    QLineEdit* txt_DBPassword = nullptr;
    QLineEdit* txt_OwnerPassword = nullptr;
    QLineEdit* txt_RolePassword = nullptr;
    QCheckBox* chk_UseExistingRoles = nullptr;
    // PostgreSQL: how the connections are encrypted ("" libpq's default) and the root
    // certificate the server's is checked against.
    QComboBox* cbo_SslMode = nullptr;
    QLineEdit* txt_SslRootCert = nullptr;
    QPushButton* cmd_Next5th = nullptr;
    QPushButton* Cmd_Back5th = nullptr;
    // Page 6
    QCheckBox* Chk_DontRun6th = nullptr;
    QCheckBox* Chk_JustEntry = nullptr;
    // The administrator's first password, typed twice: required on a PostgreSQL server for a
    // database the run creates (no workstation may set it there).
    QLineEdit* txt_AdminPassword = nullptr;
    QLineEdit* txt_ConfirmAdminPassword = nullptr;
    QPushButton* cmd_Finish = nullptr;
    QPushButton* Cmd_Back6th = nullptr;
    QPushButton* cmd_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWizardPage* makePage(const QString& caption);
    void buildFirstTime();
    void buildSelectOption();
    void buildPathPage(const QString& label, const QString& hint, const QString& prefix,
                       QLineEdit*& box, FolderList*& folders, QComboBox*& drives,
                       QCheckBox*& dontRun, QPushButton*& next, QPushButton*& back);
    void buildServer();
    void buildFinal();
    void wireNavigation();
    void wirePathPage(QLineEdit* box, FolderList* folders, QComboBox* drives);
    void updateEngineBoxes();
    void focusServerName();
    void finish();
    QWidget* entryWidget(Entry entry) const;
    // The problem's message, then its page shown with the focus on its box.
    void refuseEntry(const EntryProblem& problem);

    bool activated_ = false;
    QString deliveredDir_;
};

} // namespace server_config
