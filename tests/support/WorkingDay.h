#pragma once

// The working day of a window test and the user it works as, for every test program whose
// windows read the program's settings (they link the frame). Header only: the shared test
// library itself stays below the frame.
#include "TestDatabase.h"

#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/MenuItems.h"

#include <QDate>
#include <QStringList>

namespace testsupport {

// The day a window works on: the current accounting session and the working date opened in it.
struct WorkingDay {
    qint64 session = 0;
    QDate from;
    QDate to;
    QDate date;
};

struct WorkingDayOptions {
    QDate date = QDate::currentDate(); // the working date
    QDate from{};         // the session's first day; by default 1 January of the date's year
    QDate to{};           // its last day; by default a year after its first, less a day
    QString title{};      // by default the year of its first day
    qint64 sessionId = 0; // by default the table's next
};

// Another accounting session (an earlier one, a second current one); its key. Written as the
// case's set-up writes (setUpConnection), as are the working day's rows below.
inline qint64 addSession(db::Connection& workstation, const QString& title, const QDate& from,
                         const QDate& to, bool current, qint64 sessionId = 0) {
    db::Connection& c = setUpConnection(workstation);
    if (sessionId > 0) {
        c.execute(QStringLiteral(
                      "INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, SessionTo, "
                      "CurrentSession) VALUES (?, ?, ?, ?, ?)"),
                  {sessionId, title, from, to, current ? 1 : 0});
        return sessionId;
    }
    return c.insertReturningId(
        QStringLiteral("INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, "
                       "CurrentSession) VALUES (?, ?, ?, ?)"),
        {title, from, to, current ? 1 : 0}, QStringLiteral("SessionID"));
}

// Opens the current session and the working date in it (the DailyBalances row), and makes them
// the program's settings: gCurrentSessionID, gSessionFrom, gSessionTo and gDailyDate.
inline WorkingDay openWorkingDay(db::Connection& c, const WorkingDayOptions& o = {}) {
    WorkingDay day;
    day.date = o.date;
    day.from = o.from.isValid() ? o.from : QDate(o.date.year(), 1, 1);
    day.to = o.to.isValid() ? o.to : day.from.addYears(1).addDays(-1);
    const QString title = o.title.isEmpty() ? QString::number(day.from.year()) : o.title;
    day.session = addSession(c, title, day.from, day.to, true, o.sessionId);
    setUpConnection(c).execute(
        QStringLiteral(
            "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, ?)"),
        {day.date, day.session});
    gCurrentSessionID = day.session;
    gSessionFrom = day.from;
    gSessionTo = day.to;
    gDailyDate = day.date;
    return day;
}

// Logs `user` in with the rights `words` of the rights text ("ADD NEW, EDIT, DELETE, PRINT",
// any of them; "NOTHING" for none at all) on the menu items `keys` (no keys: every item), and
// with none on every other item. Called again, it replaces the user's rights. The rights are
// written as the owner of the schema may (the set-up); the log-on is the program's (logOnAs).
inline void grantRights(db::Connection& c, const QStringList& keys, const QString& words,
                        qint64 user = 1) {
    const auto has = [&words](const char* word) { return words.contains(QLatin1String(word)); };
    const QChar letter = login::rightsLetter(!has("NOTHING"), has("ADD NEW"), has("EDIT"),
                                             has("DELETE"), has("PRINT"));
    const auto& items = menu::mainMenuItems();
    asOwner(c, [&](db::Connection& owner) {
        login::rebuildRightsObjects(owner, items);
        QString letters(items.size(), QLatin1Char('N'));
        for (const login::RightsObject& o : login::readRightsObjects(owner))
            if (keys.isEmpty() || keys.contains(o.MenuName))
                letters[o.ObjectId - 1] = letter;
        login::writeRightsLetters(owner, user, letters);
    });
    logOnAs(c, user);
    login::LoginManager::instance().SetSession(&c, user, QStringLiteral("test"));
}

// Every right on the menu items `keys`.
inline const QString kAllRights = QStringLiteral("ADD NEW, EDIT, DELETE, PRINT");

} // namespace testsupport
