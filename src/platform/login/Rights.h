#pragma once

#include <QString>
#include <QVector>

namespace db {
class Connection;
}

// The rights look-up and the text scrambler that the rights data is stored in.
//
// Every user holds one letter per menu item; LoginInfo.RightsString keeps the letters scrambled,
// and the letter at position p belongs to the sec_RightsObjects row whose ObjectId is p. Only the
// first 500 letters count. A letter stands for a set of the operations add new, edit, delete and
// print (DecodeRightsLetter); anything missing gives "NOTHING".

// The rights text of `userCode` for the menu item `menuKey` (compared without regard to case):
// one of the 17 texts of DecodeRightsLetter. Reads through db::gConnection and keeps nothing.
QString GetFormRights(const QString& menuKey, qint64 userCode);

// "A" -> "ALLOWED", "B" -> "ALLOWED, ADD NEW" ... "Q" -> "ALLOWED, ADD NEW, EDIT, DELETE, PRINT";
// lower case counts as upper case; "N" and anything else (another letter, a digit, an empty
// text, more than one character) give "NOTHING".
QString DecodeRightsLetter(const QString& letter);

// The text scrambled to exactly `width` characters (width at least 1): the first `width`
// characters, each turned by the scramble constant; a shorter text is followed by the marker and
// random filler. This is an encoding that keeps the rights tables unreadable at a glance, not a
// protection. Every character that menu keys, captions and letters use stays printable ASCII.
QString ScrambleText(const QString& text, int width);

// The scrambled text cut before its first marker, each character turned back.
QString UnscrambleText(const QString& text);

namespace login {

// The scrambler's three values. The constant only flips the low five bits of a code, so every
// printable character stays printable, except "`", which no key, caption or letter uses (it
// would become code 127). The marker "`" is the scrambled form of no printable character, and
// the filler range lies apart from it.
inline constexpr char16_t kScrambleConstant = 0x1F;
inline constexpr char16_t kScrambleMarker = u'`';
inline constexpr char16_t kFillerFirst = u'a';
inline constexpr char16_t kFillerLast = u'z';

// Only this many letters of a rights string count.
inline constexpr int kRightsLetterLimit = 500;

// The rights text that grants nothing.
QString rightsNothing();

// The letter for a set of operations: "N" when not allowed at all, else the letter whose text
// holds exactly the chosen operation words.
QChar rightsLetter(bool allowed, bool addNew, bool edit, bool remove, bool print);

// One rights object as the builder stored it, unscrambled.
struct RightsObject {
    int ObjectId = 0;
    QString MenuName;
    QString ObjectName;
};
QVector<RightsObject> readRightsObjects(db::Connection& connection);

// GetFormRights on an explicit connection.
QString formRights(db::Connection& connection, const QString& menuKey, qint64 userCode);

// A rights string as stored: the letters scrambled at their own length (at least 1).
QString scrambleLetters(const QString& letters);

// The letters of a user, unscrambled and whole; empty when the user has no LoginInfo row.
QString readRightsLetters(db::Connection& connection, qint64 userCode);
bool hasRightsRow(db::Connection& connection, qint64 userCode);
// Writes (or replaces) the user's LoginInfo row. Runs inside the caller's transaction.
void writeRightsLetters(db::Connection& connection, qint64 userCode, const QString& letters);

// The rights groups: named sets of letters (positions as in LoginInfo) that can be given to
// users.
struct RightsGroup {
    qint64 GroupID = 0;
    QString GroupName;
};
QVector<RightsGroup> readRightsGroups(db::Connection& connection);
QString readGroupLetters(db::Connection& connection, qint64 groupId);

} // namespace login
