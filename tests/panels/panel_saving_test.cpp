// The panel bill windows' amounts as the user types them, the checks before a save, the insert
// and the update with the bill's two vouchers, the delete with them, and the voucher print.
#include "PanelFixture.h"
#include "PdfText.h"
#include "UntouchedUpdate.h"

#include "patients/PatientLedgerStatements.h"
#include "platform/report/PrintRoutine.h"

#include <QApplication>
#include <QCheckBox>
#include <QPrinter>
#include <QTemporaryDir>

using panels::frm_PanelInfo;
using panels::frm_PanelOPD;
using panels::PanelBillForm;

namespace {

// Fixture for the panel bill windows, driven through their controls and then checked against the
// stored rows. The helpers fill in a bill, cmd_New saves it, and the tests read back
// data_Panelinfo, Voucher and VoucherDetails. A bill links its journal voucher through
// AccountVoucherID and its bank voucher through BRID. cmd_New has two jobs: in browse mode it
// starts an entry, and in new or edit mode it saves, so the same click means different things
// depending on the step before it.
class PanelSaving : public PanelFixture {
protected:
    // A new OPD bill of the patient with the company, every account chosen and the amounts typed.
    PanelBillForm* typedBill(const QString& claimed, const QString& gross) {
        auto* f = open<frm_PanelOPD>();
        startBill(f);
        // The accounts are chosen before the amounts because a save looks up an account for each
        // line it has to post. A test that wants a missing account clears it afterwards.
        chooseAccounts(f);
        // The claim goes in before the gross because typing a claim recomputes nothing. The gross
        // typed after it works out tax, net and bad debts from both figures.
        typeOver(testsupport::field<QLineEdit>(f, "txt_Claimed"), claimed);
        // An empty gross leaves the box untouched, which gives a bill that is claimed but not
        // settled; its bank voucher then has no lines.
        if (!gross.isEmpty())
            typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), gross);
        return f;
    }
    static void chooseAccounts(PanelBillForm* f) {
        // The company stands for its receivable account: the claim is debited to that account and
        // the settlement credited to it. A company without such an account is refused at the save.
        f->dbc_PanelCompany->setBoundText(QString::number(kCompany));
        testsupport::field<ui::DataCombo>(f, "dbc_Bank")->setBoundText(QString::number(kBank));
        testsupport::field<ui::DataCombo>(f, "dbc_Tax")->setBoundText(QString::number(kTaxAccount));
        testsupport::field<ui::DataCombo>(f, "dbc_Debts")->setBoundText(QString::number(kBadDebts));
        testsupport::field<ui::DataCombo>(f, "dbc_income")->setBoundText(QString::number(kIncome));
    }
    // Bills of both types are mixed here, with the highest PanelID first, so the current record is
    // the last bill stored, whichever window or addBill call stored it.
    db::RecordSet newestBill() {
        return conn().query(QStringLiteral("SELECT * FROM data_Panelinfo ORDER BY PanelID DESC"));
    }
    db::RecordSet voucher(const QVariant& id) {
        return conn().query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {id});
    }
    // A voucher's lines in their order: "account side amount | remarks | patient".
    QStringList lines(const QVariant& voucherId) {
        // Used to compare whole vouchers at once, so a line too many, a line missing or a changed
        // order fails the test just as a wrong amount does.
        QStringList out;
        // VoucherDetailID gives the order in which the lines were written, which the expected
        // lists rely on.
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT AccountNo, DrOrCr, Amount, Remarks, PatientID FROM "
                           "VoucherDetails WHERE VoucherID = ? ORDER BY VoucherDetailID"),
            {voucherId});
        // The remarks and the patient go in last and in one arg call, so a percent sign inside the
        // remarks can't be taken for a placeholder still to be filled.
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 | %4 | %5")
                       .arg(rs.text(QStringLiteral("AccountNo")), rs.text(QStringLiteral("DrOrCr")))
                       .arg(rs.number(QStringLiteral("Amount")))
                       .arg(rs.text(QStringLiteral("Remarks")),
                            rs.text(QStringLiteral("PatientID")));
        return out;
    }
    // Returns the texts as displayed, in the order total, net bill, tax, net deposit, bad debts.
    // Expected lists must keep that order, and "750" and "750.0" would differ.
    static QStringList computed(const PanelBillForm* f) {
        return {testsupport::field<QLineEdit>(f, "txt_TotalBill")->text(),
                testsupport::field<QLineEdit>(f, "txt_NetBill")->text(),
                testsupport::field<QLineEdit>(f, "txt_Tax")->text(),
                testsupport::field<QLineEdit>(f, "txt_Net")->text(),
                testsupport::field<QLineEdit>(f, "txt_Debts")->text()};
    }
};

// Total, net bill, tax, net deposit and bad debts, as each typed change leaves them.
TEST_F(PanelSaving, TheAmountsFollowWhatIsTyped) {
    auto* f = open<frm_PanelOPD>();
    // No patient, company or account is needed here: the amounts are recomputed while typing, long
    // before any check runs.
    click(f->cmd_New);
    // Tax is 11 percent of the gross, rounded to a whole number with halves going to even: 150
    // gives 16.5 and so 16, 250 gives 27.5 and so 28, 45 gives 4.95 and so 5. Net is gross less
    // tax, and keeps a fraction: 150.5 - 17 = 133.5. Bad debts are claim less gross, so they turn
    // negative when more was received than claimed: 900 - 1000 = -100.
    const struct {
        const char* claimed;
        const char* gross;
        const char* tax;
        const char* net;
        const char* debts;
    } cases[] = {
        {"0", "150", "16", "134", "-150"},     {"0", "250", "28", "222", "-250"},
        {"0", "45", "5", "40", "-45"},         {"1200", "1000", "110", "890", "200"},
        {"900", "1000", "110", "890", "-100"}, {"150.5", "150.5", "17", "133.5", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gross);
        // The claim must be typed first. The other way round, the bad debts would still be worked
        // out from the previous case's claim.
        typeOver(testsupport::field<QLineEdit>(f, "txt_Claimed"), QLatin1String(c.claimed));
        typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), QLatin1String(c.gross));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Tax")->text(), QLatin1String(c.tax));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Net")->text(), QLatin1String(c.net));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Debts")->text(), QLatin1String(c.debts));
    }
    // A claim typed after the gross waits for the next recomputation.
    typeOver(testsupport::field<QLineEdit>(f, "txt_Claimed"), QStringLiteral("1300"));
    // Still the 0 of the last case, 150.5 - 150.5, and not 1300 - 150.5 = 1149.5.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Debts")->text(), QStringLiteral("0"));

    // The OPD total sums the items unrounded; the net bill is whole, halves to even.
    typeOver(testsupport::field<QLineEdit>(f, "txt_Consultation"), QStringLiteral("500"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Labs"), QStringLiteral("250.5"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_TotalBill")->text(), QStringLiteral("750.5"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_NetBill")->text(), QStringLiteral("750"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Labs"), QStringLiteral("251.5"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_TotalBill")->text(), QStringLiteral("751.5"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_NetBill")->text(), QStringLiteral("752"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Advance"), QStringLiteral("100"));
    // 751.5 - 100 = 651.5, which rounds to the even 652.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_NetBill")->text(), QStringLiteral("652"));

    // A tax typed over: the deposit and the bad debts follow it, the net bill stays; the next
    // gross takes the tax back to its rate.
    typeOver(testsupport::field<QLineEdit>(f, "txt_Claimed"), QStringLiteral("0"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), QStringLiteral("150"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Tax"), QStringLiteral("20"));
    // Net is now 150 - 20 = 130, while bad debts remain 0 - 150 = -150 because they don't depend
    // on the tax.
    EXPECT_EQ(computed(f), (QStringList{"751.5", "652", "20", "130", "-150"}));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), QStringLiteral("200"));
    // The typed 20 is gone: 11 percent of 200 is 22, the net is 200 - 22 = 178 and the bad debts
    // are 0 - 200.
    EXPECT_EQ(computed(f), (QStringList{"751.5", "652", "22", "178", "-200"}));
    // The entry was never saved, so an answer is prepared for the question that leaving it may
    // raise.
    messages().answerYes();
    click(f->cmd_Close);

    // The indoor total is typed.
    auto* g = open<frm_PanelInfo>();
    click(g->cmd_New);
    // Unlike in the OPD window, no items add up to this total, so the test types it and checks
    // that the net bill follows: 3000 - 1000 = 2000.
    typeOver(testsupport::field<QLineEdit>(g, "txt_TotalBill"), QStringLiteral("3000"));
    typeOver(testsupport::field<QLineEdit>(g, "txt_Advance"), QStringLiteral("1000"));
    EXPECT_EQ(testsupport::field<QLineEdit>(g, "txt_NetBill")->text(), QStringLiteral("2000"));
}

// A stored bill shows its stored amounts; an edit recomputes them only at its first typed change.
TEST_F(PanelSaving, BrowseRecomputesNothingAndAnEditOnlyAtItsFirstTypedChange) {
    // The stored figures contradict each other on purpose. A consultation of 500 can't total 999,
    // and 11 percent of 1000 is 110 and not 50, so any recomputation would show at once.
    addBill(0, 1, kSession, QDate(2026, 3, 2),
            QStringLiteral("Consultation, TotalBill, NetBill, Gross, Tax, Net"),
            {500, 999, 999, 1000, 50, 950});
    auto* f = open<frm_PanelOPD>();
    // The window opens on the stored bill and shows its figures as they are, including the wrong
    // tax of 50.
    EXPECT_EQ(computed(f), (QStringList{"999", "999", "50", "950", "0"}));
    messages().answerYes();
    click(f->cmd_Edit);
    // Drops what the edit step reported, so later checks on messages see the following steps
    // alone.
    messages().clear();
    EXPECT_EQ(f->FormMode(), DataForm::ModeEdit);
    typeOver(testsupport::field<QLineEdit>(f, "txt_Claimed"),
             QStringLiteral("1100")); // recomputes nothing
    EXPECT_EQ(computed(f), (QStringList{"999", "999", "50", "950", "0"}));
    // Typing an advance of 0 is enough to set off the recomputation, which also picks up the claim
    // typed before: total and net bill 500 from the consultation, tax 110, net 1000 - 110 = 890,
    // bad debts 1100 - 1000 = 100.
    typeOver(testsupport::field<QLineEdit>(f, "txt_Advance"), QStringLiteral("0"));
    EXPECT_EQ(computed(f), (QStringList{"500", "500", "110", "890", "100"}));
}

// The checks run in their order and stop at the first fault; every refusal keeps the entry.
TEST_F(PanelSaving, TheChecksReportTheFirstFaultInTheirOrder) {
    auto* f = open<frm_PanelOPD>();
    click(f->cmd_New);
    // One day before the session begins, the nearest date that must be refused.
    f->dtp_Date->setDate(day.from.addDays(-1));
    click(f->cmd_New); // no patient, no doctor, and a date before the session
    // Three faults are present but one message appears, which shows that the date is checked
    // before the patient and the doctor.
    EXPECT_EQ(messages().firstLines(),
              QStringList{"Entry Date Can't Less Than Current Session Start Date..."});
    EXPECT_EQ(messages().messages().last().title, ui::productName());
    // The session's first day is itself allowed; with it the later checks can be reached.
    f->dtp_Date->setDate(day.from);
    // The rows follow the order of the checks: patient number, name, doctor, then whether the
    // patient is registered. Number 77 with a blank name reports the name, so the lookup of the
    // patient comes later. A name of spaces counts as missing, and number 0 counts as no number.
    // An empty title stands for the product name.
    const struct {
        const char* patient;
        const char* name;
        bool doctor;
        const char* message;
        const char* title;
    } cases[] = {
        {"", "", false, "Invalid or Missing Patient ID", ""},
        {"0", "Someone", true, "Invalid or Missing Patient ID", ""},
        {"77", "   ", true, "Patient Name is missing...", ""},
        {"10", "Ayesha Khan", false, "On Account of ( Doctor Name ) is missing...", ""},
        // A new bill names a registered patient too.
        {"77", "Someone New", true, "Invalid Patient ID...", "Repetation Discouraged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        typePatient(f, QLatin1String(c.patient));
        // Set after the patient number, so that the name given in the case is the one in the box
        // when the save is tried.
        f->dbc_Patient->setEditText(QLatin1String(c.name));
        f->dbc_Accountof->setBoundText(c.doctor ? QString::number(kDoctor) : QString());
        messages().clear();
        // All cases run on one entry: each refusal leaves the window in new mode, so this click is
        // again a save and never the start of another bill.
        click(f->cmd_New);
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(messages().messages().last().title,
                  *c.title ? QLatin1String(c.title) : ui::productName());
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    }
    // Checked once after all the refusals, since a single stored row from any of them would show
    // here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_Panelinfo")), 0);
}

// A bill with neither claim nor settlement: both vouchers as headers without lines, linked.
// Two workstations at one bill: an Update with nothing changed writes nothing (no modify stamp,
// no vouchers again), so the other workstation's edit open meanwhile goes through with its change
// and stamp.
TEST_F(PanelSaving, AnUntouchedUpdateWritesNothingSoTheOtherWorkstationsUpdateGoesThrough) {
    PanelBillForm* f = typedBill(QStringLiteral("1000"), QString());
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // Read before the two windows compete for the bill, to supply its key and the voucher link
    // compared at the end.
    const db::RecordSet stored = newestBill();
    // The helper works on plain DataForm windows, so it gets one function that opens a window on
    // the bill and another that makes a change worth saving. The table and key tell it which row
    // to watch.
    testsupport::expectAnUntouchedUpdateWritesNothing(
        conn(), messages(),
        {.open = [&] { return static_cast<DataForm*>(open<frm_PanelOPD>()); },
         .change =
             [](DataForm* w) {
                 typeOver(testsupport::field<QLineEdit>(w, "txt_Station"),
                          QStringLiteral("Multan"));
             },
         .table = QStringLiteral("data_Panelinfo"),
         .keyColumn = QStringLiteral("PanelID"),
         .key = stored.integer(QStringLiteral("PanelID"))});
    const db::RecordSet after = newestBill();
    EXPECT_EQ(after.text(QStringLiteral("Station")), QStringLiteral("Multan"));
    // This stamp comes from the update that really changed the station; the untouched one leaves
    // none.
    EXPECT_EQ(after.integer(QStringLiteral("ModifyID")), 1);
    // The update kept the journal voucher it found instead of linking a new one.
    EXPECT_EQ(after.value(QStringLiteral("AccountVoucherID")),
              stored.value(QStringLiteral("AccountVoucherID")));
    expectLedgerSound();
}

// Neither claim nor gross is typed, so there is nothing to post, yet both voucher headers are
// written and linked. A later edit can then fill those same vouchers.
TEST_F(PanelSaving, ANewBillPostsTwoHeadersAndStoresItsColumns) {
    auto* f = open<frm_PanelOPD>();
    startBill(f);
    chooseAccounts(f);
    // The two dates differ so that each voucher's date shows where it came from: the discharge
    // date goes to the journal voucher, the cheque date to the bank voucher.
    testsupport::field<QDateTimeEdit>(f, "dtp_DischargeDate")->setDate(QDate(2026, 3, 4));
    testsupport::field<QDateTimeEdit>(f, "dtp_CHQDate")->setDate(QDate(2026, 3, 20));
    // The apostrophe would break the statement if the name were pasted into the SQL text, so it
    // must come back unchanged.
    typeOver(testsupport::field<QLineEdit>(f, "txt_EmpName"), QStringLiteral("Imran O'Neil"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Station"), QStringLiteral("Lahore"));
    testsupport::field<QComboBox>(f, "Cbo_Retired")->setCurrentIndex(1);
    testsupport::field<ui::DataCombo>(f, "dbc_Letter")->setBoundText(QString::number(kLetter));
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
    const db::RecordSet b = newestBill();
    EXPECT_EQ(b.integer(QStringLiteral("PanelVNo")), 1);
    EXPECT_EQ(b.integer(QStringLiteral("OPD")), 0);
    EXPECT_EQ(b.integer(QStringLiteral("Retired")), 1);
    EXPECT_EQ(b.integer(QStringLiteral("SessionID")), kSession);
    EXPECT_EQ(b.integer(QStringLiteral("PatientID")), kPatient);
    EXPECT_EQ(b.integer(QStringLiteral("PartyID")), kDoctor);
    EXPECT_EQ(b.integer(QStringLiteral("Letter")), kLetter);
    EXPECT_EQ(b.text(QStringLiteral("EmpName")), QStringLiteral("Imran O'Neil"));
    EXPECT_EQ(b.text(QStringLiteral("Remarks")), QStringLiteral("Panel Entry V.No. 1"));
    // No cheque number was typed; the column then holds the text 0 and not null.
    EXPECT_EQ(b.text(QStringLiteral("CHQNo")), QStringLiteral("0"));
    EXPECT_EQ(b.integer(QStringLiteral("LoginID")), 1);
    // An OPD bill has no room, and null says so where 0 would look like a room's id. ModifyID
    // likewise stays null until the first update.
    EXPECT_TRUE(b.isNull(QStringLiteral("RoomID")));
    EXPECT_TRUE(b.isNull(QStringLiteral("ModifyID")));
    const QVariant journal = b.value(QStringLiteral("AccountVoucherID"));
    const QVariant bank = b.value(QStringLiteral("BRID"));
    ASSERT_FALSE(journal.isNull());
    ASSERT_FALSE(bank.isNull());
    const db::RecordSet j = voucher(journal);
    // PJ- followed by the bill's own number. The bank voucher has the same number, so VoucherNo
    // alone doesn't tell the two apart.
    EXPECT_EQ(j.text(QStringLiteral("VoucherNo")), QStringLiteral("PJ-1"));
    EXPECT_EQ(j.date(QStringLiteral("VoucherDate")), QDate(2026, 3, 4));
    EXPECT_EQ(j.text(QStringLiteral("Remarks")),
              QStringLiteral("Panel Hospital Bill Accounts Entry"));
    EXPECT_TRUE(j.flag(QStringLiteral("ReadOnly")));
    EXPECT_EQ(j.integer(QStringLiteral("SessionID")), kSession);
    EXPECT_EQ(j.integer(QStringLiteral("BusinessUnitID")), 1);
    const db::RecordSet k = voucher(bank);
    EXPECT_EQ(k.text(QStringLiteral("VoucherNo")), QStringLiteral("PJ-1"));
    EXPECT_EQ(k.date(QStringLiteral("VoucherDate")), QDate(2026, 3, 20));
    EXPECT_EQ(k.text(QStringLiteral("Remarks")),
              QStringLiteral("Panel Hospital Bill Bank Accounts Entry"));
    EXPECT_EQ(k.integer(QStringLiteral("BankAccountID")), kBank);
    EXPECT_EQ(lines(journal), QStringList{});
    EXPECT_EQ(lines(bank), QStringList{});
    expectLedgerSound();
}

// The claim, then the settlement on an edit: the same two vouchers, their lines rewritten.
TEST_F(PanelSaving, AClaimThenItsSettlementRewriteTheSameVouchers) {
    // With a claim and no gross there is one pair of lines: the company's receivable is debited
    // and the panel income credited with 1200.
    auto* f = typedBill(QStringLiteral("1200"), QString());
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    db::RecordSet b = newestBill();
    // Kept for the rest of the test, so that the later saves are measured against the vouchers of
    // the first one.
    const QVariant journal = b.value(QStringLiteral("AccountVoucherID"));
    const QVariant bank = b.value(QStringLiteral("BRID"));
    const QString patient = QStringLiteral("10-Ayesha Khan | 10");
    EXPECT_EQ(lines(journal), (QStringList{"120101 Dr 1200 | Claimed Bill of " + patient,
                                           "420001 Cr 1200 | Claimed Bill of " + patient}));
    EXPECT_EQ(lines(bank), QStringList{});
    expectLedgerSound();

    messages().answerYes();
    click(f->cmd_Edit);
    messages().clear();
    // Another apostrophe, this time in a value that also ends up inside a voucher line's remarks.
    typeOver(testsupport::field<QLineEdit>(f, "txt_CHQNo"), QStringLiteral("A'77"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), QStringLiteral("1000"));
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    b = newestBill();
    // Unchanged ids mean the update reused both headers; replacing them would break whatever
    // refers to the voucher id.
    EXPECT_EQ(b.value(QStringLiteral("AccountVoucherID")), journal);
    EXPECT_EQ(b.value(QStringLiteral("BRID")), bank);
    EXPECT_EQ(b.number(QStringLiteral("Debts")), 200);
    // Two lines and not four: the old lines are replaced when the voucher is written again, not
    // added to.
    EXPECT_EQ(lines(journal).size(), 2);
    // Tax is 110, net 890 and bad debts 1200 - 1000 = 200. Debits of 890 + 110 + 200 equal credits
    // of 1000 + 200, so the voucher balances. The two credits to 120101 clear the 1200 that the
    // journal voucher debited there.
    EXPECT_EQ(lines(bank), (QStringList{"130001 Dr 890 | Bank Deposit of CHQ#A'77 " + patient,
                                        "140001 Dr 110 | Tax Deduction of " + patient,
                                        "120101 Cr 1000 | Gross Receiving of " + patient,
                                        "520001 Dr 200 | Debts Deduction of " + patient,
                                        "120101 Cr 200 | Debts Deduction of " + patient}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    // The update leaves the number, the session and the user who raised the bill.
    EXPECT_EQ(b.integer(QStringLiteral("PanelVNo")), 1);
    EXPECT_EQ(b.integer(QStringLiteral("LoginID")), 1);
    EXPECT_EQ(b.integer(QStringLiteral("ModifyID")), 1);
    EXPECT_EQ(b.text(QStringLiteral("ModifyHostName")), QSysInfo::machineHostName());
    // The stamp can't be known exactly, so anything within a minute of now, earlier or later, is
    // accepted.
    EXPECT_LE(qAbs(db::toDateTime(b.value(QStringLiteral("ModifyDateTime")))
                       .secsTo(QDateTime::currentDateTime())),
              60);
    expectLedgerSound();

    // An amount back to 0 loses its lines.
    messages().answerYes();
    click(f->cmd_Edit);
    messages().clear();
    // The claim goes first again, so that the gross typed after it brings the bad debts to 0 - 0 =
    // 0 and their pair of lines goes too.
    typeOver(testsupport::field<QLineEdit>(f, "txt_Claimed"), QStringLiteral("0"));
    typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), QStringLiteral("0"));
    click(f->cmd_New);
    EXPECT_EQ(lines(journal), QStringList{});
    EXPECT_EQ(lines(bank), QStringList{});
    expectLedgerSound();
}

// Each line's account must be there; a bank voucher out of balance is refused too. Nothing is
// written and the entry stays.
TEST_F(PanelSaving, AMissingAccountOrAnUnbalancedBankVoucherRefusesTheSave) {
    // Each case spoils one thing in a bill that otherwise saves. A claim of 1200 with a gross of
    // 1000 has an amount for every kind of line (net 890, tax 110, bad debts 200), so each account
    // is really needed.
    const struct {
        const char* what;
        std::function<void(PanelBillForm*)> change;
        const char* message;
    } cases[] = {
        {"bank",
         [](PanelBillForm* f) {
             testsupport::field<ui::DataCombo>(f, "dbc_Bank")->setBoundText(QString());
         },
         "Posting Account Is Not Defined For: Bank Deposit A/c"},
        {"tax",
         [](PanelBillForm* f) {
             // Choosing some account isn't enough: a heading takes no postings and is refused with
             // the same message as an empty box.
             testsupport::field<ui::DataCombo>(f, "dbc_Tax")->setBoundText(QString::number(kBanks));
         }, // a heading
         "Posting Account Is Not Defined For: W.Holding Tax A/c"},
        {"income",
         [](PanelBillForm* f) {
             testsupport::field<ui::DataCombo>(f, "dbc_income")->setBoundText(QString());
         },
         "Posting Account Is Not Defined For: Panel income A/c"},
        {"debts",
         [](PanelBillForm* f) {
             testsupport::field<ui::DataCombo>(f, "dbc_Debts")->setBoundText(QString());
         },
         "Posting Account Is Not Defined For: Bad Debts A/c"},
        {"company",
         [](PanelBillForm* f) {
             // The account missing here is the company's own, so the message names the company and
             // not an account box.
             f->dbc_PanelCompany->setBoundText(QString::number(kOtherCompany));
         },
         "Posting Account Is Not Defined For: Zenith Mills"},
        {"balance",
         [](PanelBillForm* f) {
             // A tax of 1500 on a gross of 1000 leaves a net deposit of 1000 - 1500 = -500. All
             // the accounts are present, so the refusal comes from the balance check.
             typeOver(testsupport::field<QLineEdit>(f, "txt_Tax"), QStringLiteral("1500"));
         },
         "Panel Voucher Is Not Balanced. The Bill Is Not Saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* f = typedBill(QStringLiteral("1200"), QStringLiteral("1000"));
        // Applied after the amounts, since typing the gross would take a typed tax back to its
        // rate.
        c.change(f);
        messages().clear();
        click(f->cmd_New);
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
        // All three tables must be empty: a bill, a voucher header or a line left behind would
        // mean the refused save was partly written.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_Panelinfo")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
        messages().answerYes();
        click(f->cmd_Close);
        f->close();
    }
    // Nothing to post on a missing account: the save goes through.
    auto* f = typedBill(QStringLiteral("0"), QStringLiteral("0"));
    testsupport::field<ui::DataCombo>(f, "dbc_Bank")->setBoundText(QString());
    f->dbc_PanelCompany->setBoundText(QString::number(kOtherCompany));
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().texts(), QStringList{});
    EXPECT_EQ(newestBill().integer(QStringLiteral("PanelCompanyID")), kOtherCompany);
}

// A journal voucher stored without its bank voucher, and a voucher id whose voucher is gone:
// each gets a new header in the same save.
TEST_F(PanelSaving, AMissingVoucherIsWrittenAnew) {
    const qint64 gone = 9000;
    // An indoor bill with number 3. It points to a voucher id that has no row, and BRID isn't
    // given, so the two links are broken in different ways.
    const qint64 id = addBill(1, 3, kSession, QDate(2026, 3, 2),
                              QStringLiteral("BankID, TaxID, DebtsID, incomeID, AccountVoucherID"),
                              {kBank, kTaxAccount, kBadDebts, kIncome, gone});
    auto* g = open<frm_PanelInfo>();
    messages().answerYes();
    click(g->cmd_Edit);
    messages().clear();
    typeOver(testsupport::field<QLineEdit>(g, "txt_Claimed"), QStringLiteral("500"));
    typeOver(testsupport::field<QLineEdit>(g, "txt_Gross"), QStringLiteral("500"));
    click(g->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    const db::RecordSet b = bill(id);
    const QVariant journal = b.value(QStringLiteral("AccountVoucherID"));
    EXPECT_NE(journal.toLongLong(), gone);
    // The new header takes its number from the stored bill, 3, and doesn't start a new count.
    EXPECT_EQ(voucher(journal).text(QStringLiteral("VoucherNo")), QStringLiteral("PJ-3"));
    EXPECT_EQ(lines(journal).size(), 2);
    // A gross of 500 gives tax 55 and net 445. Claim and gross are equal, so bad debts are 0 and
    // their two lines are left out, leaving bank, tax and gross.
    EXPECT_EQ(lines(b.value(QStringLiteral("BRID"))).size(), 3);
    // The old id would still be in use if the lines had been written before the link was replaced.
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE VoucherID = ?"), {gone}),
        0);
    expectLedgerSound();
}

// The delete takes the bill's two vouchers with it; a bill raised by the discharge bill has none.
TEST_F(PanelSaving, DeleteRemovesTheBillAndItsVouchers) {
    auto* f = typedBill(QStringLiteral("1200"), QStringLiteral("1000"));
    click(f->cmd_New);
    // Added straight to the table and without vouchers, so it stands for the kind of bill that has
    // none to delete.
    const qint64 raised = addBill(0, 7);
    // The window is closed and opened again so that its list includes the bill just added.
    f->close();
    f = open<frm_PanelOPD>();
    EXPECT_EQ(f->navigation().currentKey, raised);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    // The first delete removed the bill without vouchers. The two vouchers still there belong to
    // the other bill and must not be touched.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_Panelinfo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_Panelinfo")), 0);
    // This time the bill had both links, so the two headers go, and their lines with them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")), 0);
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
}

// The entry number shown at New is a proposal: a bill another workstation stored meanwhile
// makes the save take the next one. The series is the type's.
TEST_F(PanelSaving, TheNumberIsTakenAtTheSaveInTheSeriesOfTheType) {
    auto* f = open<frm_PanelOPD>();
    startBill(f);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    // Stored after the window had already proposed number 1, so the save would produce a duplicate
    // if it trusted the number on screen.
    addBill(0, 1); // the other workstation's
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(newestBill().integer(QStringLiteral("PanelVNo")), 2);
    // The box is corrected to the number really stored, so the user doesn't go on quoting the
    // proposed one.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));

    // Read now, because newestBill looks at both types and will return the indoor bill after the
    // next save.
    const qint64 opdBill = newestBill().integer(QStringLiteral("PanelID"));

    // Saved as an indoor bill from the OPD window: numbered in the indoor series, listed there.
    addBill(1, 4);
    startBill(f);
    // Index 1 is the indoor type, stored as OPD = 1. It is switched after the entry was started,
    // when the window had proposed a number for an OPD bill.
    f->Cbo_OPD->setCurrentIndex(1);
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    const db::RecordSet b = newestBill();
    EXPECT_EQ(b.integer(QStringLiteral("OPD")), 1);
    EXPECT_EQ(b.integer(QStringLiteral("PanelVNo")), 5);
    // The bill just saved isn't in this window's list, so the window stands on an OPD bill, while
    // a newly opened indoor window stands on the new one.
    EXPECT_EQ(f->navigation().currentKey, opdBill); // the OPD window's newest bill
    auto* g = open<frm_PanelInfo>();
    EXPECT_EQ(g->navigation().currentKey, b.integer(QStringLiteral("PanelID")));
}

// The voucher print: the chosen voucher's lines, its title, the bill's date and the company.
TEST_F(PanelSaving, PrintShowsTheChosenVoucherOrSaysThereIsNoData) {
    auto* f = typedBill(QStringLiteral("1200"), QString());
    // The bill's date and the discharge date differ, so the printed 01-Mar-2026 can't have come
    // from the voucher, which is dated by the discharge.
    f->dtp_Date->setDate(QDate(2026, 3, 1));
    testsupport::field<QDateTimeEdit>(f, "dtp_DischargeDate")->setDate(QDate(2026, 3, 5));
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    // The doubled quote is SQL's way of writing one apostrophe. The name is changed after the save
    // to see that the print copes with it.
    conn().execute(QStringLiteral("UPDATE PanelCompany SET PanelCompanyName = 'Acme''s Textiles' "
                                  "WHERE PanelCompanyID = ?"),
                   {kCompany});
    // The open window loaded its company list earlier, so the shown name is changed to match the
    // table.
    f->dbc_PanelCompany->setItemText(f->dbc_PanelCompany->currentIndex(),
                                     QStringLiteral("Acme's Textiles"));

    // Style 1 is the bank voucher, which has no lines because no gross was typed.
    f->Cbo_PrintStyle->setCurrentIndex(1);
    click(f->cmd_Print);
    EXPECT_EQ(messages().texts(), QStringList{"No Data Found To Preview Report...."});
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(reportViewers().isEmpty());
    // The print button and the check box must be usable again even when the print ended without a
    // report.
    EXPECT_TRUE(f->cmd_Print->isEnabled());
    EXPECT_TRUE(f->chk_AutoPrint->isEnabled());

    f->Cbo_PrintStyle->setCurrentIndex(0);
    click(f->cmd_Print);
    const QList<frm_ReportViewer*> open = reportViewers();
    // An assertion that stops the test, because the lines below take the first viewer and would
    // fail on an empty list.
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open.first()->Temp.layoutName(), QStringLiteral("rpt_JournalVoucher"));
    const QString text = open.first()->Temp.text();
    // The company appears under its new name in the title, while the receivable keeps the
    // account's own title, which the rename didn't touch.
    for (const char* e :
         {"City Hospital", "Panel Journal Voucher", "As On Date : 01-Mar-2026", "PJ-1",
          "Panel Hospital Bill Accounts Entry *** Acme's Textiles", "Acme Textiles Receivable",
          "Panel Income", "Claimed Bill of 10-Ayesha Khan", "Main Road, Kavrel"})
        EXPECT_TRUE(text.contains(QLatin1String(e))) << e << "\n" << text.toStdString();
    delete open.first();
}

// Auto Print after a save prints the journal voucher, whatever style was chosen, and needs the
// right to print.
TEST_F(PanelSaving, AutoPrintAfterASavePrintsTheJournalVoucher) {
    // Set before typedBill opens the window, whose check box is expected to be ticked from the
    // start.
    gAutoPrint = true;
    QTemporaryDir dir;
    QStringList printed;
    // Takes the place of the printer choice: each print goes to its own PDF, numbered by the files
    // so far, so the first is voucher0.pdf. Returning true lets the print go ahead. It uses the
    // folder and the list by reference, so both are declared before it and outlive it.
    report::ScopedPrinterChooser printer([&](QPrinter& p) {
        printed << dir.filePath(QStringLiteral("voucher%1.pdf").arg(printed.size()));
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed.last());
        return true;
    });
    auto* f = typedBill(QStringLiteral("1200"), QString());
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    f->Cbo_PrintStyle->setCurrentIndex(1); // the bank voucher has no lines: it would print nothing
    click(f->cmd_New);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(printed.size(), 1);
    const QString text = testsupport::pdfText(printed.first());
    for (const char* e : {"Panel Journal Voucher", "PJ-1", "Claimed Bill of 10-Ayesha Khan"})
        EXPECT_TRUE(text.contains(QLatin1String(e))) << e << "\n" << text.toStdString();
    // The save put the style back to the journal voucher, and the box shows what was really
    // printed.
    EXPECT_EQ(f->Cbo_PrintStyle->currentIndex(), 0);
    f->close();

    // All the rights needed to save, but not the one to print. The window is opened after this,
    // and auto print is still switched on.
    grant(QStringLiteral("ADD NEW, EDIT, DELETE"));
    printed.clear();
    f = typedBill(QStringLiteral("300"), QString());
    click(f->cmd_New);
    // The printer choice was never reached, and no viewer was opened in place of the print.
    EXPECT_EQ(printed, QStringList{});
    EXPECT_TRUE(reportViewers().isEmpty());
}

} // namespace

namespace {

// An OPD bill for the patient, Claimed 1,000 and Save, then Gross 900 and Save (tax 99, net 801,
// bad debts 100): the claim and the settlement are the panel company's, whose account is 1,000
// after the claim and 0 after the settlement; the patient, who owes and paid nothing, owes
// nothing either time, and his hospital ledger lists none of the bill's seven lines.
TEST_F(PanelSaving, AClaimAndItsSettlementAreThePanelCompanysNeverThePatientsPayments) {
    const auto patientBalance = [this] {
        return conn()
            .scalar(QStringLiteral("SELECT Ending FROM vw_PatientCurrentBalance WHERE PatientID "
                                   "= ?"),
                    {kPatient})
            .toDouble();
    };
    // Debits less credits on the company's receivable. The sum over no lines is null, which
    // COALESCE turns into 0.
    const auto companyBalance = [this] {
        return conn()
            .scalar(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN DrOrCr = 'Dr' THEN Amount ELSE "
                                   "-Amount END), 0) FROM VoucherDetails WHERE AccountNo = ?"),
                    {kReceivable})
            .toDouble();
    };
    auto* f = typedBill(QStringLiteral("1000"), QString());
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(companyBalance(), 1000);
    EXPECT_EQ(patientBalance(), 0);

    messages().answerYes();
    click(f->cmd_Edit);
    messages().clear();
    // 11 percent of 900 is 99, so the tax typed next equals the computed one and net stays 900 -
    // 99 = 801.
    typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), QStringLiteral("900"));
    testsupport::field<QLineEdit>(f, "txt_Tax")->setFocus();
    typeOver(testsupport::field<QLineEdit>(f, "txt_Tax"), QStringLiteral("99"));
    click(f->cmd_New);
    ASSERT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(newestBill().number(QStringLiteral("Net")), 801);
    EXPECT_EQ(newestBill().number(QStringLiteral("Debts")), 100);
    // The claim debited 1000; the gross of 900 and the bad debts of 100 credit the same account,
    // which brings it to 0.
    EXPECT_EQ(companyBalance(), 0);
    EXPECT_EQ(patientBalance(), 0);

    // The voucher lines do carry the patient's id, so a filter on the patient alone would find
    // them. An empty result shows that the hospital ledger's statement leaves them out by itself.
    patients::LedgerFilters filters;
    filters.patientId = kPatient;
    const db::Statement ledger =
        patients::BuildReportSQL(patients::LedgerStyle::HospitalLedger, filters);
    EXPECT_EQ(conn().query(ledger.sql, ledger.params).recordCount(), 0);
}

} // namespace
