// Opening an account: the row an owner record's account gets, with its type from its parent and
// its zero opening row in the session; a number taken meanwhile refused with the writer's own
// words and nothing written; and which existing accounts a new owner may take over.
#include "LedgerFixture.h"

#include "ledger/OpenAccount.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

namespace {

// Opens accounts through ledger::OpenAccount and reads the result back with plain SQL from
// Accounts and SessionBalances. The row helper turns one account into a list of texts and openings
// counts its balance rows, so a test can compare against a literal list or a snapshot taken before
// the call. The refusal test relies on this: it compares both tables before and after the failed
// call. The last test opens nothing and only queries the lookups a caller needs before taking over
// an existing number.
class OpenAccountTest : public LedgerTest {
protected:
    QStringList row(qint64 number) {
        db::RecordSet r = conn().query(
            QStringLiteral(
                "SELECT AccountTitle, AccountType, AccountNature, ParentAccount, AccountLevel, "
                "Remarks, "
                "Discontinue, ReadOnly, ThroughSystemOnly FROM Accounts WHERE AccountNo = ?"),
            {number});
        QStringList out;
        // A missing account gives an empty list, which differs from a nine-entry expectation. Null
        // becomes the word NULL so that it stays distinct from an empty text; the bound of 9 must
        // follow the column list above.
        if (!r.isEmpty())
            for (int i = 0; i < 9; ++i)
                out << (r.value(i).isNull() ? QStringLiteral("NULL") : r.value(i).toString());
        return out;
    }
    // Counts over all sessions, so a stray row in another session shows up too.
    int openings(qint64 number) {
        return count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                     {number});
    }
};

TEST_F(OpenAccountTest, AnOwnersAccountTakesItsParentsTypeAndAZeroOpeningInTheSession) {
    struct Case {
        ledger::OwnedKind kind;
        qint64 number, parent;
        QStringList expected;
    };
    // OwnedAccount is given neither type nor level: the detail account must come out at level 3
    // and the heading at level 2, each with a type text that is compared letter for letter.
    const QList<Case> cases = {
        {ledger::OwnedKind::Detail,
         120050,
         120000,
         {"Bina Traders", "ASSESTS", "Detail", "120000", "3", "Auto Generate Party Account", "0",
          "1", "1"}},
        {ledger::OwnedKind::Heading,
         220000,
         200000,
         {"Bina Traders", "LIABILITIES", "General", "200000", "2", "Auto Generate Party Account",
          "0", "1", "1"}},
    };
    for (const Case& c : cases) {
        db::Transaction tx(conn());
        ledger::OpenAccount(conn(),
                            ledger::OwnedAccount(c.kind, c.number, QStringLiteral("Bina Traders"),
                                                 c.parent,
                                                 QStringLiteral("Auto Generate Party Account")),
                            session2);
        tx.commit();
        EXPECT_EQ(row(c.number), c.expected) << c.number;
        // This count finds the zero row in session2; the next one, without a session, proves that
        // it is the account's sole opening.
        EXPECT_EQ(
            count(QStringLiteral(
                      "SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ? AND SessionID = ? "
                      "AND OpeningBal = 0 AND DrAmount = 0 AND CrAmount = 0"),
                  {c.number, session2}),
            1);
        EXPECT_EQ(openings(c.number), 1);
    }

    // A heading of its own without a parent: Null, with the type it was given.
    ledger::OpenAccount(conn(),
                        {.number = 800000,
                         .title = QStringLiteral("Suspense"),
                         .nature = QStringLiteral("General"),
                         .level = 1,
                         .type = QStringLiteral("ADJUST"),
                         .readOnly = true},
                        session1);
    // Remarks was not given and reads back as Null, and ThroughSystemOnly is 0, where the owned
    // accounts above have 1.
    EXPECT_EQ(row(800000),
              (QStringList{"Suspense", "ADJUST", "General", "NULL", "1", "NULL", "0", "1", "0"}));
    EXPECT_EQ(openings(800000), 1);
}

TEST_F(OpenAccountTest, ANumberTakenMeanwhileIsRefusedAndNothingIsWritten) {
    const QStringList before = row(120001);
    const int openingsBefore = openings(120001);
    const ledger::NewAccount again = ledger::OwnedAccount(
        ledger::OwnedKind::Detail, 120001, QStringLiteral("Somebody"), 120000, QStringLiteral("x"));
    try {
        db::Transaction tx(conn());
        ledger::OpenAccount(
            conn(), again, session2,
            db::SaveRefused(QStringLiteral("Taken"), QStringLiteral("Repeated"), true));
        tx.commit();
        // Reached only if neither the call nor the commit throws, so a silent success fails the
        // test.
        ADD_FAILURE() << "the taken number was opened again";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.message(), "Taken");
        EXPECT_EQ(refused.title(), "Repeated");
        EXPECT_TRUE(refused.isNotice());
    }
    EXPECT_EQ(row(120001), before);
    EXPECT_EQ(openings(120001), openingsBefore);

    // Without a refusal of its own the caller gets the database's error.
    db::Transaction tx(conn());
    EXPECT_THROW(ledger::OpenAccount(conn(), again, session2), db::DbError);
}

TEST_F(OpenAccountTest, OnlyAnUnnamedDetailAccountUnderTheParentMayBeTakenOver) {
    // Two accounts without an owner that differ in their parent, so the parent check can be told
    // apart from the owner check.
    addAccount(120060, 120000);
    addAccount(210060, 210000);
    EXPECT_TRUE(ledger::AccountNumberTaken(conn(), 120060));
    EXPECT_FALSE(ledger::AccountNumberTaken(conn(), 120061));
    EXPECT_TRUE(ledger::AccountAttachable(conn(), 120060, 120000));
    EXPECT_FALSE(ledger::AccountAttachable(conn(), 210060, 120000)); // under another heading
    EXPECT_FALSE(ledger::AccountAttachable(conn(), 120000, 100000)); // a heading
    EXPECT_FALSE(ledger::AccountAttachable(conn(), 120001, 120000)); // the cash party's own
    EXPECT_FALSE(ledger::AccountAttachable(conn(), 120061, 120000)); // no such account
    EXPECT_FALSE(ledger::AccountAttachable(conn(), 120060, 0));      // no parent
}

} // namespace
