// The two panel bill windows driven offscreen: the first activation's checks, the bills each
// variant lists, finds and numbers, the fields as a bill shows them and as New leaves them, the
// edit lock, the rights of each window's own menu item, the tab order and the patient look-up.
#include "PanelFixture.h"
#include "WindowDriving.h"

#include "platform/db/Transaction.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>

using panels::frm_PanelInfo;
using panels::frm_PanelOPD;
using panels::PanelBillForm;

namespace {

// Drives real panel bill windows against a test database and compares their widgets, messages and
// navigation state with expected values. Rows, rights and settings are usually written before a
// window opens, because much of what is checked is read at opening. Clicks on the window's buttons
// then move through bills, start a new one or cancel it, and the results are read straight back.
// The first argument of addBill picks the kind of bill: 0 is listed by frm_PanelOPD, while 1 (In
// Door) and 2 (Swap Bill) are listed by frm_PanelInfo. The second argument is the voucher number.
class PanelWindow : public PanelFixture {
protected:
    // Gathers eleven boxes in a fixed order, so one list comparison covers them and a failure
    // shows by its position which box differs. A box added here also changes the count of eleven
    // that the cleared bill is compared with.
    static QStringList amountTexts(const PanelBillForm* f) {
        QStringList out;
        for (const QLineEdit* box : {testsupport::field<QLineEdit>(f, "txt_TotalBill"),
                                     testsupport::field<QLineEdit>(f, "txt_Advance"),
                                     testsupport::field<QLineEdit>(f, "txt_NetBill"),
                                     testsupport::field<QLineEdit>(f, "txt_Claimed"),
                                     testsupport::field<QLineEdit>(f, "txt_Gross"),
                                     testsupport::field<QLineEdit>(f, "txt_Tax"),
                                     testsupport::field<QLineEdit>(f, "txt_Debts"),
                                     testsupport::field<QLineEdit>(f, "txt_Net"),
                                     testsupport::field<QLineEdit>(f, "txt_Share1"),
                                     testsupport::field<QLineEdit>(f, "txt_Share2"),
                                     testsupport::field<QLineEdit>(f, "txt_Share3")})
            out << box->text();
        return out;
    }
};

// Nothing puts the deleted rows back between rounds: the second round runs with two tables empty
// and the third with all three, yet a single message is expected in each. The order of the cases
// therefore matters, since the table emptied last must be the one the window reports ahead of
// those already empty.
TEST_F(PanelWindow, PrerequisitesInOrderEachAloneAndTheWindowCloses) {
    const struct {
        const char* table;
        const char* message;
    } cases[] = {
        {"gen_PartiesInfo", "No Account No is  Defined. Please First Make At least One Account."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        owner().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        // The whole list of messages is compared below, so one left over from the previous round
        // would fail the comparison.
        messages().clear();
        // A QPointer turns null when its object is destroyed, so a window that deletes itself
        // while closing leaves no dangling pointer for the closedItself check.
        QPointer<frm_PanelInfo> f = new frm_PanelInfo();
        opened << f.data();
        // The messages are read directly after this call with no event processing in between, so
        // the checks have to run inside show().
        f->show();
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(messages().messages().last().title, ui::productName()); // no title of its own
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
        EXPECT_TRUE(testsupport::closedItself(f));
    }
}

// Covers both ends of a bill's life without a stored OPD bill: first the cleared display, then
// what New fills in and what it leaves as chosen. The indoor window is opened last, to show that
// the bill the OPD window left out is listed there.
TEST_F(PanelWindow, AVariantWithoutBillsShowsTheClearedBillAndNewCarriesTheKeptLists) {
    addBill(1, 4); // an indoor bill: never an OPD window's
    auto* f = open<frm_PanelOPD>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Panel OPD Bills Information"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lbl_Caption"))->text(),
              QStringLiteral("Panel OPD Bills Information"));
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    // Eleven zeros, one for each box that amountTexts reads. A cleared bill shows 0, whereas a
    // stored bill with a null amount shows an empty box.
    EXPECT_EQ(amountTexts(f), QStringList(11, QStringLiteral("0")));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Consultation")->text(), QStringLiteral("0"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CHQNo")->text(), QStringLiteral("0"));
    // The four dates of a cleared bill start at today, not at an empty or minimum date.
    for (const QDateTimeEdit* d :
         {f->dtp_Date, testsupport::field<QDateTimeEdit>(f, "dtp_DischargeDate"),
          testsupport::field<QDateTimeEdit>(f, "dtp_SubmitDate"),
          testsupport::field<QDateTimeEdit>(f, "dtp_CHQDate")})
        EXPECT_EQ(d->date(), QDate::currentDate()) << d->objectName().toStdString();
    EXPECT_EQ(f->Cbo_OPD->currentText(), QStringLiteral("OPD"));
    EXPECT_EQ(testsupport::field<QComboBox>(f, "Cbo_Retired")->currentText(),
              QStringLiteral("Retired"));
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("A/c Voucher"));
    EXPECT_EQ(f->dbc_Session->BoundText(), QString::number(kSession));
    EXPECT_EQ(f->dbc_PanelCompany->currentText(),
              QStringLiteral("Acme Textiles")); // the first by name
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Bank")->currentText(),
              QStringLiteral("HBL Main")); // the first bank by title
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Tax")->hasChoice());
    // These four need no bill on display, so they stay usable with an empty list. The seven
    // buttons after them act on or move between bills and have to be disabled.
    for (QPushButton* b : {f->cmd_New, f->cmd_Search, f->cmd_Close, f->cmd_GO})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (QPushButton* b : {f->cmd_First, f->cmd_Previous, f->cmd_Next, f->cmd_Last, f->cmd_Edit,
                           f->cmd_Delete, f->cmd_Print})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    // Chosen on the bill shown before (here: none shown), the kept lists stay for the new bill.
    testsupport::field<ui::DataCombo>(f, "dbc_Bank")->setBoundText(QString::number(kOtherBank));
    testsupport::field<ui::DataCombo>(f, "dbc_Tax")->setBoundText(QString::number(kTaxAccount));
    f->dbc_PanelCompany->setBoundText(QString::number(kOtherCompany));
    testsupport::field<ui::DataCombo>(f, "dbc_Shift")->setBoundText(QStringLiteral("2"));
    click(f->cmd_New);
    // The bill being entered already counts as a record, so 0/0 becomes 1/1 before anything is
    // saved.
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1")); // the indoor series has its own numbers
    // The remark is built from the number New has just assigned, so it depends on the numbering
    // having run first.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Remarks")->text(),
              QStringLiteral("Panel Entry V.No. 1"));
    // These four comparisons use values that were picked by hand before New. The bank and company
    // differ from the defaults checked earlier, so a New that reset those lists would be caught.
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Bank")->BoundText(),
              QString::number(kOtherBank));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Tax")->BoundText(),
              QString::number(kTaxAccount));
    EXPECT_EQ(f->dbc_PanelCompany->BoundText(), QString::number(kOtherCompany));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Shift")->BoundText(), QStringLiteral("2"));
    EXPECT_EQ(QApplication::focusWidget(), f->dtp_Date);
    // The session and the number are settled by New itself, so both stay locked while the bill is
    // being entered.
    EXPECT_FALSE(f->dbc_Session->isEnabled());
    EXPECT_FALSE(f->txt_VNo->isEnabled());
    EXPECT_TRUE(f->Chk_NewEntry->isEnabled());
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_TotalBill")
                     ->isEnabled()); // the OPD total sums the items
    // Both net boxes are locked even though the boxes around them, such as txt_Tax, take input.
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_NetBill")->isEnabled());
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_Net")->isEnabled());
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_Tax")->isEnabled());
    EXPECT_FALSE(f->txt_Age->isEnabled());
    EXPECT_FALSE(f->chk_AutoPrint->isEnabled());
    EXPECT_FALSE(f->Cbo_PrintStyle->isEnabled());
    // The answer has to be in place before the click, because a question raised by the button is
    // answered before click returns. In New mode cmd_Close cancels the entry and goes back to
    // browsing; the window itself stays open, which is why its mode can still be read.
    messages().answerYes();
    click(f->cmd_Close);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);

    auto* g = open<frm_PanelInfo>();
    EXPECT_EQ(g->windowTitle(), QStringLiteral(" Panel InDoor Bills Information"));
    EXPECT_EQ(g->Cbo_OPD->currentText(), QStringLiteral("In Door"));
    EXPECT_EQ(g->Cbo_RoomType->currentText(), QStringLiteral("A/C"));
    EXPECT_EQ(status(g), QStringLiteral("Record:1/1")); // the indoor bill, without a package
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(g, "dbc_Package")->hasChoice());
    click(g->cmd_New);
    EXPECT_EQ(g->Cbo_OPD->currentText(), QStringLiteral("In Door"));
    EXPECT_TRUE(testsupport::field<QLineEdit>(g, "txt_TotalBill")
                    ->isEnabled()); // typed in the indoor window
}

// Each window lists, moves through and finds only its own variant's bills of the session current
// when it opened.
TEST_F(PanelWindow, EachVariantListsAndFindsOnlyItsOwnBillsOfItsSession) {
    // Five bills are written: OPD 3 and 4, indoor 5 and swap 6 in the current session, and OPD 5
    // in the old one. The OPD window should list 3 and 4, the indoor window 5 and 6. Number 5
    // exists twice on purpose, once outside the OPD variant and once outside the session.
    const qint64 opd3 = addBill(0, 3);
    addBill(1, 5);
    const qint64 swap = addBill(2, 6);
    addBill(0, 5, kOldSession); // another session's
    const qint64 opd4 = addBill(0, 4);

    auto* f = open<frm_PanelOPD>();
    // A window opens on its last bill, so the position is 2 of 2 and the current key is that of
    // bill 4.
    EXPECT_EQ(status(f), QStringLiteral("Record:2/2"));
    EXPECT_EQ(f->navigation().currentKey, opd4);
    click(f->cmd_Previous);
    EXPECT_EQ(f->navigation().currentKey, opd3);
    EXPECT_EQ(status(f), QStringLiteral("Record:1/2"));
    // A step back from the first bill gives a message and leaves the position alone, without
    // wrapping round to the last one.
    click(f->cmd_Previous);
    EXPECT_EQ(messages().lastText(), QStringLiteral("You are at the First Record..."));
    EXPECT_EQ(f->navigation().currentKey, opd3);
    // Go by number: the indoor bill's 5 and the other session's 5 are not the OPD window's.
    f->txt_VNo->setText(QStringLiteral("5"));
    click(f->cmd_GO);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    EXPECT_EQ(f->navigation().currentKey, opd3);
    // An empty text, zero and a text that is no number are refused with a different message from a
    // valid number that finds no bill. setText does not apply a validator, so x5 reaches the box
    // whatever typing would allow.
    for (const char* text : {"", "0", "x5"}) {
        f->txt_VNo->setText(QLatin1String(text));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Voucher No...")) << text;
    }
    // After three refusals a valid number still works: the window moves from bill 3 to bill 4 and
    // puts the focus on cmd_New.
    f->txt_VNo->setText(QStringLiteral("4"));
    click(f->cmd_GO);
    EXPECT_EQ(f->navigation().currentKey, opd4);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);

    auto* g = open<frm_PanelInfo>();
    EXPECT_EQ(status(g), QStringLiteral("Record:2/2"));
    // The swap bill has the higher number of the two, so it is the one shown at opening. This also
    // proves that kind 2 belongs to the indoor window.
    EXPECT_EQ(g->navigation().currentKey, swap);
    EXPECT_EQ(g->Cbo_OPD->currentText(), QStringLiteral("Swap Bill"));
    g->txt_VNo->setText(QStringLiteral("3"));
    click(g->cmd_GO);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    // New numbers within the indoor series of the session.
    click(g->cmd_New);
    // The highest number in the indoor series is the swap bill's 6, so the next is 7. Swap bills
    // and indoor bills share one series, and the OPD numbers play no part in it.
    EXPECT_EQ(g->txt_VNo->text(), QStringLiteral("7"));
    // Two stored bills plus the one being entered.
    EXPECT_EQ(status(g), QStringLiteral("Record:3/3"));
    messages().answerYes();
    click(g->cmd_Close);
    EXPECT_EQ(g->navigation().currentKey, swap); // back to the bill shown before
}

// The session a window browses is the one current at its first activation: a session started
// elsewhere later leaves its bills as they were. A new bill goes into the session current now:
// New loads the settings again, says so, and numbers the bill in that session.
TEST_F(PanelWindow, TheSessionIsTakenAtTheFirstActivation) {
    addBill(0, 8);
    auto* f = open<frm_PanelOPD>();
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    // The flag is cleared on the existing sessions first, so that the session added next is the
    // only current one.
    owner().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    const qint64 later = testsupport::addSession(conn(), QStringLiteral("2027"), QDate(2027, 1, 1),
                                                 QDate(2027, 12, 31), true, 3);
    // This bill matches the OPD variant but lies in the new session. If the window took up the new
    // session while browsing, the position checked after cmd_First would no longer describe the
    // old list.
    addBill(0, 1, later);
    click(f->cmd_First);
    EXPECT_EQ(status(f), QStringLiteral("Record:1/1"));
    // Cleared so that the message read next can only come from New.
    messages().clear();
    click(f->cmd_New);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("The Session \"2026\" Is Closed And \"2027\" Is The Current Session "
                             "Now: New Records Are Entered In It."));
    EXPECT_EQ(f->dbc_Session->boundId(), later);
    // The new session already holds bill 1, so the next is 2. Numbering in the session the window
    // was browsing would have given 9, after bill 8.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
}

// No session current: every session's bills of the variant, numbered over the whole table.
TEST_F(PanelWindow, WithoutACurrentSessionEverySessionsBillsAreListed) {
    // Two OPD bills in different sessions and an indoor bill with the highest number. The list
    // should hold the OPD pair, while the numbering should also see the indoor 9.
    addBill(0, 8, kOldSession);
    addBill(1, 9, kOldSession);
    addBill(0, 2);
    owner().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    // Whichever session this global names, it must not narrow the list: the two OPD bills lie in
    // two sessions and both are expected in the count of 2/2.
    gCurrentSessionID = 1;
    auto* f = open<frm_PanelOPD>();
    EXPECT_EQ(status(f), QStringLiteral("Record:2/2"));
    EXPECT_FALSE(f->dbc_Session->hasChoice());
    click(f->cmd_New);
    // The highest number over both sessions and both variants is the indoor bill's 9, so the new
    // bill gets 10. Numbering among OPD bills alone would have given 9.
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("10"));
}

// A null is shown differently by kind of field: an amount becomes an empty box, a date becomes
// today, a list has no choice, and the room type falls back to its first checked value, A/C.
// Fields that do hold a value are compared as well, so a bill that simply failed to load would not
// pass.
TEST_F(PanelWindow, ABillShowsItsNullsAsTheFieldTableSays) {
    // Columns and values are matched by position: twelve names and twelve invalid QVariants, which
    // are bound as NULL. Adding a column means adding a value at the same place.
    const qint64 id = addBill(
        2, 1, kSession, QDate(2026, 3, 2),
        QStringLiteral("Claimed, Gross, TotalBill, CHQNo, CHQDate, SubmitDate, RoomType, Letter, "
                       "BankID, RoomID, PackageID, AdmitBy"),
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // More columns are set to null before the window opens. Tax and Net get real values here, to
    // show that a fraction is kept as 16.5 and that a whole amount is shown as 134 without
    // decimals.
    owner().execute(
        QStringLiteral(
            "UPDATE data_Panelinfo SET PanelDate = NULL, DischargeDate = NULL, ShiftID = NULL, "
            "Tax = 16.5, Net = 134 WHERE PanelID = ?"),
        {id});
    auto* g = open<frm_PanelInfo>();
    EXPECT_EQ(g->navigation().currentKey, id);
    // A null amount must stay apart from a stored zero, so the box is empty and not 0.
    for (const QLineEdit* box : {testsupport::field<QLineEdit>(g, "txt_Claimed"),
                                 testsupport::field<QLineEdit>(g, "txt_Gross"),
                                 testsupport::field<QLineEdit>(g, "txt_TotalBill"),
                                 testsupport::field<QLineEdit>(g, "txt_CHQNo")})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    EXPECT_EQ(testsupport::field<QLineEdit>(g, "txt_Tax")->text(), QStringLiteral("16.5"));
    EXPECT_EQ(testsupport::field<QLineEdit>(g, "txt_Net")->text(), QStringLiteral("134"));
    for (const QDateTimeEdit* d :
         {g->dtp_Date, testsupport::field<QDateTimeEdit>(g, "dtp_DischargeDate"),
          testsupport::field<QDateTimeEdit>(g, "dtp_SubmitDate"),
          testsupport::field<QDateTimeEdit>(g, "dtp_CHQDate")})
        EXPECT_EQ(d->date(), QDate::currentDate()) << d->objectName().toStdString();
    EXPECT_EQ(g->Cbo_RoomType->currentText(), QStringLiteral("A/C"));
    EXPECT_EQ(g->Cbo_OPD->currentText(), QStringLiteral("Swap Bill"));
    // The six lists are read with hasChoice rather than by their text, since the point is that no
    // entry is selected for a null key.
    for (const ui::DataCombo* list : {testsupport::field<ui::DataCombo>(g, "dbc_Letter"),
                                      testsupport::field<ui::DataCombo>(g, "dbc_Bank"),
                                      testsupport::field<ui::DataCombo>(g, "dbc_Room"),
                                      testsupport::field<ui::DataCombo>(g, "dbc_Package"),
                                      testsupport::field<ui::DataCombo>(g, "dbc_AdmitBy"),
                                      testsupport::field<ui::DataCombo>(g, "dbc_Shift")})
        EXPECT_FALSE(list->hasChoice()) << list->objectName().toStdString();
    EXPECT_EQ(g->dbc_Accountof->currentText(), QStringLiteral("Dr. Amna Riaz"));
    EXPECT_EQ(g->dbc_PanelCompany->currentText(), QStringLiteral("Acme Textiles"));
    // Only the patient's number has to come from the bill; the name, age, gender and address are
    // compared with the details of patient kPatient.
    EXPECT_EQ(g->txt_PatientID->text(), QString::number(kPatient));
    EXPECT_EQ(g->dbc_Patient->currentText(), QStringLiteral("Ayesha Khan"));
    EXPECT_EQ(g->txt_Age->text(), QStringLiteral("27"));
    EXPECT_EQ(g->Cbo_Gender->currentText(), QStringLiteral("Female"));
    EXPECT_EQ(g->txt_Address->text(), QStringLiteral("Street 4"));

    // A bill without a patient leaves the patient fields cleared, the age too; a stored key no
    // list holds shows no choice.
    owner().execute(
        QStringLiteral(
            "UPDATE data_Panelinfo SET PatientID = NULL, PartyID = 99 WHERE PanelID = ?"),
        {id});
    // There is only one bill, so the position cannot change. The click makes the window load the
    // row again and pick up the update made behind it.
    click(g->cmd_Last);
    EXPECT_EQ(g->txt_Age->text(), QString());
    EXPECT_EQ(g->dbc_Patient->currentText(), QString());
    // PartyID 99 is the stored key that the list does not hold; the lookup must end with no choice
    // instead of keeping the doctor shown before.
    EXPECT_FALSE(g->dbc_Accountof->hasChoice());
}

// Edit and Delete of the bill shown: read-only bills never; with back-dated changes refused,
// only bills of the working day; otherwise the rights decide.
TEST_F(PanelWindow, TheEditLockFollowsReadOnlyTheWorkingDayTheSettingAndTheRights) {
    // The working day here is 2 March 2026: with back-dated changes refused, a bill of that day
    // can be edited and one of 1 March cannot. The first row shows that ReadOnly outweighs the
    // date, the setting and full rights. The last two rows give one right each, to show that EDIT
    // does not bring DELETE with it or the other way round.
    const struct {
        bool readOnly;
        QDate date;
        bool backDates;
        const char* rights;
        bool edit;
        bool erase;
    } cases[] = {
        {true, QDate(2026, 3, 2), true, "ADD NEW, EDIT, DELETE", false, false},
        {false, QDate(2026, 3, 2), false, "ADD NEW, EDIT, DELETE", true, true},
        {false, QDate(2026, 3, 1), false, "ADD NEW, EDIT, DELETE", false, false},
        {false, QDate(2026, 3, 1), true, "ADD NEW, EDIT, DELETE", true, true},
        {false, QDate(2026, 3, 1), true, "EDIT", true, false},
        {false, QDate(2026, 3, 2), false, "DELETE", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.readOnly << " " << c.date.toString().toStdString()
                                        << " " << c.backDates << " " << c.rights);
        // One bill at a time, so the window is certain to open on the bill this row describes.
        owner().execute(QStringLiteral("DELETE FROM data_Panelinfo"));
        addBill(0, 1, kSession, c.date, QStringLiteral("ReadOnly"), {c.readOnly ? 1 : 0});
        // The setting and the rights are put in place before the window opens, because the buttons
        // are checked straight after opening with no further action.
        gModifyBackDateVouchers = c.backDates;
        grant(QLatin1String(c.rights));
        auto* f = open<frm_PanelOPD>();
        EXPECT_EQ(f->cmd_Edit->isEnabled(), c.edit);
        EXPECT_EQ(f->cmd_Delete->isEnabled(), c.erase);
        f->close();
    }
}

// The rights are the panel window's own menu item's, not the admission window's.
TEST_F(PanelWindow, EachWindowTakesTheRightsOfItsOwnMenuItem) {
    // Full rights on the admission window's item must have no effect on the panel windows.
    testsupport::grantRights(conn(), {QStringLiteral("mnuPatientAdmitInfo")},
                             QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
    // With a bill on display, Edit, Delete and Print can only be disabled for want of rights and
    // not because the list is empty.
    addBill(0, 1);
    auto* f = open<frm_PanelOPD>();
    for (QPushButton* b : {f->cmd_New, f->cmd_Edit, f->cmd_Delete, f->cmd_Print})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    f->close();

    testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalPanelIndoor")},
                             QStringLiteral("ADD NEW"));
    auto* g = open<frm_PanelInfo>();
    EXPECT_TRUE(g->cmd_New->isEnabled());
    click(g->cmd_New);
    EXPECT_EQ(g->FormMode(), DataForm::ModeNew);
    // The indoor window is still open in New mode with its own right to add. The OPD window opened
    // beside it must not pick that right up.
    auto* o = open<frm_PanelOPD>();
    EXPECT_FALSE(o->cmd_New->isEnabled());
    o->close();

    // EDIT without ADD NEW starts an edit that only Cancel ends.
    testsupport::grantRights(conn(), {QStringLiteral("mnuHospitalPanelOPD")},
                             QStringLiteral("EDIT"));
    // The pointer is reused for a new window, opened after the grant so that it starts with the
    // new rights.
    o = open<frm_PanelOPD>();
    messages().answerYes();
    click(o->cmd_Edit);
    EXPECT_EQ(o->FormMode(), DataForm::ModeEdit);
    // cmd_New stays disabled during the edit because the right to add is missing, which leaves
    // cmd_Close as the way out. It must therefore be enabled whatever the rights are.
    EXPECT_FALSE(o->cmd_New->isEnabled());
    EXPECT_TRUE(o->cmd_Close->isEnabled());
}

TEST_F(PanelWindow, TheTabOrderOfEachVariant) {
    // Adjacent literals are joined by the compiler, so each piece that is followed by another
    // needs its trailing space. Without it two names would run together and match no widget.
    const QString opd = QStringLiteral("dbc_Session dbc_Shift txt_VNo cmd_GO dtp_Date "
                                       "dtp_DischargeDate Chk_NewEntry txt_PatientID dbc_Patient "
                                       "txt_EmpName txt_Relation txt_Age Cbo_Gender txt_NICNo "
                                       "txt_Phone txt_Address dbc_Accountof dbc_PanelCompany "
                                       "txt_Designation txt_Station txt_BillNo txt_OGNo "
                                       "txt_Consultation txt_Labs txt_XRays txt_USG txt_ECG "
                                       "txt_ECHO txt_Others Cbo_OPD txt_Remarks Cbo_Retired "
                                       "dtp_SubmitDate dbc_Letter dbc_Bank dbc_Tax dbc_Debts "
                                       "dbc_income");
    // The indoor order differs in more than its extra lists: Cbo_OPD comes before the company here
    // and txt_Remarks closes the fields, whereas the OPD window has further fields after its
    // remarks.
    const QString indoor =
        QStringLiteral("dbc_Session dbc_Shift txt_VNo cmd_GO dtp_Date dtp_DischargeDate "
                       "Chk_NewEntry txt_PatientID dbc_Patient "
                       "txt_EmpName txt_Age Cbo_Gender txt_NICNo txt_Phone txt_Address dbc_AdmitBy "
                       "dbc_Accountof dbc_Room "
                       "Cbo_RoomType Cbo_OPD dbc_Package dbc_PanelCompany txt_BillNo txt_OGNo "
                       "dtp_SubmitDate dbc_Letter dbc_Bank "
                       "dbc_Tax dbc_Debts dbc_income txt_Remarks");
    // The part both variants share. It starts with a space because it is appended directly to the
    // last field name before the whole text is split.
    const QString amounts =
        QStringLiteral(" txt_TotalBill txt_Advance txt_NetBill txt_Claimed txt_CHQNo dtp_CHQDate "
                       "txt_Gross txt_Tax txt_Debts txt_Net "
                       "txt_Share1 txt_Share2 txt_Share3 cmd_First cmd_Previous cmd_Next cmd_Last "
                       "cmd_New cmd_Edit cmd_Delete "
                       "cmd_Search cmd_Print chk_AutoPrint Cbo_PrintStyle cmd_Close");
    // Widgets outside the expected list are skipped, so this proves the relative order of the
    // named ones and that none is missing or repeated. It does not report an additional widget
    // standing between them.
    const auto check = [&](DataForm* f, const QString& fields) {
        const QStringList expected = (fields + amounts).split(QLatin1Char(' '));
        QStringList described;
        for (const QWidget* w : f->describedTabOrder())
            if (expected.contains(w->objectName()))
                described << w->objectName();
        EXPECT_EQ(described.join(QLatin1Char(' ')).toStdString(),
                  expected.join(QLatin1Char(' ')).toStdString());
    };
    check(open<frm_PanelOPD>(), opd);
    check(open<frm_PanelInfo>(), indoor);
}

TEST_F(PanelWindow, TheBoxesTakeTheirLengthsAndOnlyNumbersWhereTheyAreAmounts) {
    auto* f = open<frm_PanelOPD>();
    // The lengths are read before New is clicked, so they have to be set from the start and not on
    // entering a mode.
    const struct {
        QLineEdit* box;
        int length;
    } boxes[] = {{f->txt_VNo, 10},
                 {f->txt_PatientID, 12},
                 {testsupport::field<QLineEdit>(f, "txt_EmpName"), 150},
                 {testsupport::field<QLineEdit>(f, "txt_Relation"), 150},
                 {f->txt_Age, 10},
                 {f->txt_NICNo, 30},
                 {f->txt_Phone, 30},
                 {f->txt_Address, 150},
                 {testsupport::field<QLineEdit>(f, "txt_Designation"), 9},
                 {testsupport::field<QLineEdit>(f, "txt_Station"), 20},
                 {testsupport::field<QLineEdit>(f, "txt_BillNo"), 9},
                 {testsupport::field<QLineEdit>(f, "txt_OGNo"), 20},
                 {testsupport::field<QLineEdit>(f, "txt_Consultation"), 8},
                 {testsupport::field<QLineEdit>(f, "txt_Remarks"), 150},
                 {testsupport::field<QLineEdit>(f, "txt_TotalBill"), 8},
                 {testsupport::field<QLineEdit>(f, "txt_CHQNo"), 20},
                 {testsupport::field<QLineEdit>(f, "txt_Gross"), 8},
                 {testsupport::field<QLineEdit>(f, "txt_Debts"), 8},
                 {testsupport::field<QLineEdit>(f, "txt_Share3"), 8}};
    for (const auto& b : boxes)
        EXPECT_EQ(b.box->maxLength(), b.length) << b.box->objectName().toStdString();
    click(f->cmd_New);
    // The letter and the minus sign are dropped one by one while the digits stay, so 1a2- leaves
    // 12. The minus is refused too, so a negative amount cannot be typed.
    typeOver(testsupport::field<QLineEdit>(f, "txt_Gross"), QStringLiteral("1a2-"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Gross")->text(), QStringLiteral("12"));
    // This box starts at 0 on a cleared bill like the amounts, yet it takes free text: letters and
    // the dash are kept.
    typeOver(testsupport::field<QLineEdit>(f, "txt_CHQNo"), QStringLiteral("AB-12"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CHQNo")->text(), QStringLiteral("AB-12"));
}

// The patient comes from the number typed; the list's name looks the patient up unless New
// Entry is ticked; a number no patient has shows the unknown patient's details.
TEST_F(PanelWindow, ThePatientLookUp) {
    auto* f = open<frm_PanelOPD>();
    click(f->cmd_New);
    typePatient(f, QString::number(kPatient));
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Ayesha Khan"));
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("27"));
    EXPECT_EQ(f->txt_Phone->text(), QStringLiteral("0300-1234567"));
    // Emptied: the last patient's details stay.
    typePatient(f, QString());
    // Emptying the number drops the choice in the patient list but not the details, so the age of
    // 27 still belongs to Ayesha Khan.
    EXPECT_FALSE(f->dbc_Patient->hasChoice());
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("27"));
    // No patient has number 77. The number stays as typed, while the details change to age 1, Male
    // and an empty address, which also shows that the earlier 27 was replaced.
    typePatient(f, QStringLiteral("77"));
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
    EXPECT_EQ(f->Cbo_Gender->currentText(), QStringLiteral("Male"));
    EXPECT_EQ(f->txt_Address->text(), QString());
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("77"));

    // A name chosen in the list: the patient looked up, unless New Entry is ticked.
    f->dbc_Patient->setFocus();
    // Picking the name fills in the number and the details of that patient, the reverse of typing
    // the number first.
    f->dbc_Patient->setCurrentIndex(f->dbc_Patient->findText(QStringLiteral("Babar Ali")));
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kOtherPatient));
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("45"));
    // From here on a chosen name must not trigger a look-up. Babar Ali's number and age of 45 are
    // on display, so they should still be there after Ayesha Khan is picked.
    f->Chk_NewEntry->setChecked(true);
    f->dbc_Patient->setFocus();
    f->dbc_Patient->setCurrentIndex(f->dbc_Patient->findText(QStringLiteral("Ayesha Khan")));
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kOtherPatient));
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("45"));
    // Nor does the patient search list's choice.
    search(f->dbc_Patient, [](searchlist::SearchListDialog& list) {
        // The text narrows the rows first, so row 0 is then the first match and not the first
        // patient of the whole list.
        list.setSearchText(QStringLiteral("Ayesha"));
        list.chooseRow(0);
        return int(QDialog::Accepted);
    });
    // The name follows the choice while the number stays the other patient's. With New Entry
    // ticked the two may disagree, so code reading the window cannot take one from the other.
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Ayesha Khan"));
    EXPECT_EQ(f->txt_PatientID->text(), QString::number(kOtherPatient));
    // A typed name stays in the list when it is left.
    f->dbc_Patient->setFocus();
    // The text matches no entry of the list. Moving the focus to another box is what sets off the
    // leave handling, and this list keeps such a text where dbc_Letter empties it.
    f->dbc_Patient->setEditText(QStringLiteral("Someone New"));
    testsupport::field<QLineEdit>(f, "txt_EmpName")->setFocus();
    EXPECT_EQ(f->dbc_Patient->currentText(), QStringLiteral("Someone New"));
}

// F1 opens each list's search list; its choice is taken, a list closed without one leaves the
// list as it was; a list left with nothing chosen empties its text.
TEST_F(PanelWindow, SearchListsAndTheLeaveEmptyRule) {
    auto* g = open<frm_PanelInfo>();
    click(g->cmd_New);
    // Both are filled from inside the callbacks, since the dialog can be examined only while it is
    // open; the comparisons follow once it has closed.
    QString caption;
    QStringList offered;
    search(testsupport::field<ui::DataCombo>(g, "dbc_Bank"),
           [&](searchlist::SearchListDialog& list) {
               caption = list.config().caption;
               // The rows are collected before the search text is set, because afterwards
               // visibleRows would count only the matches.
               for (int row = 0; row < list.visibleRows(); ++row)
                   offered << list.fieldValue(row, QStringLiteral("AccountTitle")).toString();
               list.setSearchText(QStringLiteral("MCB"));
               list.chooseRow(0);
               return int(QDialog::Accepted);
           });
    EXPECT_EQ(caption, QStringLiteral("Account No Search List ..."));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("HBL Main"), QStringLiteral("MCB Mall Road")}));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(g, "dbc_Bank")->BoundText(),
              QString::number(kOtherBank));
    // Closing with Rejected must leave the bank chosen a moment ago, not clear it or return to the
    // default.
    search(testsupport::field<ui::DataCombo>(g, "dbc_Bank"),
           [](searchlist::SearchListDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(testsupport::field<ui::DataCombo>(g, "dbc_Bank")->BoundText(),
              QString::number(kOtherBank));
    search(testsupport::field<ui::DataCombo>(g, "dbc_Package"),
           [&](searchlist::SearchListDialog& list) {
               caption = list.config().caption;
               return int(QDialog::Rejected);
           });
    EXPECT_EQ(caption, QStringLiteral("Packages Search List ..."));
    // Enter with nothing chosen opens it too.
    caption.clear();
    search(
        testsupport::field<ui::DataCombo>(g, "dbc_AdmitBy"),
        [&](searchlist::SearchListDialog& list) {
            caption = list.config().caption;
            return int(QDialog::Rejected);
        },
        Qt::Key_Return);
    // Return stands in for F1 as the last argument of search. The list has no choice at this
    // point, which is the condition for Return to open the search list.
    EXPECT_EQ(caption, QStringLiteral("Parties Search List ..."));

    // Focus, unmatched text and a move to another box make up the leave sequence. Without the
    // final move the text would not yet be emptied.
    testsupport::field<ui::DataCombo>(g, "dbc_Letter")->setFocus();
    testsupport::field<ui::DataCombo>(g, "dbc_Letter")
        ->setEditText(QStringLiteral("no such letter"));
    testsupport::field<QLineEdit>(g, "txt_BillNo")->setFocus();
    EXPECT_EQ(testsupport::field<ui::DataCombo>(g, "dbc_Letter")->currentText(), QString());
}

} // namespace
