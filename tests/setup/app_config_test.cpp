// The configuration window driven offscreen over the settings row: first save inserts, later
// saves update, every setting round-trips through the window, the row and the settings loader,
// the refusals on Apply, the Apply state, Ok and Cancel, and the keys of the boxes and lists.
#include "Keyboard.h"
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "setup/AppConfigSave.h"
#include "setup/frm_ApplicationConfiguration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Text that stored() returns for a NULL column, so a test can tell NULL from an empty string and
// from a table without a row ("<no row>").
const char* const kNull = "<NULL>";

// Fixture with at most one window at a time, held in window_. open() must run before control(),
// set() or closed(), because they all work on that pointer. Expected results are read back through
// stored() and rows() from the table, not from the window that wrote them.
class AppConfigWindow : public testsupport::DatabaseTest {
protected:
    // The base set-up goes first because everything added here is written through conn().
    void SetUp() override {
        DatabaseTest::SetUp();
        // Accounts for the posting settings: Detail accounts under the expenses heading and a
        // banks heading with one bank under it.
        addAccount(510000, QStringLiteral("Trading"), QStringLiteral("General"), 500000);
        // Makes accounts 510001 to 510009 titled "Trading 1" to "Trading 9", so the last digit of
        // a number tells which title a box must show: 510008 gives "Trading 8".
        for (int i = 1; i <= 9; ++i)
            addAccount(510000 + i, QStringLiteral("Trading %1").arg(i), QStringLiteral("Detail"),
                       510000);
        // The nature matters more than the names here. The banks setting takes a General account
        // and the cash setting a Detail one, so 130000 and 130001 each serve as a good value for
        // one box, and 130001 also as a refused value for the other.
        addAccount(130000, QStringLiteral("Banks"), QStringLiteral("General"), 100000);
        addAccount(130001, QStringLiteral("City Bank"), QStringLiteral("Detail"), 130000);
        // Unit 3 is discontinued and must not be offered. Unit 2 is one of the two that the first
        // test counts in the combo.
        exec(QStringLiteral(
            "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, Discontinue) "
            "VALUES (2, 'Pharmacy Wing', 0), (3, 'Old Wing', 1)"));
        // Party 40 is the one the round trip chooses. Party 41 is closed, so the tests expect it
        // neither in the list nor kept from the stored row.
        exec(QStringLiteral("INSERT INTO gen_PartiesInfo (PartyID, PartyTitle, Discontinue) "
                            "VALUES (40, 'Walk-in Customers', 0), (41, 'Closed Party', 1)"));
        // The settings change only with EDIT on the window.
        testsupport::grantRights(conn(), {QStringLiteral("mnuUtilApplications")},
                                 testsupport::kAllRights);
    }
    // The window goes before the base takes the database down, so no window outlives the data it
    // was opened on. Deleting is harmless when the window has already deleted itself, because the
    // QPointer is null by then.
    void TearDown() override {
        delete window_;
        DatabaseTest::TearDown();
    }

    // Runs through conn(). Tests change gen_AppConfig through writeSettings() instead, and the
    // backup devices and the schema through owner().
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
    // Every account gets type EXPENSES and level 3, the bank accounts too. What the tests vary is
    // the nature, General or Detail, which decides whether a setting accepts the account.
    void addAccount(int no, const QString& title, const QString& nature, int parent) {
        exec(QStringLiteral(
                 "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                 "ParentAccount, AccountLevel) VALUES (?, ?, 'EXPENSES', ?, ?, 3)"),
             {no, title, nature, parent});
    }

    // Replaces the window by a new one that reads the settings row afresh. Edits not yet applied
    // are lost and pointers to the old window dangle, so a test must take the returned pointer
    // again after each call.
    frm_ApplicationConfiguration* open() {
        delete window_;
        window_ = new frm_ApplicationConfiguration();
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window_));
        // Focus and key checks want an active window. The result of the wait below is cast away,
        // so a platform that does not activate the window in time does not fail the test at this
        // point.
        window_->activateWindow();
        (void)QTest::qWaitForWindowActive(window_);
        return window_;
    }
    // Whether the window closed itself (it deletes itself once closed).
    bool closed() {
        // Qt holds back deletions asked for with deleteLater() until control returns to an event
        // loop, and a test body has none running. Sending the DeferredDelete events by hand, for
        // all receivers, carries the deletion out, after which the QPointer reads null. A test
        // must not use its old window pointer once this returns true.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window_.isNull();
    }

    // Finds a control by its object name at any depth, so it reaches controls on both tabs. A
    // wrong name fails the test with that name but does not stop it, and the null pointer is
    // returned to the caller.
    template <typename T> T* control(const char* name) {
        T* c = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Puts a value into a control as the user would leave it: text into boxes, a position into
    // lists (-1 none), a tick into check boxes, a bound key into look-up combos ("" none).
    void set(const char* name, const QVariant& value) {
        // Looked up as a plain QWidget because the kind is only known from the casts below. If the
        // name is wrong the pointer is null, every cast gives null and nothing is set.
        QWidget* w = control<QWidget>(name);
        // The look-up combo must be tried before the plain list, since it is a QComboBox as well.
        // In the other order the key "40" would be taken as list position 40.
        if (auto* combo = qobject_cast<ui::DataCombo*>(w)) {
            if (value.toString().isEmpty())
                combo->clearChoice();
            else
                combo->setBoundText(value.toString());
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // Position -1 is Qt's way of clearing the choice of a list, which is how the emptied
            // cases ask for it.
            list->setCurrentIndex(value.toInt());
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            box->setChecked(value.toBool());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // setText() passes by the key handling and validators of a box, so values that could
            // not be typed still reach the checks made on Apply. It emits textChanged but not
            // textEdited, and the tests expect Apply to become enabled all the same.
            edit->setText(value.toString());
        }
    }
    // A real mouse click and not a call of the slot: a disabled button ignores it, so a click on
    // Apply saves only once a change has enabled the button.
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    int rows() {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM gen_AppConfig")).toInt();
    }
    // The column name is built into the statement because SQL takes no parameter in place of a
    // name. Callers pass names written in the tests. The value comes from the first row returned,
    // so with two rows in the table the tests count matching rows instead.
    QString stored(const QString& column) {
        const db::RecordSet rs =
            conn().query(QStringLiteral("SELECT %1 FROM gen_AppConfig").arg(column));
        if (rs.isEmpty())
            return QStringLiteral("<no row>");
        // NULL is turned into the marker here, because toString() on a null value would give the
        // same empty text as a stored empty string.
        const QVariant v = rs.value(0);
        return v.isNull() ? QString::fromLatin1(kNull) : v.toString();
    }

    // A QPointer, because the window deletes itself once closed. It turns null at that moment,
    // which closed() reads and which keeps the deletes in open() and TearDown() from running twice
    // on one window.
    QPointer<frm_ApplicationConfiguration> window_;
};

// Format 'f' without decimals writes 130001 as plain digits and never with an exponent, so
// settings of different numeric types can be compared with the same kind of text.
QString num(double d) {
    return QString::number(d, 'f', 0);
}
// Gives a loaded switch the same "1" or "0" that stored() is expected to return for its column.
QString flag(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Goes through the life of the table in order: no row, a first save that inserts, later saves that
// update, and finally two rows at once. Each part builds on the row the one before it left, so the
// parts cannot be reordered.
TEST_F(AppConfigWindow, FreshDatabaseOpensEmptyAndTheFirstSaveInsertsLaterSavesUpdate) {
    // The prepared database already holds a settings row, so it is removed to reach the state of a
    // first start.
    writeSettings(QStringLiteral("DELETE FROM gen_AppConfig"));
    frm_ApplicationConfiguration* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Application Configuration"));
    EXPECT_EQ(f->SSTab1->currentIndex(), 0);
    // With no row the window still offers three texts of its own: the signature, the validity line
    // and the company prefix. The other boxes checked here start empty.
    EXPECT_EQ(f->txt_ReportSign->text(), QStringLiteral("Signature"));
    EXPECT_EQ(
        f->txt_ReportValid->text(),
        QStringLiteral("* Electronically Verified Reports. Not Valid for any Court of Law. *"));
    EXPECT_EQ(f->txt_CompanyPrefix->text(), QStringLiteral("KLV"));
    EXPECT_TRUE(f->txt_BackupAlias->text().isEmpty());
    EXPECT_TRUE(f->txt_CashAccount->text().isEmpty());
    // The search also finds the two look-up combos, so this covers them as well as the fixed
    // lists.
    for (QComboBox* list : f->findChildren<QComboBox*>())
        EXPECT_EQ(list->currentIndex(), -1) << list->objectName().toStdString();
    for (QCheckBox* box : f->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // Nine entries make positions 0 to 8. The round trip chooses 8, the last one.
    EXPECT_EQ(f->Cbo_DefaultRecivePrintStyle->count(), 9);
    EXPECT_EQ(f->Cbo_DefaultReceiveVoucher->itemText(0), QStringLiteral("Style 0"));
    // Only units and parties still in use are offered.
    EXPECT_EQ(f->dbc_NetCashBusinessUnit->count(), 2);
    EXPECT_EQ(f->dbc_NetCashParty->findText(QStringLiteral("Closed Party")), -1);
    EXPECT_FALSE(f->cmd_Apply->isEnabled());

    // Ok with nothing changed closes and writes nothing.
    click(f->cmd_Ok);
    // Closing deletes the window, so f is invalid from here until open() gives a new one.
    EXPECT_TRUE(closed());
    EXPECT_EQ(rows(), 0);

    f = open();
    set("txt_BackupAlias", QStringLiteral("Hospitalbk"));
    set("txt_LabReportTopMargin", QStringLiteral("12"));
    // The two edits above are what enables Apply. Without them the click below would do nothing.
    EXPECT_TRUE(f->cmd_Apply->isEnabled());
    click(f->cmd_Apply);
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    // Apply leaves the window open and goes back to disabled, which marks the shown values as
    // saved.
    EXPECT_FALSE(f->cmd_Apply->isEnabled());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(QStringLiteral("BackUpAlias")), QStringLiteral("Hospitalbk"));
    EXPECT_EQ(stored(QStringLiteral("LabReportTopMargin")), QStringLiteral("12"));
    // The insert writes an empty margin as NULL, nothing chosen as the first position.
    EXPECT_EQ(stored(QStringLiteral("LabReportBotttomMargin")), QString::fromLatin1(kNull));
    EXPECT_EQ(stored(QStringLiteral("DefaultReceiveVoucher")), QStringLiteral("0"));
    // The globals already hold the new values after Apply, without the test calling the loader, so
    // the running program uses the settings at once.
    EXPECT_EQ(gBackUpAlias, QStringLiteral("Hospitalbk"));
    EXPECT_EQ(gLabReportTopMargin, 12);

    // Later saves update the one row; an empty margin is then 0.
    set("txt_LabReportTopMargin", QString());
    // This Apply finds the row inserted before and must update it, so the count stays at 1.
    click(f->cmd_Apply);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(stored(QStringLiteral("LabReportTopMargin")), QStringLiteral("0"));
    // Nobody typed into the bottom margin, yet it goes from the NULL of the insert to 0 with this
    // update. Insert and update differ in how they write an empty margin.
    EXPECT_EQ(stored(QStringLiteral("LabReportBotttomMargin")), QStringLiteral("0"));

    // A table that holds two rows has both updated with what the user changed.
    writeSettings(QStringLiteral(
        "INSERT INTO gen_AppConfig (BackUpAlias, AdmissionFee) VALUES ('Other', 7)"));
    set("txt_AdmissionFee", QStringLiteral("300"));
    // The first row and the added one, whose fee was 7, must both end at 300, so the expected
    // count is 2.
    click(f->cmd_Apply);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM gen_AppConfig WHERE AdmissionFee = 300"))
            .toInt(),
        2);
}

// Two settings rows that differ: the window showed one of them, and which one a table scan meets
// first moves as rows are written. A save goes on from either row as shown and is refused when
// neither still holds it.
TEST_F(AppConfigWindow, ASaveOverTwoDifferingRowsComparesWithTheRowShown) {
    // shownFee is the fee the window is supposed to have shown before the edit. saved tells
    // whether a save that starts from it must be accepted.
    struct Case {
        int shownFee;
        bool saved;
    };
    // The rows hold the fees 0 and 7. A save that was shown 0 matches the first row and one that
    // was shown 7 matches the second, so both pass. One that was shown 5 matches neither and must
    // be refused.
    for (const Case& c : {Case{0, true}, Case{7, true}, Case{5, false}}) {
        SCOPED_TRACE(c.shownFee);
        // Both rows are made anew for each case, because an accepted save sets both fees to 300
        // and would leave nothing that differs for the next case.
        writeSettings(QStringLiteral("DELETE FROM gen_AppConfig"));
        writeSettings(QStringLiteral("INSERT INTO gen_AppConfig (BackUpAlias, AdmissionFee) "
                                     "VALUES ('First', 0), ('Other', 7)"));
        // Calls the save without a window, so the shown value can be chosen freely. The first list
        // holds the values as shown and the second the new ones. If saveAppConfig() throws,
        // commit() is never reached and the transaction ends uncommitted.
        const auto save = [&] {
            db::Transaction t(conn(), db::Transaction::Save);
            setup::saveAppConfig(conn(), 1, {{QStringLiteral("AdmissionFee"), c.shownFee}},
                                 {{QStringLiteral("AdmissionFee"), 300}});
            t.commit();
        };
        if (c.saved)
            EXPECT_NO_THROW(save());
        else
            EXPECT_THROW(save(), db::SaveRefused);
        // An accepted save changes both rows, not just the one that matched. A refused one leaves
        // no row at 300.
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM gen_AppConfig WHERE AdmissionFee = 300")),
            c.saved ? 2 : 0);
    }
}

// Of two settings rows the window shows the one the settings loader reads: the row with the
// database's identity, the lowest, whichever a table scan meets first.
TEST_F(AppConfigWindow, OfTwoRowsTheWindowShowsTheRowTheProgramReads) {
    // The delivered row must go first, or its own identity would take part in the choice of the
    // lowest.
    writeSettings(QStringLiteral("DELETE FROM gen_AppConfig"));
    // The row written second has the lower identity, beginning with "a", and the fee 9. Order of
    // insertion and order of identity thus disagree, and a reader that simply took the first row
    // written would come up with 7.
    writeSettings(QStringLiteral(
        "INSERT INTO gen_AppConfig (AdmissionFee, DatabaseIdentity) VALUES "
        "(7, 'b0000000000000000000000000000000'), (9, 'a0000000000000000000000000000000')"));
    // The loader is asked first and the window after it, and both must settle on the fee 9. If
    // they chose different rows, a user would edit settings the program does not run on.
    ASSERT_TRUE(LoadApplicationSettings());
    EXPECT_EQ(gAdmissionFee, 9);
    frm_ApplicationConfiguration* f = open();
    EXPECT_EQ(f->txt_AdmissionFee->text(), QStringLiteral("9"));
}

// Every setting through the window, the stored row, the settings loader and the window again:
// first with values in every control, then with the controls emptied.
TEST_F(AppConfigWindow, EverySettingRoundTripsThroughWindowRowAndLoader) {
    // One setting followed through all its forms: what goes into the control, what the column
    // holds, what the global holds and what a new window shows. The forms may differ, so each has
    // its own expected value.
    struct Case {
        const char* control;
        // In the form set() expects for the kind of control: a position for a list, a key for a
        // look-up combo, text for a box, true or false for a check box.
        QVariant typed;
        const char* column;
        // Compared with the text from stored(), so a NULL column is expected as the marker and not
        // as an empty string.
        QString stored;
        // A function and not a value, because the table is built before the save and the global
        // must be read after it.
        std::function<QString()> global;
        QString globalValue;
        // A null pointer and "" mean different things. With null the expected text is worked out
        // from typed; with "" the window must show nothing although something was typed, as for a
        // prefix of three blanks.
        const char* shown; // what the window shows after the save; nullptr: as typed
    };
    const QString N = QString::fromLatin1(kNull);
    // Lists are stored in two ways. Some columns keep the text of the entry, so position 1 of the
    // opening style is stored as "Style-2"; others keep the position itself, so position 6 of the
    // lab style is stored as "6". Outer blanks of the alias and the signature are dropped. The fee
    // 500.5 becomes 500, a half going to the even number.
    const std::vector<Case> filled = {
        {"Cbo_OpeningPrintStyle", 1, "DefaultOpeiningPrintStyle", "Style-2",
         [] { return gDefaultOpeningPrintStyle; }, "Style-2", nullptr},
        {"Cbo_PurchasePrintStyle", 3, "DefaultPurchasePrintStyle", "Style-4",
         [] { return gDefaultPurchasePrintStyle; }, "Style-4", nullptr},
        {"Cbo_SalePrintStyle", 2, "DefaultSalesPrintStyle", "Style-3",
         [] { return gDefaultSalesPrintStyle; }, "Style-3", nullptr},
        {"Cbo_DefaultLabPrintStyle", 6, "DefaultLabPrintStyle", "6",
         [] { return num(gDefaultLabPrintStyle); }, "6", nullptr},
        {"Cbo_DefaultRecivePrintStyle", 8, "DefaultReceivePrintStyle", "8",
         [] { return num(gDefaultReceivePrintStyle); }, "8", nullptr},
        {"Cbo_DefaultAdmissionForm", 1, "DefaultAdmissionForm", "1",
         [] { return num(gDefaultAdmissionForm); }, "1", nullptr},
        {"Cbo_DefaultReceiveVoucher", 2, "DefaultReceiveVoucher", "2",
         [] { return num(gDefaultReceiveVoucher); }, "2", nullptr},
        {"Cbo_DefaultReceiptExpenseVoucher", 1, "DefaultReceiptExpenseVoucher", "1",
         [] { return num(gDefaultReceiptExpenseVoucher); }, "1", nullptr},
        {"Cbo_DefaultHospitalBillForm", 1, "DefaultHospitalBillForm", "1",
         [] { return num(gDefaultHospitalBillForm); }, "1", nullptr},
        {"Cbo_AmountChangeInVouchers", 1, "AmountChangeInVouchers", "1",
         [] { return num(gAmountChangeInVouchers); }, "1", nullptr},
        {"Cbo_DefaultStockOepningPrintStyle", 1, "DefaultStockOpeiningPrintStyle", "Style-2",
         [] { return gDefaultStockOpeningPrintStyle; }, "Style-2", nullptr},
        {"Cbo_DefaultPurchaseVoucher", 1, "DefaultPurchaseVoucher", "Style-2",
         [] { return gDefaultPurchaseVoucher; }, "Style-2", nullptr},
        {"Cbo_DefaultSalesVoucher", 1, "DefaultSalesVoucher", "Style-2",
         [] { return gDefaultSalesVoucher; }, "Style-2", nullptr},
        {"txt_BackupAlias", " Hospital_bk-2 ", "BackUpAlias", "Hospital_bk-2",
         [] { return gBackUpAlias; }, "Hospital_bk-2", "Hospital_bk-2"},
        {"Cbo_DefaultBalanceSheetReportStyle", 1, "DefaultBalanceSheetReportStyle", "Style F",
         [] { return gDefaultBalanceSheetReportStyle; }, "Style F", nullptr},
        {"Cbo_DefaultIncomeReportStyle", 1, "DefaultIncomeReportStyle", "Style F",
         [] { return gDefaultIncomeReportStyle; }, "Style F", nullptr},
        {"Cbo_DefaultCashBookReportStyle", 3, "DefaultCashBookReportStyle", "Style D",
         [] { return gDefaultCashBookReportStyle; }, "Style D", nullptr},
        {"Cbo_DefaultAcLedgerReportStyle", 1, "DefaultAcLedgerReportStyle", "Style B",
         [] { return gDefaultAcLedgerReportStyle; }, "Style B", nullptr},
        {"txt_PharmacyReceiptIDs", "3, 5,8", "PharmacyReceiptIDs", "3, 5,8",
         [] {
             // Joining the numbers with bare commas shows that the loader has parsed the list. The
             // column keeps "3, 5,8" as typed, blank included, while the global gives "3,5,8".
             QStringList l;
             for (qint64 i : gPharmacyReceiptIDs)
                 l << QString::number(i);
             return l.join(',');
         },
         "3,5,8", nullptr},
        {"txt_CompanyPrefix", "O'K", "CompanyPrefix", "O'K", [] { return gCompanyPrefix; }, "O'K",
         nullptr},
        {"txt_ReportValid", "Dr's reports; not for court", "ReportValid",
         "Dr's reports; not for court", [] { return gReportValid; }, "Dr's reports; not for court",
         nullptr},
        {"txt_ReportSign", " Dr. Khan ", "ReportSign", "Dr. Khan", [] { return gReportSign; },
         "Dr. Khan", "Dr. Khan"},
        {"chk_ShowBUTitle", true, "ShowBUTitleAsCompanyName", "1",
         [] { return flag(gShowBUTitleAsCompanyName); }, "1", nullptr},
        {"chk_AutoPrint", true, "AutoPrint", "1", [] { return flag(gAutoPrint); }, "1", nullptr},
        {"chk_AutoPrintSystem", true, "AutoPrintSales", "1", [] { return flag(gAutoPrintSales); },
         "1", nullptr},
        {"Chk_AutoPrintInPayRoll", true, "AutoPrintInPayRoll", "1",
         [] { return flag(gAutoPrintInPayRoll); }, "1", nullptr},
        {"Chk_AllowDuplicateInAccountsVouchers", true, "AllowDuplicateInAccountsVouchers", "1",
         [] { return flag(gAllowDuplicateInAccountsVouchers); }, "1", nullptr},
        {"Chk_AllowDuplicateInSystemVouchers", true, "AllowDuplicateInSystemVouchers", "1",
         [] { return flag(gAllowDuplicateInSystemVouchers); }, "1", nullptr},
        {"Chk_AllowDuplicateInPayRollVouchers", true, "AllowDuplicateInPayRollVouchers", "1",
         [] { return flag(gAllowDuplicateInPayRollVouchers); }, "1", nullptr},
        {"Chk_AllowAmountChangeInNetSale", true, "AllowAmountChangeInNetSale", "1",
         [] { return flag(gAllowAmountChangeInNetSale); }, "1", nullptr},
        {"Chk_AutoPostCGSVoucher", true, "AutoPostCGSVoucher", "1",
         [] { return flag(gAutoPostCGSVoucher); }, "1", nullptr},
        {"Chk_ModifyBackDateVouchers", true, "ModifyBackDateVouchers", "1",
         [] { return flag(gModifyBackDateVouchers); }, "1", nullptr},
        {"Chk_CheckStockQtyInSales", true, "CheckStockQtyInSales", "1",
         [] { return flag(gCheckStockQtyInSales); }, "1", nullptr},
        {"Chk_AllowGridChangeInAccountVouchers", true, "AllowGridChangeInAccountVouchers", "1",
         [] { return flag(gAllowGridChangeInAccountVouchers); }, "1", nullptr},
        {"Chk_AddEachDetailEntryInAccountVouchers", true, "AddEachDetailEntryInAccountVouchers",
         "1", [] { return flag(gAddEachDetailEntryInAccountVouchers); }, "1", nullptr},
        {"dbc_NetCashParty", "40", "CashPartyID", "40", [] { return num(gCashPartyID); }, "40",
         nullptr},
        {"dbc_NetCashBusinessUnit", "2", "CashBusinessUnitID", "2",
         [] { return num(gCashBusinessUnitID); }, "2", nullptr},
        {"txt_CashAccount", "130001", "Cash", "130001", [] { return num(gCashAccount); }, "130001",
         nullptr},
        {"txt_BanksAccount", "130000", "BanksAccount", "130000", [] { return num(gBanksAccount); },
         "130000", nullptr},
        {"txt_PurchaseAccount", "510001", "PurchaseAccount", "510001",
         [] { return num(gPurchaseAccount); }, "510001", nullptr},
        {"txt_PurchaseExpenseAccount", "510002", "PurchaseExpenseAccount", "510002",
         [] { return num(gPurchaseExpenseAccount); }, "510002", nullptr},
        {"txt_PurchaseDiscountAccount", "510003", "PurchaseDiscountAccount", "510003",
         [] { return num(gPurchaseDiscountAccount); }, "510003", nullptr},
        {"txt_SalesAccount", "510004", "SalesAccount", "510004", [] { return num(gSalesAccount); },
         "510004", nullptr},
        {"txt_SalesExpenseAccount", "510005", "SalesExpenseAccount", "510005",
         [] { return num(gSalesExpenseAccount); }, "510005", nullptr},
        {"txt_SalesDiscountAccount", "510006", "SalesDiscountAccount", "510006",
         [] { return num(gSalesDiscountAccount); }, "510006", nullptr},
        {"txt_CGSAccount", "510007", "CGSAccount", "510007", [] { return num(gCGSAccount); },
         "510007", nullptr},
        {"txt_DepreciationAccount", "510008", "DepreciationAccount", "510008",
         [] { return num(gDepreciationAccount); }, "510008", nullptr},
        {"txt_FixedAssestsAccount", "510009", "FixedAssestsAccount", "510009",
         [] { return num(gFixedAssetsAccount); }, "510009", nullptr},
        {"txt_EquityAccount", "410001", "EquityAccount", "410001",
         [] { return num(gEquityAccount); }, "410001", nullptr},
        {"txt_StockInAccount", "510001", "StockInAccount", "510001",
         [] { return num(gStockInAccount); }, "510001", nullptr},
        {"txt_StockOutAccount", "510002", "StockOutAccount", "510002",
         [] { return num(gStockOutAccount); }, "510002", nullptr},
        {"txt_ReceiptExpenseAccount", "510003", "ReceiptExpenseAccount", "510003",
         [] { return num(gReceiptExpenseAccount); }, "510003", nullptr},
        {"txt_HospitalBillDebitAccount", "120001", "HospitalBillDebitAccount", "120001",
         [] { return num(gHospitalBillDebitAccount); }, "120001", nullptr},
        {"txt_PurchaseRAccount", "510004", "PurchaseRAccount", "510004",
         [] { return num(gPurchaseRAccount); }, "510004", nullptr},
        {"txt_PurchaseRExpenseAccount", "510005", "PurchaseRExpenseAccount", "510005",
         [] { return num(gPurchaseRExpenseAccount); }, "510005", nullptr},
        {"txt_PurchaseRDiscountAccount", "510006", "PurchaseRDiscountAccount", "510006",
         [] { return num(gPurchaseRDiscountAccount); }, "510006", nullptr},
        // A fraction of one half goes to the even account.
        {"txt_SalesRAccount", "510007.5", "SalesRAccount", "510008",
         [] { return num(gSalesRAccount); }, "510008", "510008"},
        {"txt_SalesRExpenseAccount", "510008", "SalesRExpenseAccount", "510008",
         [] { return num(gSalesRExpenseAccount); }, "510008", nullptr},
        {"txt_SalesRDiscountAccount", "510009", "SalesRDiscountAccount", "510009",
         [] { return num(gSalesRDiscountAccount); }, "510009", nullptr},
        {"txt_LabReportTopMargin", "15", "LabReportTopMargin", "15",
         [] { return num(gLabReportTopMargin); }, "15", nullptr},
        {"txt_LabReportBotttomMargin", "20", "LabReportBotttomMargin", "20",
         [] { return num(gLabReportBottomMargin); }, "20", nullptr},
        {"txt_AdmissionFee", "500.5", "AdmissionFee", "500", [] { return num(gAdmissionFee); },
         "500", "500"},
    };
    // Runs on the row the filled table left, so settings not named here keep their values.
    // Emptying gives NULL or 0 depending on the column: an emptied list stored as text becomes
    // NULL, one stored as a position becomes 0 and then shows "Style 0". For some NULL columns the
    // loader puts a default into the global, 1 for the party and the unit and 110001 for cash,
    // while the window still shows the field empty.
    const std::vector<Case> emptied = {
        {"Cbo_OpeningPrintStyle", -1, "DefaultOpeiningPrintStyle", N,
         [] { return gDefaultOpeningPrintStyle; }, "", nullptr},
        {"Cbo_DefaultReceiveVoucher", -1, "DefaultReceiveVoucher", "0",
         [] { return num(gDefaultReceiveVoucher); }, "0", "Style 0"},
        {"txt_PharmacyReceiptIDs", "", "PharmacyReceiptIDs", N,
         [] { return QString::number(gPharmacyReceiptIDs.size()); }, "0", nullptr},
        {"txt_CompanyPrefix", "   ", "CompanyPrefix", N, [] { return gCompanyPrefix; }, "", ""},
        {"txt_ReportValid", "", "ReportValid", N, [] { return gReportValid; }, "", nullptr},
        {"txt_ReportSign", "", "ReportSign", N, [] { return gReportSign; }, "", nullptr},
        {"chk_AutoPrint", false, "AutoPrint", "0", [] { return flag(gAutoPrint); }, "0", nullptr},
        {"dbc_NetCashParty", "", "CashPartyID", N, [] { return num(gCashPartyID); }, "1", nullptr},
        {"dbc_NetCashBusinessUnit", "", "CashBusinessUnitID", N,
         [] { return num(gCashBusinessUnitID); }, "1", nullptr},
        // An emptied account falls back to its default at once, as does 0.
        {"txt_CashAccount", "", "Cash", N, [] { return num(gCashAccount); }, "110001", nullptr},
        {"txt_PurchaseAccount", "0", "PurchaseAccount", N, [] { return num(gPurchaseAccount); },
         "0", ""},
        {"txt_BanksAccount", "", "BanksAccount", N, [] { return num(gBanksAccount); }, "0",
         nullptr},
        {"txt_AdmissionFee", "", "AdmissionFee", "0", [] { return num(gAdmissionFee); }, "0", "0"},
    };

    // The order counts: the second pass empties what the first one stored. Run the other way round
    // it would not show that a filled setting can be cleared again.
    for (const auto* table : {&filled, &emptied}) {
        frm_ApplicationConfiguration* f = open();
        // The whole table goes into one window and one Apply, so a setting written to another's
        // column shows up as a wrong value in the checks below.
        for (const Case& c : *table)
            set(c.control, c.typed);
        click(f->cmd_Apply);
        // These checks end the test at once, because after a refused save each comparison below
        // would fail and bury the message that explains it.
        ASSERT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
        ASSERT_FALSE(f->cmd_Apply->isEnabled());
        ASSERT_EQ(rows(), 1);
        for (const Case& c : *table) {
            // Column and global are both checked before the window is opened again, so a mistake
            // in saving can be told from a mistake in showing.
            EXPECT_EQ(stored(QLatin1String(c.column)), c.stored) << c.column;
            EXPECT_EQ(c.global(), c.globalValue) << c.column;
        }
        // A window opened afresh shows the row as stored.
        f = open();
        // Reads each control back by its kind, with the look-up combo again tried before the plain
        // list, and gives a key, an entry text, a flag or a text to match what was typed.
        for (const Case& c : *table) {
            QWidget* w = control<QWidget>(c.control);
            QString shown;
            if (auto* combo = qobject_cast<ui::DataCombo*>(w))
                shown = combo->BoundText();
            else if (auto* list = qobject_cast<QComboBox*>(w))
                shown = list->currentText();
            else if (auto* box = qobject_cast<QCheckBox*>(w))
                shown = flag(box->isChecked());
            else if (auto* edit = qobject_cast<QLineEdit*>(w))
                shown = edit->text();
            // fromLatin1() turns a null pointer into a null string, so this line is valid before
            // the test for null below, which then replaces the value.
            QString expected = QString::fromLatin1(c.shown);
            if (!c.shown) {
                // A list is set by position but read as text, so the expected text is looked up
                // from the position, with -1 standing for no text. Look-up combos are left out of
                // this branch because their typed value is a key: "40" is compared as it is.
                if (auto* list = qobject_cast<QComboBox*>(w);
                    list && !qobject_cast<ui::DataCombo*>(w))
                    expected = c.typed.toInt() < 0 ? QString() : list->itemText(c.typed.toInt());
                else if (qobject_cast<QCheckBox*>(w))
                    expected = flag(c.typed.toBool());
                else
                    expected = c.typed.toString();
            }
            // A null QString equals an empty one, so a cleared list matches the expected
            // QString().
            EXPECT_EQ(shown, expected) << c.control;
        }
        // Filling the controls from the row must not count as a change by the user, or Apply would
        // be enabled in every newly opened window.
        EXPECT_FALSE(f->cmd_Apply->isEnabled());
        // The account titles are those of the stored numbers.
        const bool first = table == &filled;
        // In the second pass both accounts were emptied, so their titles must be empty too. The
        // cash title stays empty although the loader falls back to 110001, because the title
        // follows the box and not the global.
        EXPECT_EQ(f->txt_CashAccountTitle->text(), first ? QStringLiteral("City Bank") : QString());
        EXPECT_EQ(f->txt_BanksAccountTitle->text(), first ? QStringLiteral("Banks") : QString());
        // Holds in both passes, since only the filled table touches this account. Typed as
        // 510007.5 it was stored as 510008, whose title is "Trading 8".
        EXPECT_EQ(f->txt_SalesRAccountTitle->text(), QStringLiteral("Trading 8"));
        EXPECT_FALSE(f->txt_CashAccountTitle->isEnabled());
    }
}

// Each case gets its own window and one Apply. Accepted cases really are saved, so a later case
// opens on what the earlier ones stored, and the order of the table matters.
TEST_F(AppConfigWindow, ApplyRefusesWhatTheSettingsCannotUseAndNamesTheField) {
    // The backup devices are the schema's owner's to write.
    owner().execute(
        QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, PhysicalPath) VALUES ('Main "
                       "Backup.bak', '/tmp/x')"));
    // Pairs to note: "main backup.bak" has a blank and a dot, which the rule for free names
    // forbids, and passes because it matches the device defined above without regard to case.
    // Account 510000 is refused for being a heading, while the banks box refuses 130001 for not
    // being one. 9999999999 does not fit in 32 bits, and the message must still name it in full.
    const struct {
        const char* control;
        const char* typed;
        const char* message; // empty: accepted
    } cases[] = {
        {"txt_BackupAlias", "", "Please Enter The Backup File Name"},
        {"txt_BackupAlias", "   ", "Please Enter The Backup File Name"},
        {"txt_BackupAlias", "bk; DROP",
         "The Backup File Name must be a defined backup device, or a name of letters, digits, "
         "\"_\" and \"-\" only."},
        {"txt_BackupAlias", "../hospital",
         "The Backup File Name must be a defined backup device, or a name of letters, digits, "
         "\"_\" and \"-\" only."},
        {"txt_BackupAlias", "main backup.bak", ""},
        {"txt_BackupAlias", "Hospital-bk_2", ""},
        {"txt_PharmacyReceiptIDs", "3,x",
         "Pharmacy Receipts ID's must be whole numbers separated by commas."},
        {"txt_PharmacyReceiptIDs", "3,,4",
         "Pharmacy Receipts ID's must be whole numbers separated by commas."},
        {"txt_PharmacyReceiptIDs", "1) OR (1=1",
         "Pharmacy Receipts ID's must be whole numbers separated by commas."},
        {"txt_PharmacyReceiptIDs", "-3",
         "Pharmacy Receipts ID's must be whole numbers separated by commas."},
        {"txt_PharmacyReceiptIDs", " 12 , 4 ", ""},
        {"txt_PurchaseAccount", "999999", "Purchase A/c: Account No. 999999 does not exist."},
        {"txt_PurchaseAccount", "9999999999",
         "Purchase A/c: Account No. 9999999999 does not exist."},
        {"txt_PurchaseAccount", "510000",
         "Purchase A/c: Account No. 510000 is not a Detail Account."},
        {"txt_CashAccount", "110000",
         "Cash in Hand A/c: Account No. 110000 is not a Detail Account."},
        {"txt_BanksAccount", "130001", "Banks A/c: Account No. 130001 is not a General Account."},
        {"txt_BanksAccount", "130000", ""},
        {"txt_SalesRDiscountAccount", "1",
         "Sales Return Discount A/c: Account No. 1 does not exist."},
        {"txt_AdmissionFee", "99999999999", "The Admission Fee is too large."},
    };
    for (const auto& c : cases) {
        frm_ApplicationConfiguration* f = open();
        // Taken anew for each case as proof that a refusal writes nothing at all. For "3,x" the
        // row still holds "Hospital-bk_2" from the accepted case before it, so saving the good
        // alias while refusing the receipt list would be noticed. That is why a good alias is set
        // first: the delivered "." would otherwise be refused before the case under test. Cases
        // about the alias itself overwrite it.
        const QString before =
            stored(QStringLiteral("BackUpAlias")) + stored(QStringLiteral("PurchaseAccount"));
        set("txt_BackupAlias", QStringLiteral("Hospitalbk"));
        set(c.control, QString::fromLatin1(c.typed));
        // Cleared just before the click, so the count of one below belongs to this Apply. It also
        // removes the message that Ok added in the case before.
        messages().clear();
        click(f->cmd_Apply);
        // Looks at the first character: an empty message ends at once and marks a value that must
        // be accepted.
        if (*c.message) {
            EXPECT_EQ(messages().lastText(), QString::fromUtf8(c.message))
                << c.control << " " << c.typed;
            EXPECT_EQ(messages().messages().size(), 1);
            // Apply stays enabled after a refusal, because the edits are still unsaved and the
            // user can correct the value and try again.
            EXPECT_TRUE(f->cmd_Apply->isEnabled());
            EXPECT_EQ(stored(QStringLiteral("BackUpAlias")) +
                          stored(QStringLiteral("PurchaseAccount")),
                      before);
            // QWidget::focusWidget() names the child that last took the focus inside this window,
            // so the check asks whether the refusal put the user into the field at fault.
            EXPECT_EQ(f->focusWidget(), control<QWidget>(c.control)) << c.control;
            // Ok with a refused value stays open.
            click(f->cmd_Ok);
            EXPECT_FALSE(closed());
        } else {
            EXPECT_TRUE(messages().texts().isEmpty())
                << c.typed << ": " << messages().lastText().toStdString();
            // A disabled Apply is the sign that the value was saved and not merely passed without
            // a message.
            EXPECT_FALSE(f->cmd_Apply->isEnabled());
        }
    }
    // A refused account on the second tab brings that tab forward.
    frm_ApplicationConfiguration* f = open();
    set("txt_EquityAccount", QStringLiteral("300000"));
    // A new window starts on the first tab, so the second can only come forward through the
    // refusal. The focus would otherwise land on a field the user cannot see.
    click(f->cmd_Apply);
    EXPECT_EQ(f->SSTab1->currentWidget(), f->Frame2);
}

// The steps share one settings row. The first part replaces the delivered alias by a usable one,
// without which the later Ok would be refused and the window would not close.
TEST_F(AppConfigWindow, OkSavesUnsavedChangesAndCancelDropsThem) {
    frm_ApplicationConfiguration* f = open();
    EXPECT_EQ(f->txt_BackupAlias->text(), QStringLiteral("."));
    // The delivered "." is no device name: a save asks for one.
    set("Chk_AutoPostCGSVoucher", true);
    // The user changed only a check box, but the alias is examined as well. A delivered row
    // therefore cannot be saved until a proper name is entered.
    click(f->cmd_Apply);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("The Backup File Name must be a defined backup device, or a name of "
                             "letters, digits, \"_\" and \"-\" only."));
    // From here on no message is expected. The last line of the test checks this for the saves and
    // for the closing without saving.
    messages().clear();
    set("Chk_AutoPostCGSVoucher", false);
    set("txt_BackupAlias", QStringLiteral("Hospitalbk"));
    // The check box was put back before this Apply, so its column still holds 0 and the end of the
    // test can tell whether the dropped tick was written.
    click(f->cmd_Apply);
    ASSERT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();

    // Any change enables Apply, emptying a text included.
    set("txt_CompanyPrefix", QString());
    EXPECT_TRUE(f->cmd_Apply->isEnabled());
    set("txt_PurchaseAccount", QStringLiteral("510001"));
    // Ok saves the emptied prefix and the new account and then closes. The checks that follow read
    // the table and the global, as the window no longer exists.
    click(f->cmd_Ok);
    EXPECT_TRUE(closed());
    EXPECT_EQ(stored(QStringLiteral("PurchaseAccount")), QStringLiteral("510001"));
    EXPECT_EQ(stored(QStringLiteral("CompanyPrefix")), QString::fromLatin1(kNull));
    EXPECT_EQ(gPurchaseAccount, 510001);

    f = open();
    set("txt_PurchaseAccount", QStringLiteral("510002"));
    set("Chk_AutoPostCGSVoucher", true);
    // Leaves with two unsaved edits. The row must keep 510001 and 0 from before, and no question
    // or warning may appear.
    click(f->cmd_Close);
    EXPECT_TRUE(closed());
    EXPECT_EQ(stored(QStringLiteral("PurchaseAccount")), QStringLiteral("510001"));
    EXPECT_EQ(stored(QStringLiteral("AutoPostCGSVoucher")), QStringLiteral("0"));
    EXPECT_TRUE(messages().texts().isEmpty());
}

// The table is dropped only after the window has opened, so loading succeeds and the save alone
// fails.
TEST_F(AppConfigWindow, AFailedSaveIsReportedAndKeepsTheEdits) {
    frm_ApplicationConfiguration* f = open();
    set("txt_BackupAlias", QStringLiteral("Hospitalbk"));
    // Kept from before the attempt. The globals may change only when the row was really written,
    // or the program would run on settings that are stored nowhere.
    const QString alias = gBackUpAlias;
    // As the schema's owner: the workstations' role may not change the schema.
    owner().execute(QStringLiteral("DROP TABLE gen_AppConfig"));
    click(f->cmd_Apply);
    // Stops the test here if no message came, because first() on an empty list is not allowed.
    ASSERT_EQ(messages().messages().size(), 1);
    // A database failure is shown as critical and leaves the user's text in the box, so the save
    // can be repeated without typing again.
    EXPECT_EQ(messages().messages().first().icon, ui::MessageIcon::Critical);
    EXPECT_TRUE(f->cmd_Apply->isEnabled());
    EXPECT_EQ(f->txt_BackupAlias->text(), QStringLiteral("Hospitalbk"));
    EXPECT_EQ(gBackUpAlias, alias);
    // Ok cannot save either, so the window stays open with the edits.
    click(f->cmd_Ok);
    EXPECT_FALSE(closed());
    // The messages were not cleared in between, so two means one from Apply and one from Ok.
    EXPECT_EQ(messages().messages().size(), 2);
}

TEST_F(AppConfigWindow, DiscontinuedChoicesShowNothingAndAreNotKept) {
    // Puts keys into the row that the look-up combos do not offer. The alias is set in the same
    // statement, because the delivered one would make each save below be refused.
    writeSettings(
        QStringLiteral("UPDATE gen_AppConfig SET CashPartyID = 41, CashBusinessUnitID = 3, "
                       "BackUpAlias = 'Hospitalbk'"));
    frm_ApplicationConfiguration* f = open();
    // A key without an entry in the list must leave the combo without a choice, not on some other
    // entry or with the bare number as text.
    EXPECT_FALSE(f->dbc_NetCashParty->hasChoice());
    EXPECT_FALSE(f->dbc_NetCashBusinessUnit->hasChoice());
    EXPECT_TRUE(f->dbc_NetCashParty->currentText().isEmpty());
    set("txt_AdmissionFee", QStringLiteral("5"));
    // Only the fee was edited, yet the save also clears both keys. The window had no choice for
    // them, and what it shows is what the row holds afterwards.
    click(f->cmd_Apply);
    EXPECT_EQ(stored(QStringLiteral("CashPartyID")), QString::fromLatin1(kNull));
    EXPECT_EQ(stored(QStringLiteral("CashBusinessUnitID")), QString::fromLatin1(kNull));

    // With nothing left to offer the combos are empty and the rest still saves.
    exec(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET Discontinue = 1"));
    // The lists are filled when a window opens, so the change to the units shows in a new window.
    f = open();
    EXPECT_EQ(f->dbc_NetCashBusinessUnit->count(), 0);
    set("txt_AdmissionFee", QStringLiteral("6"));
    // An empty list must not block the save of the other settings.
    click(f->cmd_Apply);
    EXPECT_EQ(stored(QStringLiteral("AdmissionFee")), QStringLiteral("6"));
}

TEST_F(AppConfigWindow, KeysOfNumberBoxesListsAndTitles) {
    frm_ApplicationConfiguration* f = open();
    // The cash box is on the second tab, and a widget on a hidden page does not take the focus, so
    // the page is brought forward before any key is sent.
    f->SSTab1->setCurrentWidget(f->Frame2);
    QLineEdit* box = f->txt_CashAccount;
    box->clear();
    box->setFocus();
    // The letter, the blank and the signs must be swallowed one by one: "1" and then "10001"
    // remain, which makes 110001. The title is checked without leaving the box, so it has to
    // follow the text as it changes.
    testsupport::keyClicks(box, QStringLiteral("1a -+$10001"));
    EXPECT_EQ(box->text(), QStringLiteral("110001"));
    EXPECT_EQ(f->txt_CashAccountTitle->text(), QStringLiteral("Cash In Hand"));
    // The first point is taken and the second refused, so ".5.5" adds ".55" and not ".5.5".
    testsupport::keyClicks(box, QStringLiteral(".5.5"));
    EXPECT_EQ(box->text(), QStringLiteral("110001.55"));
    // Backspace must get through the filter for digits. Two of them remove "55" and leave the
    // point at the end, which is allowed while typing.
    testsupport::keyClick(box, Qt::Key_Backspace);
    testsupport::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("110001."));
    box->setText(QStringLiteral("110000.5")); // the even neighbour: the Cash heading
    EXPECT_EQ(f->txt_CashAccountTitle->text(), QStringLiteral("Cash"));
    box->setText(QStringLiteral("110001.5")); // the even neighbour 110002: no such account
    EXPECT_EQ(f->txt_CashAccountTitle->text(), QString());
    box->clear();
    EXPECT_EQ(f->txt_CashAccountTitle->text(), QString());
    // Ten characters are just enough for the longest account number tried in the refusal test,
    // 9999999999.
    EXPECT_EQ(box->maxLength(), 10);

    // Lists take no typing; Enter moves on and keeps the choice.
    f->SSTab1->setCurrentWidget(f->Frame1);
    QComboBox* list = f->Cbo_DefaultCashBookReportStyle;
    list->setCurrentIndex(1);
    list->setFocus();
    // A plain QComboBox jumps to an entry when its text is typed. "Style D" is position 3 of this
    // list, so staying at 1 shows that the typing was ignored and a choice cannot change by a
    // stray key.
    testsupport::keyClicks(list, QStringLiteral("Style D"));
    EXPECT_EQ(list->currentIndex(), 1);
    testsupport::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->currentIndex(), 1);
    // The next field in tab order after the cash book list, the same step as in the expected order
    // further down.
    EXPECT_EQ(f->focusWidget(), f->dbc_NetCashBusinessUnit);
    // Ctrl+Tab and Ctrl+Shift+Tab change the tab from a list and from a combo that takes typing,
    // the focus on the new tab's first field.
    list->setFocus();
    // Sent to the list and not to the tab widget, to show that a focused list lets the key through
    // to the change of tab.
    testsupport::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->SSTab1->currentWidget(), f->Frame2);
    // Stops the test if nothing has the focus, because the pointer is used in the lines below.
    ASSERT_NE(f->focusWidget(), nullptr);
    EXPECT_TRUE(f->Frame2->isAncestorOf(f->focusWidget()))
        << f->focusWidget()->objectName().toStdString();
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so this is how Ctrl+Shift+Tab
    // arrives. It is sent to whichever field took the focus on the second tab.
    testsupport::keyClick(f->focusWidget(), Qt::Key_Backtab,
                          Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->SSTab1->currentWidget(), f->Frame1);
    f->dbc_NetCashBusinessUnit->setFocus();
    testsupport::keyClick(f->dbc_NetCashBusinessUnit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->SSTab1->currentWidget(), f->Frame2);
    f->SSTab1->setCurrentWidget(f->Frame1);
    // Enter in a text box of the tab moves on in tab order too.
    f->txt_PharmacyReceiptIDs->setFocus();
    testsupport::keyClick(f->txt_PharmacyReceiptIDs, Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->Cbo_DefaultReceiptExpenseVoucher);

    // The margins and the fee take numbers only; the texts take anything up to their limits.
    f->txt_LabReportTopMargin->clear();
    f->txt_LabReportTopMargin->setFocus();
    // Letter and sign are dropped and "12" remains. It is left unsaved on purpose, as the end of
    // the test looks for it again.
    testsupport::keyClicks(f->txt_LabReportTopMargin, QStringLiteral("x1-2"));
    EXPECT_EQ(f->txt_LabReportTopMargin->text(), QStringLiteral("12"));
    EXPECT_EQ(f->txt_ReportValid->maxLength(), 100);
    EXPECT_EQ(f->txt_CompanyPrefix->maxLength(), 10);
    EXPECT_EQ(f->txt_BackupAlias->maxLength(), 20);
    // Tab order: the first tab row by row, the check boxes, the second tab row by row, the
    // buttons, and the admission fee last of all; captions and title boxes take no focus.
    const QStringList expectedOrder = {"Cbo_OpeningPrintStyle",
                                       "dbc_NetCashParty",
                                       "Cbo_DefaultPurchaseVoucher",
                                       "Cbo_DefaultCashBookReportStyle",
                                       "dbc_NetCashBusinessUnit",
                                       "Cbo_DefaultSalesVoucher",
                                       "Cbo_DefaultAcLedgerReportStyle",
                                       "txt_BackupAlias",
                                       "Cbo_DefaultAdmissionForm",
                                       "Cbo_DefaultBalanceSheetReportStyle",
                                       "txt_LabReportTopMargin",
                                       "txt_LabReportBotttomMargin",
                                       "Cbo_DefaultReceiveVoucher",
                                       "Cbo_DefaultIncomeReportStyle",
                                       "txt_PharmacyReceiptIDs",
                                       "Cbo_DefaultReceiptExpenseVoucher",
                                       "Cbo_SalePrintStyle",
                                       "Cbo_AmountChangeInVouchers",
                                       "Cbo_DefaultHospitalBillForm",
                                       "Cbo_DefaultStockOepningPrintStyle",
                                       "txt_CompanyPrefix",
                                       "txt_ReportSign",
                                       "Cbo_DefaultLabPrintStyle",
                                       "Cbo_PurchasePrintStyle",
                                       "Cbo_DefaultRecivePrintStyle",
                                       "txt_ReportValid",
                                       "chk_ShowBUTitle",
                                       "chk_AutoPrint",
                                       "chk_AutoPrintSystem",
                                       "Chk_AutoPrintInPayRoll",
                                       "Chk_AllowAmountChangeInNetSale",
                                       "Chk_AllowDuplicateInSystemVouchers",
                                       "Chk_AllowDuplicateInAccountsVouchers",
                                       "Chk_AllowDuplicateInPayRollVouchers",
                                       "Chk_AddEachDetailEntryInAccountVouchers",
                                       "Chk_AllowGridChangeInAccountVouchers",
                                       "Chk_CheckStockQtyInSales",
                                       "Chk_AutoPostCGSVoucher",
                                       "Chk_ModifyBackDateVouchers",
                                       "txt_CashAccount",
                                       "txt_BanksAccount",
                                       "txt_PurchaseAccount",
                                       "txt_SalesAccount",
                                       "txt_PurchaseExpenseAccount",
                                       "txt_SalesExpenseAccount",
                                       "txt_PurchaseDiscountAccount",
                                       "txt_SalesDiscountAccount",
                                       "txt_StockInAccount",
                                       "txt_StockOutAccount",
                                       "txt_DepreciationAccount",
                                       "txt_FixedAssestsAccount",
                                       "txt_EquityAccount",
                                       "txt_CGSAccount",
                                       "txt_ReceiptExpenseAccount",
                                       "txt_HospitalBillDebitAccount",
                                       "txt_PurchaseRAccount",
                                       "txt_SalesRAccount",
                                       "txt_PurchaseRExpenseAccount",
                                       "txt_SalesRExpenseAccount",
                                       "txt_PurchaseRDiscountAccount",
                                       "txt_SalesRDiscountAccount",
                                       "cmd_Ok",
                                       "cmd_Close",
                                       "cmd_Apply",
                                       "txt_AdmissionFee"};
    // Collects the names in the order Tab would visit them, so that a mismatch prints as two
    // readable lists.
    QStringList order;
    QWidget* w = f->Cbo_OpeningPrintStyle;
    // Follows Qt's focus chain, which runs in a ring through every widget of the window,
    // containers and inner parts included. The walk ends when it is back at the start or has as
    // many names as expected, so it cannot run forever.
    do {
        const QString name = w->objectName();
        // Keeps widgets that Tab can reach and whose names begin with one of the prefixes of the
        // form's fields. Title boxes begin with txt_ too, so the focus policy alone keeps them
        // out. A name already in the list is not added twice.
        if ((w->focusPolicy() & Qt::TabFocus) && !order.contains(name) &&
            QRegularExpression(QStringLiteral("^(txt|Cbo|dbc|chk|Chk|cmd)_"))
                .match(name)
                .hasMatch())
            order << name;
        w = w->nextInFocusChain();
    } while (w != f->Cbo_OpeningPrintStyle && order.size() < expectedOrder.size());
    EXPECT_EQ(order, expectedOrder);

    // Choosing the window again while it is open keeps its edits.
    f->hide();
    // Showing a hidden window again must not read the row anew, or the "12" typed above would be
    // gone.
    f->show();
    EXPECT_EQ(f->txt_LabReportTopMargin->text(), QStringLiteral("12"));
    EXPECT_TRUE(f->cmd_Apply->isEnabled());
}

// The settings steer every workstation: a user whose rights on the window lack EDIT changes
// none of them, in words, whatever he typed; with EDIT a save writes what he changed and nothing
// else, so what another workstation saved meanwhile in other settings stays, and a setting it
// changed since the window showed it refuses the save, nothing written.
TEST_F(AppConfigWindow, OnlyEditChangesTheSettingsAndASaveWritesWhatTheUserChangedAlone) {
    // The second set holds other rights but not EDIT, to show that none of them, not even ADD NEW,
    // takes its place. The rights are changed before the window opens.
    for (const char* rights : {"NOTHING", "ADD NEW, DELETE, PRINT"}) {
        SCOPED_TRACE(rights);
        testsupport::grantRights(conn(), {QStringLiteral("mnuUtilApplications")},
                                 QLatin1String(rights));
        frm_ApplicationConfiguration* f = open();
        // Removes the message of the round before, so that exactly one is expected each time.
        messages().clear();
        set("txt_BackupAlias", QStringLiteral("Hospitalbk"));
        set("txt_CompanyPrefix", QStringLiteral("NOPE"));
        set("txt_CashAccount", QStringLiteral("510001"));
        // The alias is valid and 510001 is a Detail account, so no other check has a reason to
        // refuse. The missing right is the one thing that stops this save.
        click(f->cmd_Apply);
        EXPECT_EQ(messages().texts(),
                  QStringList{QStringLiteral(
                      "You Have No Rights To Change The Application Configuration.")});
        EXPECT_EQ(stored(QStringLiteral("CompanyPrefix")), QStringLiteral("KLV"));
        EXPECT_EQ(stored(QStringLiteral("Cash")), QStringLiteral("110001"));
        // The edits stay in the window as unsaved, as after any other refusal.
        EXPECT_TRUE(f->cmd_Apply->isEnabled());
    }

    // EDIT alone must be enough. The SetUp() of this fixture had granted all rights.
    testsupport::grantRights(conn(), {QStringLiteral("mnuUtilApplications")},
                             QStringLiteral("EDIT"));
    // A valid alias in the row keeps the delivered one from getting in the way of the saves below.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = 'Hospitalbk'"));
    frm_ApplicationConfiguration* f = open();
    messages().clear();
    set("txt_CompanyPrefix", QStringLiteral("MINE"));
    // Meanwhile another workstation saves other settings.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET AdmissionFee = 99, Cash = 510002"));
    set("txt_CashAccount", QStringLiteral("110001")); // as shown: no change of the user's
    // The window was opened with cash 110001 and holds that value again, so cash does not count as
    // changed although the row now says 510002. Only the prefix is written, and both the fee 99
    // and the cash account 510002 of the other workstation survive.
    click(f->cmd_Apply);
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().lastText().toStdString();
    EXPECT_EQ(stored(QStringLiteral("CompanyPrefix")), QStringLiteral("MINE"));
    EXPECT_EQ(stored(QStringLiteral("AdmissionFee")), QStringLiteral("99"));
    EXPECT_EQ(stored(QStringLiteral("Cash")), QStringLiteral("510002"));

    // The window shows the settings as stored; one the other workstation changes again meanwhile
    // refuses the user's change of it.
    EXPECT_EQ(f->txt_CashAccount->text(), QStringLiteral("510002"));
    // The window now shows 510002 and the row moves on to 510003. The user's 510001 was therefore
    // entered against a value that no longer holds, and the save must be refused.
    writeSettings(QStringLiteral("UPDATE gen_AppConfig SET Cash = 510003"));
    set("txt_CashAccount", QStringLiteral("510001"));
    set("txt_ReportSign", QStringLiteral("Director"));
    click(f->cmd_Apply);
    // The texts are joined with a bar so that a second message would make the comparison fail,
    // where looking at the last one alone would miss it.
    EXPECT_EQ(messages().texts().join(QLatin1Char('|')).toStdString(),
              "This Record Was Changed On Another Workstation Since It Was Shown, So Your Change "
              "Was Not Saved. Please Cancel, Look At It Again And Enter Your Change Once More.");
    EXPECT_EQ(stored(QStringLiteral("Cash")), QStringLiteral("510003"));
    // Nobody else touched the signature, but it was part of the same save. It must not be written
    // either, so a refused save never leaves half of the user's changes behind.
    EXPECT_EQ(stored(QStringLiteral("ReportSign")), QStringLiteral("Signature"));
    EXPECT_TRUE(f->cmd_Apply->isEnabled());
}

} // namespace
