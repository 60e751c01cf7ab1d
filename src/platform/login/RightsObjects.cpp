/*
 * Numbers the items of a menu and stores them as rights objects, whose numbers are the positions
 * of the letters in the rights strings. A button press reaches build, which opens a transaction
 * and calls rebuildRightsObjectsFor; that checks the user's right and then hands the work to the
 * PostgreSQL function or to one of the two local rebuilds. The scrambled rebuild reads the old
 * positions and letters before it replaces the objects, then rewrites each string for the new
 * numbering. Objects and letters have to change in the same transaction, because a letter means
 * nothing without the numbering it was written for.
 */
#include "platform/login/RightsObjects.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

namespace login {

namespace {

// Items of this level still have their sub-items visited. Those, on level 5, get a number, but the
// walk goes no deeper.
constexpr int kDeepestVisitedLevel = 4;
// Rows written by one statement: a first login over a network writes a few hundred items, which
// one round trip each would keep waiting.
constexpr int kObjectsPerInsert = 100;

// Empties the table and refills it in batches; 230 items go out as 100, 100 and 30 rows. An empty
// list leaves the table empty. The table name is put into the SQL text because a name cannot be
// bound as a parameter, so it must come from the program itself; the values are bound.
void insertObjects(db::Connection& connection, const QString& table,
                   const QVector<NumberedMenuItem>& numbered, bool scrambled) {
    connection.execute(QStringLiteral("DELETE FROM %1").arg(table));
    for (qsizetype first = 0; first < numbered.size(); first += kObjectsPerInsert) {
        const qsizetype end = std::min<qsizetype>(first + kObjectsPerInsert, numbered.size());
        QStringList rows;
        QVariantList values;
        for (qsizetype i = first; i < end; ++i) {
            const NumberedMenuItem& item = numbered.at(i);
            // Five placeholders for each row, filled by the five values appended below in the
            // column order of the INSERT. A change to one needs the same change to the others.
            rows << QStringLiteral("(?, ?, ?, ?, ?)");
            // ScrambleText cuts at the given width, so a key has to fit in 40 characters to be
            // found again by its full name. The plain table gets its texts uncut.
            if (scrambled)
                values << item.ObjectId << ScrambleText(item.caption, 40)
                       << ScrambleText(QStringLiteral("Form"), 15) << ScrambleText(item.key, 40)
                       << ScrambleText(QStringLiteral("NA"), 20);
            else
                values << item.ObjectId << item.caption << QStringLiteral("Form") << item.key
                       << QStringLiteral("NA");
        }
        connection.execute(
            QStringLiteral(
                "INSERT INTO %1 (ObjectId, ObjectName, ObjectType, MenuName, ObjectLetters) "
                "VALUES %2")
                .arg(table, rows.join(QStringLiteral(", "))),
            values);
    }
}

// The letters of one rights string moved from the old positions of the keys to the new ones.
QString remapLetters(const QString& oldLetters, const QHash<QString, int>& oldPositions,
                     const QVector<NumberedMenuItem>& numbered, QChar forNewKeys) {
    // Letters past the limit had no effect where they stood. Without this cut, such a letter could
    // move to a lower position and start to grant a right.
    const QString counted = oldLetters.left(kRightsLetterLimit);
    int length = 0;
    for (const NumberedMenuItem& item : numbered)
        length = qMax(length, item.ObjectId);
    QString out(length, QLatin1Char('N'));
    for (const NumberedMenuItem& item : numbered) {
        // Looks up where the key stood before. With old letters "BQ" for keys X and Y, a new order
        // of Y, Z, X gives "QNB" when new keys get 'N'.
        const auto old = oldPositions.constFind(item.key.toUpper());
        QChar letter = QLatin1Char('N');
        // A key without an old position is new and takes the caller's letter. A known key whose
        // position lies beyond the old string stays at 'N', as it granted nothing before.
        if (old == oldPositions.constEnd())
            letter = forNewKeys;
        else if (old.value() >= 1 && old.value() <= counted.size())
            letter = counted.at(old.value() - 1);
        out[item.ObjectId - 1] = letter;
    }
    return out;
}

} // namespace

// Works in two passes: the first links each item to its parent by level, the second walks the
// sorted tree and hands out the numbers. The result holds copies of key and caption, so it does
// not depend on the list passed in.
QVector<NumberedMenuItem> numberMenuItems(const QVector<menu::MenuItem>& items) {
    // The tree: an item of level n belongs to the nearest item of level n - 1 above it; an item
    // with no such item above it hangs nowhere.
    QVector<int> tops;
    QHash<int, QVector<int>> children;
    QVector<int> path; // the current item of each level
    for (int i = 0; i < items.size(); ++i) {
        const int level = items.at(i).level;
        // An item may go at most one level deeper than the last accepted one. With levels 1, 3, 2
        // the second item is left out and the path stays as it was, so the third hangs under the
        // first.
        if (level < 1 || level > path.size() + 1)
            continue;
        // Cuts the path back to the ancestors of this item, so that its last entry is the parent.
        // Without the cut, an item could land under a branch that has already ended.
        path.resize(level - 1);
        if (level == 1)
            tops << i;
        else
            children[path.last()] << i;
        path << i;
    }
    // Equal order values fall back to the place in the table. std::sort does not keep equal
    // elements in sequence by itself, and the numbering has to come out the same on each run.
    const auto byOrder = [&items](int a, int b) {
        return items.at(a).order != items.at(b).order ? items.at(a).order < items.at(b).order
                                                      : a < b;
    };
    std::sort(tops.begin(), tops.end(), byOrder);
    for (auto it = children.begin(); it != children.end(); ++it)
        std::sort(it.value().begin(), it.value().end(), byOrder);

    QVector<NumberedMenuItem> out;
    int counter = 1;
    // A std::function held by name, so that the lambda can call itself for the sub-items.
    std::function<void(int, int)> visit = [&](int index, int level) {
        const menu::MenuItem& item = items.at(index);
        // The number is taken before the sub-items are visited, so a parent precedes them: a menu
        // with one sub-item, followed by a second menu, gives 1, 2 and 3.
        out.push_back({counter++, item.key, item.caption});
        if (level > kDeepestVisitedLevel)
            return;
        for (int child : children.value(index))
            visit(child, level + 1);
    };
    for (int top : tops)
        visit(top, 1);
    return out;
}

void rebuildRightsObjects(db::Connection& connection, const QVector<menu::MenuItem>& items) {
    // The old positions have to be collected before insertObjects empties the table; afterwards
    // nothing would tell which key an old letter belonged to.
    QHash<QString, int> oldPositions;
    for (const RightsObject& o : readRightsObjects(connection)) {
        const QString key = o.MenuName.toUpper();
        // If a key occurs twice, the lowest ObjectId counts, just as formRights stops at the first
        // match in that order. The right carried over is thus the one that was in force.
        if (!oldPositions.contains(key))
            oldPositions.insert(key, o.ObjectId);
    }
    struct Holder {
        qint64 id;
        QString letters;
    };
    // The strings are read in full before any is written, so each is remapped once, from its old
    // form.
    QVector<Holder> users;
    db::RecordSet rs =
        connection.query(QStringLiteral("SELECT EmployeeCode, RightsString FROM LoginInfo"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        users.push_back({rs.integer(QStringLiteral("EmployeeCode")),
                         UnscrambleText(rs.text(QStringLiteral("RightsString")))});
    QVector<Holder> groups;
    rs = connection.query(QStringLiteral("SELECT GroupID, RightsString FROM sec_RightsGroups"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        groups.push_back({rs.integer(QStringLiteral("GroupID")),
                          UnscrambleText(rs.text(QStringLiteral("RightsString")))});

    const QVector<NumberedMenuItem> numbered = numberMenuItems(items);
    insertObjects(connection, QStringLiteral("sec_RightsObjects"), numbered, true);

    for (const Holder& u : users) {
        const QChar forNew = u.id == 1 ? QLatin1Char('Q') : QLatin1Char('N');
        // Only users that already have a LoginInfo row are in the list, so this replaces rows and
        // adds none.
        writeRightsLetters(connection, u.id,
                           remapLetters(u.letters, oldPositions, numbered, forNew));
    }
    for (const Holder& g : groups)
        connection.execute(
            QStringLiteral("UPDATE sec_RightsGroups SET RightsString = ? WHERE GroupID = ?"),
            {scrambleLetters(remapLetters(g.letters, oldPositions, numbered, QLatin1Char('N'))),
             g.id});
}

// Rights look-ups do not read this table and no letters refer to it, so there is nothing to remap.
void rebuildPlainRightsObjects(db::Connection& connection, const QVector<menu::MenuItem>& items) {
    insertObjects(connection, QStringLiteral("RightsObjects"), numberMenuItems(items), false);
}

void rebuildRightsObjectsFor(db::Connection& connection, qint64 actingUser,
                             const QVector<menu::MenuItem>& items, bool scrambled) {
    // The check stands before the choice of engine and table, so it covers all the paths below.
    requireRight(connection, QStringLiteral("mnuSecurityLoginInfo"), actingUser,
                 QStringLiteral("EDIT"),
                 QStringLiteral("You Have No Rights To Rebuild The Rights Objects."),
                 QStringLiteral("Users Management"));
    if (connection.engine() == db::Engine::PostgreSQL) {
        // The function gets the items already numbered, as JSON text, and the flag as 1 or 0,
        // which the SQL turns into a boolean by comparing it with 1.
        callOwnerFunction(connection,
                          QStringLiteral("SELECT sec_RebuildRightsObjects(?, CAST(? AS JSONB), "
                                         "CAST(? AS INTEGER) = 1)"),
                          {actingUser, rightsObjectsText(items), scrambled ? 1 : 0});
    } else if (scrambled) {
        rebuildRightsObjects(connection, items);
    } else {
        rebuildPlainRightsObjects(connection, items);
    }
}

// One item gives, for example, [{"caption":"File","id":1,"menu":"mnuFile"}]; no items give "[]".
// The numbers come from numberMenuItems, so they agree with those of the local rebuilds.
QString rightsObjectsText(const QVector<menu::MenuItem>& items) {
    QJsonArray array;
    for (const NumberedMenuItem& item : numberMenuItems(items))
        array.append(QJsonObject{{QStringLiteral("id"), item.ObjectId},
                                 {QStringLiteral("menu"), item.key},
                                 {QStringLiteral("caption"), item.caption}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace login

frmCreateRightsObjects::frmCreateRightsObjects(const QVector<menu::MenuItem>& items,
                                               QWidget* parent)
    : QDialog(parent), items_(items) {
    setObjectName(QStringLiteral("frmCreateRightsObjects"));
    setWindowTitle(QStringLiteral("Creating Rights Objects "));
    cmdStart = ui::make<QPushButton>(this, "cmdStart", QStringLiteral("Start"));
    Command1 = ui::make<QPushButton>(this, "Command1", QStringLiteral("Rights Objects Table"));
    // Push buttons in a dialog are auto-default, so Enter could press one; with this off on both,
    // a rebuild needs a deliberate press.
    cmdStart->setAutoDefault(false);
    Command1->setAutoDefault(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(cmdStart);
    layout->addWidget(Command1);
    cmdStart->setMinimumSize(150, 36);
    Command1->setMinimumSize(150, 36);
    connect(cmdStart, &QPushButton::clicked, this, [this] { build(true); });
    connect(Command1, &QPushButton::clicked, this, [this] { build(false); });
}

// Runs one rebuild in its own transaction. An exception skips the commit, and both handlers
// return, so the success message appears only after a commit.
void frmCreateRightsObjects::build(bool scrambled) {
    try {
        db::Connection& c = db::current();
        db::Transaction transaction(c, db::Transaction::Save);
        login::rebuildRightsObjectsFor(c, login::LoginManager::instance().UserCode(), items_,
                                       scrambled);
        transaction.commit();
    } catch (const db::SaveRefused& e) {
        // A refusal is an expected answer, shown as information under the title it brings along; a
        // database error is shown as critical.
        ui::msgInformation(e.message(), e.title(), this);
        return;
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
        return;
    }
    ui::msgInformation(QStringLiteral("All Rights Objects Created Successfully"),
                       QStringLiteral("Rights Objects Created"), this);
}
