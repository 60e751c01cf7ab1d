// The bank payment and bank receipt voucher windows: the typed lines with their patients and the
// counter lines on the chosen bank account under both counter settings, the refusals before any
// write, the lines read back without the counter lines only, an update onto another bank account,
// the bank account and panel company carried over, the serial, the print with the panel
// company and the patients, and the patient's balance the lines make.
#include "Keyboard.h"
#include "VoucherFixture.h"

#include "Eventually.h"
#include "ReportDriving.h"
#include "patients/frm_rpt_PatientSummryReport.h"
#include "platform/report/ReportViewer.h"
#include "search/frm_SearchWindowAccounts.h"
#include "vouchers_bank/BankVoucherWindows.h"

#include <functional>

namespace {

using vouchers::frm_BankPaymentVoucher;
using vouchers::frm_BankReceiptVoucher;

constexpr qint64 kBankB = 130001;
constexpr qint64 kBankC = 130002;
constexpr qint64 kPatient = 25;

class BankVoucherTest : public VoucherTest {
protected:
    void SetUp() override {
        VoucherTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(QStringLiteral(
            "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
            "ParentAccount, AccountLevel) VALUES (130000, 'Banks', 'ASSESTS', 'General', "
            "100000, 2)"));
        for (auto [no, title] : {std::pair{kBankB, "B Bank"}, std::pair{kBankC, "C Bank"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                    "ParentAccount, AccountLevel) VALUES (?, ?, 'ASSESTS', 'Detail', 130000, 3)"),
                {no, QString::fromLatin1(title)});
        gBanksAccount = 130000;
        conn().execute(QStringLiteral(
            "INSERT INTO PanelCompany (PanelCompanyID, PanelCompanyCode, PanelCompanyName, "
            "Discontinue, GID) VALUES (5, 5, 'Alpha Insurance', 0, 3), "
            "(6, 6, 'O''Neil Care', 0, 3)"));
        conn().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender) "
                           "VALUES (?, 'Bilal Ahmed', '30', 0)"),
            {kPatient});
        testsupport::grantRights(conn(),
                                 {QStringLiteral("mnuBPVoucher"), QStringLiteral("mnuBRVoucher")},
                                 testsupport::kAllRights, kUser);
    }
    AccountVoucherWindow* open(bool receipt) {
        return receipt ? static_cast<AccountVoucherWindow*>(openWindow<frm_BankReceiptVoucher>())
                       : openWindow<frm_BankPaymentVoucher>();
    }
    // A line with its MR # typed key by key.
    static void addBankLine(AccountVoucherWindow* w, qint64 account, const char* patient,
                            const char* amount, const char* remark) {
        w->txt_PatientID->clear();
        w->txt_PatientID->setFocus();
        testsupport::keyClicks(w->txt_PatientID, QLatin1String(patient));
        addLine(w, account, amount, remark);
    }
    QStringList storedPatients(qint64 voucher) {
        QStringList out;
        db::RecordSet rs = conn().query(QStringLiteral("SELECT PatientID FROM VoucherDetails WHERE "
                                                       "VoucherID = ? ORDER BY VoucherDetailID"),
                                        {voucher});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("PatientID"));
        return out;
    }
};

// 100 for patient 25 and 250.50 for none on bank account B: four lines in order with their
// patients, or three with one bank line of 350.50; the receipt mirrored.
TEST_F(BankVoucherTest, TheTypedLinesAndTheCounterLinesOnTheBankAccount) {
    const struct {
        bool receipt;
        bool each;
        QStringList lines;
        QStringList patients;
    } cases[] = {
        {false,
         true,
         {"Dr 540001 100 Fee", "Cr 130001 100 Fee", "Dr 540002 250.5 Rent", "Cr 130001 250.5 Rent"},
         {"25", "25", "1", "1"}},
        {false,
         false,
         {"Dr 540001 100 Fee", "Dr 540002 250.5 Rent", "Cr 130001 350.5 Rent"},
         {"25", "1", "1"}},
        {true,
         true,
         {"Cr 540001 100 Fee", "Dr 130001 100 Fee", "Cr 540002 250.5 Rent", "Dr 130001 250.5 Rent"},
         {"25", "25", "1", "1"}},
        {true,
         false,
         {"Cr 540001 100 Fee", "Cr 540002 250.5 Rent", "Dr 130001 350.5 Rent"},
         {"25", "1", "1"}},
    };
    for (const auto& c : cases) {
        gAddEachDetailEntryInAccountVouchers = c.each;
        AccountVoucherWindow* w = open(c.receipt);
        click(w->cmd_New);
        EXPECT_EQ(QApplication::focusWidget(), w->dbc_BankAccount);
        EXPECT_EQ(w->dbc_BankAccount->boundId(), kBankB);
        EXPECT_EQ(w->dbc_PanelCompany->currentText(), QStringLiteral("Alpha Insurance"));
        testsupport::typeInto(w->txt_RemarksMaster, QStringLiteral("Rent"));
        addBankLine(w, kRent, "25", "100", "Fee");
        EXPECT_EQ(w->txt_PatientID->text(), QString()); // the MR # leaves with the line
        addBankLine(w, kAlpha, "", "250.50", "Rent");
        const qint64 id = save(w);
        EXPECT_EQ(storedLines(id), c.lines) << c.receipt << c.each;
        EXPECT_EQ(storedPatients(id), c.patients);
        EXPECT_EQ(header(id, "BankAccountID"), QString::number(kBankB));
        EXPECT_EQ(header(id, "PanelCompanyID"), QStringLiteral("5"));
        // Read back: the typed lines only.
        ASSERT_EQ(w->voucherLines()->count(), 2);
        EXPECT_EQ(w->voucherLines()->line(0).key(QStringLiteral("PatientID")), kPatient);
        EXPECT_EQ(w->voucherLines()->line(1).key(QStringLiteral("PatientID")), 0);
        EXPECT_EQ(w->txt_NetAmount->text(), QStringLiteral("350.5"));
        w->close();
    }
}

// An MR # typed alone leaves the entry row free: taking a line back replaces it with the line's
// own (the account, its title and the amount keep the row busy). Tab takes Print, Auto Print and
// the print style list before Close.
TEST_F(BankVoucherTest, AnMRNumberAloneLetsALineBackAndTabEndsOnThePrintControlsThenClose) {
    AccountVoucherWindow* w = open(false);
    click(w->cmd_New);
    addBankLine(w, kRent, "25", "100", "Fee");
    testsupport::typeInto(w->txt_PatientID, QStringLiteral("7"));
    emit w->Grid->cellDoubleClicked(0, 0);
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(w->voucherLines()->count(), 0);
    EXPECT_EQ(w->txt_PatientID->text(), QStringLiteral("25"));
    EXPECT_EQ(w->txt_Amount->text(), QStringLiteral("100"));
    click(w->cmd_AddEntry);
    w->txt_Amount->setText(QStringLiteral("5"));
    emit w->Grid->cellDoubleClicked(0, 0);
    EXPECT_EQ(messages().lastText(), QStringLiteral("First Clear the above entry...."));
    EXPECT_EQ(w->voucherLines()->count(), 1);

    const QStringList ends = {"cmd_Search", "cmd_Print", "chk_AutoPrint", "Cbo_PrintStyle",
                              "cmd_Close"};
    EXPECT_EQ(testsupport::tabOrder(w->cmd_Search, ends), ends);
    messages().answerYes();
    click(w->cmd_Close);
    w->close();
}

// Refused before anything is written: no bank account, no unit, no line; an unknown MR # at the
// add, "12a" read as 12.
TEST_F(BankVoucherTest, RefusalsBeforeAnyWrite) {
    conn().execute(
        QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender) "
                       "VALUES (12, 'Sara', '9', 1)"));
    auto* w = open(false);
    click(w->cmd_New);
    addBankLine(w, kRent, "99", "10", "x");
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Patient ID..."));
    EXPECT_EQ(w->voucherLines()->count(), 0);
    w->txt_AccountNo->clear();
    w->dbc_AccountTitle->clearChoice();
    w->txt_Amount->clear();
    addBankLine(w, kRent, "12a", "10", "x");
    ASSERT_EQ(w->voucherLines()->count(), 1);
    EXPECT_EQ(w->voucherLines()->line(0).key(QStringLiteral("PatientID")), 12);
    const struct {
        std::function<void()> undo;
        const char* message;
    } steps[] = {
        {[w] { w->dbc_BusinessUnit->clearChoice(); }, "Please Select The Business Unit"},
        {[w] {
             w->dbc_BusinessUnit->setBoundText(QStringLiteral("2"));
             w->dbc_BankAccount->clearChoice();
         },
         "Bank Account is Missing..."},
        {[w] {
             w->dbc_BankAccount->setBoundText(QString::number(kBankB));
             emit w->Grid->cellDoubleClicked(0, 0);
             w->txt_AccountNo->clear();
             w->dbc_AccountTitle->clearChoice();
             w->txt_Amount->clear();
         },
         "Sorry, Empty Detail Of Voucher Not Allowed...."},
    };
    for (const auto& s : steps) {
        s.undo();
        click(w->cmd_New);
        EXPECT_EQ(messages().lastText(), QLatin1String(s.message));
        EXPECT_EQ(w->FormMode(), DataForm::ModeNew);
    }
    EXPECT_EQ(messages().messages().at(messages().messages().size() - 2).icon,
              ui::MessageIcon::Critical);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 0);
}

// Read back after the bank account is discontinued: still only the counter lines hidden; an update
// onto another bank account moves them and stays balanced, keeps a typed line on the bank account,
// and prints nothing; New carries the bank account and panel company over; the serial.
TEST_F(BankVoucherTest, ReadBackUpdateAndTheSerial) {
    gAddEachDetailEntryInAccountVouchers = true;
    gAutoPrint = true;
    auto* w = open(false);
    click(w->cmd_New);
    w->chk_AutoPrint->setChecked(false);
    w->dbc_PanelCompany->setBoundText(QStringLiteral("6"));
    addBankLine(w, kRent, "25", "100", "Fee");
    addBankLine(w, kBankB, "", "40", "Own"); // a typed line on the bank account itself
    const qint64 id = save(w);
    ASSERT_EQ(w->voucherLines()->count(), 2);

    // The lines hidden are found by the voucher's stored bank account, not by the list's.
    conn().execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = ?"),
                   {kBankB});
    w->dbc_BankAccount->clearChoice();
    click(w->cmd_First);
    w->dbc_BankAccount->clearChoice();
    click(w->cmd_Last);
    ASSERT_EQ(w->voucherLines()->count(), 2);
    w->chk_AutoPrint->setChecked(true);
    messages().answerYes();
    click(w->cmd_Edit);
    w->dbc_BankAccount->setBoundText(QString::number(kBankC));
    save(w);
    EXPECT_EQ(storedLines(id), (QStringList{"Dr 540001 100 Fee", "Cr 130002 100 Fee",
                                            "Dr 130001 40 Own", "Cr 130002 40 Own"}));
    EXPECT_TRUE(viewers().isEmpty()); // an update prints nothing
    EXPECT_EQ(w->voucherLines()->count(), 2);

    // New carries the bank account and the panel company over; BP-8 saved elsewhere makes this 9.
    w->chk_AutoPrint->setChecked(false);
    for (int n = 2; n <= 7; ++n)
        conn().execute(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherNo, SessionID, VoucherDate) VALUES (?, 1, ?)"),
            {QStringLiteral("BP-%1").arg(n), day.date});
    click(w->cmd_New);
    EXPECT_EQ(w->dbc_BankAccount->boundId(), kBankC);
    EXPECT_EQ(w->dbc_PanelCompany->boundId(), 6);
    ASSERT_EQ(w->txt_VNo->text(), QStringLiteral("8"));
    addBankLine(w, kAlpha, "", "5", "x");
    conn().execute(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherNo, SessionID, VoucherDate) VALUES ('BP-8', 1, ?)"),
        {day.date});
    const qint64 next = save(w);
    EXPECT_EQ(header(next, "VoucherNo"), QStringLiteral("BP-9"));
    EXPECT_EQ(w->txt_VNo->text(), QStringLiteral("9"));
}

// The print: every line, the remarks with the panel company shown (or " *** " alone), a receipt
// line of a patient with " ID#"; a company name with a quote.
TEST_F(BankVoucherTest, ThePrint) {
    const struct {
        bool receipt;
        bool each;
        const char* company; // nullptr: none chosen
        QStringList expected;
        QStringList absent;
        int rows;
    } cases[] = {
        {false, true, "5", {"Rent *** Alpha Insurance", "Fee", "Bank Payment Voucher"}, {"ID#"}, 4},
        {false, false, nullptr, {"Rent ***"}, {"Alpha Insurance"}, 3},
        {true,
         false,
         "6",
         {"Rent *** O'Neil Care", "Fee ID#25", "Bank Receipt Voucher", "As On Date : "},
         {},
         3},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        gAddEachDetailEntryInAccountVouchers = c.each;
        AccountVoucherWindow* w = open(c.receipt);
        click(w->cmd_New);
        if (c.company)
            w->dbc_PanelCompany->setBoundText(QLatin1String(c.company));
        else
            w->dbc_PanelCompany->clearChoice();
        testsupport::typeInto(w->txt_RemarksMaster, QStringLiteral("Rent"));
        addBankLine(w, kRent, "25", "100", "Fee");
        addBankLine(w, kAlpha, "1", "250.50", "Fee");
        const qint64 id = save(w);
        EXPECT_EQ(header(id, "PanelCompanyID"), QLatin1String(c.company ? c.company : "0"));
        click(w->cmd_Print);
        const QList<frm_ReportViewer*> open = viewers();
        ASSERT_EQ(open.size(), 1);
        EXPECT_EQ(open.first()->Temp.layoutName(), QStringLiteral("rpt_JournalVoucher"));
        const QString text = open.first()->Temp.text();
        for (const QString& e : c.expected)
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        for (const QString& e : c.absent)
            EXPECT_FALSE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("B Bank")), c.rows - 2) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Fee ID#1")), 0);
        EXPECT_TRUE(open.first()->Temp.exportToPdf(
            dir.filePath(QStringLiteral("b%1%2.pdf").arg(c.receipt).arg(c.each))));
        delete open.first();
        w->close();
    }
}

} // namespace

namespace {

// Under one net line the voucher's remarks are stored twice: in the header as typed with each
// CR LF pair removed, on the net line trimmed with its line breaks. A save refused inside its
// transaction leaves the box as typed.
TEST_F(BankVoucherTest, TheNetLineKeepsTheRemarksLineBreaksAndTheBoxStaysAsTyped) {
    gAddEachDetailEntryInAccountVouchers = false;
    AccountVoucherWindow* w = open(false);
    click(w->cmd_New);
    const QString typed = QStringLiteral("  Rent\r\nMarch  ");
    w->txt_RemarksMaster->setText(typed);
    ASSERT_EQ(w->txt_RemarksMaster->text(), typed);
    addBankLine(w, kRent, "", "100", "Fee");
    // Refused by the ledger's last check: a line on an account that is no longer a detail one.
    conn().execute(QStringLiteral("UPDATE Accounts SET AccountNature = 'General' WHERE "
                                  "AccountNo = ?"),
                   {kRent});
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(w->txt_RemarksMaster->text(), typed);
    conn().execute(QStringLiteral("UPDATE Accounts SET AccountNature = 'Detail' WHERE "
                                  "AccountNo = ?"),
                   {kRent});
    messages().clear();
    const qint64 id = save(w);
    EXPECT_EQ(header(id, "Remarks"), QStringLiteral("  RentMarch  "));
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT Remarks FROM VoucherDetails WHERE VoucherID = ? "
                                         "AND AccountNo = ?"),
                          {id, kBankB})
                  .toString(),
              QStringLiteral("Rent\r\nMarch"));
}

// Each voucher window's Search opens the account vouchers' search window with the window's own
// list: its caption, and its prefix in the number box.
TEST_F(BankVoucherTest, EachVoucherWindowSearchesItsOwnList) {
    const struct {
        std::function<AccountVoucherWindow*()> open;
        const char* prefix;
        const char* caption;
    } cases[] = {
        {[this] { return openWindow<frm_CashPaymentVoucher>(); }, "CP-",
         "Search Window - Cash Payment Vouchers"},
        {[this] { return openWindow<frm_CashReceiptVoucher>(); }, "CR-",
         "Search Window - Cash Receipt Vouchers"},
        {[this] { return open(false); }, "BP-", "Search Window - Bank Payment Vouchers"},
        {[this] { return open(true); }, "BR-", "Search Window - Bank Receipt Vouchers"},
        {[this] { return openWindow<frm_JournalVoucher>(); }, "JV-",
         "Search Window - Journal Vouchers"},
        {[this] { return openWindow<frm_JournalVoucherBank>(); }, "BJ-",
         "Search Window - Bank Journal Vouchers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        addStored(QLatin1String(c.prefix) + QStringLiteral("1"), day.from);
        AccountVoucherWindow* w = c.open();
        ASSERT_TRUE(w->cmd_Search->isEnabled());
        click(w->cmd_Search);
        search::frm_SearchWindowAccounts* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<search::frm_SearchWindowAccounts*>(top); s && s->isVisible())
                found = s;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->windowTitle(), QLatin1String(c.caption));
        // The number box shows the prefix from the window's first activation on.
        QApplication::setActiveWindow(found);
        const auto* number = found->findChild<QLineEdit*>(QStringLiteral("txt_VNo"));
        EXPECT_EVENTUALLY_EQ(number->text(), QLatin1String(c.prefix));
        delete found;
        w->close();
    }
}

} // namespace

namespace {

// A patient's balance (vw_PatientCurrentBalance, which the balances list, the follow-up window
// and the treatment report read): his debit, his credit and what he owes.
QString balanceOf(db::Connection& c, qint64 patient) {
    const db::RecordSet rs = c.query(QStringLiteral("SELECT TotalDebit, TotalCredit, Ending FROM "
                                                    "vw_PatientCurrentBalance WHERE PatientID = ?"),
                                     {patient});
    return QStringLiteral("%1 %2 %3")
        .arg(rs.number(QStringLiteral("TotalDebit")))
        .arg(rs.number(QStringLiteral("TotalCredit")))
        .arg(rs.number(QStringLiteral("Ending")));
}

// A bank receipt of 100 from the patient is his payment whether each line has its counter line
// (which names him too) or the voucher has one net line (which names nobody); a bank payment of
// 100 to him (a refund) is money he owes back, never his payment. The balances list prints it.
TEST_F(BankVoucherTest, APatientsBankReceiptAndPaymentMoveHisBalanceUnderEitherSetting) {
    for (const bool each : {true, false}) {
        gAddEachDetailEntryInAccountVouchers = each;
        AccountVoucherWindow* w = open(true);
        click(w->cmd_New);
        addBankLine(w, kRent, "25", "100", "Fee received");
        save(w);
        EXPECT_EQ(balanceOf(conn(), kPatient), QStringLiteral("0 100 -100")) << each;
        w->close();

        w = open(false);
        click(w->cmd_New);
        addBankLine(w, kRent, "25", "100", "Refund");
        save(w);
        EXPECT_EQ(balanceOf(conn(), kPatient), QStringLiteral("100 100 0")) << each;
        w->close();
        conn().execute(QStringLiteral("DELETE FROM VoucherDetails"));
        conn().execute(QStringLiteral("DELETE FROM Voucher"));
    }

    // The receipt alone, in the list a clerk prints.
    AccountVoucherWindow* w = open(true);
    click(w->cmd_New);
    addBankLine(w, kRent, "25", "100", "Fee received");
    save(w);
    frame::ReportWindow* list = testsupport::openReport(patients::PatientBalancesReport());
    click(list->cmd_Show);
    EXPECT_TRUE(list->CRViewer->rendered().text().contains(
        QStringLiteral("25 | Bilal Ahmed * . | 0.00 | 100.00 | 100.00")))
        << list->CRViewer->rendered().text().toStdString();
    delete list;
}

} // namespace
