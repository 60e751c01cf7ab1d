#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace ledger {

// What keeps an account's number from changing or disappearing: its voucher lines, an opening
// balance in any session, or a record of another kind that names it (bank vouchers, the
// settings row, business units, receipt types, charges, parties, panel companies, sectors,
// party types, staff groups, employees). Returns the refusal text naming the first such
// reference, or an empty text when nothing refers to the account. `title` is the account's
// title as the opening-balance refusal names it. Zero opening rows do not count: they belong
// to the account and follow it. With `headingChildren` (a General account about to be deleted)
// accounts under it refuse too, after the openings.
QString AccountReferenceRefusal(db::Connection& connection, qint64 accountNo, const QString& title,
                                bool headingChildren = false);

// The record that owns an account and is left out of what names it: the row of `table` whose
// `keyColumn` holds `key` (an employee, a party, a party type whose account goes with it).
struct AccountOwner {
    const char* table = nullptr;
    const char* keyColumn = nullptr;
    qint64 key = 0;
};
inline AccountOwner EmployeeOwner(qint64 employeeId) {
    return {"Employees", "EmployeeID", employeeId};
}
inline AccountOwner PartyOwner(qint64 partyId) {
    return {"gen_PartiesInfo", "PartyID", partyId};
}

// Inside an edit's or a delete's transaction, before the owner's own lock: the account the owner
// names (its AccountNo) locked, as a save holding the account for a voucher line takes it, so that
// a count of the lines on it made after sees every one another workstation saved, and a line still
// to come finds the account gone. Nothing for an owner without an account.
void LockOwnedAccount(db::Connection& connection, const AccountOwner& owner);

// The refusal text of the first record of another kind that names the account (the settings row,
// business units, receipt types, charges, parties, panel companies, sectors, party types, staff
// groups, employees, bank vouchers), leaving out `owner`; empty when none does. Voucher lines and
// openings are not records of this kind: they are the account's own. What a record deleted with
// its account asks before the account goes with it: an account another record names stays.
QString AccountNamingRecord(db::Connection& connection, qint64 accountNo,
                            const AccountOwner& owner = {});

} // namespace ledger
