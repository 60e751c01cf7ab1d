/*
 * Edits the login name, password and rights letters of the employees. The list drives the window:
 * choosing a row runs showUser, which sets currentCode_ and fills the boxes, and save writes for
 * that code. Groups are only a source of letters, which applyGroup copies into the grid, and
 * nothing reaches the database until save puts all parts into one transaction. Rebuilding the
 * rights objects happens in a separate window, after which the grid, the groups and the current
 * user are read again.
 */
#include "platform/login/frm_UsersManagement.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/LoginWidgets.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsGrid.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("Users Management");
// The order must match the column titles given to makeListGrid, since these values are used as
// column numbers.
enum UserColumn { ColCode, ColName, ColLogin };
} // namespace

frm_UsersManagement::frm_UsersManagement(db::Connection& connection, qint64 actingUser,
                                         const QVector<menu::MenuItem>* menuItems, QWidget* parent)
    : QDialog(parent), connection_(connection), actingUser_(actingUser), menuItems_(menuItems) {
    setObjectName(QStringLiteral("frm_UsersManagement"));
    setWindowTitle(kCaption);
    ui::OpenAtMost(this, QSize(1060, 640));

    grd_Users = login::makeListGrid(
        QStringLiteral("grd_Users"),
        {QStringLiteral("Code"), QStringLiteral("Employee Name"), QStringLiteral("Login Name")},
        this);
    grd_Users->setColumnWidth(ColCode, 50);
    grd_Users->setColumnWidth(ColName, 170);
    grd_Users->setMinimumWidth(330);
    grd_Users->setMaximumWidth(360);

    lbl_User = ui::make<QLabel>(this, "lbl_User");
    QFont bold = lbl_User->font();
    bold.setBold(true);
    lbl_User->setFont(bold);
    txt_LoginName = ui::make<QLineEdit>(this, "txt_LoginName");
    txt_LoginName->setMaxLength(login::kLoginNameLength);
    txt_Password = login::makePasswordBox(QStringLiteral("txt_Password"), this);
    txt_ConfirmPassword = login::makePasswordBox(QStringLiteral("txt_ConfirmPassword"), this);
    // An empty password box means that save leaves the stored password alone.
    txt_Password->setPlaceholderText(QStringLiteral("unchanged when left empty"));
    dbc_Group = ui::make<QComboBox>(this, "dbc_Group");
    dbc_Group->setMinimumWidth(220);
    cmd_ApplyGroup =
        login::makeButton(QStringLiteral("cmd_ApplyGroup"), QStringLiteral("&Apply Group"), this);
    grd_Rights = new login::RightsGrid(this);
    cmd_RightsObjects = login::makeButton(QStringLiteral("cmd_RightsObjects"),
                                          QStringLiteral("Rebuild &Rights Objects..."), this);
    // Without a menu list there is nothing to build the rights objects from; rebuildRightsObjects
    // tests the pointer again before using it.
    cmd_RightsObjects->setEnabled(menuItems_ != nullptr);
    cmd_Save = login::makeButton(QStringLiteral("cmd_Save"), QStringLiteral("&Save"), this);
    cmd_Close = login::makeButton(QStringLiteral("cmd_Close"), QStringLiteral("&Close"), this);

    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(dbc_Group, 1);
    groupRow->addWidget(cmd_ApplyGroup);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Login Name :"), txt_LoginName);
    form->addRow(QStringLiteral("&New Password :"), txt_Password);
    form->addRow(QStringLiteral("C&onfirm Password :"), txt_ConfirmPassword);
    form->addRow(QStringLiteral("Rights Group :"), groupRow);
    auto* right = new QVBoxLayout;
    right->addWidget(lbl_User);
    right->addLayout(form);
    login::arrangeRightsWindow(this, grd_Users, right, grd_Rights, {cmd_RightsObjects},
                               {cmd_Save, cmd_Close});

    // Runs for clicks, keys and selectUser. loadUsers blocks the signal and calls showUser itself.
    connect(grd_Users, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showUser(row); });
    connect(cmd_ApplyGroup, &QPushButton::clicked, this, &frm_UsersManagement::applyGroup);
    connect(cmd_Save, &QPushButton::clicked, this, &frm_UsersManagement::save);
    connect(cmd_RightsObjects, &QPushButton::clicked, this,
            &frm_UsersManagement::rebuildRightsObjects);
    connect(cmd_Close, &QPushButton::clicked, this, &QDialog::accept);

    try {
        // The grid gets its objects before loadUsers, which ends in showUser and hands it the
        // first user's letters. An error skips the remaining loads, but the window still opens.
        grd_Rights->loadObjects(connection_);
        loadGroups();
        loadUsers();
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}

// Fills the list in code order and shows one user. It lets database errors pass to the caller.
void frm_UsersManagement::loadUsers() {
    // Keeps showUser from running, and reading letters, while the rows are still being filled; the
    // last line of the method calls it once instead.
    const QSignalBlocker blocker(grd_Users);
    grd_Users->setRowCount(0);
    db::RecordSet rs = connection_.query(QStringLiteral(
        "SELECT EmployeeCode, EmployeeName, LoginName FROM Employees ORDER BY EmployeeCode"));
    // All rows are made at once from the record count, so the loop only has to place items; row
    // and the record position move together.
    grd_Users->setRowCount(rs.recordCount());
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        auto* code =
            new QTableWidgetItem(QString::number(rs.integer(QStringLiteral("EmployeeCode"))));
        // The code is kept as a number beside its text, and selectUser and showUser read this
        // number and not the displayed text.
        code->setData(Qt::UserRole, rs.integer(QStringLiteral("EmployeeCode")));
        code->setTextAlignment(Qt::AlignCenter);
        grd_Users->setItem(row, ColCode, code);
        grd_Users->setItem(row, ColName,
                           new QTableWidgetItem(rs.text(QStringLiteral("EmployeeName"))));
        grd_Users->setItem(row, ColLogin,
                           new QTableWidgetItem(rs.text(QStringLiteral("LoginName"))));
    }
    // Tries the user shown before and falls back to the first row. With an empty list currentRow
    // is -1, and showUser then clears the boxes.
    if (grd_Users->rowCount() > 0 && !selectUser(currentCode_))
        grd_Users->setCurrentCell(0, ColName);
    showUser(grd_Users->currentRow());
}

void frm_UsersManagement::loadGroups() {
    dbc_Group->clear();
    for (const login::RightsGroup& g : login::readRightsGroups(connection_))
        dbc_Group->addItem(g.GroupName, g.GroupID);
    // A combo box selects the first item added to it by itself. Going back to -1 makes the user
    // pick a group on purpose before Apply Group does anything.
    dbc_Group->setCurrentIndex(-1);
}

// Returns false and leaves the selection as it was when no row has this code. Otherwise the
// details follow through the signal, unless signals are blocked, as they are in loadUsers.
bool frm_UsersManagement::selectUser(qint64 employeeCode) {
    for (int row = 0; row < grd_Users->rowCount(); ++row) {
        if (grd_Users->item(row, ColCode)->data(Qt::UserRole).toLongLong() == employeeCode) {
            grd_Users->setCurrentCell(row, ColName);
            return true;
        }
    }
    return false;
}

void frm_UsersManagement::showUser(int row) {
    // Emptied before the row is even checked, so that a password typed for one user can't be saved
    // for the next one selected.
    txt_Password->clear();
    txt_ConfirmPassword->clear();
    if (row < 0 || row >= grd_Users->rowCount()) {
        // Code 0 means that no user is selected, and save refuses to write for it.
        currentCode_ = 0;
        lbl_User->clear();
        txt_LoginName->clear();
        grd_Rights->setLetters(QString());
        return;
    }
    currentCode_ = grd_Users->item(row, ColCode)->data(Qt::UserRole).toLongLong();
    lbl_User->setText(QStringLiteral("User : %1  (Code %2)")
                          .arg(grd_Users->item(row, ColName)->text())
                          .arg(currentCode_));
    txt_LoginName->setText(grd_Users->item(row, ColLogin)->text());
    try {
        grd_Rights->setLetters(login::readRightsLetters(connection_, currentCode_));
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}

// Replaces the letters in the grid, including changes not saved yet. The user receives a copy:
// save stores the letters and not the group, so a group changed later leaves this user as he is
// until it is applied and saved again.
void frm_UsersManagement::applyGroup() {
    const qint64 groupId =
        dbc_Group->currentIndex() >= 0 ? dbc_Group->currentData().toLongLong() : 0;
    if (groupId <= 0) {
        ui::msgInformation(QStringLiteral("Please Select A Rights Group."), kCaption, this);
        dbc_Group->setFocus();
        return;
    }
    try {
        grd_Rights->setLetters(login::readGroupLetters(connection_, groupId));
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}

// Checks the input first, then writes login name, password and rights in one transaction, so the
// commit is reached only if every part went through.
void frm_UsersManagement::save() {
    if (currentCode_ <= 0) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."),
                           QStringLiteral("Out of Bound"), this);
        return;
    }
    // Blanks around the login name are dropped, so " anna " is saved as "anna". The password is
    // taken exactly as typed, blanks included.
    const QString loginName = txt_LoginName->text().trimmed();
    const QString password = txt_Password->text();
    try {
        // An empty login name skips this test, so several employees can be without one.
        if (!loginName.isEmpty() && login::loginNameTaken(connection_, loginName, currentCode_)) {
            ui::msgInformation(QStringLiteral("Login Name Already Exists"),
                               QStringLiteral("Repetation Discouraged"), this);
            login::refocus(txt_LoginName);
            return;
        }
        // Two empty boxes are equal and pass, which is how a save without a new password gets
        // through. A text in just one of them is a mismatch.
        if (password != txt_ConfirmPassword->text()) {
            ui::msgInformation(QStringLiteral("The New Password And Its Confirmation Do Not Match"),
                               QStringLiteral("Save Validation"), this);
            txt_ConfirmPassword->clear();
            login::refocus(txt_Password);
            return;
        }
        db::Transaction transaction(connection_, db::Transaction::Save);
        // Created before the first write and asked after the last one, still ahead of the commit,
        // so an exception from check() keeps the changes from being committed.
        const login::FullRightsKept kept(connection_);
        // Read once, so that the letters checked are the same ones that are stored below.
        const QString letters = grd_Rights->letters();
        // Has to run before storeRights: newUser is true while the user has no rights row, and
        // storing the rights could change that answer.
        login::checkAccountChange(connection_, actingUser_,
                                  {.user = currentCode_,
                                   .newUser = !login::hasRightsRow(connection_, currentCode_),
                                   .letters = letters});
        login::storeLoginName(connection_, actingUser_, currentCode_, loginName);
        // storePassword reports failure by returning false. Throwing turns that into the same path
        // as other database errors, past the commit and into the message below.
        if (!password.isEmpty() &&
            !login::storePassword(connection_, actingUser_, currentCode_, password))
            throw db::DbError(QStringLiteral("The password could not be stored."), QString());
        login::storeRights(connection_, actingUser_, currentCode_, letters);
        kept.check();
        transaction.commit();
    } catch (const db::SaveRefused& e) {
        ui::msgInformation(e.message(), e.title(), this);
        return;
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
        return;
    }
    // The saved password does not stay in the boxes, and the next save for this user leaves it
    // unchanged unless something new is typed.
    txt_Password->clear();
    txt_ConfirmPassword->clear();
    // Only this cell has changed in the list, so it is updated in place. Setting its text does not
    // move the current cell, and showUser does not run.
    if (const int row = grd_Users->currentRow(); row >= 0)
        grd_Users->item(row, ColLogin)->setText(loginName);
    txt_LoginName->setText(loginName);
    ui::msgInformation(QStringLiteral("User Information Saved Successfully"), kCaption, this);
}

void frm_UsersManagement::rebuildRightsObjects() {
    if (!menuItems_)
        return;
    // It moves every user's and every group's letters: a change of every account.
    if (!login::formRights(connection_, QStringLiteral("mnuSecurityLoginInfo"), actingUser_)
             .contains(QLatin1String("EDIT"))) {
        ui::msgInformation(QStringLiteral("You Have No Rights To Rebuild The Rights Objects."),
                           kCaption, this);
        return;
    }
    // Runs until the window is closed. Its result is not looked at, so everything is read again
    // even if nothing was rebuilt.
    frmCreateRightsObjects builder(*menuItems_, this);
    ui::execModal(builder);
    try {
        // The same order as in the constructor: objects before letters. showUser takes the login
        // name from the list and empties the password boxes, so edits that were not saved are
        // dropped here.
        grd_Rights->loadObjects(connection_);
        loadGroups();
        showUser(grd_Users->currentRow());
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}
