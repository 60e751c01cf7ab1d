/*
 * Turns stored rights strings into rights texts and back. A look-up runs through formRights, which
 * fetches the rights objects and the user's scrambled string together, finds the row of the menu
 * key and uses its ObjectId as a position counted from 1 in the letters. The letter found there is
 * decoded through one fixed table, which rightsLetter searches in the other direction, so both
 * directions agree. Users' and groups' letters are read back with UnscrambleText, and
 * writeRightsLetters stores them through scrambleLetters.
 */
#include "platform/login/Rights.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"

#include <QRandomGenerator>

namespace {

// The texts of the letters A to Q, in letter order.
const QStringList& rightsTexts() {
    // The index in this list is the letter minus 'A', so the order is part of the stored data:
    // moving an entry would change the meaning of saved letters. 'F' gives index 5, "ALLOWED, ADD
    // NEW, EDIT"; "NOTHING" has to stay at index 13 to belong to 'N'.
    static const QStringList texts = {
        QStringLiteral("ALLOWED"),
        QStringLiteral("ALLOWED, ADD NEW"),
        QStringLiteral("ALLOWED, EDIT"),
        QStringLiteral("ALLOWED, DELETE"),
        QStringLiteral("ALLOWED, PRINT"),
        QStringLiteral("ALLOWED, ADD NEW, EDIT"),
        QStringLiteral("ALLOWED, ADD NEW, DELETE"),
        QStringLiteral("ALLOWED, ADD NEW, PRINT"),
        QStringLiteral("ALLOWED, EDIT, DELETE"),
        QStringLiteral("ALLOWED, EDIT, PRINT"),
        QStringLiteral("ALLOWED, DELETE, PRINT"),
        QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE"),
        QStringLiteral("ALLOWED, ADD NEW, EDIT, PRINT"),
        QStringLiteral("NOTHING"),
        QStringLiteral("ALLOWED, ADD NEW, DELETE, PRINT"),
        QStringLiteral("ALLOWED, EDIT, DELETE, PRINT"),
        QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT"),
    };
    return texts;
}

// Exclusive or is its own inverse, so one function serves both directions: 'A' (0x41) becomes '^'
// (0x5E), and '^' becomes 'A' again.
QChar turned(QChar c) {
    return QChar(static_cast<char16_t>(c.unicode() ^ login::kScrambleConstant));
}

} // namespace

QString DecodeRightsLetter(const QString& letter) {
    const QString upper = letter.toUpper();
    // The length is tested after upper-casing because that can lengthen a text, as "ß" becomes
    // "SS". The range test below keeps the index within the 17 texts.
    if (upper.size() == 1) {
        const char16_t c = upper.at(0).unicode();
        if (c >= u'A' && c <= u'Q')
            return rightsTexts().at(c - u'A');
    }
    return login::rightsNothing();
}

// With width 5, "AB" becomes "^]", then the marker, then two random letters. Because of the random
// filler, two scrambled forms of the same text can differ, so stored values have to be unscrambled
// before they are compared.
QString ScrambleText(const QString& text, int width) {
    if (width < 1)
        width = 1;
    QString out;
    out.reserve(width);
    for (QChar c : text.left(width))
        out += turned(c);
    // A text that fills the whole width gets no marker; UnscrambleText then takes all of it.
    if (out.size() < width)
        out += QChar(login::kScrambleMarker);
    auto* random = QRandomGenerator::global();
    // The upper bound of bounded() is exclusive, so the added 1 is what lets the last filler
    // letter occur.
    while (out.size() < width)
        out += QChar(static_cast<char16_t>(random->bounded(
            static_cast<int>(login::kFillerFirst), static_cast<int>(login::kFillerLast) + 1)));
    return out;
}

QString UnscrambleText(const QString& text) {
    // The first marker ends the text, and the filler after it cannot contain another. Without a
    // marker the text filled its width and is turned back whole.
    const int marker = text.indexOf(QChar(login::kScrambleMarker));
    const QString part = marker >= 0 ? text.left(marker) : text;
    QString out;
    out.reserve(part.size());
    for (QChar c : part)
        out += turned(c);
    return out;
}

QString GetFormRights(const QString& menuKey, qint64 userCode) {
    if (!db::gConnection)
        return login::rightsNothing();
    return login::formRights(*db::gConnection, menuKey, userCode);
}

namespace login {

QString rightsNothing() {
    return QStringLiteral("NOTHING");
}

// Searches the table for the text whose operation words match the four flags exactly. Add new and
// print without edit and delete match index 7, which gives 'H'.
QChar rightsLetter(bool allowed, bool addNew, bool edit, bool remove, bool print) {
    if (!allowed)
        return QLatin1Char('N');
    const QStringList& texts = rightsTexts();
    for (int i = 0; i < texts.size(); ++i) {
        const QString& t = texts.at(i);
        // "NOTHING" holds none of the four words, so without this test it would also fit an
        // allowed item with no operations, and the result would depend on the table's order.
        if (!t.startsWith(QLatin1String("ALLOWED")))
            continue;
        if (t.contains(QLatin1String("ADD NEW")) == addNew &&
            t.contains(QLatin1String("EDIT")) == edit &&
            t.contains(QLatin1String("DELETE")) == remove &&
            t.contains(QLatin1String("PRINT")) == print)
            return QChar(static_cast<char16_t>(u'A' + i));
    }
    // The table covers all 16 combinations of the four flags, so this is reached only if an entry
    // is taken out or changed.
    return QLatin1Char('N');
}

QVector<RightsObject> readRightsObjects(db::Connection& connection) {
    QVector<RightsObject> out;
    db::RecordSet rs = connection.query(QStringLiteral(
        "SELECT ObjectId, MenuName, ObjectName FROM sec_RightsObjects ORDER BY ObjectId"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.push_back({static_cast<int>(rs.integer(QStringLiteral("ObjectId"))),
                       UnscrambleText(rs.text(QStringLiteral("MenuName"))),
                       UnscrambleText(rs.text(QStringLiteral("ObjectName")))});
    return out;
}

QString formRights(db::Connection& connection, const QString& menuKey, qint64 userCode) {
    try {
        // The user's letters beside every rights object, in one statement.
        db::RecordSet objects = connection.query(
            QStringLiteral("SELECT o.MenuName, o.ObjectId, (SELECT l.RightsString FROM LoginInfo "
                           "l WHERE l.EmployeeCode = ?) AS RightsString FROM sec_RightsObjects o "
                           "ORDER BY o.ObjectId"),
            {userCode});
        // The inner select depends on the user alone, so every row carries the same string and one
        // reading is enough. It is null for a user without a LoginInfo row, which leaves no
        // letters. Cutting before unscrambling is sound because each character is turned on its
        // own.
        const QString letters =
            objects.isEmpty() || objects.isNull(QStringLiteral("RightsString"))
                ? QString()
                : UnscrambleText(
                      objects.text(QStringLiteral("RightsString")).left(kRightsLetterLimit));
        const QString wanted = menuKey.toUpper();
        for (objects.moveFirst(); !objects.eof(); objects.moveNext()) {
            // The key cannot be matched in the SQL, since its stored form ends in random filler
            // when it is shorter than its column width. The first match in ObjectId order decides.
            if (UnscrambleText(objects.text(QStringLiteral("MenuName"))).toUpper() != wanted)
                continue;
            const qint64 position = objects.integer(QStringLiteral("ObjectId"));
            if (position < 1 || position > letters.size())
                return rightsNothing();
            // ObjectId counts from 1 and the string from 0: with the letters "QQB", ObjectId 3
            // reads index 2, 'B', which gives "ALLOWED, ADD NEW".
            return DecodeRightsLetter(letters.at(static_cast<int>(position - 1)));
        }
    } catch (const db::DbError&) {
        // A window only needs a rights text; on a failing database the one that grants nothing.
    }
    return rightsNothing();
}

// Using the text's own length leaves no room for marker or filler, so equal letters give equal
// stored strings. No letters at all give a lone marker, which unscrambles to an empty text.
QString scrambleLetters(const QString& letters) {
    return ScrambleText(letters, qMax(1, static_cast<int>(letters.size())));
}

QString readRightsLetters(db::Connection& connection, qint64 userCode) {
    const QVariant stored = connection.scalar(
        QStringLiteral("SELECT RightsString FROM LoginInfo WHERE EmployeeCode = ?"), {userCode});
    return UnscrambleText(stored.toString());
}

// Tells a user without a row from one whose row holds no letters; readRightsLetters returns an
// empty text for both.
bool hasRightsRow(db::Connection& connection, qint64 userCode) {
    return connection
               .scalar(QStringLiteral("SELECT COUNT(*) FROM LoginInfo WHERE EmployeeCode = ?"),
                       {userCode}, 0)
               .toLongLong() > 0;
}

// EmployeeCode is the conflict key, so an existing row has its RightsString replaced and the
// caller need not ask hasRightsRow first.
void writeRightsLetters(db::Connection& connection, qint64 userCode, const QString& letters) {
    const db::Dialect dialect(connection);
    connection.execute(
        dialect.upsert(
            QStringLiteral("INSERT INTO LoginInfo (EmployeeCode, RightsString) VALUES (?, ?)"),
            QStringLiteral("EmployeeCode"), QStringLiteral("RightsString = excluded.RightsString")),
        {userCode, scrambleLetters(letters)});
}

// Group names are stored as plain text; only the letters of a group are scrambled.
QVector<RightsGroup> readRightsGroups(db::Connection& connection) {
    QVector<RightsGroup> out;
    db::RecordSet rs = connection.query(
        QStringLiteral("SELECT GroupID, GroupName FROM sec_RightsGroups ORDER BY GroupName"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.push_back(
            {rs.integer(QStringLiteral("GroupID")), rs.text(QStringLiteral("GroupName"))});
    return out;
}

QString readGroupLetters(db::Connection& connection, qint64 groupId) {
    return UnscrambleText(
        connection
            .scalar(QStringLiteral("SELECT RightsString FROM sec_RightsGroups WHERE GroupID = ?"),
                    {groupId})
            .toString());
}

} // namespace login
