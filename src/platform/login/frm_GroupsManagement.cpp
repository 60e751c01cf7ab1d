/*
 * Runs the window in which rights groups are added, renamed, given letters and deleted. Everything
 * turns on currentId_: showGroup sets it from the selected row, 0 stands for a group not saved
 * yet, and save and remove act on it without looking at the list again. Both writing paths open a
 * transaction, ask for the acting user's right inside it, write and commit, and then read the list
 * again. Database errors end in a message box and the window stays open.
 */
#include "platform/login/frm_GroupsManagement.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/LoginWidgets.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsGrid.h"
#include "platform/login/UserAccounts.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The menu item whose rights are asked for adding, changing and deleting alike; only the name of
// the right passed with it differs.
const QString kGroupsKey = QStringLiteral("mnuSecurityGroupsManagement");
} // namespace

// A failed first load is reported here and not thrown on, so the window still opens with whatever
// was read before the failure.
frm_GroupsManagement::frm_GroupsManagement(db::Connection& connection, qint64 actingUser,
                                           QWidget* parent)
    : QDialog(parent), connection_(connection), actingUser_(actingUser) {
    setObjectName(QStringLiteral("frm_GroupsManagement"));
    setWindowTitle(QStringLiteral("Group Management"));
    ui::OpenAtMost(this, QSize(1040, 600));

    grd_Groups =
        login::makeListGrid(QStringLiteral("grd_Groups"), {QStringLiteral("Group Name")}, this);
    grd_Groups->setMinimumWidth(230);
    grd_Groups->setMaximumWidth(260);

    txt_GroupName = ui::make<QLineEdit>(this, "txt_GroupName");
    txt_GroupName->setMaxLength(50);
    grd_Rights = new login::RightsGrid(this);
    cmd_New = login::makeButton(QStringLiteral("cmd_New"), QStringLiteral("&New"), this);
    cmd_Save = login::makeButton(QStringLiteral("cmd_Save"), QStringLiteral("&Save"), this);
    cmd_Delete = login::makeButton(QStringLiteral("cmd_Delete"), QStringLiteral("&Delete"), this);
    cmd_Close = login::makeButton(QStringLiteral("cmd_Close"), QStringLiteral("&Close"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Group &Name :"), txt_GroupName);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    login::arrangeRightsWindow(this, grd_Groups, right, grd_Rights, {},
                               {cmd_New, cmd_Save, cmd_Delete, cmd_Close});

    // A click, a key or selectGroup reaches showGroup through this signal. loadGroups and newGroup
    // block it and call showGroup themselves.
    connect(grd_Groups, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showGroup(row); });
    connect(cmd_New, &QPushButton::clicked, this, &frm_GroupsManagement::newGroup);
    connect(cmd_Save, &QPushButton::clicked, this, &frm_GroupsManagement::save);
    connect(cmd_Delete, &QPushButton::clicked, this, &frm_GroupsManagement::remove);
    connect(cmd_Close, &QPushButton::clicked, this, &QDialog::accept);

    try {
        // The objects come first because loadGroups ends in showGroup, which already hands the
        // grid the letters of the first group.
        grd_Rights->loadObjects(connection_);
        loadGroups(0);
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}

// Selects the group with selectId, or the first one when no id matches. With ids 3, 7 and 9,
// selectId 7 gives row 1 and selectId 0 gives row 0; without groups selectRow stays -1 and
// showGroup empties the boxes. A database error passes on to the caller, which shows it.
void frm_GroupsManagement::loadGroups(qint64 selectId) {
    // Emptying and filling the list can move the current cell. With signals on, such a move would
    // run showGroup and read letters in the middle of the filling; blocked, it runs once at the
    // end.
    const QSignalBlocker blocker(grd_Groups);
    grd_Groups->setRowCount(0);
    const QVector<login::RightsGroup> groups = login::readRightsGroups(connection_);
    grd_Groups->setRowCount(static_cast<int>(groups.size()));
    int selectRow = groups.isEmpty() ? -1 : 0;
    for (int row = 0; row < groups.size(); ++row) {
        auto* item = new QTableWidgetItem(groups.at(row).GroupName);
        // The id travels with the item, so showGroup needs neither the order of the list nor the
        // name to know which group a row stands for.
        item->setData(Qt::UserRole, groups.at(row).GroupID);
        grd_Groups->setItem(row, 0, item);
        if (groups.at(row).GroupID == selectId)
            selectRow = row;
    }
    if (selectRow >= 0)
        grd_Groups->setCurrentCell(selectRow, 0);
    showGroup(selectRow);
}

// Ignores case, and the first match wins. The details are loaded by the signal of setCurrentCell,
// so a group that is already current is not read again.
bool frm_GroupsManagement::selectGroup(const QString& groupName) {
    for (int row = 0; row < grd_Groups->rowCount(); ++row) {
        if (grd_Groups->item(row, 0)->text().compare(groupName, Qt::CaseInsensitive) == 0) {
            grd_Groups->setCurrentCell(row, 0);
            return true;
        }
    }
    return false;
}

// The one place that assigns currentId_, which keeps the id in step with the name box. A row
// outside the list, such as -1, gives the blank form of a new group: id 0, no name and empty
// letters.
void frm_GroupsManagement::showGroup(int row) {
    if (row < 0 || row >= grd_Groups->rowCount()) {
        currentId_ = 0;
        txt_GroupName->clear();
        grd_Rights->setLetters(QString());
        return;
    }
    currentId_ = grd_Groups->item(row, 0)->data(Qt::UserRole).toLongLong();
    txt_GroupName->setText(grd_Groups->item(row, 0)->text());
    try {
        grd_Rights->setLetters(login::readGroupLetters(connection_, currentId_));
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}

void frm_GroupsManagement::newGroup() {
    {
        // The blocker has its own scope, so signals work again before showGroup runs. The current
        // cell is dropped as well as the highlight: if the old row stayed current, clicking it
        // again would send no change and would not bring its group back.
        const QSignalBlocker blocker(grd_Groups);
        grd_Groups->setCurrentCell(-1, -1);
        grd_Groups->clearSelection();
    }
    showGroup(-1);
    txt_GroupName->setFocus();
}

void frm_GroupsManagement::save() {
    const QString name = txt_GroupName->text().trimmed();
    if (name.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Enter The Group Name"),
                           QStringLiteral("Save Validation"), this);
        login::refocus(txt_GroupName);
        return;
    }
    qint64 savedId = currentId_;
    try {
        // Leaving out the current id lets a group keep its own name: group 5 saved under its old
        // name counts 0, but under the name of group 8 it counts 1. A new group passes id 0, so
        // every saved group is compared.
        const qint64 same =
            connection_
                .scalar(QStringLiteral("SELECT COUNT(*) FROM sec_RightsGroups WHERE GroupName = ? "
                                       "AND GroupID <> ?"),
                        {name, currentId_}, 0)
                .toLongLong();
        if (same > 0) {
            ui::msgInformation(QStringLiteral("Group Name Already Exists"),
                               QStringLiteral("Repetation Discouraged"), this);
            login::refocus(txt_GroupName);
            return;
        }
        db::Transaction transaction(connection_, db::Transaction::Save);
        // Asked after the transaction begins and before anything is written. No result is used
        // here, so a refusal has to arrive as an exception, which leaves the block before the
        // commit.
        if (currentId_ > 0)
            login::requireRight(connection_, kGroupsKey, actingUser_, QStringLiteral("EDIT"),
                                QStringLiteral("You Have No Rights To Change A Group."),
                                windowTitle());
        else
            login::requireRight(connection_, kGroupsKey, actingUser_, QStringLiteral("ADD NEW"),
                                QStringLiteral("You Have No Rights To Add A New Group."),
                                windowTitle());
        // Id 0 goes in for a new group. The returned id selects the group after the reload, where
        // its row number may have changed.
        savedId = login::saveRightsGroup(connection_, actingUser_, currentId_, name,
                                         grd_Rights->letters());
        transaction.commit();
        loadGroups(savedId);
    } catch (const db::SaveRefused& e) {
        ui::msgInformation(e.message(), e.title(), this);
        return;
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
        return;
    }
    ui::msgInformation(QStringLiteral("Group Saved Successfully"), windowTitle(), this);
}

void frm_GroupsManagement::remove() {
    if (currentId_ <= 0) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."),
                           QStringLiteral("Out of Bound"), this);
        return;
    }
    // Asked before the transaction starts, so that none is held open while the question waits for
    // an answer.
    if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Delete this Record..."),
                         QStringLiteral("Delete Confirmation"), this, ui::MessageIcon::Critical))
        return;
    try {
        db::Transaction transaction(connection_, db::Transaction::Save);
        login::requireRight(connection_, kGroupsKey, actingUser_, QStringLiteral("DELETE"),
                            QStringLiteral("You Have No Rights To Delete A Group."), windowTitle());
        login::deleteRightsGroup(connection_, actingUser_, currentId_);
        transaction.commit();
        // The deleted id is gone, so 0 falls back to the first remaining group, or to the blank
        // form when none is left.
        loadGroups(0);
    } catch (const db::SaveRefused& e) {
        ui::msgInformation(e.message(), e.title(), this);
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}
