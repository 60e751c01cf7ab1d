#include "staff/frm_EmployeesInfo.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/AccountReferences.h"
#include "ledger/Lookups.h"
#include "ledger/OpenAccount.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "staff/EmployeeAccounts.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// What a new employee's contact boxes start with: the local area code, the mobile prefix, the
// identity card's district prefix and the mail domain, completed by the user.
struct EmployeePresets {
    const char* homePhone;
    const char* mobile;
    const char* identityCard;
    const char* email;
};
constexpr EmployeePresets kEmployeePresets{"042-", "0300-", "35202-", "@gmail.com"};

const QString kEmployeeNoControlAccount = QStringLiteral("Please Select a Proper Account No for This Staff Group Type....");

MasterDataForm::Options employeeOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("Employees");
    o.keyColumn = QStringLiteral("EmployeeID");
    o.menuKey = QStringLiteral("mnuEmployeesInfo");
    o.navigationButtons = true;
    o.prerequisites = {{QStringLiteral("gen_StaffGroups"),
                        QStringLiteral("No Staff Group is Defined. Please First Make At least One Staff Group.")}};
    o.master.list = {{QStringLiteral("EmployeeID"), QStringLiteral("ID")},
                     {QStringLiteral("EmployeeCode"), QStringLiteral("Code"), 700, 4},
                     {QStringLiteral("EmployeeName"), QStringLiteral("Employee Name"), 2700}};
    o.cancelAsDocument();
    // The code and the account are taken again when another workstation took them meanwhile.
    o.retryOnDuplicate = true;
    // The joining letter of the employee shown.
    o.print.button = true;
    o.print.alwaysEnabled = true;
    return o;
}

} // namespace

frm_EmployeesInfo::frm_EmployeesInfo(QWidget* parent) : MasterDataForm(employeeOptions(), parent) {
    setObjectName(QStringLiteral("frm_EmployeesInfo"));
    setWindowTitle(QStringLiteral(" Employees Information"));
    mayKeepCredentials_ = GetFormRights(QStringLiteral("mnuSecurityLoginInfo"),
                                        login::LoginManager::instance().UserCode()) != login::rightsNothing();

    dbc_BusinessUnit = ui::make<ui::DataCombo>(this, "dbc_BusinessUnit");
    lookUp(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnitsByTitle}).startWith(frame::LookupField::Start::FirstRow);
    chk_discontinue = ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));
    dbc_StaffGroup = ui::make<ui::DataCombo>(this, "dbc_StaffGroup");
    // The first group chosen: its employees are browsed.
    lookUp(dbc_StaffGroup, {.entry = frame::Lookup::StaffGroups});
    txt_Code = ui::makeLine(this, "txt_Code", 8);
    txt_AccountNo = ui::makeLine(this, "txt_AccountNo", 8);
    txt_Title = ui::makeLine(this, "txt_Title", 50);
    txt_FatherName = ui::makeLine(this, "txt_FatherName", 50);
    txt_Address = ui::makeRemarks(this, "txt_Address", 150, 46);
    txt_AddressPresent = ui::makeRemarks(this, "txt_AddressPresent", 150, 46);
    txt_BankAccountNo = ui::makeLine(this, "txt_BankAccountNo", 20);
    txt_Phone = ui::makeLine(this, "txt_Phone", 30);
    txt_Mobile = ui::makeLine(this, "txt_Mobile", 30);
    txt_NICNo = ui::makeLine(this, "txt_NICNo", 30);
    dtp_DateOfBirth = ui::make<ui::DateBox>(this, "dtp_DateOfBirth");
    dtp_DateofAppointment = ui::make<ui::DateBox>(this, "dtp_DateofAppointment");
    dtp_DateOfJoin = ui::make<ui::DateBox>(this, "dtp_DateOfJoin");
    txt_Desgination = ui::makeLine(this, "txt_Desgination", 50);
    txt_Qualifications = ui::makeLine(this, "txt_Qualifications", 50);
    txt_Email = ui::makeLine(this, "txt_Email", 50);
    txt_Notes = ui::makeRemarks(this, "txt_Notes", 150, 46);
    txt_MonthlySalary = ui::makeLine(this, "txt_MonthlySalary", 8);
    Chk_SalariedEmployee = ui::make<QCheckBox>(this, "Chk_SalariedEmployee", QStringLiteral("Salaried Employee"));
    chk_Salesman = ui::make<QCheckBox>(this, "chk_Salesman", QStringLiteral("X-Ray Operator"));
    Chk_IsTech = ui::make<QCheckBox>(this, "Chk_IsTech", QStringLiteral("Litho Operator"));
    txt_LoginName = ui::makeLine(this, "txt_LoginName", 20);
    txt_Password = ui::makeLine(this, "txt_Password", 20);
    txt_Password->setEchoMode(QLineEdit::Password);
    ui::NumericKeyFilter(txt_MonthlySalary);
    using frame::Cell;
    describe({.heading = QStringLiteral("Employees Information"),
              .rows = {{Cell::group({{{"Business Unit :", dbc_BusinessUnit}, {chk_discontinue}},
                                     {{"Staff Group :", dbc_StaffGroup}},
                                     {{" Code*", txt_Code}, {"A/c # :", txt_AccountNo}},
                                     {{"Employee Name*", txt_Title}},
                                     {{"S/O,D/O,W/O*", txt_FatherName}},
                                     {Cell("Address Perm. :", txt_Address).enterTo(txt_AddressPresent)},
                                     {Cell("Address Present :", txt_AddressPresent).enterTo(txt_BankAccountNo)},
                                     {{"Bank A/c # :", txt_BankAccountNo}},
                                     {{"Home Ph :", txt_Phone}},
                                     {{"Mobile No :", txt_Mobile}},
                                     {{"N.I.C No :", txt_NICNo}}}),
                        Cell::group({{{"Date Of Birth :", dtp_DateOfBirth}},
                                     {{"D.O.Appt :", dtp_DateofAppointment}},
                                     {{"Date of Join :", dtp_DateOfJoin}},
                                     {{"Desigin. :", txt_Desgination}},
                                     {{"Qualification :", txt_Qualifications}},
                                     {{"Email Add :", txt_Email}},
                                     {Cell("Remarks :", txt_Notes).enterTo(txt_MonthlySalary)},
                                     {{"Salary Package :", txt_MonthlySalary}},
                                     {Cell::group({{{Chk_SalariedEmployee}, {chk_Salesman}, {Chk_IsTech}}})
                                          .caption(QString())},
                                     {{"Login : ", txt_LoginName}, {"Pwd : ", txt_Password}}})}},
              .focus = {.afterNew = txt_Title, .afterEdit = txt_Title}});

    // Listed in the order of the save checks: code, name, staff group, business unit.
    using frame::FieldKind;
    const QString v = QStringLiteral("Save Validation");
    setFields({{QStringLiteral("EmployeeCode"), txt_Code, FieldKind::Number, QStringLiteral(" Please Enter The Employee Code "),
                {}, v, false, true},
               {QStringLiteral("EmployeeName"), txt_Title, FieldKind::JoinedText,
                QStringLiteral(" Please Enter The Employee Name ")},
               {QStringLiteral("StaffGroupID"), dbc_StaffGroup, FieldKind::Lookup, QStringLiteral(" Please Select Staff Group ")},
               {QStringLiteral("BusinessUnitID"), dbc_BusinessUnit, FieldKind::Lookup,
                QStringLiteral(" Please Select Business Unit ")},
               {QStringLiteral("Discontinue"), chk_discontinue, FieldKind::Flag},
               // Written by the save itself: the number it takes, the name through the login layer.
               {QStringLiteral("AccountNo"), txt_AccountNo, FieldKind::Number, {}, {}, v, true},
               {QStringLiteral("LoginName"), txt_LoginName, FieldKind::Text, {}, {}, v, true},
               {QStringLiteral("FatherName"), txt_FatherName, FieldKind::JoinedText},
               {QStringLiteral("Address"), txt_Address, FieldKind::JoinedText},
               {QStringLiteral("AddressPresent"), txt_AddressPresent, FieldKind::JoinedText},
               {QStringLiteral("BankAccountNo"), txt_BankAccountNo, FieldKind::JoinedText},
               {QStringLiteral("HomePhone"), txt_Phone, FieldKind::JoinedText},
               {QStringLiteral("MobilePhone"), txt_Mobile, FieldKind::JoinedText},
               {QStringLiteral("NICNO"), txt_NICNo, FieldKind::JoinedText},
               {QStringLiteral("DateofBirth"), dtp_DateOfBirth, FieldKind::Date},
               {QStringLiteral("DateofAppointment"), dtp_DateofAppointment, FieldKind::Date},
               {QStringLiteral("DateofJoining"), dtp_DateOfJoin, FieldKind::Date},
               {QStringLiteral("Desgination"), txt_Desgination, FieldKind::JoinedText},
               {QStringLiteral("Qualifications"), txt_Qualifications, FieldKind::JoinedText},
               {QStringLiteral("Email"), txt_Email, FieldKind::JoinedText},
               {QStringLiteral("Remarks"), txt_Notes, FieldKind::JoinedText},
               {QStringLiteral("MonthlySalary"), txt_MonthlySalary, FieldKind::Amount},
               {QStringLiteral("SalariedEmployee"), Chk_SalariedEmployee, FieldKind::Flag},
               {QStringLiteral("Salesman"), chk_Salesman, FieldKind::Flag},
               {QStringLiteral("IsTech"), Chk_IsTech, FieldKind::Flag}});
    // A new employee takes the group, the unit and the designation of the one shown.
    setKeptOnClear({dbc_StaffGroup, dbc_BusinessUnit, txt_Desgination});
    connect(txt_Address, &QPlainTextEdit::textChanged, this, [this] {
        if (txt_Address->hasFocus())
            txt_AddressPresent->setPlainText(txt_Address->toPlainText());
    });
    connect(dbc_StaffGroup, &QComboBox::activated, this, &frm_EmployeesInfo::staffGroupChosen);

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    resize(820, 700);
}

db::Statement frm_EmployeesInfo::baseStatement() const {
    // Only the chosen group's employees; none while no group is chosen.
    return db::Statement(QStringLiteral("SELECT * FROM Employees WHERE StaffGroupID = ?"), {dbc_StaffGroup->boundId()});
}

void frm_EmployeesInfo::clearRecord() {
    // Browsing (a cancelled entry too) shows the group the records were read from, whatever the
    // entry chose meanwhile: the box, the list and the employee shown name one group.
    const QVariant browsed = navigation().base.params.value(0);
    if (FormMode() == ModeBrowse && browsed.isValid() && browsed.toLongLong() != dbc_StaffGroup->boundId())
        dbc_StaffGroup->setBoundText(QString::number(browsed.toLongLong()));
    txt_Phone->setText(QLatin1String(kEmployeePresets.homePhone));
    txt_Mobile->setText(QLatin1String(kEmployeePresets.mobile));
    txt_NICNo->setText(QLatin1String(kEmployeePresets.identityCard));
    txt_Email->setText(QLatin1String(kEmployeePresets.email));
    // Never shown back: the box only ever takes a new password.
    txt_Password->clear();
}

void frm_EmployeesInfo::enableFields(bool enabled) {
    // The unit comes with the employee shown; the group box also chooses what is browsed.
    dbc_BusinessUnit->setEnabled(false);
    dbc_StaffGroup->setEnabled(true);
    txt_LoginName->setEnabled(enabled && mayKeepCredentials_);
    txt_Password->setEnabled(enabled && mayKeepCredentials_);
}

void frm_EmployeesInfo::staffGroupChosen() {
    if (!dbc_StaffGroup->hasChoice())
        return;
    if (FormMode() == ModeBrowse) {
        guarded(QStringLiteral("reading the records"), [this] { browseNewest(); });
        return;
    }
    if (FormMode() == ModeNew) {
        guarded(QStringLiteral("reading the account"), [this] {
            txt_AccountNo->setText(
                QString::number(ledger::GetNextEmployeeAccountNo(db::current(), dbc_StaffGroup->boundId())));
        });
    }
    // An edited employee keeps his account whatever group he moves to.
}

void frm_EmployeesInfo::startNew() {
    if (dbc_StaffGroup->hasChoice())
        txt_AccountNo->setText(QString::number(ledger::GetNextEmployeeAccountNo(db::current(), dbc_StaffGroup->boundId())));
}

bool frm_EmployeesInfo::isAdministrator() const {
    return txt_Title->text().trimmed().toUpper() == QLatin1String("ADMINISTRATOR") ||
           ui::leadingWhole(txt_Code->text()) == login::kAdministratorCode;
}

bool frm_EmployeesInfo::refuseEdit() {
    if (!isAdministrator())
        return false;
    ui::msgInformation(QStringLiteral("Can Not Edit the Administrator Account."), QStringLiteral("Edit Validation"));
    return true;
}

QList<frame::Check> frm_EmployeesInfo::saveChecks() {
    return {frame::Check::RequiredFields, frame::Check::step([this] { return checkNamesAndAccount(); })};
}

bool frm_EmployeesInfo::checkNamesAndAccount() {
    db::Connection& c = db::current();
    const bool adding = FormMode() == ModeNew;
    const QString name = frame::joinedText(txt_Title->text());
    db::Statement same(QStringLiteral("Select Count(*)as RecCount From Employees Where EmployeeName = ?"), {name});
    if (!adding)
        same.add(QStringLiteral(" AND EmployeeID <> ?"), {currentKey()});
    if (c.scalar(same.sql, same.params, 0).toLongLong() > 0) {
        ui::msgInformation(adding ? QStringLiteral("Employee Name Already Exists") : QStringLiteral("Employee Name Already Exists "),
                           QStringLiteral("Repetation Discouraged"));
        txt_Title->setFocus();
        return false;
    }
    const QString loginName = txt_LoginName->text().trimmed();
    if (mayKeepCredentials_ && !loginName.isEmpty() &&
        login::loginNameTaken(c, loginName, adding ? 0 : ui::leadingWhole(txt_Code->text()))) {
        ui::msgInformation(QStringLiteral("Login Name Already Exists"), QStringLiteral("Repetation Discouraged"));
        txt_LoginName->setFocus();
        return false;
    }
    if (!adding)
        return true;
    // The account the save will open; the question comes now, before the save's transaction.
    const qint64 group = dbc_StaffGroup->boundId();
    if (ledger::GetStaffGroupAssociatedAccount(c, group) <= 0) {
        ui::msgInformation(kEmployeeNoControlAccount);
        dbc_StaffGroup->setFocus();
        return false;
    }
    associateExisting_ = false;
    if (ledger::AccountNumberTaken(c, ledger::GetNextEmployeeAccountNo(c, group)))
        associateExisting_ = ui::msgQuestion(QStringLiteral("Current Account No. is Already Available In Accounts, Do You "
                                                            "Want To Associate This Employee To Current Account"),
                                             QString(), this, ui::MessageIcon::Question, ui::MessageAnswer::Yes);
    return true;
}

qint64 frm_EmployeesInfo::insertRecord(db::Connection& c) {
    // The code and the account are taken again under the lock: the ones shown at New are only
    // proposals another workstation may have taken since.
    staff::LockEmployeeNumbers(c);
    const qint64 group = dbc_StaffGroup->boundId();
    const qint64 control = ledger::GetStaffGroupAssociatedAccount(c, group);
    if (control <= 0)
        throw db::SaveRefused(kEmployeeNoControlAccount);
    qint64 account = ledger::GetNextEmployeeAccountNo(c, group);
    accountMoved_ = false;
    if (ledger::AccountNumberTaken(c, account) &&
        !(associateExisting_ && ledger::AccountAttachable(c, account, control))) {
        // Never an account another record uses.
        account = staff::NextFreeAccountNo(c, account + 1);
        accountMoved_ = true;
    }
    txt_Code->setText(QString::number(staff::NextEmployeeCode(c)));
    txt_AccountNo->setText(QString::number(account));
    const db::Statement s =
        fieldTable().insertStatement(QStringLiteral("Employees"), {}, c,
                                     {{QStringLiteral("AccountNo"), account},
                                      {QStringLiteral("DailyWorkHours"), 0},
                                      {QStringLiteral("OverTimePerHour"), 0}});
    return c.insertReturningId(s.sql, s.params, QStringLiteral("EmployeeID"));
}

void frm_EmployeesInfo::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(key);
    if (!adding)
        return;
    const qint64 account = ui::leadingWhole(txt_AccountNo->text());
    if (!ledger::AccountNumberTaken(c, account))
        staff::OpenEmployeeAccount(c, account, ledger::GetStaffGroupAssociatedAccount(c, dbc_StaffGroup->boundId()),
                                   frame::joinedText(txt_Title->text()), gCurrentSessionID);
    storeCredentials(c, ui::leadingWhole(txt_Code->text()));
}

void frm_EmployeesInfo::storeCredentials(db::Connection& c, qint64 code) {
    if (!mayKeepCredentials_)
        return;
    login::storeLoginName(c, code, txt_LoginName->text());
    if (!txt_Password->text().isEmpty() && !login::storePassword(c, code, txt_Password->text(), false))
        throw db::SaveRefused(QStringLiteral("The password could not be stored."));
}

void frm_EmployeesInfo::updateRecord(db::Connection& c, qint64 key) {
    MasterDataForm::updateRecord(c, key);
    storeCredentials(c, ui::leadingWhole(txt_Code->text()));
    // The account follows the new name only while it is this employee's alone.
    const qint64 account = ui::leadingWhole(txt_AccountNo->text());
    if (account > 0 && ledger::AccountNamingRecord(c, account, key).isEmpty())
        c.execute(QStringLiteral("UPDATE Accounts SET AccountTitle = ? WHERE AccountNo = ?"),
                  {frame::joinedText(txt_Title->text()), account});
}

void frm_EmployeesInfo::saved(bool adding) {
    if (adding && accountMoved_)
        ui::msgInformation(QStringLiteral("This Account No. belongs to another record. The next free Account No. is used."));
    accountMoved_ = false;
}

bool frm_EmployeesInfo::refuseDelete(qint64 key) {
    if (isAdministrator()) {
        ui::msgInformation(QStringLiteral("Can Not Delete the Administrator Account."), QStringLiteral("Delete Validation"));
        return true;
    }
    db::Connection& c = db::current();
    const qint64 account = ui::leadingWhole(txt_AccountNo->text());
    const auto refuse = [this](const QString& message) {
        ui::msgCritical(message, QStringLiteral("Delete Confirmation"), this);
        return true;
    };
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = ?"), {account}, 0).toLongLong() > 0)
        return refuse(QStringLiteral("This Employee Account is Used in Accounts Vouchers..."));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ? AND OpeningBal <> 0"), {account}, 0)
            .toLongLong() > 0)
        return refuse(QStringLiteral("Information.....!  This Employee Account (%1 - %2)  Have Some Opening Balance. So! "
                                     "Please First Delete its Opening Balance from Accounts Opening Balances Form and Then "
                                     "Try Again Later..... ")
                          .arg(account)
                          .arg(txt_Title->text().trimmed()));
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE EmployeeID = ?"), {key}, 0).toLongLong() > 0)
        return refuse(QStringLiteral("This Employee is Used in System Vouchers..."));
    return false;
}

void frm_EmployeesInfo::deleteRecord(db::Connection& c, qint64 key) {
    // The account goes with the employee only while no other record names it.
    const qint64 account = ui::leadingWhole(txt_AccountNo->text());
    if (account > 0 && ledger::AccountNamingRecord(c, account, key).isEmpty()) {
        c.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = ?"), {account});
        c.execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {account});
    }
    MasterDataForm::deleteRecord(c, key);
}

std::optional<report::PrintJob> frm_EmployeesInfo::printJob() {
    report::PrintJob job;
    job.sql = QStringLiteral("SELECT     EmployeeID, EmployeeCode, EmployeeName, FatherName, Address, AddressPresent, HomePhone, "
                             "MobilePhone, NICNO, DateofBirth,      DateofAppointment , DateofJoining, Desgination, "
                             "Qualifications, Remarks, MonthlySalary From Employees WHERE (EmployeeID = ?)");
    job.params = {currentKey()};
    job.layout = [] { return report::ReportLibrary::instance().open(QStringLiteral("EmployeeJoining")); };
    job.title = QStringLiteral("Employee Joining Report");
    job.parameters = {gCompanyName,
                      QStringLiteral("Session : ") + gSessionTitle + QStringLiteral(", Print Date : ") +
                          QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd-MMMM-yyyy")) +
                          QStringLiteral(", Group : ") + dbc_StaffGroup->currentText().trimmed(),
                      gLetterHeadFooter};
    job.zoomPercent = 100;
    return job;
}
