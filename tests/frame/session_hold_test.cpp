// What a save is told of the session it writes into, as the sessions stand: nothing while it is
// the current one the settings name (or no session was ever started), the closed session and the
// current one in words otherwise, and settings that name a closed session loaded again.
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "platform/db/Transaction.h"

#include <QScopedValueRollback>

namespace {

using frame::SessionWrite;

class SessionHold : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
    }
    void session(qint64 id, const char* title, bool current) {
        testsupport::addSession(conn(), QLatin1String(title), QDate(2025, 1, 1),
                                QDate(2025, 12, 31), current, id);
    }
};

TEST_F(SessionHold, TheRefusalNamesTheClosedSessionAndTheCurrentOne) {
    const QScopedValueRollback<qint64> settings(gCurrentSessionID);
    const QString closedHead =
        QStringLiteral("The Session \"2024\" Is Closed And \"2025\" Is The Current Session Now. ");
    const struct {
        const char* name;
        QList<std::tuple<qint64, const char*, bool>> sessions;
        qint64 settings; // the session the settings name
        qint64 written;  // the session the save writes into
        SessionWrite write;
        QString words;        // empty: written
        qint64 settingsAfter; // what the settings name after the look
    } cases[] = {
        {"no session started yet", {}, 1, 1, SessionWrite::NewRecord, {}, 1},
        {"the current one", {{1, "2024", true}}, 1, 1, SessionWrite::Change, {}, 1},
        {"a closed document changed",
         {{1, "2024", false}, {2, "2025", true}},
         2,
         1,
         SessionWrite::Change,
         closedHead + QStringLiteral("A Document Of A Closed Session Can Be Viewed But Not "
                                     "Changed, So Your Change Was Not Saved."),
         2},
        {"a closed document deleted, no session current",
         {{1, "2024", false}},
         1,
         1,
         SessionWrite::Delete,
         QStringLiteral("The Session \"2024\" Is Closed And No Session Is Current. A Document Of A "
                        "Closed Session Can Be Viewed But Not Changed, So It Was Not Deleted."),
         1},
        {"a new record in the settings' closed session",
         {{1, "2024", false}, {2, "2025", true}},
         1,
         1,
         SessionWrite::NewRecord,
         closedHead + QStringLiteral("Nothing Was Saved. This Workstation Works In The Current "
                                     "Session From Now On: Please Save Again."),
         2},
        {"the current session's document, the settings' session closed",
         {{1, "2024", false}, {2, "2025", true}},
         1,
         2,
         SessionWrite::Delete,
         QStringLiteral("The Session \"2024\" This Workstation Worked In Is Closed And \"2025\" "
                        "Is The Current Session Now. This Workstation Works In It From Now On; "
                        "Nothing Was Deleted. Please Try Again."),
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
        for (const auto& [id, title, current] : c.sessions)
            session(id, title, current);
        gCurrentSessionID = c.settings;
        EXPECT_EQ(frame::SessionRefusal(conn(), c.written, c.write), c.words);
        EXPECT_EQ(gCurrentSessionID, c.settingsAfter);
        // Inside a save's transaction the same words refuse it.
        gCurrentSessionID = c.settings;
        try {
            db::Transaction t(conn(), db::Transaction::Save);
            frame::HoldCurrentSession(conn(), c.written, c.write);
            conn().scalar(QStringLiteral("SELECT 1"));
            EXPECT_EQ(QString(), c.words);
        } catch (const frame::SessionClosed& closed) {
            EXPECT_EQ(closed.message(), c.words);
        }
    }
}

} // namespace
