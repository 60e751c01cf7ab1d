// The rights look-up and the text scrambler the rights data is stored in.
#include "LoginTestSupport.h"

#include "platform/db/RecordSet.h"
#include "platform/login/Rights.h"

namespace {

using logintest::LoginTest;

// Checks how menu rights are coded, stored and looked up. One letter stands for a set of allowed
// operations, and the first tests decode letters to text and encode the sets back to letters. The
// scrambler tests turn texts into fixed-width printable strings and back, first in memory and then
// through table columns. The last tests join both parts: GetFormRights finds a menu key's ObjectId
// among the scrambled names and decodes the letter at that position of the employee's rights
// string. Rows are written through owner(), while conn() does the reading back.
TEST(DecodeRightsLetter, EveryLetterAToQHasItsTextAndLowerCaseCountsAsUpper) {
    // The index in this list gives the letter: 0 is A and 16 is Q. Index 13, N, is the one letter
    // without access; the other sixteen cover the subsets of the four operations, so reordering
    // entries changes what a letter grants.
    const QStringList expected = {
        "ALLOWED",
        "ALLOWED, ADD NEW",
        "ALLOWED, EDIT",
        "ALLOWED, DELETE",
        "ALLOWED, PRINT",
        "ALLOWED, ADD NEW, EDIT",
        "ALLOWED, ADD NEW, DELETE",
        "ALLOWED, ADD NEW, PRINT",
        "ALLOWED, EDIT, DELETE",
        "ALLOWED, EDIT, PRINT",
        "ALLOWED, DELETE, PRINT",
        "ALLOWED, ADD NEW, EDIT, DELETE",
        "ALLOWED, ADD NEW, EDIT, PRINT",
        "NOTHING",
        "ALLOWED, ADD NEW, DELETE, PRINT",
        "ALLOWED, EDIT, DELETE, PRINT",
        "ALLOWED, ADD NEW, EDIT, DELETE, PRINT",
    };
    for (int i = 0; i < expected.size(); ++i) {
        const QString upper(QChar(u'A' + i));
        EXPECT_EQ(DecodeRightsLetter(upper), expected.at(i)) << upper.toStdString();
        EXPECT_EQ(DecodeRightsLetter(upper.toLower()), expected.at(i)) << upper.toStdString();
    }
}

TEST(DecodeRightsLetter, AnythingElseGivesNothing) {
    // R and the backtick sit just outside the accepted ranges, after Q and before a. "AB" and "qq"
    // show that a longer text is not judged by its first letter.
    for (const char* other : {"R", "z", "1", "", " ", "AB", "qq", "-", "`"})
        EXPECT_EQ(DecodeRightsLetter(QString::fromLatin1(other)), "NOTHING") << other;
}

TEST(RightsLetter, EncodesEachSetOfOperationsAsTheLetterThatDecodesToIt) {
    // The four bits run through the sixteen subsets. Mask 5, for example, is add and delete, which
    // must come back as "ALLOWED, ADD NEW, DELETE".
    for (int mask = 0; mask < 16; ++mask) {
        const bool add = mask & 1, edit = mask & 2, del = mask & 4, print = mask & 8;
        const QString text =
            DecodeRightsLetter(QString(login::rightsLetter(true, add, edit, del, print)));
        EXPECT_TRUE(text.startsWith("ALLOWED")) << mask;
        EXPECT_EQ(text.contains("ADD NEW"), add) << mask;
        EXPECT_EQ(text.contains("EDIT"), edit) << mask;
        EXPECT_EQ(text.contains("DELETE"), del) << mask;
        EXPECT_EQ(text.contains("PRINT"), print) << mask;
    }
    // With the first flag false the operation flags no longer matter: even with all four set the
    // result is N.
    EXPECT_EQ(login::rightsLetter(false, true, true, true, true), QChar(u'N'));
}

bool printableAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    return true;
}

TEST(Scrambler, ShortFullAndLongTextsAtEachWidthRoundTrip) {
    struct Case {
        QString text;
        int width;
    };
    const QString forty = QStringLiteral("Cash Payment Voucher (Daily) - Ctrl+P...");
    ASSERT_EQ(forty.size(), 40);
    // The widths cover texts shorter than, equal to and longer than the column, and the empty
    // text, which at width 1 leaves room for the marker alone.
    const QVector<Case> cases = {
        {"NA", 20},        {"", 15},
        {"Form", 15},      {"mnuPatientInfo", 15}, // 14 characters: the marker, no filler
        {forty, 40},       {forty + "Extra", 40},
        {"mnuAccCPV", 40}, {"&Users Management", 40},
        {"Q", 1},          {"", 1},
    };
    for (const Case& c : cases) {
        const QString s = ScrambleText(c.text, c.width);
        SCOPED_TRACE(c.text.toStdString() + " @" + std::to_string(c.width));
        ASSERT_EQ(s.size(), c.width);
        EXPECT_TRUE(printableAscii(s));
        const int kept = std::min<int>(c.text.size(), c.width);
        // The marker stands directly behind a text that is shorter than the width: "NA" at width
        // 20 has it at index 2. A text that fills the width has none, so -1 also shows that no
        // turned character looks like the marker.
        EXPECT_EQ(s.indexOf(QChar(login::kScrambleMarker)), c.text.size() < c.width ? kept : -1);
        // What exceeds the width is lost: the 45 characters of forty + "Extra" come back as the
        // first 40.
        EXPECT_EQ(UnscrambleText(s), c.text.left(c.width));
        if (kept > 0) {
            EXPECT_NE(s.left(kept), c.text.left(kept)) << "the characters are turned";
        }
    }
}

TEST(Scrambler, EveryPrintableCharacterButTheBacktickStaysPrintableAndIsNeverTheMarker) {
    for (char16_t c = 32; c < 127; ++c) {
        if (c == u'`')
            continue;
        // Text and width are both 1, which leaves no room for marker or filler, so the result is
        // the turned character itself.
        const QString s = ScrambleText(QString(QChar(c)), 1);
        EXPECT_TRUE(printableAscii(s)) << int(c);
        EXPECT_NE(s.at(0), QChar(login::kScrambleMarker)) << int(c);
        EXPECT_EQ(UnscrambleText(s), QString(QChar(c)));
    }
}

TEST(Scrambler, TwoScramblingsAgreeUpToTheMarkerAndDifferInTheirFiller) {
    const QString a = ScrambleText("NA", 20);
    const QString b = ScrambleText("NA", 20);
    const QString c = ScrambleText("NA", 20);
    // The first three characters are the two turned letters and the marker; the other 17 are
    // filler. A stored short text therefore can't be found by comparing it with a fresh
    // scrambling; it has to be unscrambled first.
    EXPECT_EQ(a.left(3), b.left(3));
    // Fails only if all three are equal, so two that happen to share their filler do no harm.
    EXPECT_TRUE(a != b || b != c) << "three scramblings with the same filler";
    EXPECT_EQ(UnscrambleText(a), "NA");
    EXPECT_EQ(UnscrambleText(b), "NA");
}

class StoredScramble : public LoginTest {};

TEST_F(StoredScramble, ScrambledColumnsReadBackExactlyOnTheEngine) {
    // A full-width caption ending in "?" scrambles to a trailing blank, which must survive too.
    const QString caption = QStringLiteral("Are You Sure You Want To Exit Now ? ...?");
    ASSERT_EQ(caption.size(), 40);
    QStringList written;
    int id = 1;
    // The rights objects are the schema's owner's to write directly.
    owner().execute("DELETE FROM sec_RightsObjects");
    // An empty, a short, a full-width and an overlong text, stored under ObjectIds 1 to 4.
    for (const QString& text : {QString(), QStringLiteral("mnuAccCPV"), caption, caption + "XYZ"}) {
        const QString menuName = ScrambleText(text, 40);
        const QString type = ScrambleText(QStringLiteral("Form"), 15);
        const QString letters = ScrambleText(QStringLiteral("NA"), 20);
        owner().execute(
            "INSERT INTO sec_RightsObjects (ObjectId, MenuName, ObjectName, ObjectType, "
            "ObjectLetters) "
            "VALUES (?, ?, ?, ?, ?)",
            {id++, menuName, menuName, type, letters});
        // Keeps the scrambled strings themselves, filler included, so that a trimmed or altered
        // character shows up even where the unscrambled text would still be right.
        written << menuName + type + letters;
    }
    db::RecordSet rs = conn().query("SELECT MenuName, ObjectName, ObjectType, ObjectLetters FROM "
                                    "sec_RightsObjects ORDER BY ObjectId");
    ASSERT_EQ(rs.recordCount(), 4);
    int row = 0;
    // ORDER BY ObjectId returns the rows in the order they were written, which is what lets row
    // index into written.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        EXPECT_EQ(rs.text("MenuName") + rs.text("ObjectType") + rs.text("ObjectLetters"),
                  written.at(row));
        EXPECT_EQ(rs.text("ObjectName"), rs.text("MenuName"));
        EXPECT_EQ(UnscrambleText(rs.text("ObjectType")), "Form");
        EXPECT_EQ(UnscrambleText(rs.text("ObjectLetters")), "NA");
    }
    // Rows count from 0 here, so 2 is the full-width caption.
    rs.moveTo(2);
    EXPECT_EQ(UnscrambleText(rs.text("MenuName")), caption);

    // 317 letters, with the last 17 in lower case: neither the length nor the case may change in
    // storage.
    const QString letters = QString(300, QChar(u'Q')) + "abcdefghijklmnopq";
    login::writeRightsLetters(owner(), 7, letters);
    EXPECT_EQ(login::readRightsLetters(conn(), 7), letters);
}

class FormRights : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        buildSmallMenuObjects();
        // positions: 1 mnuGeneral ... 7 mnuAccCPV, 8 mnuAccCRV, 9 mnuAccCOA ... 12 groups
        giveLetters(2, "NNNNNABbQNNN");
        // Position 6, mnuAccVouchers, is the last with a letter; mnuAccCPV at 7 is already past
        // the end.
        giveLetters(3, "QQQQQQ"); // ends before the vouchers
    }
};

TEST_F(FormRights, AUserGetsTheTextOfHisLetterForTheKey) {
    // mnuAccCPV is at position 7, and the seventh letter of "NNNNNABbQNNN" is B.
    EXPECT_EQ(GetFormRights("mnuAccCPV", 2), "ALLOWED, ADD NEW");
    // The key is matched without regard to case.
    EXPECT_EQ(GetFormRights("MNUACCCPV", 2), "ALLOWED, ADD NEW");
    EXPECT_EQ(GetFormRights("mnuAccVouchers", 2), "ALLOWED");
    EXPECT_EQ(GetFormRights("mnuAccCRV", 2), "ALLOWED, ADD NEW") << "lower-case letter";
    EXPECT_EQ(GetFormRights("mnuAccCOA", 2), "ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
    EXPECT_EQ(GetFormRights("mnuGeneral", 2), "NOTHING");
}

TEST_F(FormRights, MissingDataGivesNothing) {
    EXPECT_EQ(GetFormRights("mnuAccCPV", 99), "NOTHING") << "no LoginInfo row";
    EXPECT_EQ(GetFormRights("mnuNoSuchItem", 2), "NOTHING") << "unknown key";
    EXPECT_EQ(GetFormRights("mnuAccCPV ", 2), "NOTHING") << "blanks count";
    EXPECT_EQ(GetFormRights("mnuAccVouchers", 3), "ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
    EXPECT_EQ(GetFormRights("mnuAccCPV", 3), "NOTHING") << "letters end before the item";
    EXPECT_EQ(GetFormRights("mnuSecurityGroupsManagement", 3), "NOTHING");
    // The rights rows are the owner's to write directly.
    owner().execute("UPDATE LoginInfo SET RightsString = NULL WHERE EmployeeCode = 3");
    // Position 1 held a Q until now, so the refusal can only come from the missing string.
    EXPECT_EQ(GetFormRights("mnuGeneral", 3), "NOTHING") << "NULL rights string";
    owner().execute("UPDATE LoginInfo SET RightsString = '' WHERE EmployeeCode = 3");
    EXPECT_EQ(GetFormRights("mnuGeneral", 3), "NOTHING") << "empty rights string";
    db::Connection* keep = db::gConnection;
    // The connection is a global shared with the other tests, so it must be put back. The check
    // between is an EXPECT, which carries on after a failure; an ASSERT would return with the
    // pointer still null.
    db::gConnection = nullptr;
    EXPECT_EQ(GetFormRights("mnuAccCOA", 2), "NOTHING") << "no connection";
    db::gConnection = keep;
    // Comes last because without these rows no key has a position any more.
    owner().execute("DELETE FROM sec_RightsObjects"); // the owner's to write
    EXPECT_EQ(GetFormRights("mnuAccCOA", 2), "NOTHING") << "no rights objects";
}

TEST_F(FormRights, OnlyTheFirst500LettersCountAndTheLowestObjectIdDecides) {
    // Longer than the 500 letters that count, so letters 501 to 600 are there but must be ignored.
    giveLetters(4, QString(600, QChar(u'Q')));
    // The rights objects are the schema's owner's to write directly.
    owner().execute(
        "INSERT INTO sec_RightsObjects (ObjectId, MenuName) VALUES (500, ?), (501, ?), (502, ?)",
        {ScrambleText("mnuAt500", 40), ScrambleText("mnuAt501", 40),
         ScrambleText("mnuAccCOA", 40)});
    EXPECT_EQ(GetFormRights("mnuAt500", 4), "ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
    // Letter 501 is a Q, so only the limit can give "NOTHING". The position is the ObjectId and
    // not the row's place in the table.
    EXPECT_EQ(GetFormRights("mnuAt501", 4), "NOTHING");
    // mnuAccCOA is held at 9 and at 502: position 9 decides.
    giveLetters(5, QString(9, QChar(u'N')).replace(8, 1, "E") + QString(600, QChar(u'Q')));
    // replace(8, 1, "E") counts from 0 and so sets position 9, which decodes to "ALLOWED, PRINT".
    // Using the row at 502 would give another answer.
    EXPECT_EQ(GetFormRights("mnuAccCOA", 5), "ALLOWED, PRINT");
}

} // namespace
