// The receivable and payable parties windows driven offscreen: New proposing the sector's next
// account number, Save's checks and the existing-account question, the party shown after Save,
// edits that move the party, the delete guards, the cash sale party, the doctor's share and
// visit account, the discontinued parties and the search window's choice.
#include "Eventually.h"
#include "OtherWorkstation.h"
#include "PartyFixture.h"
#include "SessionStart.h"
#include "WindowDriving.h"

#include "frame/NamedMasters.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "parties/PartyRecords.h"
#include "parties/PartyWindow.h"
#include "parties/Registration.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "search/frm_SearchWindowProducts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

using parties::PartyWindow;

// Tests choose a sector, press the buttons and compare the form, the grid and the tables. As in
// the party types window, cmd_New starts a record in browse mode and saves in new or edit mode, so
// two clicks with typing between them make a party. Several windows may be open in one test, and
// they stay in windows_ until the end.
class PartyWindows : public partytest::PartyTest {
protected:
    // The kind handed to the constructor decides whether this is the receivables or the payables
    // window. The window is activated and its events are run before the test goes on, so that
    // focus and keyboard input reach it.
    PartyWindow* open(const parties::PartyKind& kind) {
        auto* w = new PartyWindow(kind);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        QCoreApplication::processEvents();
        windows_ << w;
        return w;
    }
    void TearDown() override {
        // A window already destroyed leaves a null pointer in the list, and deleting null does
        // nothing. std::as_const keeps the loop from detaching the Qt list.
        for (const QPointer<PartyWindow>& w : std::as_const(windows_))
            delete w.data();
        PartyTest::TearDown();
    }
    static void chooseSector(PartyWindow* w, const QString& title) {
        const int i = w->dbc_Sector->findText(title);
        // The ASSERT leaves this helper alone, not the calling test. With an unknown title the
        // window stays on the sector it had and the test goes on with the failure recorded.
        ASSERT_GE(i, 0) << title.toStdString();
        w->dbc_Sector->setCurrentIndex(i);
    }
    static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // New in the sector, the name typed, Save.
    void saveNew(PartyWindow* w, const QString& sectorTitle, const QString& name) {
        // The sector comes before New, so the number proposed is already that of the sector
        // wanted. Nothing is checked here; callers look at the messages and the mode afterwards.
        chooseSector(w, sectorTitle);
        click(w->cmd_New);
        type(w->txt_Title, name);
        click(w->cmd_New);
    }
    // Gives 0 when no party has the title, which a later test uses to show that nothing was
    // written.
    qint64 partyId(const QString& title) {
        return value(QStringLiteral("SELECT PartyID FROM gen_PartiesInfo WHERE PartyTitle = ?"),
                     {title})
            .toLongLong();
    }
    // Reads the titles from column 2, starting at row 1 because row 0 holds the headings.
    static QStringList listed(PartyWindow* w) {
        QStringList names;
        for (int r = 1; r < w->Grid->rows(); ++r)
            names << w->Grid->textMatrix(r, 2);
        return names;
    }
    QList<QPointer<PartyWindow>> windows_;
};

// The names must be registered before a window can be created by name. These windows do not come
// from open(), so the test deletes them itself.
TEST_F(PartyWindows, EveryWindowIsRegisteredUnderItsName) {
    parties::registerWindows();
    for (const char* name : {"frm_PartiesInfo", "frm_PayablesInfo"}) {
        QWidget* w = frame::CreateRegisteredWindow(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), QString::fromLatin1(name));
        delete w;
    }
}

// Follows one party from the proposal to the stored row. The number moves with the sector while
// the record is new, and the values stored differ from those typed where the save tidies them.
TEST_F(PartyWindows, NewProposesTheSectorsNumberAndSaveShowsTheNewPartyWithItsAccount) {
    auto* w = open(parties::kReceivableKind);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Account Receiveables Information"));
    // The party type follows from the kind of window and is locked, so a receivables window cannot
    // store a party of another type.
    EXPECT_EQ(w->dbc_PartyType->currentText(), QStringLiteral("Receivable Parties"));
    EXPECT_FALSE(w->dbc_PartyType->isEnabled());
    EXPECT_EQ(w->dbc_Area->currentText(), QStringLiteral("General"));

    chooseSector(w, QStringLiteral("Clinics"));
    // Clinics has no party yet, so there is nothing to move to or to search for and those buttons
    // are off.
    EXPECT_EQ(status(*w), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(w->cmd_Next->isEnabled());
    EXPECT_FALSE(w->cmd_Search->isEnabled());
    click(w->cmd_New);
    EXPECT_EQ(w->FormMode(), PartyWindow::ModeNew);
    // With nothing under the control account the first number is the control account plus 1, that
    // is 130001. The party code is given the same number.
    EXPECT_EQ(w->txt_AccountNo->text(), QString::number(kClinicsControl + 1));
    EXPECT_EQ(w->txt_Code->text(), QString::number(kClinicsControl + 1));
    // While a party is entered its area is fixed but its sector may still change, which the steps
    // below make use of.
    EXPECT_FALSE(w->dbc_Area->isEnabled());
    EXPECT_TRUE(w->dbc_Sector->isEnabled());
    EXPECT_FALSE(w->txt_Code->isEnabled());
    // The values a new party starts with, gathered in one list so that a failure prints them side
    // by side.
    const QStringList defaults{testsupport::field<QLineEdit>(w, "txt_City")->text(),
                               testsupport::field<QLineEdit>(w, "txt_Country")->text(),
                               testsupport::field<QLineEdit>(w, "txt_NICNo")->text(),
                               testsupport::field<QLineEdit>(w, "txt_Mobile")->text(),
                               testsupport::field<QLineEdit>(w, "txt_Email")->text(),
                               testsupport::field<QLineEdit>(w, "txt_Phone")->text()};
    EXPECT_EQ(defaults, (QStringList{"Kavrel", "Pakistan", "71953", "0300", "@", ""}));
    EXPECT_EQ(w->dtp_Date->date(), gDailyDate);

    // Another sector while entering proposes its number; the party is saved there.
    chooseSector(w, QStringLiteral("Customers"));
    // The number is worked out again for the new sector. Going back to Clinics below must bring
    // the Clinics number back, as the stored code shows.
    EXPECT_EQ(w->txt_AccountNo->text(), QStringLiteral("120002"));
    chooseSector(w, QStringLiteral("Clinics"));
    type(w->txt_Title, QStringLiteral(" City Clinic "));
    testsupport::field<QPlainTextEdit>(w, "txt_Address")
        ->setPlainText(QStringLiteral("Main Road\r\nBlock 4"));
    // This text is not an entry of the list. The save of a new party drops it and stores an empty
    // business type, whereas an edit keeps such text, as the test of the moved party shows.
    w->dbc_Business->setEditText(QStringLiteral("Typed, not listed"));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();

    db::RecordSet p =
        row(QStringLiteral("SELECT * FROM gen_PartiesInfo WHERE PartyTitle = 'City Clinic'"));
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.integer(QStringLiteral("PartyCode")), kClinicsControl + 1);
    EXPECT_EQ(p.integer(QStringLiteral("SectorID")), clinics_);
    EXPECT_EQ(p.integer(QStringLiteral("PartyTypeID")), 1);
    // The line break in the address is stored as a single blank.
    EXPECT_EQ(p.text(QStringLiteral("Address")), QStringLiteral("Main Road Block 4"));
    EXPECT_EQ(p.text(QStringLiteral("BusinessType")), QString());
    EXPECT_EQ(p.text(QStringLiteral("City")), QStringLiteral("Kavrel"));
    EXPECT_EQ(db::toDate(p.value(QStringLiteral("HireDate"))), gDailyDate);
    // The account opened with the party carries the trimmed party name as its title.
    EXPECT_EQ(value(QStringLiteral("SELECT AccountTitle FROM Accounts WHERE AccountNo = ?"),
                    {kClinicsControl + 1})
                  .toString(),
              QStringLiteral("City Clinic"));
    // After the save the window shows the record as stored, so the blanks typed around the name
    // are gone from the box too.
    EXPECT_EQ(w->txt_Title->text(), QStringLiteral("City Clinic"));
    EXPECT_EQ(status(*w), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("City Clinic")});
}

// Each window proposes first a sector of its own kind, whose control account lies in its party
// type's branch (the payables' 200000, the receivables' 100000), however the titles sort: a
// first supplier is never opened under the receivables.
TEST_F(PartyWindows, EachWindowProposesASectorOfItsKindFirst) {
    // The kinds are held by reference, not copied. No sector is chosen by the loop: what the combo
    // shows right after opening is the thing tested.
    const struct {
        const parties::PartyKind& kind;
        const char* sector;
        qint64 account;
    } cases[] = {{parties::kPayableKind, "Consultants", kConsultantsControl + 1},
                 {parties::kReceivableKind, "Clinics", kClinicsControl + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sector);
        auto* w = open(c.kind);
        EXPECT_EQ(w->dbc_Sector->currentText(), QLatin1String(c.sector));
        // The window is left in new mode on purpose. The loop needs no more of it, and TearDown
        // deletes it.
        click(w->cmd_New);
        EXPECT_EQ(w->txt_AccountNo->text(), QString::number(c.account));
        // Every sector of the area is still offered.
        EXPECT_EQ(w->dbc_Sector->count(), 5);
    }
}

// The number is checked as well as the name, and each refusal comes without a question and leaves
// the form in new mode. The cases share one window and one database, and what a case arranges
// stays for those after it unless it is undone.
TEST_F(PartyWindows, SaveRefusesWhatCannotBeTheNewPartysNumberOrName) {
    // A control account of 0 gives the sector no branch to number in, so New has no code to
    // propose.
    const qint64 none = sector(QStringLiteral("Loose"), 1, 0);
    Q_UNUSED(none);
    // A payable party, while the window under test holds receivables. The name check must
    // therefore look across both kinds.
    party(QStringLiteral("ALI KHAN"), 2, consultants_, kConsultantsControl + 50,
          kConsultantsControl);
    auto* w = open(parties::kReceivableKind);

    struct Case {
        const char* name;
        const char* sector;
        // Run just before the sector is chosen and New is pressed, so the proposal already sees
        // what it changed.
        std::function<void()> arrange;
        const char* title;
        QString message;
    };
    // The second case takes number 9999 above the control account, 139999 for Clinics, which uses
    // up the range. The third deletes that account first, so 130001 is proposed again and meets a
    // party that already has it as its code. The last puts 120002 under 100000 instead of under
    // the Customers control account, so it cannot serve as a customer's account.
    const Case cases[] = {
        {"a sector without control account", "Loose", [] {}, "Somebody",
         QStringLiteral(" Please Enter The Party Code ")},
        {"the range full", "Clinics",
         [&] { detail(kClinicsControl + 9999, QStringLiteral("Last"), kClinicsControl); },
         "Somebody", parties::kNoFreeAccountNo},
        {"the code a payable party has", "Clinics",
         [&] {
             conn().execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"),
                            {kClinicsControl + 9999});
             party(QStringLiteral("Coded"), 2, consultants_, kClinicsControl + 1);
         },
         "Somebody", parties::kPartyCodeExists},
        {"a name in another case with blanks", "Customers", [] {}, " Ali Khan",
         parties::kPartyNameExists},
        {"an account of another kind", "Customers",
         [&] { detail(120002, QStringLiteral("Petty"), 100000); }, "Somebody",
         parties::kAccountUsedElsewhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        messages().clear();
        saveNew(w, QString::fromLatin1(c.sector), QString::fromLatin1(c.title));
        EXPECT_EQ(messages().lastText(), c.message);
        // None of these obstacles may be offered to the user as a Yes or No choice. No answer is
        // queued, so a question would show up here.
        EXPECT_EQ(messages().unansweredQuestions(), 0);
        EXPECT_EQ(w->FormMode(), PartyWindow::ModeNew);
        EXPECT_EQ(count(QStringLiteral(
                      "SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyTitle = 'Somebody'")),
                  0);
        // Drops the refused entry. The next case needs browse mode, where cmd_New starts a record
        // instead of saving this one again.
        messages().answerYes();
        click(w->cmd_Close);
        ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse);
    }
}

// The same entry is saved twice, first answered with No and then with Yes, to show that No leaves
// both the form and the tables ready for a second try.
TEST_F(PartyWindows, AFreeAccountThatAppearedAfterNewIsAttachedOnYesAndNoWritesNothing) {
    auto* w = open(parties::kReceivableKind);
    chooseSector(w, QStringLiteral("Clinics"));
    click(w->cmd_New);
    ASSERT_EQ(w->txt_AccountNo->text(), QString::number(kClinicsControl + 1));
    type(w->txt_Title, QStringLiteral("Late Clinic"));
    // Opened by the chart of accounts meanwhile: a Detail account under the control account.
    detail(kClinicsControl + 1, QStringLiteral("Opened Elsewhere"), kClinicsControl);

    // The question is the last message after No, so the save ended there and reported nothing
    // more.
    messages().answerNo();
    click(w->cmd_New);
    EXPECT_EQ(messages().messages().last().text, parties::kExistingAccountQuestion);
    EXPECT_EQ(w->FormMode(), PartyWindow::ModeNew);
    EXPECT_EQ(w->txt_Title->text(), QStringLiteral("Late Clinic"));
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyTitle = 'Late Clinic'")),
              0);

    // The name and the number are still in the form, so this click asks the same question about
    // the same account.
    messages().answerYes();
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyTitle = 'Late "
                                   "Clinic' AND AccountNo = ?"),
                    {kClinicsControl + 1}),
              1);
    // The account that was already there is used as it is: one row and no duplicate.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"),
                    {kClinicsControl + 1}),
              1);
    // Attaching an account adds no opening row for it. Such a row is made together with an account
    // that the save opens itself.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                    {kClinicsControl + 1}),
              0);
}

// Moving a party changes its sector and nothing in the chart but the title: the code, the account
// number and the account's parent stay those of the old sector.
TEST_F(PartyWindows, AnEditThatMovesThePartyKeepsItsCodeAndAccountAndRenamesTheAccount) {
    party(QStringLiteral("Mover"), 1, clinics_, kClinicsControl + 1, kClinicsControl);
    auto* w = open(parties::kReceivableKind);
    chooseSector(w, QStringLiteral("Clinics"));
    // The edit works on the record shown, so the test makes sure that choosing the sector has
    // brought up the right party.
    ASSERT_EQ(w->txt_Title->text(), QStringLiteral("Mover"));
    messages().answerYes();
    click(w->cmd_Edit);
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeEdit);
    chooseSector(w, QStringLiteral("Customers"));
    EXPECT_EQ(w->txt_AccountNo->text(), QString::number(kClinicsControl + 1)); // nothing proposed
    type(w->txt_Title, QStringLiteral("Moved"));
    w->dbc_Business->setEditText(QStringLiteral("Typed"));
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet p =
        row(QStringLiteral("SELECT * FROM gen_PartiesInfo WHERE PartyTitle = 'Moved'"));
    // Sector 1 is Customers, the sector chosen during the edit.
    EXPECT_EQ(p.integer(QStringLiteral("SectorID")), 1);
    EXPECT_EQ(p.integer(QStringLiteral("PartyCode")), kClinicsControl + 1);
    EXPECT_EQ(p.integer(QStringLiteral("AccountNo")), kClinicsControl + 1);
    // Unlisted text in the business box is kept by an update, unlike the save of a new party.
    EXPECT_EQ(p.text(QStringLiteral("BusinessType")), QStringLiteral("Typed"));
    db::RecordSet a =
        row(QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = ?"), {kClinicsControl + 1});
    EXPECT_EQ(a.text(QStringLiteral("AccountTitle")), QStringLiteral("Moved"));
    // The account stays under the Clinics control account although its party now belongs to
    // Customers.
    EXPECT_EQ(a.integer(QStringLiteral("ParentAccount")), kClinicsControl);
    // The window shows the party where it now is.
    EXPECT_EQ(w->txt_Title->text(), QStringLiteral("Moved"));
    EXPECT_TRUE(listed(w).contains(QStringLiteral("Moved")));

    // The update's name check: another party's name refused, its own accepted.
    messages().answerYes();
    click(w->cmd_Edit);
    // Differs from the stored name in case alone and must still count as taken.
    type(w->txt_Title, QStringLiteral("net cash sale"));
    click(w->cmd_New);
    // Updates have a refusal text of their own, separate from the one for new parties. The form
    // stays in edit mode, so the next name can be typed straight away.
    EXPECT_EQ(messages().lastText(), parties::kPartyNameExistsUpdate);
    // The party's own name in another case. The check has to leave out the record being edited, or
    // no party could change the case of its name.
    type(w->txt_Title, QStringLiteral("MOVED"));
    click(w->cmd_New);
    EXPECT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();
}

// All three obstacles are set up at once and then lifted one by one. Each message shows which
// guard comes next: receipts, then voucher lines, then the opening balance.
TEST_F(PartyWindows, DeleteGuardsComeInOrderAndADeleteTakesTheZeroOpeningRow) {
    const qint64 id =
        party(QStringLiteral("Guarded"), 1, clinics_, kClinicsControl + 1, kClinicsControl);
    auto* w = open(parties::kReceivableKind);
    chooseSector(w, QStringLiteral("Clinics"));
    ASSERT_EQ(w->txt_Title->text(), QStringLiteral("Guarded"));

    // The party already has an opening row, which this gives an amount of 10. A row of zero would
    // not stop the delete, as the end of the test shows.
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 10 WHERE AccountNo = ?"),
                   {kClinicsControl + 1});
    const qint64 voucher = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO Voucher (VoucherNo, VoucherDate, SessionID) VALUES ('JV-1', ?, 1)"),
        {gDailyDate}, QStringLiteral("VoucherID"));
    conn().execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                  "DrOrCr) VALUES (?, ?, 5, 'Dr')"),
                   {voucher, kClinicsControl + 1});
    conn().execute(QStringLiteral("INSERT INTO data_ReceiptsInfo (PartyID) VALUES (?)"), {id});
    // lift removes the obstacle reported by the step before, so the first step lifts nothing. The
    // account number in the last text is the Clinics control account plus 1.
    const struct {
        std::function<void()> lift;
        QString message;
    } steps[] = {
        {[] {}, QStringLiteral("\r\nThis Party is Used in Receipt Book Vouchers...")},
        {[&] { conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo")); },
         parties::kAccountInVouchers},
        {[&] { conn().execute(QStringLiteral("DELETE FROM VoucherDetails")); },
         QStringLiteral("Information.....!  This Party Account (130001 - Guarded)  Have Some "
                        "Opening Balance. So! Please "
                        "First Delete its Opening Balance from Accounts Opening Balances Form and "
                        "Then Try Again Later..... ")},
    };
    for (const auto& s : steps) {
        s.lift();
        messages().clear();
        click(w->cmd_Delete);
        // Exactly one message means that the refusal came without a question before it.
        ASSERT_EQ(messages().messages().size(), 1u);
        // Both sides are trimmed, so the line breaks and blanks around the texts do not count; the
        // wording between them does.
        EXPECT_EQ(messages().lastText().trimmed(), s.message.trimmed());
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    }
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));

    // With the balance at zero the row remains but no longer blocks. The delete must then remove
    // the party, its account and this row.
    conn().execute(QStringLiteral("UPDATE SessionBalances SET OpeningBal = 0"));
    messages().answerYes();
    click(w->cmd_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyID = ?"), {id}),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"),
                    {kClinicsControl + 1}),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ?"),
                    {kClinicsControl + 1}),
              0);
    EXPECT_EQ(status(*w), QStringLiteral("Record(s) : 0/0"));
    // The sector is empty again, so there is no record left to edit.
    EXPECT_FALSE(w->cmd_Edit->isEnabled());
}

// A voucher line another workstation saves on the party's account while the party is deleted:
// the delete takes the account's lock before it counts the lines, waits for the save, finds its
// line and keeps the party and the account. 20 times over.
TEST_F(PartyWindows, AVoucherLineSavedOnTheAccountDuringTheDeleteKeepsTheParty) {
    auto* w = open(parties::kReceivableKind);
    chooseSector(w, QStringLiteral("Clinics"));
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE(run);
        // A refused delete leaves the party and the account in place, so each run takes the next
        // number: 130001 in the first run, 130020 in the last.
        const qint64 account = kClinicsControl + run;
        const qint64 id =
            party(QStringLiteral("Guarded %1").arg(run), 1, clinics_, account, kClinicsControl);
        w->ShowKey(id);
        ASSERT_EQ(w->navigation().currentKey, id);
        messages().clear();
        // Ready for the delete's question. Without it an unanswered question could end the delete
        // and the party would be kept for the wrong reason.
        messages().answerYes();
        // The first function writes on a second connection and the second clicks Delete in this
        // window. The writer holds the account before it inserts the line, so the two sides meet
        // at the same lock; without that hold the delete could count the lines before the new one
        // is visible.
        const QString other = testsupport::actAfterAnotherWrites(
            conn(),
            [&](db::Connection& c) {
                // As a voucher's save names the account on a line: held, then written.
                frame::HoldNamedMasters(c,
                                        {{QStringLiteral("Accounts"), QStringLiteral("AccountNo"),
                                          account, QStringLiteral("account"), QString()}});
                // Inserted after the hold, in the order a real voucher save uses, so the line is
                // already covered by the lock when it is written.
                const qint64 voucher = c.insertReturningId(
                    QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate, SessionID) "
                                   "VALUES (?, ?, 1)"),
                    {QStringLiteral("JV-%1").arg(run), gDailyDate}, QStringLiteral("VoucherID"));
                c.execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, "
                                         "Amount, DrOrCr) VALUES (?, ?, 5, 'Dr')"),
                          {voucher, account});
            },
            [&] { click(w->cmd_Delete); });
        // An empty text means that the other writer finished without an error, so the line was
        // really there to be found.
        EXPECT_EQ(other, QString());
        // The refusal is the ordinary one for an account with voucher lines, the same as if the
        // line had been saved long before.
        EXPECT_EQ(messages().lastText(), parties::kAccountInVouchers);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyID = ?"), {id}),
            1);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ?"), {account}),
            1);
    }
}

// The receivables window recognises the cash sale party in two ways: by its title, whatever the
// case and outer blanks, or by gCashPartyID. The two parties below test one way each.
TEST_F(PartyWindows,
       TheCashSalePartyCanBeNeitherEditedNorDeletedHereButThePayablesWindowHasNoSuchRule) {
    const qint64 other =
        party(QStringLiteral("Walk-in Counter"), 1, clinics_, kClinicsControl + 2, kClinicsControl);
    const qint64 named =
        party(QStringLiteral("net Cash sale "), 1, clinics_, kClinicsControl + 1, kClinicsControl);
    auto* w = open(parties::kReceivableKind);
    chooseSector(w, QStringLiteral("Clinics"));
    for (const qint64 id : {named, other}) {
        // For the party with the cash sale title the global points to party 1, so the title is
        // what must match. For Walk-in Counter it holds that party's own number, and the title
        // gives nothing away.
        gCashPartyID = id == other ? other : 1;
        w->ShowKey(id);
        messages().clear();
        click(w->cmd_Edit);
        EXPECT_EQ(messages().lastText(), QStringLiteral("Can Not Edit the NET CASH SALE PARTY."))
            << id;
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Edit Validation"));
        EXPECT_EQ(w->FormMode(), PartyWindow::ModeBrowse);
        // No Yes is queued for the edit or the delete, because the refusal has to come before any
        // question.
        click(w->cmd_Delete);
        EXPECT_EQ(messages().lastText(), QStringLiteral("Can Not Deltete the NET CASH SALE PARTY."))
            << id;
        EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Validation"));
    }
    // Both parties are still there after two attempts at deleting them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PartiesInfo WHERE PartyID IN (?, ?)"),
                    {named, other}),
              2);

    // The payables window edits a payable party of that name like any other.
    party(QStringLiteral("NET CASH SALE SUPPLIER"), 2, consultants_, kConsultantsControl + 1,
          kConsultantsControl);
    // Changes the title in the party row alone, after the party has been stored under a longer
    // name.
    conn().execute(
        QStringLiteral(
            "UPDATE gen_PartiesInfo SET PartyTitle = 'Net Cash Sale' WHERE PartyTitle = ?"),
        {QStringLiteral("NET CASH SALE SUPPLIER")});
    auto* p = open(parties::kPayableKind);
    chooseSector(p, QStringLiteral("Consultants"));
    messages().clear();
    messages().answerYes();
    // The edit must start, although the title matches the cash sale name apart from its case.
    click(p->cmd_Edit);
    EXPECT_EQ(p->FormMode(), PartyWindow::ModeEdit);
}

// The first part covers the range of the share: blank is stored as 0, 12.5 as it is, and 150 is
// refused. The second part shows that an update does not lose a visit account which the list no
// longer offers.
TEST_F(PartyWindows, ThePayablesWindowStoresTheDoctorsShareAndKeepsAVisitAccountNoLongerListed) {
    auto* w = open(parties::kPayableKind);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Account Payables Information"));
    const struct {
        const char* typed;
        bool saved;
        double stored;
    } cases[] = {{"", true, 0}, {"12.5", true, 12.5}, {"150", false, 0}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Counts up with the cases, so the party named Dr. Share 2 is the one with 12.5 that the
        // second part uses.
        const QString name = QStringLiteral("Dr. Share %1").arg(++n);
        chooseSector(w, QStringLiteral("Consultants"));
        click(w->cmd_New);
        type(w->txt_Title, name);
        type(w->txt_DrPercent, QString::fromLatin1(c.typed));
        click(w->cmd_New);
        if (!c.saved) {
            EXPECT_EQ(messages().lastText(), parties::kDrPercentTooHigh);
            EXPECT_EQ(w->FormMode(), PartyWindow::ModeNew);
            // The refused entry is dropped so that the window is back in browse mode for what
            // follows.
            messages().answerYes();
            click(w->cmd_Close);
            continue;
        }
        ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();
        EXPECT_DOUBLE_EQ(
            value(QStringLiteral("SELECT DrPercent FROM gen_PartiesInfo WHERE PartyTitle = ?"),
                  {name})
                .toDouble(),
            c.stored);
        EXPECT_EQ(w->txt_Title->text(), name);
    }

    // A visit account that is no longer an active Detail account: shown as none, kept by an update.
    detail(400001, QStringLiteral("Visits"), 400000);
    conn().execute(QStringLiteral(
        "UPDATE gen_PartiesInfo SET DrVisitAccount = 400001 WHERE PartyTitle = 'Dr. Share 2'"));
    conn().execute(QStringLiteral("UPDATE Accounts SET Discontinue = 1 WHERE AccountNo = 400001"));
    // The visit account was set directly in the tables, so the party is shown again to bring the
    // stored values into the form.
    w->ShowKey(partyId(QStringLiteral("Dr. Share 2")));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(w, "dbc_VisitAccount")->hasChoice());
    EXPECT_EQ(w->txt_DrPercent->text(), QStringLiteral("12.5"));
    messages().answerYes();
    click(w->cmd_Edit);
    // Saves without touching the visit account. The empty combo must not be written back as no
    // account.
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();
    // 400001 survives the update although the combo had no entry for it.
    EXPECT_EQ(
        value(QStringLiteral(
                  "SELECT DrVisitAccount FROM gen_PartiesInfo WHERE PartyTitle = 'Dr. Share 2'"))
            .toLongLong(),
        400001);
}

// Both sectors get one active and one discontinued party, marked by the final 1. The record count
// and the grid are checked separately, because the payables window treats them differently.
TEST_F(PartyWindows, DiscontinuedPartiesAreNavigatedOnlyByThePayablesWindowAndListedByNeither) {
    party(QStringLiteral("Active Clinic"), 1, clinics_, kClinicsControl + 1, kClinicsControl);
    party(QStringLiteral("Closed Clinic"), 1, clinics_, kClinicsControl + 2, kClinicsControl, 1);
    party(QStringLiteral("Active Doctor"), 2, consultants_, kConsultantsControl + 1,
          kConsultantsControl);
    party(QStringLiteral("Retired Doctor"), 2, consultants_, kConsultantsControl + 2,
          kConsultantsControl, 1);

    auto* r = open(parties::kReceivableKind);
    chooseSector(r, QStringLiteral("Clinics"));
    EXPECT_EQ(r->txt_Title->text(), QStringLiteral("Active Clinic"));
    // The discontinued clinic is left out of the receivables' count, so it cannot be reached with
    // the navigation buttons either.
    EXPECT_EQ(status(*r), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(listed(r), QStringList{QStringLiteral("Active Clinic")});

    auto* p = open(parties::kPayableKind);
    chooseSector(p, QStringLiteral("Consultants"));
    // The payables window opens the sector on its last party, and here that is the discontinued
    // one.
    EXPECT_EQ(p->txt_Title->text(), QStringLiteral("Retired Doctor"));
    EXPECT_TRUE(testsupport::field<QCheckBox>(p, "chk_discontinue")->isChecked());
    EXPECT_EQ(status(*p), QStringLiteral("Record(s) : 2/2"));
    // Two records can be navigated but only the active one is listed, so the grid may hold fewer
    // rows than the status counts.
    EXPECT_EQ(listed(p), QStringList{QStringLiteral("Active Doctor")});
    click(p->cmd_First);
    EXPECT_EQ(p->txt_Title->text(), QStringLiteral("Active Doctor"));
}

// The party chosen lies in another area and sector than the one shown. The window has to switch
// both combos and reload the list, not just fill the form.
TEST_F(PartyWindows, TheSearchWindowsChoiceIsShownWithItsAreaAndSectorChosen) {
    const qint64 east = conn().insertReturningId(
        QStringLiteral(
            "INSERT INTO gen_AreaInfo (AreaTitle, RegionID, Discontinue) VALUES ('East', 1, 0)"),
        {}, QStringLiteral("AreaID"));
    const qint64 eastSector = sector(QStringLiteral("East Doctors"), east, kConsultantsControl);
    party(QStringLiteral("Far Doctor"), 2, eastSector, kConsultantsControl + 1,
          kConsultantsControl);
    // Moves the party into the area of its sector. The window takes the area from the party's
    // data, so the two have to agree.
    conn().execute(
        QStringLiteral("UPDATE gen_PartiesInfo SET AreaID = ? WHERE PartyTitle = 'Far Doctor'"),
        {east});
    party(QStringLiteral("Near Doctor"), 2, consultants_, kConsultantsControl + 2,
          kConsultantsControl);

    auto* w = open(parties::kPayableKind);
    EXPECT_EQ(w->dbc_Area->currentText(), QStringLiteral("East")); // the first area by title
    // Leaves East on purpose, so that the way back to it can come only from the search window's
    // choice.
    w->dbc_Area->setCurrentIndex(w->dbc_Area->findText(QStringLiteral("General")));
    chooseSector(w, QStringLiteral("Consultants"));
    ASSERT_EQ(w->txt_Title->text(), QStringLiteral("Near Doctor"));
    click(w->cmd_Search);
    // The search window is a separate top-level window, so it is looked for among the
    // application's windows, and hidden ones are passed over.
    search::frm_SearchWindowProducts* s = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<search::frm_SearchWindowProducts*>(top);
            found && found->isVisible())
            s = found;
    ASSERT_NE(s, nullptr);
    // The party window is locked while the search is open and must be released once a choice is
    // made.
    EXPECT_FALSE(w->isEnabled());
    // The rows are read only after Show has been pressed.
    QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("cmd_Show")), Qt::LeftButton);
    auto* g = s->findChild<ui::FlexGrid*>(QStringLiteral("Grid"));
    ASSERT_NE(g, nullptr);
    // 0 is the heading row and here means not found, which the ASSERT below catches before
    // anything is clicked.
    int row = 0;
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 2) == QLatin1String("Far Doctor"))
            row = r;
    ASSERT_GT(row, 0);
    // textMatrix counts the headings as row 0, while item() counts from the first data row. A
    // party found in row 3 is therefore item row 2.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                      g->visualItemRect(g->item(row - 1, 2)).center());
    EXPECT_TRUE(w->isEnabled());
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
    // The choice may reach the window after further events, so this check waits for the name
    // instead of reading it once. The checks below rely on that wait.
    EXPECT_EVENTUALLY_EQ(w->txt_Title->text(), QStringLiteral("Far Doctor"));
    EXPECT_EQ(w->dbc_Area->currentText(), QStringLiteral("East"));
    EXPECT_EQ(w->dbc_Sector->currentText(), QStringLiteral("East Doctors"));
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("Far Doctor")});
}

} // namespace

namespace {

// The clerk's Enter through a new payable party: the sector typed by its start ("Sup" chooses
// the suppliers and proposes their next account number), Show In, then the name before any check
// box, the address and the rest, the blank optional visit account passed, the remarks and Save,
// which Enter presses. The party stored is the one typed.
TEST_F(PartyWindows, EnterWalksANewPayablePartyFromItsTypedSectorToSaved) {
    // Everything after New goes through the keyboard. The names of the boxes passed are gathered
    // in path, so the test fixes the order of the fields as well as the record saved.
    auto* w = open(parties::kPayableKind);
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeNew);
    QCoreApplication::processEvents();
    // The walk starts wherever New puts the focus. The events are run first so that the focus has
    // settled.
    ASSERT_EQ(QApplication::focusWidget(), w->dbc_Sector);
    QStringList path;
    path << testsupport::typeAndEnter(QStringLiteral("Sup"));
    EXPECT_EQ(w->dbc_Sector->currentText(), QStringLiteral("Suppliers"));
    EXPECT_EQ(w->txt_AccountNo->text(), QStringLiteral("210001"));
    EXPECT_EQ(w->txt_Code->text(), QStringLiteral("210001"));
    // Text for the boxes that get some, by object name. A box not named here is passed with Enter
    // alone and keeps its default.
    const std::map<QString, QString> typed{{"txt_Title", "Medico Supplies"},
                                           {"txt_Address", "Mall Road"},
                                           {"txt_DrPercent", "12.5"},
                                           {"txt_Notes", "Weekly orders"}};
    // Ends when Enter on cmd_New has saved and the mode changes. The limit of 20 stops the test
    // from looping for ever if the focus goes round without reaching the button.
    for (int i = 0; i < 20 && w->FormMode() == PartyWindow::ModeNew; ++i) {
        const QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        const auto t = typed.find(at->objectName());
        path << testsupport::typeAndEnter(t == typed.end() ? QString() : t->second);
    }
    // Just the start and the end of the path are fixed, so a field added in the middle does not
    // break the test.
    EXPECT_EQ(path.mid(0, 3), QStringList({"dbc_Sector", "Cbo_ShowIn", "txt_Title"}));
    EXPECT_EQ(path.mid(path.size() - 3), QStringList({"dbc_VisitAccount", "txt_Notes", "cmd_New"}));
    EXPECT_FALSE(path.contains(QStringLiteral("chk_discontinue")));
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();
    // A plain entry goes through without a single message, neither a question nor a notice.
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('|').toStdString();
    const db::RecordSet p =
        row(QStringLiteral("SELECT * FROM gen_PartiesInfo WHERE PartyTitle = 'Medico Supplies'"));
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.integer(QStringLiteral("SectorID")), 2);
    EXPECT_EQ(p.integer(QStringLiteral("PartyCode")), 210001);
    EXPECT_EQ(p.text(QStringLiteral("Address")), QStringLiteral("Mall Road"));
    EXPECT_EQ(p.number(QStringLiteral("DrPercent")), 12.5);
    // A visit account passed blank is stored as NULL, not as account 0.
    EXPECT_TRUE(p.isNull(QStringLiteral("DrVisitAccount")));
    EXPECT_EQ(p.text(QStringLiteral("Remarks")), QStringLiteral("Weekly orders"));
    EXPECT_EQ(p.integer(QStringLiteral("Discontinue")), 0);
}

// A party typed in New on a workstation whose session another workstation has closed meanwhile:
// its Save is refused in words with nothing written (no party, account or opening row), the
// settings are loaded again, and the next Save opens the party with its opening row in the
// current session alone.
TEST_F(PartyWindows, ANewPartyAfterAStartElsewhereOpensInTheCurrentSession) {
    // The first session is kept by number, because it is closed further down and the test then has
    // to prove that no opening row was written to it.
    const qint64 closed =
        testsupport::openWorkingDay(conn(), {.date = gDailyDate, .title = QStringLiteral("2024")})
            .session;
    testsupport::sessionKeysAfterStored(conn());
    auto* w = open(parties::kReceivableKind);
    chooseSector(w, QStringLiteral("Clinics"));
    click(w->cmd_New);
    type(w->txt_Title, QStringLiteral("City Clinic"));
    // The other workstation acts after the name has been typed and before Save, so this window
    // still works with the session it started in.
    const qint64 current = testsupport::startSessionElsewhere(conn(), QStringLiteral("2025"),
                                                              QDate(2024, 1, 1), closed);
    messages().clear();
    click(w->cmd_New);
    EXPECT_EQ(messages().lastText(),
              testsupport::closedSessionNewRecord(QStringLiteral("2024"), QStringLiteral("2025")));
    // The entry stays in the form, so the user can save again without typing it a second time.
    EXPECT_EQ(w->FormMode(), PartyWindow::ModeNew);
    EXPECT_EQ(partyId(QStringLiteral("City Clinic")), 0);
    // The refusal also moves this workstation to the new session. Without that the second save
    // would be refused like the first.
    EXPECT_EQ(gCurrentSessionID, current);
    // Shared by the three checks below, with the session as a parameter, so the closed and the
    // current session are counted in the same way.
    const QString openingRows = QStringLiteral(
        "SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ? AND SessionID = ?");
    EXPECT_EQ(value(openingRows, {kClinicsControl + 1, closed}).toInt(), 0);
    // The second save has no message to answer and no field to fill in again.
    click(w->cmd_New);
    ASSERT_EQ(w->FormMode(), PartyWindow::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_NE(partyId(QStringLiteral("City Clinic")), 0);
    // Counted again after the successful save: the opening row belongs to the current session and
    // the closed one must still have none.
    EXPECT_EQ(value(openingRows, {kClinicsControl + 1, closed}).toInt(), 0);
    EXPECT_EQ(value(openingRows, {kClinicsControl + 1, current}).toInt(), 1);
}

} // namespace
