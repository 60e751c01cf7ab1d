// The plain counter receipt book driven offscreen: the patient registered or rewritten on the
// spot, the doctor's-share rules, the item list with Insert, the save with its items, posting and
// log, the refused posting, the update and the delete with their items.
#include "Keyboard.h"
#include "LostSave.h"
#include "PdfText.h"
#include "ReceiptBookFixture.h"
#include "UntouchedUpdate.h"
#include "WindowDriving.h"
#include "WorkstationLocale.h"

#include "frame/DocumentPosting.h"
#include "platform/report/ReportObject.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/Modal.h"
#include "receipts/frm_ReceiptBookVoucher.h"
#include <QDialog>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>

using receipts::frm_ReceiptBookVoucher;
using testsupport::typeInto;

namespace {

// This is also the highest patient number at the start, which is why New proposes 4.
constexpr qint64 kDependant = 3;        // an employee's dependant: unit prices
constexpr qint64 kPlainBookLabType = 8; // delivered: "Laboratory", items of category 7
constexpr qint64 kXRayType = 4;         // delivered: items of category 4
constexpr qint64 kScanType = 10;        // delivered: items of category 8
// The unit set as the workstation's own in SetUp. The save test looks for it on the receipt and on
// its cash voucher.
constexpr qint64 kPlainUnit = 2;

// Tests put their data in place through owner(), drive the real window by clicks and keys, and
// read the result back through conn(). A typical path is open(), enterReceipt(), save() and then
// receipt(), items() and logActions() on the id that save() returned.
class PlainReceiptBookTest : public ReceiptBookFixture {
protected:
    void SetUp() override {
        ReceiptBookFixture::SetUp();
        // The base SetUp may have failed fatally and returned early. Going on would run the
        // inserts below on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        owner().execute(QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, "
                                       "BusinessUnitTitle, CashAccount) "
                                       "VALUES (?, 'City Clinic', 110001)"),
                        {kPlainUnit});
        // New puts this company in the panel box by itself, so a test that needs a receipt without
        // a panel has to clear the box.
        panel = owner().insertReturningId(
            QStringLiteral(
                "INSERT INTO PanelCompany (PanelCompanyName, GID) VALUES ('Steel Mills', 2)"),
            {}, QStringLiteral("PanelCompanyID"));
        // The sale price of 350.5 is a half on purpose: the list shows and adds 350, so a rate
        // that was not rounded, or was rounded up to 351, would show in the amounts.
        cbc = addProduct(QStringLiteral("CBC"), 7, 350.5, 200);
        esr = addProduct(QStringLiteral("ESR"), 7, 120, 80);
        addProduct(QStringLiteral("Chest PA"), 4, 600, 400);
        addProduct(QStringLiteral("Abdomen Scan"), 8, 1500, 1000);
        // For this patient the item list offers the unit prices, CBC-200 where the other patient
        // sees CBC-350.
        owner().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, Address, Type) VALUES (?, 'Ali Raza', '41', 0, '42101', '0321', "
                "'Block 7', 1)"),
            {kDependant});
        gAmountChangeInVouchers = 1; // never reserves this book's amounts
        gMyBusinessUnitID = kPlainUnit;
        gDefaultReceivePrintStyle = 0;
    }

    // Returns the new ProductID, the value that items() later reads back as ItemID.
    qint64 addProduct(const QString& title, int category, double sale, double unit) {
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductTitle, CategoryID, "
                           "SalePrice, UnitPrice) VALUES (?, ?, ?, ?)"),
            {title, category, sale, unit}, QStringLiteral("ProductID"));
    }
    void addPatient(qint64 id, const QString& name) {
        owner().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (?, ?)"),
            {id, name});
    }
    // Each call makes another window, so a test can call it again to stand for a second
    // workstation.
    frm_ReceiptBookVoucher* open() { return openWindow<frm_ReceiptBookVoucher>(); }
    static QStringList entries(const QListWidget* list) {
        QStringList t;
        for (int i = 0; i < list->count(); ++i)
            t << list->item(i)->text();
        return t;
    }
    // Every row is set, not just the named ones, so marking ESR alone also takes the mark off CBC.
    // A text that is not in the list is passed over silently, so a wrong rate in a test shows up
    // as a missing item later.
    static void mark(QListWidget* list, const QStringList& texts) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(texts.contains(list->item(i)->text()));
    }
    // New, the registered patient by number, the doctor, the laboratory type and the amount.
    void enterReceipt(frm_ReceiptBookVoucher* f, const QString& amount) {
        click(f->cmd_New);
        // An ASSERT in a helper leaves the helper and not the test. A caller that cannot go on
        // without the mode has to check it again.
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        // The patient goes in before the type because the rates in the item list depend on both,
        // and tests mark items by texts that contain the rate.
        typeInto(f->txt_PatientID, QString::number(kPatient));
        f->dbc_Accountof->setBoundText(QString::number(doctor));
        f->dbc_Receipt->setBoundText(QString::number(kPlainBookLabType));
        // An empty amount is allowed: the caller then fills it through Insert or types it key by
        // key.
        typeInto(f->txt_Amount, amount);
    }
    // The rows come in ItemID order. CBC is added before ESR in SetUp, so a receipt with both is
    // expected as {cbc, esr} whatever order they were marked in.
    QList<qint64> items(qint64 id) {
        QList<qint64> out;
        db::RecordSet rs = conn().query(
            QStringLiteral(
                "SELECT ItemID FROM data_ReceiptDetail WHERE ReceiptID = ? ORDER BY ItemID"),
            {id});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.integer(QStringLiteral("ItemID"));
        return out;
    }

    // The report the Print button showed, its viewer closed.
    report::ReportObject printed(frm_ReceiptBookVoucher* f, int style) {
        f->Cbo_PrintStyle->setCurrentIndex(style);
        click(f->cmd_Print);
        // The viewers are gathered first and deleted in a second loop. allWidgets() also lists
        // child widgets, and deleting a viewer destroys its children, so deleting during the first
        // loop would leave dead pointers in the list still being walked.
        QList<QPointer<frm_ReportViewer>> viewers;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                viewers << v;
        // Stays a default report if no viewer opened, so a caller can test isNull() before it
        // reads the text.
        report::ReportObject shown;
        for (const QPointer<frm_ReportViewer>& v : viewers) {
            // The report is copied out before its viewer is deleted. With the viewers gone, the
            // next call finds just the one its own click opened.
            shown = v->Temp;
            delete v.data();
        }
        return shown;
    }

    // Ids are kept for the two laboratory items alone. The X-ray and scan products are checked by
    // their list texts.
    qint64 panel = 0;
    qint64 cbc = 0;
    qint64 esr = 0;
};

TEST_F(PlainReceiptBookTest, PrerequisitesInOrderCloseTheWindow) {
    struct Case {
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {"gen_PartiesInfo", "No Account No is  Defined. Please First Make At least One Account."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
    };
    // The deletions add up: in the third pass all three tables are empty, yet the one message is
    // about the session. So the window looks at the session first, then the date, then the
    // accounts, and stops at the first that is missing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        owner().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        messages().clear();
        // Shown only: the window closes itself before it could be made active.
        QPointer<frm_ReceiptBookVoucher> f = new frm_ReceiptBookVoucher();
        // f is a QPointer, so it turns null by itself if the window is deleted on closing and the
        // check below meets no dead object.
        f->show();
        EXPECT_EQ(messages().texts(), QStringList{QLatin1String(c.message)});
        EXPECT_TRUE(testsupport::closedItself(f));
    }
}

TEST_F(PlainReceiptBookTest, TheTabOrderTakesThePanelAfterTheDoctorAndTheItemListLast) {
    auto* f = open();
    // Lst_Group stands at the end although it is filled from the type chosen much earlier. A
    // control added to the window needs its place in this list too.
    const QStringList expected =
        QStringLiteral("dbc_Session dbc_Shift dtp_Date txt_VNo cmd_GO Chk_NewEntry txt_PatientID "
                       "dbc_Patient Cbo_Gender txt_Age "
                       "txt_NICNo txt_Phone txt_Address dbc_Accountof dbc_PanelCompany dbc_Receipt "
                       "Cmd_Insert txt_Amount "
                       "txt_Concession txt_TotalAmount txt_DrPercent txt_DrAmount txt_NetAmount "
                       "txt_Remarks Cbo_OPD Chk_Paid "
                       "dbc_XOpr dbc_XSize chk_AutoPrint Cbo_PrintStyle cmd_First cmd_Previous "
                       "cmd_Next cmd_Last cmd_New "
                       "cmd_Edit cmd_Delete cmd_Search cmd_Print cmd_Close Lst_Group")
            .split(QLatin1Char(' '));
    // Both sides are joined into one string, so a failure prints the two whole orders side by
    // side.
    EXPECT_EQ(testsupport::tabOrder(f->dbc_Session, expected).join(QLatin1Char(' ')).toStdString(),
              expected.join(QLatin1Char(' ')).toStdString());

    // Enter follows it while a receipt is entered: the panel between the doctor and the type,
    // from the type past Insert to the amount typed next, and from the film size past the print
    // controls and the moves, switched off meanwhile, to Save.
    click(f->cmd_New);
    // focusWidget() reports the focus of the active window, so without this the checks below could
    // find none.
    f->activateWindow();
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    f->dbc_Receipt->setBoundText(QString::number(kPlainBookLabType));
    struct Move {
        QWidget* from;
        QWidget* to;
    };
    // Each pair sets the focus itself, so a wrong step in one does not carry over to the next.
    // cmd_New is the target of the last pair because the same button saves while a receipt is
    // entered.
    for (const Move& m :
         {Move{f->dbc_Accountof, f->dbc_PanelCompany}, Move{f->dbc_PanelCompany, f->dbc_Receipt},
          Move{f->dbc_Receipt, f->txt_Amount},
          Move{testsupport::field<ui::DataCombo>(f, "dbc_XSize"), f->cmd_New}}) {
        m.from->setFocus();
        // The key goes to the widget that really holds the focus, which need not be m.from if that
        // control passes its focus on to an inner one.
        testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), m.to) << m.from->objectName().toStdString();
    }
}

TEST_F(PlainReceiptBookTest, NewProposesNumbersAndTheItemListFollowsTypeAndPatient) {
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Receipt Book Voucher - B"));
    // No receipt is stored yet, so the position and the count both read 0.
    EXPECT_EQ(f->stb_Message->currentMessage(), QStringLiteral("Record:0/0"));
    EXPECT_EQ(f->Cbo_PrintStyle->itemText(4), QStringLiteral("Deptartment Copy"));
    EXPECT_EQ(f->Cbo_PrintStyle->count(), 9);
    click(f->cmd_New);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    // One more than the highest registered patient, 3. The number is a proposal, since the box for
    // a new patient is still unchecked.
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("4"));
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Receipt Book V.No. 1"));
    EXPECT_FALSE(f->Chk_NewEntry->isChecked());
    EXPECT_TRUE(f->Chk_NewEntry->isEnabled());
    EXPECT_TRUE(f->Chk_Paid->isChecked());
    EXPECT_EQ(f->dbc_PanelCompany->boundId(), panel);
    EXPECT_FALSE(f->dtp_Date->isEnabled()); // user codes 1 to 200 only
    EXPECT_TRUE(f->txt_Age->isEnabled());
    // The age is text and not a number, so a baby's age in months must stay as typed.
    typeInto(f->txt_Age, QStringLiteral("6 months"));
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("6 months"));
    // Enter in the remarks adds no line: on to OPD or In Door, then Paid.
    f->txt_Remarks->setFocus();
    testsupport::keyClick(f->txt_Remarks, Qt::Key_Return);
    EXPECT_EQ(f->txt_Remarks->toPlainText(), QStringLiteral("Receipt Book V.No. 1"));
    EXPECT_EQ(QApplication::focusWidget(), f->Cbo_OPD);
    testsupport::keyClick(f->Cbo_OPD, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Chk_Paid);

    struct Case {
        qint64 type;
        qint64 patient;
        QStringList expected;
    };
    // CBC at 350.5 shows as 350 for the one patient and its unit price of 200 as 200 for the
    // other. The last type has no items at all, so the list has to empty itself after the scan
    // entry.
    const Case cases[] = {
        {kPlainBookLabType, kPatient, {QStringLiteral("CBC-350"), QStringLiteral("ESR-120")}},
        {kPlainBookLabType, kDependant, {QStringLiteral("CBC-200"), QStringLiteral("ESR-80")}},
        {kXRayType, kPatient, {QStringLiteral("Chest PA-600")}},
        {kScanType, kPatient, {QStringLiteral("Abdomen Scan-1500")}},
        {shareType, kPatient, {}},
    };
    // From the first case to the second the type stays and just the patient changes, so the list
    // has to follow the patient number as well as the type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        typeInto(f->txt_PatientID, QString::number(c.patient));
        f->dbc_Receipt->setBoundText(QString::number(c.type));
        EXPECT_EQ(entries(f->Lst_Group), c.expected);
    }
}

TEST_F(PlainReceiptBookTest, InsertAddsTheRatesOnceAndTheShareFollowsItsLimits) {
    auto* f = open();
    // Starts with an empty amount, so what stands in the box later comes from Insert alone.
    enterReceipt(f, QString());
    mark(f->Lst_Group, {QStringLiteral("CBC-350"), QStringLiteral("ESR-120")});
    click(f->Cmd_Insert);
    // The second click on the same marks must change nothing: the amount stays 350 + 120 = 470 and
    // does not become 940, and the remarks name each item once.
    click(f->Cmd_Insert);
    EXPECT_EQ(f->txt_Remarks->toPlainText(),
              QStringLiteral("Receipt Book V.No. 1, CBC-350 + ESR-120"));
    // Shown and added at the whole-number rate: 350.5 is 350 (halves to even).
    EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("470"));
    EXPECT_EQ(f->txt_TotalAmount->text(), QStringLiteral("470"));

    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* percent;
        const char* share;
        const char* net;
    };
    // The cases run on the same receipt of 470, each from the state the one before left. 150 % is
    // cut to 100, giving a share of 470 and a net of 0. A share of 900 is cut to the total. 10 %
    // gives 47 and leaves 423.
    const Case cases[] = {
        {f->txt_DrPercent, "150", "100", "470", "0"},
        {f->txt_DrAmount, "900", "100", "470", "0"},
        {f->txt_DrPercent, "10", "10", "47", "423"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typeInto(c.box, QLatin1String(c.typed));
        EXPECT_EQ(f->txt_DrPercent->text(), QLatin1String(c.percent));
        EXPECT_EQ(f->txt_DrAmount->text(), QLatin1String(c.share));
        EXPECT_EQ(f->txt_NetAmount->text(), QLatin1String(c.net));
    }
    // A share typed while there is no total: no share, no percent.
    typeInto(f->txt_Amount, QStringLiteral("0"));
    // Working a percent out of this share would divide by a total of 0, so both boxes must fall
    // back to 0.
    typeInto(f->txt_DrAmount, QStringLiteral("50"));
    EXPECT_EQ(f->txt_DrPercent->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txt_DrAmount->text(), QStringLiteral("0"));
}

TEST_F(PlainReceiptBookTest, AStaffCodeDatesTheReceiptAndAnOpenStayShowsItsRoomOnly) {
    const qint64 room = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle) VALUES ('Ward 5')"), {},
        QStringLiteral("RoomID"));
    // A second doctor is needed here: if the stay brought its own doctor into the receipt, the box
    // would show this one in place of the one chosen.
    const qint64 admitting = addDoctor(QStringLiteral("Dr. Admitting"), 50);
    // The stay has no discharge date, which keeps it open.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitDate, PatientID, PartyID, RoomID, Type) "
            "VALUES (?, ?, ?, ?, 'ADMIT')"),
        {QDateTime(today, QTime(9, 0)), kPatient, admitting, room});
    // The second argument is the user code. 150 lies in the range 1 to 200 that may change the
    // date, so the date box is enabled here while it is not in the test of New above. The right is
    // granted before the window opens.
    grant(testsupport::kAllRights, 150);
    auto* f = open();
    click(f->cmd_New);
    EXPECT_TRUE(f->dtp_Date->isEnabled());
    // The doctor is chosen before the patient, so a patient lookup that overwrote the choice would
    // be caught two lines below.
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    typeInto(f->txt_PatientID, QString::number(kPatient));
    EXPECT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 5"));
    EXPECT_EQ(f->dbc_Accountof->boundId(), doctor);
    // Nobody is registered under 99. The room of the patient before must go, and the age returns
    // to 1, so no detail of one patient is left beside the number of another.
    typeInto(f->txt_PatientID, QStringLiteral("99"));
    EXPECT_TRUE(f->lbl_RoomNo->text().isEmpty());
    EXPECT_EQ(f->txt_Age->text(), QStringLiteral("1"));
}

// The doctor's percent went from 25 to 40 after a receipt at 25: a new receipt of 400 pays her 40 %
// whichever of the two lists is chosen first, and a type without a share pays her nothing in
// either order.
TEST_F(PlainReceiptBookTest, TheShareIsTheDoctorsPercentNowWhateverTheOrderOfTheLists) {
    // The old receipt at 25 % is there to tempt: a window that took the percent from the doctor's
    // last receipt of this type would show 25 and a share of 100.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptsInfo (ReceiptVNo, SessionID, PartyID, ReceiptTypeID, "
            "DrPercent, Type) VALUES (90, 1, ?, ?, 25, 'REC')"),
        {doctor, shareType});
    owner().execute(QStringLiteral("UPDATE gen_PartiesInfo SET DrPercent = 40 WHERE PartyID = ?"),
                    {doctor});
    auto* f = open();
    const auto chooseDoctor = [&] { f->dbc_Accountof->setBoundText(QString::number(doctor)); };
    struct Case {
        const char* order;
        qint64 type;
        bool doctorFirst;
        const char *percent, *share;
    };
    // The same two choices are made in both orders with equal results expected, since either list
    // can be the one that completes the pair. For the sharing type that is 40 % of 400 = 160.
    const Case cases[] = {{"doctor, then the type", shareType, true, "40", "160"},
                          {"the type, then the doctor", shareType, false, "40", "160"},
                          {"doctor, then a type without a share", kPlainType, true, "0", "0"},
                          {"a type without a share, then the doctor", kPlainType, false, "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The window is used again for each case: the save of the pass before has ended the entry,
        // so this click starts a new receipt and does not save.
        click(f->cmd_New);
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        typeInto(f->txt_PatientID, QString::number(kPatient));
        // The amount is typed before either list is touched, so the share has to be worked out
        // again when the lists change and not just when an amount is typed.
        typeInto(f->txt_Amount, QStringLiteral("400"));
        const auto chooseType = [&] { f->dbc_Receipt->setBoundText(QString::number(c.type)); };
        if (c.doctorFirst) {
            chooseDoctor();
            chooseType();
        } else {
            chooseType();
            chooseDoctor();
        }
        EXPECT_EQ(f->txt_DrPercent->text(), QLatin1String(c.percent));
        EXPECT_EQ(f->txt_DrAmount->text(), QLatin1String(c.share));
        const qint64 id = save(f);
        // The stored share is compared too, so a right figure on the screen with a stale one in
        // the table would fail.
        EXPECT_DOUBLE_EQ(receipt(id).value(QStringLiteral("DrAmount")).toDouble(),
                         QString::fromLatin1(c.share).toDouble());
    }
}

TEST_F(PlainReceiptBookTest, SaveChecksInOrder) {
    auto* f = open();
    click(f->cmd_New);
    f->txt_PatientID->clear();
    struct Step {
        std::function<void()> fix; // what makes the check before pass
        const char* message;
        QWidget* focus;
    };
    // The steps build on each other. Each one mends just what the step before complained of, so
    // the next message to appear proves the order of the checks. A new check in the window needs
    // its step at the same place here.
    const Step steps[] = {
        {[] {}, "Invalid or Missing Patient ID", f->txt_PatientID},
        {[&] { typeInto(f->txt_PatientID, QStringLiteral("77")); }, "Patient Name is missing...",
         f->dbc_Patient},
        {[&] {
             // The name is set as free text because patient 77 is in no list. The age is emptied
             // in the same step, since otherwise the age check would already pass and its message
             // could not be seen.
             f->dbc_Patient->setEditText(QStringLiteral("Zara"));
             f->txt_Age->clear();
         },
         "Invalid or Missing Age", f->txt_Age},
        {[&] { typeInto(f->txt_Age, QStringLiteral("5")); }, "Invalid or Missing Phone No",
         f->txt_Phone},
        {[&] { typeInto(f->txt_Phone, QStringLiteral("0300")); }, "Invalid or Missing Address",
         f->txt_Address},
        {[&] { typeInto(f->txt_Address, QStringLiteral("Mall Road")); },
         "On Account of ( Doctor Name ) is missing...", f->dbc_Accountof},
        {[&] { f->dbc_Accountof->setBoundText(QString::number(doctor)); },
         "Receipt Type is missing...", f->dbc_Receipt},
        {[&] { f->dbc_Receipt->setBoundText(QString::number(kPlainBookLabType)); },
         "Invalid or Missing Amount", f->txt_Amount},
        {[&] {
             // A concession of 120 on an amount of 100 would make the total negative. The next
             // step lowers it to 10.
             typeInto(f->txt_Amount, QStringLiteral("100"));
             typeInto(f->txt_Concession, QStringLiteral("120"));
         },
         "Concession Can't Be Greater Than Amount...", f->txt_Concession},
        {[&] { typeInto(f->txt_Concession, QStringLiteral("10")); }, "Invalid Patient ID...",
         f->txt_PatientID},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.message);
        s.fix();
        // In ModeNew this button is Save. A refusal must leave the mode as it is, or the next
        // click would start a new receipt instead.
        click(f->cmd_New);
        EXPECT_EQ(messages().lastText(), QLatin1String(s.message));
        EXPECT_EQ(QApplication::focusWidget(), s.focus);
        EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    }
    // Eleven refused saves must have stored neither a receipt nor the patient whose details were
    // typed on the way.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM gen_PatientsInfo WHERE PatientID = 77")),
              0);
}

TEST_F(PlainReceiptBookTest, SaveRegistersThePatientWithItemsPostingAndLog) {
    auto* f = open();
    click(f->cmd_New);
    // With this box checked the save registers the patient under the number proposed, where an
    // unknown number would otherwise be refused.
    f->Chk_NewEntry->setChecked(true);
    f->dbc_Patient->setEditText(QStringLiteral("Zara Khan"));
    typeInto(f->txt_Age, QStringLiteral("2 years"));
    f->Cbo_Gender->setCurrentIndex(1);
    typeInto(f->txt_Phone, QStringLiteral("0333"));
    typeInto(f->txt_Address, QStringLiteral("Canal View"));
    f->dbc_Accountof->setBoundText(QString::number(doctor));
    f->dbc_Receipt->setBoundText(QString::number(kPlainBookLabType));
    f->Cbo_OPD->setCurrentIndex(1);
    // The film size is chosen and the box before it is left empty, so the receipt must hold 7 for
    // the one and Null for the other.
    testsupport::field<ui::DataCombo>(f, "dbc_XSize")->setBoundText(QStringLiteral("7"));
    mark(f->Lst_Group, {QStringLiteral("CBC-350"), QStringLiteral("ESR-120")});
    click(f->Cmd_Insert);
    typeInto(f->txt_DrPercent, QStringLiteral("10"));
    // Another workstation registers a patient meanwhile: the save takes the next number.
    addPatient(4, QStringLiteral("Walk-in"));
    const qint64 id = save(f);

    // New had proposed 4, which the other workstation has taken since. The box must show the
    // number really used, because the receipt and the patient are looked up by it.
    EXPECT_EQ(f->txt_PatientID->text(), QStringLiteral("5"));
    db::RecordSet p =
        conn().query(QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = 5"));
    ASSERT_EQ(p.recordCount(), 1);
    EXPECT_EQ(p.text(QStringLiteral("PatientName")), QStringLiteral("Zara Khan"));
    EXPECT_EQ(p.text(QStringLiteral("Age")), QStringLiteral("2 years"));
    EXPECT_EQ(p.integer(QStringLiteral("Gender")), 1);
    // The new patient also takes the panel company that was proposed on the receipt, though nobody
    // chose it in this test.
    EXPECT_EQ(p.integer(QStringLiteral("PanelCompanyID")), panel);
    EXPECT_EQ(p.integer(QStringLiteral("LoginID")), kUser);

    db::RecordSet r = receipt(id);
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), 5);
    EXPECT_EQ(r.integer(QStringLiteral("BUID")), kPlainUnit);
    EXPECT_EQ(r.integer(QStringLiteral("PanelCompanyID")), panel);
    EXPECT_EQ(r.integer(QStringLiteral("OPD")), 1);
    EXPECT_EQ(r.integer(QStringLiteral("XSize")), 7);
    EXPECT_TRUE(r.isNull(QStringLiteral("XOpr")));
    EXPECT_EQ(r.integer(QStringLiteral("Paid")), 1);
    // 350 + 120 = 470 from Insert, and 10 % of it is 47, which leaves 423.
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("Amount")), 470);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("DrAmount")), 47);
    EXPECT_DOUBLE_EQ(r.number(QStringLiteral("NetAmount")), 423);
    EXPECT_EQ(r.text(QStringLiteral("Remarks")),
              QStringLiteral("Receipt Book V.No. 1, CBC-350 + ESR-120"));
    EXPECT_EQ(items(id), (QList<qint64>{cbc, esr}));
    // The item keeps the whole-number rate that was added to the amount, 350, and not the
    // product's price of 350.5, so items and receipt agree.
    EXPECT_DOUBLE_EQ(
        count(QStringLiteral("SELECT Rate FROM data_ReceiptDetail WHERE ItemID = ?"), {cbc}), 350);
    // The cash voucher must belong to the workstation's unit, as the receipt itself does.
    EXPECT_EQ(count(QStringLiteral("SELECT BusinessUnitID FROM Voucher WHERE VoucherID = ?"),
                    {r.value(QStringLiteral("CashVoucherID"))}),
              kPlainUnit);
    EXPECT_FALSE(r.isNull(QStringLiteral("AccountVoucherID")));
    // 0 is the log's action for a new receipt. The later tests expect 1 for an update and 2 for a
    // delete.
    EXPECT_EQ(logActions(id), QList<int>{0});
    // Shown again with its items marked.
    EXPECT_EQ(f->Lst_Group->selectedItems().size(), 2);
    // The list is locked once the receipt is saved and shown, so its marks cannot be changed
    // outside an edit.
    EXPECT_FALSE(f->Lst_Group->isEnabled());
}

TEST_F(PlainReceiptBookTest, ARefusedPostingLeavesNothing) {
    // Without this account the counter sale cannot be posted, while everything the clerk typed is
    // valid. The refusal thus comes from the posting and not from the checks before the save.
    gMyCashPartyAccount = 0;
    auto* f = open();
    enterReceipt(f, QStringLiteral("300"));
    // A new patient and a marked item are part of the entry so that the rollback has more to undo
    // than the receipt row.
    f->Chk_NewEntry->setChecked(true);
    f->dbc_Patient->setEditText(QStringLiteral("New Person"));
    mark(f->Lst_Group, {QStringLiteral("ESR-120")});
    click(f->cmd_New);
    // One box, once the save is rolled back: the window's message, the posting's reason under it.
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Receipt Book Account Voucher Transaction....\n") +
                  ConfiguredAccountMissing(
                      QStringLiteral("Counter Sales Account is missing in Configuration...")));
    // The entry stays open in ModeNew, so what was typed is not lost and the save can be tried
    // again.
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The main window has to be usable again after the failure, or the clerk would be locked out.
    EXPECT_TRUE(mainWindow.isEnabled());
    for (const char* table :
         {"data_ReceiptsInfo", "data_ReceiptDetail", "data_ReceiptsInfoLog", "Voucher"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0)
            << table;
    // The patient belongs to the same save: had he been stored apart from it, a second try would
    // register him twice.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM gen_PatientsInfo WHERE PatientName = 'New Person'")),
              0);
}

// Two workstations at one receipt: an Update with nothing changed writes nothing (no modify stamp,
// no log entry, no posting again), so the other workstation's edit open meanwhile is not refused
// as changed, and its change and stamp are stored.
TEST_F(PlainReceiptBookTest,
       AnUntouchedUpdateWritesNothingSoTheOtherWorkstationsUpdateGoesThrough) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"));
    const qint64 id = save(f);
    // Kept to show at the end that the one real update posts to the same voucher and does not make
    // another.
    const QVariant voucher = receipt(id).value(QStringLiteral("AccountVoucherID"));
    testsupport::expectAnUntouchedUpdateWritesNothing(
        conn(), messages(),
        {.open = [&] { return static_cast<DataForm*>(open()); },
         .change = testsupport::typedInto("txt_Remarks", QStringLiteral(" seen")),
         .table = QStringLiteral("data_ReceiptsInfo"),
         .keyColumn = QStringLiteral("ReceiptID"),
         .key = id});
    // The 1 belongs to the workstation that changed the remarks. An entry from the untouched
    // update would make a third number here.
    EXPECT_EQ(logActions(id), (QList<int>{0, 1}));
    const db::RecordSet after = receipt(id);
    EXPECT_TRUE(after.text(QStringLiteral("Remarks")).contains(QStringLiteral(" seen")));
    EXPECT_EQ(after.integer(QStringLiteral("ModifyID")), kUser);
    EXPECT_EQ(after.value(QStringLiteral("AccountVoucherID")), voucher);
}

TEST_F(PlainReceiptBookTest, UpdateRewritesThePatientAndReplacesTheItemsAndDeleteRemovesThem) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"));
    mark(f->Lst_Group, {QStringLiteral("CBC-350")});
    const qint64 id = save(f);
    const db::RecordSet before = receipt(id);

    // A yes is made ready before Edit and Delete, which ask the clerk first. It is given again
    // before each later click of this kind.
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Patient);
    typeInto(f->txt_Phone, QStringLiteral("0399"));
    // Clearing the company reaches beyond the receipt: the update also writes it to the patient,
    // whose PanelCompanyID is expected to be 0 below.
    f->dbc_PanelCompany->clearChoice();
    // Takes the mark off CBC as well, so the update has one item to remove and one to add.
    mark(f->Lst_Group, {QStringLiteral("ESR-120")});
    typeInto(f->txt_Amount, QStringLiteral("500"));
    save(f);
    db::RecordSet after = receipt(id);
    // The amount went from 400 to 500, yet both voucher ids must stay: an update posts again into
    // the vouchers it has and leaves no second pair behind.
    EXPECT_EQ(after.value(QStringLiteral("AccountVoucherID")),
              before.value(QStringLiteral("AccountVoucherID")));
    EXPECT_EQ(after.value(QStringLiteral("CashVoucherID")),
              before.value(QStringLiteral("CashVoucherID")));
    EXPECT_EQ(items(id), QList<qint64>{esr});
    EXPECT_EQ(logActions(id), (QList<int>{0, 1}));
    db::RecordSet p = conn().query(
        QStringLiteral("SELECT * FROM gen_PatientsInfo WHERE PatientID = ?"), {kPatient});
    // The patient's own record follows the receipt's edit and carries the modify stamp of the user
    // who made it.
    EXPECT_EQ(p.text(QStringLiteral("PhoneNo")), QStringLiteral("0399"));
    EXPECT_EQ(p.integer(QStringLiteral("PanelCompanyID")), 0);
    EXPECT_EQ(p.integer(QStringLiteral("ModifyID")), kUser);

    // Changed to a type without items: the update drops them.
    messages().answerYes();
    click(f->cmd_Edit);
    f->dbc_Receipt->setBoundText(QString::number(shareType));
    EXPECT_EQ(f->Lst_Group->count(), 0);
    save(f);
    EXPECT_TRUE(items(id).isEmpty());

    // The update above left the receipt without items, so a row is put in by hand. Otherwise the
    // check that Delete clears the detail table would pass with nothing to clear.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptDetail (ReceiptID, ItemID, Rate) VALUES (?, ?, 120)"),
        {id, esr});
    messages().answerYes();
    click(f->cmd_Delete);
    expectLedgerSound();
    // One save, two updates and the delete. The log outlives the receipt, so its entries can still
    // be read by the old id.
    EXPECT_EQ(logActions(id), (QList<int>{0, 1, 1, 2}));
    // This was the one receipt, so a row left in any of these tables would be an orphan.
    for (const char* table : {"data_ReceiptsInfo", "data_ReceiptDetail", "Voucher"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0)
            << table;
}

// An item whose product has left its category is not marked when the receipt is shown, so an
// Update drops it, also one in which the clerk changed nothing.
TEST_F(PlainReceiptBookTest, AnUpdateDropsAnItemWhoseProductLeftItsCategoryEvenUntouched) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"));
    mark(f->Lst_Group, {QStringLiteral("CBC-350"), QStringLiteral("ESR-120")});
    const qint64 id = save(f);
    // Both items must be there first, or the loss of one at the end would prove nothing.
    ASSERT_EQ(items(id), (QList<qint64>{cbc, esr}));
    // Category 4 belongs to the X-ray type, so ESR no longer appears in the list of this
    // laboratory receipt, although its detail row is still stored.
    owner().execute(
        QStringLiteral("UPDATE gen_ProductsInfo SET CategoryID = 4 WHERE ProductID = ?"), {esr});
    // The receipt is read again, since the window still shows the list as it was before the
    // product moved.
    f->ShowKey(id);
    EXPECT_EQ(entries(f->Lst_Group), QStringList{QStringLiteral("CBC-350")});
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    // No box was touched, yet the save has to write: the marked items are now CBC alone while the
    // table still holds two. This is the exception to the rule that an untouched update writes
    // nothing.
    save(f);
    EXPECT_EQ(items(id), QList<qint64>{cbc});
}

TEST_F(PlainReceiptBookTest, ABillLinkedReceiptIsNotDeleted) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("400"));
    const qint64 id = save(f);
    // The row that ties the receipt to a bill is put in directly, as the receipt window itself
    // makes no such link in this test.
    owner().execute(QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, "
                                   "Type) VALUES (9, ?, 'REC')"),
                    {id});
    click(f->cmd_Delete);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Receipt is Linked With a Hospital Bill, So it Can't Be Deleted..."));
    // The refusal must come before anything is removed: the receipt, its link to the bill and the
    // log, with its single entry for the save, all stay.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_ReceiptsInfo")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_PatientReceiptsDetail")), 1);
    EXPECT_EQ(logActions(id), QList<int>{0});
}

// A receipt of a patient who is not admitted, with no panel company: the slip's address and
// remarks carry no separator of a part that is empty.
TEST_F(PlainReceiptBookTest, ASlipWithoutRoomOrPanelLeavesNoStraySeparators) {
    auto* f = open();
    enterReceipt(f, QStringLiteral("500"));
    f->dbc_PanelCompany->clearChoice();
    save(f);
    // These two ASSERTs state what the test rests on. With a room or a panel present, the
    // separators looked for below would rightly be on the slip.
    ASSERT_TRUE(f->lbl_RoomNo->text().trimmed().isEmpty());
    ASSERT_FALSE(f->dbc_PanelCompany->hasChoice());
    const QString text = printed(f, 3).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Street 4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Receipt Book V.No. 1"))) << text.toStdString();
    // With both parts filled the slip reads "Street 4 # Ward 5" and "Fasting (Steel Mills)". Each
    // text here is what would remain of those patterns if the room or the panel were empty and its
    // sign were still printed.
    for (const char* stray : {"Street 4 #", "#  ", "()", "( )", "V.No. 1 ("})
        EXPECT_FALSE(text.contains(QLatin1String(stray))) << stray << "\n" << text.toStdString();
}

TEST_F(PlainReceiptBookTest, SlipsCarryTheirCopiesCaptionsRoomAndPanel) {
    // Written in mixed case so that the expected "CITY HOSPITAL" shows that the report puts the
    // name in capitals itself.
    gCompanyName = QStringLiteral("City Hospital");
    const qint64 room = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle) VALUES ('Ward 5')"), {},
        QStringLiteral("RoomID"));
    // The open stay gives the slip its room, which is printed behind the patient's address.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitDate, PatientID, PartyID, RoomID, Type) "
            "VALUES (?, ?, ?, ?, 'ADMIT')"),
        {QDateTime(today, QTime(9, 0)), kPatient, doctor, room});
    auto* f = open();
    enterReceipt(f, QStringLiteral("500"));
    // A short text in place of the proposed remarks. Style 1 is expected to show it twice, which
    // is how its two copies are recognised.
    f->txt_Remarks->setPlainText(QStringLiteral("Fasting"));
    save(f);
    ASSERT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 5"));

    struct Case {
        int style;
        qint64 type; // the receipt type shown when printing
        QStringList copies;
        QStringList shown;
        QStringList absent;
    };
    const QString audit = QStringLiteral("( Entry ID# : %1, ").arg(kUser);
    // The absent texts matter as much as the shown ones: a receipt that was not edited has no
    // modify part, style 1 carries no entry line, and style 7 has no accounts copy.
    const Case cases[] = {
        {0,
         kPlainBookLabType,
         {"Customer Copy", "Dept. Copy", "Accounts Copy"},
         {audit, "Sample Taken By:", "Sample Time:", "Report Time:", "Rec. Amount :-",
          "Street 4 # Ward 5", "Fasting (Steel Mills)"},
         {"Modify ID#"}},
        {1, kPlainBookLabType, {"Fasting", "Fasting"}, {"JV RECEIPT", "Laboratory"}, {audit}},
        {4, kXRayType, {"Dept. Copy"}, {"Exposed By:", "Expose Time:"}, {}},
        {7,
         kScanType,
         {"Customer Copy", "Record Copy"},
         {"Rec. Amount :-"},
         {"Report Time:", "Accounts Copy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The type is changed in the window without an edit or a save. The captions follow the
        // type shown, so one stored receipt serves for the laboratory, X-ray and scan slips.
        f->dbc_Receipt->setBoundText(QString::number(c.type));
        const report::ReportObject r = printed(f, c.style);
        // Stops here if no report was shown, and prints the last message, which is the likeliest
        // reason.
        ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
        const QString text = r.text();
        // The copies must come in the order listed. The search goes on one character after the
        // last match, so the second "Fasting" of style 1 has to be a second occurrence and not the
        // first one found again.
        int at = 0;
        for (const QString& copy : c.copies) {
            at = text.indexOf(copy, at);
            EXPECT_GE(at, 0) << copy.toStdString();
            ++at;
        }
        for (const QString& t : c.shown)
            EXPECT_TRUE(text.contains(t)) << t.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(text.contains(t)) << t.toStdString();
        EXPECT_EQ(r.ParameterFields().Item(1).value().toString(), QStringLiteral("CITY HOSPITAL"));
        // Style 1 is left out because the fourth parameter is checked for the other styles alone.
        if (c.style != 1) {
            EXPECT_EQ(r.ParameterFields().Item(4).value(), QVariant(1));
        }
    }

    // As a PDF, and after an edit with its modify part.
    messages().answerYes();
    click(f->cmd_Edit);
    // Any change will do: the edit has to store something, since an untouched update writes no
    // modify stamp and the slip would have no modify part.
    testsupport::keyClicks(f->txt_Remarks, QStringLiteral("seen "));
    save(f);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    ASSERT_TRUE(printed(f, 3).exportToPdf(pdf));
    // The text is read back out of the written file, so the export is tested and not just the
    // report in memory.
    const QString pdfText = testsupport::pdfText(pdf);
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Modify ID# : %1").arg(kUser)))
        << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Customer Copy")));

    // The cash voucher's credit line; a receipt without one has nothing to print.
    const report::ReportObject voucher = printed(f, 8);
    EXPECT_EQ(voucher.ReportTitle(), QStringLiteral("Cash Receipt Voucher"));
    EXPECT_TRUE(voucher.text().contains(QStringLiteral("NET CASH SALE")));
    EXPECT_EQ(voucher.ParameterFields().Item(2).value().toString().left(6),
              QStringLiteral("Date: "));
    // This receipt is put into the table without being saved through the window, so no cash
    // voucher stands behind it.
    f->ShowKey(addStored(QStringLiteral("REC"), 9));
    printed(f, 8);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
}

// A receipt whose COMMIT lost the server is looked up: saved and shown, or kept for another try,
// never stored twice with its money posted twice.
TEST_F(PlainReceiptBookTest, ASaveWhoseCommitLostTheServerIsLookedUpNeverSavedTwice) {
    // The test cuts the connection at the commit, which needs a database server to be cut off
    // from.
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite is embedded: no connection to lose";
    testsupport::expectLostSavesTold(conn(), messages(),
                                     {.open = [&] { return static_cast<DataForm*>(open()); },
                                      .enter =
                                          [&](DataForm* f) {
                                              // The helper knows the window as a DataForm. The
                                              // cast back is sound because the open function above
                                              // hands out this very class.
                                              enterReceipt(static_cast<frm_ReceiptBookVoucher*>(f),
                                                           QStringLiteral("500"));
                                          },
                                      .table = QStringLiteral("data_ReceiptsInfo"),
                                      .keyColumn = QStringLiteral("ReceiptID"),
                                      .vouchersEach = 2});
}

} // namespace

namespace {

// On a workstation whose language writes decimals after a comma (de_DE), the amount typed
// "1234,50", or 1234, the keypad's decimal key (a comma on a German keypad) and 50, is the
// amount meant: the box shows 1234.50 and the receipt and its posting store 1234.5, never 123450.
TEST_F(PlainReceiptBookTest, AnAmountTypedWithADecimalCommaIsStoredAsMeant) {
    // Set before the window is opened, so that its boxes are built under the German locale, and
    // kept for the whole test.
    testsupport::WorkstationLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok());
    frm_ReceiptBookVoucher* f = open();
    // The same comma comes once as an ordinary key and once marked as a keypad key, as a box may
    // treat the two differently. Each pass stores a receipt of its own in the same window.
    for (const Qt::KeyboardModifiers comma : {Qt::NoModifier, Qt::KeypadModifier}) {
        SCOPED_TRACE(comma == Qt::KeypadModifier ? "the keypad's key" : "the comma key");
        enterReceipt(f, QString());
        ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
        f->txt_Amount->setFocus();
        // The amount goes in key by key, since the point is how the box takes the comma at the
        // moment it is pressed.
        testsupport::keyClicks(f->txt_Amount, QStringLiteral("1234"));
        testsupport::keyClicks(f->txt_Amount, QStringLiteral(","), comma);
        testsupport::keyClicks(f->txt_Amount, QStringLiteral("50"));
        EXPECT_EQ(f->txt_Amount->text(), QStringLiteral("1234.50"));
        const qint64 id = save(f);
        EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('|').toStdString();
        const db::RecordSet r = receipt(id);
        ASSERT_FALSE(r.isEmpty());
        // Exact comparison is sound here: 1234.5 has an exact binary form, so no tolerance is
        // needed.
        EXPECT_EQ(r.number(QStringLiteral("Amount")), 1234.5);
        // The debit side of the account voucher is added up as well, because an amount misread as
        // 123450 could reach the books even with the receipt right.
        EXPECT_EQ(conn()
                      .scalar(QStringLiteral("SELECT SUM(Amount) FROM VoucherDetails WHERE "
                                             "VoucherID = ? AND DrOrCr = 'Dr'"),
                              {r.value(QStringLiteral("AccountVoucherID"))})
                      .toDouble(),
                  1234.5);
    }
}

// The clerk's Enter from New to Save: the registered patient by number, the doctor and the
// receipt type by the names typed (each list opened by Enter and answered with its first row),
// the empty optional panel company passed by Enter without a list, the amount typed right after
// the type (no button between them takes it), the remarks and the visit details, then Save,
// which Enter presses. The receipt stored is the one typed.
TEST_F(PlainReceiptBookTest, EnterWalksAReceiptWithItsAmountToSaved) {
    frm_ReceiptBookVoucher* f = open();
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    // New has filled in a company. It is taken out so that Enter meets an empty optional list, and
    // the receipt is expected to store 0 for it.
    f->dbc_PanelCompany->clearChoice();
    QStringList lists;
    // Answers each modal dialog that opens during the walk. The cast to a reference throws if it
    // is anything but a search list, so an unexpected question cannot pass unnoticed.
    ui::ScopedModalHandler answer([&lists](QDialog& d) {
        auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
        lists << list.windowTitle();
        // Enter in a list without rows has nothing to take, so the dialog is turned down and the
        // walk does not hang on it.
        if (list.visibleRows() == 0)
            return int(QDialog::Rejected);
        testsupport::keyClick(list.searchBox(), Qt::Key_Return);
        return list.result();
    });
    // Boxes that are not named here get Enter with no text, so they keep what New proposed or stay
    // empty.
    const std::map<QString, QString> typed{
        {"txt_PatientID", "2"}, {"dbc_Accountof", "Dr. Amina"}, {"dbc_Receipt", "Consult"},
        {"txt_Amount", "500"},  {"txt_Concession", "20"},       {"txt_Remarks", " first line "}};
    QStringList path;
    // The walk ends when the save leaves ModeNew. The expected path has 21 stops, so the limit of
    // 25 leaves a little room and still ends the loop if the focus goes round in a circle.
    for (int i = 0; i < 25 && f->FormMode() == DataForm::ModeNew; ++i) {
        // The walk follows the focus wherever it goes and names no next box itself, so the path
        // recorded is the window's own.
        const QWidget* at = QApplication::focusWidget();
        ASSERT_NE(at, nullptr);
        const auto t = typed.find(at->objectName());
        path << testsupport::typeAndEnter(t == typed.end() ? QString() : t->second);
    }
    // Insert, the total and the net amount are in the tab order but not on this path, so Enter
    // passes over them.
    EXPECT_EQ(path,
              QStringList({"Chk_NewEntry",   "txt_PatientID",    "dbc_Patient",  "Cbo_Gender",
                           "txt_Age",        "txt_NICNo",        "txt_Phone",    "txt_Address",
                           "dbc_Accountof",  "dbc_PanelCompany", "dbc_Receipt",  "txt_Amount",
                           "txt_Concession", "txt_DrPercent",    "txt_DrAmount", "txt_Remarks",
                           "Cbo_OPD",        "Chk_Paid",         "dbc_XOpr",     "dbc_XSize",
                           "cmd_New"}));
    // Two lists and no more: the patient was given by number and the empty panel company was
    // passed by.
    EXPECT_EQ(lists,
              QStringList({"Parties Search List ...", "Receipt Type Titles Search List ..."}));
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('|').toStdString();
    const db::RecordSet r = receipt(f->navigation().currentKey);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.integer(QStringLiteral("PatientID")), kPatient);
    EXPECT_EQ(r.integer(QStringLiteral("PartyID")), doctor);
    EXPECT_EQ(r.integer(QStringLiteral("ReceiptTypeID")), shareType);
    EXPECT_EQ(r.number(QStringLiteral("Amount")), 500);
    EXPECT_EQ(r.number(QStringLiteral("Concession")), 20);
    // 500 less the concession of 20. The net amount is then this total less the doctor's share,
    // whatever her percent is.
    EXPECT_EQ(r.number(QStringLiteral("TotalAmount")), 480);
    EXPECT_EQ(r.number(QStringLiteral("NetAmount")), 480 - r.number(QStringLiteral("DrAmount")));
    EXPECT_EQ(r.integer(QStringLiteral("PanelCompanyID")), 0);
    EXPECT_FALSE(r.isNull(QStringLiteral("AccountVoucherID")));
    expectLedgerSound();
}

// The keys do what the clerk means: Enter on the empty doctor box leaves it empty (no list
// offering the first party) and the save says the doctor is missing; a receipt type's whole name
// typed takes its entry with that Enter, the next moving on to the amount, as a choice in the
// list does; a concession beyond the amount is refused as the box is left, before Save, the focus
// staying on it.
TEST_F(PlainReceiptBookTest, TheClerksKeysDoWhatHeMeans) {
    frm_ReceiptBookVoucher* f = open();
    click(f->cmd_New);
    ASSERT_EQ(f->FormMode(), DataForm::ModeNew);
    QStringList lists;
    // The handler would answer a list with its first row, which is the wrong party the test warns
    // of. It also notes each title, so the check further down can show that none opened.
    ui::ScopedModalHandler answer([&lists](QDialog& d) {
        lists << d.windowTitle();
        auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
        testsupport::keyClick(list.searchBox(), Qt::Key_Return);
        return list.result();
    });
    typeInto(f->txt_PatientID, QString::number(kPatient));
    // Makes sure the box is empty, so that a doctor found in it later could come from nothing but
    // the Enter key.
    f->dbc_Accountof->clearChoice();
    f->dbc_Accountof->setFocus();
    testsupport::keyClick(f->dbc_Accountof, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_PanelCompany);
    EXPECT_FALSE(f->dbc_Accountof->hasChoice());

    const int row = f->dbc_Receipt->findData(shareType);
    ASSERT_GE(row, 0);
    // The title is read from the list and not written out here, so the text typed is exactly that
    // of the entry wanted.
    const QString title = f->dbc_Receipt->itemText(row);
    f->dbc_Receipt->setFocus();
    testsupport::keyClicks(f->dbc_Receipt, title);
    testsupport::keyClick(f->dbc_Receipt, Qt::Key_Return);
    // The first Enter takes the entry and the focus stays. Just the second one moves on, and it
    // skips Insert on its way to the amount.
    EXPECT_EQ(QApplication::focusWidget(), f->dbc_Receipt);
    EXPECT_EQ(f->dbc_Receipt->boundId(), shareType);
    testsupport::keyClick(f->dbc_Receipt, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Amount);
    EXPECT_EQ(lists, QStringList()) << "no list opened";

    testsupport::keyClicks(f->txt_Amount, QStringLiteral("500"));
    testsupport::keyClick(f->txt_Amount, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->txt_Concession);
    messages().clear();
    // 1250 is more than the amount of 500. The message has to come on leaving the box, as Save has
    // not been pressed yet.
    testsupport::keyClicks(f->txt_Concession, QStringLiteral("1250"));
    testsupport::keyClick(f->txt_Concession, Qt::Key_Return);
    EXPECT_EQ(messages().texts(), QStringList{"Concession Can't Be Greater Than Amount..."});
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Concession);
    // Typed with nothing deleted first: the total of 480 below shows that 20 took the place of the
    // refused 1250 and was not added to its digits.
    testsupport::keyClicks(f->txt_Concession, QStringLiteral("20"));
    testsupport::keyClick(f->txt_Concession, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), f->txt_Concession);
    EXPECT_EQ(f->txt_TotalAmount->value(), 480);

    messages().clear();
    click(f->cmd_New); // Save
    // Exactly one message, and it is about the doctor left empty at the start, so the other
    // entries passed their checks.
    EXPECT_EQ(messages().texts(), QStringList{"On Account of ( Doctor Name ) is missing..."});
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
}

} // namespace

namespace {

// The plain receipt stores its remarks as typed, pasted lines and outer blanks included, and 0
// for a shift not chosen. A receipt dated after the session's end is refused (its date would
// fall outside the books of the session it is posted in), though the date is not typed here: the
// clerk, who may not change the date, is told that today belongs to the next session, which must
// be started first, where and by whom.
TEST_F(PlainReceiptBookTest, RemarksAreStoredAsTypedAndNoShiftAsZero) {
    frm_ReceiptBookVoucher* f = open();
    enterReceipt(f, QStringLiteral("150"));
    // The shift is emptied after enterReceipt(), because its click on New starts the entry afresh.
    f->dbc_Shift->clearChoice();
    f->txt_Remarks->setPlainText(QStringLiteral(" first line\nsecond line "));
    const qint64 id = save(f);
    const db::RecordSet r = receipt(id);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r.text(QStringLiteral("Remarks")), QStringLiteral(" first line\nsecond line "));
    // Null and 0 are checked apart, since a Null read as an integer could pass for 0.
    EXPECT_FALSE(r.isNull(QStringLiteral("ShiftID")));
    EXPECT_EQ(r.integer(QStringLiteral("ShiftID")), 0);

    // The session is made to end yesterday just for the one save. The entry is filled after the
    // change, so the window meets the ended session from New onwards.
    const QDate end = gSessionTo;
    gSessionTo = today.addDays(-1);
    enterReceipt(f, QStringLiteral("150"));
    click(f->cmd_New);
    // The global is put back before the first check, so no later step of this test works with the
    // shortened session. That is why the expected message names the end as today less one day and
    // not by gSessionTo.
    gSessionTo = end;
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // The date box is locked for this user, so advice to correct the date would be useless to him.
    // The message names the administrator and the place to start a session instead.
    EXPECT_FALSE(f->dtp_Date->isEnabled());
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Entry Date Can't Greater then Current Session End Date...\nThe "
                             "current session (%1 to %2) has ended: today, %3, belongs to the next "
                             "session, which is not started yet.\nAsk the administrator, or a user "
                             "with the right on Utilities > Session Information, to start the new "
                             "session there; then save again (the entry stays as it is).")
                  .arg(ui::formatDate(gSessionFrom), ui::formatDate(today.addDays(-1)),
                       ui::formatDate(today)));
    // The refused receipt is still open in ModeNew, so a yes stands ready in case closing the
    // window asks about it.
    messages().answerYes();
    click(f->cmd_Close);
}

} // namespace
