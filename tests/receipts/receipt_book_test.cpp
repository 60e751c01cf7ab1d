// Receipt book A driven offscreen, and the receipt record services under it: the amount rules,
// the numbering of the two series, the save with its posting and log, the refused posting, the
// update into the same vouchers, the delete in its order, the bill link, the edit locks and the
// patient's open admission. The whole ledger is checked after every write.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "Readability.h"
#include "ReceiptBookFixture.h"
#include "SessionStart.h"

#include "frame/DocumentPosting.h"
#include "frame/Settings.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MemoBox.h"
#include "receipts/ReceiptAmounts.h"
#include "receipts/ReceiptBookForm.h"
#include "receipts/ReceiptRecords.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <cmath>
#include <limits>

using receipts::frm_ReceiptBookVoucherA;
using testsupport::typeInto;

namespace {

// ---- the amount rules ---------------------------------------------------------------------------

TEST(ReceiptAmountRules, TotalsSharesAndLimits) {
    struct Case {
        const char* what;
        receipts::ReceiptAmounts got;
        double total, percent, share, net;
    };
    using namespace receipts;
    const Case cases[] = {
        {"percent of the total", ComputeAmounts(800, 80, 25), 720, 25, 180, 540},
        {"share typed", FromShare(800, 80, 240), 720, 33.33, 240, 480},
        {"a third, the percent as typed", ComputeAmounts(100, 10, 33.333), 90, 33.333, 30, 60},
        {"33.333 % of 900", ComputeAmounts(1000, 100, 33.333), 900, 33.333, 300, 600},
        {"a percent to the 4 decimals stored", ComputeAmounts(1000, 0, 12.34567), 1000, 12.3457,
         123.46, 876.54},
        {"settled: the percent as typed", SettledAmounts(1000, 100, 33.333, 300), 900, 33.333, 300,
         600},
        {"percent above 100", ComputeAmounts(200, 0, 150), 200, 100, 200, 0},
        {"share above the total", FromShare(200, 50, 400), 150, 100, 150, 0},
        {"share with no total", FromShare(0, 0, 50), 0, 0, 0, 0},
        {"share with a negative total", FromShare(50, 80, 10), -30, 0, 0, -30},
        {"percent with a negative total", ComputeAmounts(50, 80, 25), -30, 25, 0, -30},
        {"no percent", ComputeAmounts(500, 0, 0), 500, 0, 0, 500},
        {"settled: share kept, capped at the total", SettledAmounts(300, 100, 40, 250), 200, 40,
         200, 0},
        {"settled: percent capped", SettledAmounts(300, 0, 120, 90), 300, 100, 90, 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.got.total, c.total);
        EXPECT_DOUBLE_EQ(c.got.drPercent, c.percent);
        EXPECT_DOUBLE_EQ(c.got.drAmount, c.share);
        EXPECT_DOUBLE_EQ(c.got.net, c.net);
    }
}

// ---- the window and the services ----------------------------------------------------------------

class ReceiptBookTest : public ReceiptBookFixture {
protected:
    frm_ReceiptBookVoucherA* open() { return openWindow<frm_ReceiptBookVoucherA>(); }
    // New, the patient and the doctor typed, the share type chosen, the amounts typed.
    void enterReceipt(frm_ReceiptBookVoucherA* f, const QString& amount,
                      const QString& concession) {
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        typeInto(f->txt_PatientID, QString::number(kPatient));
        f->dbc_Accountof->setBoundText(QString::number(doctor));
        f->dbc_Receipt->setBoundText(QString::number(shareType));
        typeInto(f->txt_Amount, amount);
        typeInto(f->txt_Concession, concession);
    }
};

// A receipt shown while browsing: every field that takes no typing reads clearly against the
// number box open for typing, in one look for text boxes, lists and the date box.
TEST_F(ReceiptBookTest, FieldsShownOnlyReadClearlyAndApartFromAnEditableBox) {
    addStored(QStringLiteral("REC"), 1);
    auto* f = open();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    ASSERT_TRUE(f->txt_VNo->isEnabled() && !f->txt_VNo->isReadOnly());
    f->txt_VNo->setText(QStringLiteral("1"));
    int measured = 0;
    const QStringList problems = shownOnlyFieldProblems(f, f->txt_VNo, &measured);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("\n")).toStdString();
    // The patient's name, age, address, the doctor, the type, the amounts, the date ...
    EXPECT_GE(measured, 8);
}

TEST_F(ReceiptBookTest, NumbersShareOneSeriesWithExpensesAndJournalsHaveTheirOwn) {
    using receipts::ReceiptSeries;
    EXPECT_EQ(receipts::GetNextReceiptVNo(conn(), 1, ReceiptSeries::Receipts), 1);
    addStored(QStringLiteral("REC"), 7);
    EXPECT_EQ(receipts::GetNextReceiptVNo(conn(), 1, ReceiptSeries::Receipts), 8);
    addStored(QStringLiteral("EXP"), 8);
    EXPECT_EQ(receipts::GetNextReceiptVNo(conn(), 1, ReceiptSeries::Receipts), 9);
    EXPECT_EQ(receipts::GetNextReceiptVNo(conn(), 1, ReceiptSeries::Journals), 1);
    EXPECT_EQ(receipts::GetNextReceiptVNo(conn(), 2, ReceiptSeries::Receipts), 1);
    EXPECT_EQ(receipts::GetNextReceiptVNo(conn(), std::nullopt, ReceiptSeries::Receipts), 9);
    addStored(QStringLiteral("Dr"), 1);
    EXPECT_EQ(receipts::GetNextReceiptVNo(conn(), 1, ReceiptSeries::Journals), 2);
    // The index holds each series apart: journal 8 beside expense 8, but never a second REC 7.
    EXPECT_NO_THROW(addStored(QStringLiteral("Cr"), 8));
    EXPECT_THROW(addStored(QStringLiteral("EXP"), 7), db::DbError);
}

// With no current session the box lists none: New proposes the next number over every session,
// and the save is refused for want of one.
TEST_F(ReceiptBookTest, WithoutACurrentSessionNewProposesTheNextNumberOverEverySession) {
    addStored(QStringLiteral("REC"), 6);
    owner().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    auto* f = open();
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_FALSE(f->dbc_Session->hasChoice());
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("7"));
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().texts().value(0), QStringLiteral("Please Select The Session"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
}

TEST_F(ReceiptBookTest, TwoWorkstationsSavingAtOnceStoreDifferentNumbers) {
    qint64 mine = 0;
    qint64 theirs = 0;
    {
        db::Transaction tx(conn());
        mine = receipts::TakeNextReceiptVNo(conn(), 1, receipts::ReceiptSeries::Receipts);
        addStored(QStringLiteral("REC"), mine);
        testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
            db::Transaction t(c);
            theirs = receipts::TakeNextReceiptVNo(c, 1, receipts::ReceiptSeries::Receipts);
            c.execute(QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptVNo, SessionID, Type) "
                                     "VALUES (?, 1, 'EXP')"),
                      {theirs});
            t.commit();
        });
        QTest::qWait(300);
        tx.commit();
        EXPECT_EQ(other.join(), QString());
    }
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(theirs, 2);

    // The window: a number shown at New that another workstation stores meanwhile; the save
    // stores the next one and its default remarks name it.
    auto* f = open();
    enterReceipt(f, QStringLiteral("500"), QString());
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("3"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Receipt Book V.No. 3"));
    addStored(QStringLiteral("EXP"), 3);
    const qint64 id = save(f);
    db::RecordSet r = receipt(id);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 4);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral("Receipt Book V.No. 4"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("4"));
}

TEST_F(ReceiptBookTest, SavePostsLogsAndLeavesThePatientAlone) {
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Receipt Book Voucher - A"));
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    enterReceipt(f, QStringLiteral("800"), QStringLiteral("80"));
    // The patient as registered, shown only.
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Bilal Ahmed"));
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("30"));
    EXPECT_EQ(f->Cbo_Gender->currentIndex(), 1);
    EXPECT_FALSE(f->txt_Age->isEnabled());
    EXPECT_FALSE(f->Chk_NewEntry->isEnabled());
    // The type chosen after the doctor took the doctor's 25 %.
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("25"));
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("720"));
    EXPECT_EQ(f->txt_DrAmount->text(), QStringLiteral("180"));
    EXPECT_EQ(f->txt_NetAmount->text(), QStringLiteral("540"));
    typeInto(f->txt_DrAmount, QStringLiteral("240"));
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("33.33"));
    EXPECT_EQ(f->txt_NetAmount->text(), QStringLiteral("480"));
    f->Chk_Paid->setChecked(true);
    const qint64 id = save(f);

    db::RecordSet r = receipt(id);
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 1);
    EXPECT_EQ(r.text(QStringLiteral("Type")), QStringLiteral("REC"));
    EXPECT_EQ(r.integer(QStringLiteral("SessionID")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("ShiftID")), shift);
    EXPECT_EQ(r.integer(QStringLiteral("BUID")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("PartyID")), doctor);
    EXPECT_EQ(r.integer(QStringLiteral("LoginID")), kUser);
    EXPECT_EQ(r.integer(QStringLiteral("Paid")), 1);
    for (const auto& [column, value] : {std::pair{"Amount", 800.0},
                                        {"Concession", 80.0},
                                        {"TotalAmount", 720.0},
                                        {"DrPercent", 33.33},
                                        {"DrAmount", 240.0},
                                        {"NetAmount", 480.0}})
        EXPECT_DOUBLE_EQ(r.value(QLatin1String(column)).toDouble(), value) << column;
    EXPECT_EQ(voucherNo(r.value(QStringLiteral("AccountVoucherID"))), QStringLiteral("RB-1"));
    EXPECT_TRUE(
        voucherNo(r.value(QStringLiteral("CashVoucherID"))).startsWith(QStringLiteral("CR-")));
    EXPECT_EQ(logActions(id), QList<int>{0});
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_ReceiptsInfoLog WHERE ReceiptID = ? AND LogUserID = ? "
                  "AND AccountVoucherID IS NOT NULL"),
              {id, kUser}),
        1); // logged after the posting
    EXPECT_TRUE(
        conn()
            .scalar(QStringLiteral("SELECT ModifyID FROM gen_PatientsInfo WHERE PatientID = ?"),
                    {kPatient})
            .isNull());
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:1/1"));
}

TEST_F(ReceiptBookTest, ARefusedPostingLeavesNothingAndTheEntryAsTyped) {
    gMyCashPartyAccount = 0;
    auto* f = open();
    enterReceipt(f, QStringLiteral("300"), QString());
    click(f->cmd_New);
    // One box, once the save is rolled back: the window's message, the posting's reason under it.
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Receipt Book Account Voucher Transaction....\n") +
                  ConfiguredAccountMissing(
                      QStringLiteral("Counter Sales Account is missing in Configuration...")));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("300"));
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfoLog")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_TRUE(
        conn()
            .scalar(QStringLiteral("SELECT ModifyID FROM gen_PatientsInfo WHERE PatientID = ?"),
                    {kPatient})
            .isNull());
    // Configured, the same entry saves.
    gMyCashPartyAccount = kCashParty;
    save(f);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 1);
}

// A doctor's share of 33.333 % typed: the percent as typed gives 300 of 900, which the receipt
// stores and posts to the doctor's account, the rest the hospital's.
TEST_F(ReceiptBookTest, AShareTypedAsAPercentOfThreeDecimalsIsWorkedOutFromItAsTyped) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("1000"), QStringLiteral("100"));
    typeInto(f->txt_DrPercent, QStringLiteral("33.333"));
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("33.333"));
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("900"));
    EXPECT_EQ(f->txt_DrAmount->text(), QStringLiteral("300"));
    EXPECT_EQ(f->txt_NetAmount->text(), QStringLiteral("600"));
    const qint64 id = save(f);
    const db::RecordSet r = receipt(id);
    for (const auto& [column, value] :
         {std::pair{"DrPercent", 33.333}, {"DrAmount", 300.0}, {"NetAmount", 600.0}})
        EXPECT_DOUBLE_EQ(r.value(QLatin1String(column)).toDouble(), value) << column;
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT SUM(d.Amount) FROM VoucherDetails d JOIN "
                                   "gen_PartiesInfo p ON p.AccountNo = d.AccountNo WHERE "
                                   "d.VoucherID = ? AND p.PartyID = ?"),
                    {r.value(QStringLiteral("AccountVoucherID")), doctor})
            .toDouble(),
        300.0);
    // Shown again as stored.
    f->ShowKey(id);
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("33.333"));
    EXPECT_EQ(f->txt_DrAmount->text(), QStringLiteral("300"));
}

TEST_F(ReceiptBookTest, UpdateRepostsInPlaceAndDeleteLogsFirst) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"), QString());
    const qint64 id = save(f);
    const db::RecordSet before = receipt(id);
    const QVariant accountVoucher = before.value(QStringLiteral("AccountVoucherID"));
    const QVariant cashVoucher = before.value(QStringLiteral("CashVoucherID"));

    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    typeInto(f->txt_Amount, QStringLiteral("600"));
    EXPECT_EQ(f->txt_DrAmount->text(), QStringLiteral("150"));
    // Another doctor: his percent, taken as 100, and the share with it.
    f->dbc_Accountof->setBoundText(QString::number(otherDoctor));
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("100"));
    EXPECT_EQ(f->txt_DrAmount->text(), QStringLiteral("600"));
    // A type without a share: none.
    f->dbc_Receipt->setBoundText(QString::number(kPlainType));
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txt_DrAmount->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txt_NetAmount->text(), QStringLiteral("600"));
    save(f);
    db::RecordSet after = receipt(id);
    EXPECT_EQ(after.value(QStringLiteral("AccountVoucherID")), accountVoucher);
    EXPECT_EQ(after.value(QStringLiteral("CashVoucherID")), cashVoucher);
    EXPECT_DOUBLE_EQ(after.value(QStringLiteral("TotalAmount")).toDouble(), 600);
    EXPECT_EQ(after.integer(QStringLiteral("ReceiptVNo")), 1);
    EXPECT_EQ(after.integer(QStringLiteral("ModifyID")), kUser);
    EXPECT_FALSE(after.value(QStringLiteral("ModifyDateTime")).isNull());
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT SUM(Amount) FROM VoucherDetails WHERE VoucherID = ? AND DrOrCr = 'Dr'"),
              {cashVoucher}),
        600);
    EXPECT_EQ(logActions(id), (QList<int>{0, 1}));

    owner().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptDetail (ReceiptID, ItemID, Rate) VALUES (?, 5, 100)"),
        {id});
    messages().answerYes();
    click(f->cmd_Delete);
    expectLedgerSound();
    EXPECT_EQ(logActions(id), (QList<int>{0, 1, 2}));
    // The delete's entry was written while the vouchers were still linked.
    EXPECT_EQ(count(QStringLiteral(
                        "SELECT AccountVoucherID FROM data_ReceiptsInfoLog WHERE ReceiptID = ? "
                        "AND LogAction = 2"),
                    {id}),
              accountVoucher.toLongLong());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
}

TEST_F(ReceiptBookTest, ABillLinkedOrVanishedReceiptIsRefused) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"), QString());
    const qint64 id = save(f);
    owner().execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, "
                                   "Type) VALUES (9, ?, 'REC')"),
                    {id});
    click(f->cmd_Delete);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Receipt is Linked With a Hospital Bill, So it Can't Be Deleted..."));
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    // Linked between the question and the write: refused inside the delete's transaction.
    {
        db::Transaction tx(conn());
        EXPECT_THROW(receipts::DeleteReceiptRows(conn(), id), db::SaveRefused);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail")), 1);
    EXPECT_EQ(logActions(id), QList<int>{0});

    // Removed by another workstation: neither an update nor a delete writes anything.
    owner().execute(QStringLiteral("DELETE FROM data_PatientReceiptsDetail"));
    messages().answerYes();
    click(f->cmd_Edit);
    owner().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {id});
    click(f->cmd_New);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit); // the entry kept until Cancel
    messages().answerYes();
    f->Close();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    const qint64 other = addStored(QStringLiteral("REC"), 5);
    f->ShowKey(other);
    messages().answerYes();
    QObject::connect(f->cmd_Delete, &QPushButton::pressed, f, [&] {
        owner().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                        {other});
    });
    click(f->cmd_Delete);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfoLog WHERE LogAction = 2")), 0);
}

TEST_F(ReceiptBookTest, EditLocks) {
    const qint64 readOnly = addStored(QStringLiteral("REC"), 1);
    owner().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET ReadOnly = 1 WHERE ReceiptID = ?"),
                    {readOnly});
    const qint64 backDated = addStored(QStringLiteral("REC"), 2, today.addDays(-1));
    const qint64 ofToday = addStored(QStringLiteral("REC"), 3);
    struct Case {
        const char* what;
        qint64 id;
        bool modifyBackDate;
        bool edit;
    };
    const Case cases[] = {
        {"read-only, back-dating allowed", readOnly, true, false},
        {"back-dated, not allowed", backDated, false, false},
        {"back-dated, allowed", backDated, true, true},
        {"today, not allowed", ofToday, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gModifyBackDateVouchers = c.modifyBackDate;
        auto* f = open();
        f->ShowKey(c.id);
        EXPECT_EQ(f->cmd_Edit->isEnabled(), c.edit);
        EXPECT_EQ(f->cmd_Delete->isEnabled(), c.edit);
        ui::closeChildWindow(f);
    }

    // Locked by another workstation while the edit was open: the update writes nothing.
    gModifyBackDateVouchers = true;
    auto* f = open();
    f->ShowKey(ofToday);
    messages().answerYes();
    click(f->cmd_Edit);
    owner().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET ReadOnly = 1 WHERE ReceiptID = ?"),
                    {ofToday});
    typeInto(f->txt_Amount, QStringLiteral("900"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Record is Locked, So it Can't Be Changed..."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_DOUBLE_EQ(receipt(ofToday).value(QStringLiteral("Amount")).toDouble(), 100);
}

// Books A and B store the remarks as typed, their blanks kept, each line break taken out: a
// line pasted into the box is joined to the one before it.
TEST_F(ReceiptBookTest, RemarksAreStoredAsTypedWithoutTheirLineBreaksInBooksAAndB) {
    grant(testsupport::kAllRights);
    const std::function<receipts::ReceiptBookForm*()> books[] = {
        [this] { return openWindow<frm_ReceiptBookVoucherA>(); },
        [this] { return openWindow<receipts::frm_ReceiptBookVoucherB>(); }};
    qint64 number = 1;
    for (const auto& book : books) {
        const qint64 id = addStored(QStringLiteral("REC"), number++);
        receipts::ReceiptBookForm* f = book();
        SCOPED_TRACE(f->objectName().toStdString());
        messages().answerYes();
        click(f->cmd_Edit);
        f->txt_Remarks->setPlainText(QStringLiteral("  paid\r\ncash  "));
        save(f);
        EXPECT_EQ(receipt(id).text(QStringLiteral("Remarks")), QStringLiteral("  paidcash  "));
        ui::closeChildWindow(f);
    }
}

TEST_F(ReceiptBookTest, EditWithoutAddNewAndTheAmountsReservedToTheAdministrator) {
    const qint64 id = addStored(QStringLiteral("REC"), 1);
    gAmountChangeInVouchers = 1;
    // "ALLOWED, EDIT": no New, yet an edit can be stored.
    grant(QStringLiteral("EDIT"));
    auto* f = open();
    EXPECT_FALSE(f->cmd_New->isEnabled());
    messages().answerYes();
    click(f->cmd_Edit);
    EXPECT_TRUE(f->cmd_New->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{f->dtp_Date, f->txt_Amount, f->txt_Concession,
                                                      f->txt_DrPercent, f->txt_DrAmount})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f->dbc_Accountof->isEnabled());
    f->txt_Remarks->setPlainText(QStringLiteral("Paid at the counter"));
    save(f);
    EXPECT_EQ(receipt(id).text(QStringLiteral("Remarks")), QStringLiteral("Paid at the counter"));
    ui::closeChildWindow(f);

    // The administrator may change them.
    grant(testsupport::kAllRights, 1);
    f = open();
    messages().answerYes();
    click(f->cmd_Edit);
    EXPECT_TRUE(f->txt_Amount->isEnabled());
    EXPECT_TRUE(f->dtp_Date->isEnabled());
}

TEST_F(ReceiptBookTest, OpenAdmissionFillsTheRoomAndTheDoctor) {
    const qint64 room = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle) VALUES ('Ward 3')"), {},
        QStringLiteral("RoomID"));
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitDate, PatientID, PartyID, RoomID, Type) "
            "VALUES (?, ?, ?, ?, 'ADMIT')"),
        {QDateTime(today, QTime(9, 0)), kPatient, otherDoctor, room});
    auto* f = open();
    click(f->cmd_New);
    f->dbc_Receipt->setBoundText(QString::number(shareType));
    typeInto(f->txt_Amount, QStringLiteral("200"));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 3"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    // The admission's doctor brings his share along (150 % taken as 100).
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("100"));
    EXPECT_EQ(f->txt_NetAmount->text(), QStringLiteral("0"));
    // A number no patient has: the defaults, no doctor, and the save stops at the name.
    typeInto(f->txt_PatientID, QStringLiteral("99"));
    EXPECT_EQ(f->dbc_Patient->currentText(), QString());
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->lbl_RoomNo->text().isEmpty());
    EXPECT_FALSE(f->dbc_Accountof->hasChoice());
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Patient Name is missing..."));
}

TEST_F(ReceiptBookTest, SaveChecksInOrder) {
    auto* f = open();
    click(f->cmd_New);
    struct Step {
        std::function<void()> fix; // what makes the check before pass
        const char* message;
    };
    const Step steps[] = {
        {[] {}, "Invalid or Missing Patient ID"},
        {[&] {
             typeInto(f->txt_PatientID, QString::number(kPatient));
             f->dbc_Accountof->clearChoice();
         },
         "On Account of ( Doctor Name ) is missing..."},
        {[&] { f->dbc_Accountof->setBoundText(QString::number(doctor)); },
         "Receipt Type is missing..."},
        {[&] { f->dbc_Receipt->setBoundText(QString::number(kPlainType)); },
         "Invalid or Missing Amount"},
        {[&] {
             typeInto(f->txt_Amount, QStringLiteral("100"));
             typeInto(f->txt_Concession, QStringLiteral("120"));
         },
         "Concession Can't Be Greater Than Amount..."},
    };
    for (const Step& s : steps) {
        s.fix();
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), QLatin1String(s.message));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    }
    // A patient removed since the number was typed.
    typeInto(f->txt_Concession, QStringLiteral("20"));
    owner().execute(QStringLiteral("DELETE FROM gen_PatientsInfo WHERE PatientID = ?"), {kPatient});
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Patient ID..."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    // A patient on file without a phone cannot be given a receipt here.
    owner().execute(
        QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Address) "
                       "VALUES (3, 'Sara', '20', 'Street 9')"));
    typeInto(f->txt_PatientID, QStringLiteral("3"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid or Missing Phone No"));
}

// What the calculator refuses before anything is written, by the box's caption: a number it
// cannot compute with, and an amount or concession beyond what the ledger holds (a share beyond
// the total is capped, so it has no limit of its own).
TEST(ReceiptAmountRules, RefusalsByCaption) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        bool limited;
        const char* message;
    } cases[] = {
        {std::nan(""), true, "The Amount is not a valid number."},
        {inf, true, "The Amount is not a valid number."},
        {-inf, false, "The Amount is not a valid number."},
        {1e15, true, "The Amount is too large to be stored."},
        {-1e15, true, "The Amount is too large to be stored."},
        {1e15, false, ""},
        {922337203685.4775, true, ""},
        {db::kLargestAmount, true, ""},
        {std::nextafter(db::kLargestAmount, 1e300), true, "The Amount is too large to be stored."},
        {0, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(receipts::AmountRefusal(QStringLiteral("Amount"), c.value, c.limited),
                  QLatin1String(c.message));
    }
}

// Texts pasted into the amount boxes that are no number reach neither the calculator nor the
// binding: each box reads its leading number, and the save refuses or stores what that gives.
TEST_F(ReceiptBookTest, PastedTextsThatAreNoNumberReadAsTheirLeadingNumber) {
    auto* f = open();
    const struct {
        QLineEdit* box;
        const char* text;
        const char* message;
    } refused[] = {
        {f->txt_Amount, "nan", "Invalid or Missing Amount"},
        {f->txt_Amount, "inf", "Invalid or Missing Amount"},
        {f->txt_Concession, "5e99", "Concession Can't Be Greater Than Amount..."},
    };
    enterReceipt(f, QStringLiteral("100"), QStringLiteral("0"));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        for (QLineEdit* box : {f->txt_Amount, f->txt_Concession, f->txt_DrPercent, f->txt_DrAmount})
            typeInto(box, box == f->txt_Amount ? QStringLiteral("1") : QStringLiteral("0"));
        typeInto(c.box, QLatin1String(c.text));
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message));
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    }
    // A share pasted as "nan" reads as none; the largest amount the box takes is saved.
    typeInto(f->txt_Amount, QStringLiteral("9999999999"));
    typeInto(f->txt_Concession, QStringLiteral("0"));
    typeInto(f->txt_DrPercent, QStringLiteral("nan"));
    typeInto(f->txt_DrAmount, QStringLiteral("nan"));
    click(f->cmd_New);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo WHERE Amount = 9999999999 "
                             "AND DrAmount = 0")),
        1);
}

// A receipt of a session closed at another workstation: an edit under way (100 to 150) is
// refused at Update and the delete before its question, in words; the receipt, its vouchers and
// the cash's closing stay as they were, and every closing is its next session's opening.
TEST_F(ReceiptBookTest, AReceiptOfAClosedSessionIsNeitherChangedNorDeleted) {
    testsupport::useEquityAccount(conn());
    testsupport::sessionKeysAfterStored(conn());
    auto* f = open();
    enterReceipt(f, QStringLiteral("100"), QString());
    const qint64 id = save(f);
    const db::RecordSet before = receipt(id);
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    typeInto(f->txt_Amount, QStringLiteral("150"));
    const qint64 next =
        testsupport::startSessionElsewhere(conn(), QStringLiteral("Next year"), today);
    ASSERT_GT(next, 0);
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), testsupport::closedSessionChange(QStringLiteral("This year"),
                                                                      QStringLiteral("Next year")));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    messages().answerYes();
    click(f->cmd_Close);
    messages().clear();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().texts(), QStringList{testsupport::closedSessionDelete(
                                      QStringLiteral("This year"), QStringLiteral("Next year"))});
    const db::RecordSet after = receipt(id);
    for (const char* column : {"TotalAmount", "AccountVoucherID", "CashVoucherID", "SessionID"})
        EXPECT_EQ(after.text(QLatin1String(column)), before.text(QLatin1String(column))) << column;
    EXPECT_EQ(logActions(id), QList<int>{0});
    expectLedgerSound();
    EXPECT_EQ(testsupport::carriedApart(conn()), QString());
}

// A doctor deleted at another workstation after the book listed him refuses the save in words:
// no receipt naming nobody, no voucher.
TEST_F(ReceiptBookTest, ADoctorDeletedMeanwhileRefusesTheSaveInWords) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"), QString());
    f->dbc_Accountof->setBoundText(QString::number(otherDoctor));
    ASSERT_TRUE(f->dbc_Accountof->hasChoice());
    testsupport::OtherWorkstation elsewhere(conn().settings(), [&](db::Connection& c) {
        c.execute(QStringLiteral("DELETE FROM gen_PartiesInfo WHERE PartyID = ?"), {otherDoctor});
    });
    ASSERT_EQ(elsewhere.join(), QString());
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("The doctor Dr. Omar Latif was deleted at "
                                                    "another workstation. Choose another doctor."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_FALSE(f->dbc_Accountof->hasChoice());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

// Discontinued means not offered to a new receipt, never taken from an old one: its doctor, type
// and shift stay through an update that changes nothing and one that changes the remarks alone.
TEST_F(ReceiptBookTest, AnOldReceiptKeepsTheDoctorTypeAndShiftDiscontinuedSince) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"), QString());
    const qint64 id = save(f);
    const auto masters = [&] {
        const db::RecordSet r = receipt(id);
        return QStringList{r.text(QStringLiteral("PartyID")),
                           r.text(QStringLiteral("ReceiptTypeID")),
                           r.text(QStringLiteral("ShiftID"))};
    };
    const QStringList before = masters();
    ASSERT_EQ(before, (QStringList{QString::number(doctor), QString::number(shareType),
                                   QString::number(shift)}));
    owner().execute(QStringLiteral("UPDATE gen_PartiesInfo SET Discontinue = 1 WHERE PartyID = ?"),
                    {doctor});
    owner().execute(QStringLiteral("UPDATE gen_ReceiptTypesInfo SET Discontinue = 1 WHERE "
                                   "ReceiptTypeID = ?"),
                    {shareType});
    owner().execute(QStringLiteral("UPDATE gen_ShiftInfo SET Discontinue = 1 WHERE ShiftID = ?"),
                    {shift});
    delete f;
    f = open();
    f->ShowKey(id);
    ASSERT_EQ(f->navigation().currentKey, id);
    EXPECT_FALSE(f->dbc_Accountof->hasChoice());
    for (const bool remarks : {false, true}) {
        SCOPED_TRACE(remarks ? "the remarks changed" : "nothing changed");
        messages().answerYes();
        click(f->cmd_Edit);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
        if (remarks) {
            f->txt_Remarks->setFocus();
            f->txt_Remarks->selectAll();
            testsupport::keyClicks(f->txt_Remarks, QStringLiteral("seen again"));
        }
        save(f);
        EXPECT_EQ(masters(), before);
    }
    EXPECT_EQ(receipt(id).text(QStringLiteral("Remarks")), QStringLiteral("seen again"));
}

} // namespace
