#pragma once

#include "frame/MasterDataForm.h"

class QLineEdit;
class QPlainTextEdit;

// The employees, who are also the program's users: an employee's particulars, his login name
// and password, and his own Detail ledger account under his staff group's control account,
// opened with the employee. The staff-group box chooses the group whose employees are browsed.
class frm_EmployeesInfo : public MasterDataForm {
    Q_OBJECT
public:
    explicit frm_EmployeesInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_BusinessUnit = nullptr;
    ui::DataCombo* dbc_StaffGroup = nullptr;
    QLineEdit* txt_Code = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    QLineEdit* txt_Title = nullptr;
    QPlainTextEdit* txt_Address = nullptr;
    QPlainTextEdit* txt_AddressPresent = nullptr;
    QLineEdit* txt_LoginName = nullptr;
    QLineEdit* txt_Password = nullptr;

protected:
    db::Statement baseStatement() const override;
    void clearRecord() override;
    void enableFields(bool enabled) override;
    QList<frame::Check> saveChecks() override;
    void startNew() override;
    bool refuseEdit() override;
    // The employee's account before the employee, as the party's (PartyWindow::lockBeforeRecord).
    void lockBeforeRecord(db::Connection& c, qint64 key) override;
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;
    qint64 insertRecord(db::Connection& c) override;
    void afterWrite(db::Connection& c, qint64 key, bool adding) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void deleteRecord(db::Connection& c, qint64 key) override;
    void saved(bool adding) override;
    std::optional<report::PrintJob> printJob() override;
    // The letter prints in every mode.

private:
    bool checkNamesAndAccount();
    void staffGroupChosen();
    bool isAdministrator() const;
    void storeCredentials(db::Connection& c, qint64 code, bool adding);

    // Whether this user may set login names and passwords (the users window's right).
    bool mayKeepCredentials_ = false;
    // Save's answer to the question on an account number that exists already.
    bool associateExisting_ = false;
    // Set inside the save when the proposed account belonged to another record.
    bool accountMoved_ = false;
};
