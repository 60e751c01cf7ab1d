/*
 * Keeps the employees of one staff group at a time and, with each, his ledger account and his
 * login name and password. The field table declared in the constructor supplies the insert and
 * update statements. A new record goes from startNew, which proposes an account, through
 * saveChecks, which asks the user, to insertRecord, which takes the numbers again under a lock;
 * afterWrite then opens the account and stores the credentials. associateExisting_ and
 * accountMoved_ carry the user's answer and the outcome between these steps. Updates and deletions
 * check the acting user's rights and touch the account only while no other record names it.
 */
#include "staff/frm_EmployeesInfo.h"

#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/AccountReferences.h"
#include "ledger/Lookups.h"
#include "ledger/OpenAccount.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"
#include "staff/EmployeeAccounts.h"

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

// Used twice: checkNamesAndAccount shows it as a message, and insertRecord throws it when the
// control account turns out to be missing inside the save.
const QString kEmployeeNoControlAccount =
    QStringLiteral("Please Select a Proper Account No for This Staff Group Type....");

// The result is the argument of the base class constructor, so this runs before the form's own
// members and boxes exist and must not depend on them.
MasterDataForm::Options employeeOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("Employees");
    // A new employee's account opens in the current session.
    o.newRecordsInSession = true;
    o.keyColumn = QStringLiteral("EmployeeID");
    o.menuKey = QStringLiteral("mnuEmployeesInfo");
    o.navigationButtons = true;
    // Browsing selects by staff group and a save requires one, so the form is of no use before a
    // group exists.
    o.prerequisites = {
        {QStringLiteral("gen_StaffGroups"),
         QStringLiteral("No Staff Group is Defined. Please First Make At least One Staff Group.")}};
    o.master.list = {{QStringLiteral("EmployeeID"), QStringLiteral("ID")},
                     {QStringLiteral("EmployeeCode"), QStringLiteral("Code"), 700, 4},
                     {QStringLiteral("EmployeeName"), QStringLiteral("Employee Name"), 2700}};
    o.cancelAsDocument();
    // After an Update, as after a save, the group's highest key is shown (its list is in key
    // order), whichever employee was edited.
    o.master.landAfterUpdate = true;
    // The code and the account are taken again when another workstation took them meanwhile.
    o.retryOnDuplicate = true;
    // The joining letter of the employee shown.
    o.print.button = true;
    // The letter prints whatever the mode.
    o.print.inEveryMode = true;
    return o;
}

} // namespace

frm_EmployeesInfo::frm_EmployeesInfo(QWidget* parent) : MasterDataForm(employeeOptions(), parent) {
    setObjectName(QStringLiteral("frm_EmployeesInfo"));
    setWindowTitle(QStringLiteral(" Employees Information"));
    // Read once, when the form is built: a change of the user's rights shows only in a form opened
    // afterwards. Any right on the login window other than none at all is enough. enableFields,
    // checkNamesAndAccount and storeCredentials all depend on this flag.
    mayKeepCredentials_ =
        GetFormRights(QStringLiteral("mnuSecurityLoginInfo"),
                      login::LoginManager::instance().UserCode()) != login::rightsNothing();

    // Checked in the order declared: code, name, staff group, business unit. A new employee
    // takes the group, the unit and the designation of the one shown; the first group chosen:
    // its employees are browsed. The code and the account are written by the save itself (the
    // numbers it takes), the login name through the login layer.
    using frame::FieldKind;
    using frame::Input;
    const frame::Place right{.group = 1};
    // The texts are stored on one line, their line breaks blanks.
    const auto text = [](const char* name, int length, const char* column, const char* caption,
                         frame::Place place = {}) {
        // Covers only the plain optional texts. A text with a required message, a start value, a
        // kept value or a member pointer is written out in full below.
        return frame::FieldSpec{.name = name,
                                .length = length,
                                .column = column,
                                .caption = caption,
                                .cell = place,
                                .save = FieldKind::JoinedText};
    };
    // The boxes that the methods below touch directly have an into member; the others are reached
    // only through the field table. The password has no column, so it is not part of the record's
    // own statements: storeCredentials hands it to the login layer.
    const QList<frame::FieldSpec> fields{
        {.name = "txt_Code",
         .into = &txt_Code,
         .length = 8,
         .column = "EmployeeCode",
         .caption = " Code*",
         .cell = {.row = 2},
         .required = " Please Enter The Employee Code ",
         .save = FieldKind::Number,
         .role = frame::Role::Code},
        {.name = "txt_Title",
         .into = &txt_Title,
         .length = 50,
         .column = "EmployeeName",
         .caption = "Employee Name*",
         .cell = {.row = 3},
         .required = " Please Enter The Employee Name ",
         .save = FieldKind::JoinedText},
        {.input = Input::Lookup,
         .name = "dbc_StaffGroup",
         .into = &dbc_StaffGroup,
         .column = "StaffGroupID",
         .caption = "Staff Group :",
         .cell = {.row = 1},
         .required = " Please Select Staff Group ",
         .kept = true,
         .lookup = {.entry = frame::Lookup::StaffGroups}},
        {.input = Input::Lookup,
         .name = "dbc_BusinessUnit",
         .into = &dbc_BusinessUnit,
         .column = "BusinessUnitID",
         .caption = "Business Unit :",
         .cell = {.row = 0},
         .required = " Please Select Business Unit ",
         .kept = true,
         .lookup = {.entry = frame::Lookup::BusinessUnitsByTitle},
         .start = frame::LookupField::Start::FirstRow},
        {.input = Input::Check,
         .name = "chk_discontinue",
         .column = "Discontinue",
         .caption = "Discontinue",
         .cell = {.row = 0}},
        {.name = "txt_AccountNo",
         .into = &txt_AccountNo,
         .length = 8,
         .column = "AccountNo",
         .caption = "A/c # :",
         .cell = {.row = 2},
         .save = FieldKind::Number,
         .role = frame::Role::ShowOnly},
        text("txt_FatherName", 50, "FatherName", "S/O,D/O,W/O*"),
        {.input = Input::Remarks,
         .name = "txt_Address",
         .into = &txt_Address,
         .length = 150,
         .column = "Address",
         .caption = "Address Perm. :",
         .enterTo = "txt_AddressPresent",
         .save = FieldKind::JoinedText,
         .lines = 2},
        {.input = Input::Remarks,
         .name = "txt_AddressPresent",
         .into = &txt_AddressPresent,
         .length = 150,
         .column = "AddressPresent",
         .caption = "Address Present :",
         .enterTo = "txt_BankAccountNo",
         .save = FieldKind::JoinedText,
         .lines = 2},
        text("txt_BankAccountNo", 20, "BankAccountNo", "Bank A/c # :"),
        {.name = "txt_Phone",
         .length = 30,
         .column = "HomePhone",
         .caption = "Home Ph :",
         .save = FieldKind::JoinedText,
         .cleared = kEmployeePresets.homePhone},
        {.name = "txt_Mobile",
         .length = 30,
         .column = "MobilePhone",
         .caption = "Mobile No :",
         .save = FieldKind::JoinedText,
         .cleared = kEmployeePresets.mobile},
        {.name = "txt_NICNo",
         .length = 30,
         .column = "NICNO",
         .caption = "N.I.C No :",
         .save = FieldKind::JoinedText,
         .cleared = kEmployeePresets.identityCard},
        {.input = Input::Date,
         .name = "dtp_DateOfBirth",
         .column = "DateofBirth",
         .caption = "Date Of Birth :",
         .cell = right},
        {.input = Input::Date,
         .name = "dtp_DateofAppointment",
         .column = "DateofAppointment",
         .caption = "D.O.Appt :",
         .cell = right},
        {.input = Input::Date,
         .name = "dtp_DateOfJoin",
         .column = "DateofJoining",
         .caption = "Date of Join :",
         .cell = right},
        {.name = "txt_Desgination",
         .length = 50,
         .column = "Desgination",
         .caption = "Desigin. :",
         .cell = right,
         .save = FieldKind::JoinedText,
         .kept = true},
        text("txt_Qualifications", 50, "Qualifications", "Qualification :", right),
        {.name = "txt_Email",
         .length = 50,
         .column = "Email",
         .caption = "Email Add :",
         .cell = right,
         .save = FieldKind::JoinedText,
         .cleared = kEmployeePresets.email},
        {.input = Input::Remarks,
         .name = "txt_Notes",
         .length = 150,
         .column = "Remarks",
         .caption = "Remarks :",
         .cell = right,
         .enterTo = "txt_MonthlySalary",
         .save = FieldKind::JoinedText,
         .lines = 2},
        {.input = Input::Number,
         .name = "txt_MonthlySalary",
         .length = 8,
         .column = "MonthlySalary",
         .caption = "Salary Package :",
         .cell = right,
         .save = FieldKind::Amount},
        {.input = Input::Check,
         .name = "Chk_SalariedEmployee",
         .column = "SalariedEmployee",
         .caption = "Salaried Employee",
         .cell = {.group = 1, .strip = true}},
        {.input = Input::Check,
         .name = "chk_Salesman",
         .column = "Salesman",
         .caption = "X-Ray Operator",
         .cell = {.beside = true, .group = 1, .strip = true}},
        {.input = Input::Check,
         .name = "Chk_IsTech",
         .column = "IsTech",
         .caption = "Litho Operator",
         .cell = {.beside = true, .group = 1, .strip = true}},
        {.name = "txt_LoginName",
         .into = &txt_LoginName,
         .length = 20,
         .column = "LoginName",
         .caption = "Login : ",
         .cell = right,
         .save = FieldKind::Text,
         .role = frame::Role::ShowOnly},
        {.name = "txt_Password",
         .into = &txt_Password,
         .length = login::kPasswordLength,
         .caption = "Pwd : ",
         .cell = {.beside = true, .group = 1}}};
    // Fills the into members, so the lines that use the boxes, from the echo mode to the
    // connections, have to come after it.
    declare(fields);
    txt_Password->setEchoMode(QLineEdit::Password);
    // Entry starts at the name, because the code and the account are numbers the save takes by
    // itself.
    describe({.heading = QStringLiteral("Employees Information"),
              .focus = {.afterNew = txt_Title, .afterEdit = txt_Title}});

    // Typing in the permanent address copies the whole text into the present address, replacing
    // what stood there. The focus test keeps this to the user's typing: without it, loading a
    // record would overwrite a stored present address that differs from the permanent one.
    connect(txt_Address, &QPlainTextEdit::textChanged, this, [this] {
        if (txt_Address->hasFocus())
            txt_AddressPresent->setPlainText(txt_Address->toPlainText());
    });
    // Qt emits activated for a choice made by the user, not for a change of the index by code, so
    // clearRecord can put the group back without starting another read.
    connect(dbc_StaffGroup, &QComboBox::activated, this, &frm_EmployeesInfo::staffGroupChosen);

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    resize(820, 700);
}

// The group's id must stay the first parameter: clearRecord reads it back from there to learn
// which group the records on show belong to.
db::Statement frm_EmployeesInfo::baseStatement() const {
    // Only the chosen group's employees; none while no group is chosen.
    return db::Statement(QStringLiteral("SELECT * FROM Employees WHERE StaffGroupID = ?"),
                         {dbc_StaffGroup->boundId()});
}

void frm_EmployeesInfo::clearRecord() {
    // Browsing (a cancelled entry too) shows the group the records were read from, whatever the
    // entry chose meanwhile: the box, the list and the employee shown name one group.
    const QVariant browsed = navigation().base.params.value(0);
    // Example: group 3 is browsed, New is pressed, group 5 is chosen and the entry is cancelled.
    // The statement still holds 3 while the box holds 5, so the box goes back to 3. If the
    // statement has no parameters yet, value(0) is an invalid QVariant and the box is left alone.
    if (FormMode() == ModeBrowse && browsed.isValid() &&
        browsed.toLongLong() != dbc_StaffGroup->boundId())
        dbc_StaffGroup->setBoundText(QString::number(browsed.toLongLong()));
    // Never shown back: the box only ever takes a new password.
    txt_Password->clear();
}

void frm_EmployeesInfo::enableFields(bool enabled) {
    // The unit comes with the employee shown; the group box also chooses what is browsed.
    dbc_BusinessUnit->setEnabled(false);
    // Stays on in every mode, whatever the argument says, so staffGroupChosen has to cope with
    // being called while browsing, adding and editing.
    dbc_StaffGroup->setEnabled(true);
    // Both boxes need an entry in progress and the right to keep credentials. storeCredentials
    // tests the right again, so the save does not rely on the boxes being disabled.
    txt_LoginName->setEnabled(enabled && mayKeepCredentials_);
    txt_Password->setEnabled(enabled && mayKeepCredentials_);
}

// The effect of a choice depends on the mode: browsing reads the records of the chosen group, a
// new entry gets an account proposed from that group, and an edit leaves the account as it is.
void frm_EmployeesInfo::staffGroupChosen() {
    if (!dbc_StaffGroup->hasChoice())
        return;
    if (FormMode() == ModeBrowse) {
        guarded(QStringLiteral("reading the records"), [this] { browseNewest(); });
        return;
    }
    if (FormMode() == ModeNew) {
        // The number is only computed and shown, not reserved. insertRecord works it out again
        // from the group chosen at that time.
        guarded(QStringLiteral("reading the account"), [this] {
            txt_AccountNo->setText(QString::number(
                ledger::GetNextEmployeeAccountNo(db::current(), dbc_StaffGroup->boundId())));
        });
    }
    // An edited employee keeps his account whatever group he moves to.
}

// The group is kept from the employee shown before, so an account can usually be proposed at once.
// Without a group the proposal waits until staffGroupChosen runs.
void frm_EmployeesInfo::startNew() {
    if (dbc_StaffGroup->hasChoice())
        txt_AccountNo->setText(QString::number(
            ledger::GetNextEmployeeAccountNo(db::current(), dbc_StaffGroup->boundId())));
}

// Judges by the boxes on screen, not by the database, so the record in question must be the one
// shown. Either the name or the code is enough: the name is compared without regard to case or
// outer blanks, so "administrator " matches whatever its code.
bool frm_EmployeesInfo::isAdministrator() const {
    return txt_Title->text().trimmed().toUpper() == QLatin1String("ADMINISTRATOR") ||
           ui::leadingWhole(txt_Code->text()) == login::kAdministratorCode;
}

// Returns true to stop the edit, after telling the user why, and false to let it go on.
bool frm_EmployeesInfo::refuseEdit() {
    if (!isAdministrator())
        return false;
    ui::msgInformation(QStringLiteral("Can Not Edit the Administrator Account."),
                       QStringLiteral("Edit Validation"));
    return true;
}

// The required fields come first because the step after them works with the name and the staff
// group.
QList<frame::Check> frm_EmployeesInfo::saveChecks() {
    return {frame::Check::RequiredFields,
            frame::Check::step([this] { return checkNamesAndAccount(); })};
}

// Each failing check shows its message, puts the cursor in the box concerned and returns false.
// What it finds can be out of date by the time of the write, which is why insertRecord repeats the
// account checks.
bool frm_EmployeesInfo::checkNamesAndAccount() {
    db::Connection& c = db::current();
    const bool adding = FormMode() == ModeNew;
    // The name is brought into the same one-line form in which it is stored; otherwise a typed
    // line break would hide a duplicate. The count runs over the whole table, so a name used in
    // another staff group is refused too.
    const QString name = frame::joinedText(txt_Title->text());
    db::Statement same(
        QStringLiteral("Select Count(*)as RecCount From Employees Where EmployeeName = ?"), {name});
    // An edited employee is left out of the count; otherwise saving him with his name unchanged
    // would find himself.
    if (!adding)
        same.add(QStringLiteral(" AND EmployeeID <> ?"), {currentKey()});
    if (c.scalar(same.sql, same.params, 0).toLongLong() > 0) {
        ui::msgInformation(adding ? QStringLiteral("Employee Name Already Exists")
                                  : QStringLiteral("Employee Name Already Exists "),
                           QStringLiteral("Repetation Discouraged"));
        txt_Title->setFocus();
        return false;
    }
    const QString loginName = txt_LoginName->text().trimmed();
    // An empty login name is not checked, so any number of employees can be without one. An edited
    // employee passes his own code; a new one passes 0, since his code is not final until
    // insertRecord takes it.
    if (mayKeepCredentials_ && !loginName.isEmpty() &&
        login::loginNameTaken(c, loginName, adding ? 0 : ui::leadingWhole(txt_Code->text()))) {
        ui::msgInformation(QStringLiteral("Login Name Already Exists"),
                           QStringLiteral("Repetation Discouraged"));
        txt_LoginName->setFocus();
        return false;
    }
    // The remaining checks concern the opening of an account, which only a new employee needs.
    if (!adding)
        return true;
    // The account the save will open; the question comes now, before the save's transaction.
    const qint64 group = dbc_StaffGroup->boundId();
    // Zero or less means that the group has no control account, and the employee's account is
    // opened under that one.
    if (ledger::GetStaffGroupAssociatedAccount(c, group) <= 0) {
        ui::msgInformation(kEmployeeNoControlAccount);
        dbc_StaffGroup->setFocus();
        return false;
    }
    // Cleared on each attempt, so that a Yes given in an earlier, failed save does not count for
    // this one.
    associateExisting_ = false;
    // A No does not stop the save: insertRecord then moves on to the next free number. A Yes is
    // only a wish, which insertRecord follows if the account can still be attached at that point.
    if (ledger::AccountNumberTaken(c, ledger::GetNextEmployeeAccountNo(c, group)))
        associateExisting_ = ui::msgQuestion(
            QStringLiteral("Current Account No. is Already Available In Accounts, Do You "
                           "Want To Associate This Employee To Current Account"),
            QString(), this, ui::MessageIcon::Question, ui::MessageAnswer::Yes);
    return true;
}

qint64 frm_EmployeesInfo::insertRecord(db::Connection& c) {
    // The code and the account are taken again under the lock: the ones shown at New are only
    // proposals another workstation may have taken since.
    staff::LockEmployeeNumbers(c);
    const qint64 group = dbc_StaffGroup->boundId();
    // Read again inside the save, since the group's setup can have changed after the check. Here a
    // refusal is thrown instead of shown, which ends the save.
    const qint64 control = ledger::GetStaffGroupAssociatedAccount(c, group);
    if (control <= 0)
        throw db::SaveRefused(kEmployeeNoControlAccount);
    qint64 account = ledger::GetNextEmployeeAccountNo(c, group);
    accountMoved_ = false;
    // Suppose the proposal is 5001. If it is free, it is used. If it is taken, the user said Yes
    // and it can be attached under this control account, the employee shares 5001. In every other
    // case the search starts at 5002 and accountMoved_ records that the number changed.
    if (ledger::AccountNumberTaken(c, account) &&
        !(associateExisting_ && ledger::AccountAttachable(c, account, control))) {
        // Never an account another record uses.
        account = staff::NextFreeAccountNo(c, account + 1);
        accountMoved_ = true;
    }
    const qint64 code = staff::NextEmployeeCode(c);
    // The code may be one a deleted employee had: nothing he held passes on.
    login::forgetCode(c, code);
    // The boxes must hold the final numbers before the statement is built, because the code is
    // read from its box. afterWrite also takes both numbers from here.
    txt_Code->setText(QString::number(code));
    txt_AccountNo->setText(QString::number(account));
    // The account is passed by value, and the two hour columns, which have no box on this form,
    // start at 0.
    const db::Statement s = fieldTable().insertStatement(QStringLiteral("Employees"), {}, c,
                                                         {{QStringLiteral("AccountNo"), account},
                                                          {QStringLiteral("DailyWorkHours"), 0},
                                                          {QStringLiteral("OverTimePerHour"), 0}});
    return c.insertReturningId(s.sql, s.params, QStringLiteral("EmployeeID"));
}

// Finishes a new employee only; for an edited one updateRecord does the login and account work
// itself.
void frm_EmployeesInfo::afterWrite(db::Connection& c, qint64 key, bool adding) {
    Q_UNUSED(key);
    if (!adding)
        return;
    const qint64 account = ui::leadingWhole(txt_AccountNo->text());
    // If the number already exists, the user chose to share that account, and it keeps its own
    // title and history. Otherwise it is opened under the group's control account with the
    // employee's name, in the current session.
    if (!ledger::AccountNumberTaken(c, account))
        staff::OpenEmployeeAccount(
            c, account, ledger::GetStaffGroupAssociatedAccount(c, dbc_StaffGroup->boundId()),
            frame::joinedText(txt_Title->text()), gCurrentSessionID);
    storeCredentials(c, ui::leadingWhole(txt_Code->text()), true);
}

// Without the right to keep credentials it returns quietly, so the rest of the employee can still
// be saved and his login stays as it was. An empty password box means no change, since clearRecord
// never shows a stored password.
void frm_EmployeesInfo::storeCredentials(db::Connection& c, qint64 code, bool adding) {
    if (!mayKeepCredentials_)
        return;
    // A login name or a password is an account: set by a user who may, as in the users window.
    const QString stored =
        adding ? QString()
               : c.scalar(QStringLiteral("SELECT LoginName FROM Employees WHERE EmployeeCode = ?"),
                          {code})
                     .toString();
    const qint64 acting = login::LoginManager::instance().UserCode();
    // The right is checked only when something changes. With "clerk1" stored and still in the box
    // and no password typed, a new phone number passes without it. For a new employee the stored
    // name counts as empty, so one without login details passes as well.
    if (txt_LoginName->text().trimmed() != stored || !txt_Password->text().isEmpty())
        login::checkAccountChange(
            c, acting,
            {.user = code, .newUser = !login::hasRightsRow(c, code), .letters = std::nullopt});
    login::storeLoginName(c, acting, code, txt_LoginName->text());
    // A password that cannot be stored refuses the whole save, so the user is not left believing
    // that it was changed.
    if (!txt_Password->text().isEmpty() &&
        !login::storePassword(c, acting, code, txt_Password->text()))
        throw db::SaveRefused(QStringLiteral("The password could not be stored."));
}

void frm_EmployeesInfo::updateRecord(db::Connection& c, qint64 key) {
    // Discontinuing an employee or taking his login away may leave nobody who can grant rights.
    const login::FullRightsKept kept(c);
    // Read before anything is written: the code comes from the row itself and not from the box,
    // and the old flag is needed to see whether Discontinue changed.
    const db::RecordSet stored = c.query(
        QStringLiteral("SELECT EmployeeCode, Discontinue FROM Employees WHERE EmployeeID = ?"),
        {key});
    const qint64 code = stored.integer(QStringLiteral("EmployeeCode"));
    storeCredentials(c, code, false);
    // Discontinuing a user or taking him back changes his account; the database keeps the flag
    // apart from the other fields, which the update below writes.
    QList<frame::Field> written;
    // Splits the fields: Discontinue goes through the login layer and is left out of the update in
    // either case, and everything else is collected in written.
    for (const frame::Field& f : fieldTable().fields()) {
        if (f.column.compare(QLatin1String("Discontinue"), Qt::CaseInsensitive) != 0) {
            written << f;
            continue;
        }
        const bool discontinued = frame::FieldTable::value(f).toInt() != 0;
        // With 0 stored and the box ticked, the values differ, so the right is checked and the
        // flag stored. With both 0 nothing is done, and a user without that right can still edit
        // the other fields.
        if (discontinued == (stored.integer(QStringLiteral("Discontinue")) != 0))
            continue;
        const qint64 acting = login::LoginManager::instance().UserCode();
        login::checkEmployeeChange(c, acting, code);
        login::storeDiscontinued(c, acting, key, discontinued);
    }
    const db::Statement s = frame::FieldTable(written).updateStatement(
        QStringLiteral("Employees"), QStringLiteral("EmployeeID"), key, {}, c);
    c.execute(s.sql, s.params);
    // Must follow both storeCredentials and storeDiscontinued, because it judges the state that
    // those changes leave behind.
    kept.check();
    // The account follows the new name only while it is this employee's alone.
    const qint64 account = ui::leadingWhole(txt_AccountNo->text());
    // An empty answer means that no record other than this employee names the account. A shared
    // account keeps its title, since renaming it would also rename it for the others; an account
    // of 0 is no account.
    if (account > 0 &&
        ledger::AccountNamingRecord(c, account, ledger::EmployeeOwner(key)).isEmpty())
        c.execute(QStringLiteral("UPDATE Accounts SET AccountTitle = ? WHERE AccountNo = ?"),
                  {frame::joinedText(txt_Title->text()), account});
}

// insertRecord only notes that the number moved, because a message box there would leave the lock
// waiting for the user. The note is cleared here so that the next save starts without it.
void frm_EmployeesInfo::saved(bool adding) {
    if (adding && accountMoved_)
        ui::msgInformation(QStringLiteral(
            "This Account No. belongs to another record. The next free Account No. is used."));
    accountMoved_ = false;
}

namespace {

// The documents that name an employee by his key, each with the words of its refusal, in the
// order they are asked after his account's (the sales he made, his attendance, the receipts he
// took the X-ray of, the follow-ups he operated, his dependants, his payrolls and advances).
struct EmployeeUse {
    const char* table;
    const char* column;
    const char* message;
};
// deleteGuard goes through these from the top and stops at the first hit, so the order decides
// which message appears when an employee is used in several places.
constexpr EmployeeUse kEmployeeUses[] = {
    {"data_SalesInfo", "EmployeeID", "This Employee is Used in System Vouchers..."},
    {"data_AttendanceInfo", "EmployeeID", "This Employee is Used in Attendance Vouchers..."},
    {"data_ReceiptsInfo", "XOpr",
     "This Employee is Used as X-Ray Operator in Receipt Book Vouchers..."},
    {"data_PatientFollowupInfo", "Operator",
     "This Employee is Used as Operator in Follow Up Vouchers..."},
    {"gen_PatientsInfo", "EmployeeID", "This Employee is Used in Patients Information..."},
    {"data_EmpPayRollDetail", "EmployeeID", "This Employee is Used in Payroll Vouchers..."},
    {"data_EmpAdvanceDetail", "EmployeeID", "This Employee is Used in Advance Vouchers..."},
};

} // namespace

// The account is locked as well as the employee, because renaming or deleting it rests on the
// answer that no other record names it, and that answer must still hold when the change is
// written.
void frm_EmployeesInfo::lockBeforeRecord(db::Connection& c, qint64 key) {
    ledger::LockOwnedAccount(c, ledger::EmployeeOwner(key));
}

// Returns the first reason that forbids the deletion, or nullopt when there is none. The account's
// own uses are asked before the documents that name the employee.
frame::DeleteGuardResult frm_EmployeesInfo::deleteGuard(db::Connection& c, qint64 key) {
    if (isAdministrator())
        return frame::DeleteRefusal{QStringLiteral("Can Not Delete the Administrator Account."),
                                    QStringLiteral("Delete Validation"), true};
    const db::RecordSet stored = c.query(
        QStringLiteral("SELECT AccountNo, EmployeeName FROM Employees WHERE EmployeeID = ?"),
        {key});
    // If the row is gone, the account counts as 0 and the checks go on without failing.
    const qint64 account = stored.isEmpty() ? 0 : stored.integer(QStringLiteral("AccountNo"));
    const auto refusal = [](const QString& message) {
        return frame::DeleteRefusal{message, frame::deleteRefusalTitle()};
    };
    if (frame::NamedIn(c, QStringLiteral("VoucherDetails"), QStringLiteral("AccountNo"), account))
        return refusal(QStringLiteral("This Employee Account is Used in Accounts Vouchers..."));
    // Only an amount other than zero refuses. Rows holding a zero balance do not count;
    // deleteRecord removes them together with the account.
    if (c.scalar(
             QStringLiteral(
                 "SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ? AND OpeningBal <> 0"),
             {account}, 0)
            .toLongLong() > 0)
        return refusal(QStringLiteral("Information.....!  This Employee Account (%1 - %2)  Have "
                                      "Some Opening Balance. So! "
                                      "Please First Delete its Opening Balance from Accounts "
                                      "Opening Balances Form and Then "
                                      "Try Again Later..... ")
                           .arg(account)
                           .arg(stored.text(QStringLiteral("EmployeeName")).trimmed()));
    for (const EmployeeUse& use : kEmployeeUses)
        if (frame::DeleteGuardResult r =
                frame::UsedInRefusal(c, QLatin1String(use.table), QLatin1String(use.column), key,
                                     QLatin1String(use.message)))
            return r;
    return std::nullopt;
}

// Runs in a fixed order: the right to change this user, then the account, then the employee
// himself, and last the check that somebody can still grant rights.
void frm_EmployeesInfo::deleteRecord(db::Connection& c, qint64 key) {
    const login::FullRightsKept kept(c);
    const qint64 acting = login::LoginManager::instance().UserCode();
    // Deleting a user changes his account.
    const QVariant code =
        c.scalar(QStringLiteral("SELECT EmployeeCode FROM Employees WHERE EmployeeID = ?"), {key});
    // A null code means that there is no such row or that it has no code, and then there is no
    // user to check.
    if (!code.isNull())
        login::checkEmployeeChange(c, acting, code.toLongLong());
    // The account goes with the employee only while no other record names it.
    const qint64 account = ui::leadingWhole(txt_AccountNo->text());
    // An account shared with another record stays, along with its session balances, because they
    // belong to that record too.
    if (account > 0 &&
        ledger::AccountNamingRecord(c, account, ledger::EmployeeOwner(key)).isEmpty()) {
        // The balances go before the account, so that no balance row is left naming a deleted
        // account.
        c.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = ?"), {account});
        c.execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {account});
    }
    // His rights and his password go with him: the next employee may be given his code.
    login::removeEmployee(c, acting, key);
    // Has to come after the removal: asked earlier, it would still count the employee being
    // deleted.
    kept.check();
}

// The letter is read from the database by the key of the employee shown, so changes typed but not
// yet saved do not appear in it.
std::optional<report::PrintJob> frm_EmployeesInfo::printJob() {
    report::PrintJob job;
    job.sql = QStringLiteral(
        "SELECT     EmployeeID, EmployeeCode, EmployeeName, FatherName, Address, AddressPresent, "
        "HomePhone, "
        "MobilePhone, NICNO, DateofBirth,      DateofAppointment , DateofJoining, Desgination, "
        "Qualifications, Remarks, MonthlySalary From Employees WHERE (EmployeeID = ?)");
    job.params = {currentKey()};
    // Passed as a function, so the layout is opened when the print job asks for it and not while
    // the job is being put together.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("EmployeeJoining"));
    };
    job.title = QStringLiteral("Employee Joining Report");
    // A plain list without names, so the order counts: the company, one line with session, print
    // date and group, and then the letterhead setting.
    job.parameters = {gCompanyName,
                      QStringLiteral("Session : ") + gSessionTitle +
                          QStringLiteral(", Print Date : ") +
                          ui::formatDate(QDate::currentDate(), QStringLiteral("dd-MMMM-yyyy")) +
                          QStringLiteral(", Group : ") + dbc_StaffGroup->currentText().trimmed(),
                      gLetterHeadFooter};
    job.zoomPercent = 100;
    return job;
}
