// The expense receipt window with its posting, driven offscreen: the numbering it shares with the
// income receipts, the six save checks, the columns a save and an update write, the cash payment
// voucher of each case, a refused posting, the log, the delete with its neighbour, the edit
// rules of the amount-change setting and the patient's open admission. The whole ledger is
// checked after every write.
#include "../receipts/ReceiptBookFixture.h"

#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MemoBox.h"
#include "receipt_expenses/Cls_Purchase2.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2A.h"
#include "search/frm_SearchWindowSystem.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QStatusBar>
#include <QTest>

using receipt_expenses::frm_ReceiptBookVoucher2A;
using testsupport::typeInto;

namespace {

constexpr qint64 kFilmAccount = 510001;  // the film type's own account
constexpr qint64 kDefaultExpense = 510002; // gReceiptExpenseAccount
constexpr qint64 kCash = 110001;          // delivered: "Cash In Hand", unit 1's cash account

class ExpenseReceiptTest : public ReceiptBookFixture {
protected:
    void SetUp() override {
        ReceiptBookFixture::SetUp();
        if (HasFatalFailure())
            return;
        for (const auto& [account, title] : {std::pair{kFilmAccount, "Film Purchase"}, {kDefaultExpense, "Counter Expenses"}})
            conn().execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                                          "ParentAccount, AccountLevel) VALUES (?, ?, 'EXPENSES', 'Detail', 500000, 2)"),
                           {account, QLatin1String(title)});
        filmType = addType(QStringLiteral("Film"), kFilmAccount);
        plainType = addType(QStringLiteral("Sundry"), QVariant());
        conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = ? WHERE BusinessUnitID = 1"), {kCash});
        panel = conn().insertReturningId(
            QStringLiteral("INSERT INTO PanelCompany (PanelCompanyName, GID) VALUES ('Allied Insurance', 1)"), {},
            QStringLiteral("PanelCompanyID"));
        gReceiptExpenseAccount = kDefaultExpense;
        grantExpense(testsupport::kAllRights);
    }
    void grantExpense(const QString& words, qint64 user = kUser) {
        testsupport::grantRights(conn(), {QStringLiteral("mnuRecBookVoucher2")}, words, user);
    }
    qint64 addType(const QString& title, const QVariant& account) {
        return conn().insertReturningId(QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, "
                                                       "ReceiptAccountNo, RDType) VALUES (?, ?, 2)"),
                                        {title, account}, QStringLiteral("ReceiptTypeID"));
    }
    frm_ReceiptBookVoucher2A* open() { return openWindow<frm_ReceiptBookVoucher2A>(); }
    // New with the doctor, the film type and the amount.
    void enter(frm_ReceiptBookVoucher2A* f, const QString& amount) {
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew) << messages().lastText().toStdString();
        f->dbc_Accountof->setBoundText(QString::number(doctor));
        f->dbc_Receipt->setBoundText(QString::number(filmType));
        typeInto(f->txt_Amount, amount);
    }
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
        db::RecordSet rs = conn().query(QStringLiteral("SELECT AccountNo, Amount, DrOrCr, PatientID, Remarks FROM "
                                                       "VoucherDetails WHERE VoucherID = ? ORDER BY DrOrCr DESC"),
                                        {voucher});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << Line{rs.integer(QStringLiteral("AccountNo")), rs.number(QStringLiteral("Amount")),
                        rs.text(QStringLiteral("DrOrCr")), rs.integer(QStringLiteral("PatientID")),
                        rs.text(QStringLiteral("Remarks"))};
        return out;
    }
    // An expense receipt as another window stored it: its total, type, remarks and session.
    qint64 addExpense(double total, const QVariant& type, const QVariant& remarks, qint64 session = 1) {
        const qint64 number = ++stored;
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, BUID, PartyID, "
                           "ReceiptTypeID, Amount, TotalAmount, Remarks, Type) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, 'EXP')"),
            {today, number, session, doctor, type, total, total, remarks}, QStringLiteral("ReceiptID"));
    }
    qint64 vouchers() { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")); }

    qint64 filmType = 0;
    qint64 plainType = 0;
    qint64 stored = 0;
    qint64 panel = 0;
};

TEST_F(ExpenseReceiptTest, NumbersShareTheIncomeSeriesAndTheSaveWritesItsColumns) {
    addStored(QStringLiteral("Dr"), 4); // a journal voucher moves nothing
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Receipt Book Expense Voucher (2A)"));
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    enter(f, QStringLiteral("125.5"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    EXPECT_EQ(f->dtp_Date->date(), gDailyDate);
    EXPECT_EQ(f->dbc_PanelCompany->boundId(), panel); // the first company by name
    // Another workstation stores an income receipt meanwhile: the save takes the next number.
    addStored(QStringLiteral("REC"), 1);
    f->txt_Remarks->setPlainText(QStringLiteral("Film 'X-ray'\nroll"));
    const qint64 id = save(f);
    db::RecordSet r = receipt(id);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(r.text(QStringLiteral("Type")), QStringLiteral("EXP"));
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("Amount")), 125.5);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("TotalAmount")), 125.5);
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
    EXPECT_EQ(logActions(id), (QList<int>{0}));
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
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptVNo")), 2);
    EXPECT_EQ(logActions(id), (QList<int>{0, 1}));
}

TEST_F(ExpenseReceiptTest, SaveChecksInOrderWithTheirBoundsInclusive) {
    struct Case {
        const char* message;
        std::function<void(frm_ReceiptBookVoucher2A*)> spoil;
    };
    const Case cases[] = {
        {"Please Select The Session", [](auto* f) { f->dbc_Session->clearChoice(); }},
        {"Invalid or Missing V.No.", [](auto* f) { f->txt_VNo->setText(QStringLiteral("0")); }},
        {"Entry Date Can't Greater then Current Date...", [](auto* f) { f->dtp_Date->setDate(gDailyDate.addDays(1)); }},
        {"Entry Date Can't Less Than Current Session Start Date...",
         [](auto* f) { f->dtp_Date->setDate(gSessionFrom.addDays(-1)); }},
        {"On Account of ( Doctor Name ) is missing...", [](auto* f) { f->dbc_Accountof->clearChoice(); }},
        {"Invalid or Missing Amount", [](auto* f) { f->txt_Amount->clear(); }},
    };
    auto* f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        enter(f, QStringLiteral("10"));
        // Every later check fails too: the first one is the one shown (spoiled last where two
        // checks read one box).
        for (const Case* later = std::end(cases) - 1; later >= &c; --later)
            later->spoil(f);
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), QLatin1String(c.message));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        messages().answerYes();
        click(f->cmd_Close);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    // The working date and the session's first day themselves are taken; no type is needed.
    for (const QDate& day : {gDailyDate, gSessionFrom}) {
        enter(f, QStringLiteral("0.01"));
        f->dtp_Date->setDate(day);
        f->dbc_Receipt->clearChoice();
        const qint64 id = save(f);
        EXPECT_EQ(receipt(id).date(QStringLiteral("ReceiptDate")), day);
        EXPECT_TRUE(receipt(id).isNull(QStringLiteral("ReceiptTypeID")));
    }
}

TEST_F(ExpenseReceiptTest, PostsOneCashPaymentRewrittenInPlace) {
    conn().execute(QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID) VALUES (?, 'CP-17', 1)"), {today});
    auto* f = open();
    enter(f, QStringLiteral("500"));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    f->txt_Remarks->setPlainText(QStringLiteral("Film purchase"));
    const qint64 id = save(f);
    const QVariant voucher = receipt(id).value(QStringLiteral("CashVoucherID"));
    const QString text = QStringLiteral("Film purchase, %1 - Bilal Ahmed").arg(kPatient);
    db::RecordSet h = conn().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucher});
    EXPECT_EQ(h.text(QStringLiteral("VoucherNo")), QStringLiteral("CP-18"));
    EXPECT_EQ(h.integer(QStringLiteral("ReadOnly")), 1);
    EXPECT_EQ(h.integer(QStringLiteral("SessionID")), 1);
    EXPECT_EQ(h.integer(QStringLiteral("BusinessUnitID")), 1);
    EXPECT_EQ(h.date(QStringLiteral("VoucherDate")), today);
    EXPECT_EQ(h.text(QStringLiteral("Remarks")), text);
    EXPECT_EQ(lines(voucher), (QList<Line>{{kFilmAccount, 500, "Dr", 1, text}, {kCash, 500, "Cr", 1, text}}));

    messages().answerYes();
    click(f->cmd_Edit);
    typeInto(f->txt_Amount, QStringLiteral("450"));
    save(f);
    EXPECT_EQ(receipt(id).value(QStringLiteral("CashVoucherID")), voucher);
    EXPECT_EQ(voucherNo(voucher), QStringLiteral("CP-18"));
    EXPECT_EQ(lines(voucher), (QList<Line>{{kFilmAccount, 450, "Dr", 1, text}, {kCash, 450, "Cr", 1, text}}));
}

TEST_F(ExpenseReceiptTest, PostingFromTheStoredReceiptAlone) {
    Cls_Purchase2 posting;
    // A total of 0: no voucher; raised later, the voucher comes then.
    const qint64 zero = addExpense(0, filmType, QStringLiteral("Nothing yet"));
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), zero));
    EXPECT_EQ(vouchers(), 0);
    EXPECT_TRUE(receipt(zero).isNull(QStringLiteral("CashVoucherID")));
    conn().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET Amount = 80, TotalAmount = 80 WHERE ReceiptID = ?"), {zero});
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), zero));
    EXPECT_EQ(voucherNo(receipt(zero).value(QStringLiteral("CashVoucherID"))), QStringLiteral("CP-1"));
    // Back to 0: the voucher goes and the link with it.
    conn().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET Amount = 0, TotalAmount = 0 WHERE ReceiptID = ?"), {zero});
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), zero));
    EXPECT_EQ(vouchers(), 0);
    EXPECT_TRUE(receipt(zero).isNull(QStringLiteral("CashVoucherID")));

    // No remarks, and a type without an account: the fixed text, the expense setting's account.
    const qint64 plain = addExpense(60, plainType, QVariant());
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), plain));
    const QString fixed = QStringLiteral("Auto Exp. Receipt Voucher");
    EXPECT_EQ(lines(receipt(plain).value(QStringLiteral("CashVoucherID"))),
              (QList<Line>{{kDefaultExpense, 60, "Dr", 1, fixed}, {kCash, 60, "Cr", 1, fixed}}));
    // No type at all, no patient: the setting's account; the remarks keep their separators.
    const qint64 untyped = addExpense(70, QVariant(), QStringLiteral("Tea"));
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), untyped));
    EXPECT_EQ(lines(receipt(untyped).value(QStringLiteral("CashVoucherID"))),
              (QList<Line>{{kDefaultExpense, 70, "Dr", 1, "Tea,  - "}, {kCash, 70, "Cr", 1, "Tea,  - "}}));

    // A receipt of an earlier session re-posted: its serial in its own session, which it keeps.
    const qint64 earlier = testsupport::addSession(conn(), QStringLiteral("Last year"), gSessionFrom.addYears(-1),
                                                   gSessionFrom.addDays(-1), false, 2);
    const qint64 old = addExpense(90, filmType, QStringLiteral("Old"), earlier);
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), old));
    const QVariant oldVoucher = receipt(old).value(QStringLiteral("CashVoucherID"));
    EXPECT_EQ(voucherNo(oldVoucher), QStringLiteral("CP-1"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT SessionID FROM Voucher WHERE VoucherID = ?"), {oldVoucher}).toLongLong(),
              earlier);
    // The delete takes the voucher and clears the link; a receipt without one writes NULL again.
    EXPECT_TRUE(posting.Delete_ReceiptBookExpVoucher(conn(), old));
    EXPECT_TRUE(receipt(old).isNull(QStringLiteral("CashVoucherID")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {oldVoucher}), 0);
    EXPECT_TRUE(posting.Delete_ReceiptBookExpVoucher(conn(), zero));
    // No receipt of that key: nothing, and true.
    EXPECT_TRUE(posting.Add_ReceiptBookExpVoucher(conn(), 999999));
    EXPECT_TRUE(posting.Update_ReceiptBookExpVoucher(conn(), 999999));
    expectLedgerSound();
}

TEST_F(ExpenseReceiptTest, AMissingAccountRefusesThePostingAndNothingIsWritten) {
    struct Case {
        const char* why;
        std::function<void()> spoil;
        qint64 type;
    };
    const qint64 lostType = addType(QStringLiteral("Lost"), 599999);
    const Case cases[] = {
        {"Receipt Expense Account Is Not Defined In Settings.", [] { gReceiptExpenseAccount = 0; }, 0},
        {"Expense Account Of Receipt Type Lost Is Not Defined.", [] {}, lostType},
        {"Cash Account Of Business Unit Main Hospital Is Not Defined.",
         [this] { conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = 500000")); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        gReceiptExpenseAccount = kDefaultExpense;
        conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = ?"), {kCash});
        c.spoil();
        auto* f = open();
        enter(f, QStringLiteral("40"));
        f->dbc_Receipt->setBoundText(c.type ? QString::number(c.type) : QString::number(plainType));
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(),
                  QStringLiteral("Error Found Posting Expense Receipt Book Account Voucher Transaction....\n") +
                      QLatin1String(c.why));
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("40"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfoLog")), 0);
        EXPECT_EQ(vouchers(), 0);
        messages().answerYes();
        click(f->cmd_Close);
        f->close();
    }
    // An update refused the same way keeps the stored receipt and its voucher as they were.
    gReceiptExpenseAccount = kDefaultExpense;
    conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = ?"), {kCash});
    auto* f = open();
    enter(f, QStringLiteral("40"));
    const qint64 id = save(f);
    conn().execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET CashAccount = NULL"));
    gCashAccount = 0;
    messages().answerYes();
    click(f->cmd_Edit);
    typeInto(f->txt_Amount, QStringLiteral("45"));
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Error Found Updating Receipt Account Voucher Transaction....\n"
                                                    "Cash Account Of Business Unit Main Hospital Is Not Defined."));
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_DOUBLE_EQ(receipt(id).number(QStringLiteral("Amount")), 40);
    EXPECT_EQ(lines(receipt(id).value(QStringLiteral("CashVoucherID"))).value(0).amount, 40);
    EXPECT_EQ(logActions(id), (QList<int>{0}));
    expectLedgerSound();
}

TEST_F(ExpenseReceiptTest, DeleteLogsFirstTakesItsRowsAndShowsANeighbour) {
    const qint64 a = addStored(QStringLiteral("EXP"), 1);
    const qint64 b = addStored(QStringLiteral("EXP"), 2);
    const qint64 c = addStored(QStringLiteral("EXP"), 3);
    conn().execute(QStringLiteral("INSERT INTO data_ReceiptDetail (ReceiptID, ItemID, Rate) VALUES (?, 1, 5)"), {b});
    conn().execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, Type) VALUES (7, ?, 'Dr')"), {b});
    auto* f = open();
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
    EXPECT_EQ(logActions(b), (QList<int>{2}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptDetail WHERE ReceiptID = ?"), {b}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE ReceiptID = ?"), {b}), 0);
    // The logged copy is the receipt as it stood.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfoLog WHERE ReceiptID = ? AND ReceiptVNo = 2"), {b}),
              1);
    // The lowest: the next one.
    remove(1);
    EXPECT_EQ(f->navigation().currentKey, c);
    // The only one: nothing shown.
    remove(3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
}

TEST_F(ExpenseReceiptTest, TheAmountChangeSettingGovernsAnEditsDateAndAmount) {
    struct Case {
        int setting;
        qint64 user;
        bool date, amount;
    };
    const Case cases[] = {{0, 1, true, true},    {0, 5, true, true},     {0, 250, true, true},
                          {1, 1, true, true},    {1, 5, false, false},   {1, 250, false, false},
                          {2, 1, true, true},    {2, 5, true, true},     {2, 250, false, true}};
    addStored(QStringLiteral("EXP"), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("setting %1, user %2").arg(c.setting).arg(c.user).toStdString());
        gAmountChangeInVouchers = c.setting;
        grantExpense(testsupport::kAllRights, c.user);
        auto* f = open();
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

TEST_F(ExpenseReceiptTest, TheOpenAdmissionReplacesTheDoctorAndNewKeepsFiveFields) {
    const auto room = [this](const char* title) {
        return conn().insertReturningId(QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle) VALUES (?)"),
                                        {QLatin1String(title)}, QStringLiteral("RoomID"));
    };
    const auto admit = [this](qint64 party, qint64 roomId) {
        conn().execute(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitDate, PatientID, PartyID, RoomID, Type) "
                                      "VALUES (?, ?, ?, ?, 'ADMIT')"),
                       {QDateTime(today, QTime(9, 0)), kPatient, party, roomId});
    };
    conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (3, 'Sana Iqbal')"));
    auto* f = open();
    enter(f, QStringLiteral("20"));
    // No open admission: the room empty, the doctor kept.
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Bilal Ahmed"));
    EXPECT_TRUE(f->lbl_RoomNo->text().isEmpty());
    EXPECT_EQ(f->dbc_Accountof->boundId(), doctor);
    // One: its room and its doctor.
    admit(otherDoctor, room("Ward 3"));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 3"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    // Discharged, then admitted again (one open admission at most): the open one.
    conn().execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = ?"), {QDateTime(today, QTime(10, 0))});
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_TRUE(f->lbl_RoomNo->text().isEmpty());
    EXPECT_EQ(f->dbc_Accountof->boundId(), doctor);
    admit(otherDoctor, room("Ward 5"));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 5"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
    // The box emptied: room and doctor as they were; another patient without one empties the room.
    typeInto(f->txt_PatientID, QString());
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 5"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), otherDoctor);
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
    const QStringList expected = QStringLiteral(
        "dbc_Session dbc_Shift dtp_Date txt_VNo cmd_GO dbc_BusinessUnit dbc_PanelCompany txt_PatientID dbc_Patient "
        "dbc_Receipt dbc_Accountof txt_Amount txt_Remarks Cbo_OPD Chk_Paid dbc_XOpr dbc_XSize dbc_Letter cmd_First "
        "cmd_Previous cmd_Next cmd_Last cmd_New cmd_Edit cmd_Delete cmd_Search cmd_Close").split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::tabOrder(f->dbc_Session, expected).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());
    f->activateWindow();
    click(f->cmd_New);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_PanelCompany);
    // Enter in the remarks adds no line and passes the OPD list over.
    f->txt_Remarks->setPlainText(QStringLiteral("Gauze"));
    f->txt_Remarks->setFocus();
    QTest::keyClick(f->txt_Remarks, Qt::Key_Return);
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Gauze"));
    EXPECT_EQ(QApplication::focusWidget(), f->Chk_Paid);
    // The amount takes digits and a point only.
    f->txt_Amount->setFocus();
    QTest::keyClicks(f->txt_Amount, QStringLiteral("-1,2 $+a3.5"));
    EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("123.5"));
    // Esc asks before the entry goes; No keeps it.
    messages().answerNo();
    QTest::keyClick(f->txt_Amount, Qt::Key_Escape);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // Closing the window meanwhile is refused.
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
}

TEST_F(ExpenseReceiptTest, GoAndSearchFindOnlyThisSessionsExpenseReceipts) {
    addStored(QStringLiteral("REC"), 1);
    const qint64 expense = addStored(QStringLiteral("EXP"), 2);
    auto* f = open();
    for (const auto& [typed, message] : {std::pair{"0", "Invalid Voucher No..."}, {"", "Invalid Voucher No..."},
                                         {"1", "Sorry.. Voucher No Not Found..."}}) {
        f->txt_VNo->setText(QLatin1String(typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QLatin1String(message)) << typed;
        EXPECT_EQ(f->navigation().currentKey, expense);
    }
    // The search window's choice: one of this session shown, one of another said so.
    const qint64 earlier = testsupport::addSession(conn(), QStringLiteral("Last year"), gSessionFrom.addYears(-1),
                                                   gSessionFrom.addDays(-1), false, 2);
    conn().execute(QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PartyID, Amount, "
                                  "TotalAmount, Type) VALUES (?, 3, ?, ?, 5, 5, 'EXP')"),
                   {today, earlier, doctor});
    const qint64 first = addStored(QStringLiteral("EXP"), 4);
    for (const auto& [row, key, message] :
         {std::tuple{1, expense, ""}, {2, expense, "Sorry.. Voucher No Not Found..."}, {3, first, ""}}) {
        SCOPED_TRACE(row);
        messages().clear();
        click(f->cmd_Search);
        auto* w = qobject_cast<search::frm_SearchWindowSystem*>(QApplication::activeWindow());
        if (!w)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<search::frm_SearchWindowSystem*>(top); s && s->isVisible())
                    w = s;
        ASSERT_NE(w, nullptr);
        w->findChild<ui::DataCombo*>(QStringLiteral("dbc_Session"))->clearChoice();
        click(w->findChild<QPushButton*>(QStringLiteral("cmd_Show")));
        auto* grid = w->findChild<ui::FlexGrid*>(QStringLiteral("Grid"));
        ASSERT_EQ(grid->rows(), 4);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row - 1, 2)).center());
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

} // namespace
