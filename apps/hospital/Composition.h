#pragma once

// What makes the program Hospital, in one place: the program itself, the server wizard (the part
// of it that the wizard is), the tests and the benches call these, so that what they run (a
// restore, a commit, a window) runs with what the program runs there.
namespace hospital {

// The database as the program keeps it: what the login says of it (the workstations' role's
// limits, whose a backup is, what a restore keeps and which backups' users it refuses), the
// checks a restored database passes before it is used (the ledger's totals against its lines,
// the stock totals against the stock rows) and the steps of every commit (the ledger's totals
// folded on SQLite). The wizard's part of the program.
void registerDatabaseRules();

// Everything Hospital registers before its first window: the database's rules and every window
// its menu, toolbar and start-up can open. Registering again replaces what was registered under
// the same names, so calling it twice changes nothing.
void composeProgram();

} // namespace hospital
