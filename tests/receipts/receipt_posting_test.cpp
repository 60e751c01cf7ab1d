// The posting of counter income receipts: the two vouchers and their lines, the missing-account
// refusals rolled back by the caller, re-posting in place, the cash voucher's settling, the
// session of the cash-receipt serial, and unposting. The whole ledger is checked after every
// posting, re-posting and unposting.
#include "TestDatabase.h"
#include "VoucherRows.h"
#include "WorkingDay.h"

#include "bill_fixed/BillSave.h"
#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "ledger/LedgerCheck.h"
#include "ledger/Posting.h"
#include "panels/PanelPosting.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "receipt_expenses/Cls_Purchase2.h"
#include "receipts/Cls_Sales2.h"
#include "receipts/ReceiptRecords.h"

#include <QCoreApplication>
#include <QDate>
#include <QMetaObject>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// The counter cash party is debited by a receipt's account voucher and credited by its cash
// voucher, so it nets to zero. The accounts without a "delivered" note are inserted by SetUp.
constexpr qint64 kPostingCashParty = 120001;   // delivered: "NET CASH SALE"
constexpr qint64 kPostingTypeAccount = 410001; // delivered: "Counter Receipts Income"
constexpr qint64 kPostingDoctorAccount = 210001;
constexpr qint64 kCash = 110001; // delivered: gCashAccount
constexpr qint64 kBranchCash = 110002;

// Remark texts as posted: kFull stands in the headers and on the ordinary lines, kShort leaves the
// doctor out and stands on the doctor's own line, and kAuto replaces both when the patient has no
// row. The 2 before the name is the PatientID.
const QString kFull = QStringLiteral("Consultation, Dr. Amina Khan, 2 - Bilal Ahmed");
const QString kShort = QStringLiteral("Consultation, 2 - Bilal Ahmed");
const QString kAuto = QStringLiteral("Auto Receipt Income Voucher");

enum class Step { Add, Update, Delete };

// A test stores a receipt with addReceipt, posts, re-posts or unposts it with run, then reads the
// vouchers back through links, header, lines and lineRemarks. inSave is used directly where the
// receipt row itself must share the posting's transaction.
class ReceiptPosting : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // inserts below would still run.
        if (HasFatalFailure())
            return;
        // Having two sessions, the second one current, lets a test tell a receipt's own session
        // from gCurrentSessionID.
        olderSession = addSession(QStringLiteral("2023 - 2024"), QDate(2023, 7, 1), false);
        session = addSession(QStringLiteral("2024 - 2025"), QDate(2024, 7, 1), true);
        for (const auto& [account, parent] :
             {std::pair<qint64, qint64>{kBranchCash, 110000}, {kPostingDoctorAccount, 210000}})
            conn().execute(
                QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                               "AccountNature, ParentAccount, AccountLevel) "
                               "VALUES (?, ?, 'ASSESTS', 'Detail', ?, 3)"),
                {account, QStringLiteral("Account %1").arg(account), parent});
        // This unit has a cash account of its own, so the cash of its receipts goes to 110002
        // instead of gCashAccount's 110001.
        branch = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, CashAccount) VALUES (?, ?)"),
            {QStringLiteral("City Branch"), kBranchCash}, QStringLiteral("BusinessUnitID"));
        // The title is stored with spaces around it while the expected remarks have none, so the
        // posting has to trim it.
        doctor = addDoctor(QStringLiteral(" Dr. Amina Khan "), kPostingDoctorAccount);
        type = addType(kPostingTypeAccount);
        conn().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (2, ?)"),
            {QStringLiteral("Bilal Ahmed")});
        // The posting takes these settings from globals. They are set again for each test, as one
        // test overwrites gMyCashPartyAccount with 0.
        gMyCashPartyAccount = kPostingCashParty;
        gCashAccount = kCash;
        gCurrentSessionID = session;
    }

    // A session lasts a year less a day: from 1 July 2024 it ends on 30 June 2025, so the
    // receipts' date of 15 August 2024 lies in the current one.
    int addSession(const QString& title, const QDate& from, bool current) {
        return int(
            testsupport::addSession(conn(), title, from, from.addYears(1).addDays(-1), current));
    }
    // An empty QVariant stores NULL and 0 stores a zero; the tests use both for a party without an
    // account.
    qint64 addDoctor(const QString& title, const QVariant& account) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo) "
                "VALUES (?, 3, 2, ?)"),
            {title, account}, QStringLiteral("PartyID"));
    }
    qint64 addType(const QVariant& account) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, RDType) "
                "VALUES ('Consultation', ?, 1)"),
            {account}, QStringLiteral("ReceiptTypeID"));
    }

    // The defaults describe a receipt that posts both vouchers with a doctor's share, so a case
    // names just what differs. Designated initializers must follow the order of declaration, so
    // reordering these fields breaks the cases.
    struct Receipt {
        double total = 100;
        double drAmount = 30;
        qint64 patient = 2;
        qint64 party = 0; // 0: the doctor
        qint64 type = 0;  // 0: the receipt type
        qint64 unit = -1; // -1: the branch; 0: no unit
        int session = 0;  // 0: the current session
    };
    qint64 addReceipt(const Receipt& r) {
        const int sessionId = r.session ? r.session : session;
        // Numbers run per session as the highest plus one. No lock is taken, which is enough while
        // a single thread adds receipts; the concurrent saves use TakeNextReceiptVNo instead.
        const int number =
            conn()
                .scalar(
                    QStringLiteral("SELECT COALESCE(MAX(ReceiptVNo), 0) + 1 FROM data_ReceiptsInfo "
                                   "WHERE SessionID = ?"),
                    {sessionId})
                .toInt();
        // Stores the row unposted. A unit of -1 becomes the branch, 0 becomes NULL and a positive
        // value is written as it is. NetAmount is the total less the share, by default 100 - 30 =
        // 70.
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, BUID, "
                "PatientID, "
                "PartyID, ReceiptTypeID, Amount, TotalAmount, DrAmount, NetAmount, Type) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'REC')"),
            {QDate(2024, 8, 15), number, sessionId,
             r.unit < 0 ? QVariant(branch) : db::nullIfZero(r.unit), r.patient,
             r.party ? r.party : doctor, r.type ? r.type : type, r.total, r.total, r.drAmount,
             r.total - r.drAmount},
            QStringLiteral("ReceiptID"));
    }

    // As every caller runs a posting step: in its own transaction, after the receipt's own rows
    // (`write` returns the receipt's id), committed on true and rolled back on false. The whole
    // ledger is sound afterwards either way.
    bool inSave(Step step, const std::function<qint64()>& write) {
        Cls_Sales2 posting;
        // The posting calls go through the DocumentPosting interface. The concrete object is
        // declared ahead of the transaction and stays alive after it ends, so refusal() can still
        // be read then.
        DocumentPosting& p = posting;
        db::Transaction t(conn());
        // write() has to run inside the transaction: a receipt it adds then disappears together
        // with the posting on rollback.
        const qint64 id = write();
        const bool ok = step == Step::Add      ? p.AddVoucher(conn(), id)
                        : step == Step::Update ? p.UpdateVoucher(conn(), id)
                                               : p.DeleteVoucher(conn(), id);
        if (ok)
            t.commit();
        else
            t.rollback();
        // Told as the window tells it, once the transaction is rolled back.
        if (!ok)
            ui::msgCritical(posting.refusal());
        EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
        return ok;
    }
    // For a receipt that is already stored. The write step adds nothing, so a refused posting
    // rolls back the vouchers while the receipt row stays.
    bool run(Step step, qint64 id) {
        return inSave(step, [id] { return id; });
    }

    using Links = testsupport::VoucherLinks;
    // An id of 0 stands for a voucher the receipt doesn't have; the tests rely on this for
    // receipts that move no cash.
    Links links(qint64 receiptId) {
        return testsupport::voucherLinks(conn(), QStringLiteral("data_ReceiptsInfo"),
                                         QStringLiteral("ReceiptID"), receiptId);
    }
    // The fields are parted by '|', with number, date, session and unit first and the remarks
    // last, as in "RB-1|15-Aug-2024|...". Tests cut out single fields with section().
    QString header(qint64 voucherId) { return testsupport::voucherHeader(conn(), voucherId); }
    // A line reads as account, side and amount with two decimals, such as "120001 Dr 100.00". The
    // comparisons depend on the order of the lines too.
    QStringList lines(qint64 voucherId) { return testsupport::voucherLines(conn(), voucherId); }
    // Gives one text per line, sorted by VoucherDetailID, with remark and PatientID parted by "
    // /". The tests expect " /1" even for a receipt of patient 2 or 99: the receipt's patient
    // shows in the remark, not in this column.
    QStringList lineRemarks(qint64 voucherId) {
        QStringList out;
        db::RecordSet rs =
            conn().query(QStringLiteral("SELECT Remarks, PatientID FROM VoucherDetails "
                                        "WHERE VoucherID = ? ORDER BY VoucherDetailID"),
                         {voucherId});
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("Remarks")) + QStringLiteral(" /") +
                       rs.text(QStringLiteral("PatientID"));
        return out;
    }
    int cashReceiptVouchers() {
        return count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo LIKE 'CR-%'"));
    }

    int olderSession = 0;
    int session = 0;
    qint64 branch = 0;
    qint64 doctor = 0;
    qint64 type = 0;
};

TEST_F(ReceiptPosting, AReceiptPostsAsItsAccountVoucherAndItsCashReceiptVoucher) {
    // With a share this party would be refused for its missing account, so the case that uses it
    // sets drAmount to 0.
    const qint64 nowhere = addDoctor(QString(), QVariant()); // a party without title or account
    struct Case {
        const char* name;
        Receipt receipt;
        QStringList accountLines;
        QStringList cashLines; // empty: no cash receipt voucher
        QString full;
        QString brief;
        QString unit; // the headers' BusinessUnitID
    };
    const QString branchId = QString::number(branch);
    // The first case shows the full pattern. The total of 100 is debited to the cash party and
    // credited to the receipt type's account; the share of 30 is then credited to the doctor and
    // debited to the type's account, which leaves that account 70. The cash voucher moves the 100
    // from the cash party to the branch's cash. With a total of 0 the account voucher still
    // exists, but without lines.
    const Case cases[] = {
        {"total 100 with a share of 30",
         {},
         {"120001 Dr 100.00", "410001 Cr 100.00", "210001 Cr 30.00", "410001 Dr 30.00"},
         {"120001 Cr 100.00", "110002 Dr 100.00"},
         kFull,
         kShort,
         branchId},
        {"no doctor's share",
         {.drAmount = 0},
         {"120001 Dr 100.00", "410001 Cr 100.00"},
         {"120001 Cr 100.00", "110002 Dr 100.00"},
         kFull,
         kShort,
         branchId},
        {"total 0", {.total = 0, .drAmount = 0}, {}, {}, kFull, kShort, branchId},
        {"a patient without a patient row",
         {.patient = 99},
         {"120001 Dr 100.00", "410001 Cr 100.00", "210001 Cr 30.00", "410001 Dr 30.00"},
         {"120001 Cr 100.00", "110002 Dr 100.00"},
         kAuto,
         kAuto,
         branchId},
        // Both vouchers post the same rounded total, so the counter cash party nets to zero.
        {"amounts stored with more decimals",
         {.total = 100.005, .drAmount = 30.125},
         {"120001 Dr 100.00", "410001 Cr 100.00", "210001 Cr 30.12", "410001 Dr 30.12"},
         {"120001 Cr 100.00", "110002 Dr 100.00"},
         kFull,
         kShort,
         branchId},
        {"a receipt without a business unit posts its cash on the cash account",
         {.drAmount = 0, .unit = 0},
         {"120001 Dr 100.00", "410001 Cr 100.00"},
         {"120001 Cr 100.00", "110001 Dr 100.00"},
         kFull,
         kShort,
         QString()},
        {"an empty doctor's title keeps its separator",
         {.drAmount = 0, .party = nowhere},
         {"120001 Dr 100.00", "410001 Cr 100.00"},
         {"120001 Cr 100.00", "110002 Dr 100.00"},
         QStringLiteral("Consultation, , 2 - Bilal Ahmed"),
         kShort,
         branchId},
    };
    const QString day = QStringLiteral("15-Aug-2024");
    // Counts the cash vouchers expected so far. The case with total 0 takes no number, so the case
    // after it gets CR-3 and the seven cases end at CR-6.
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = addReceipt(c.receipt);
        // Read back because addReceipt returns the id, while the account voucher is numbered "RB-"
        // plus the receipt's own number.
        const QString number =
            conn()
                .scalar(QStringLiteral("SELECT ReceiptVNo FROM data_ReceiptsInfo "
                                       "WHERE ReceiptID = ?"),
                        {id})
                .toString();
        // Nothing else runs while the lines are written.
        bool eventRan = false;
        // A queued call runs when an event loop turns. If the posting processed events while
        // writing, eventRan would already be true when run returns.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { eventRan = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(run(Step::Add, id));
        EXPECT_FALSE(eventRan);
        // The queued call holds a reference to eventRan, so it is let run here, before the
        // variable goes out of scope.
        QCoreApplication::processEvents();
        EXPECT_TRUE(messages().messages().isEmpty());

        const Links l = links(id);
        ASSERT_NE(l.account, 0);
        // Both vouchers carry the same header apart from their number. A receipt without a unit
        // leaves the unit field empty.
        const QString head =
            QStringLiteral("%1|%2|%3|1|%4").arg(day, QString::number(session), c.unit, c.full);
        EXPECT_EQ(header(l.account), QStringLiteral("RB-%1|").arg(number) + head);
        EXPECT_EQ(lines(l.account), c.accountLines);
        QStringList remarks;
        // The line at index 2 credits the doctor's share, and its remark leaves out the doctor's
        // name. A voucher of two lines has no such line, so its remarks are all the full text.
        for (int i = 0; i < c.accountLines.size(); ++i)
            remarks << (i == 2 ? c.brief : c.full) + QStringLiteral(" /1");
        EXPECT_EQ(lineRemarks(l.account), remarks);
        if (c.cashLines.isEmpty()) {
            EXPECT_EQ(l.cash, 0);
            continue;
        }
        ASSERT_NE(l.cash, 0);
        // The expected serial advances only here, so a number wasted on the zero total would shift
        // the cases that follow.
        EXPECT_EQ(header(l.cash), QStringLiteral("CR-%1|").arg(++serial) + head);
        EXPECT_EQ(lines(l.cash), c.cashLines);
        EXPECT_EQ(lineRemarks(l.cash), QStringList(2, c.full + QStringLiteral(" /1")));
    }
    // Finds a cash voucher that was written but not linked to its receipt, which a check on l.cash
    // would not show.
    EXPECT_EQ(cashReceiptVouchers(), serial);
}

TEST_F(ReceiptPosting, AMissingAccountIsToldAndTheCallersRollBackLeavesNothing) {
    // A typed null stores NULL, and the type after it stores 0: both must count as a missing
    // account.
    const qint64 noTypeAccount = addType(QVariant(QMetaType(QMetaType::LongLong)));
    const qint64 zeroTypeAccount = addType(0);
    const qint64 noDoctorAccount = addDoctor(QStringLiteral("Dr. New"), 0);
    const QString cashParty = ConfiguredAccountMissing(
        QStringLiteral("Counter Sales Account is missing in Configuration..."));
    const QString typeAccount =
        QStringLiteral("Receipt Type Account is missing in Configuration...");
    const QString doctorAccount =
        QStringLiteral("Doctor Account is missing in Doctors Information...");
    struct Case {
        const char* name;
        double cashPartyAccount;
        Receipt receipt;
        QString message; // empty: posted
    };
    // The accounts are checked in the order cash party, receipt type, doctor, so the first case,
    // which lacks all three, names the cash party. The doctor's account matters only with a share,
    // and with a total of 0 no account matters, since no line is written.
    const Case cases[] = {
        // Only the first missing account is named.
        {"counter cash party 0", 0, {.party = noDoctorAccount, .type = noTypeAccount}, cashParty},
        {"receipt type account empty",
         kPostingCashParty,
         {.party = noDoctorAccount, .type = noTypeAccount},
         typeAccount},
        {"receipt type account 0", kPostingCashParty, {.type = zeroTypeAccount}, typeAccount},
        {"doctor's account 0 with a share",
         kPostingCashParty,
         {.party = noDoctorAccount},
         doctorAccount},
        {"doctor's account 0 without a share",
         kPostingCashParty,
         {.drAmount = 0, .party = noDoctorAccount},
         {}},
        {"total 0 checks no account",
         0,
         {.total = 0, .drAmount = 0, .party = noDoctorAccount, .type = noTypeAccount},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMyCashPartyAccount = c.cashPartyAccount;
        messages().clear();
        // Counted afresh for each case because earlier cases leave rows behind: the posted
        // receipts with their vouchers, and the unposted receipts added further down.
        const int vouchers = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
        const int receipts = count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo"));
        // The receipt is added inside the transaction, as in the save of a new receipt, so the
        // rollback after a refusal has to take the row away too.
        const bool posted = inSave(Step::Add, [&] { return addReceipt(c.receipt); });
        EXPECT_EQ(posted, c.message.isEmpty());
        if (posted) {
            EXPECT_EQ(messages().texts(), QStringList{});
            continue;
        }
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(messages().messages().last().title, ui::productName());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), vouchers);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), receipts);

        // Re-posting the same receipt stored unposted is refused alike and posts nothing.
        const qint64 id = addReceipt(c.receipt);
        messages().clear();
        // This receipt was stored before the transaction, so it outlives the rollback, still
        // without a voucher. That is why only the voucher count is compared again.
        EXPECT_FALSE(run(Step::Update, id));
        EXPECT_EQ(messages().texts(), QStringList{c.message});
        EXPECT_EQ(links(id).account, 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), vouchers);
    }
}

TEST_F(ReceiptPosting, AnEditedReceiptIsRepostedIntoTheSameVouchersUnderTheirNumbers) {
    const qint64 id = addReceipt({});
    ASSERT_TRUE(run(Step::Add, id));
    const Links before = links(id);
    // The number is the first field of the header. It is noted before the edit because re-posting
    // must rewrite the voucher under it and not draw a new serial.
    const QString accountNo = header(before.account).section(QLatin1Char('|'), 0, 0);
    const QString cashNo = header(before.cash).section(QLatin1Char('|'), 0, 0);

    // A new total without a share, another day and unit, the patient renamed.
    conn().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET TotalAmount = 150, DrAmount = 0, "
                                  "ReceiptDate = ?, BUID = 1 WHERE ReceiptID = ?"),
                   {QDate(2024, 8, 20), id});
    conn().execute(QStringLiteral(
        "UPDATE gen_PatientsInfo SET PatientName = 'Bilal A. Khan' WHERE PatientID = 2"));
    // The remarks are built again at re-posting, so the new patient name reaches both headers
    // although the receipt row holds just the PatientID.
    ASSERT_TRUE(run(Step::Update, id));
    const Links after = links(id);
    EXPECT_EQ(after.account, before.account);
    EXPECT_EQ(after.cash, before.cash);
    const QString head =
        QStringLiteral("20-Aug-2024|%1|1|1|Consultation, Dr. Amina Khan, 2 - Bilal A. Khan")
            .arg(session);
    EXPECT_EQ(header(after.account), accountNo + QLatin1Char('|') + head);
    EXPECT_EQ(header(after.cash), cashNo + QLatin1Char('|') + head);
    // The two share lines of the first posting must be gone, so four lines become two. Re-posting
    // has to replace the old lines, not add to them.
    EXPECT_EQ(lines(after.account), (QStringList{"120001 Dr 150.00", "410001 Cr 150.00"}));
    // Unit 1 has no cash account of its own.
    EXPECT_EQ(lines(after.cash), (QStringList{"120001 Cr 150.00", "110001 Dr 150.00"}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
}

TEST_F(ReceiptPosting, RepostingSettlesTheCashReceiptVoucher) {
    // What re-posting does to the cash voucher: Kept holds on to its id and number, Made gives the
    // receipt one with a different id, and None leaves the receipt without one.
    enum Cash { Kept, Made, None };
    // A case posts at postedTotal, applies `change` to the stored rows if there is one, sets
    // newTotal and re-posts. accountVoucherKept says whether the account voucher must come out
    // with the same id.
    struct Case {
        const char* name;
        double postedTotal; // < 0: never posted
        std::function<void(qint64 id, const Links&)> change;
        double newTotal;
        bool accountVoucherKept;
        Cash cash;
    };
    // The share is set to 0 as well, so the account voucher has two lines, or none when the total
    // isn't above 0.
    const auto setTotal = [this](qint64 id, double total) {
        conn().execute(
            QStringLiteral(
                "UPDATE data_ReceiptsInfo SET TotalAmount = ?, DrAmount = 0 WHERE ReceiptID = ?"),
            {total, id});
    };
    // Removes the lines, then their header. The receipt isn't touched, so its link goes on naming
    // a voucher that no longer exists, which is the state the "deleted elsewhere" cases need.
    const auto dropVoucher = [this](qint64 voucher) {
        conn().execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"), {voucher});
        conn().execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucher});
    };
    const Case cases[] = {
        {"a total kept above 0", 100, {}, 120, true, Kept},
        {"a total edited to 0", 100, {}, 0, true, None},
        // Below 0 as well: a receipt that takes no cash in moves none, as a new one of that
        // total posts none.
        {"a total edited below 0", 100, {}, -30, true, None},
        {"a total edited from 0", 0, {}, 80, true, Made},
        {"a cash receipt voucher deleted elsewhere", 100,
         [&](qint64, const Links& l) { dropVoucher(l.cash); }, 100, true, Made},
        {"a receipt never posted", -1, {}, 100, false, Made},
        // The cash of a receipt without its account voucher is never posted twice.
        {"no account voucher, the cash voucher still linked", 100,
         [&](qint64 id, const Links& l) {
             // Only the account link is cleared; the cash voucher stays in place and linked. The
             // checks then want a new cash id and a single cash voucher, so re-posting has to
             // remove the old one.
             dropVoucher(l.account);
             conn().execute(
                 QStringLiteral(
                     "UPDATE data_ReceiptsInfo SET AccountVoucherID = NULL WHERE ReceiptID = ?"),
                 {id});
         },
         100, false, Made},
        // A link to a voucher that is gone posts afresh, never lines without a header.
        {"both vouchers deleted elsewhere", 100,
         [&](qint64, const Links& l) {
             dropVoucher(l.account);
             dropVoucher(l.cash);
         },
         90, false, Made},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the vouchers cleared, the cash serial starts again at CR-1 and the counts below
        // concern this case alone. The receipts of earlier cases stay.
        conn().execute(QStringLiteral("DELETE FROM VoucherDetails"));
        conn().execute(QStringLiteral("DELETE FROM Voucher"));
        // The case that is never posted has a postedTotal of -1, so its row is stored with 100 and
        // the Add step below is skipped.
        const qint64 id =
            addReceipt({.total = c.postedTotal < 0 ? 100 : c.postedTotal, .drAmount = 0});
        if (c.postedTotal >= 0) {
            ASSERT_TRUE(run(Step::Add, id));
        }
        const Links before = links(id);
        if (c.change)
            c.change(id, before);
        setTotal(id, c.newTotal);
        ASSERT_TRUE(run(Step::Update, id));
        const Links after = links(id);

        EXPECT_NE(after.account, 0);
        // Reuse is judged by comparing ids. For the receipt never posted, before.account is 0 and
        // so differs from the new id, which agrees with its accountVoucherKept of false.
        EXPECT_EQ(after.account == before.account, c.accountVoucherKept);
        const QString total = QString::number(c.newTotal, 'f', 2);
        // With a total of 0 or -30 the account voucher remains as a header without lines.
        EXPECT_EQ(lines(after.account),
                  (c.newTotal > 0 ? QStringList{"120001 Dr " + total, "410001 Cr " + total}
                                  : QStringList{}));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo LIKE 'RB-%'")),
                  1);
        switch (c.cash) {
        case Kept:
            EXPECT_EQ(after.cash, before.cash);
            EXPECT_EQ(header(after.cash).section(QLatin1Char('|'), 0, 0), QStringLiteral("CR-1"));
            break;
        case Made:
            // Where the receipt had no cash voucher before, before.cash is 0 and the next check
            // repeats this one. It adds something in the cases where an old cash voucher was
            // linked.
            EXPECT_NE(after.cash, 0);
            EXPECT_NE(after.cash, before.cash);
            break;
        case None:
            EXPECT_EQ(after.cash, 0);
            break;
        }
        // Counting the rows also finds an old cash voucher that has lost its link but wasn't
        // removed.
        EXPECT_EQ(cashReceiptVouchers(), c.cash == None ? 0 : 1);
        if (c.cash != None) {
            EXPECT_EQ(lines(after.cash), (QStringList{"120001 Cr " + total, "110002 Dr " + total}));
        }
    }
}

TEST_F(ReceiptPosting, TheCashReceiptSerialIsTakenInTheReceiptsOwnSession) {
    // Different highest numbers show which session a serial came from: CR-5 follows from the older
    // session, CR-10 from the current one.
    conn().execute(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherNo, SessionID, ReadOnly) VALUES ('CR-4', ?, 0), "
            "('CR-9', ?, 0)"),
        {olderSession, session});
    // Keeps the first three header fields, so the number is checked together with the date and the
    // session it belongs to.
    const auto cashNo = [this](qint64 id) {
        return header(links(id).cash).section(QLatin1Char('|'), 0, 2);
    };

    // With a total of 0 the first posting makes no cash voucher. Raising the total to 50 makes
    // UpdateVoucher create it, which tests the serial on the re-posting path; the two receipts
    // after this one test it on the Add path.
    const qint64 older = addReceipt({.total = 0, .drAmount = 0, .session = olderSession});
    ASSERT_TRUE(run(Step::Add, older));
    conn().execute(
        QStringLiteral("UPDATE data_ReceiptsInfo SET TotalAmount = 50 WHERE ReceiptID = ?"),
        {older});
    ASSERT_TRUE(run(Step::Update, older));
    EXPECT_EQ(cashNo(older), QStringLiteral("CR-5|15-Aug-2024|%1").arg(olderSession));

    // The older session now holds CR-4 and CR-5, so this receipt gets CR-6 although
    // gCurrentSessionID still names the other session.
    const qint64 another = addReceipt({.session = olderSession});
    ASSERT_TRUE(run(Step::Add, another));
    EXPECT_EQ(cashNo(another), QStringLiteral("CR-6|15-Aug-2024|%1").arg(olderSession));
    const qint64 current = addReceipt({});
    ASSERT_TRUE(run(Step::Add, current));
    EXPECT_EQ(cashNo(current), QStringLiteral("CR-10|15-Aug-2024|%1").arg(session));
}

TEST_F(ReceiptPosting, UnpostingRemovesBothVouchersAndClearsTheLinks) {
    // Three receipts take part: one to unpost, one that was never posted, and one whose vouchers
    // must survive.
    const qint64 posted = addReceipt({});
    ASSERT_TRUE(run(Step::Add, posted));
    const qint64 unposted = addReceipt({});
    const qint64 other = addReceipt({.total = 70, .drAmount = 0});
    ASSERT_TRUE(run(Step::Add, other));
    const Links kept = links(other);

    ASSERT_TRUE(run(Step::Delete, posted));
    EXPECT_EQ(links(posted).account, 0);
    EXPECT_EQ(links(posted).cash, 0);
    // What is left belongs to `other`: an account voucher and a cash voucher with two lines each,
    // since it has no share.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 4);
    EXPECT_EQ(lines(kept.account).size(), 2);
    EXPECT_EQ(lines(kept.cash).size(), 2);

    // Nothing to remove, and no receipt at all: true, nothing written.
    EXPECT_TRUE(run(Step::Delete, unposted));
    EXPECT_TRUE(run(Step::Delete, posted));
    // 424242 is no receipt's id. Even Add and Update return true for it, so a true result alone
    // doesn't prove that vouchers were written.
    for (Step step : {Step::Add, Step::Update, Step::Delete})
        EXPECT_TRUE(run(step, 424242));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    EXPECT_EQ(links(other).account, kept.account);
    EXPECT_TRUE(messages().messages().isEmpty());
}

// --- workstations saving at once ---------------------------------------------------------------

// Saves of several workstations at once, each on its own connection and in its own transactions,
// in the ledger's order of locks: none may fail (no deadlock, no refused number), and afterwards
// the numbers are each used once and the whole ledger agrees with its totals.
class PostingAtOnce : public ReceiptPosting {
protected:
    using Save = std::function<void(db::Connection&, int)>; // one save: the connection, its index

    // Runs `savesEach` saves of every workstation's kind at once; the first failure's text, or "".
    QString runAtOnce(const std::vector<Save>& workstations, int savesEach) {
        // The threads only count failures and keep the first text; the expectations are made on
        // the test thread after the join. The counter is atomic, while `first` is guarded by
        // firstMutex.
        std::atomic<int> failures{0};
        std::mutex firstMutex;
        QString first;
        std::vector<std::thread> threads;
        // Copied before a thread starts, since each workstation opens its own connection and
        // doesn't use the fixture's.
        const db::ConnectionSettings settings = conn().settings();
        for (const Save& save : workstations) {
            // `save` is copied because the loop variable changes with each round. The rest is
            // captured by reference, which holds because the threads are joined before this
            // function returns.
            threads.emplace_back([&, save] {
                db::Connection c;
                // A failed open counts as one failure without a text and ends this workstation's
                // run.
                if (!c.open(settings)) {
                    ++failures;
                    return;
                }
                testsupport::logOnElsewhere(c);
                c.setCommandTimeout(60);
                for (int i = 0; i < savesEach; ++i) {
                    // The transaction is local to the try block, so a save that throws never
                    // reaches commit and the transaction object is gone before the handler runs.
                    // The loop then goes on with the next index.
                    try {
                        db::Transaction t(c);
                        save(c, i);
                        t.commit();
                    } catch (const std::exception& e) {
                        ++failures;
                        std::lock_guard<std::mutex> hold(firstMutex);
                        if (first.isEmpty())
                            first = QString::fromLocal8Bit(e.what());
                    }
                }
            });
        }
        // After the joins no thread is left to write `first`, so it is read below without the
        // mutex.
        for (std::thread& t : threads)
            t.join();
        // Supplies a text for failures that left none, so an empty result means that all saves
        // went through.
        if (failures > 0 && first.isEmpty())
            first = QStringLiteral("%1 saves failed").arg(failures.load());
        return first;
    }

    // A receipt window's save of a new receipt: its number under the receipts' series lock, the
    // receipt row, then its posting.
    Save receiptWindow() {
        // The receipt number is taken first, so its lock comes before the receipt row and the
        // posting. i % 20 spreads the dates over 1 to 20 August; save i has a total of 100 + i, a
        // share of 30 and a net of 70 + i.
        return [this](db::Connection& c, int i) {
            const qint64 number =
                receipts::TakeNextReceiptVNo(c, session, receipts::ReceiptSeries::Receipts);
            const qint64 id = c.insertReturningId(
                QStringLiteral(
                    "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, BUID, "
                    "PatientID, "
                    "PartyID, ReceiptTypeID, Amount, TotalAmount, DrAmount, NetAmount, Type) "
                    "VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, 'REC')"),
                {QDate(2024, 8, 1).addDays(i % 20), number, session, branch, doctor, type,
                 100.0 + i, 100.0 + i, 30.0, 70.0 + i},
                QStringLiteral("ReceiptID"));
            // A refusal comes back as false. It is turned into an exception here so that runAtOnce
            // skips the commit and counts the save as failed.
            if (!Cls_Sales2().Add_ReceiptBookVoucher(c, id))
                throw db::SaveRefused(QStringLiteral("the receipt was not posted"));
        };
    }
    // A typed voucher window's save: its series lock, the serial, the header, two lines on the
    // accounts the receipts post to, in the other order, and the balance check.
    Save typedVoucher(const QString& prefix, int (*next)(db::Connection&, int)) {
        // prefix and next are captured by value because the lambda runs after typedVoucher has
        // returned. Both must name the same series: the lock is taken on the prefix, while the
        // serial comes from next.
        return [this, prefix, next](db::Connection& c, int i) {
            // The lock must come before the serial is read; in the other order two windows could
            // read the same highest number.
            LockDocumentNumbers(c, QStringLiteral("Voucher"), prefix, session);
            const int serial = next(c, session);
            const qint64 voucher =
                c.insertReturningId(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, "
                                                   "SessionID, BusinessUnitID, Remarks, "
                                                   "ReadOnly) VALUES (?, ?, ?, ?, 'typed', 0)"),
                                    {QDate(2024, 8, 1).addDays(i % 20),
                                     prefix + QString::number(serial), session, branch},
                                    QStringLiteral("VoucherID"));
            // The amounts are opposite, -15.5 and 15.5 for i = 3, so the voucher balances. Branch
            // cash comes first here, whereas the receipts' cash voucher starts with the cash
            // party. Such a crossed order could deadlock if accounts were locked simply as lines
            // are written.
            ledger::AddVoucherDetail(c, voucher, kBranchCash, -(12.5 + i), QString(), 0);
            ledger::AddVoucherDetail(c, voucher, kPostingCashParty, 12.5 + i, QString(), 0);
            ledger::CheckPostedVouchers(c, {voucher});
        };
    }
    // An expense receipt window's save: the number of the receipts' one series, the "EXP" row,
    // then its cash payment voucher ("CP-", under that series' lock).
    Save expenseReceiptWindow() {
        // Draws on the same series as receiptWindow, so the two kinds compete for one lock and
        // share one run of numbers. The row names no party and no doctor's share.
        return [this](db::Connection& c, int i) {
            const qint64 number =
                receipts::TakeNextReceiptVNo(c, session, receipts::ReceiptSeries::Receipts);
            const qint64 id = c.insertReturningId(
                QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                               "BUID, PatientID, "
                               "ReceiptTypeID, Amount, TotalAmount, NetAmount, Type) "
                               "VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?, 'EXP')"),
                {QDate(2024, 8, 1).addDays(i % 20), number, session, branch, type, 20.0 + i,
                 20.0 + i, 20.0 + i},
                QStringLiteral("ReceiptID"));
            if (!Cls_Purchase2().Add_ReceiptBookExpVoucher(c, id))
                throw db::SaveRefused(QStringLiteral("the expense receipt was not posted"));
        };
    }
    // The fixed-field bill's save of stay `i` of `first` and on: its number under the bills'
    // lock, the row, its lines, its "HS-" voucher and the stay closed.
    Save billWindow(qint64 firstPatient) {
        // Save i bills patient firstPatient + i, whose stay must already exist; from 300 with 25
        // saves that is 300 to 324. A second bill window in the same run would need a range of its
        // own.
        return [firstPatient](db::Connection& c, int i) {
            bill_fixed::BillValues v;
            v.patientId = firstPatient + i;
            v.admitDate = QDateTime(QDate(2024, 8, 1), QTime(9, 0));
            v.dischargeDate = QDateTime(QDate(2024, 8, 2).addDays(i % 20), QTime(12, 0));
            v.sessionId = gCurrentSessionID;
            v.doctorId = 0;
            v.patientText = QString::number(v.patientId);
            v.setFee(bill_fixed::Fee::RoomCharges, 300.0 + i);
            v.setFee(bill_fixed::Fee::Package, 1000);
            bill_fixed::WriteNewBill(c, v);
        };
    }
    // A panel bill window's save: the panel numbers' lock, the next number, the row, then its
    // journal and bank vouchers ("PJ-").
    Save panelBillWindow(qint64 company) {
        return [this, company](db::Connection& c, int i) {
            // Held while the highest number is read and the new row written; without it two panel
            // windows could arrive at the same PanelVNo.
            LockDocumentNumbers(c, QStringLiteral("data_Panelinfo"), QStringLiteral("PANEL"),
                                session);
            const qint64 number =
                c.scalar(QStringLiteral("SELECT COALESCE(MAX(PanelVNo), 0) + 1 FROM data_Panelinfo "
                                        "WHERE OPD = 0 AND SessionID = ?"),
                         {session})
                    .toLongLong();
            const qint64 id = c.insertReturningId(
                QStringLiteral("INSERT INTO data_Panelinfo (PanelVNo, PanelDate, DischargeDate, "
                               "CHQDate, SessionID, "
                               "PatientID, PanelCompanyID, OPD, Claimed, Gross, Net) VALUES (?, ?, "
                               "?, ?, ?, 2, ?, 0, ?, ?, ?)"),
                {number, QDate(2024, 8, 1), QDate(2024, 8, 2).addDays(i % 20), QDate(2024, 8, 3),
                 session, company, 500.0 + i, 500.0 + i, 500.0 + i},
                QStringLiteral("PanelID"));
            panels::PanelVoucherValues v;
            v.entryNumber = number;
            v.sessionId = session;
            v.businessUnitId = branch;
            v.journalDate = QDate(2024, 8, 2).addDays(i % 20);
            v.bankDate = QDate(2024, 8, 3);
            v.panelCompanyId = company;
            v.panelCompanyName = QStringLiteral("Insurer");
            // Income and bank accounts are ones the receipts post to as well, so this window
            // competes with the receipt windows for the same accounts.
            v.incomeAccount = kPostingTypeAccount;
            v.bankAccount = kBranchCash;
            v.claimed = v.gross = v.net = 500.0 + i;
            v.patientText = QStringLiteral("2-Bilal Ahmed");
            v.patientId = 2;
            panels::PostPanelBill(c, id, v);
        };
    }
    // A treatment window's save: the treatments' lock, the next number, the row.
    Save treatmentWindow() {
        // Writes no voucher. It adds its own number lock and row to the mix of saves that do post.
        return [this](db::Connection& c, int i) {
            LockDocumentNumbers(c, QStringLiteral("data_PatientTreatmentInfo"),
                                QStringLiteral("TREATMENT"), session);
            const qint64 number =
                c.scalar(
                     QStringLiteral(
                         "SELECT COALESCE(MAX(TreatmentVNo), 0) + 1 FROM data_PatientTreatmentInfo "
                         "WHERE SessionID = ? AND Type = 'TREATMENT'"),
                     {session})
                    .toLongLong();
            c.execute(
                QStringLiteral("INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, "
                               "TreatmentDate, SessionID, "
                               "PatientID, Treatment, Type) VALUES (?, ?, ?, 2, ?, 'TREATMENT')"),
                {number, QDate(2024, 8, 1).addDays(i % 20), session,
                 QStringLiteral("dressing %1").arg(i)});
        };
    }
    // Meant for comparison with numbers(): the two agree when no voucher number with this prefix
    // is used twice. Both count over all sessions.
    int distinctNumbers(const QString& prefix) {
        return count(
            QStringLiteral("SELECT COUNT(DISTINCT VoucherNo) FROM Voucher WHERE VoucherNo LIKE ?"),
            {prefix + QLatin1Char('%')});
    }
    int numbers(const QString& prefix) {
        return count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherNo LIKE ?"),
                     {prefix + QLatin1Char('%')});
    }
    void expectSoundLedger() {
        const QStringList faults = ledger::CheckLedger(conn());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
};

// Two receipt windows and two cash receipt windows saving at once: the receipts' posting takes
// the cash receipt series before it writes its first voucher, as the typed window does.
TEST_F(PostingAtOnce, TwoReceiptWindowsAndTwoCashReceiptWindowsNeverDeadlock) {
    const int saves = 60;
    // A receipt window holds the receipts' series lock and then needs the CR- lock, which the
    // typed windows take first. If it wrote a voucher before asking for the CR- lock, it could
    // hold ledger rows a typed window waits for while that window holds the lock.
    const QString failure = runAtOnce({receiptWindow(), receiptWindow(),
                                       typedVoucher(QStringLiteral("CR-"), ledger::GetNextCRVNo),
                                       typedVoucher(QStringLiteral("CR-"), ledger::GetNextCRVNo)},
                                      saves);
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(DISTINCT ReceiptVNo) FROM data_ReceiptsInfo WHERE SessionID = ?"),
              {session}),
        2 * saves);
    // Four windows with 60 saves each give 240 vouchers: a receipt's total is at least 100 here,
    // so each receipt posts cash too.
    EXPECT_EQ(numbers(QStringLiteral("CR-")), 4 * saves);
    EXPECT_EQ(distinctNumbers(QStringLiteral("CR-")), 4 * saves);
    // With 240 distinct numbers stored and 241 next, the series runs from 1 to 240.
    EXPECT_EQ(ledger::GetNextCRVNo(conn(), session), 4 * saves + 1); // no gap
    EXPECT_EQ(numbers(QStringLiteral("RB-")), 2 * saves);
    expectSoundLedger();
}

// Every kind of save that posts, at once: new receipts, receipts edited and re-posted, receipts
// unposted and posted again, expense receipts, fixed-field bills, panel bills, treatments and the
// six account voucher kinds as their windows write them.
TEST_F(PostingAtOnce, EveryKindOfPostingAtOnceNeverDeadlocks) {
    const int saves = 25;
    // The stays the bills close, one patient each; the bill debit account and a panel company
    // with its receivable account.
    constexpr qint64 kFirstStayPatient = 300;
    // Prepares one open stay for each bill to come, for patients 300 to 324, so no two saves close
    // the same stay.
    for (int i = 0; i < saves; ++i) {
        conn().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (?, ?)"),
            {kFirstStayPatient + i, QStringLiteral("Stay %1").arg(i)});
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, PatientID, "
                "Type) VALUES (?, ?, ?, ?, 'ADMIT')"),
            {i + 1, QDateTime(QDate(2024, 8, 1), QTime(9, 0)), session, kFirstStayPatient + i});
    }
    // The bill's debit account, the charge's account and the panel company's account are all
    // accounts the receipts post to, so the different kinds of save meet in the same ledger
    // accounts. The globals are set before the threads start.
    gHospitalBillDebitAccount = kPostingCashParty;
    gMyBusinessUnitID = branch;
    conn().execute(
        QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = ? WHERE ChargesID = 7"),
        {kPostingTypeAccount});
    const qint64 company = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO PanelCompany (PanelCompanyCode, PanelCompanyName, GID, PcAccountNo) "
            "VALUES (91, 'Insurer', 2, ?)"),
        {kPostingDoctorAccount}, QStringLiteral("PanelCompanyID"));
    // Receipts posted before, for the workstations that edit and that unpost them.
    QList<qint64> edited;
    QList<qint64> unposted;
    // Posted beforehand on the test thread, so the two workstations find vouchers to change. Each
    // list has one receipt per save and the lists don't overlap, so no two saves work on the same
    // receipt.
    for (int i = 0; i < saves; ++i) {
        edited << addReceipt({});
        ASSERT_TRUE(run(Step::Add, edited.last()));
        unposted << addReceipt({.total = 40, .drAmount = 0});
        ASSERT_TRUE(run(Step::Add, unposted.last()));
    }
    // Save i edits its own receipt: the total of 100 becomes 150 for i = 0, 0 for i = 1 and 152
    // for i = 2. The eight receipts with i % 3 == 1 lose their cash voucher. Capturing by
    // reference works because runAtOnce returns after its threads have ended.
    const Save editing = [&](db::Connection& c, int i) {
        // The total goes to 0 and back: the cash receipt voucher is removed and made anew.
        c.execute(
            QStringLiteral("UPDATE data_ReceiptsInfo SET TotalAmount = ?, Amount = ?, DrAmount = 0 "
                           "WHERE ReceiptID = ?"),
            {i % 3 == 1 ? 0.0 : 150.0 + i, i % 3 == 1 ? 0.0 : 150.0 + i, edited[i]});
        if (!Cls_Sales2().Update_ReceiptBookVoucher(c, edited[i]))
            throw db::SaveRefused(QStringLiteral("the receipt was not re-posted"));
    };
    // All 25 receipts are unposted, and the 13 with an even index are posted again in the same
    // transaction. Cash numbers are thus given up and drawn while other windows use the series.
    const Save unposting = [&](db::Connection& c, int i) {
        Cls_Sales2 posting;
        posting.Delete_ReceiptBookVoucher(c, unposted[i]);
        if (i % 2 == 0 && !posting.Add_ReceiptBookVoucher(c, unposted[i]))
            throw db::SaveRefused(QStringLiteral("the receipt was not posted again"));
    };
    // Fourteen connections make 25 saves each, 350 in all. The typed vouchers and the receipts
    // write to the same two cash accounts, so those are contended by several series at once.
    const QString failure =
        runAtOnce({receiptWindow(), receiptWindow(), editing, unposting, expenseReceiptWindow(),
                   billWindow(kFirstStayPatient), panelBillWindow(company), treatmentWindow(),
                   typedVoucher(QStringLiteral("CP-"), ledger::GetNextCPVNo),
                   typedVoucher(QStringLiteral("CR-"), ledger::GetNextCRVNo),
                   typedVoucher(QStringLiteral("JV-"), ledger::GetNextJVNo),
                   typedVoucher(QStringLiteral("BP-"), ledger::GetNextBPVNo),
                   typedVoucher(QStringLiteral("BR-"), ledger::GetNextBRVNo),
                   typedVoucher(QStringLiteral("BJ-"), ledger::GetNextBJVNo)},
                  saves);
    EXPECT_EQ(failure, QString());
    // The expense receipts' vouchers share the typed payments' series.
    for (const auto& [prefix, stored] :
         {std::pair{"CP-", 2 * saves}, std::pair{"JV-", saves}, std::pair{"BP-", saves},
          std::pair{"BR-", saves}, std::pair{"BJ-", saves}, std::pair{"HS-", saves},
          std::pair{"PJ-", 2 * saves}}) {
        // CP- is expected 50 times, 25 from expense receipts and 25 typed. PJ- is expected 50
        // times as well, a journal and a bank voucher for each of the 25 panel bills.
        SCOPED_TRACE(prefix);
        EXPECT_EQ(numbers(QLatin1String(prefix)), stored);
    }
    for (const char* prefix : {"CP-", "JV-", "BP-", "BR-", "BJ-", "HS-"})
        EXPECT_EQ(distinctNumbers(QLatin1String(prefix)), numbers(QLatin1String(prefix))) << prefix;
    // Unposting frees numbers in the middle of the cash receipts: each is still used once.
    EXPECT_EQ(distinctNumbers(QStringLiteral("CR-")), numbers(QStringLiteral("CR-")));
    // The receipts and the expense receipts share one series of numbers.
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(DISTINCT ReceiptVNo) FROM data_ReceiptsInfo WHERE SessionID = ?"),
              {session}),
        5 * saves);
    // The 125 rows are 50 from the receipt windows, 25 expense receipts and the 50 posted
    // beforehand; unposting removes vouchers, not receipts. Equal figures for rows and for
    // distinct numbers mean that no number was given twice.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo WHERE SessionID = ?"),
                    {session}),
              5 * saves);
    // Each bill, panel bill and treatment under a number of its own; every stay closed by its bill.
    for (const char* sql :
         {"SELECT COUNT(DISTINCT AdmitVNo) FROM data_PatientAdmitInfo WHERE Type = 'DISCHARGE'",
          "SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'ADMIT' AND DischargeDate IS "
          "NOT NULL",
          "SELECT COUNT(DISTINCT PanelVNo) FROM data_Panelinfo",
          "SELECT COUNT(DISTINCT TreatmentVNo) FROM data_PatientTreatmentInfo"})
        EXPECT_EQ(count(QLatin1String(sql)), saves) << sql;
    // The counts above say nothing about amounts; this check covers the ledger's totals after all
    // the interleaved saves.
    expectSoundLedger();
}

} // namespace
