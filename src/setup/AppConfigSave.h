#pragma once

#include <QString>
#include <QVariantMap>

namespace db {
class Connection;
}

namespace setup {

// The menu item of Application Configuration, whose EDIT right changes the settings.
inline const QString kAppConfigMenuKey = QStringLiteral("mnuUtilApplications");

// The longest text Application Configuration takes for the settings column `column` (compared
// without regard to case): the length of the box that enters it; 20 for a column no text box of
// it enters (a number, a list's text).
int SettingsBoxLength(const QString& column);

// The settings row as Application Configuration saves it, inside the caller's transaction: the
// columns of `changes` take its values, each only when it is stored still as `shown` holds it
// (the same columns, as the window showed them; NULL for a row that was not there), else
// db::RecordChanged and nothing is written. The table keeps one row, made when there is none
// (every row takes the values when it holds more). Only a user whose rights on the window include
// EDIT changes them: db::SaveRefused in words otherwise. On PostgreSQL the workstations' role may
// only read the settings, which steer every workstation: the owner's function gen_SaveAppConfig
// checks the same for the employee logged on in the server session and writes them.
void saveAppConfig(db::Connection& connection, qint64 actingUser, const QVariantMap& shown,
                   const QVariantMap& changes);

} // namespace setup
