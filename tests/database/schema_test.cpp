// The delivered database: it loads from scratch on the engine under test, every table and view
// column that the code base names exists, and every view can be selected from.
#include "TestDatabase.h"

#include "platform/db/RecordSet.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

// Table or view -> the columns the system names, read from tests/database/expected/*.txt.
std::map<QString, QStringList> expectedNames() {
    std::map<QString, QStringList> out;
    QDir dir(QStringLiteral(MEDIVANE_SOURCE_DIR "/tests/database/expected"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const auto lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const int dot = line.indexOf(QLatin1Char('.'));
            if (dot > 0)
                out[line.left(dot)] << line.mid(dot + 1);
        }
    }
    return out;
}

class DeliveredDatabase : public testsupport::DatabaseTest {};

TEST_F(DeliveredDatabase, EveryNamedTableAndColumnExists) {
    const auto names = expectedNames();
    ASSERT_FALSE(names.empty());
    int checked = 0;
    for (const auto& [table, columns] : names) {
        QStringList missing;
        for (const QString& column : columns) {
            try {
                conn().query(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(column, table));
                ++checked;
            } catch (const db::DbError&) {
                missing << column;
            }
        }
        EXPECT_TRUE(missing.isEmpty())
            << table.toStdString() << " lacks " << missing.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_GT(checked, 0);
}

TEST_F(DeliveredDatabase, EveryViewCanBeSelectedFrom) {
    const QString sql = conn().engine() == db::Engine::SQLite
                            ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'")
                            : QStringLiteral("SELECT table_name AS name FROM information_schema.views "
                                             "WHERE table_schema = current_schema()");
    auto views = conn().query(sql);
    EXPECT_GT(views.recordCount(), 0);
    for (views.moveFirst(); !views.eof(); views.moveNext()) {
        const QString view = views.text(QStringLiteral("name"));
        EXPECT_NO_THROW(conn().query(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(view)))
            << view.toStdString();
    }
}

} // namespace
