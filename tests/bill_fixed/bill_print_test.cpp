// The record sources of the bill print and the estimate: the 20 columns in their positions, the
// summary style leaving out lines of 0, a bill without lines, and the estimate's lines chosen
// from the boxes with the typed text kept as data.
#include "BillFixture.h"

#include "PdfText.h"

#include "bill_fixed/BillPrint.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportObject.h"

#include <QFile>
#include <QTemporaryDir>

#include <QLocale>

namespace {

using bill_fixed::Fee;

// Adds the one step that the record source tests do without: printing a source and reading the
// page back. The first two tests look at rows and fields directly, while the last one goes through
// printedText, so a value that is right in the source but absent from the page shows up there.
class BillPrint : public BillFixture {
protected:
    // The report steps of both prints, the page written to PDF and read back as text.
    static QString printedText(const db::RecordSet& source, const QString& title,
                               const QDate& admitted) {
        report::ReportObject rpt =
            report::ReportLibrary::instance().open(QStringLiteral("HospitalServicesBill"));
        // The layout comes from the report library and its rows from the source passed in, so the
        // bill and the estimate run through the same steps and differ in source and title.
        rpt.SetRecordSource(source);
        rpt.ClearSavedData();
        rpt.SetReportTitle(title);
        const QStringList formulas = bill_fixed::BillPrintFormulas(admitted);
        // Formula numbers start at 1 while the list starts at 0, so "Date: 27-Feb-2026" at index 1
        // is set as formula 2.
        for (int i = 0; i < formulas.size(); ++i)
            rpt.SetFormulaText(i + 1, formulas.at(i));
        // The directory and the PDF in it are removed when this function returns, so the text has
        // to be read before that.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bill.pdf"));
        // A failed export gives an empty text. The checks for values that must appear then fail,
        // whereas the checks for words that must be absent would pass on it, so the two kinds
        // belong together.
        if (!rpt.exportToPdf(pdf))
            return {};
        // With the variable set to a directory, a copy of the page is kept there for looking at.
        // The title decides the file name, and QFile::copy does not overwrite, so a copy from an
        // earlier run has to be removed first.
        if (qEnvironmentVariableIsSet("MEDIVANE_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("MEDIVANE_KEEP_PDF") + QLatin1Char('/') +
                                 (title.contains(QStringLiteral("ESTIMATE")) ? "estimate.pdf"
                                                                             : "bill.pdf"));
        // Runs of blanks and line breaks become one blank, so a caption and its amount can be
        // searched as one phrase such as "Total Charges 1,632.50", however far apart they stand on
        // the page.
        return testsupport::pdfText(pdf).simplified();
    }
};

// Saves a bill with two fees, adds a line of 0 by hand, and then reads the same bill with the
// summary flag off and on while its lines are changed to 0 and finally deleted.
TEST_F(BillPrint, TheBillGivesOneRowPerChargeLineAndTheSummaryLeavesOutLinesOfZero) {
    bill_fixed::BillValues v = bill();
    v.setFee(Fee::Surgeon, 1000);
    v.setFee(Fee::RoomCharges, 832.5);
    v.discount = 100;
    // 1000 + 832.5 - 100 = 1732.5. The totals are set by hand because the test fills the values
    // directly instead of through a window.
    v.totalAmount = 1732.5;
    v.totalReceipts = 500;
    const bill_fixed::BillSaveResult r = bill_fixed::SaveNewBill(conn(), v);
    ASSERT_TRUE(r.saved) << r.refusal.toStdString();
    // A fee of 0 gets no charge line from the save, so the line that the summary has to leave out
    // is inserted directly.
    conn().execute(
        QStringLiteral(
            "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) "
            "VALUES (?, 8, '-----', 0)"),
        {r.admitId});

    db::RecordSet detail = bill_fixed::HospitalBillSource(conn(), r.admitId, false);
    // The twenty by position, then by name what the window shows beside them.
    ASSERT_EQ(detail.fieldCount(), 24);
    const QStringList columns{"AdmitID",
                              "AdmitVNo",
                              "AdmitDate",
                              "DischargeDate",
                              "PatientID",
                              "PatientName",
                              "Age",
                              "Gender",
                              "NICNo",
                              "PhoneNo",
                              "Address",
                              "PartyTitle",
                              "RoomTitle",
                              "ChargesTitle",
                              "ReceiptNo",
                              "Amount",
                              "Discount",
                              "TotalAmount",
                              "Remarks",
                              "Advance",
                              "TotalAmountCaption",
                              "AdvanceCaption",
                              "TotalExpenses",
                              "Balance"};
    // Names are compared in lower case, so the spelling in which the database returns a column
    // does not matter, but its position does.
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(detail.fieldName(i).toLower(), columns.at(i).toLower()) << i;
    // The lines are 1000, 832.5 and the inserted 0. The source stands on its first row, so the
    // checks below read the surgeon line until moveNext.
    ASSERT_EQ(detail.recordCount(), 3);
    EXPECT_EQ(detail.value(QStringLiteral("ChargesTitle")).toString(),
              QStringLiteral("Surgeon Fee"));
    EXPECT_DOUBLE_EQ(detail.number(QStringLiteral("Amount")), 1000);
    EXPECT_EQ(detail.value(QStringLiteral("PatientName")).toString(),
              QStringLiteral("Ali O'Brien"));
    EXPECT_EQ(detail.value(QStringLiteral("PartyTitle")).toString(),
              QStringLiteral("Dr. Amna Riaz"));
    EXPECT_EQ(detail.value(QStringLiteral("RoomTitle")).toString(), QStringLiteral("Room 3 * A/C"));
    EXPECT_DOUBLE_EQ(detail.number(QStringLiteral("TotalAmount")), 1732.5);
    // The save stores no advance: the bill's receipts are printed as its advance.
    EXPECT_DOUBLE_EQ(detail.number(QStringLiteral("Advance")), 500);
    detail.moveNext();
    EXPECT_DOUBLE_EQ(detail.number(QStringLiteral("Amount")), 832.5);
    // Of the three lines, 1000 and 832.5 remain and the 0 drops out.
    EXPECT_EQ(bill_fixed::HospitalBillSource(conn(), r.admitId, true).recordCount(), 2);

    // Only lines of 0: nothing in the summary; no lines at all: one row with empty line columns.
    conn().execute(QStringLiteral("UPDATE data_PatientChargesDetail SET Amount = 0"));
    EXPECT_EQ(bill_fixed::HospitalBillSource(conn(), r.admitId, true).recordCount(), 0);
    conn().execute(QStringLiteral("DELETE FROM data_PatientChargesDetail"));
    // The single row that the full style gives for a bill without lines does not appear in the
    // summary.
    EXPECT_EQ(bill_fixed::HospitalBillSource(conn(), r.admitId, true).recordCount(), 0);
    const db::RecordSet bare = bill_fixed::HospitalBillSource(conn(), r.admitId, false);
    ASSERT_EQ(bare.recordCount(), 1);
    EXPECT_TRUE(bare.isNull(QStringLiteral("ChargesTitle")));
    EXPECT_TRUE(bare.isNull(QStringLiteral("Amount")));
    // The bill's own columns are still filled on that row, though its line columns are null.
    EXPECT_EQ(bare.integer(QStringLiteral("AdmitVNo")), 1);

    const QStringList formulas = bill_fixed::BillPrintFormulas(QDate(2026, 2, 27));
    ASSERT_EQ(formulas.size(), 3);
    EXPECT_EQ(formulas.at(1), QStringLiteral("Date: 27-Feb-2026"));
}

// The estimate is built from the values and the typed texts alone, with no connection passed and
// no bill saved. The test first takes values without fees, then a mix of fees, and last a negative
// surgeon fee.
TEST_F(BillPrint, TheEstimateTakesLineOneAndTheFeesAboveZeroFromTheBoxes) {
    bill_fixed::BillEstimateTexts t{.number = QStringLiteral("7"),
                                    .age = QStringLiteral("34 Y"),
                                    .gender = QStringLiteral("Male"),
                                    .address = QStringLiteral("St. John's Road"),
                                    .room = QStringLiteral("Room 3")};
    bill_fixed::BillValues v = bill();
    // The name holds a quote and a piece of SQL. It must come back character for character, which
    // it would not if it were pasted into a statement unescaped.
    v.patientName = QStringLiteral("Ali O'Brien'); DROP TABLE gen_PatientsInfo; --");
    db::RecordSet none = bill_fixed::BillEstimateSource(v, t);
    ASSERT_EQ(none.fieldCount(), 20);
    // Position 4 is PatientID in the bill's source and PtID here, and position 19 is Advance there
    // and Adv here. The shared layout reads by position, so the order must match although the
    // names differ.
    EXPECT_EQ(none.fieldName(4), QStringLiteral("PtID"));
    EXPECT_EQ(none.fieldName(19), QStringLiteral("Adv"));
    ASSERT_EQ(none.recordCount(), 1);
    EXPECT_EQ(none.value(QStringLiteral("CTitle")).toString(), QStringLiteral("Surgeon Fee"));
    EXPECT_DOUBLE_EQ(none.number(QStringLiteral("Amount")), 0);
    EXPECT_EQ(none.value(QStringLiteral("PtName")).toString(), v.patientName);
    EXPECT_EQ(none.value(QStringLiteral("Address")).toString(), QStringLiteral("St. John's Road"));
    // The number typed as the text "7" comes back as an integer.
    EXPECT_EQ(none.integer(QStringLiteral("AdmitVNo")), 7);
    EXPECT_EQ(none.integer(QStringLiteral("PtID")), kBillPatient);
    EXPECT_TRUE(none.isNull(QStringLiteral("DischargeDate")));
    // The date is a text in the short format of the system's locale. The expected value is built
    // with the same locale, so the check holds under any regional setting.
    EXPECT_EQ(none.value(QStringLiteral("AdmitDate")).toString(),
              QLocale::system().toString(v.admitDate.date(), QLocale::ShortFormat) +
                  QStringLiteral(" 10:30:10"));

    // Anaesthesia and room charges above 0, the others negative or 0: lines 1, 3 and 6.
    v.setFee(Fee::Anesthesia, 1500.25);
    v.setFee(Fee::RoomCharges, 900);
    v.setFee(Fee::OTCharges, -50);
    // The package and the returned medicine are above 0 too, yet neither gets a line in the
    // estimate.
    v.setFee(Fee::Package, 15000);
    v.setFee(Fee::PharmacyRet, 200);
    v.totalCharges = 2200.25;
    v.discount = 100;
    v.totalReceipts = 300;
    v.admitDate = QDateTime(v.admitDate.date(), QTime(0, 0));
    db::RecordSet some = bill_fixed::BillEstimateSource(v, t);
    ASSERT_EQ(some.recordCount(), 3);
    QList<qint64> lines;
    for (; !some.eof(); some.moveNext()) {
        // In the estimate the AdmitID column carries the line number, which shows which fees were
        // chosen.
        lines << some.integer(QStringLiteral("AdmitID"));
        // The totals repeat on each row with the values passed in.
        EXPECT_DOUBLE_EQ(some.number(QStringLiteral("TotalCharges")), 2200.25);
        EXPECT_DOUBLE_EQ(some.number(QStringLiteral("Disc")), 100);
        EXPECT_DOUBLE_EQ(some.number(QStringLiteral("Adv")), 300);
        EXPECT_EQ(some.value(QStringLiteral("RNo")).toString(), QStringLiteral("-----"));
    }
    EXPECT_EQ(lines, (QList<qint64>{1, 3, 6}));
    // The loop left the source past its last row, so it goes back to the start and then on to the
    // second line, anaesthesia.
    some.moveFirst();
    some.moveNext();
    EXPECT_EQ(some.value(QStringLiteral("CTitle")).toString(), QStringLiteral("Anesthesia Fee"));
    EXPECT_DOUBLE_EQ(some.number(QStringLiteral("Amount")), 1500.25);
    // Midnight gives the date alone.
    EXPECT_EQ(some.value(QStringLiteral("AdmitDate")).toString(),
              QLocale::system().toString(v.admitDate.date(), QLocale::ShortFormat));
    // A negative surgeon fee still gives line 1, with its value.
    v.setFee(Fee::Surgeon, -10);
    EXPECT_DOUBLE_EQ(bill_fixed::BillEstimateSource(v, t).number(QStringLiteral("Amount")), -10);
}

// Both prints on the hospital services bill layout, read by position: the bill's values and the
// estimate's, under their own column names, reach the page.
TEST_F(BillPrint, TheBillAndTheEstimatePrintTheirValues) {
    // The company name on the page comes from this global, so it is set before printing.
    gCompanyName = QStringLiteral("City Care Hospital");
    bill_fixed::BillValues v = bill();
    v.setFee(Fee::Surgeon, 1000);
    v.setFee(Fee::RoomCharges, 832.5);
    v.setFee(Fee::PharmacyRet, 200);
    // 1000 + 832.5 - 200 returned medicine = 1632.5, and less the discount of 100 the net amount
    // is 1532.5.
    v.totalCharges = 1632.5;
    v.discount = 100;
    v.totalAmount = 1532.5;
    v.totalReceipts = 500;
    v.balance = 1082.5; // the window's: charges 1632.50 - receipts 500 - discount 100 + refunds 50
    v.remarks = QStringLiteral("Paid in full");
    // A document of type EXP over 50, linked through the expenses list below, is what the page
    // shows as "Total Expenses 50.00".
    const qint64 refund = conn().insertReturningId(
        QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, SessionID, "
                       "PatientID, TotalAmount, Type) "
                       "VALUES (1, ?, ?, ?, 50, 'EXP')"),
        {QDate(2026, 2, 28), kBillSession, kBillPatient}, QStringLiteral("ReceiptID"));
    v.expenses = {refund};
    const bill_fixed::BillSaveResult r = bill_fixed::SaveNewBill(conn(), v);
    ASSERT_TRUE(r.saved) << r.refusal.toStdString();
    const QString billText = printedText(bill_fixed::HospitalBillSource(conn(), r.admitId, false),
                                         bill_fixed::kHospitalBillTitle, v.admitDate.date());
    // Every amount under the window's caption, the balance the window shows included.
    for (const char* shown :
         {"City Care Hospital", "Hospital Services Bill", "Date: 27-Feb-2026", "Ali O'Brien",
          "Dr. Amna Riaz", "Room 3 * A/C", "Surgeon Fee", "Room Charges", "Medicine Charges",
          "-----Medicine Returned-----", "832.50", "Total Charges 1,632.50", "Discount 100.00",
          "Net Bill Amount 1,532.50", "Total Receipts 500.00", "Total Expenses 50.00",
          "Balance 1,082.50", "Paid in full"})
        EXPECT_TRUE(billText.contains(QString::fromUtf8(shown))) << shown << "\n"
                                                                 << billText.toStdString();
    // These belong to the estimate's title or are captions other than the ones expected above, so
    // finding one means a wrong title or caption reached the bill.
    for (const char* notShown :
         {"ESTIMATE", "Total Amount", "Advance", "Balance Received", "Remaining Dues"})
        EXPECT_FALSE(billText.contains(QString::fromUtf8(notShown))) << notShown << "\n"
                                                                     << billText.toStdString();

    bill_fixed::BillEstimateTexts t{.number = QStringLiteral("2"),
                                    .address = QStringLiteral("St. John's Road")};
    // The total charges are left at 1632.5 although this fee would raise them to 1882.75. The page
    // is expected to show 1,632.50, so the estimate prints the total it is given and does not add
    // up its lines.
    v.setFee(Fee::Anesthesia, 250.25);
    const QString estimateText = printedText(bill_fixed::BillEstimateSource(v, t),
                                             bill_fixed::kBillEstimateTitle, v.admitDate.date());
    for (const char* shown :
         {"Hospital Services Bill *** ESTIMATE ***", "Surgeon Fee", "Anesthesia Fee",
          "Room Charges", "250.25", "St. John's Road", "Ali O'Brien", "1,632.50"})
        EXPECT_TRUE(estimateText.contains(QString::fromUtf8(shown))) << shown << "\n"
                                                                     << estimateText.toStdString();
    // The returned medicine of 200 is still set in the values, but the estimate has no line for
    // it.
    EXPECT_FALSE(estimateText.contains(QStringLiteral("Medicine")));
}

} // namespace
