// The pending sale invoice driven as a user drives it: a package's products as its lines, the
// stock refused outright, a typed amount setting the rate, the change due and the cash following
// the net, the Close steps, and the record cycle that writes the document alone (no stock, no
// vouchers) with the patient's id as its customer, its own numbers and the working date; the
// pending list of the search window and the printed bill.
#include "Eventually.h"
#include "Keyboard.h"
#include "PdfText.h"
#include "PostingFixture.h"
#include "WindowDriving.h"

#include "inventory_posting/CounterParts.h"
#include "inventory_posting/frm_SalesPending.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using inventory_posting::frm_SalesPending;

class PendingSale : public CounterWindowTest<frm_SalesPending> {
protected:
    void SetUp() override {
        CounterWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        owner().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) "
                           "VALUES (12, 'Amna Bibi', 1)"));
        // A package of two gauze and three of a product no longer on file; one without products.
        dressing = addPackage(1, QStringLiteral("Dressing"), {{gauze, 2}, {9999, 3}});
        emptyPackage = addPackage(2, QStringLiteral("Empty Kit"), {});
        testsupport::grantRights(conn(), {QStringLiteral("mnuSalePending")},
                                 QStringLiteral("ADD NEW, EDIT, DELETE, PRINT"));
    }
    void choosePackage(qint64 id) {
        testsupport::field<ui::DataCombo>(f, "dbc_Package")
            ->setCurrentIndex(
                testsupport::field<ui::DataCombo>(f, "dbc_Package")
                    ->findText(
                        conn()
                            .scalar(QStringLiteral(
                                        "SELECT PackageName FROM Packages WHERE PackageID = ?"),
                                    {id})
                            .toString()));
    }
    // The rows of the tables a posting or a stock movement writes.
    QList<int> postedRows() {
        return {count(QStringLiteral("SELECT COUNT(*) FROM data_StockInfo")), vouchers(),
                voucherLines()};
    }

    qint64 dressing = 0, emptyPackage = 0;
};

TEST_F(PendingSale, APackageReplacesEveryLineAndItsProductsPassNoCheck) {
    open();
    EXPECT_FALSE(testsupport::field<QPushButton>(f, "cmd_Package")->isEnabled())
        << "a package never fills a document only shown";
    startNew();
    line(102, "1");
    ASSERT_EQ(lineCount(), 1);
    testsupport::field<ui::DataCombo>(f, "dbc_Package")->clearChoice();
    click(testsupport::field<QPushButton>(f, "cmd_Package"));
    EXPECT_EQ(messages().lastText(), QStringLiteral("Please Select a Valid Package Name"));
    EXPECT_EQ(lineCount(), 1);
    // A package without products changes nothing.
    choosePackage(emptyPackage);
    click(testsupport::field<QPushButton>(f, "cmd_Package"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(cell(1, "ProductTitle"), QStringLiteral("Saline"));
    choosePackage(dressing);
    click(testsupport::field<QPushButton>(f, "cmd_Package"));
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(cell(1, "ProductTitle"), QStringLiteral("Gauze"));
    EXPECT_EQ(cell(1, "Amount"), QStringLiteral("25"));
    // The product no longer on file, without a sale price: an empty line, its rate and amount
    // empty, worth 0.
    EXPECT_EQ(cell(2, "ProductCode"), QString());
    EXPECT_EQ(cell(2, "ProductTitle"), QString());
    EXPECT_EQ(cell(2, "UnitRate"), QString());
    EXPECT_EQ(cell(2, "Amount"), QString());
    EXPECT_EQ(box("txt_TotalAmount"), QStringLiteral("25"));
    EXPECT_EQ(box("txt_NetQty"), QStringLiteral("2"));
    // A product the package brought is a duplicate when typed again.
    line(101, "1");
    EXPECT_EQ(messages().lastText(), QStringLiteral("This Product has Been Already Entered..."));
    EXPECT_EQ(lineCount(), 2);
    // Saved, the package is the document's.
    click(f->cmd_ClearEntry);
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT PackageID FROM data_SalesInfo WHERE SalesID = ?"),
                          {shown()})
                  .toLongLong(),
              dressing);
    EXPECT_EQ(testsupport::field<ui::DataCombo>(f, "dbc_Package")->currentText(),
              QStringLiteral("Dressing"));
    EXPECT_FALSE(testsupport::field<QPushButton>(f, "cmd_Package")->isEnabled());
}

TEST_F(PendingSale, AStockShortageIsRefusedOutrightAndAnEditAddsNothingBack) {
    open();
    startNew();
    line(101, "8");
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ]"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(lineCount(), 0);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Quantity")->text(), QStringLiteral("8"))
        << "the line stays to be put right";
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("7"));
    click(f->cmd_AddEntry);
    ASSERT_EQ(lineCount(), 1);
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The document took no stock: while it is edited the product still has its 7, no more.
    gAllowDuplicateInSystemVouchers = true;
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    line(101, "8");
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ]"));
    EXPECT_EQ(lineCount(), 1);
    // Without the check the same quantity is taken.
    gCheckStockQtyInSales = false;
    click(f->cmd_AddEntry);
    EXPECT_EQ(lineCount(), 2);
    messages().answerYes();
    click(f->cmd_Close);
}

TEST_F(PendingSale, ATypedAmountSetsTheRateAndTheCashFollowsTheNet) {
    open();
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("102"));
    ASSERT_TRUE(testsupport::field<QLineEdit>(f, "txt_Amount")->isEnabled());
    // An amount typed without a quantity leaves the rate alone.
    type(testsupport::field<QLineEdit>(f, "txt_Amount"), QStringLiteral("10"));
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("40"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("3"));
    type(testsupport::field<QLineEdit>(f, "txt_Amount"), QStringLiteral("10"));
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("3.33"));
    // Left, the amount settles at what the rate gives.
    testsupport::field<QLineEdit>(f, "txt_Quantity")->setFocus();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_Amount")->text(), QStringLiteral("9.99"));
    // Enter in the amount adds the line.
    type(testsupport::field<QLineEdit>(f, "txt_Amount"), QStringLiteral("10"));
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_Amount"), Qt::Key_Return);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(cell(1, "Amount"), QStringLiteral("9.99"));
    EXPECT_EQ(box("txt_CashPaid"), QStringLiteral("9.99"));
    // Enter in the quantity adds the line too; the cash follows the larger net.
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("101"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("2"));
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_Quantity"), Qt::Key_Return);
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(box("txt_NetAmount"), QStringLiteral("34.99"));
    EXPECT_EQ(box("txt_CashPaid"), QStringLiteral("34.99"));
    // The cash is lowered by hand, never raised above the net.
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("50"));
    EXPECT_EQ(box("txt_CashPaid"), QStringLiteral("34.99"));
    // A net that falls to 0 leaves the cash as it was.
    auto* discount = testsupport::field<QLineEdit>(f, "txt_SpecicalDisc");
    discount->setFocus();
    testsupport::typeInto(discount, QStringLiteral("34.99"));
    EXPECT_EQ(box("txt_NetAmount"), QStringLiteral("0"));
    EXPECT_EQ(box("txt_CashPaid"), QStringLiteral("34.99"));
    // The change due against the net, in every mode.
    type(testsupport::field<QLineEdit>(f, "txt_SpecicalDisc"), QStringLiteral("0"));
    type(testsupport::field<QLineEdit>(f, "txt_CashRecbyCustomer"), QStringLiteral("50"));
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_Balance")->text(), QStringLiteral("15.01"));
    messages().answerYes();
    click(f->cmd_Close);
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_CashRecbyCustomer")->isEnabled());
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_Amount")->isEnabled());
}

// Ten digits typed into each box the clerk fills: the quantity keeps five, the discount six and
// the change's cash nine; the patient's id and the expense take any length.
TEST_F(PendingSale, TheTypedBoxesTakeTheirLengths) {
    open();
    startNew();
    const struct {
        const char* box;
        const char* kept;
    } cases[] = {{"txt_Quantity", "12345"},
                 {"txt_SpecicalDisc", "123456"},
                 {"txt_CashRecbyCustomer", "123456789"},
                 {"txt_Expense", "1234567890"},
                 {"txt_PID", "1234567890"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = testsupport::field<QLineEdit>(f, c.box);
        box->setFocus();
        box->selectAll();
        testsupport::keyClicks(box, QStringLiteral("1234567890"));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.kept));
    }
    messages().answerYes();
    click(f->cmd_Close);
}

TEST_F(PendingSale, CloseClearsAHalfEnteredLineAndEscFromAFieldAsksNothing) {
    open();
    startNew();
    line(102, "1");
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("101"));
    const int asked = int(messages().messages().size());
    click(f->cmd_Close);
    EXPECT_EQ(int(messages().messages().size()), asked);
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_ProductCode")->text(), QString());
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Product")->hasChoice());
    EXPECT_EQ(lineCount(), 1);
    // Esc in a field with no code typed: on to the cash handed over.
    testsupport::field<QLineEdit>(f, "txt_Remarks")->setFocus();
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_Remarks"), Qt::Key_Escape);
    EXPECT_EQ(int(messages().messages().size()), asked);
    EXPECT_EQ(QApplication::focusWidget(),
              testsupport::field<QLineEdit>(f, "txt_CashRecbyCustomer"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    // Close itself asks, pressed by its Alt+C from a field too; No keeps the entry, Yes leaves
    // it.
    messages().answerNo();
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_Remarks"), Qt::Key_C,
                          Qt::AltModifier);
    EXPECT_EVENTUALLY(int(messages().messages().size()) == asked + 1);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    messages().answerNo();
    click(f->cmd_Close);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    messages().answerYes();
    click(f->cmd_Close);
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse);
}

TEST_F(PendingSale, ThePatientsIdShowsHisNameAndEnterGoesOnToTheProduct) {
    open();
    // New proposes 2, the id the documents without a patient are kept under, while patient 2 is
    // none of the hospital's (no name shown) and once he is registered.
    startNew();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("2"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(), QString());
    messages().answerYes();
    click(f->cmd_Close);
    owner().execute(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (2, 'Ward Stock', 1)"));
    startNew();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("2"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Ward Stock"));
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Amna Bibi"));
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("13"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(), QString());
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("1a2"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("12"))
        << "numbers only";
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_PID"), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_ProductCode"));
    messages().answerYes();
    click(f->cmd_Close);
}

TEST_F(PendingSale, LeavingTheWindowWhileEnteringAndComingBackChangesNothing) {
    open();
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    line(102, "2");
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("101"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QApplication::processEvents();
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("12"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Amna Bibi"));
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_ProductCode")->text(), QStringLiteral("101"));
    EXPECT_EQ(lineCount(), 1);
    EXPECT_EQ(cell(1, "Quantity"), QStringLiteral("2"));
    messages().answerYes();
    click(f->cmd_Close);
    messages().answerYes();
    click(f->cmd_Close);
}

TEST_F(PendingSale, TheDocumentIsWrittenAloneWithThePatientsIdItsOwnNumbersAndTheWorkingDate) {
    // A sales invoice of the same session numbers apart.
    inventory_posting::InventoryDocument sale = document(QStringLiteral("SALES"), 20);
    sale.partyId = customer;
    ASSERT_GT(PostingTest::save(sale, &salesPosting), 0);
    open();
    const QList<int> before = postedRows();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The preset id (2, which no patient has here), a patient's id typed with leading zeros, and
    // an id no patient has: the documents without a patient under one id.
    const Case cases[] = {{nullptr, "2"}, {"0012", "12"}, {"77", "2"}};
    qint64 number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        startNew();
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("2"));
        EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_PID"));
        EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Party")->isEnabled());
        EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_PartyCode")->isEnabled());
        EXPECT_FALSE(f->dtp_Date->isEnabled());
        EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_CustomerName")->isEnabled());
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PartyCode")->text(),
                  QString::number(kCounterCash));
        if (c.typed)
            type(testsupport::field<QLineEdit>(f, "txt_PID"), QLatin1String(c.typed));
        line(102, "1");
        type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("O'Brien's ward"));
        save();
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
        db::RecordSet h = conn().query(
            QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"), {shown()});
        EXPECT_EQ(h.text(QStringLiteral("Type")), QStringLiteral("PENDING"));
        EXPECT_EQ(h.integer(QStringLiteral("PartyID")), gMyCashPartyID);
        EXPECT_EQ(h.text(QStringLiteral("CustomerName")), QLatin1String(c.stored));
        EXPECT_EQ(h.text(QStringLiteral("Remarks")), QStringLiteral("O'Brien's ward"));
        EXPECT_EQ(h.date(QStringLiteral("SalesDate")), gDailyDate);
        EXPECT_EQ(h.integer(QStringLiteral("Paid")), 1);
        EXPECT_EQ(h.integer(QStringLiteral("SalesVNo")), ++number);
        EXPECT_EQ(postedRows(), before);
    }
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("2"))
        << "the id stored";
    // An update keeps the Type, the one who entered it and Paid, and writes no stock or vouchers.
    const qint64 id = shown();
    owner().execute(
        QStringLiteral("UPDATE data_SalesInfo SET EntryLoginID = 5, Paid = 0 WHERE SalesID = ?"),
        {id});
    f->ShowKey(id); // as stored now: an edit of what was shown before is refused as changed
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    line(101, "3");
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("10"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet h =
        conn().query(QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"), {id});
    EXPECT_EQ(h.text(QStringLiteral("Type")), QStringLiteral("PENDING"));
    EXPECT_EQ(h.integer(QStringLiteral("EntryLoginID")), 5);
    EXPECT_EQ(h.integer(QStringLiteral("Paid")), 0);
    EXPECT_EQ(h.text(QStringLiteral("CustomerName")), QStringLiteral("12"));
    EXPECT_EQ(h.number(QStringLiteral("CashReceived")), 10);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 2);
    EXPECT_EQ(postedRows(), before);
    // A delete takes the document and its lines, and nothing else.
    messages().answerYes();
    click(f->cmd_Delete);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ?"), {id}),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}), 0);
    EXPECT_EQ(postedRows(), before);
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT SalesVNo FROM data_SalesInfo WHERE Type = 'SALES'"))
            .toInt(),
        1);
}

TEST_F(PendingSale, GoFindsOnlyTheCashPartysPendingDocuments) {
    open();
    startNew();
    line(102, "1");
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 own = shown();
    // A pending document of another workstation's party, number 2 of the session.
    inventory_posting::InventoryDocument other = document(QStringLiteral("PENDING"), 40);
    other.partyId = customer;
    ASSERT_GT(PostingTest::save(other, nullptr), 0);
    for (auto [typed, message] : {std::pair{"0", "Invalid Voucher No..."},
                                  std::pair{"2", "Sorry.. Voucher No Not Found..."}}) {
        type(f->txt_VNo, QLatin1String(typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(), QLatin1String(message));
        EXPECT_EQ(shown(), own);
    }
    // Search lists the pending invoices; one the window does not show keeps its document.
    messages().clear();
    for (auto [chosen, expected] :
         {std::pair{QVariant(own + 1), own}, std::pair{QVariant(own), own}}) {
        EXPECT_EQ(chooseInSearch(f, chosen),
                  QStringLiteral("Search Window - Pending Sale Invoices"));
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
}

TEST_F(PendingSale, ThePrintedBillShowsThePatientsIdAsItsParty) {
    open();
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    line(102, "2");
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("Ward 7"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const report::ReportObject r = printed(f, QStringLiteral("Style-1"));
    ASSERT_FALSE(r.isNull()) << messages().lastText().toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pending.pdf"));
    ASSERT_TRUE(r.exportToPdf(pdf));
    // The patient as the net cash sale prints him: the id, his name and the remarks under them,
    // the remarks once.
    const QString text = testsupport::pdfText(pdf).simplified();
    for (const char* part : {"Sales Bill Invoice", "Saline", "80.00", "12 - Amna Bibi"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QLatin1String("Ward 7")), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Counter Cash"))) << text.toStdString();
    if (qEnvironmentVariableIsSet("MEDIVANE_INVOICE_PDF"))
        QFile::copy(pdf,
                    qEnvironmentVariable("MEDIVANE_INVOICE_PDF") + QStringLiteral("/pending.pdf"));
}

} // namespace
