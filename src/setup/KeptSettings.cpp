/*
 * Carries the live database's gen_AppConfig row across a restore on PostgreSQL. keepSettings
 * copies the row before the restore and returns a function that holds the copy. Run on the
 * restored database, that function compares the two rows column by column, writes the live values
 * over what the backup brought and returns one text per difference. Column names are handled in
 * lower case throughout and spelled as in the schema only for those texts.
 */
#include "setup/KeptSettings.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "setup/AppConfigSave.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace setup {

namespace {

// The settings' columns as the delivered schema spells them, by their names in lower case (as
// PostgreSQL names them).
const QHash<QString, QString>& spelledColumns() {
    // Built once, at the first call. If the schema text has no such table the map is empty, and
    // the caller falls back to the lower-case name.
    static const QHash<QString, QString> spelled = [] {
        QHash<QString, QString> out;
        const QString statement =
            db::SchemaLoader::tableStatements(db::SchemaLoader::defaultDatabaseDir(),
                                              db::Engine::PostgreSQL)
                .value(QStringLiteral("gen_appconfig"));
        // Takes the first word of each indented line: "  CashAccount INTEGER" gives CashAccount,
        // filed under cashaccount.
        static const QRegularExpression column(QStringLiteral("^\\s+(\\w+)\\s"),
                                               QRegularExpression::MultilineOption);
        for (auto it = column.globalMatch(statement); it.hasNext();) {
            const QString name = it.next().captured(1);
            out.insert(name.toLower(), name);
        }
        return out;
    }();
    return spelled;
}

// The database's identity and its backup device are kept by the restore itself, whatever the
// administrator chooses (db::putBackBackupSettings).
bool keptByTheRestore(const QString& column) {
    return column == QLatin1String("databaseidentity") || column == QLatin1String("backupalias");
}

// A setting as the restore's words show it: the value quoted (db::quotedFileText), or "none".
QString shown(const QString& column, const QVariant& value) {
    return value.isNull() ? QStringLiteral("none")
                          : db::quotedFileText(value.toString(), SettingsBoxLength(column));
}

// Each row holds its values in the order of columns, so one index serves both.
struct SettingsRows {
    QStringList columns; // in lower case
    QList<QVariantList> rows;
};

SettingsRows settingsRows(db::Connection& c) {
    SettingsRows out;
    db::RecordSet rs = c.query(QStringLiteral("SELECT * FROM gen_AppConfig"));
    for (int i = 0; i < rs.fieldCount(); ++i)
        out.columns << rs.fieldName(i).toLower();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.value(i);
        out.rows.append(row);
    }
    return out;
}

} // namespace

db::RestorePutBack keepSettings(db::Connection& live, bool takeFiles) {
    // The backup's settings stand: the function returned here changes nothing and reports nothing.
    if (live.engine() != db::Engine::PostgreSQL || takeFiles)
        return [](db::Connection&) { return QStringList(); };
    // Read now, not inside the function: by the time that runs, the restore has replaced these
    // rows.
    const SettingsRows kept = settingsRows(live);
    return [kept](db::Connection& restored) {
        if (kept.rows.isEmpty())
            return QStringList();
        const SettingsRows file = settingsRows(restored);
        const QVariantList& mine = kept.rows.first();
        QStringList changes;
        for (qsizetype i = 0; i < kept.columns.size(); ++i) {
            const QString& column = kept.columns.at(i);
            if (keptByTheRestore(column))
                continue;
            // Matched by name, since the backup's table may order its columns differently or lack
            // one; a missing column or row counts as NULL.
            const qsizetype at = file.columns.indexOf(column);
            const QVariant theirs =
                at >= 0 && !file.rows.isEmpty() ? file.rows.first().value(at) : QVariant();
            const QVariant& ours = mine.at(i);
            // NULL and an empty text both convert to "", so the NULL test is needed to tell them
            // apart.
            if (theirs.isNull() == ours.isNull() && theirs.toString() == ours.toString())
                continue;
            changes << QStringLiteral("Setting %1: %2 in the backup, %3 here")
                           .arg(spelledColumns().value(column, column), shown(column, theirs),
                                shown(column, ours));
        }
        // A table with no row or several is put right even when no setting differs.
        if (!changes.isEmpty() || file.rows.size() != 1) {
            // The live database's one row, whatever the backup held (its identity and backup
            // device are those the restore put back).
            restored.execute(QStringLiteral("DELETE FROM gen_AppConfig WHERE ctid NOT IN (SELECT "
                                            "MIN(ctid) FROM gen_AppConfig)"));
            // The UPDATE below needs a row to work on.
            if (file.rows.isEmpty())
                restored.execute(QStringLiteral("INSERT INTO gen_AppConfig DEFAULT VALUES"));
            // One mark per column, bound in the order of mine. ROW keeps the statement valid for a
            // single column too.
            const QStringList marks(kept.columns.size(), QStringLiteral("?"));
            restored.execute(
                QStringLiteral("UPDATE gen_AppConfig SET (%1) = ROW(%2)")
                    .arg(kept.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                mine);
        }
        return changes;
    };
}

void registerSettingsKeeping() {
    db::registerRestoreKeeping(QStringLiteral("settings"), keepSettings);
}

} // namespace setup
