// The panel companies window driven offscreen: one panel group at a time, codes over all groups,
// names unique among all companies (also between two workstations saving at once), the checks in
// their order, the delete guard and where a delete moves, the long list, Cancel, the missing
// groups, and the rights its buttons follow.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "frame/FieldTable.h"
#include "frame/WindowRegistry.h"
#include "patients/Registration.h"
#include "patients/frm_PanelCoInfo.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/menu/MenuItems.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/Modal.h"
#include "search/mod_Search.h"
#include "shell/Dispatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// Drives the panel companies window against the test database and its delivered groups and
// companies. A test opens the window, starts an entry with cmd_New or Edit(), fills it and clicks
// cmd_New again to save, then compares widgets, recorded messages and PanelCompany rows. Mind the
// two spellings: Close() on the form cancels an open entry, while Qt's close() shuts the window
// and is refused during one. Answers to questions are queued before the call that asks. Rows added
// by SQL skip the window's checks, which is how the tests set up states that the window itself
// would refuse.
constexpr qint64 kPrivateGroup = 1; // listed second: "Private (Hospital Rate)"
constexpr qint64 kIndoorGroup = 2;  // listed first: "Indoor Panel"

// Fixture that builds on the delivered data: some tests count on the companies with codes 0 and 1,
// others empty a table to get a clean start.
class PanelCompanies : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp does not stop this function by itself; going on would
        // use a database that was not set up.
        if (HasFatalFailure())
            return;
        grant(testsupport::kAllRights);
        // Two Detail accounts under the same parent, differing in Discontinue: 120101 is in use
        // and may be chosen, 120102 is closed and must be neither offered nor accepted.
        const QString account = QStringLiteral(
            "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
            "ParentAccount, AccountLevel, "
            "ReadOnly, Discontinue) VALUES (?, ?, 'ASSESTS', 'Detail', 120000, 3, 0, ?)");
        conn().execute(account, {120101, QStringLiteral("Alpha Insurance A/c"), 0});
        conn().execute(account, {120102, QStringLiteral("Closed Panel A/c"), 1});
    }

    // The user logged in with these rights words on this window's menu item.
    void grant(const QString& words) {
        // Replaces what the user may do in this window. RegisteredAndFollowingTheRights calls it
        // before each new window, so the buttons are seen with those rights from the start.
        testsupport::grantRights(conn(), {QStringLiteral("mnuGenralPanelCompanyInfo")}, words);
    }

    // Stores a company directly and returns its id. The code is one above the highest over all
    // groups; in an empty table COALESCE turns the missing maximum into 0, so the first code is 1.
    // Neither the account nor the group is checked by the window's rules here. A repeated name
    // makes the insert throw db::DbError.
    qint64 addCompany(const QString& name, qint64 group, const QVariant& account = 120101,
                      int discontinue = 0) {
        return conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyCode, PanelCompanyName, GID, PcAccountNo, "
                "Discontinue) VALUES ((SELECT COALESCE(MAX(PanelCompanyCode), 0) + 1 FROM "
                "PanelCompany), "
                "?, ?, ?, ?)"),
            {name, group, account, discontinue}, QStringLiteral("PanelCompanyID"));
    }
    // Counts with the database's own comparison, which ignores case: asking for "alpha" finds a
    // stored "ALPHA".
    int companies(const QString& name) {
        return conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM PanelCompany WHERE PanelCompanyName = ?"),
                    {name})
            .toInt();
    }
    // Ordered by id, so the first row is the company stored last, whatever its name, code or
    // group.
    db::RecordSet newest() {
        return conn().query(
            QStringLiteral("SELECT * FROM PanelCompany ORDER BY PanelCompanyID DESC"));
    }

    // Waits until the window is on screen and activates it, because several tests compare
    // QApplication::focusWidget(), which is null while no window of the program is active. The
    // check is an EXPECT since a fatal ASSERT cannot be used in a function that returns a value.
    // The caller closes the window.
    frm_PanelCoInfo* open() {
        auto* f = new frm_PanelCoInfo();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        f->activateWindow();
        return f;
    }
    static QString status(const frm_PanelCoInfo* f) { return f->stb_Message->currentMessage(); }
    // Puts the text in as one piece after clearing the box, much as a paste would, so that names
    // with line breaks can be tried.
    static void typeName(frm_PanelCoInfo* f, const QString& text) {
        testsupport::field<QLineEdit>(f, "txt_Title")->clear();
        testsupport::field<QLineEdit>(f, "txt_Title")->insert(text);
    }
    // The account search behind F1 in the account box, answered by `answer` (the list shown).
    static void searchAccount(frm_PanelCoInfo* f,
                              const std::function<int(searchlist::SearchListDialog&)>& answer) {
        // The handler must be in place before F1 is pressed, because the list opens as a modal
        // dialog and the key click would otherwise wait for a person. It answers with the dialog
        // result that `answer` returns. Casting to a reference makes any other dialog throw
        // instead of being taken for the search list. The handler goes away when this function
        // returns.
        ui::ScopedModalHandler handler(
            [&](QDialog& d) { return answer(dynamic_cast<searchlist::SearchListDialog&>(d)); });
        testsupport::field<ui::DataCombo>(f, "dbc_Account")->setFocus();
        testsupport::keyClick(testsupport::field<ui::DataCombo>(f, "dbc_Account"), Qt::Key_F1);
    }
};

TEST_F(PanelCompanies, AnEmptyGroupAndANewCompanyInIt) {
    frm_PanelCoInfo* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Panel Company Information          "));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Group")->currentText(),
              QStringLiteral("Indoor Panel")); // the first group by name
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_Title")->text().isEmpty());
    // rows() counts the heading, so 1 means an empty list and each company adds one.
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_EQ(f->Grid->textMatrix(0, 1), QStringLiteral("Panel Company Name"));

    // The code is one above the highest of all groups (the delivered companies hold 0 and 1).
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(status(f), QStringLiteral("New Record:1/1"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Code")->text(), QStringLiteral("2"));
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));
    EXPECT_EQ(f->cmd_Close->text(), QStringLiteral("&Cancel"));
    // The group is locked during an entry, so the new company goes into the group that was shown
    // when New was clicked.
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Group")->isEnabled());
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_Code")->isEnabled());
    EXPECT_FALSE(f->Grid->isEnabled());
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Group")->currentText(),
              QStringLiteral("Indoor Panel"));
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Title"));

    // The outer blanks go and the line break is removed without a blank in its place. The blank
    // before the break remains, so the stored name is "Alpha Insurance" with a single blank
    // between the words.
    typeName(f, QStringLiteral(" Alpha \r\nInsurance "));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The name is filled and the group is chosen, so the missing account is the first thing left
    // to refuse.
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Valid Account Title"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);

    // F1: the Detail accounts in use, read-only ones included; a list closed without a choice
    // leaves the account chosen before.
    QStringList offered;
    // The account numbers are gathered in a loop of their own before a row is chosen, so that
    // `offered` holds the full list whatever the choice does to the dialog.
    searchAccount(f, [&](searchlist::SearchListDialog& list) {
        for (int row = 0; row < list.visibleRows(); ++row)
            offered << list.fieldValue(row, QStringLiteral("AccountNo")).toString();
        for (int row = 0; row < list.visibleRows(); ++row)
            if (list.fieldValue(row, QStringLiteral("AccountNo")).toString() ==
                QLatin1String("120101"))
                list.chooseRow(row);
        return list.result();
    });
    EXPECT_TRUE(offered.contains(QStringLiteral("120001")));
    EXPECT_FALSE(offered.contains(QStringLiteral("120102")));
    // The parent account of the two added in SetUp is not offered either, as only Detail accounts
    // can be chosen.
    EXPECT_FALSE(offered.contains(QStringLiteral("120000")));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Account")->BoundText(),
              QStringLiteral("120101"));
    searchAccount(f, [](searchlist::SearchListDialog&) { return int(QDialog::Rejected); });
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Account")->BoundText(),
              QStringLiteral("120101"));

    // Enter goes on from the account to the remarks and from the remarks to Save, never adding a
    // line break; a pasted one is removed on saving.
    testsupport::keyClick(testsupport::field<ui::DataCombo>(f, "dbc_Account"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<ui::MemoBox>(f, "txt_Remarks"));
    // Set directly because Enter cannot produce a line break in this box. On saving, " Pays
    // \nmonthly " becomes "Pays monthly": trimmed outside, with the break taken out and the blank
    // before it kept.
    testsupport::field<ui::MemoBox>(f, "txt_Remarks")
        ->setPlainText(QStringLiteral(" Pays \nmonthly "));
    testsupport::keyClick(testsupport::field<ui::MemoBox>(f, "txt_Remarks"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New);
    // Enter moved the focus and left the text alone; the tidying happens at the save, not when the
    // box is left.
    EXPECT_EQ(testsupport::field<ui::MemoBox>(f, "txt_Remarks")->toPlainText(),
              QStringLiteral(" Pays \nmonthly "));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    db::RecordSet row = newest();
    EXPECT_EQ(row.integer(QStringLiteral("PanelCompanyCode")), 2);
    EXPECT_EQ(row.text(QStringLiteral("PanelCompanyName")), QStringLiteral("Alpha Insurance"));
    EXPECT_EQ(row.integer(QStringLiteral("GID")), kIndoorGroup);
    EXPECT_EQ(row.integer(QStringLiteral("PcAccountNo")), 120101);
    EXPECT_EQ(row.integer(QStringLiteral("Discontinue")), 0);
    EXPECT_EQ(row.text(QStringLiteral("Remarks")), QStringLiteral("Pays monthly"));
    EXPECT_EQ(row.value(QStringLiteral("GID2")).toInt(), 0); // the column's default
    EXPECT_FALSE(row.value(QStringLiteral("GID2")).isNull());
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 1/1"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(),
              QStringLiteral("Alpha Insurance"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Code")->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Grid->rows(), 2);
    EXPECT_TRUE(f->cmd_Edit->isEnabled());
    EXPECT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Group")->isEnabled());
    // Neither New nor a successful save asks anything, so no question may have come up without an
    // answer.
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// The first company of an empty table gets code 1. Another workstation saving the same name at
// the same moment stores it first: this save waits for it, then refuses the name; the next
// company gets the code after the other's.
TEST_F(PanelCompanies, TwoWorkstationsSavingAtOnceStoreOneNameAndTwoCodes) {
    // Removes the delivered companies too, so the highest code is missing and the window has to
    // propose 1.
    conn().execute(QStringLiteral("DELETE FROM PanelCompany"));
    frm_PanelCoInfo* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Code")->text(), QStringLiteral("1"));
    typeName(f, QStringLiteral("alpha"));
    testsupport::field<ui::DataCombo>(f, "dbc_Account")->setBoundText(QStringLiteral("120101"));

    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [](db::Connection& c) {
            // Takes the lock a save uses for unique names and codes. The window's save has to wait
            // for it and then checks against the finished row, so it sees "ALPHA" and refuses
            // "alpha"; without the lock both could pass the check at once.
            frame::LockUniqueValuesAndCodes(c, QStringLiteral("PanelCompany"));
            c.execute(QStringLiteral("INSERT INTO PanelCompany (PanelCompanyCode, "
                                     "PanelCompanyName, GID) VALUES (1, 'ALPHA', 2)"));
        },
        [&] { QTest::mouseClick(f->cmd_New, Qt::LeftButton); });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Panel Company Name Already Exists"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
    // One row in all: the other workstation's. The refused save left nothing behind.
    EXPECT_EQ(companies(QStringLiteral("alpha")), 1);

    // The form is still in entry mode and keeps the account, so only the name is typed again. The
    // code 1 proposed earlier has been taken meanwhile, so the save has to work out the code
    // afresh and stores 2.
    typeName(f, QStringLiteral("Beta"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(newest().integer(QStringLiteral("PanelCompanyCode")), 2);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Code")->text(), QStringLiteral("2"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Beta"));
    f->close();
}

TEST_F(PanelCompanies, NamesAreUniqueAmongAllCompaniesWithoutRegardToCase) {
    addCompany(QStringLiteral("Alpha Insurance"), kPrivateGroup); // in the other group
    frm_PanelCoInfo* f = open();
    struct Case {
        const char* typed;
        const char* stored; // nullptr: refused as a repeated name
    };
    // Case and outer blanks make no difference, so the first two repeat the stored name. Blanks
    // inside a name do count, which makes "Alpha  Insurance" with two blanks a name of its own.
    // The last case shows trimming together with apostrophes, which must not break the SQL.
    const Case cases[] = {
        {"alpha insurance", nullptr},
        {"  Alpha Insurance  ", nullptr},
        {"Alpha  Insurance", "Alpha  Insurance"},
        {" O'Brien's Panel ", "O'Brien's Panel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // After a refusal the form is still in entry mode, where this button would save; New is
        // clicked only from browse mode.
        if (f->FormMode() == MasterDataForm::ModeBrowse)
            QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        typeName(f, QString::fromLatin1(c.typed));
        testsupport::field<ui::DataCombo>(f, "dbc_Account")->setBoundText(QStringLiteral("120101"));
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        if (!c.stored) {
            EXPECT_EQ(messages().lastText(), QStringLiteral("Panel Company Name Already Exists"));
            EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
            // A refused name puts the focus back on the name box, ready to be corrected.
            EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_Title"));
        } else {
            EXPECT_TRUE(messages().texts().isEmpty())
                << messages().texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(newest().text(QStringLiteral("PanelCompanyName")),
                      QString::fromLatin1(c.stored));
        }
    }
    // Still the one added by SQL at the start; the name with two blanks is not counted as the
    // same.
    EXPECT_EQ(companies(QStringLiteral("Alpha Insurance")), 1);

    // An update keeping the company's own name is no repeat; another company's name is.
    messages().answerYes();
    // Works on the company shown, which is the one saved last, "O'Brien's Panel".
    f->Edit();
    // Saves without a change. The check has to leave out the company's own row, or no company
    // could be updated under its own name.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    messages().answerYes();
    f->Edit();
    typeName(f, QStringLiteral("ALPHA INSURANCE"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Panel Company Name Already Exists"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeEdit);
    EXPECT_EQ(companies(QStringLiteral("O'Brien's Panel")), 1);

    // The database itself keeps a name once, whatever its case.
    try {
        // Goes past the window into the other group, so it also shows that the database's rule
        // covers names across groups. ADD_FAILURE runs only if no exception was thrown.
        addCompany(QStringLiteral("ALPHA insurance"), kIndoorGroup);
        ADD_FAILURE() << "a repeated name was stored";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
    }
    // The refused update left the edit open, and the window does not close during an entry, so it
    // is cancelled first.
    messages().answerYes();
    f->Close();
    f->close();
}

// The checks in their order: the name, the group, the account; a stored account that is no
// longer a Detail account in use counts as none.
TEST_F(PanelCompanies, ChecksComeInTheirOrder) {
    // Stored by SQL because the window would refuse both accounts: 120000 is not a Detail account
    // and 120102 is discontinued.
    const qint64 general = addCompany(QStringLiteral("General Account Co"), kIndoorGroup, 120000);
    const qint64 closed = addCompany(QStringLiteral("Closed Account Co"), kIndoorGroup, 120102);
    frm_PanelCoInfo* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // The first click starts an entry and this one tries to save it. The account is missing as
    // well, so a message about the name shows that the name is checked first.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Panel Company Name "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    messages().answerYes();
    f->Close();

    // An account that is not in the list leaves the box without a choice and without text. Even an
    // update with nothing else changed is then refused until a valid account is picked.
    for (const qint64 key : {general, closed}) {
        f->ShowKey(key);
        EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Account")->hasChoice());
        EXPECT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Account")->currentText().isEmpty());
        messages().answerYes();
        f->Edit();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Valid Account Title"));
        EXPECT_EQ(f->FormMode(), MasterDataForm::ModeEdit);
        messages().answerYes();
        f->Close();
    }
    f->close();

    // Groups without a panel group: no group, no company shown, nothing can be saved.
    conn().execute(QStringLiteral("DELETE FROM Groups WHERE Type = 1"));
    // The window is opened again to read the groups afresh. Only the groups of Type 1 are gone;
    // with the whole table empty the window would close itself, as
    // AnEmptyGroupsTableClosesTheWindow shows.
    f = open();
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Group")->count(), 0);
    EXPECT_TRUE(testsupport::field<ui::DataCombo>(f, "dbc_Group")->currentText().isEmpty());
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 0/0"));
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_Title")->text().isEmpty());
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_EQ(f->Grid->rows(), 1);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    typeName(f, QStringLiteral("Orphan Co"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    // No account was picked either, so this message also shows that the group is checked before
    // the account.
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Select a Valid Panel Group "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    EXPECT_EQ(companies(QStringLiteral("Orphan Co")), 0);
    messages().answerYes();
    f->Close();
    f->close();
}

TEST_F(PanelCompanies, CompaniesInUseAreKeptAndADeleteMovesOn) {
    const qint64 apex = addCompany(QStringLiteral("Apex"), kIndoorGroup);
    const qint64 beacon = addCompany(QStringLiteral("Beacon"), kIndoorGroup);
    const qint64 crest =
        addCompany(QStringLiteral("Crest"), kIndoorGroup, 120101, 1); // discontinued
    frm_PanelCoInfo* f = open();
    // The window opens on the highest id of the group, and a discontinued company is shown like
    // the others.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Crest"));

    // `refer` makes another table point to the company whose id is bound to it, and `release`
    // takes that row away again, so each case is refused for one reason alone and the deletes
    // further down are not held back.
    struct Case {
        const char* refer;
        const char* release;
        const char* message;
    };
    const Case cases[] = {
        {"INSERT INTO gen_PatientsInfo (PatientID, PatientName, PanelCompanyID) VALUES (50, 'Zia', "
         "?)",
         "DELETE FROM gen_PatientsInfo WHERE PatientID = 50",
         "This Panel Company is Used in Patients Information..."},
        {"INSERT INTO gen_ProductsInfo (ProductID, ProductTitle, PanelCompanyID) VALUES (60, "
         "'Kit', ?)",
         "DELETE FROM gen_ProductsInfo WHERE ProductID = 60",
         "This Panel Company is Used in Products Information..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        conn().execute(QLatin1String(c.refer), {beacon});
        f->ShowKey(beacon);
        // Emptied so that the size compared below counts the messages of this Delete alone.
        messages().clear();
        f->Delete();
        ASSERT_EQ(messages().messages().size(), 1); // the guard's message, no question
        // The text shown starts with a line break of its own, which is added here and not repeated
        // in each case.
        EXPECT_EQ(messages().lastText(), QStringLiteral("\r\n") + QLatin1String(c.message));
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(companies(QStringLiteral("Beacon")), 1);
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Beacon"));
        conn().execute(QLatin1String(c.release));
    }

    // Not the lowest: the previous id; the lowest: the next id; the only one: an empty group.
    struct Move {
        qint64 deleted;
        const char* shown;
        const char* counter;
    };
    // The order matters, as each delete starts from what the one before left. From Apex, Beacon
    // and Crest, removing Beacon goes back to Apex as 1 of 2; removing Apex, now the lowest, goes
    // on to Crest as 1 of 1; removing Crest leaves 0 of 0.
    const Move moves[] = {{beacon, "Apex", "Record(s) : 1/2"},
                          {apex, "Crest", "Record(s) : 1/1"},
                          {crest, "", "Record(s) : 0/0"}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.shown);
        f->ShowKey(m.deleted);
        // Nothing refers to these companies any more, so Delete gets past the guard to its
        // question, and the answer must be waiting by then.
        messages().answerYes();
        f->Delete();
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral(
                                  "SELECT COUNT(*) FROM PanelCompany WHERE PanelCompanyID = ?"),
                              {m.deleted})
                      .toInt(),
                  0);
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QLatin1String(m.shown));
        EXPECT_EQ(status(f), QLatin1String(m.counter));
    }
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    EXPECT_EQ(f->Grid->rows(), 1);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// A long group: the last 25 rows in view; a discontinued company listed here but not offered by
// the panel company search; Save and Update show the company written; a group picked shows its
// own companies; Cancel starts over from the first group with the lists read again.
TEST_F(PanelCompanies, LongListsGroupsAndCancel) {
    // The two-digit numbers make the order by name equal to the order by id, so company n stands
    // in grid row n. Company 05 is the discontinued one.
    QList<qint64> ids;
    for (int i = 1; i <= 30; ++i)
        ids << addCompany(QStringLiteral("Company %1").arg(i, 2, 10, QLatin1Char('0')),
                          kIndoorGroup, 120101, i == 5 ? 1 : 0);
    frm_PanelCoInfo* f = open();
    // The heading and 30 companies.
    ASSERT_EQ(f->Grid->rows(), 31);
    // Rows 6 to 30 in view, the first ones scrolled away; under a system font taller than the
    // window is laid out for (an Urdu workstation's) fewer rows fit, the last ones.
    const QRect view = f->Grid->viewport()->rect();
    EXPECT_GT(f->Grid->topRow(), 1);
    // Rows 6 to 30 are 25 rows. Row 6 is required to be in view only where that many fit at the
    // present row height; row 30 is required in either case.
    const bool roomForAll = view.height() >= 25 * f->Grid->rowHeight(0);
    for (const int row : {6, 30}) {
        // The grid counts its heading as row 0 but the model does not, so grid row 30 is model row
        // 29.
        const QRect cell = f->Grid->visualRect(f->Grid->model()->index(row - 1, 1));
        if (row == 30 || roomForAll) {
            EXPECT_TRUE(cell.top() >= view.top() && cell.bottom() <= view.bottom()) << row;
        }
    }
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Company 30"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 30/30"));
    EXPECT_EQ(f->Grid->textMatrix(5, 1), QStringLiteral("Company 05"));

    QStringList searchable;
    {
        // Reads the names and closes the list without a choice. The braces end the handler here,
        // so that it does not answer dialogs of the later steps.
        ui::ScopedModalHandler handler([&](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int row = 0; row < list.visibleRows(); ++row)
                searchable << list.fieldValue(row, QStringLiteral("PanelCompanyName")).toString();
            return int(QDialog::Rejected);
        });
        search::ShowSearchList({.entry = frame::Lookup::PanelCompanies});
    }
    EXPECT_TRUE(searchable.contains(QStringLiteral("Company 04")));
    EXPECT_FALSE(searchable.contains(QStringLiteral("Company 05")));

    // A new company that sorts first is the one shown after its save, and its row is current.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(status(f), QStringLiteral("New Record:31/31"));
    typeName(f, QStringLiteral("Aaa Clinic"));
    testsupport::field<ui::DataCombo>(f, "dbc_Account")->setBoundText(QStringLiteral("120101"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Aaa Clinic"));
    // The counter follows the ids while the grid follows the names: the new company has the
    // highest id and is 31 of 31, yet it stands in the first row of the grid.
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 31/31"));
    EXPECT_EQ(f->Grid->row(), 1);
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("Aaa Clinic"));

    // The list of ids starts at 0, so this is Company 10, the tenth by id, and the counter below
    // reads 10 of 31. In the grid it stands one row lower, since Aaa Clinic now comes first.
    f->ShowKey(ids[9]);
    messages().answerYes();
    f->Edit();
    typeName(f, QStringLiteral("Company 10 East"));
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(),
              QStringLiteral("Company 10 East"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 10/31"));
    EXPECT_EQ(f->Grid->textMatrix(f->Grid->row(), 1), QStringLiteral("Company 10 East"));

    // Picking the other group shows its companies from its highest id.
    testsupport::field<ui::DataCombo>(f, "dbc_Group")
        ->setCurrentIndex(testsupport::field<ui::DataCombo>(f, "dbc_Group")
                              ->findText(QStringLiteral("Private (Hospital Rate)")));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("PRIVATE"));
    // The two companies delivered with this group; the grid has 3 rows with its heading.
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 2/2"));
    EXPECT_EQ(f->Grid->rows(), 3);

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    typeName(f, QStringLiteral("Half Typed"));
    f->close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    EXPECT_TRUE(f->isVisible());
    // Answering No to the cancel question keeps the entry open with the typed name untouched.
    messages().answerNo();
    f->Close();
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Half Typed"));

    // Added while the entry is open and the account list is already filled, so it can be found
    // after the cancel only if the lists are read again.
    conn().execute(
        QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                       "ParentAccount, AccountLevel, ReadOnly, Discontinue) VALUES (120103, 'Zeta "
                       "Health A/c', 'ASSESTS', 'Detail', 120000, 3, 0, 0)"));
    messages().answerYes();
    f->Close();
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    // The entry was begun in the private group, but a cancel goes back to the first group by name
    // and there to the highest id, which is Aaa Clinic.
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Group")->currentText(),
              QStringLiteral("Indoor Panel"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Aaa Clinic"));
    EXPECT_EQ(status(f), QStringLiteral("Record(s) : 31/31"));
    EXPECT_GE(testsupport::field<ui::DataCombo>(f, "dbc_Account")
                  ->findText(QStringLiteral("Zeta Health A/c")),
              0);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<ui::DataCombo>(f, "dbc_Group"));
    EXPECT_EQ(companies(QStringLiteral("Half Typed")), 0);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

// Opened by hand because open() waits for a window on screen, and this one closes itself while
// being shown. The QPointer becomes null if the window is deleted, where a plain pointer would be
// left dangling.
TEST_F(PanelCompanies, AnEmptyGroupsTableClosesTheWindow) {
    conn().execute(QStringLiteral("DELETE FROM Groups"));
    QPointer<frm_PanelCoInfo> f = new frm_PanelCoInfo();
    f->show();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("No Panel Company Group is Defined. Please First Make At least One "
                             "Panel Company Group."));
    EXPECT_EQ(messages().messages().last().title,
              QStringLiteral("Medivane")); // no title of its own
    EXPECT_TRUE(testsupport::closedItself(f));
}

// The menu item opens the window; its write buttons follow the user's rights words.
TEST_F(PanelCompanies, RegisteredAndFollowingTheRights) {
    // Registration comes first, because the lookup by window name depends on it. The two checks
    // then tie the menu key and the registered window to the same name.
    patients::registerWindows();
    EXPECT_TRUE(frame::IsWindowRegistered(QStringLiteral("frm_PanelCoInfo")));
    EXPECT_EQ(shell::Dispatcher::WindowForKey(QStringLiteral("mnuGenralPanelCompanyInfo")),
              QStringLiteral("frm_PanelCoInfo"));

    // Edit and Delete are off in an empty group whatever the rights, so a company is needed for
    // the rights to show.
    addCompany(QStringLiteral("Apex"), kIndoorGroup);
    struct Case {
        bool add, edit, remove;
    };
    for (const Case& c :
         {Case{true, false, false}, Case{false, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.add << c.edit << c.remove);
        // A right not granted leaves an empty word in the list: with New alone the text is "ADD
        // NEW,,", and with none it is ",,". Empty words must not grant anything.
        grant(QStringList{c.add ? "ADD NEW" : "", c.edit ? "EDIT" : "", c.remove ? "DELETE" : ""}
                  .join(QLatin1Char(',')));
        frm_PanelCoInfo* f = open();
        EXPECT_EQ(f->cmd_New->isEnabled(), c.add);
        EXPECT_EQ(f->cmd_Edit->isEnabled(), c.edit);
        EXPECT_EQ(f->cmd_Delete->isEnabled(), c.remove);
        // Close follows no right: a user without any write rights can still leave the window.
        EXPECT_TRUE(f->cmd_Close->isEnabled());
        f->close();
    }
}

} // namespace
