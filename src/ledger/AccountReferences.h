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

// The refusal text of the first record of another kind that names the account (the settings row,
// business units, receipt types, charges, parties, panel companies, sectors, party types, staff
// groups, employees, bank vouchers), leaving out the employee `exceptEmployeeId`; empty when none
// does. Voucher lines and openings are not records of this kind: they are the account's own.
QString AccountNamingRecord(db::Connection& connection, qint64 accountNo,
                            qint64 exceptEmployeeId = 0);

} // namespace ledger
