#include "setup/AppConfigSave.h"

#include "frame/StoredRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace setup {

namespace {

const QString kAppConfigTitle = QStringLiteral("Application Configuration");

// The values as a JSON object, a NULL of any type as JSON's null.
QString jsonText(const QVariantMap& values) {
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object.insert(it.key(), it.value().isNull() ? QJsonValue(QJsonValue::Null)
                                                    : QJsonValue::fromVariant(it.value()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

int SettingsBoxLength(const QString& column) {
    static const QHash<QString, int> boxes{{QStringLiteral("backupalias"), 20},
                                           {QStringLiteral("pharmacyreceiptids"), 20},
                                           {QStringLiteral("companyprefix"), 10},
                                           {QStringLiteral("reportsign"), 10},
                                           {QStringLiteral("reportvalid"), 100}};
    return boxes.value(column.toLower(), 20);
}

void saveAppConfig(db::Connection& connection, qint64 actingUser, const QVariantMap& shown,
                   const QVariantMap& changes) {
    if (connection.engine() == db::Engine::PostgreSQL) {
        login::callOwnerFunction(
            connection,
            QStringLiteral("SELECT gen_SaveAppConfig(?, CAST(? AS JSONB), CAST(? AS JSONB))"),
            {actingUser, jsonText(shown), jsonText(changes)});
        return;
    }
    if (!login::formRights(connection, kAppConfigMenuKey, actingUser)
             .contains(QLatin1String("EDIT")))
        throw db::SaveRefused(
            QStringLiteral("You Have No Rights To Change The Application Configuration."),
            kAppConfigTitle, true);
    if (changes.isEmpty())
        return;
    db::RecordSet stored = connection.query(QStringLiteral("SELECT * FROM gen_AppConfig"));
    if (stored.isEmpty()) {
        connection.execute(QStringLiteral("INSERT INTO gen_AppConfig DEFAULT VALUES"));
        stored = connection.query(QStringLiteral("SELECT * FROM gen_AppConfig"));
    }
    // The rows have no key and no order that lasts, so the window showed one of them: the save
    // goes on while any row still holds what it showed of the changed settings.
    bool heldAsShown = false;
    for (stored.moveFirst(); !heldAsShown && !stored.eof(); stored.moveNext()) {
        heldAsShown = true;
        for (auto it = changes.cbegin(); heldAsShown && it != changes.cend(); ++it)
            heldAsShown = frame::storedText(stored.value(it.key())) ==
                          frame::storedText(shown.value(it.key()));
    }
    if (!heldAsShown)
        throw db::RecordChanged(false);
    QStringList columns;
    QVariantList values;
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        columns << it.key();
        values << it.value();
    }
    // Every row takes the values: the settings are one row, however many the table holds.
    connection.execute(QStringLiteral("UPDATE gen_AppConfig SET %1 = ?")
                           .arg(columns.join(QStringLiteral(" = ?, "))),
                       values);
}

} // namespace setup
