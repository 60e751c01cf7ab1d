// The net cash sale counter driven as a user drives it: the patient's name and medicine balance,
// a pending invoice of the session copied and a package replacing it, the stock refused outright,
// a typed amount, a sale of the cash party numbered with the sales invoices, paid, out of stock
// and posted, an update, a refused posting, the days listed and Go, the administrator's delete,
// and the printed party naming the patient.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "PdfText.h"
#include "PostingFixture.h"
#include "WindowDriving.h"

#include "inventory_master/mod_Inv.h"
#include "inventory_posting/CounterParts.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "sales/frm_SalesBoard.h"
#include "search/frm_SearchWindowSystem.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

using sales::frm_SalesBoard;

constexpr qint64 kBoardPharmacyReceipt = 16;

class NetCashSale : public CounterWindowTest<frm_SalesBoard> {
protected:
    // The counter lists the sales of the last days of the workstation's calendar.
    QDate workingDay() const override { return QDate::currentDate(); }
    void SetUp() override {
        CounterWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        // The counter sells to the program's cash party; the workstation's is another party, so
        // nothing of the counter may follow gMyCashPartyID.
        programCashParty = gCashPartyID;
        gCashPartyID = gMyCashPartyID;
        gMyCashPartyID = customer;
        // Patient 1, the delivered one, stands for no patient in particular.
        conn().execute(QStringLiteral(
            "UPDATE gen_PatientsInfo SET PatientName = 'Walk-in Patient' WHERE PatientID = 1"));
        conn().execute(
            QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES "
                           "(12, 'Amna Bibi', 1), (13, 'Old Patient', 1)"));
        drip = addPackage(1, QStringLiteral("Drip"), {{saline, 2}});
        gAutoPrintSales = false;
        gPharmacyReceiptIDs = {kBoardPharmacyReceipt};
        testsupport::grantRights(conn(), {QStringLiteral("mnuNetCashSale")},
                                 testsupport::kAllRights);
    }
    void afterWindowClosed() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frm_ReportViewer*>(w))
                delete w;
        gPharmacyReceiptIDs = {0};
        gCashPartyID = programCashParty;
        CounterWindowTest::afterWindowClosed();
    }
    void reopen() {
        delete f.data();
        open();
    }
    void cancel() {
        messages().answerYes();
        click(f->cmd_Close);
        ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse);
    }
    void importPending(const char* number) {
        type(testsupport::field<QLineEdit>(f, "txt_PVNo"), QLatin1String(number));
        click(testsupport::field<QPushButton>(f, "Cmd_Pending"));
    }
    // A document of the kind stored as a window stores it, in the session given, on the date given.
    qint64 stored(const QString& type, qint64 party, int inSession, const QDate& date,
                  const QList<inventory_posting::InventoryLine>& lines) {
        inventory_posting::InventoryDocument d = document(type, 0);
        d.partyId = party;
        d.sessionId = inSession;
        d.date = date;
        d.kind = &kindOf(type, party == gCashPartyID);
        d.lines = lines;
        for (const auto& l : lines)
            d.totalAmount += l.quantity * l.unitRate;
        d.grossAmount = d.cashReceived = d.totalAmount;
        return PostingTest::save(d, type == QLatin1String("PENDING") ? nullptr : &salesPosting);
    }

    qint64 drip = 0;
    qint64 programCashParty = 0;
};

TEST_F(NetCashSale, ThePatientsNameAndBalanceFollowAnIdAboveZero) {
    // Patient 12 is admitted, with medicines of 900 after the discount, 500 paid at the pharmacy
    // and a return of 100.4 not settled in cash: 299.6 owed, shown whole.
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, AdmitDate, PatientID, Type) "
            "VALUES (1, 1, ?, 12, 'ADMIT')"),
        {QDateTime(gDailyDate, QTime(8, 0))});
    const QString sale =
        QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, Type, CustomerName, "
                       "GrossAmount, SpecialDiscount, CashReceived) VALUES (90, ?, ?, ?, ?, ?, 0)");
    // Dated within the stay: the stay's own documents make its balance.
    const QDateTime during(gDailyDate, QTime(9, 0));
    conn().execute(sale, {during, QStringLiteral("SALES"), QStringLiteral("12"), 1000, 100});
    conn().execute(sale, {during, QStringLiteral("SRETURN"), QStringLiteral("12"), 100.4, 0});
    conn().execute(sale, {during, QStringLiteral("SALES"), QStringLiteral("13"), 700, 0});
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, PatientID, ReceiptTypeID, "
            "Type, Amount, TotalAmount) VALUES (1, ?, 12, ?, 'REC', 500, 500)"),
        {gDailyDate, kBoardPharmacyReceipt});
    open();
    startNew();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PID")->text(), QStringLiteral("1"));
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_PID"));
    EXPECT_EQ(f->dtp_Date->date(), gDailyDate);
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Walk-in Patient"));
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), QStringLiteral("0"));
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_CustomerName")->isEnabled())
        << "the name may be typed while entering";
    struct Case {
        const char* typed;
        const char* name;
        const char* balance;
    };
    // An id of 0, or none, keeps what was shown; patient 13 is not admitted.
    for (const Case& c : {Case{"12", "Amna Bibi", "300"}, Case{"0", "Amna Bibi", "300"},
                          Case{"", "Amna Bibi", "300"}, Case{"13", "Old Patient", "0"}}) {
        SCOPED_TRACE(c.typed);
        type(testsupport::field<QLineEdit>(f, "txt_PID"), QLatin1String(c.typed));
        EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
                  QLatin1String(c.name));
        EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_PtBalance")->text(), QLatin1String(c.balance));
    }
    // A name left on the screen by an emptied id is no patient's: the sale is patient 1's.
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QString());
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_CustomerName")->text(),
              QStringLiteral("Old Patient"));
    line(102, "1");
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(
        conn()
            .scalar(QStringLiteral("SELECT CustomerName FROM data_SalesInfo WHERE SalesID = ?"),
                    {shown()})
            .toString(),
        QStringLiteral("1"));
    EXPECT_FALSE(testsupport::field<QLineEdit>(f, "txt_CustomerName")->isEnabled());
}

TEST_F(NetCashSale, APendingInvoiceOfTheSessionIsCopiedAsItIsAndAPackageReplacesIt) {
    // Pending invoice 1 of this session, and one of the same number in the older session.
    const qint64 pending = stored(QStringLiteral("PENDING"), gMyCashPartyID, session, gDailyDate,
                                  {{.productId = gauze,
                                    .quantity = 3,
                                    .unitRate = 11.5,
                                    .remarks = QStringLiteral("bed 4")}});
    stored(QStringLiteral("PENDING"), gMyCashPartyID, olderSession, QDate(2023, 5, 1),
           {{.productId = saline, .quantity = 1, .unitRate = 40}});
    const auto pendingRows = [&] {
        db::RecordSet rs = conn().query(
            QStringLiteral("SELECT h.Type, h.TotalAmount, d.ProductID, d.Quantity, d.UnitRate "
                           "FROM data_SalesInfo h INNER JOIN data_SalesDetail d "
                           "ON d.SalesID = h.SalesID WHERE h.SalesID = ?"),
            {pending});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            for (int i = 0; i < rs.fieldCount(); ++i)
                out << rs.text(rs.fieldName(i));
        return out;
    };
    const QStringList before = pendingRows();
    ASSERT_EQ(before.size(), 5);
    open();
    startNew();
    line(102, "1");
    for (auto [typed, message] :
         {std::pair{"0", "Invalid Voucher No..."}, std::pair{"", "Invalid Voucher No..."}}) {
        importPending(typed);
        EXPECT_EQ(messages().lastText(), QLatin1String(message));
        EXPECT_EQ(lineCount(), 1) << "the lines stay";
    }
    // The pending lines at their own quantity and rate, only this session's, without checks.
    importPending("1");
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(cell(1, "ProductTitle"), QStringLiteral("Gauze"));
    EXPECT_EQ(cell(1, "Quantity"), QStringLiteral("3"));
    EXPECT_EQ(cell(1, "UnitRate"), QStringLiteral("11.5")) << "its own rate, not today's 12.5";
    EXPECT_EQ(box("txt_TotalAmount"), QStringLiteral("34.5"));
    EXPECT_EQ(QApplication::focusWidget(), testsupport::field<QLineEdit>(f, "txt_ProductCode"));
    // A number no pending invoice of the session has: no lines and no totals.
    importPending("2");
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Pending Voucher No Not Found..."));
    EXPECT_EQ(lineCount(), 0);
    for (const char* total : {"txt_NetQty", "txt_TotalAmount", "txt_GrossAmount", "txt_NetAmount"})
        EXPECT_EQ(box(total), QStringLiteral("0")) << total;
    // A package's lines replace the pending ones.
    importPending("1");
    testsupport::field<ui::DataCombo>(f, "dbc_Package")
        ->setCurrentIndex(
            testsupport::field<ui::DataCombo>(f, "dbc_Package")->findText(QStringLiteral("Drip")));
    click(testsupport::field<QPushButton>(f, "cmd_Package"));
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(cell(1, "ProductTitle"), QStringLiteral("Saline"));
    EXPECT_EQ(cell(1, "Quantity"), QStringLiteral("2"));
    // Taken again and saved, the pending invoice stays as it was.
    importPending("1");
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 sale = shown();
    EXPECT_EQ(pendingRows(), before);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ? AND "
                  "Quantity = 3 AND UnitRate = 11.5 AND Remarks = 'bed 4'"),
              {sale, gauze}),
        1);
    // While browsing, a package or a pending invoice changes the screen alone; Edit starts from
    // the stored lines.
    EXPECT_TRUE(testsupport::field<QPushButton>(f, "cmd_Package")->isEnabled());
    EXPECT_TRUE(testsupport::field<QPushButton>(f, "Cmd_Pending")->isEnabled());
    EXPECT_TRUE(testsupport::field<QLineEdit>(f, "txt_PVNo")->isEnabled());
    click(testsupport::field<QPushButton>(f, "cmd_Package"));
    EXPECT_EQ(cell(1, "ProductTitle"), QStringLiteral("Saline"));
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND ProductID = ?"),
              {sale, saline}),
        0);
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    ASSERT_EQ(lineCount(), 1);
    EXPECT_EQ(cell(1, "ProductTitle"), QStringLiteral("Gauze"));
    cancel();
}

// A pending line's unrounded amount is what its stock row records.
TEST_F(NetCashSale, APendingLineKeepsItsOwnAmountInItsStockRow) {
    stored(QStringLiteral("PENDING"), gMyCashPartyID, session, gDailyDate,
           {{.productId = gauze, .quantity = 3, .unitRate = 0.125}});
    open();
    startNew();
    importPending("1");
    EXPECT_EQ(cell(1, "Amount"), QStringLiteral("0.375"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_DOUBLE_EQ(
        conn()
            .scalar(QStringLiteral("SELECT OutAmount FROM data_StockInfo WHERE VoucherID = ? AND "
                                   "Type = 'SALES'"),
                    {shown()})
            .toDouble(),
        0.375);
}

TEST_F(NetCashSale, TheStockIsRefusedOutrightAndATypedAmountSetsTheRate) {
    open();
    startNew();
    line(101, "8");
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ]"));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(lineCount(), 0);
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("7"));
    click(f->cmd_AddEntry);
    ASSERT_EQ(lineCount(), 1) << "the whole stock is taken";
    type(testsupport::field<QLineEdit>(f, "txt_ProductCode"), QStringLiteral("102"));
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("3"));
    type(testsupport::field<QLineEdit>(f, "txt_Amount"), QStringLiteral("10"));
    EXPECT_EQ(f->rateBoxes().value(0)->text(), QStringLiteral("3.33"));
    testsupport::keyClick(testsupport::field<QLineEdit>(f, "txt_Amount"), Qt::Key_Return);
    ASSERT_EQ(lineCount(), 2);
    EXPECT_EQ(cell(2, "Amount"), QStringLiteral("9.99"));
    // The cash follows the net of the cash party's sale; the change due is worked out from it.
    EXPECT_EQ(box("txt_NetAmount"), QStringLiteral("97.49"));
    EXPECT_EQ(box("txt_CashPaid"), QStringLiteral("97.49"));
    type(testsupport::field<QLineEdit>(f, "txt_CashRecbyCustomer"), QStringLiteral("100"));
    EXPECT_EQ(testsupport::field<QLabel>(f, "lbl_Balance")->text(), QStringLiteral("2.51"));
    cancel();
}

// Another counter sells part of the stock while this one's line waits: the Save finds the stock
// under the product's lock, refuses naming the product after its rollback, and keeps the entry.
TEST_F(NetCashSale, StockSoldByAnotherCounterMeanwhileRefusesTheSaveNamingTheProduct) {
    open();
    startNew();
    line(101, "7");
    ASSERT_EQ(lineCount(), 1) << messages().lastText().toStdString();
    messages().clear();
    const qint64 product = gauze;
    const QString error = testsupport::actWhileAnotherWrites(
        conn().settings(),
        [&](db::Connection& c) {
            inventory_posting::InventoryDocument d = document(QStringLiteral("SALES"), 0);
            d.partyId = gCashPartyID;
            d.lines = {{.productId = product, .quantity = 2, .unitRate = 12.5, .stockHeld = true}};
            d.totalAmount = d.grossAmount = 25;
            Cls_Sales other;
            if (inventory_posting::SaveNewDocument(c, d, &other) == 0)
                throw std::runtime_error("the other counter's sale was refused");
        },
        [&] { save(); });
    EXPECT_EQ(error, QString());
    EXPECT_EQ(
        messages().texts(),
        QStringList{QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ]")});
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(lineCount(), 1);
    EXPECT_DOUBLE_EQ(
        inventory_master::GetOpeningStockQty(conn(), session, gauze, workingDay(), true)
            .value_or(-999),
        5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 1);
    cancel();
}

TEST_F(NetCashSale, AnEditMayTakeAgainWhatTheStoredSaleTookOutOfStock) {
    open();
    startNew();
    line(101, "7");
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    // The sale took the whole stock of gauze; while it is edited its 7 count as available again.
    gAllowDuplicateInSystemVouchers = true;
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    line(101, "8");
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("There is InSufficent Stock Qty For This Product [ Gauze ]"));
    EXPECT_EQ(lineCount(), 1);
    type(testsupport::field<QLineEdit>(f, "txt_Quantity"), QStringLiteral("7"));
    click(f->cmd_AddEntry);
    EXPECT_EQ(lineCount(), 2);
    cancel();
}

TEST_F(NetCashSale, TheBoxesTakeTheirLimits) {
    open();
    startNew();
    struct Limit {
        const char* box;
        int length;
    };
    // The text boxes hold at most their lengths; the figures take at most that many typed
    // characters, a figure the window puts in staying whole.
    for (const Limit& l :
         {Limit{"txt_CustomerName", 100}, Limit{"txt_Remarks", 100}, Limit{"txt_PartyCode", 6},
          Limit{"txt_ProductCode", 6}, Limit{"txt_CashRecbyCustomer", 9}}) {
        SCOPED_TRACE(l.box);
        EXPECT_EQ(testsupport::field<QLineEdit>(f, l.box)->maxLength(), l.length);
    }
    for (const Limit& l : {Limit{"txt_Quantity", 5}, Limit{"txt_rate", 8},
                           Limit{"txt_SpecicalDisc", 6}, Limit{"txt_CashPaid", 9}}) {
        SCOPED_TRACE(l.box);
        EXPECT_EQ(ui::TypingLimitOf(testsupport::field<QLineEdit>(f, l.box)), l.length);
    }
    cancel();
}

TEST_F(NetCashSale, TheTabOrderRunsFromTheHeaderThroughThePatientAndTheLinesToTheButtons) {
    open();
    // The party's code and combo, disabled in every state, are left out: Tab never reaches them.
    const QStringList expected =
        QStringLiteral(
            "dbc_Session dbc_BusinessUnit dtp_Date txt_VNo cmd_GO dbc_Package cmd_Package txt_PVNo "
            "Cmd_Pending txt_Remarks "
            "txt_PID txt_CustomerName txt_ProductCode dbc_Product txt_Quantity txt_rate txt_Amount "
            "cmd_AddEntry cmd_ClearEntry Grid txt_NetQty txt_TotalAmount txt_Expense "
            "txt_GrossAmount txt_SpecicalDisc "
            "txt_NetAmount txt_CashPaid txt_CashRecbyCustomer cmd_First cmd_Previous cmd_Next "
            "cmd_Last cmd_New cmd_Edit "
            "cmd_Delete cmd_Search chk_AutoPrint cmd_Print Cbo_PrintStyle cmd_Close")
            .split(QLatin1Char(' '));
    EXPECT_EQ(testsupport::namesOf(f->describedTabOrder(), expected),
              expected.join(QLatin1Char(' ')).toStdString());
}

// The change due of both counters (the pending sale's and the net cash sale's): the cash
// handed over less the net, while the customer gave any.
TEST(CounterChangeDue, IsTheCustomersCashLessTheNetWhileHeGaveAny) {
    struct Case {
        double cash;
        double net;
        const char* change;
    };
    for (const Case& c : {Case{500, 420.5, "79.5"}, Case{400, 420.5, "-20.5"}, Case{0, 420.5, ""},
                          Case{-5, 420.5, ""}, Case{10, 0, "10"}, Case{100, 97.49, "2.51"}}) {
        SCOPED_TRACE(c.cash);
        EXPECT_EQ(inventory_posting::ChangeDue::changeText(c.cash, c.net), QLatin1String(c.change));
    }
}

TEST_F(NetCashSale, ASaleIsTheCashPartysNumberedWithTheInvoicesPaidOutOfStockAndPosted) {
    // Sales invoice 1 of the session, to a customer.
    ASSERT_GT(stored(QStringLiteral("SALES"), customer, session, gDailyDate,
                     {{.productId = productA, .quantity = 1, .unitRate = 20}}),
              0);
    open();
    startNew();
    EXPECT_EQ(testsupport::field<QLineEdit>(f, "txt_PartyCode")->text(),
              QString::number(kCounterCash));
    EXPECT_FALSE(testsupport::field<ui::DataCombo>(f, "dbc_Party")->isEnabled());
    line(101, "4");
    line(102, "1");
    type(testsupport::field<QLineEdit>(f, "txt_CashPaid"), QStringLiteral("60"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    const qint64 id = shown();
    db::RecordSet h =
        conn().query(QStringLiteral("SELECT * FROM data_SalesInfo WHERE SalesID = ?"), {id});
    ASSERT_FALSE(h.isEmpty());
    EXPECT_EQ(h.text(QStringLiteral("Type")), QStringLiteral("SALES"));
    EXPECT_EQ(h.integer(QStringLiteral("PartyID")), gCashPartyID);
    EXPECT_NE(gCashPartyID, gMyCashPartyID);
    EXPECT_EQ(h.integer(QStringLiteral("SalesVNo")), 2);
    EXPECT_EQ(h.text(QStringLiteral("Remarks")), QStringLiteral("SV.No. 2"));
    EXPECT_EQ(h.text(QStringLiteral("CustomerName")), QStringLiteral("1"));
    EXPECT_EQ(h.integer(QStringLiteral("Paid")), 1) << "paid though the cash is below the net";
    EXPECT_EQ(h.date(QStringLiteral("SalesDate")), gDailyDate);
    EXPECT_EQ(
        count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_StockInfo WHERE VoucherID = ? AND Type = 'SALES' AND "
                  "StockOut > 0 AND StockIn = 0"),
              {id}),
        2);
    const Links l = links(id);
    EXPECT_TRUE(header(l.account).startsWith(QStringLiteral("SV-2")))
        << header(l.account).toStdString();
    EXPECT_TRUE(header(l.cash).startsWith(QStringLiteral("CR-"))) << header(l.cash).toStdString();
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});

    // A user who may only edit updates; Paid stays as stored.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET Paid = 0 WHERE SalesID = ?"), {id});
    testsupport::grantRights(conn(), {QStringLiteral("mnuNetCashSale")}, QStringLiteral("EDIT"));
    reopen();
    ASSERT_EQ(shown(), id);
    EXPECT_FALSE(f->cmd_New->isEnabled());
    messages().answerYes();
    click(f->cmd_Edit);
    ASSERT_EQ(f->FormMode(), DataForm::ModeEdit);
    EXPECT_TRUE(f->cmd_New->isEnabled()) << "Update";
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    h = conn().query(
        QStringLiteral("SELECT Paid, CustomerName FROM data_SalesInfo WHERE SalesID = ?"), {id});
    EXPECT_EQ(h.integer(QStringLiteral("Paid")), 0);
    EXPECT_EQ(h.text(QStringLiteral("CustomerName")), QStringLiteral("12"));
    EXPECT_EQ(links(id).account, l.account);
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});

    // Delete: another user with the right is told it is the administrator's; he may.
    testsupport::grantRights(conn(), {QStringLiteral("mnuNetCashSale")}, testsupport::kAllRights,
                             5);
    reopen();
    messages().clear();
    click(f->cmd_Delete);
    EXPECT_EQ(messages().texts(),
              QStringList{QStringLiteral("Only the administrator can delete a net cash sale.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE SalesID = ?"), {id}),
              1);
    testsupport::grantRights(conn(), {QStringLiteral("mnuNetCashSale")}, testsupport::kAllRights);
    reopen();
    messages().answerYes();
    click(f->cmd_Delete);
    expectDocumentGone(id, QStringLiteral("SALES"));
    EXPECT_EQ(ledger::CheckLedger(conn()), QStringList{});
}

TEST_F(NetCashSale, ARefusedPostingStoresNothingAndKeepsTheEntry) {
    gSalesAccount = 0;
    open();
    startNew();
    line(101, "2");
    const QList<int> before = rowCounts();
    save();
    EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Sales Account Voucher Transaction....\n") +
                  ConfiguredAccountMissing(
                      QStringLiteral("Sales Account is missing in Configuration...")));
    EXPECT_EQ(rowCounts(), before);
    EXPECT_EQ(lineCount(), 1);
    gSalesAccount = kSales;
    save();
    EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
}

TEST_F(NetCashSale, AutoPrintPrintsANewSaleForAUserWhoMayPrint) {
    const PrintedToPdf printer;
    gAutoPrintSales = true;
    open();
    ASSERT_TRUE(f->chk_AutoPrint->isChecked());
    startNew();
    line(102, "1");
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(printer.count(), 1);
    // An update prints nothing, nor does a save by a user without PRINT.
    messages().answerYes();
    click(f->cmd_Edit);
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(printer.count(), 1);
    testsupport::grantRights(conn(), {QStringLiteral("mnuNetCashSale")},
                             QStringLiteral("ADD NEW, EDIT"));
    reopen();
    startNew();
    line(102, "1");
    f->chk_AutoPrint->setChecked(true);
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(printer.count(), 1);
    gAutoPrintSales = false;
}

TEST_F(NetCashSale, TheListGoAndSearchHoldTheCashPartysSalesOfTheLast15Days) {
    const QList<inventory_posting::InventoryLine> one{
        {.productId = gauze, .quantity = 1, .unitRate = 12.5}};
    const qint64 tooOld =
        stored(QStringLiteral("SALES"), gCashPartyID, session, gDailyDate.addDays(-16), one);
    const qint64 oldest =
        stored(QStringLiteral("SALES"), gCashPartyID, session, gDailyDate.addDays(-15), one);
    stored(QStringLiteral("SALES"), customer, session, gDailyDate, one);
    const qint64 tomorrow =
        stored(QStringLiteral("SALES"), gCashPartyID, session, gDailyDate.addDays(1), one);
    open();
    EXPECT_EQ(shown(), oldest) << "the newest listed";
    EXPECT_EQ(f->navigation().recordCount, 1);
    for (auto [typed, found] : {std::pair{"1", false}, std::pair{"3", false}, std::pair{"4", false},
                                std::pair{"2", true}}) {
        SCOPED_TRACE(typed);
        messages().clear();
        type(f->txt_VNo, QLatin1String(typed));
        click(f->cmd_GO);
        EXPECT_EQ(messages().lastText(),
                  found ? QString() : QStringLiteral("Sorry.. Voucher No Not Found..."));
        EXPECT_EQ(shown(), oldest);
    }
    for (qint64 outside : {tooOld, tomorrow}) {
        messages().clear();
        EXPECT_EQ(chooseInSearch(f, outside), QStringLiteral("Search Window - Net Cash Sales"));
        EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
        EXPECT_EQ(shown(), oldest);
    }
    // The days run by the workstation's calendar: a working date left behind lists the same.
    const QDate workingDate = gDailyDate;
    gDailyDate = workingDate.addDays(-20);
    reopen();
    EXPECT_EQ(shown(), oldest);
    gDailyDate = workingDate;
}

// The list holds the chosen session's sales; with no session to choose (none current) it holds
// those of every session, while Go, which looks in the session chosen, finds none.
TEST_F(NetCashSale, WithoutASessionChosenTheListHoldsEverySessionsSales) {
    const QList<inventory_posting::InventoryLine> one{
        {.productId = gauze, .quantity = 1, .unitRate = 12.5}};
    stored(QStringLiteral("SALES"), gCashPartyID, olderSession, gDailyDate.addDays(-1), one);
    const qint64 own = stored(QStringLiteral("SALES"), gCashPartyID, session, gDailyDate, one);
    open();
    EXPECT_EQ(f->navigation().recordCount, 1);
    EXPECT_EQ(shown(), own);
    conn().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    reopen();
    ASSERT_FALSE(f->dbc_Session->hasChoice());
    EXPECT_EQ(f->navigation().recordCount, 2);
    type(f->txt_VNo, QStringLiteral("1"));
    click(f->cmd_GO);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
}

TEST_F(NetCashSale, ThePrintedPartyIsThePatientWithTheRemarksOnTheNextLine) {
    open();
    startNew();
    type(testsupport::field<QLineEdit>(f, "txt_PID"), QStringLiteral("12"));
    line(102, "2");
    type(testsupport::field<QLineEdit>(f, "txt_Remarks"), QStringLiteral("Ward O'Neil"));
    save();
    ASSERT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages().lastText().toStdString();
    QTemporaryDir dir;
    const auto printedText = [&](const QString& name) {
        const report::ReportObject r = printed(f, QStringLiteral("Style-1"));
        EXPECT_FALSE(r.isNull()) << messages().lastText().toStdString();
        const QString pdf = dir.filePath(name);
        EXPECT_TRUE(r.exportToPdf(pdf));
        if (qEnvironmentVariableIsSet("MEDIVANE_INVOICE_PDF"))
            QFile::copy(pdf,
                        qEnvironmentVariable("MEDIVANE_INVOICE_PDF") + QLatin1Char('/') + name);
        return testsupport::pdfText(pdf);
    };
    const QString text = printedText(QStringLiteral("netcash.pdf"));
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("12 - Amna Bibi[^\\n]*\\n\\s*Ward O'Neil"))))
        << text.toStdString();
    EXPECT_EQ(text.count(QLatin1String("Ward O'Neil")), 1) << "the remarks printed once\n"
                                                           << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Sales Bill Invoice"))) << text.toStdString();
    // Without remarks the title still names the patient.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET Remarks = NULL WHERE SalesID = ?"),
                   {shown()});
    EXPECT_TRUE(printedText(QStringLiteral("netcash-noremarks.pdf"))
                    .contains(QLatin1String("12 - Amna Bibi")));
}

} // namespace
