// The receipt types window driven offscreen: the order of its checks, what it stores, how it
// shows stored values it cannot choose, the account search behind F1, and the delete guards for
// types that receipts use or that reports select by key.
#include "Keyboard.h"
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "ledger/Registration.h"
#include "ledger/frm_ReceiptTypeInfo.h"
#include "platform/db/RecordSet.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Modal.h"
#include "search/SearchEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

namespace {

// Drives the receipt type window through its public methods and named child fields, then compares
// its status text, its list and the table rows with what was entered. New() has two roles: in
// browse mode it starts a record, and in new or edit mode it saves. A refused save leaves the mode
// as it was, so the tests correct one field and call New() again. The fixture's database
// connection and message recorder are shared by the helpers and tests, so answers to questions are
// set before the call that asks them.
class ReceiptTypeWindow : public testsupport::DatabaseTest {
protected:
    // The exposure check is an EXPECT because the ASSERT macros return without a value and cannot
    // be used in a function that returns the window.
    frm_ReceiptTypeInfo* open() {
        auto* f = new frm_ReceiptTypeInfo();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // insert() puts the text through the box's validator as typing would, which setText() does not
    // do.
    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        box->insert(text);
    }
    static QString status(const frm_ReceiptTypeInfo& f) { return f.stb_Message->currentMessage(); }
    // The title is bound as a parameter, so one with an apostrophe, such as Doctor's Visit, needs
    // no escaping.
    db::RecordSet typeRow(const QString& title) {
        return conn().query(
            QStringLiteral("SELECT * FROM gen_ReceiptTypesInfo WHERE ReceiptTypeTitle = ?"),
            {title});
    }
    // Writes straight to the table, past the window's own checks, so a test can store values the
    // window would refuse. The columns not named here keep their defaults. Returns the generated
    // key.
    qint64 addType(const QString& title, const QVariant& account, const QVariant& rdType) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, "
                           "RDType) VALUES (?, ?, ?)"),
            {title, account, rdType}, QStringLiteral("ReceiptTypeID"));
    }
};

TEST_F(ReceiptTypeWindow, ChecksInOrderAndStoresWhatWasEntered) {
    frm_ReceiptTypeInfo* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Receipt Type Information"));
    EXPECT_EQ(f->findChild<ui::FlexGrid*>(QStringLiteral("Grid")), f->Grid);
    // The newest type is shown; the list holds every type by title.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(),
              QStringLiteral("Laboratory 3"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 9/9"));
    // Nine types and the heading in row 0 make ten rows.
    ASSERT_EQ(f->Grid->rows(), 10);
    EXPECT_EQ(f->Grid->textMatrix(1, 2), QStringLiteral("Admission Fee"));
    EXPECT_EQ(f->Grid->textMatrix(1, 1), QStringLiteral("410001"));
    EXPECT_EQ(f->Grid->textMatrix(0, 2), QStringLiteral("Receipt Name "));
    EXPECT_EQ(testsupport::field<QComboBox>(f, "Cbo_Type")->count(), 3);

    // Called in browse mode, this starts a record. It is counted before it is saved, so nine
    // stored types give 10/10.
    f->New();
    EXPECT_EQ(status(*f), QStringLiteral("New Record:10/10"));
    EXPECT_EQ(testsupport::field<QComboBox>(f, "Cbo_Type")->currentText(),
              QStringLiteral("Display in All Receipts"));
    // No account: refused before the (empty) title is looked at.
    f->New();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Valid Account Title"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Repetation Discouraged"));
    // With the account chosen, the next save gets as far as the title check, where a title of
    // blanks alone counts as empty.
    testsupport::field<ui::DataCombo>(f, "dbc_Account")->setBoundText(QStringLiteral("410001"));
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("   "));
    f->New();
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Please Enter The Receipt Title "));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Save Validation"));
    // Another letter case and blanks around it are still the same title.
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral("  laboratory 2 "));
    f->New();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Receipt Name or Title Already Exists"));
    // Three refused saves have not left new mode, so the same record can still be completed below.
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeNew);

    // The blanks around the title must not be stored: the lookup and the text box below both
    // expect it without them.
    type(testsupport::field<QLineEdit>(f, "txt_Title"), QStringLiteral(" Doctor's Visit "));
    // The index of the choice is what RDType stores, so the third entry is read back as 2.
    testsupport::field<QComboBox>(f, "Cbo_Type")->setCurrentIndex(2);
    testsupport::field<QCheckBox>(f, "Chk_Percent")->setChecked(true);
    testsupport::field<QCheckBox>(f, "Chk_ExcludeRecovery")->setChecked(true);
    f->New();
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    db::RecordSet r = typeRow(QStringLiteral("Doctor's Visit"));
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptAccountNo")), 410001);
    EXPECT_EQ(r.integer(QStringLiteral("RDType")), 2);
    EXPECT_EQ(r.integer(QStringLiteral("CalculateDrPercent")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("ExcludeRecovery")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("Discontinue")), 0);
    // The new type is shown and is the list's current row.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(),
              QStringLiteral("Doctor's Visit"));
    EXPECT_EQ(testsupport::field<QComboBox>(f, "Cbo_Type")->currentText(),
              QStringLiteral("Display in Expense Receipts"));
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 10/10"));
    // The list is ordered by title, so the row is taken from the grid's current row and not from
    // the record's position, 10.
    EXPECT_EQ(f->Grid->textMatrix(f->Grid->row(), 2), QStringLiteral("Doctor's Visit"));

    // Updating with its own title passes; discontinued types stay listed.
    messages().answerYes();
    f->Edit();
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeEdit);
    testsupport::field<QCheckBox>(f, "chk_Discontinoue")->setChecked(true);
    // This flag was stored as 1 above. Clearing it shows that an update also writes unchecked
    // boxes, as 0.
    testsupport::field<QCheckBox>(f, "Chk_Percent")->setChecked(false);
    // Enter on the last field goes on to the buttons (Save is the first enabled one).
    testsupport::field<QCheckBox>(f, "chk_Discontinoue")->setFocus();
    testsupport::keyClick(testsupport::field<QCheckBox>(f, "chk_Discontinoue"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->cmd_New)
        << QApplication::focusWidget()->objectName().toStdString();
    f->New();
    ASSERT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    // The row is queried again because r still holds the result read before the update.
    r = typeRow(QStringLiteral("Doctor's Visit"));
    EXPECT_EQ(r.integer(QStringLiteral("Discontinue")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("CalculateDrPercent")), 0);
    // Nine types at the start, the one added and the heading row.
    EXPECT_EQ(f->Grid->rows(), 11);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    f->close();
}

TEST_F(ReceiptTypeWindow, StoredValuesItCannotChooseShowAsEmpty) {
    // An account that is no Detail account, and no display choice at all.
    addType(QStringLiteral("Old Type"), 410000, QVariant(QMetaType(QMetaType::Int)));
    // Opened only after the insert, because the window starts on the newest type.
    frm_ReceiptTypeInfo* f = open();
    ASSERT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Old Type"));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Account")->hasChoice());
    // A type without an RDType shows the same choice that a new record starts with.
    EXPECT_EQ(testsupport::field<QComboBox>(f, "Cbo_Type")->currentText(),
              QStringLiteral("Display in All Receipts"));
    messages().answerYes();
    f->Edit();
    f->New();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Valid Account Title"));
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeEdit);

    // F1 in the account box: the Detail accounts of every kind, read-only ones included.
    QStringList offered;
    {
        // The list opens while the F1 key press is being handled, so its handler must be in place
        // before the key is sent. The inner block ends the handler's life right after that.
        ui::ScopedModalHandler handler([&](QDialog& d) {
            // The cast is to a reference, so any other kind of dialog throws std::bad_cast here.
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int row = 0; row < list.visibleRows(); ++row)
                offered << list.fieldValue(row, QStringLiteral("AccountNo")).toString();
            // A second pass, so that every offered account has been noted before a row is chosen.
            for (int row = 0; row < list.visibleRows(); ++row)
                if (list.fieldValue(row, QStringLiteral("AccountNo")).toString() ==
                    QLatin1String("120001"))
                    list.chooseRow(row);
            return list.result();
        });
        testsupport::field<ui::DataCombo>(f, "dbc_Account")->setFocus();
        testsupport::keyClick(testsupport::field<ui::DataCombo>(f, "dbc_Account"), Qt::Key_F1);
    }
    EXPECT_EQ(offered.size(), 3);
    EXPECT_FALSE(offered.contains(QStringLiteral("410000")));
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Account")->BoundText(),
              QStringLiteral("120001"));
    f->New();
    EXPECT_EQ(f->FormMode(), MasterDataForm::ModeBrowse);
    EXPECT_EQ(typeRow(QStringLiteral("Old Type")).integer(QStringLiteral("ReceiptAccountNo")),
              120001);
    EXPECT_EQ(typeRow(QStringLiteral("Old Type")).integer(QStringLiteral("RDType")), 0);
    f->close();
}

TEST_F(ReceiptTypeWindow, TypesInUseOrSelectedByReportsAreKept) {
    const qint64 used = addType(QStringLiteral("Used Type"), 410001, 1);
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptTypeID, Type) VALUES (1, ?, 'REC')"),
        {used});
    // Differs from the used type only in its title and in having no receipt, so the receipt alone
    // accounts for the different outcome.
    const qint64 spare = addType(QStringLiteral("Spare Type"), 410001, 1);
    frm_ReceiptTypeInfo* f = open();

    struct Case {
        qint64 key;
        QString message;
    };
    // Types 3 and 33 are refused for their key, with no receipt added for them here. The third is
    // refused because of the receipt inserted above.
    const Case cases[] = {
        {3, QStringLiteral(
                "This Receipt Type is Used by the System Reports and Cannot Be Deleted...")},
        {33, QStringLiteral(
                 "This Receipt Type is Used by the System Reports and Cannot Be Deleted...")},
        {used, QStringLiteral("\r\nThis Receipt Type is Used in Receipt Book Vouchers...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Delete() acts on the record shown, so each type is brought up first.
        f->ShowKey(c.key);
        // Earlier messages are dropped so that the count of one belongs to this Delete(). One
        // message also means that the refusal comes without a confirmation question.
        messages().clear();
        f->Delete();
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().lastText(), c.message);
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
        EXPECT_EQ(
            conn()
                .scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM gen_ReceiptTypesInfo WHERE ReceiptTypeID = ?"),
                        {c.key})
                .toInt(),
            1);
    }

    f->ShowKey(spare);
    // Answering No must keep the record shown and stored, since the second Delete() below works on
    // it without another ShowKey().
    messages().answerNo();
    f->Delete();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Are you sure you want to Delete this Record..."));
    EXPECT_EQ(messages().messages().last().defaultAnswer, ui::MessageAnswer::No);
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(typeRow(QStringLiteral("Spare Type")).recordCount(), 0);
    // With the newest type gone, the window moves to the one added just before it.
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Title")->text(), QStringLiteral("Used Type"));
    f->close();

    // The last type gone: empty fields, nothing to edit or delete.
    conn().execute(QStringLiteral("DELETE FROM data_ReceiptsInfo"));
    // The other types are removed by SQL because the window refuses to delete some of them. With
    // its receipt gone as well, the used type can now be deleted through the window.
    conn().execute(QStringLiteral("DELETE FROM gen_ReceiptTypesInfo WHERE ReceiptTypeID <> ?"),
                   {used});
    f = open();
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM gen_ReceiptTypesInfo")).toInt(),
              0);
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_Title")->text().isEmpty());
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    EXPECT_EQ(status(*f), QStringLiteral("Record(s) : 0/0"));
    f->close();
}

TEST_F(ReceiptTypeWindow, AnEmptyChartClosesTheWindow) {
    conn().execute(QStringLiteral("DELETE FROM Accounts"));
    // A QPointer turns null when the window is destroyed, so it can still be examined after the
    // window has closed itself.
    QPointer<frm_ReceiptTypeInfo> f = new frm_ReceiptTypeInfo();
    // Shown directly and not through open(), which expects the window to stay up long enough to be
    // exposed.
    f->show();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("No Account No is  Defined. Please First Make At least One Account."));
    EXPECT_TRUE(testsupport::closedItself(f));
}

TEST_F(ReceiptTypeWindow, LedgerWindowsAreRegistered) {
    ledger::registerWindows();
    for (const char* name :
         {"frm_ReceiptTypeInfo", "frm_HirearichalChartofAccounts", "frm_rpt_COA"})
        EXPECT_TRUE(frame::IsWindowRegistered(QLatin1String(name))) << name;
    // The search windows see the program's settings from then on.
    gDailyDate = QDate(2026, 3, 4);
    gCashAccount = 110005;
    // Both settings were assigned after registerWindows(), so the search side must read them at
    // each call and not keep a copy from registration.
    EXPECT_EQ(search::dailyDate(), QDate(2026, 3, 4));
    EXPECT_DOUBLE_EQ(search::cashAccount(), 110005);
    EXPECT_TRUE(search::desktopImage(QStringLiteral("reportGraphics")).isNull()); // no main window
}

} // namespace
