/*
 * Clears the ReadOnly mark on the sales documents dated within a chosen range, using one UPDATE.
 * The base dialog supplies the two date boxes, and a change of the first is copied into the
 * second. The same two dates feed the question, the statement and the closing message.
 */
#include "utilities/frm_InventoryDateChange.h"

#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/ui/DateBox.h"

namespace {

// The gate holds a function and not the setting's value, so the flag is read when the gate is
// tested and not when this design is built.
UtilityDialog::Design unlockingDesign() {
    UtilityDialog::Design d;
    d.windowName = "frm_InventoryDateChange";
    d.caption =
        QString(22, QLatin1Char(' ')) + QStringLiteral("Modify Back Date Inventory Transactions");
    d.heading = QStringLiteral("Back Date Modification");
    d.menuKey = QStringLiteral("mnuModifyBackDateVouchers");
    d.status = QStringLiteral("Modify Back Date Inventory Transactions...");
    d.runCaption = QStringLiteral("&Inventory Date");
    // The menu item is gone where back-dated changes are not allowed; no other way opens it there.
    d.prerequisites = {
        UtilityDialog::Gate::when(
            [] { return gModifyBackDateVouchers; },
            QStringLiteral("Modifying back-dated vouchers is turned off in the configuration.")),
        "Accounts"};
    d.action = QStringLiteral("unlocking the inventory transactions");
    d.size = {480, 210};
    return d;
}

const QString kUnlockingBreak = QStringLiteral("\r\n");

} // namespace

frm_InventoryDateChange::frm_InventoryDateChange(QWidget* parent)
    : DateRangeDialog(unlockingDesign(),
                      {.fromCaption = QStringLiteral("Inventory From Date :"),
                       .toCaption = QStringLiteral("Inventory To Date :")},
                      parent) {
    // Every change of From overwrites To, so a range of several days needs From set first: with To
    // at 31 March, changing From to 5 March makes To 5 March as well.
    connect(dtp_From, &ui::NullableDateBox::valueChanged, this,
            [this] { dtp_To->setValue(dtp_From->value()); });
}

QString frm_InventoryDateChange::question() const {
    return QStringLiteral("Are You Sure..... You Want to Update The Inventory Transaction Of ") +
           kUnlockingBreak + QStringLiteral(" ") + kUnlockingBreak +
           QStringLiteral(" Date From : ") + QStringLiteral(" [ ") + shown(from()) +
           QStringLiteral("  To  ") + shown(to()) + QStringLiteral(" ] ");
}

// From 1 March to 3 March becomes on or after 1 March and before 4 March, so a document stored at
// 17:30 on 3 March is included. ReadOnly is not part of the condition, so documents already
// unlocked fall within it too.
qint64 frm_InventoryDateChange::apply(db::Connection& connection) {
    // Whole days, From's first moment up to the moment after To: a stored time never drops a
    // document of the last day. From after To matches nothing.
    return connection.execute(
        QStringLiteral(
            "UPDATE data_SalesInfo SET ReadOnly = 0 WHERE SalesDate >= ? AND SalesDate < ?"),
        {from(), to().addDays(1)});
}

// Reads the date boxes again instead of remembering what apply() used, so it names the right range
// only while they are unchanged since the run.
QString frm_InventoryDateChange::result() const {
    return QStringLiteral(" Now You Can Modify The Inventory Transactions Given Critera.....") +
           kUnlockingBreak + QStringLiteral(" ") + kUnlockingBreak +
           QStringLiteral(" Date From :") + QStringLiteral(" [ ") + shown(from()) +
           QStringLiteral(" To Date : ") + shown(to()) + QStringLiteral(" ] ") +
           QStringLiteral("  ") + kUnlockingBreak + QStringLiteral("  ") + kUnlockingBreak;
}
