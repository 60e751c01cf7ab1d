// Every case starts on the delivered database: what the case before it added to the structure or
// changed in it is gone. (On PostgreSQL the test database is reset in place, not copied.)
#include "TestDatabase.h"

#include "platform/db/RecordSet.h"

#include <QStringList>

namespace {

using testsupport::dropDatabase;
using testsupport::openFreshDatabase;
using testsupport::usingPostgres;

// Objects of a case's own: a table, a view and an index over delivered tables, a trigger on one.
QStringList caseObjects() {
    QStringList sql = {
        QStringLiteral("CREATE TABLE t_Left (LeftID INTEGER)"),
        QStringLiteral("CREATE VIEW vw_Left AS SELECT SectorTitle FROM gen_SectorInfo"),
        QStringLiteral("CREATE INDEX ix_Left ON gen_SectorInfo (SectorTitle)"),
    };
    if (usingPostgres()) {
        sql << QStringLiteral("CREATE FUNCTION f_Left() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN INSERT INTO t_Left VALUES (1); RETURN NULL; END $$")
            << QStringLiteral("CREATE TRIGGER tr_Left AFTER DELETE ON gen_SectorInfo "
                              "FOR EACH STATEMENT EXECUTE FUNCTION f_Left()");
    } else {
        sql << QStringLiteral("CREATE TRIGGER tr_Left AFTER DELETE ON gen_SectorInfo "
                              "BEGIN INSERT INTO t_Left VALUES (1); END");
    }
    return sql;
}

qint64 sectors(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM gen_SectorInfo")).toLongLong();
}

TEST(FreshDatabase, WhatACaseAddedIsGoneAndWhatItChangedIsBack) {
    // The objects of a case are made by the schema's owner (the workstations' role makes none).
    auto first = openFreshDatabase();
    const qint64 delivered = sectors(*first);
    ASSERT_GT(delivered, 0);
    for (const QString& sql : caseObjects())
        testsupport::connectAsOwner(*first)->execute(sql);
    first->execute(QStringLiteral("DELETE FROM gen_SectorInfo"));
    ASSERT_EQ(first->scalar(QStringLiteral("SELECT COUNT(*) FROM t_Left")).toInt(),
              usingPostgres() ? 1 : 3);
    dropDatabase(std::move(first));

    // Each object can be made again, so none was left; the delivered rows are back.
    auto second = openFreshDatabase();
    EXPECT_EQ(sectors(*second), delivered);
    {
        const auto owner = testsupport::connectAsOwner(*second);
        for (const QString& sql : caseObjects())
            EXPECT_NO_THROW(owner->execute(sql)) << sql.toStdString();
        // A delivered table renamed away.
        owner->execute(QStringLiteral("ALTER TABLE gen_SectorInfo RENAME TO gen_SectorGone"));
    }
    dropDatabase(std::move(second));

    auto third = openFreshDatabase();
    EXPECT_EQ(sectors(*third), delivered);
    EXPECT_THROW(third->execute(QStringLiteral("SELECT COUNT(*) FROM gen_SectorGone")),
                 db::DbError);
    EXPECT_THROW(third->execute(QStringLiteral("SELECT COUNT(*) FROM t_Left")), db::DbError);
    // The delivered triggers stay when the ones a case made are dropped.
    if (usingPostgres()) {
        EXPECT_EQ(third
                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_trigger "
                                              "WHERE tgname = 'tr_voucherdetails_totalsadd'"))
                      .toInt(),
                  1);
    }
    dropDatabase(std::move(third));
}

} // namespace
