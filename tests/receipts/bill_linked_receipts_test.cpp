// What a discharge bill counts stays while the bill counts it: each receipt window, driven
// offscreen, refuses to delete its kind of document once a saved and posted bill links it, and
// the bill's stored figures and voucher are as they were; once the bill's links are gone the
// same documents delete.
#include "OtherWorkstation.h"
#include "ReceiptBookFixture.h"
#include "WhileAsked.h"
#include "WindowDriving.h"

#include "bill_fixed/BillLinks.h"
#include "bill_fixed/BillSave.h"
#include "frame/Settings.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2.h"
#include "receipt_expenses/frm_ReceiptBookVoucher2A.h"
#include "receipts/ReceiptRecords.h"

#include <QLineEdit>

#include <functional>

namespace {

using testsupport::typeInto;

constexpr qint64 kBillDebitAccount = 120501;

class BillLinkedReceipts : public ReceiptBookFixture {
protected:
    void SetUp() override {
        ReceiptBookFixture::SetUp();
        if (HasFatalFailure())
            return;
        testsupport::grantRights(conn(),
                                 {QStringLiteral("mnuRecBookVoucher"),
                                  QStringLiteral("mnuRecBookVoucher2"),
                                  QStringLiteral("mnuRecBookVoucher3")},
                                 testsupport::kAllRights, kUser);
        owner().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                "AccountNature, ParentAccount, AccountLevel) "
                "VALUES (?, 'Patients Bills Receivable', 'ASSESTS', 'Detail', 120000, 3)"),
            {kBillDebitAccount});
        gHospitalBillDebitAccount = kBillDebitAccount;
        owner().execute(
            QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = ? WHERE ChargesID = 7"),
            {kTypeAccount});
        admitted = QDateTime(today.addDays(-2), QTime(10, 30));
        owner().execute(
            QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, "
                           "ShiftID, PatientID, PartyID, RoomID, RoomType, Type) "
                           "VALUES (1, ?, 1, 0, ?, ?, 3, 'A/C', 'ADMIT')"),
            {admitted, kPatient, doctor});
    }

    // The workstation the bills are saved at: on PostgreSQL another one, logged on as the
    // administrator (the case's clerk holds the receipt books' rights alone).
    db::Connection& billing() {
        if (!testsupport::usingPostgres())
            return conn();
        if (!billing_)
            billing_ = testsupport::connectAsWorkstation(conn());
        return *billing_;
    }
    std::unique_ptr<db::Connection> billing_;

    // The fixed-field bill of the patient's stay, saved and posted, counting `receipts` and
    // `expenses` (at another workstation when `at` is given).
    qint64 saveBill(const QList<qint64>& receipts, const QList<qint64>& expenses,
                    db::Connection* at = nullptr) {
        bill_fixed::BillValues v;
        v.admitDate = admitted;
        v.dischargeDate = QDateTime(today, QTime(14, 0));
        v.sessionId = 1;
        v.patientId = kPatient;
        v.doctorId = doctor;
        v.roomId = 3;
        v.roomType = QStringLiteral("A/C");
        v.patientText = QString::number(kPatient);
        v.patientName = QStringLiteral("Bilal Ahmed");
        v.doctorName = QStringLiteral("Dr. Amina Khan");
        v.setFee(bill_fixed::Fee::RoomCharges, 900);
        v.totalCharges = 900;
        v.totalAmount = 900;
        v.totalReceipts = 200;
        v.balance = 700;
        v.receipts = receipts;
        v.expenses = expenses;
        const bill_fixed::BillSaveResult saved = bill_fixed::SaveNewBill(at ? *at : billing(), v);
        EXPECT_TRUE(saved.saved) << saved.refusal.toStdString();
        return saved.admitId;
    }
    // The bill as stored: its figures, its links and its voucher's lines.
    QStringList billAsStored(qint64 bill) {
        QStringList out;
        const db::RecordSet row = conn().query(
            QStringLiteral("SELECT TotalReceipts, Balance, TotalAmount, AccountVoucherID FROM "
                           "data_PatientAdmitInfo WHERE AdmitID = ?"),
            {bill});
        for (const char* column : {"TotalReceipts", "Balance", "TotalAmount", "AccountVoucherID"})
            out << QStringLiteral("%1 %2").arg(QLatin1String(column),
                                               row.text(QLatin1String(column)));
        for (db::RecordSet rs = conn().query(
                 QStringLiteral("SELECT AdmitID, ReceiptID, Type FROM data_PatientReceiptsDetail "
                                "ORDER BY ReceiptID, AdmitID"));
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("link %1 %2 %3")
                       .arg(rs.text(QStringLiteral("AdmitID")),
                            rs.text(QStringLiteral("ReceiptID")), rs.text(QStringLiteral("Type")));
        for (db::RecordSet rs = conn().query(
                 QStringLiteral("SELECT AccountNo, Amount, DrOrCr FROM VoucherDetails WHERE "
                                "VoucherID = ? ORDER BY AccountNo, DrOrCr"),
                 {row.value(QStringLiteral("AccountVoucherID"))});
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("line %1 %2 %3")
                       .arg(rs.text(QStringLiteral("AccountNo")),
                            QString::number(rs.number(QStringLiteral("Amount"))),
                            rs.text(QStringLiteral("DrOrCr")));
        return out;
    }
    bool stored(qint64 id) { return !receipt(id).isEmpty(); }

    // A receipt window, by the kind of document it keeps.
    enum class Book { Income, Expense, PlainExpense, Journal };
    receipts::ReceiptBookForm* openBook(Book book) {
        switch (book) {
        case Book::Income:
            return openWindow<receipts::frm_ReceiptBookVoucherA>();
        case Book::Expense:
            return openWindow<receipt_expenses::frm_ReceiptBookVoucher2A>();
        case Book::PlainExpense:
            return openWindow<receipt_expenses::frm_ReceiptBookVoucher2>();
        case Book::Journal:
            break;
        }
        return openWindow<receipt_expenses::frm_ReceiptBookVoucher3>();
    }
    // A document of a kind in its window: the window, the document and its number.
    struct Case {
        const char* kind;
        Book book;
        qint64 document;
        qint64 number;
    };

    QDateTime admitted;
};

TEST_F(BillLinkedReceipts, EachWindowKeepsWhatABillCountsUntilTheBillLetsItGo) {
    const qint64 income = addStored(QStringLiteral("REC"), 1);
    const qint64 expense = addStored(QStringLiteral("EXP"), 2);
    const qint64 plainExpense = addStored(QStringLiteral("EXP"), 3);
    const qint64 debit = addStored(QStringLiteral("Dr"), 1);
    const qint64 credit = addStored(QStringLiteral("Cr"), 2);
    const qint64 bill = saveBill({income, debit}, {expense, plainExpense, credit});
    const QStringList billStored = billAsStored(bill);
    ASSERT_EQ(billStored.filter(QStringLiteral("line ")).size(), 2) << "the bill is posted";

    const Case cases[] = {
        {"income receipt", Book::Income, income, 1},
        {"expense receipt", Book::Expense, expense, 2},
        {"expense receipt, plain window", Book::PlainExpense, plainExpense, 3},
        {"journal voucher Dr", Book::Journal, debit, 1},
        {"journal voucher Cr", Book::Journal, credit, 2},
    };
    // The document shown in its window and Delete pressed, the question answered Yes if asked.
    const auto deleteIn = [this](const Case& c, bool confirmed) {
        receipts::ReceiptBookForm* f = openBook(c.book);
        f->txt_VNo->setText(QString::number(c.number));
        click(f->cmd_GO);
        EXPECT_EQ(f->navigation().currentKey, c.document);
        messages().clear();
        if (confirmed)
            messages().answerYes();
        click(f->cmd_Delete);
        f->close();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        deleteIn(c, false);
        // Refused before the question, in the income receipts' words.
        EXPECT_EQ(messages().texts(), QStringList{receipts::kLinkedToBill});
        EXPECT_EQ(messages().unansweredQuestions(), 0);
        EXPECT_TRUE(stored(c.document));
        EXPECT_EQ(logActions(c.document), QList<int>{});
        EXPECT_EQ(billAsStored(bill), billStored);
    }

    // Deleting the bill takes its links: then each document goes.
    bill_fixed::DeleteBillLinks(billing(), bill);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        deleteIn(c, true);
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral("Are you sure you want to Delete this Record...")});
        EXPECT_FALSE(stored(c.document));
    }
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    expectLedgerSound();
}

// The window asks before its transaction, after its first look at the links: a bill saved at
// another workstation while the question is read, counting the receipt, refuses the delete under
// the record's lock, in the same words, and nothing of the receipt goes.
TEST_F(BillLinkedReceipts, ABillSavedWhileTheDeleteIsAskedKeepsTheReceipt) {
    const qint64 income = addStored(QStringLiteral("REC"), 1);
    auto* f = openWindow<receipts::frm_ReceiptBookVoucherA>();
    f->txt_VNo->setText(QStringLiteral("1"));
    click(f->cmd_GO);
    ASSERT_EQ(f->navigation().currentKey, income);
    testsupport::WhileAsked asked;
    asked.whileAsked = [&] {
        testsupport::OtherWorkstation other(conn().settings(),
                                            [&](db::Connection& c) { saveBill({income}, {}, &c); });
        EXPECT_EQ(other.join(), QString());
    };
    ui::setMessageService(&asked);
    click(f->cmd_Delete);
    ui::setMessageService(&messages());
    EXPECT_EQ(asked.texts,
              (QStringList{QStringLiteral("Are you sure you want to Delete this Record..."),
                           receipts::kLinkedToBill}));
    EXPECT_TRUE(stored(income));
    EXPECT_EQ(logActions(income), QList<int>{});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail WHERE "
                                   "ReceiptID = ?"),
                    {income}),
              1);
    expectLedgerSound();
}

// An amount changed in each receipt window while a bill counts the document is refused inside the
// update, under the document's lock, in the delete's words: nothing is written and the bill's
// figures stay its documents'. An update that leaves the amount is saved. A bill that links the
// document while the update waits for it at another workstation refuses it too.
TEST_F(BillLinkedReceipts, EachWindowKeepsTheAmountOfWhatABillCounts) {
    gAmountChangeInVouchers = 0;
    // The documents post where the receipt books post them: the type's income, the expenses.
    owner().execute(QStringLiteral("UPDATE gen_ReceiptTypesInfo SET ReceiptAccountNo = ? WHERE "
                                   "ReceiptTypeID = ?"),
                    {kTypeAccount, kPlainType});
    owner().execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
        "ParentAccount, AccountLevel) VALUES (510002, 'Sundry Expenses', 'EXPENSES', 'Detail', "
        "500000, 2)"));
    const double expenseAccount = gReceiptExpenseAccount;
    gReceiptExpenseAccount = 510002;
    const qint64 income = addStored(QStringLiteral("REC"), 1);
    const qint64 expense = addStored(QStringLiteral("EXP"), 2);
    const qint64 debit = addStored(QStringLiteral("Dr"), 1);
    const qint64 meanwhile = addStored(QStringLiteral("REC"), 3);
    const qint64 bill = saveBill({income, debit}, {expense});
    const Case cases[] = {
        {"income receipt", Book::Income, income, 1},
        {"expense receipt", Book::Expense, expense, 2},
        {"journal voucher", Book::Journal, debit, 1},
    };
    const auto edit = [this](receipts::ReceiptBookForm* f, qint64 number) {
        f->txt_VNo->setText(QString::number(number));
        click(f->cmd_GO);
        messages().answerYes();
        click(f->cmd_Edit);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit) << messages().lastText().toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QStringList billStored = billAsStored(bill);
        receipts::ReceiptBookForm* f = openBook(c.book);
        edit(f, c.number);
        typeInto(f->txt_Amount, QStringLiteral("150"));
        messages().clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().texts(), QStringList{receipts::kAmountLinkedToBill});
        EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
        EXPECT_EQ(receipt(c.document).number(QStringLiteral("TotalAmount")), 100);
        EXPECT_EQ(billAsStored(bill), billStored);
        // The amount as it stands: the update goes through.
        typeInto(f->txt_Amount, QStringLiteral("100"));
        click(f->cmd_New);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_EQ(billAsStored(bill), billStored);
        f->close();
    }

    receipts::ReceiptBookForm* f = openBook(Book::Income);
    edit(f, 3);
    typeInto(f->txt_Amount, QStringLiteral("150"));
    messages().clear();
    const QString error = testsupport::actAfterAnotherWrites(
        conn(),
        [&](db::Connection& c) {
            bill_fixed::InsertBillLinks(c, bill, {meanwhile}, bill_fixed::LinkGrid::Receipts,
                                        {100});
        },
        [&] { click(f->cmd_New); });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(messages().texts(), QStringList{receipts::kAmountLinkedToBill});
    EXPECT_EQ(receipt(meanwhile).number(QStringLiteral("TotalAmount")), 100);
    expectLedgerSound();
    gReceiptExpenseAccount = expenseAccount;
}

} // namespace
