// The party record service: the number a new party is proposed, the party written with its
// account and opening row, two workstations saving one number, the account following the name,
// and the delete guards with the delete of balances, account and party together.
#include "PartyFixture.h"

#include "OtherWorkstation.h"

#include "parties/PartyRecords.h"
#include "platform/db/Transaction.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace parties;

// The tests call the service functions directly on conn(), without a window, and check the outcome
// in return values, in exceptions and in rows read back with SQL. Account numbers are written as
// offsets from kClinicsControl, which is 130000, the control account of the fixture's sector
// clinics_.
class PartyRecords : public partytest::PartyTest {
protected:
    // Code and account number start out equal, as they are for a party that gets a new account. A
    // test that needs them apart changes one of them afterwards.
    PartyEntry entry(const QString& title, qint64 sectorId, qint64 number,
                     qint64 type = kReceivableParties) {
        PartyEntry p;
        p.partyCode = p.accountNo = number;
        p.title = title;
        p.areaId = 1;
        p.sectorId = sectorId;
        p.partyTypeId = type;
        return p;
    }
};

TEST_F(PartyRecords, TheProposalIsTheHighestChildPlusOneInsideTheControlAccountsRange) {
    // The trailing zeros of the control account set the size of its range, and the end is
    // exclusive. 120000 has four zeros and spans 10000 numbers, 121100 has two and spans 100, and
    // 121101 has none and spans only itself.
    EXPECT_EQ(AccountRangeEnd(120000), 130000);
    EXPECT_EQ(AccountRangeEnd(121100), 121200);
    EXPECT_EQ(AccountRangeEnd(121101), 121102);

    // One step of the proposal test: arrange changes the accounts first, then the proposal is
    // compared with control and proposed. A proposed value of 0 stands for a full range.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        qint64 control;
        qint64 proposed;
    };
    // Control account 0 means the sector has no range from which a number could be proposed.
    const qint64 none = sector(QStringLiteral("Without control"), 1, 0);
    // The cases share one database and build on each other, so their order matters. The second
    // adds 130007 and expects 130008, although 130001 to 130006 are free: gaps are not filled. The
    // third adds 139999, the last number before the range ends at 140000, so nothing is left to
    // propose.
    const Case cases[] = {
        {"no child yet", [] {}, kClinicsControl, kClinicsControl + 1},
        {"a child that is no party's",
         [&] { detail(kClinicsControl + 7, QStringLiteral("Sundry"), kClinicsControl); },
         kClinicsControl, kClinicsControl + 8},
        {"the range full",
         [&] { detail(kClinicsControl + 9999, QStringLiteral("Last"), kClinicsControl); },
         kClinicsControl, 0},
    };
    for (const Case& c : cases) {
        c.arrange();
        const AccountProposal p = ProposeAccountNo(conn(), clinics_);
        EXPECT_EQ(p.controlAccount, c.control) << c.name;
        EXPECT_EQ(p.accountNo, c.proposed) << c.name;
        EXPECT_EQ(p.rangeFull(), c.proposed == 0) << c.name;
    }
    // An account number of 0 has two causes, and rangeFull() tells them apart: true when the range
    // is used up, false when the sector has no control account at all.
    const AccountProposal without = ProposeAccountNo(conn(), none);
    EXPECT_EQ(without.accountNo, 0);
    EXPECT_FALSE(without.rangeFull());
}

TEST_F(PartyRecords, AnInsertWritesThePartyItsAccountAndItsOpeningRowTogether) {
    // An insert turns the CR LF pair into one space and trims the ends, so this title is stored as
    // "City Clinic" in both the party and the account.
    PartyEntry p = entry(QStringLiteral(" City\r\nClinic "), clinics_, kClinicsControl + 1);
    // A lone LF and a lone CR each become a space too, which gives "Street 1 Block 2".
    p.address = QStringLiteral("Street 1\nBlock\r2");
    // The third argument is false to have the account created with the party; the last one is the
    // session that receives the opening row.
    const qint64 id = InsertParty(conn(), p, false, 1);
    db::RecordSet party =
        row(QStringLiteral("SELECT * FROM gen_PartiesInfo WHERE PartyID = ?"), {id});
    ASSERT_EQ(party.recordCount(), 1);
    EXPECT_EQ(party.text(QStringLiteral("PartyTitle")), QStringLiteral("City Clinic"));
    EXPECT_EQ(party.text(QStringLiteral("Address")), QStringLiteral("Street 1 Block 2"));
    EXPECT_EQ(party.integer(QStringLiteral("PartyCode")), kClinicsControl + 1);
    db::RecordSet a =
        row(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = ?"), {kClinicsControl + 1});
    ASSERT_EQ(a.recordCount(), 1);
    EXPECT_EQ(a.text(QStringLiteral("AccountTitle")), QStringLiteral("City Clinic"));
    EXPECT_EQ(a.text(QStringLiteral("AccountType")), QStringLiteral("ASSESTS"));
    EXPECT_EQ(a.text(QStringLiteral("AccountNature")), QStringLiteral("Detail"));
    // The entry names only a sector, so the parent has to be looked up as that sector's control
    // account.
    EXPECT_EQ(a.integer(QStringLiteral("ParentAccount")), kClinicsControl);
    EXPECT_EQ(a.integer(QStringLiteral("AccountLevel")), 3);
    EXPECT_EQ(a.text(QStringLiteral("Remarks")), QStringLiteral("Auto Generate Party Account"));
    EXPECT_EQ(a.integer(QStringLiteral("ReadOnly")), 1);
    EXPECT_EQ(a.integer(QStringLiteral("ThroughSystemOnly")), 1);
    // The opening row must exist even though its balance is zero; the count fails both when it is
    // absent and when it was written twice.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ? AND SessionID = 1 AND "
                  "OpeningBal = 0"),
              {kClinicsControl + 1}),
        1);

    // An account the party may not have: nothing is written at all.
    detail(kClinicsControl + 2, QStringLiteral("Petty cash"), 100000);
    // With true the party asks for an account that already exists. 130002 lies inside the clinics
    // range by number, but its parent is 100000, so it is refused: the parent decides, not the
    // number.
    EXPECT_THROW(
        InsertParty(conn(), entry(QStringLiteral("Other"), clinics_, kClinicsControl + 2), true, 1),
        db::SaveRefused);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyTitle = 'Other'")),
        0);
}

// The accounts differ from an attachable one in one respect each: nature, parent, an owner, or not
// existing at all. The attach at the end then uses the one account that passed the check.
TEST_F(PartyRecords,
       AnExistingAccountIsAttachableOnlyWhenItIsAFreeDetailAccountOfTheControlAccount) {
    detail(kClinicsControl + 1, QStringLiteral("Free"), kClinicsControl);
    detail(kClinicsControl + 2, QStringLiteral("A heading"), kClinicsControl,
           QStringLiteral("General"));
    detail(kClinicsControl + 3, QStringLiteral("Elsewhere"), 100000);
    party(QStringLiteral("Owner"), kReceivableParties, clinics_, kClinicsControl + 4,
          kClinicsControl);
    // The owner's code moves to 130040 while its account stays 130004. A check that looked for the
    // account number among the party codes would now take 130004 for free; it has to look at the
    // parties' AccountNo.
    conn().execute(
        QStringLiteral("UPDATE gen_PartiesInfo SET PartyCode = ? WHERE PartyTitle = 'Owner'"),
        {kClinicsControl + 40});
    // 130005 has no row in Accounts and gives None, which is kept apart from UsedElsewhere, where
    // a row exists but may not be taken.
    const struct {
        qint64 account;
        ExistingAccount expected;
    } cases[] = {{kClinicsControl + 1, ExistingAccount::Attachable},
                 {kClinicsControl + 2, ExistingAccount::UsedElsewhere},
                 {kClinicsControl + 3, ExistingAccount::UsedElsewhere},
                 {kClinicsControl + 4, ExistingAccount::UsedElsewhere},
                 {kClinicsControl + 5, ExistingAccount::None}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckExistingAccount(conn(), c.account, clinics_), c.expected) << c.account;

    // Attached: the party on the account as it was, no second account row, no opening row.
    InsertParty(conn(), entry(QStringLiteral("Attached"), clinics_, kClinicsControl + 1), true, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"),
                    {kClinicsControl + 1}),
              1);
    // The account keeps its title "Free" although the party is called "Attached"; attaching does
    // not rename it.
    EXPECT_EQ(value(QStringLiteral("SELECT AccountTitle FROM Accounts WHERE AccountNo = ?"),
                    {kClinicsControl + 1})
                  .toString(),
              QStringLiteral("Free"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                    {kClinicsControl + 1}),
              0);
}

TEST_F(PartyRecords, TwoWorkstationsSavingOneNumberMakeOnePartyAndOneRefusal) {
    const qint64 number = kClinicsControl + 1;
    // Set by the other thread once its insert is done but not committed, and polled by this one,
    // hence atomic.
    std::atomic<bool> holding{false};
    // The thread's lambda captures this entry and the flag by reference, so both are declared
    // before the thread starts and stay alive until join() below.
    PartyEntry theirs = entry(QStringLiteral("There"), clinics_, number);
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        // The outer transaction keeps the new party uncommitted through the sleep. Those 700 ms
        // give this thread time to start its own insert while the competing row is still pending;
        // without the pause the two saves could simply run one after the other.
        db::Transaction tx(c);
        InsertParty(c, theirs, false, 1);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        tx.commit();
    });
    // The test on done() ends the wait if the other thread fails before it sets the flag;
    // otherwise this loop would not finish.
    while (!holding && !other.done())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // This workstation checked before the other committed; the save itself finds the code.
    try {
        InsertParty(conn(), entry(QStringLiteral("Here"), clinics_, number), false, 1);
        ADD_FAILURE() << "saved twice";
    } catch (const db::SaveRefused& e) {
        // The loser gets the ordinary message for a code in use, marked as a notice, rather than a
        // raw database error.
        EXPECT_EQ(e.message(), kPartyCodeExists);
        EXPECT_TRUE(e.isNotice());
    }
    // join() waits for the thread and returns its error text. Empty means the other save went
    // through, so the counts below are taken after both sides have finished.
    EXPECT_EQ(other.join(), QString());
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyCode = ?"), {number}),
        1);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyTitle = 'Here'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"), {number}),
              1);

    // The index stands behind the check: a second row of the code is refused by the database.
    EXPECT_ANY_THROW(conn().execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, "
                                                   "PartyTitle, AccountNo) VALUES (?, 'Again', ?)"),
                                    {number, number}));
}

TEST_F(PartyRecords, NamesCompareTrimmedWithoutRegardToCase) {
    // The title is stored in capitals, so the mixed and lower case names below can match only if
    // case is ignored.
    party(QStringLiteral("ALI KHAN"), kPayableParties, consultants_, kConsultantsControl + 1,
          kConsultantsControl);
    const qint64 ali =
        value(QStringLiteral("SELECT PartyID FROM gen_PartiesInfo WHERE PartyTitle = 'ALI KHAN'"))
            .toLongLong();
    EXPECT_TRUE(PartyNameExists(conn(), TitleAsStored(QStringLiteral(" Ali Khan"), true)));
    EXPECT_TRUE(PartyNameExists(conn(), TitleAsStored(QStringLiteral("ali khan "), false)));
    // The last argument leaves out the party's own key. Without it a party saved under its
    // unchanged name would be refused because of itself.
    EXPECT_FALSE(PartyNameExists(conn(), TitleAsStored(QStringLiteral("Ali Khan"), false), ali));
    EXPECT_FALSE(PartyNameExists(conn(), TitleAsStored(QStringLiteral("Ali Khan Jr"), true)));
}

TEST_F(PartyRecords, AnUpdateRenamesTheAccountAndKeepsItsNumberAndParent) {
    const qint64 number = kClinicsControl + 1;
    const qint64 id =
        InsertParty(conn(), entry(QStringLiteral("Old Name"), clinics_, number), false, 1);
    // The new sector has a different control account, so an update that moved the account along
    // with the party would show up in ParentAccount at the end.
    const qint64 other = sector(QStringLiteral("Elsewhere"), 1, kConsultantsControl);
    // An update treats line breaks differently from an insert. They are dropped from the title and
    // the address, giving "NewName" and "ab", while the CR LF in the remarks becomes one space,
    // giving "one two".
    PartyEntry changed = entry(QStringLiteral(" New\r\nName "), other, number);
    changed.accountNo = 999; // never written by an update
    changed.remarks = QStringLiteral("one\r\ntwo");
    changed.address = QStringLiteral("a\nb");
    UpdateParty(conn(), id, changed);
    db::RecordSet p = row(QStringLiteral("SELECT * FROM gen_PartiesInfo WHERE PartyID = ?"), {id});
    EXPECT_EQ(p.text(QStringLiteral("PartyTitle")), QStringLiteral("NewName"));
    EXPECT_EQ(p.text(QStringLiteral("Remarks")), QStringLiteral("one two"));
    EXPECT_EQ(p.text(QStringLiteral("Address")), QStringLiteral("ab"));
    EXPECT_EQ(p.integer(QStringLiteral("SectorID")), other);
    EXPECT_EQ(p.integer(QStringLiteral("PartyCode")), number);
    EXPECT_EQ(p.integer(QStringLiteral("AccountNo")), number);
    db::RecordSet a = row(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = ?"), {number});
    // The rename has to reach the account as well, in the same cleaned form, or party and account
    // would carry different names.
    EXPECT_EQ(a.text(QStringLiteral("AccountTitle")), QStringLiteral("NewName"));
    EXPECT_EQ(a.integer(QStringLiteral("ParentAccount")), kClinicsControl);
}

TEST_F(PartyRecords, TheAccountsUseKeepsThePartyAndADeleteTakesBalancesAccountAndParty) {
    const qint64 number = kClinicsControl + 1;
    const qint64 id =
        InsertParty(conn(), entry(QStringLiteral("Clinic"), clinics_, number), false, 1);
    // An empty text means that nothing holds the account. The name is passed with spaces around
    // it, and the message expected further down shows it trimmed.
    EXPECT_EQ(AccountInUseRefusal(conn(), number, QStringLiteral(" Clinic ")), QString());

    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 50 WHERE AccountNo = ?"),
                   {number});
    EXPECT_EQ(AccountInUseRefusal(conn(), number, QStringLiteral(" Clinic ")),
              QStringLiteral("Information.....!  This Party Account (130001 - Clinic)  Have Some "
                             "Opening Balance. So! Please "
                             "First Delete its Opening Balance from Accounts Opening Balances Form "
                             "and Then Try Again "
                             "Later..... "));
    // A voucher line comes first.
    const qint64 voucher = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherNo, VoucherDate, SessionID) VALUES ('JV-1', ?, 1)"),
        {gDailyDate}, QStringLiteral("VoucherID"));
    conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                  "DrOrCr) VALUES (?, ?, 5, 'Dr')"),
                   {voucher, number});
    // The opening balance of 50 is still there, so getting the voucher message shows that vouchers
    // are checked before balances.
    EXPECT_EQ(AccountInUseRefusal(conn(), number, QStringLiteral("Clinic")), kAccountInVouchers);

    // Both uses are removed again, the voucher line and the balance. The opening row itself stays,
    // at zero, and has to go with the delete.
    conn().execute(QStringLiteral("DELETE FROM VoucherDetails"));
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 0 WHERE AccountNo = ?"),
                   {number});
    // A second row, for session 2, makes sure that the delete clears the balances of the account
    // over all sessions and not just those of the session it was opened in.
    conn().execute(
        QStringLiteral(
            "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
            "VALUES (2, ?, 0, 0, 0)"),
        {number});
    DeleteParty(conn(), id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyID = ?"), {id}),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"), {number}),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"), {number}),
        0);
}

// A party's account goes with it only while nothing else names it: a second party on the same
// account, a receipt type's income account or an account of the settings keeps it, with its
// opening rows, for what names it.
TEST_F(PartyRecords, ADeleteLeavesTheAccountAnotherRecordNames) {
    // name makes some other record refer to the account. It receives the number because each round
    // creates an account of its own.
    struct Case {
        const char* what;
        std::function<void(qint64 account)> name;
    };
    const Case cases[] = {
        {"a second party on it (of another code, as stored before)",
         [&](qint64 account) {
             // The second party needs a code of its own, for example 130501 on account 130001,
             // because the index on PartyCode refuses a repeated one.
             conn().execute(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, "
                                           "AccountNo) VALUES (?, 'Clinic Annex', ?)"),
                            {account + 500, account});
         }},
        {"a receipt type's income account",
         [&](qint64 account) {
             conn().execute(QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, "
                                           "ReceiptAccountNo, RDType) VALUES ('Clinic Fee', ?, 1)"),
                            {account});
         }},
        {"the settings' sales account",
         [&](qint64 account) {
             writeSettings(QStringLiteral("UPDATE gen_AppConfig SET SalesAccount = ?"), {account});
         }},
    };
    // Raised before each insert, giving 130001, 130002 and 130003. The account of the previous
    // round is still there after its delete, so its number could not be used for a new one.
    qint64 number = kClinicsControl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id =
            InsertParty(conn(), entry(QStringLiteral("Clinic"), clinics_, ++number), false, 1);
        // The reference is made after the insert and before the delete: the account must exist to
        // be named, and be named by the time the delete decides about it.
        c.name(number);
        DeleteParty(conn(), id);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyID = ?"), {id}),
            0);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"), {number}),
            1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                        {number}),
                  1);
    }
}

TEST_F(PartyRecords, TheCashSalePartyIsKnownByItsKeyOrItsName) {
    // The party's key equals the cash sale key given last, so the name does not matter here.
    EXPECT_TRUE(IsCashSaleParty(7, QStringLiteral("Walk-in"), 7));
    // The keys differ, but the name matches once it is trimmed and compared without regard to
    // case.
    EXPECT_TRUE(IsCashSaleParty(3, QStringLiteral("  net cash sale "), 7));
    // The whole name has to match; one letter more makes it another party.
    EXPECT_FALSE(IsCashSaleParty(3, QStringLiteral("NET CASH SALES"), 7));
    // Key 0 stands for no party, so two zeros are not taken as a match.
    EXPECT_FALSE(IsCashSaleParty(0, QStringLiteral("Walk-in"), 0));
}

} // namespace
