// The charge types window driven offscreen: the delivered fixed 1 to 30 and the ids after them,
// titles unique trimmed and without regard to case, the item filter's one stored form, the rate,
// the income account kept when the user leaves it alone, the undeletable fixed and the delete
// guard, and the clerk's keyboard path.
#include "Keyboard.h"
#include "WindowDriving.h"
#include "WindowTest.h"
#include "WorkingDay.h"

#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MemoBox.h"
#include "services/frm_ChargesInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

using testsupport::typeInto;

constexpr qint64 kIncome = 410101;       // a Detail account in use
constexpr qint64 kClosedIncome = 410102; // a Detail account discontinued

// Each test starts with full rights on the charges window and two income accounts that differ in
// number, title and Discontinue flag. The helpers read and write the tables straight through
// conn(), past the window, so an assertion can compare what the form shows with what was stored.
class ChargeTypes : public testsupport::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function. Without this
        // check the grants and inserts below would still run on a set-up that had failed.
        if (HasFatalFailure())
            return;
        testsupport::grantRights(conn(), {QStringLiteral("mnuChargesInfo")},
                                 testsupport::kAllRights);
        // The three placeholders are the number, the title and the Discontinue flag. Both accounts
        // share the rest: Detail accounts at level 3 under 410100.
        const QString account =
            QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                           "AccountNature, ParentAccount, AccountLevel, "
                           "Discontinue) VALUES (?, ?, 'REVENUE', 'Detail', 410100, 3, ?)");
        conn().execute(account, {kIncome, QStringLiteral("Surgery Income"), 0});
        conn().execute(account, {kClosedIncome, QStringLiteral("Closed Income"), 1});
    }
    frm_ChargesInfo* open() { return openWindow<frm_ChargesInfo>(); }
    // An id that is not in the table gives an empty record set, so recordCount() is 1 or 0 and
    // serves as the test for whether a row exists.
    db::RecordSet charge(const QVariant& id) {
        return conn().query(QStringLiteral("SELECT * FROM gen_ChargesInfo WHERE ChargesID = ?"),
                            {id});
    }
    // Gives 0 when no row has the title. The tests read that 0 as "nothing was stored", so the
    // title passed in must be the stored form, already trimmed.
    qint64 chargeTitled(const QString& title) {
        return conn()
            .scalar(QStringLiteral("SELECT ChargesID FROM gen_ChargesInfo WHERE ChargesTitle = ?"),
                    {title}, 0)
            .toLongLong();
    }
    // Inserts past the form's own checks, with rate 100 and an empty item filter, and returns the
    // id the database assigned. An account left out is bound as a null of type LongLong rather
    // than as an untyped QVariant. A title the database refuses comes out as db::DbError.
    qint64 addCharge(const QString& title, const QVariant& account = QVariant(),
                     int discontinue = 0) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO gen_ChargesInfo (ChargesTitle, Remarks, CIDString, DefaultRate, "
                "ChargesAccountNo, Discontinue) VALUES (?, '', '', 100, ?, ?)"),
            {title, account.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : account,
             discontinue},
            QStringLiteral("ChargesID"));
    }
    static QString status(frm_ChargesInfo* f) { return f->stb_Message->currentMessage(); }
    // Brings a stored charge type into Edit mode. The Yes is set ready first because mouseClick
    // returns only after the click has been handled, so a question raised by it could not be
    // answered afterwards. The ASSERT leaves only this helper: on failure the test is marked
    // failed but its next lines still run.
    void edit(frm_ChargesInfo* f, qint64 id) {
        f->ShowKey(id);
        messages().answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), MasterDataForm::ModeEdit);
    }
    // One button has two jobs. In Browse mode a click on cmd_New starts a new record; in New or
    // Edit mode the same click saves. A call made in the wrong mode would therefore open a blank
    // record instead of saving.
    static void save(frm_ChargesInfo* f) { QTest::mouseClick(f->cmd_New, Qt::LeftButton); }
};

TEST_F(ChargeTypes, TheDeliveredSlotsComeFirstAndEveryLaterChargeTypeAfterThem) {
    db::RecordSet fixed =
        conn().query(QStringLiteral("SELECT ChargesID, ChargesTitle FROM gen_ChargesInfo "
                                    "WHERE ChargesID <= 30 ORDER BY ChargesID"));
    // Fatal, because the names checked below mean little if the thirty slots are not all there.
    ASSERT_EQ(fixed.recordCount(), 30);
    // Ten of the thirty slots are pinned by name, both ends of the range among them. The loop
    // passes over ids that are not in this map, so a renamed slot outside it would not be noticed
    // here.
    const QHash<int, QString> named{
        {9, QStringLiteral("Package Fee")},       {13, QStringLiteral("Day Charges")},
        {14, QStringLiteral("Room Day Charges")}, {16, QStringLiteral("Lab Charges")},
        {17, QStringLiteral("X-Ray Charges")},    {2, QStringLiteral("Surgeon Fee")},
        {15, QStringLiteral("Medicine Charges")}, {21, QStringLiteral("Hospital Services 04")},
        {1, QStringLiteral("Service Slot 1")},    {30, QStringLiteral("Service Slot 30")}};
    for (fixed.moveFirst(); !fixed.eof(); fixed.moveNext()) {
        const int id = static_cast<int>(fixed.integer(QStringLiteral("ChargesID")));
        if (named.contains(id)) {
            EXPECT_EQ(fixed.text(QStringLiteral("ChargesTitle")), named.value(id)) << id;
        }
    }
    // Then the fixed-field bill's own fees, discontinued.
    db::RecordSet own = conn().query(QStringLiteral(
        "SELECT ChargesTitle, Discontinue FROM gen_ChargesInfo WHERE ChargesID BETWEEN 31 AND 35 "
        "ORDER BY ChargesID"));
    // The titles are gathered in id order, so the comparison after the loop checks which id holds
    // which fee as well as the set of names.
    QStringList owned;
    for (own.moveFirst(); !own.eof(); own.moveNext()) {
        owned << own.text(QStringLiteral("ChargesTitle"));
        EXPECT_EQ(own.integer(QStringLiteral("Discontinue")), 1);
    }
    EXPECT_EQ(owned, (QStringList{"Recovery Charges", "Refill Charges", "Service Charges",
                                  "Others Const. Visit Charges", "B.T/ Other Procedures"}));
    // A row given no id, by the window or by anything else, comes after them.
    EXPECT_GT(addCharge(QStringLiteral("Dressing")), 35);

    frm_ChargesInfo* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Charges Information"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Nursing"));
    save(f);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    // Dressing, added above, already took an id after 35, so the next one must lie beyond 36.
    EXPECT_GT(chargeTitled(QStringLiteral("Nursing")), 36);
    // 30 fixed slots, 5 discontinued fees, Dressing and Nursing make 37, and the new record is the
    // current one.
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 37/37"));
    // Row 0 of the grid is its heading, so rows() - 1 is the last charge type; column 2 holds the
    // title.
    EXPECT_EQ(f->Grid->textMatrix(f->Grid->rows() - 1, 2), QStringLiteral("Nursing"));
    EXPECT_EQ(f->Grid->row(), f->Grid->rows() - 1);
}

TEST_F(ChargeTypes, TitlesAreUniqueTrimmedAndWithoutRegardToCase) {
    frm_ChargesInfo* f = open();
    // The newest charge type is shown, the list's last row current.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(),
              QStringLiteral("B.T/ Other Procedures"));
    // With the heading in row 0, the 35 delivered charge types fill rows 1 to 35.
    EXPECT_EQ(f->Grid->row(), 35);
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 35/35"));
    EXPECT_EQ(f->Grid->textMatrix(0, 1), QStringLiteral("Code"));
    // The Code column keeps its heading and its place but has no width, so the user does not see
    // it. Column numbers used elsewhere still count it.
    EXPECT_EQ(f->Grid->columnWidth(0), 0);

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The new record is counted before it is saved: 35 stored and this one make 36.
    EXPECT_EQ(status(f), QStringLiteral("New Record:36/36"));
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Name"));
    // The first title is empty once trimmed. The second equals the delivered Surgeon Fee (id 2)
    // after trimming, and the third differs from it only in case.
    struct Refused {
        const char* title;
        const char* message;
        const char* caption;
    } refused[] = {{"   ", " Please Enter The Charges Title ", "Save Validation"},
                   {"  Surgeon Fee ", "Charges Title Already Exists", "Repetation Discouraged"},
                   {"SURGEON fee", "Charges Title Already Exists", "Repetation Discouraged"}};
    for (const Refused& r : refused) {
        typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QString::fromLatin1(r.title));
        save(f);
        EXPECT_EQ(messages().lastText(), QString::fromLatin1(r.message)) << r.title;
        EXPECT_EQ(messages().messages().last().title, QString::fromLatin1(r.caption));
        // A refusal leaves the record open in New mode with the title focused, so the next round
        // types over the same record without pressing New again.
        EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
        EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Name"));
    }

    // A quote is stored as typed and found by the check; a typed rate is stored as its number,
    // no account chosen as none.
    typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral(" O'Brien's Dressing "));
    typeInto(testsupport::field<QLineEdit>(f, "txt_DefaultRate"), QStringLiteral("12.5"));
    save(f);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    // The title was typed with a blank at each end and is looked up here without them, so a row
    // stored untrimmed would give id 0 and fail the checks that follow.
    const qint64 dressing = chargeTitled(QStringLiteral("O'Brien's Dressing"));
    db::RecordSet row = charge(dressing);
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("DefaultRate")).toDouble(), 12.5);
    EXPECT_TRUE(row.value(QStringLiteral("ChargesAccountNo")).isNull());
    EXPECT_EQ(row.integer(QStringLiteral("Discontinue")), 0);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_DefaultRate")->text(), QStringLiteral("12.5"));
    // Row 36 is the first after the 35 delivered ones, and column 3 shows the rate.
    EXPECT_EQ(f->Grid->textMatrix(36, 3), QStringLiteral("12.5"));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("o'brien's dressing"));
    save(f);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Charges Title Already Exists"));
    // An empty rate is 0.
    typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Nursing"));
    // The record refused just above is still open, so this saves that same record under its new
    // title, with the rate box never touched.
    save(f);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    const qint64 nursing = chargeTitled(QStringLiteral("Nursing"));
    EXPECT_DOUBLE_EQ(charge(nursing).value(QStringLiteral("DefaultRate")).toDouble(), 0);

    // An update keeps its own title, in any case, never another's.
    edit(f, nursing);
    typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("nursing "));
    save(f);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    // The check for duplicates must leave out the row being edited, or changing only the case of
    // its own title would be refused. The new case is stored and the trailing blank dropped.
    EXPECT_EQ(charge(nursing).text(QStringLiteral("ChargesTitle")), QStringLiteral("nursing"));
    edit(f, nursing);
    typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("O'BRIEN'S DRESSING"));
    save(f);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Charges Title Already Exists"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeEdit);

    // The database holds the rule too.
    EXPECT_THROW(addCharge(QStringLiteral("NURSING")), db::DbError);
    // The refused update is still open in Edit mode, so the Yes is there for the question about
    // giving it up.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

// Every text is tried twice, once on a new record and once on the fixed slot 13, because insert
// and update must both apply the same rule.
TEST_F(ChargeTypes, AnItemFilterIsStoredAsWholeIdsJoinedByCommasOrNotAtAll) {
    const qint64 slot = 13;
    frm_ChargesInfo* f = open();
    // A null pointer and an empty string mean different things here: "" is a valid filter stored
    // as empty, nullptr is a refusal. Blanks and line breaks around an id are dropped, so " 12 ,
    // 15 " becomes "12,15", but an empty entry as in "12,,15" or "12," is refused. The accepted
    // texts must stay ahead of the refused ones, with "7" the last of them, since the check on the
    // slot after a refusal expects "7".
    struct Case {
        const char* typed;
        const char* stored; // nullptr: refused
    } cases[] = {
        {"12,15", "12,15"},  {" 12 , 15 ", "12,15"}, {"", ""},         {"12,\n15", "12,15"},
        {"7", "7"},          {"3;DROP", nullptr},    {"1.5", nullptr}, {"a", nullptr},
        {"12,,15", nullptr}, {"-3", nullptr},        {"12,", nullptr}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        // On Save, a new charge type.
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        // A fresh title each round, Item 1, Item 2 and so on, so that a refusal cannot come from
        // the check for duplicate titles.
        const QString title = QStringLiteral("Item %1").arg(++n);
        typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), title);
        f->txt_CIDString->setPlainText(typed);
        // Cleared so that a message left from an earlier round cannot pass for this one's.
        messages().clear();
        save(f);
        if (c.stored) {
            ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse)
                << messages().lastText().toStdString();
            EXPECT_EQ(charge(chargeTitled(title)).text(QStringLiteral("CIDString")),
                      QString::fromLatin1(c.stored));
            // After a save the box shows the stored form, not the text as typed.
            EXPECT_EQ(f->txt_CIDString->toPlainText(), QString::fromLatin1(c.stored));
        } else {
            EXPECT_EQ(
                messages().lastText(),
                QStringLiteral(
                    "Invalid Charges ID String. Please Enter ID Numbers Separated By Commas..."));
            EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
            EXPECT_EQ(QApplication::focusWidget(), f->txt_CIDString);
            // 0 means that no row has this title: the refused record was not written in part
            // either.
            EXPECT_EQ(chargeTitled(title), 0);
            // The refused record has to be given up first, as edit() below needs the form to show
            // a stored row.
            messages().answerYes();
            QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        }
        // On Update, a fixed slot.
        edit(f, slot);
        f->txt_CIDString->setPlainText(typed);
        save(f);
        if (c.stored) {
            EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
            EXPECT_EQ(charge(slot).text(QStringLiteral("CIDString")),
                      QString::fromLatin1(c.stored));
        } else {
            EXPECT_EQ(f->FormMode(), MasterDataForm::ModeEdit);
            EXPECT_EQ(
                messages().lastText(),
                QStringLiteral(
                    "Invalid Charges ID String. Please Enter ID Numbers Separated By Commas..."));
            // The slot still holds the filter from the last accepted case, so the refused text did
            // not reach the row.
            EXPECT_EQ(charge(slot).text(QStringLiteral("CIDString")), QStringLiteral("7"));
            messages().answerYes();
            QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
        }
    }
    EXPECT_EQ(messages().unansweredQuestions(), 0);
}

TEST_F(ChargeTypes, TheFixedSlotsStayAndAFreeChargeTypeGoesWhenNothingNamesIt) {
    const qint64 dressing = addCharge(QStringLiteral("Dressing"));
    // This detail row naming Dressing is what makes the later delete be refused; removing it
    // further down lifts the refusal.
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) "
            "VALUES (1, ?, '-----', 100)"),
        {dressing});
    frm_ChargesInfo* f = open();
    // 1 and 30 are the two ends of the fixed range and 9 lies inside it.
    for (const qint64 slot : {qint64(1), qint64(9), qint64(30)}) {
        f->ShowKey(slot);
        messages().clear();
        QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
        // Exactly one message: the refusal comes at once, with no question about deleting before
        // it.
        ASSERT_EQ(messages().messages().size(), 1) << slot;
        EXPECT_EQ(messages().lastText(),
                  QStringLiteral(
                      "This Charges ID is a Fixed Hospital Bill Charge and can't be Deleted..."));
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(charge(slot).recordCount(), 1);
    }

    f->ShowKey(dressing);
    messages().clear();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText().trimmed(),
              QStringLiteral("This Charge Type is Used in Hospital Services Vouchers..."));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(charge(dressing).recordCount(), 1);

    // Nothing names Dressing any more, so the same click now gets as far as the question. No must
    // leave the row, Yes must remove it.
    conn().execute(QStringLiteral("DELETE FROM data_PatientChargesDetail"));
    messages().answerNo();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Delete this Record..."));
    EXPECT_EQ(charge(dressing).recordCount(), 1);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(charge(dressing).recordCount(), 0);
    // The next lower one is shown.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(),
              QStringLiteral("B.T/ Other Procedures"));
    // Dressing was the 36th row. With it gone the highest id left is the last delivered fee, shown
    // as 35 of 35.
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 35/35"));
}

TEST_F(ChargeTypes, AnAccountNoLongerListedIsKeptUnlessTheUserChangesIt) {
    const qint64 theatre = addCharge(QStringLiteral("Theatre"), kClosedIncome, 1);
    frm_ChargesInfo* f = open();
    f->ShowKey(theatre);
    // The combo does not offer a discontinued account, so it shows no choice even though the row
    // has one. An empty combo therefore does not prove that the stored account is null.
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Account")->hasChoice());
    EXPECT_TRUE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isChecked());
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isEnabled());

    // Left alone, the account and the flag stay as stored.
    edit(f, theatre);
    // The box stays disabled in Edit mode as well, so the flag cannot be changed by a click here
    // and must come through the save as it was.
    EXPECT_FALSE(testsupport::field<QCheckBox>(f, "chk_discontinue")->isEnabled());
    typeInto(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("Minor procedures"));
    save(f);
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet row = charge(theatre);
    // The combo was empty during this save, yet the account is kept. The form has to tell a combo
    // nobody touched from one the user emptied, which the last part of this test stores as null.
    EXPECT_EQ(row.integer(QStringLiteral("ChargesAccountNo")), kClosedIncome);
    EXPECT_EQ(row.integer(QStringLiteral("Discontinue")), 1);
    EXPECT_EQ(row.text(QStringLiteral("Remarks")), QStringLiteral("Minor procedures"));

    // An account the user picks is stored.
    edit(f, theatre);
    testsupport::field<ui::DataCombo>(f, "dbc_Account")
        ->setCurrentIndex(testsupport::field<ui::DataCombo>(f, "dbc_Account")
                              ->findText(QStringLiteral("Surgery Income")));
    // findText gives -1 for a title that is not listed, and that index would leave the combo
    // without a choice. Stopping here keeps the save below from being judged on an account that
    // was never picked.
    ASSERT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Account")->hasChoice());
    save(f);
    EXPECT_EQ(charge(theatre).integer(QStringLiteral("ChargesAccountNo")), kIncome);

    // The user emptying the combo stores no account.
    edit(f, theatre);
    // The edit starts with a listed account bound, so clearing it is a real change by the user,
    // unlike the empty combo at the start of the test.
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Account")->BoundText(),
              QString::number(kIncome));
    testsupport::field<ui::DataCombo>(f, "dbc_Account")->clearChoice();
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Account")->hasChoice());
    save(f);
    EXPECT_TRUE(charge(theatre).value(QStringLiteral("ChargesAccountNo")).isNull());
}

TEST_F(ChargeTypes, TheClerksKeyboardPathAndAnEmptyTable) {
    frm_ChargesInfo* f = open();
    EXPECT_EQ(
        testsupport::tabOrder(testsupport::field<ui::DataCombo>(f, "dbc_Account"),
                              {"dbc_Account", "txt_Name", "txt_Remarks", "txt_DefaultRate",
                               "chk_discontinue", "cmd_New", "cmd_Close", "Grid", "txt_CIDString"}),
        (QStringList{"dbc_Account", "txt_Name", "txt_Remarks", "txt_DefaultRate", "chk_discontinue",
                     "cmd_New", "cmd_Close", "Grid", "txt_CIDString"}));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Enter in the item filter goes to the title, without a line break.
    f->txt_CIDString->setFocus();
    testsupport::keyClicks(f->txt_CIDString, QStringLiteral("4,5"));
    // In a box of several lines Return would normally insert a line break, which is why the text
    // is checked again after the focus has moved.
    testsupport::keyClick(f->txt_CIDString, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Name"));
    EXPECT_EQ(f->txt_CIDString->toPlainText(), QStringLiteral("4,5"));
    // The rate box takes a number only.
    testsupport::field<QLineEdit>(f, "txt_DefaultRate")->setFocus();
    // Traced key by key: 1 stays, the blank goes, 2 stays, the signs and the comma go, the first
    // point and the 5 stay, the second point and the x go. What is left is 12.5.
    testsupport::keyClicks(testsupport::field<QLineEdit>(f, "txt_DefaultRate"),
                           QStringLiteral("1 2$+,-.5.x"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_DefaultRate")->text(), QStringLiteral("12.5"));
    // Enter in the rate reaches Save.
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_DefaultRate"), Qt::Key_Return);
    // The form is in New mode, so cmd_New is the Save button at this point.
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    messages().answerYes();
    QTest::mouseClick(f->cmd_Close, Qt::LeftButton);
    // cmd_Close in New mode only gives up the record. The window itself is closed here so that the
    // next open() starts from the emptied table.
    f->close();

    // With no charge type at all the window opens empty, and the first one saved is shown.
    conn().execute(QStringLiteral("DELETE FROM gen_ChargesInfo"));
    f = open();
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    // Only the heading row is left.
    EXPECT_EQ(f->Grid->rows(), 1);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // Counted as before: none stored and the new one make 1.
    EXPECT_EQ(status(f), QStringLiteral("New Record:1/1"));
    typeInto(testsupport::field<QLineEdit>(f, "txt_Name"), QStringLiteral("Oxygen"));
    save(f);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Name")->text(), QStringLiteral("Oxygen"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/1"));
}

} // namespace
