// The expense receipt window with its posting, driven offscreen: the numbering it shares with the
// income receipts, the six save checks, the columns a save and an update write, the cash payment
// voucher of each case, a refused posting, the log, the delete with its neighbour, the edit
// rules of the amount-change setting and the patient's open admission. The whole ledger is
// checked after every write.
#include "../receipts/ReceiptBookFixture.h"
#include "Keyboard.h"
#include "PdfText.h"

#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MemoBox.h"
#include "receipt_expenses/Cls_Purchase2.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2A.h"
#include "receipts/ReceiptSlips.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using receipt_expenses::frm_ReceiptBookVoucher2;
using receipt_expenses::frm_ReceiptBookVoucher2A;
using receipt_expenses::frm_ReceiptBookVoucher3;
using testsupport::typeInto;

namespace {

// SetUp inserts the first two accounts itself, as detail accounts under 500000. It does not insert
// kCash but only links it to unit 1, so that account must already be in the database the base
// fixture provides.
constexpr qint64 kFilmAccount = 510001;    // the film type's own account
constexpr qint64 kDefaultExpense = 510002; // gReceiptExpenseAccount
constexpr qint64 kCash = 110001;           // delivered: "Cash In Hand", unit 1's cash account

// Each test starts with what a cash payment voucher needs: an expense type with its own account,
// one without, the fallback expense account and a cash account on unit 1. Tests reach the posting
// in two ways, by driving a window (open, enter, save) or by storing a row with addExpense and
// calling the posting class on its id. In both cases lines() reads back the voucher.
class ExpenseReceiptTest : public ReceiptBookFixture {
protected:
    void SetUp() override {
        ReceiptBookFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the inserts below would run on a half-built fixture and hide the first failure.
        if (HasFatalFailure())
            return;
        for (const auto& [account, title] :
             {std::pair{kFilmAccount, "Film Purchase"}, {kDefaultExpense, "Counter Expenses"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                    "ParentAccount, AccountLevel) VALUES (?, ?, 'EXPENSES', 'Detail', 500000, 2)"),
                {account, QLatin1String(title)});
        // The two types lead the posting to different debit accounts. Film names 510001 and is
        // debited there, while Sundry stores NULL and so falls back to gReceiptExpenseAccount,
        // 510002.
        filmType = addType(QStringLiteral("Film"), kFilmAccount);
        plainType = addType(QStringLiteral("Sundry"), QVariant());
        // This is the account credited by the posting. One test points it at an unusable account
        // or empties it, so the link is made anew for each test.
        conn().execute(
            QStringLiteral(
                "UPDATE gen_BusinessUnitsInfo SET CashAccount = ? WHERE BusinessUnitID = 1"),
            {kCash});
        // The id is kept because a new entry in the posting window proposes this company, and
        // tests compare both the list's choice and the stored PanelCompanyID with it.
        panel = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyName, GID) VALUES ('Allied Insurance', 1)"),
            {}, QStringLiteral("PanelCompanyID"));
        // The refusal test sets this to 0, so every test has to start from a valid value set here.
        gReceiptExpenseAccount = kDefaultExpense;
        grantExpense(testsupport::kAllRights);
    }
    // The same rights are granted on both menu keys. The default user is the one the other tests
    // run as; the amount-change test calls this again for user codes 1, 5 and 250.
    void grantExpense(const QString& words, qint64 user = kUser) {
        testsupport::grantRights(
            conn(), {QStringLiteral("mnuRecBookVoucher2"), QStringLiteral("mnuRecBookVoucher3")},
            words, user);
    }
    // An empty QVariant stores NULL, which makes a type without an account of its own. The number
    // is not checked here, so a test can also name an account that does not exist, as the Lost
    // type does with 599999.
    qint64 addType(const QString& title, const QVariant& account) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, "
                           "ReceiptAccountNo, RDType) VALUES (?, ?, 2)"),
            {title, account}, QStringLiteral("ReceiptTypeID"));
    }
    frm_ReceiptBookVoucher2A* open() { return openWindow<frm_ReceiptBookVoucher2A>(); }
    // New with the doctor, the film type and the amount.
    void enter(frm_ReceiptBookVoucher2A* f, const QString& amount) {
        // The button has two roles. In browse mode it starts an entry, and in New or Edit mode the
        // same click attempts the save, which is how the tests of refused saves use it.
        click(f->cmd_New);
        // ASSERT leaves only this helper, so the calling test runs on after a failure here. The
        // last message is printed because it normally tells why the window refused to start an
        // entry.
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
        f->dbc_Accountof->setBoundText(QString::number(doctor));
        f->dbc_Receipt->setBoundText(QString::number(filmType));
        typeInto(f->txt_Amount, amount);
    }
    // One row of VoucherDetails in a form that EXPECT_EQ can compare as a whole list. The
    // defaulted comparison takes the amounts exactly, without a tolerance, which holds for the
    // whole numbers posted in these tests.
    struct Line {
        qint64 account;
        double amount;
        QString side;
        qint64 patient;
        QString remarks;
        bool operator==(const Line&) const = default;
    };
    QList<Line> lines(const QVariant& voucher) {
        QList<Line> out;
        // Sorting the side in descending order puts Dr before Cr, so the debit is at index 0.
        // Tests rely on this when they read lines(...).value(0).amount; for a voucher without
        // lines that gives 0 and fails the check instead of reading out of range.
        db::RecordSet rs =
            conn().query(QStringLiteral("SELECT AccountNo, Amount, DrOrCr, PatientID, Remarks FROM "
                                        "VoucherDetails WHERE VoucherID = ? ORDER BY DrOrCr DESC"),
                         {voucher});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << Line{rs.integer(QStringLiteral("AccountNo")),
                        rs.number(QStringLiteral("Amount")), rs.text(QStringLiteral("DrOrCr")),
                        rs.integer(QStringLiteral("PatientID")),
                        rs.text(QStringLiteral("Remarks"))};
        return out;
    }
    // An expense receipt as another window stored it: its total, type, remarks and session.
    qint64 addExpense(double total, const QVariant& type, const QVariant& remarks,
                      qint64 session = 1) {
        // Numbers come from a counter of this fixture, 1 for the first call in a test, then 2 and
        // so on. It knows nothing of numbers given to addStored or taken by a window, so mixing
        // them in one session can produce the same number twice.
        const qint64 number = ++stored;
        // The row goes straight into the table with no window, log row or voucher, and
        // CashVoucherID is not set. Amount and TotalAmount both take the total, and the unit is 1,
        // so the posting finds its cash account there.
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, BUID, PartyID, "
                "ReceiptTypeID, Amount, TotalAmount, Remarks, Type) VALUES (?, ?, ?, 1, ?, ?, ?, "
                "?, ?, 'EXP')"),
            {today, number, session, doctor, type, total, total, remarks},
            QStringLiteral("ReceiptID"));
    }
    // Counts the whole table, not one receipt's vouchers. Expecting 0 or 1 works because the
    // fixture itself stores no voucher.
    qint64 vouchers() { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")); }

    qint64 filmType = 0;
    qint64 plainType = 0;
    // Holds the last number addExpense gave out. GoogleTest builds a new fixture object for each
    // test, so it starts again from 0.
    qint64 stored = 0;
    qint64 panel = 0;
};

// The number shown by New is a proposal and the save decides the real one. Here New shows 1 since
// the journal's 4 belongs to another series, an income receipt then takes 1, and the save stores 2
// and shows it in the box.
TEST_F(ExpenseReceiptTest, NumbersShareTheIncomeSeriesAndTheSaveWritesItsColumns) {
    addStored(QStringLiteral("Dr"), 4); // a journal voucher moves nothing
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Receipt Book Expense Voucher (2A)"));
    // The journal voucher stored above is in the same table, yet the window counts no record, so
    // its navigation has to filter by receipt type as well as its numbering.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    enter(f, QStringLiteral("125.5"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->dtp_Date->date(), gDailyDate);
    EXPECT_EQ(f->dbc_PanelCompany->boundId(), panel); // the first company by name
    // Another workstation stores an income receipt meanwhile: the save takes the next number.
    addStored(QStringLiteral("REC"), 1);
    // The text carries two hazards at once: a quote, which must reach the column unchanged, and a
    // line break, which this window treats differently on a first save and on an update.
    f->txt_Remarks->setPlainText(QStringLiteral("Film 'X-ray'\nroll"));
    const qint64 id = save(f);
    db::RecordSet r = receipt(id);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(r.text(QStringLiteral("Type")), QStringLiteral("EXP"));
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("Amount")), 125.5);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("TotalAmount")), 125.5);
    // These four amounts belong to the table but not to an expense entry and must read as 0,
    // whereas the columns of the next loop must be NULL. A change that writes 0 in place of NULL
    // there fails the test.
    for (const char* untouched : {"Concession", "DrPercent", "DrAmount", "NetAmount"})
        EXPECT_DOUBLE_EQ(r.number(QLatin1String(untouched)), 0) << untouched;
    EXPECT_EQ(r.integer(QStringLiteral("ShiftID")), shift);
    EXPECT_EQ(r.integer(QStringLiteral("BUID")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("PanelCompanyID")), panel);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptTypeID")), filmType);
    for (const char* none : {"PatientID", "XOpr", "XSize", "Letter"})
        EXPECT_TRUE(r.isNull(QLatin1String(none))) << none;
    EXPECT_EQ(r.integer(QStringLiteral("OPD")), 0);
    EXPECT_EQ(r.integer(QStringLiteral("Paid")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("LoginID")), kUser);
    // The save drops the line break; the quote stays.
    EXPECT_FALSE(r.text(QStringLiteral("Remarks")).contains(QLatin1Char('\n')));
    EXPECT_TRUE(r.text(QStringLiteral("Remarks")).startsWith(QStringLiteral("Film 'X-ray'")));
    // logActions lists the receipt's log rows by action code. Across these tests 0 comes from the
    // first save, 1 from an update and 2 from a delete.
    EXPECT_EQ(logActions(id), (QList<int>{0}));
    // The save also posts: CashVoucherID links the receipt to its voucher, and with no cash
    // payment in the session yet the serial starts at CP-1.
    EXPECT_EQ(voucherNo(r.value(QStringLiteral("CashVoucherID"))), QStringLiteral("CP-1"));

    // An update keeps the line break, stamps the change and logs it.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    f->txt_Remarks->setPlainText(QStringLiteral("Film\nroll"));
    save(f);
    r = receipt(id);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Film\nroll"));
    EXPECT_EQ(r.integer(QStringLiteral("ModifyID")), kUser);
    EXPECT_FALSE(r.isNull(QStringLiteral("ModifyDateTime")));
    EXPECT_FALSE(r.text(QStringLiteral("ModifyHostName")).isEmpty());
    // An update must not draw a new number, although the save path of a new receipt does.
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_EQ(logActions(id), (QList<int>{0, 1}));
}

TEST_F(ExpenseReceiptTest, SaveChecksInOrderWithTheirBoundsInclusive) {
    // Each case pairs a message with the one change that provokes it, so the same loop can break a
    // valid entry in a chosen way.
    struct Case {
        const char* message;
        std::function<void(frm_ReceiptBookVoucher2A*)> spoil;
    };
    // The array order is the order in which the window checks, and the loop below depends on it. A
    // new check has to be inserted at its own position, not appended.
    const Case cases[] = {
        {"Please Select The Session", [](auto* f) { f->dbc_Session->clearChoice(); }},
        {"Invalid or Missing V.No.", [](auto* f) { f->txt_VNo->setText(QStringLiteral("0")); }},
        {"Entry Date Can't Greater then Current Date...",
         [](auto* f) { f->dtp_Date->setDate(gDailyDate.addDays(1)); }},
        {"Entry Date Can't Less Than Current Session Start Date...",
         [](auto* f) { f->dtp_Date->setDate(gSessionFrom.addDays(-1)); }},
        {"On Account of ( Doctor Name ) is missing...",
         [](auto* f) { f->dbc_Accountof->clearChoice(); }},
        {"Invalid or Missing Amount", [](auto* f) { f->txt_Amount->clear(); }},
    };
    auto* f = open();
    // The reference matters: the inner loop compares pointers with &c, which must lie in the
    // array, so a copy would break it. For the third case it clears the amount and the doctor,
    // sets the date before the session and last sets it to tomorrow. Both date cases write the
    // same box, and walking backwards leaves the value of the case under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        enter(f, QStringLiteral("10"));
        // Every later check fails too: the first one is the one shown (spoiled last where two
        // checks read one box).
        for (const Case* later = std::end(cases) - 1; later >= &c; --later)
            later->spoil(f);
        click(f->cmd_New);
        EXPECT_EQ(messages().lastWords(), QLatin1String(c.message));
        // A refused save leaves the entry open for correction, so the test has to cancel it before
        // the next case can start from browse mode.
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        // Yes is set before the click because the question about giving up the entry has to find
        // its answer ready. The mode check after it makes sure the entry is really gone.
        messages().answerYes();
        click(f->cmd_Close);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
    // Six refused saves must leave no row behind. This is checked before the accepted saves below
    // add theirs.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    // The working date and the session's first day themselves are taken; no type is needed.
    for (const QDate& day : {gDailyDate, gSessionFrom}) {
        // The amount 0.01 shows that any positive value down to one hundredth passes the amount
        // check, while the emptied box was refused above.
        enter(f, QStringLiteral("0.01"));
        f->dtp_Date->setDate(day);
        f->dbc_Receipt->clearChoice();
        const qint64 id = save(f);
        EXPECT_EQ(receipt(id).date(QStringLiteral("ReceiptDate")), day);
        EXPECT_TRUE(receipt(id).isNull(QStringLiteral("ReceiptTypeID")));
    }
}

// Covers the voucher's whole content and its life across an update: the header, one debit, one
// credit, and the same voucher id and number after the amount changes.
TEST_F(ExpenseReceiptTest, PostsOneCashPaymentRewrittenInPlace) {
    // A bare header numbered 17 is enough to steer the series. The next voucher must be CP-18,
    // which shows that the serial follows the highest number stored; a count of the vouchers would
    // have given CP-2.
    conn().execute(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (?, 'CP-17', 1)"),
        {today});
    auto* f = open();
    enter(f, QStringLiteral("500"));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    f->txt_Remarks->setPlainText(QStringLiteral("Film purchase"));
    const qint64 id = save(f);
    const QVariant voucher = receipt(id).value(QStringLiteral("CashVoucherID"));
    // The voucher text is built from the remarks, a comma, the patient's number, a dash and the
    // patient's name. The header and both lines must carry the same text.
    const QString text = QStringLiteral("Film purchase, %1 - Bilal Ahmed").arg(kPatient);
    db::RecordSet h =
        conn().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucher});
    EXPECT_EQ(h.text(QStringLiteral("VoucherNo")), QStringLiteral("CP-18"));
    EXPECT_EQ(h.integer(QStringLiteral("ReadOnly")), 1);
    EXPECT_EQ(h.integer(QStringLiteral("SessionID")), 1);
    EXPECT_EQ(h.integer(QStringLiteral("BusinessUnitID")), 1);
    EXPECT_EQ(h.date(QStringLiteral("VoucherDate")), today);
    EXPECT_EQ(h.text(QStringLiteral("Remarks")), text);
    // Debit and credit must be equal, with the type's own account on the debit side. The fourth
    // member is the line's PatientID; it is also 1 in the next test, where the receipts have no
    // patient, so it does not prove that the receipt's patient was copied.
    EXPECT_EQ(lines(voucher),
              (QList<Line>{{kFilmAccount, 500, "Dr", 1, text}, {kCash, 500, "Cr", 1, text}}));

    messages().answerYes();
    click(f->cmd_Edit);
    typeInto(f->txt_Amount, QStringLiteral("450"));
    save(f);
    // The link, the number and the count of lines all stay. The list comparison fails if the
    // update adds lines for 450 beside the old ones for 500, or removes the voucher and posts a
    // new one under another id.
    EXPECT_EQ(receipt(id).value(QStringLiteral("CashVoucherID")), voucher);
    EXPECT_EQ(voucherNo(voucher), QStringLiteral("CP-18"));
    EXPECT_EQ(lines(voucher),
              (QList<Line>{{kFilmAccount, 450, "Dr", 1, text}, {kCash, 450, "Cr", 1, text}}));
}

// Calls the posting class without a window. Each method gets the connection and a receipt id and
// works from the stored row, so the tests change the table first and then call it.
TEST_F(ExpenseReceiptTest, PostingFromTheStoredReceiptAlone) {
    Cls_Purchase2 posting;
    // A total of 0: no voucher; raised later, the voucher comes then.
    const qint64 zero = addExpense(0, filmType, QStringLiteral("Nothing yet"));
    // True means that nothing went wrong, not that a voucher exists. A caller that wants to know
    // whether one was posted has to look at CashVoucherID.
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), zero));
    EXPECT_EQ(vouchers(), 0);
    EXPECT_TRUE(receipt(zero).isNull(QStringLiteral("CashVoucherID")));
    conn().execute(
        QStringLiteral(
            "UPDATE data_ReceiptsInfo SET Amount = 80, TotalAmount = 80 WHERE ReceiptID = ?"),
        {zero});
    // Update covers all three changes of a total. From 0 to 80 it creates the missing voucher,
    // from one amount to another it rewrites it, and from 80 back to 0 it removes it.
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), zero));
    EXPECT_EQ(voucherNo(receipt(zero).value(QStringLiteral("CashVoucherID"))),
              QStringLiteral("CP-1"));
    // Back to 0: the voucher goes and the link with it.
    conn().execute(
        QStringLiteral(
            "UPDATE data_ReceiptsInfo SET Amount = 0, TotalAmount = 0 WHERE ReceiptID = ?"),
        {zero});
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), zero));
    EXPECT_EQ(vouchers(), 0);
    // The link must go together with the voucher. Left in place, it would name a voucher that no
    // longer exists.
    EXPECT_TRUE(receipt(zero).isNull(QStringLiteral("CashVoucherID")));

    // No remarks, and a type without an account: the fixed text, the expense setting's account.
    const qint64 plain = addExpense(60, plainType, QVariant());
    // Two fallbacks meet here: the type has no account, so 510002 is debited, and the remarks are
    // NULL, so the fixed text takes the place of the built one.
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), plain));
    const QString fixed = QStringLiteral("Auto Exp. Receipt Voucher");
    EXPECT_EQ(lines(receipt(plain).value(QStringLiteral("CashVoucherID"))),
              (QList<Line>{{kDefaultExpense, 60, "Dr", 1, fixed}, {kCash, 60, "Cr", 1, fixed}}));
    // No type at all, no patient: the setting's account; the remarks keep their separators.
    const qint64 untyped = addExpense(70, QVariant(), QStringLiteral("Tea"));
    // With remarks but no patient the text is still assembled from its parts. "Tea", a comma and a
    // space, an empty number, the dash between spaces and an empty name give "Tea,  - ", with two
    // spaces after the comma.
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), untyped));
    EXPECT_EQ(lines(receipt(untyped).value(QStringLiteral("CashVoucherID"))),
              (QList<Line>{{kDefaultExpense, 70, "Dr", 1, "Tea,  - "},
                           {kCash, 70, "Cr", 1, "Tea,  - "}}));

    // A receipt of an earlier session re-posted: its serial in its own session, which it keeps.
    const qint64 earlier =
        testsupport::addSession(conn(), QStringLiteral("Last year"), gSessionFrom.addYears(-1),
                                gSessionFrom.addDays(-1), false, 2);
    // The row is dated today but belongs to the earlier session, so the test can tell whether the
    // posting follows the receipt's stored session or the current one.
    const qint64 old = addExpense(90, filmType, QStringLiteral("Old"), earlier);
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), old));
    // The id is kept in a variable because the delete below clears the link, and the last check
    // still has to look for this voucher by its id.
    const QVariant oldVoucher = receipt(old).value(QStringLiteral("CashVoucherID"));
    // Serials run per session. The current session already holds the vouchers of the two receipts
    // above, yet the first one of the earlier session is CP-1 again.
    EXPECT_EQ(voucherNo(oldVoucher), QStringLiteral("CP-1"));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT SessionID FROM Voucher WHERE VoucherID = ?"),
                          {oldVoucher})
                  .toLongLong(),
              earlier);
    // The delete takes the voucher and clears the link; a receipt without one writes NULL again.
    EXPECT_TRUE(posting.Delete_ReceiptBookExpVoucher(conn(), old));
    EXPECT_TRUE(receipt(old).isNull(QStringLiteral("CashVoucherID")));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {oldVoucher}), 0);
    // This receipt lost its voucher when its total went back to 0, so the delete finds no link and
    // must still succeed.
    EXPECT_TRUE(posting.Delete_ReceiptBookExpVoucher(conn(), zero));
    // No receipt of that key: nothing, and true.
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), 999999));
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), 999999));
    expectLedgerSound();
}

// Takes each account the posting can miss in turn and expects the save to be undone as a whole. It
// then does the same with an update, where the earlier state has to survive.
TEST_F(ExpenseReceiptTest, AMissingAccountRefusesThePostingAndNothingIsWritten) {
    // The reason is the second line of the message. Type 0 stands for the plain type, whose
    // missing account sends the posting to the expense setting.
    struct Case {
        const char* why;
        std::function<void()> spoil;
        qint64 type;
    };
    // The type names an account this fixture never inserts. Its refusal shows that a type's own
    // account is not replaced by the setting when it is unusable; the fallback is for a type
    // without one.
    const qint64 lostType = addType(QStringLiteral("Lost"), 599999);
    const Case cases[] = {
        {"Receipt Expense Account Is Not Defined In Settings.", [] { gReceiptExpenseAccount = 0; },
         0},
        {"Expense Account Of Receipt Type Lost Is Not Defined.", [] {}, lostType},
        {"Cash Account Of Business Unit Main Hospital Is Not Defined.",
         [this] {
             // 500000 is the parent of the two expense accounts. Set as the cash account, it is
             // refused with the same message as a missing one.
             conn().execute(
                 QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = 500000"));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Both accounts are put right at the start of each round, so exactly one thing is wrong
        // when the case's own change has run.
        gReceiptExpenseAccount = kDefaultExpense;
        conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = ?"), {kCash});
        c.spoil();
        auto* f = open();
        enter(f, QStringLiteral("40"));
        // enter() chose the film type, whose account is valid. Left in place, it would let the
        // expense setting's case save without any error.
        f->dbc_Receipt->setBoundText(c.type ? QString::number(c.type) : QString::number(plainType));
        click(f->cmd_New);
        EXPECT_EQ(
            messages().lastText(),
            QStringLiteral(
                "Error Found Posting Expense Receipt Book Account Voucher Transaction....\n") +
                QLatin1String(c.why));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        // The typed amount must still be there, so that the entry can be saved again once the
        // account is defined.
        EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("40"));
        // The posting works from a stored receipt id, so the receipt, its log row and the voucher
        // have to be written as one unit. Counts of 0 in all three tables show that the refusal
        // took everything back.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfoLog")), 0);
        EXPECT_EQ(vouchers(), 0);
        messages().answerYes();
        click(f->cmd_Close);
        // The window is closed before the next round opens another, so each case starts with a
        // window that has seen none of the earlier settings.
        f->close();
    }
    // An update refused the same way keeps the stored receipt and its voucher as they were.
    gReceiptExpenseAccount = kDefaultExpense;
    conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = ?"), {kCash});
    auto* f = open();
    enter(f, QStringLiteral("40"));
    const qint64 id = save(f);
    // The unit's account and gCashAccount are both emptied, so neither can supply the credit side
    // for the update that follows.
    conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = NULL"));
    gCashAccount = 0;
    messages().answerYes();
    click(f->cmd_Edit);
    typeInto(f->txt_Amount, QStringLiteral("45"));
    click(f->cmd_New);
    // The refused update has its own first line in the message, different from that of a refused
    // new receipt, while the reason below it is worded alike.
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Updating Receipt Account Voucher Transaction....\n"
                             "Cash Account Of Business Unit Main Hospital Is Not Defined."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    // The amount stays 40, not the typed 45, in the receipt and on the voucher's debit line. The
    // log holds only the 0 of the first save, so a refused update leaves no trace there either.
    EXPECT_DOUBLE_EQ(receipt(id).number(QStringLiteral("Amount")), 40);
    EXPECT_EQ(lines(receipt(id).value(QStringLiteral("CashVoucherID"))).value(0).amount, 40);
    EXPECT_EQ(logActions(id), (QList<int>{0}));
    expectLedgerSound();
}

// Deletes three receipts in the order 2, 1, 3 to meet the three outcomes for the record shown
// afterwards: the previous one, the next one when no earlier is left, and none.
TEST_F(ExpenseReceiptTest, DeleteLogsFirstTakesItsRowsAndShowsANeighbour) {
    const qint64 a = addStored(QStringLiteral("EXP"), 1);
    const qint64 b = addStored(QStringLiteral("EXP"), 2);
    const qint64 c = addStored(QStringLiteral("EXP"), 3);
    // Gives the middle receipt an item line, so the delete has a dependent row to take with it.
    conn().execute(
        QStringLiteral("INSERT INTO data_ReceiptDetail (ReceiptID, ItemID, Rate) VALUES (?, 1, 5)"),
        {b});
    auto* f = open();
    // Goes by number through the GO button, so the delete acts on the receipt the window has
    // loaded. The ledger is checked inside the helper and therefore after every single delete.
    const auto remove = [&](qint64 number) {
        f->txt_VNo->setText(QString::number(number));
        click(f->cmd_GO);
        messages().answerYes();
        click(f->cmd_Delete);
        expectLedgerSound();
    };
    // Another receipt: the previous one shown.
    remove(2);
    EXPECT_EQ(f->navigation().currentKey, a);
    // Only 2 is listed because addStored writes no log rows. For a receipt saved by a window the 0
    // of its save would come first.
    EXPECT_EQ(logActions(b), (QList<int>{2}));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptDetail WHERE ReceiptID = ?"), {b}),
        0);
    // The logged copy is the receipt as it stood.
    EXPECT_EQ(
        count(
            QStringLiteral(
                "SELECT COUNT(*) FROM data_ReceiptsInfoLog WHERE ReceiptID = ? AND ReceiptVNo = 2"),
            {b}),
        1);
    // The lowest: the next one.
    remove(1);
    EXPECT_EQ(f->navigation().currentKey, c);
    // The only one: nothing shown.
    remove(3);
    // With the table empty the window must fall back to its empty state, in which Edit and Delete
    // are disabled because there is no receipt they could act on.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
}

TEST_F(ExpenseReceiptTest, TheAmountChangeSettingGovernsAnEditsDateAndAmount) {
    // The two flags say whether the date and the amount are open while a stored receipt is edited.
    // They do not describe a new entry, which is checked apart.
    struct Case {
        int setting;
        qint64 user;
        bool date, amount;
    };
    // Setting 0 leaves both boxes open to all three users. Setting 1 closes both except for user
    // 1. Setting 2 leaves the amount open to all three and closes the date for user 250 only.
    const Case cases[] = {{0, 1, true, true}, {0, 5, true, true},   {0, 250, true, true},
                          {1, 1, true, true}, {1, 5, false, false}, {1, 250, false, false},
                          {2, 1, true, true}, {2, 5, true, true},   {2, 250, false, true}};
    // A stored receipt is needed so that Edit has something to open in each of the nine rounds.
    addStored(QStringLiteral("EXP"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("setting %1, user %2").arg(c.setting).arg(c.user).toStdString());
        // The setting and the rights are in place before the window opens, and the window is
        // closed at the end of the round, so no case sees the state of the one before.
        gAmountChangeInVouchers = c.setting;
        grantExpense(testsupport::kAllRights, c.user);
        auto* f = open();
        // New is tried first and cancelled. For user 250 under setting 0 the date is closed here
        // but open in the edit below, so the two modes must not share one rule.
        click(f->cmd_New);
        // A new receipt is dated only by the staff's own user codes.
        EXPECT_EQ(f->dtp_Date->isEnabled(), c.user >= 1 && c.user <= 200);
        EXPECT_TRUE(f->txt_Amount->isEnabled());
        messages().answerYes();
        click(f->cmd_Close);
        messages().answerYes();
        click(f->cmd_Edit);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
        EXPECT_EQ(f->dtp_Date->isEnabled(), c.date);
        EXPECT_EQ(f->txt_Amount->isEnabled(), c.amount);
        messages().answerYes();
        click(f->cmd_Close);
        f->close();
    }
}

// Follows one patient through no admission, an open one, a discharge and a second admission, and
// watches the room label and the doctor after each. The second half saves and checks what New
// carries over.
TEST_F(ExpenseReceiptTest, TheOpenAdmissionReplacesTheDoctorAndNewKeepsFiveFields) {
    const auto room = [this](const char* title) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle) VALUES (?)"),
            {QLatin1String(title)}, QStringLiteral("RoomID"));
    };
    // No DischargeDate is written, which is what makes the admission open. The caller has to
    // discharge an earlier one before admitting again.
    const auto admit = [this](qint64 party, qint64 roomId) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitDate, PatientID, PartyID, RoomID, Type) "
                "VALUES (?, ?, ?, ?, 'ADMIT')"),
            {QDateTime(today, QTime(9, 0)), kPatient, party, roomId});
    };
    conn().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (3, 'Sana Iqbal')"));
    auto* f = open();
    enter(f, QStringLiteral("20"));
    // No open admission: the room empty, the doctor kept.
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Bilal Ahmed"));
    EXPECT_TRUE(f->lbl_RoomNo->text().isEmpty());
    EXPECT_EQ(f->dbc_Accountof->boundId(), doctor);
    // One: its room and its doctor.
    admit(otherDoctor, room("Ward 3"));
    // The same number is typed again on purpose: the admission is looked up when the patient is
    // entered, so a row added since then shows only after a new entry.
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 3"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    // Discharged, then admitted again (one open admission at most): the open one.
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = ?"),
                   {QDateTime(today, QTime(10, 0))});
    // The first doctor is chosen again before the discharged patient is typed. Without this the
    // other doctor left from the step before would hide whether the closed admission was still
    // being used.
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_TRUE(f->lbl_RoomNo->text().isEmpty());
    EXPECT_EQ(f->dbc_Accountof->boundId(), doctor);
    // The same doctor but a new room, so the label proves that the second admission was read and
    // not the discharged one.
    admit(otherDoctor, room("Ward 5"));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 5"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    // The box emptied: room and doctor as they were; another patient without one empties the room.
    typeInto(f->txt_PatientID, QString());
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 5"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    // Patient 3 exists but was never admitted. The room has to be emptied, while the doctor stays,
    // since without an open admission there is none to replace it.
    typeInto(f->txt_PatientID, QStringLiteral("3"));
    EXPECT_TRUE(f->lbl_RoomNo->text().isEmpty());
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    // A number no patient has is stored as none.
    typeInto(f->txt_PatientID, QStringLiteral("99"));
    f->dbc_XOpr->setCurrentIndex(-1);
    f->Cbo_OPD->setCurrentIndex(1);
    f->txt_Remarks->setPlainText(QStringLiteral("Gloves"));
    const qint64 id = save(f);
    EXPECT_TRUE(receipt(id).isNull(QStringLiteral("PatientID")));
    EXPECT_EQ(receipt(id).integer(QStringLiteral("OPD")), 1);

    // After a save, New keeps the doctor, shift, unit, panel company and remarks for the next
    // entry. The type, patient, amount and OPD choice start afresh, so that a value of the last
    // receipt is not saved again by oversight.
    click(f->cmd_New);
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    EXPECT_EQ(f->dbc_Shift->boundId(), shift);
    EXPECT_EQ(f->dbc_BusinessUnit->boundId(), 1);
    EXPECT_EQ(f->dbc_PanelCompany->boundId(), panel);
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Gloves"));
    EXPECT_FALSE(f->dbc_Receipt->hasChoice());
    EXPECT_TRUE(f->txt_PatientID->text().isEmpty());
    EXPECT_TRUE(f->txt_Amount->text().isEmpty() || f->txt_Amount->text() == QStringLiteral("0"));
    EXPECT_EQ(f->Cbo_OPD->currentIndex(), 0);
    EXPECT_TRUE(f->Chk_Paid->isChecked());
    EXPECT_EQ(f->dtp_Date->date(), gDailyDate);
    EXPECT_FALSE(f->dbc_Patient->isEnabled());
    EXPECT_FALSE(f->dbc_Session->isEnabled());
}

TEST_F(ExpenseReceiptTest, TheKeyboardPathOfAClerk) {
    auto* f = open();
    // The names are listed in the order Tab should visit them, starting from the session list. A
    // control added to the window or moved in it needs the same change here.
    const QStringList expected =
        QStringLiteral("dbc_Session dbc_Shift dtp_Date txt_VNo cmd_GO dbc_BusinessUnit "
                       "dbc_PanelCompany txt_PatientID dbc_Patient "
                       "dbc_Receipt dbc_Accountof txt_Amount txt_Remarks Cbo_OPD Chk_Paid dbc_XOpr "
                       "dbc_XSize dbc_Letter cmd_First "
                       "cmd_Previous cmd_Next cmd_Last cmd_New cmd_Edit cmd_Delete cmd_Search "
                       "cmd_Print Cbo_PrintStyle chk_AutoPrint "
                       "cmd_Close")
            .split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::tabOrder(f->dbc_Session, expected).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
    // Focus checks through QApplication work only for the active window, so the window has to be
    // activated before the first of them.
    f->activateWindow();
    click(f->cmd_New);
    // The cursor starts at the panel company and skips the earlier controls of the tab order, such
    // as the session, shift and unit.
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_PanelCompany);
    // Enter in the remarks adds no line and passes the OPD list over.
    f->txt_Remarks->setPlainText(QStringLiteral("Gauze"));
    f->txt_Remarks->setFocus();
    testsupport::keyClick(f->txt_Remarks, Qt::Key_Return);
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Gauze"));
    EXPECT_EQ(QApplication::focusWidget(), f->Chk_Paid);
    // The amount takes digits and a point only.
    f->txt_Amount->setFocus();
    // Keys that do not fit are dropped one by one and the rest is kept: the minus, blank, dollar,
    // plus and letter vanish, and 1, 2, 3, the point and 5 remain as 123.5. A negative amount
    // therefore cannot be typed.
    testsupport::keyClicks(f->txt_Amount, QStringLiteral("-12 $+a3.5"));
    EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("123.5"));
    // Esc asks before the entry goes; No keeps it.
    messages().answerNo();
    testsupport::keyClick(f->txt_Amount, Qt::Key_Escape);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // Closing the window meanwhile is refused.
    f->close();
    // The close must leave the window and its entry standing, because the entry was kept by the No
    // above and is still unsaved.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
}

// Both ways of finding a receipt by choice are held to one rule: type EXP and the current session.
// A miss gives a message and leaves the receipt shown as it was.
TEST_F(ExpenseReceiptTest, GoAndSearchFindOnlyThisSessionsExpenseReceipts) {
    addStored(QStringLiteral("REC"), 1);
    const qint64 expense = addStored(QStringLiteral("EXP"), 2);
    auto* f = open();
    for (const auto& [typed, message] : {std::pair{"0", "Invalid Voucher No..."},
                                         {"", "Invalid Voucher No..."},
                                         {"1", "Sorry.. Voucher No Not Found..."}}) {
        // Zero and an empty box are refused as invalid before any search. Number 1 is valid but
        // belongs to an income receipt, so it counts as not found, even though both types share
        // one series.
        f->txt_VNo->setText(QLatin1String(typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QLatin1String(message)) << typed;
        EXPECT_EQ(f->navigation().currentKey, expense);
    }
    // The search window's choice: one of this session shown, one of another said so.
    const qint64 earlier =
        testsupport::addSession(conn(), QStringLiteral("Last year"), gSessionFrom.addYears(-1),
                                gSessionFrom.addDays(-1), false, 2);
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PartyID, Amount, "
            "TotalAmount, Type) VALUES (?, 3, ?, ?, 5, 5, 'EXP')"),
        {today, earlier, doctor});
    // This is the newest receipt of the current session, number 4. The grid will list 2, then the
    // other session's 3, then this one.
    const qint64 first = addStored(QStringLiteral("EXP"), 4);
    // Each round names the grid row to click, the receipt shown afterwards and the message. In
    // round 2 the key is still that of round 1, since a receipt of another session must not be
    // loaded.
    for (const auto& [row, key, message] : {std::tuple{1, expense, ""},
                                            {2, expense, "Sorry.. Voucher No Not Found..."},
                                            {3, first, ""}}) {
        SCOPED_TRACE(row);
        // Without clearing, the message of an earlier round would still be the last one, and the
        // rounds that expect none would fail.
        messages().clear();
        click(f->cmd_Search);
        // The search window need not be the active one when this runs, so the visible top-level
        // windows are searched if the first attempt gives nothing.
        auto* w = qobject_cast<search::frm_SearchWindowSystem*>(QApplication::activeWindow());
        if (!w)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<search::frm_SearchWindowSystem*>(top);
                    s && s->isVisible())
                    w = s;
        ASSERT_NE(w, nullptr);
        // Without a session chosen the search lists every session, which is needed to offer the
        // receipt of the earlier one.
        w->findChild<ui::DataCombo*>(QStringLiteral("dbc_Session"))->clearChoice();
        click(w->findChild<QPushButton*>(QStringLiteral("cmd_Show")));
        auto* grid = w->findChild<ui::FlexGrid*>(QStringLiteral("Grid"));
        ASSERT_EQ(grid->rows(), 4);
        // rows() counts the heading, so four rows are three receipts, while item() counts from the
        // first receipt. Row 1 of the case is therefore item row 0.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualItemRect(grid->item(row - 1, 2)).center());
        // The result is checked only after the receipt window is active again and the waiting
        // events have run, since the choice was made in another window.
        f->activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(f->navigation().currentKey, key);
        EXPECT_EQ(messages().lastText(), QLatin1String(message));
    }
    // Next on the newest keeps it.
    click(f->cmd_Next);
    EXPECT_EQ(messages().lastText(), QStringLiteral("You are at the Last Record..."));
    EXPECT_EQ(f->navigation().currentKey, first);
}

// ---- the plain expense window -------------------------------------------------------------------

TEST_F(ExpenseReceiptTest, ThePlainWindowWritesItsFewColumnsAndKeepsAPostedReceiptInStep) {
    // A receipt the posting window saved, with its voucher and an item line.
    auto* posting = open();
    // The posting window stores what the plain one cannot enter: a type, a unit and the OPD
    // choice. The update below has to leave these columns alone, and the odd OPD value of 1 makes
    // a reset to 0 visible.
    enter(posting, QStringLiteral("300"));
    typeInto(posting->txt_PatientID, QString::number(kPatient));
    posting->Cbo_OPD->setCurrentIndex(1);
    const qint64 posted = save(posting);
    posting->close();
    const QVariant voucher = receipt(posted).value(QStringLiteral("CashVoucherID"));
    ASSERT_FALSE(voucher.isNull());
    conn().execute(
        QStringLiteral("INSERT INTO data_ReceiptDetail (ReceiptID, ItemID, Rate) VALUES (?, 1, 5)"),
        {posted});

    auto* f = openWindow<frm_ReceiptBookVoucher2>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Receipt Book Expense Voucher"));
    // The members exist on this window but are null because it lacks these two controls. Code that
    // handles both windows has to test them before use.
    EXPECT_EQ(f->dbc_Receipt, nullptr);
    EXPECT_EQ(f->Chk_Paid, nullptr);
    EXPECT_EQ(f->navigation().currentKey, posted);
    // An update here keeps what only the posting window writes and moves the voucher along.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_TRUE(f->dbc_Patient->isEnabled());
    typeInto(f->txt_Amount, QStringLiteral("280"));
    f->txt_Remarks->setPlainText(QStringLiteral("Film\nroll"));
    save(f);
    db::RecordSet r = receipt(posted);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptTypeID")), filmType);
    EXPECT_EQ(r.integer(QStringLiteral("OPD")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("PanelCompanyID")), panel);
    EXPECT_EQ(r.integer(QStringLiteral("BUID")), 1);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("TotalAmount")), 280);
    // In this window an update drops the line break too, unlike in the posting window, where an
    // update keeps it.
    EXPECT_FALSE(r.text(QStringLiteral("Remarks")).contains(QLatin1Char('\n')));
    // The voucher must be rewritten under its old id. With the total at 280 and the debit line at
    // 280, receipt and ledger agree although this window offers no posting of its own.
    EXPECT_EQ(r.value(QStringLiteral("CashVoucherID")), voucher);
    EXPECT_EQ(lines(voucher).value(0).amount, 280);
    EXPECT_EQ(logActions(posted), (QList<int>{0, 1}));

    // A receipt of its own: no voucher, no unit, type or visit details; the proposed remarks.
    click(f->cmd_New);
    // The plain window does not carry the doctor over to the next entry as the posting window
    // does, so each receipt needs its own choice.
    EXPECT_FALSE(f->dbc_Accountof->hasChoice());
    // The proposed remarks contain the proposed number. The posted receipt is number 1, so this
    // one is 2.
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Receipt Book V.No. 2"));
    EXPECT_TRUE(f->dtp_Date->isEnabled()); // every user dates it
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    f->dbc_Patient->setBoundText(QString::number(kPatient));
    typeInto(f->txt_Amount, QStringLiteral("45"));
    const qint64 own = save(f);
    r = receipt(own);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Receipt Book V.No. 2"));
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), kPatient);
    for (const char* none : {"ReceiptTypeID", "CashVoucherID", "XOpr"})
        EXPECT_TRUE(r.isNull(QLatin1String(none))) << none;
    EXPECT_EQ(r.integer(QStringLiteral("BUID")), 1); // the column's default
    EXPECT_EQ(vouchers(), 1);
    // An update of its own receipt posts nothing.
    messages().answerYes();
    click(f->cmd_Edit);
    typeInto(f->txt_Amount, QStringLiteral("50"));
    save(f);
    // Called directly, the posting's update creates a voucher for a receipt that has none. The
    // count must stay at the one voucher already there, so the window may update the posting only
    // for a receipt that is already linked.
    EXPECT_EQ(vouchers(), 1);
    EXPECT_TRUE(receipt(own).isNull(QStringLiteral("CashVoucherID")));

    // The delete of the posted receipt takes its voucher and its item lines.
    f->txt_VNo->setText(QStringLiteral("1"));
    // The posted receipt is loaded again by its number, as the window is still showing its own
    // receipt.
    click(f->cmd_GO);
    ASSERT_EQ(f->navigation().currentKey, posted);
    messages().answerYes();
    click(f->cmd_Delete);
    expectLedgerSound();
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptDetail")), 0);
    EXPECT_EQ(logActions(posted), (QList<int>{0, 1, 2}));
    // No earlier receipt is left after number 1 is gone, so the next one is shown.
    EXPECT_EQ(f->navigation().currentKey, own);
}

// ---- the patient journal voucher
// -----------------------------------------------------------------

TEST_F(ExpenseReceiptTest, JournalVouchersNumberApartAndPostNothing) {
    addStored(QStringLiteral("REC"), 1);
    addStored(QStringLiteral("EXP"), 2);
    // The four journal vouchers reuse numbers 1 and 2 of the receipts above. New must then offer
    // 5, one after the highest journal number; one series for all types would give 5 as well, so
    // the later search for 6 and 1 is what tells them apart.
    for (int n = 1; n <= 4; ++n)
        addStored(QStringLiteral("Dr"), n);
    auto* f = openWindow<frm_ReceiptBookVoucher3>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Patients Journal Voucher"));
    EXPECT_FALSE(f->Cbo_Type->isEnabled());
    click(f->cmd_New);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("5"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient J.V.No. 5"));
    EXPECT_EQ(f->Cbo_Type->currentText(), QStringLiteral("Dr"));
    EXPECT_EQ(f->Cbo_OPD->currentIndex(), 0);
    EXPECT_TRUE(f->Chk_Paid->isChecked());
    EXPECT_TRUE(f->dtp_Date->isEnabled());
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    // Three decimals must come back unrounded in both amount columns.
    typeInto(f->txt_Amount, QStringLiteral("12.345"));
    // Index 0 of the list is Dr, the choice New starts with, and index 1 is Cr. The later edit
    // sets index 0 to turn the voucher back.
    f->Cbo_Type->setCurrentIndex(1);
    f->txt_Remarks->setPlainText(QStringLiteral("Refund 'A'\nward"));
    f->dbc_PanelCompany->setBoundText(QString::number(panel));
    const qint64 id = save(f);
    db::RecordSet r = receipt(id);
    EXPECT_EQ(r.text(QStringLiteral("Type")), QStringLiteral("Cr"));
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 5);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("Amount")), 12.345);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("TotalAmount")), 12.345);
    // A journal voucher keeps its line break on the first save, where both expense windows drop
    // it.
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Refund 'A'\nward"));
    EXPECT_EQ(r.integer(QStringLiteral("PanelCompanyID")), panel);
    EXPECT_EQ(f->Cbo_Type->currentText(), QStringLiteral("Cr"));
    EXPECT_EQ(logActions(id), (QList<int>{0}));
    EXPECT_EQ(vouchers(), 0);
    // The setting 1 keeps date, amount and type to the administrator.
    gAmountChangeInVouchers = 1;
    messages().answerYes();
    click(f->cmd_Edit);
    // All three boxes that change the sum or its meaning are closed, while the remarks stay open,
    // so an edit is still possible in part.
    EXPECT_FALSE(f->Cbo_Type->isEnabled());
    EXPECT_FALSE(f->txt_Amount->isEnabled());
    EXPECT_FALSE(f->dtp_Date->isEnabled());
    EXPECT_TRUE(f->txt_Remarks->isEnabled());
    messages().answerYes();
    click(f->cmd_Close);
    // The setting is changed only after the edit has been cancelled; the next click on Edit must
    // then follow the new value.
    gAmountChangeInVouchers = 0;
    messages().answerYes();
    click(f->cmd_Edit);
    f->Cbo_Type->setCurrentIndex(0);
    save(f);
    EXPECT_EQ(receipt(id).text(QStringLiteral("Type")), QStringLiteral("Dr"));
    EXPECT_EQ(vouchers(), 0);
    // Go finds journal vouchers only: 6 is no journal's number, 1 both series'.
    addStored(QStringLiteral("EXP"), 6);
    f->txt_VNo->setText(QStringLiteral("6"));
    click(f->cmd_GO);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    f->txt_VNo->setText(QStringLiteral("1"));
    click(f->cmd_GO);
    EXPECT_EQ(receipt(f->navigation().currentKey).text(QStringLiteral("Type")),
              QStringLiteral("Dr"));
    EXPECT_EQ(receipt(f->navigation().currentKey).integer(QStringLiteral("ReceiptVNo")), 1);
    // Search lists the journal vouchers alone.
    click(f->cmd_Search);
    // The search window is found among the visible top-level windows, so one left open from an
    // earlier step could be taken for it.
    search::frm_SearchWindowSystem* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<search::frm_SearchWindowSystem*>(top); s && s->isVisible())
            w = s;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Search Window - Patient Journal Vouchers"));
    w->findChild<ui::DataCombo*>(QStringLiteral("dbc_Session"))->clearChoice();
    click(w->findChild<QPushButton*>(QStringLiteral("cmd_Show")));
    // The count includes the heading row. The income receipt and the expense receipts 2 and 6 must
    // be missing from the list.
    EXPECT_EQ(w->findChild<ui::FlexGrid*>(QStringLiteral("Grid"))->rows(),
              1 + 5); // Dr 1 to 4 and 5
    w->close();
    f->activateWindow();
    QApplication::processEvents();
    // The delete logs first.
    f->txt_VNo->setText(QStringLiteral("5"));
    click(f->cmd_GO);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {id}),
        0);
    // The edit cancelled under setting 1 left no entry: one save, one completed update and the
    // delete give exactly 0, 1, 2.
    EXPECT_EQ(logActions(id), (QList<int>{0, 1, 2}));
}

// The remarks New proposed name the number the save stores: another workstation took the number
// shown meanwhile.
TEST_F(ExpenseReceiptTest, AJournalsProposedRemarksNameTheNumberStored) {
    auto* f = openWindow<frm_ReceiptBookVoucher3>();
    click(f->cmd_New);
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient J.V.No. 1"));
    // A Cr voucher takes number 1, which also shows that Dr and Cr draw from one series: the save
    // has to move on to 2.
    addStored(QStringLiteral("Cr"), 1);
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    typeInto(f->txt_Amount, QStringLiteral("40"));
    const db::RecordSet r = receipt(save(f));
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Patient J.V.No. 2"));
    // The save renumbers the proposed text in the row and in the box alike, so what the window
    // shows is what was stored.
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Patient J.V.No. 2"));
}

// ---- the slips
// -------------------------------------------------------------------------------------

TEST_F(ExpenseReceiptTest, EachWindowPrintsItsStylesCopiesAndColumns) {
    // The name is set in mixed case because the printed slip must show it in capitals, which the
    // check of the PDF text looks for.
    gCompanyName = QStringLiteral("City Hospital");
    gLetterHeadFooter = QStringLiteral("Main Road");
    // The entry time and login are fixed values, so the audit line can be compared as an exact
    // text: login 7 and 30 minutes and 5 seconds past nine.
    const qint64 id = conn().insertReturningId(
        QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                       "PatientID, PartyID, Amount, "
                       "TotalAmount, Remarks, Type, LoginID, EntryDateTime) VALUES (?, 9, 1, ?, ?, "
                       "75, 75, 'Film', 'EXP', "
                       "7, ?)"),
        {today, kPatient, doctor, QDateTime(QDate(2024, 8, 15), QTime(9, 30, 5))},
        QStringLiteral("ReceiptID"));
    // The copies are the CopyRemarks values row by row, so the list gives both their number and
    // order. The audit flag tells whether the line with the entry's login and time is passed to
    // the layout.
    struct Case {
        const char* book;
        int index;
        const char* layout;
        QStringList copies;
        bool audit;
    };
    // Styles B and C carry no copy names; there CopyRemarks holds the receipt's own remarks. Two
    // equal entries mean two copies on style B, one entry means one on style C.
    const QString film = QStringLiteral("Film");
    const QList<Case> cases{
        {"2A", 0, "rpt_ReceiptSlipA", {"Customer Copy", "Dept. Copy", "Accounts Copy"}, true},
        {"2A", 1, "rpt_ReceiptSlipB", {film, film}, false},
        {"2A", 2, "rpt_ReceiptSlipC", {film}, false},
        {"2A", 4, "rpt_ReceiptSlipA", {"Dept. Copy"}, true},
        {"2A", 7, "rpt_ReceiptSlipA", {"Customer Copy", "Accounts Copy"}, true},
        {"2",
         0,
         "rpt_ReceiptSlipA",
         {"Customer Copy", "Consultant Copy", "Accounts Copy", "Record Copy"},
         true},
        {"2", 1, "rpt_ReceiptSlipB", {film, film}, false},
        {"2", 4, "rpt_ReceiptSlipA", {"Consultant Copy"}, true},
        {"2", 7, "rpt_ReceiptSlipA", {"Customer Copy", "Record Copy"}, true},
        {"3", 0, "rpt_ReceiptSlipA", {"Customer Copy", "Dept. Copy", "Accounts Copy"}, true},
        {"3", 1, "rpt_ReceiptSlipB", {film, film}, false},
        {"3", 2, "rpt_ReceiptSlipC", {film}, false},
    };
    // The expense list has one entry more than the plain one, at index 8, for the account voucher
    // that only posted receipts can have.
    EXPECT_EQ(receipts::ExpenseReceiptSlips().entries().size(), 9);
    EXPECT_EQ(receipts::ExpenseReceiptSlips().entries().value(4),
              QStringLiteral("Deptartment Copy"));
    EXPECT_EQ(receipts::PlainExpenseReceiptSlips().entries().size(), 8);
    EXPECT_EQ(receipts::PlainExpenseReceiptSlips().entries().value(4),
              QStringLiteral("Consultant Copy"));
    EXPECT_EQ(receipts::JournalSlips().entries(), (QStringList{"Style A", "Style B", "Style C"}));
    QTemporaryDir pdfDir;
    for (const Case& k : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 style %2").arg(QLatin1String(k.book)).arg(k.index).toStdString());
        const QString book = QLatin1String(k.book);
        const receipts::SlipBook& slips =
            book == QLatin1String("2A")  ? receipts::ExpenseReceiptSlips()
            : book == QLatin1String("2") ? receipts::PlainExpenseReceiptSlips()
                                         : receipts::JournalSlips();
        receipts::SlipRequest r;
        r.receiptId = id;
        r.styleIndex = k.index;
        r.roomText = QStringLiteral("Ward 3");
        // The plain window's request has neither captions nor a note. That is why its rows have 22
        // columns and the others 26, and why its remarks stay bare.
        if (book != QLatin1String("2")) {
            r.extraColumns = receipts::ReceiptTypeCaptions(8);
            r.remarksNote = QStringLiteral("Allied");
        }
        // The job carries the statement, its parameters and the layout. The rows have to be read
        // first, because FillReport takes the new report, the rows and the job together.
        const report::PrintJob job = receipts::ReceiptSlipJob(slips, r);
        db::RecordSet rows = conn().query(job.sql, job.params);
        report::ReportObject rpt = job.layout();
        report::FillReport(rpt, rows, job);
        EXPECT_EQ(rpt.layoutName(), QLatin1String(k.layout));
        EXPECT_EQ(rpt.ReportTitle(), book == QLatin1String("2A")
                                         ? QStringLiteral("Receipt Book Expense Voucher")
                                         : QStringLiteral("Receipt Book Voucher"));
        EXPECT_EQ(rows.fieldCount(), book == QLatin1String("2") ? 22 : 26);
        QStringList copies;
        // The rows have already been handed to the report, so the reading starts over from the
        // first one.
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            copies << rows.text(QStringLiteral("CopyRemarks"));
            // The stored receipt is of type EXP in every case. The journal's different heading
            // therefore comes from the slip book used and not from the row.
            EXPECT_EQ(rows.text(QStringLiteral("ReceiptTypeTitle")),
                      book == QLatin1String("3") ? QStringLiteral("JV RECEIPT")
                                                 : QStringLiteral("EXPENSE RECEIPT"));
            // The room is joined to the address with a number sign. The request names a room for
            // the journal too, but its slips leave it out.
            EXPECT_EQ(rows.text(QStringLiteral("Address")),
                      book == QLatin1String("3") ? QStringLiteral("Street 4")
                                                 : QStringLiteral("Street 4 # Ward 3"));
            EXPECT_EQ(rows.text(QStringLiteral("Remarks")), book == QLatin1String("2")
                                                                ? QStringLiteral("Film")
                                                                : QStringLiteral("Film (Allied)"));
            if (book != QLatin1String("2")) {
                EXPECT_EQ(rows.text(QStringLiteral("String1")), QStringLiteral("Sample Taken By:"));
                EXPECT_EQ(rows.text(QStringLiteral("String4")), QStringLiteral("Rec. Amount :-"));
            }
        }
        EXPECT_EQ(copies, k.copies);
        const QVariant field3 = rpt.ParameterFields().Item(3).value();
        EXPECT_EQ(field3.toString(),
                  k.audit ? QStringLiteral("( Entry ID# : 7, 15-Aug-2024 09:30:05 )") : QString());
        const QVariant field4 = rpt.ParameterFields().Item(4).value();
        // Parameter 4 is set only where a slip has the audit line and belongs to the posting or
        // journal window. The plain window has the audit line without it.
        if (k.audit && book != QLatin1String("2"))
            EXPECT_EQ(field4, QVariant(1));
        else
            EXPECT_TRUE(field4.isNull());
        const QString pdf =
            pdfDir.filePath(QStringLiteral("slip-%1-%2.pdf").arg(book).arg(k.index));
        ASSERT_TRUE(rpt.exportToPdf(pdf));
        const QString text = testsupport::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Bilal Ahmed"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("CITY HOSPITAL"))) << text.toStdString();
    }

    // No remarks and no address: the joined columns empty.
    conn().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET Remarks = NULL"));
    conn().execute(QStringLiteral("UPDATE gen_PatientsInfo SET Address = NULL"));
    receipts::SlipRequest r;
    r.receiptId = id;
    r.remarksNote = QStringLiteral("Allied");
    r.roomText = QStringLiteral("Ward 3");
    const report::PrintJob job = receipts::ReceiptSlipJob(receipts::ExpenseReceiptSlips(), r);
    db::RecordSet rows = conn().query(job.sql, job.params);
    // Nothing is joined to a missing text: the note does not appear alone in brackets, nor the
    // room behind a lone number sign.
    EXPECT_TRUE(rows.isNull(QStringLiteral("Remarks")));
    EXPECT_TRUE(rows.isNull(QStringLiteral("Address")));
}

TEST_F(ExpenseReceiptTest, TheAccountVoucherStylePrintsTheCashPaymentsDebits) {
    // Finds the report windows among all widgets of the program, so a viewer left open would be
    // counted in the next check.
    const auto viewers = [] {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    };
    // The setting is read when a window opens and picks the style its list starts with, so it is
    // set before open().
    gDefaultReceivePrintStyle = 0;
    auto* f = open();
    ASSERT_EQ(f->Cbo_PrintStyle->count(), 9);
    enter(f, QStringLiteral("500"));
    save(f);
    f->Cbo_PrintStyle->setCurrentIndex(8);
    click(f->cmd_Print);
    ASSERT_EQ(viewers().size(), 1) << messages().lastText().toStdString();
    // The reference points into the viewer and must not be used after the viewers are deleted
    // below. The text is a copy and does not depend on them.
    const report::ReportObject& rpt = viewers().first()->Temp;
    EXPECT_EQ(rpt.ReportTitle(), QStringLiteral("Cash Payment Voucher"));
    EXPECT_EQ(rpt.layoutName(), QStringLiteral("rpt_CashVoucherB"));
    EXPECT_EQ(rpt.ParameterFields().Item(2).value().toString(),
              QStringLiteral("Date: ") +
                  QLocale::c().toString(f->dtp_Date->date(), QStringLiteral("dd-MMM-yyyy")));
    const QString text = rpt.text();
    EXPECT_TRUE(text.contains(QStringLiteral("Film Purchase"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Cash In Hand")))
        << text.toStdString(); // the debits only
    // The old viewer has to go, because the last check of this part proves that no new one
    // appeared.
    for (frm_ReportViewer* v : viewers())
        delete v;
    // A receipt without a voucher has nothing to print.
    conn().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET CashVoucherID = NULL"));
    // The same receipt is still shown and only the table has changed, so the voucher link must be
    // read when printing and not kept from when the receipt was loaded.
    click(f->cmd_Print);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(viewers().isEmpty());
    // The journal window's list starts at Style A whatever the setting; the plain window's at
    // Style A when the setting names the voucher style it lacks.
    gDefaultReceivePrintStyle = 8;
    // Index 8 exists in neither list, as the journal has three entries and the plain window eight,
    // so both must fall back to the first.
    EXPECT_EQ(openWindow<frm_ReceiptBookVoucher3>()->Cbo_PrintStyle->currentIndex(), 0);
    EXPECT_EQ(openWindow<frm_ReceiptBookVoucher2>()->Cbo_PrintStyle->currentIndex(), 0);
    gDefaultReceivePrintStyle = 2;
    // Setting 2 would be a valid entry of the journal's list, Style C. That it still starts at 0
    // shows that this window ignores the setting altogether.
    EXPECT_EQ(openWindow<frm_ReceiptBookVoucher3>()->Cbo_PrintStyle->currentIndex(), 0);
}

} // namespace
