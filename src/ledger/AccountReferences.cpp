/*
 * Decides whether an account may be changed or removed by counting the rows of other tables that
 * hold its number, and turns the first hit into a refusal text. AccountReferenceRefusal runs the
 * whole sequence: voucher lines, opening balances, child accounts, then the table-driven search of
 * AccountNamingRecord. That search can leave out one owning record, so a record can be deleted
 * together with its own account. LockOwnedAccount is the step to take before such a count, inside
 * the same transaction.
 */
#include "ledger/AccountReferences.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

namespace ledger {

namespace {

// One place where an account number can be stored. Table and column names go into the SQL as text
// because names cannot be bound as parameters, so they must stay fixed literals of the program.
struct Reference {
    const char* table;
    const char* columns; // one or more columns, joined by OR
    const char* message;
};

// Every account column of the settings row.
const char* const kSettingsColumns =
    "Cash, BanksAccount, PurchaseAccount, PurchaseExpenseAccount, PurchaseDiscountAccount, "
    "SalesAccount, SalesExpenseAccount, SalesDiscountAccount, CGSAccount, DepreciationAccount, "
    "FixedAssestsAccount, EquityAccount, StockInAccount, StockOutAccount, ReceiptExpenseAccount, "
    "HospitalBillDebitAccount, PurchaseRAccount, PurchaseRExpenseAccount, "
    "PurchaseRDiscountAccount, "
    "SalesRAccount, SalesRExpenseAccount, SalesRDiscountAccount";

// The order matters: the search stops at the first table with a hit, so an account used in both
// Voucher and Employees is refused with the bank account text. A new table that stores account
// numbers needs an entry here, or its accounts will look unused.
const Reference kOtherReferences[] = {
    {"Voucher", "BankAccountID", "This Account No is Used as Bank Account in Accounts Vouchers..."},
    {"gen_AppConfig", kSettingsColumns, "This Account No is Used in Application Configuration..."},
    {"gen_BusinessUnitsInfo", "CashAccount, CashPartyAccount",
     "This Account No is Used in Business Units Information..."},
    {"gen_ReceiptTypesInfo", "ReceiptAccountNo",
     "This Account No is Used in Receipt Types Information..."},
    {"gen_ChargesInfo", "ChargesAccountNo",
     "This Account No is Used in Hospital Charges Information..."},
    {"gen_PartiesInfo", "AccountNo, DrVisitAccount",
     "This Account No is Used in Parties Information..."},
    {"PanelCompany", "PcAccountNo", "This Account No is Used in Panel Companies Information..."},
    {"gen_SectorInfo", "AssociatedAccouunt", "This Account No is Used in Sectors Information..."},
    {"gen_PartyTypesInfo", "AssociatedAccouunt, ParentAccount",
     "This Account No is Used in Party Types Information..."},
    {"gen_StaffGroups", "AssociatedAccouunt, ParentAccount",
     "This Account No is Used in Staff Groups Information..."},
    {"Employees", "AccountNo", "This Account No is Used in Employees Information..."},
};

// Builds one equality test per column and binds the number once for each. For "CashAccount,
// CashPartyAccount" and account 1200 the condition is (CashAccount = ? OR CashPartyAccount = ?)
// with 1200 bound twice. A column that is NULL never matches.
bool referred(db::Connection& c, const QString& table, const QString& columns, qint64 accountNo,
              const AccountOwner& owner = {}) {
    QStringList conditions;
    QVariantList params;
    for (const QString& column : columns.split(QLatin1Char(','))) {
        conditions << column.trimmed() + QStringLiteral(" = ?");
        params << accountNo;
    }
    // The parentheses are needed because AND binds tighter than OR: without them the owner's
    // exclusion added below would apply to the last column only.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2)")
                      .arg(table, conditions.join(QStringLiteral(" OR ")));
    // The exclusion applies only to the owner's own table, and a default owner with key 0 excludes
    // nothing. PartyOwner(7) adds AND PartyID <> 7 to the gen_PartiesInfo count, which leaves out
    // that party's whole row, DrVisitAccount included, while the other tables are counted in full.
    if (owner.table && owner.key > 0 &&
        table.compare(QLatin1String(owner.table), Qt::CaseInsensitive) == 0) {
        sql += QStringLiteral(" AND %1 <> ?").arg(QLatin1String(owner.keyColumn));
        params << owner.key;
    }
    return c.scalar(sql, params, 0).toLongLong() > 0;
}

} // namespace

QString AccountReferenceRefusal(db::Connection& c, qint64 accountNo, const QString& title,
                                bool headingChildren) {
    // Voucher lines are tested on their own, ahead of the table, because AccountNamingRecord must
    // not count them.
    if (referred(c, QStringLiteral("VoucherDetails"), QStringLiteral("AccountNo"), accountNo))
        return QStringLiteral("This Account No is Used in Accounts Vouchers...");
    const qint64 openings =
        c.scalar(
             QStringLiteral(
                 "SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ? AND OpeningBal <> 0"),
             {accountNo}, 0)
            .toLongLong();
    // The number is filled in before the title, so a percent sign followed by a digit in a title
    // is not taken for a place marker.
    if (openings > 0)
        return QStringLiteral(
                   "Information.....!  This Account No  (%1 - %2)  Have Some Opening Balance. So! "
                   "Please First Delete its Opening Balance from Accounts Opening Balances Form "
                   "and Then Try Again Later..... ")
            .arg(accountNo)
            .arg(title.trimmed());
    // The flag is tested first, so the query for child accounts runs only when a heading is about
    // to be deleted.
    if (headingChildren &&
        referred(c, QStringLiteral("Accounts"), QStringLiteral("ParentAccount"), accountNo))
        return QStringLiteral("Sorry... This Account No is Read Only.  And Cannot Be Deleted...");
    // No owner is passed, so here even the record the account belongs to counts as a reference and
    // refuses.
    return AccountNamingRecord(c, accountNo);
}

// Works in two steps: it reads the account number from the owner's row, then locks that row of
// Accounts. The owner must name a table that has an AccountNo column, and also its key column,
// since both go straight into the statement.
void LockOwnedAccount(db::Connection& c, const AccountOwner& owner) {
    // Names of the program's own tables, never typed text.
    const QVariant account =
        c.scalar(QStringLiteral("SELECT AccountNo FROM %1 WHERE %2 = ?")
                     .arg(QLatin1String(owner.table), QLatin1String(owner.keyColumn)),
                 {owner.key});
    // A null covers an owner whose account column is empty, and then there is nothing to lock.
    if (!account.isNull())
        db::lockStoredRow(c, QStringLiteral("Accounts"), QStringLiteral("AccountNo"),
                          account.toLongLong(), QStringLiteral("AccountNo"));
}

// Asks the tables one after another, so an account nobody names costs one count per entry, while a
// hit ends the search at once.
QString AccountNamingRecord(db::Connection& c, qint64 accountNo, const AccountOwner& owner) {
    for (const Reference& r : kOtherReferences) {
        if (referred(c, QLatin1String(r.table), QLatin1String(r.columns), accountNo, owner))
            return QString::fromLatin1(r.message);
    }
    return {};
}

} // namespace ledger
