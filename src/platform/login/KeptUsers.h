#pragma once

#include "platform/db/Backup.h"

namespace db {
class Connection;
}

namespace login {

// What a restore keeps of the live database's users whatever the backup holds, read from the live
// database before the restore replaces it (registered by registerDatabasePolicy):
// - on PostgreSQL, the sessions logged on now and the wrong passwords counted (a backup's are
//   those of its time);
// - unless the backup's own are to be taken (`takeFilesUsers`: a database lost whole, the
//   administrator's choice), the users' rights (LoginInfo), the rights groups and the rights
//   objects, the employees' login names and whether each is discontinued, and the password
//   verifiers, all as the live database has them: every workstation's role reads each row of a
//   backup and may have made the file itself, so a file never raises a right, makes a user or
//   sets a password unasked. The put back returns what the backup would have changed, one text
//   per user ("clerk: rights, password");
// - when the backup's own are taken, the passwords the restored rows give none or an empty one,
//   put back for the employee of the same code and login name (the administrator's always): a
//   restore never leaves a user without the password he had.
db::RestorePutBack keepUsers(db::Connection& live, bool takeFilesUsers);

} // namespace login
