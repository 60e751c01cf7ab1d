#pragma once

#include "platform/db/Backup.h"

namespace db {
class Connection;
}

namespace setup {

// What a restore keeps of the live database's settings (gen_AppConfig: where every workstation's
// vouchers are posted, whether back-dated ones may be changed, ...) whatever the backup holds, on
// PostgreSQL, where the workstations' role may read them (and so put them in a backup it made)
// but writes them only through Application Configuration: read from the live database before the
// restore replaces it, every setting stays as the live database has it unless the backup's own
// are to be taken (`takeFiles`: the administrator's choice for a database lost whole). The put
// back returns each setting the backup would have changed, one text each ("CashAccount:
// "500000" in the backup, "110001" here"), the backup's value quoted on one line and cut to the
// length of its box in Application Configuration. On SQLite, where whoever holds the file holds
// the hospital, it keeps nothing of them.
db::RestorePutBack keepSettings(db::Connection& live, bool takeFiles);

// Registers keepSettings with the restore, after the users' keeping.
void registerSettingsKeeping();

} // namespace setup
