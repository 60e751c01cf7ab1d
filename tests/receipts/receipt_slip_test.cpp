// The prints of the receipt books: every style of book A and B from a stored receipt (its
// copies, layout, title and parameter fields, rendered and written to PDF), the audit line, the
// address with the room, the receipt's cash voucher, and the window's print and auto print.
#include "PdfText.h"
#include "ReceiptBookFixture.h"

#include "platform/report/Layout.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "receipts/ReceiptSlips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

using receipts::frm_ReceiptBookVoucherA;
using receipts::frm_ReceiptBookVoucherB;
using receipts::ReceiptSlipJob;
using receipts::SlipRequest;

namespace {

// Receipts are put into the test database, turned into print jobs, and the filled reports are
// checked as rows, parameter fields, page text and PDF. Some tests build the job directly from a
// stored receipt, while others drive the book windows, whose prints end in a viewer widget or,
// with auto print, on a chosen printer. The settings globals and the open viewers are shared by
// the whole process, so the fixture sets its globals again for each test and deletes leftover
// viewers afterwards. A test that prints to a viewer twice must delete the first one before it
// counts again. The list here gives the columns of a slip in their expected order.
const QStringList kSlipColumns{
    "ReceiptID",      "ReceiptVNo",  "ReceiptDate",      "SessionFrom",   "PatientID",
    "PatientName",    "Age",         "Gender",           "NICNo",         "PhoneNo",
    "Address",        "PartyTitle",  "ReceiptTypeTitle", "CopyRemarks",   "Amount",
    "Concession",     "TotalAmount", "LoginID",          "EntryDateTime", "ModifyID",
    "ModifyDateTime", "Remarks"};

class ReceiptSlipTest : public ReceiptBookFixture {
protected:
    // The base must have its database ready first. A fatal assertion inside it only leaves the
    // base function, so the check here keeps this function from going on after a failed start. The
    // globals are set after that, so that no value from an earlier test reaches the titles,
    // footers or default style expected below.
    void SetUp() override {
        ReceiptBookFixture::SetUp();
        if (HasFatalFailure())
            return;
        gShowDrPercentage = 0;
        gDefaultReceivePrintStyle = 0;
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
    }
    // Viewers go before the base takes down what it set up. The loop runs over a list made
    // beforehand, so deleting a widget does not disturb it.
    void TearDown() override {
        for (frm_ReportViewer* v : viewers())
            delete v;
        ReceiptBookFixture::TearDown();
    }

    // A receipt as another window stored it, entered by user 7 and never edited.
    qint64 addReceipt(const QString& remarks) {
        // The figures agree with each other: 800 less a concession of 80 gives 720. User 7 and the
        // fixed entry time are what the audit line is later compared with, and the modify columns
        // are left out so that the receipt counts as unedited.
        return owner().insertReturningId(
            QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                           "BUID, PatientID, "
                           "PartyID, ReceiptTypeID, Amount, Concession, TotalAmount, NetAmount, "
                           "Remarks, Type, "
                           "LoginID, EntryDateTime) VALUES (?, 41, 1, 1, ?, ?, ?, 800, 80, 720, "
                           "720, ?, 'REC', 7, ?)"),
            {today, kPatient, doctor, shareType, remarks,
             QDateTime(QDate(2024, 8, 15), QTime(9, 30, 5))},
            QStringLiteral("ReceiptID"));
    }
    // Searches every widget of the application, hidden ones and children included, because the
    // print routine hands no viewer back to the test. The order of the result is not defined, so
    // callers check that there is exactly one before they take the first.
    static QList<frm_ReportViewer*> viewers() {
        QList<frm_ReportViewer*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* v = qobject_cast<frm_ReportViewer*>(w))
                out << v;
        return out;
    }
    // The report a job fills, as the print routine fills it.
    report::ReportObject filled(const report::PrintJob& job, db::RecordSet* rowsOut = nullptr) {
        // The job's own SQL runs with its bound parameters, so a test sees exactly the rows that
        // the layout is filled from.
        const db::RecordSet rows = conn().query(job.sql, job.params);
        report::ReportObject r = job.layout();
        report::FillReport(r, rows, job);
        // A caller that wants the rows gets them as well as the report; several tests then read
        // the current row at once, which is the first copy.
        if (rowsOut)
            *rowsOut = rows;
        return r;
    }
    static QVariant field(const report::ReportObject& r, int position) {
        return r.ParameterFields().Item(position).value();
    }
    template <typename Book = frm_ReceiptBookVoucherA> Book* open() { return openWindow<Book>(); }
    // New, the patient, doctor, type and amounts; then Save. The key of the receipt shown.
    qint64 saveReceipt(frm_ReceiptBookVoucherA* f, const QString& amount,
                       const QString& concession) {
        click(f->cmd_New);
        testsupport::typeInto(f->txt_PatientID, QString::number(kPatient));
        // The combos are set by their bound key and not by the text shown, so the titles of the
        // doctor and the type do not matter here.
        f->dbc_Accountof->setBoundText(QString::number(doctor));
        f->dbc_Receipt->setBoundText(QString::number(shareType));
        testsupport::typeInto(f->txt_Amount, amount);
        testsupport::typeInto(f->txt_Concession, concession);
        return save(f);
    }

    // Removed with its files when the fixture object goes; each test has its own object and so its
    // own folder.
    QTemporaryDir pdfDir;
};

// Runs one stored receipt through a table of styles, filling, rendering and exporting each. Style
// 8 of book A is not in the table because it prints a cash voucher instead of a slip and has its
// own test.
TEST_F(ReceiptSlipTest, EveryStyleOfBothBooksPrintsItsCopiesInOrder) {
    const qint64 id = addReceipt(QStringLiteral("Follow-up visit"));
    struct Case {
        const char* book;
        int index;
        const char* layout;
        QStringList copies; // CopyRemarks of each row
        QStringList types;  // ReceiptTypeTitle of each row
        // Whether the print passes an audit line as parameter 3; in this table that goes with the
        // first layout only.
        bool audit;
    };
    const QString c = QStringLiteral("Consultation");
    const QString jv = QStringLiteral("JV RECEIPT");
    // The second and third layouts carry the receipt's remarks in CopyRemarks, where the first
    // carries the label of the copy.
    const QString remarks = QStringLiteral("Follow-up visit");
    const QStringList fourCopies{"Customer Copy", "Consultant Copy", "Accounts Copy",
                                 "Record Copy"};
    // A position outside the list, such as -1 or 9, falls back to the four copies of style 0. For
    // book B position 8 is already outside, as its list ends at 7.
    const QList<Case> cases{
        {"A", 0, "rpt_ReceiptSlipA", fourCopies, {c, c, c, c}, true},
        {"A", 1, "rpt_ReceiptSlipB", {remarks, remarks}, {c, jv}, false},
        {"A", 2, "rpt_ReceiptSlipC", {remarks}, {c}, false},
        {"A", 3, "rpt_ReceiptSlipA", {"Customer Copy"}, {c}, true},
        {"A", 4, "rpt_ReceiptSlipA", {"Consultant Copy"}, {c}, true},
        {"A", 5, "rpt_ReceiptSlipA", {"Accounts Copy"}, {c}, true},
        {"A", 6, "rpt_ReceiptSlipA", {"Record Copy"}, {c}, true},
        {"A", 7, "rpt_ReceiptSlipA", {"Customer Copy", "Record Copy"}, {c, c}, true},
        {"A", -1, "rpt_ReceiptSlipA", fourCopies, {c, c, c, c}, true}, // no style chosen
        {"A", 9, "rpt_ReceiptSlipA", fourCopies, {c, c, c, c}, true},  // a position the list lacks
        {"B", 0, "rpt_ReceiptSlipA", fourCopies, {c, c, c, c}, true},
        {"B", 1, "rpt_ReceiptSlipB", {remarks, remarks}, {c, jv}, false},
        {"B", 2, "rpt_ReceiptSlipC", {remarks}, {c}, false},
        {"B", 3, "rpt_ReceiptSlipA", {"Customer Copy"}, {c}, true},
        {"B", 4, "rpt_ReceiptSlipA", {"Consultant Copy"}, {c}, true},
        {"B", 5, "rpt_ReceiptSlipA", {"Accounts Copy"}, {c}, true},
        {"B", 6, "rpt_ReceiptSlipA", {"Record Copy"}, {c}, true},
        {"B", 7, "rpt_ReceiptSlipA", {"Customer Copy", "Record Copy"}, {c, c}, true},
        {"B", 8, "rpt_ReceiptSlipA", fourCopies, {c, c, c, c}, true}, // book B has no cash voucher
    };
    EXPECT_EQ(receipts::ReceiptBookASlips().entries().size(), 9);
    EXPECT_EQ(receipts::ReceiptBookASlips().entries().last(), QStringLiteral("Account Voucher"));
    // Book B offers the same styles in the same order, less the last one, so a position from 0 to
    // 7 means the same in both books.
    EXPECT_EQ(receipts::ReceiptBookBSlips().entries(),
              receipts::ReceiptBookASlips().entries().mid(0, 8));
    // The brackets belong to the expected text: the print puts them round the bare audit text.
    const QString audit = QStringLiteral("( Entry ID# : 7, 15-Aug-2024 09:30:05 )");
    for (const Case& k : cases) {
        const bool bookA = *k.book == 'A';
        SCOPED_TRACE(QStringLiteral("book %1 style %2")
                         .arg(QLatin1String(k.book))
                         .arg(k.index)
                         .toStdString());
        SlipRequest r;
        r.receiptId = id;
        r.styleIndex = k.index;
        const report::PrintJob job = ReceiptSlipJob(
            bookA ? receipts::ReceiptBookASlips() : receipts::ReceiptBookBSlips(), r);
        db::RecordSet rows;
        const report::ReportObject rpt = filled(job, &rows);
        EXPECT_EQ(rpt.layoutName(), QLatin1String(k.layout));
        EXPECT_EQ(rpt.ReportTitle(), QStringLiteral("Receipt Book Voucher"));
        QStringList columns;
        for (int i = 0; i < rows.fieldCount(); ++i)
            columns << rows.fieldName(i);
        // Both sides are lowered first, since database engines differ in the case they give column
        // names back in. The order still has to match.
        EXPECT_EQ(columns.join(QLatin1Char(',')).toLower(),
                  kSlipColumns.join(QLatin1Char(',')).toLower());
        QStringList copies, types;
        // Collects one entry per row, so that the comparison below checks the number and the order
        // of the copies as well as their labels.
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            copies << rows.text(QStringLiteral("CopyRemarks"));
            types << rows.text(QStringLiteral("ReceiptTypeTitle"));
            // No room shown: the address alone.
            EXPECT_EQ(rows.text(QStringLiteral("Address")), QStringLiteral("Street 4"));
        }
        EXPECT_EQ(copies, k.copies);
        EXPECT_EQ(types, k.types);
        // Slips get the company name in capitals; the cash voucher gets it as it was set.
        EXPECT_EQ(field(rpt, 1).toString(), QStringLiteral("CITY HOSPITAL"));
        EXPECT_EQ(field(rpt, 2).toString(), QStringLiteral("Main Road, Kavrel"));
        EXPECT_EQ(field(rpt, 3).toString(), k.audit ? audit : QString());
        // Parameter 4 is a real 0 only for book A on the layout with the audit line. In the other
        // cases it must stay unset, which is not the same as 0.
        if (k.audit && bookA) {
            EXPECT_EQ(field(rpt, 4), QVariant(0));
        } else {
            EXPECT_TRUE(field(rpt, 4).isNull());
        }
        // Each copy its own slip, with its label, the patient and the amounts.
        const report::RenderedReport pages = rpt.render();
        // One page for each row: style 0 gives 4 pages, style 7 gives 2 and style 3 gives 1.
        EXPECT_EQ(pages.pageCount(), k.copies.size());
        const QString text = pages.text();
        for (const QString& expected :
             k.copies + QStringList{"CITY HOSPITAL", "Bilal Ahmed", "Dr. Amina Khan", "720.00",
                                    "80.00", "Main Road, Kavrel"})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
        // Checked both ways: the line must appear where it is passed and must be absent on the
        // other layouts.
        EXPECT_EQ(text.contains(audit), k.audit);
        // And on paper.
        const QString pdf = pdfDir.filePath(
            QStringLiteral("slip-%1-%2.pdf").arg(QLatin1String(k.book)).arg(k.index));
        // Fatal, because the next line reads the file just written. The book and the position in
        // its name keep the cases from overwriting each other.
        ASSERT_TRUE(rpt.exportToPdf(pdf));
        EXPECT_TRUE(testsupport::pdfText(pdf).contains(QStringLiteral("Bilal Ahmed")));
    }
}

TEST_F(ReceiptSlipTest, ABookAddsItsOwnStylesAndColumnsAsValues) {
    // Another book's table row (three copies, 1 as parameter 4), columns of its own after the
    // standard ones and a note in brackets after the remarks, every text a bound value.
    const qint64 id = addReceipt(QStringLiteral("Chest"));
    // A book is a list of styles, each with its title, layout, copies and audit flag, followed by
    // the number that arrives as parameter 4, here 1.
    const receipts::SlipBook book{{{QStringLiteral("Style A"),
                                    QStringLiteral("ReceiptSlipA"),
                                    {{QStringLiteral("Customer Copy")},
                                     {QStringLiteral("Dept. Copy")},
                                     {QStringLiteral("Accounts Copy")}},
                                    true}},
                                  1};
    SlipRequest r;
    r.receiptId = id;
    // Pairs of column name and value; the names become columns of the result in this order.
    r.extraColumns = {{QStringLiteral("String1"), QStringLiteral("Exposed By:")},
                      {QStringLiteral("String4"), QStringLiteral("Rec. Amount :-")}};
    // The apostrophe would end a quoted SQL text early, so getting it back unchanged shows that
    // the note travels as a bound value.
    r.remarksNote = QStringLiteral("O'Neil Panel");
    db::RecordSet rows;
    const report::ReportObject rpt = filled(ReceiptSlipJob(book, r), &rows);
    ASSERT_EQ(rows.recordCount(), 3);
    // 22 standard columns and 2 extra make 24, so index 22 in the next check is the first extra
    // one.
    ASSERT_EQ(rows.fieldCount(), kSlipColumns.size() + 2);
    EXPECT_EQ(rows.fieldName(kSlipColumns.size()).toLower(), QStringLiteral("string1"));
    EXPECT_EQ(rows.text(QStringLiteral("Remarks")), QStringLiteral("Chest (O'Neil Panel)"));
    // No panel: the remarks without brackets; no remarks: the panel in its brackets alone.
    r.remarksNote = QStringLiteral(" ");
    {
        // A record set of its own, so that the rows of the first print stay as they were for the
        // checks after this block.
        db::RecordSet plain;
        // A note of blanks only counts as no note, so no empty brackets are printed.
        filled(ReceiptSlipJob(book, r), &plain);
        EXPECT_EQ(plain.text(QStringLiteral("Remarks")), QStringLiteral("Chest"));
        owner().execute(
            QStringLiteral("UPDATE data_ReceiptsInfo SET Remarks = NULL WHERE ReceiptID = ?"),
            {id});
        r.remarksNote = QStringLiteral("O'Neil Panel");
        filled(ReceiptSlipJob(book, r), &plain);
        EXPECT_EQ(plain.text(QStringLiteral("Remarks")), QStringLiteral("(O'Neil Panel)"));
    }
    EXPECT_EQ(rows.text(QStringLiteral("String1")), QStringLiteral("Exposed By:"));
    EXPECT_EQ(rows.text(QStringLiteral("String4")), QStringLiteral("Rec. Amount :-"));
    // The third and last row belongs to the third copy of the style, which shows that the order of
    // the copies is kept to the end.
    rows.moveLast();
    EXPECT_EQ(rows.text(QStringLiteral("CopyRemarks")), QStringLiteral("Accounts Copy"));
    EXPECT_EQ(field(rpt, 4), QVariant(1));
    EXPECT_EQ(rpt.render().pageCount(), 3);
}

// Checks the text function on its own first, then the same text through a real print, where the
// values come from the database.
TEST_F(ReceiptSlipTest, TheAuditLineShowsTheEditOnlyWhenThereWasOne) {
    const QDateTime entered(QDate(2024, 8, 15), QTime(9, 30, 5));
    const QDateTime edited(QDate(2024, 9, 1), QTime(17, 4, 0));
    struct Case {
        QVariant modifyId;
        const char* expected;
    };
    const Case cases[] = {
        {QVariant(), "Entry ID# : 7, 15-Aug-2024 09:30:05"},
        {0, "Entry ID# : 7, 15-Aug-2024 09:30:05"},
        {QStringLiteral(""), "Entry ID# : 7, 15-Aug-2024 09:30:05"},
        {5, "Entry ID# : 7, 15-Aug-2024 09:30:05,  Modify ID# : 5, 01-Sep-2024 17:04:00"},
    };
    // The time of the edit is passed in every case, so it is the user alone that decides: null, 0
    // and an empty text all mean that nobody edited, and 5 adds the second half.
    for (const Case& c : cases)
        EXPECT_EQ(receipts::SlipAuditText(7, entered, c.modifyId, edited).toStdString(),
                  c.expected);
    // With nothing known the labels stay and the values are blank; a null does not stop the text.
    EXPECT_EQ(receipts::SlipAuditText(QVariant(), QVariant(), QVariant(), QVariant()).toStdString(),
              "Entry ID# : , ");

    // Through the print, as each engine gives the columns back.
    const qint64 id = addReceipt(QStringLiteral("x"));
    owner().execute(
        QStringLiteral(
            "UPDATE data_ReceiptsInfo SET ModifyID = 5, ModifyDateTime = ? WHERE ReceiptID = ?"),
        {edited, id});
    SlipRequest r;
    r.receiptId = id;
    // A style with a single copy is enough here, as the audit line is a parameter of the whole
    // report and not of a row.
    r.styleIndex = 3;
    EXPECT_EQ(
        field(filled(ReceiptSlipJob(receipts::ReceiptBookBSlips(), r)), 3).toString().toStdString(),
        "( Entry ID# : 7, 15-Aug-2024 09:30:05,  Modify ID# : 5, 01-Sep-2024 17:04:00 )");
}

TEST_F(ReceiptSlipTest, TheAddressCarriesTheRoomShownAsAValue) {
    // The room label's text never becomes SQL; a patient without an address prints the room alone.
    const qint64 id = addReceipt(QStringLiteral("x"));
    SlipRequest r;
    r.receiptId = id;
    // Holds a quote and a whole statement. If it were joined into the SQL the query would break or
    // the receipts would go; instead it must come back letter for letter in the address, with all
    // 4 rows there.
    r.roomText = QStringLiteral("O'Brien Ward'); DELETE FROM data_ReceiptsInfo; --");
    db::RecordSet rows;
    filled(ReceiptSlipJob(receipts::ReceiptBookASlips(), r), &rows);
    ASSERT_EQ(rows.recordCount(), 4);
    // The mark between address and room appears only when both are there. Without an address, as
    // below, the room stands alone with no mark in front.
    EXPECT_EQ(rows.text(QStringLiteral("Address")), QStringLiteral("Street 4 # ") + r.roomText);
    owner().execute(
        QStringLiteral("UPDATE gen_PatientsInfo SET Address = NULL WHERE PatientID = ?"),
        {kPatient});
    r.roomText = QStringLiteral("Ward 3");
    filled(ReceiptSlipJob(receipts::ReceiptBookASlips(), r), &rows);
    EXPECT_EQ(rows.text(QStringLiteral("Address")), QStringLiteral("Ward 3"));
    // A receipt whose patient is gone still prints, with empty patient columns.
    owner().execute(QStringLiteral("DELETE FROM gen_PatientsInfo WHERE PatientID = ?"), {kPatient});
    // The receipt must not depend on a matching patient row: an inner join would give no rows here
    // instead of 4.
    filled(ReceiptSlipJob(receipts::ReceiptBookASlips(), r), &rows);
    EXPECT_EQ(rows.recordCount(), 4);
    EXPECT_EQ(rows.text(QStringLiteral("PatientName")), QString());

    // Book A's window: the room of the patient's open admission.
    const qint64 room = owner().insertReturningId(
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle) VALUES ('Ward 3')"), {},
        QStringLiteral("RoomID"));
    // Puts back the patient deleted above under the same key, so that the stored receipt and the
    // admission below have their patient again.
    owner().execute(
        QStringLiteral(
            "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, PhoneNo, Address) "
            "VALUES (?, 'Bilal Ahmed', '30', '0300', 'Street 4')"),
        {kPatient});
    // Must be stored before the window opens, as the room label is checked straight after opening.
    owner().execute(
        QStringLiteral(
            "INSERT INTO data_PatientAdmitInfo (AdmitDate, PatientID, PartyID, RoomID, Type) "
            "VALUES (?, ?, ?, ?, 'ADMIT')"),
        {QDateTime(today, QTime(9, 0)), kPatient, doctor, room});
    auto* f = open();
    ASSERT_EQ(f->lbl_RoomNo->text(), QStringLiteral("Ward 3"));
    f->Cbo_PrintStyle->setCurrentIndex(2);
    click(f->cmd_Print);
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_EQ(viewers().first()->CRViewer->zoom(), report::viewerZoom(120));
    // Temp is the report behind the viewer, so the text can be checked without reading the screen.
    // This shows that the window hands its room label on to the print.
    EXPECT_TRUE(viewers().first()->Temp.text().contains(QStringLiteral("Street 4 # Ward 3")));
    // Needed so that the count after book B's print is 1 again.
    delete viewers().first();

    // Book B never shows the room: its address stands alone, and its list has no cash voucher.
    auto* b = open<frm_ReceiptBookVoucherB>();
    EXPECT_EQ(b->Cbo_PrintStyle->count(), 8);
    b->Cbo_PrintStyle->setCurrentIndex(0);
    click(b->cmd_Print);
    ASSERT_EQ(viewers().size(), 1);
    // A copy of the report, kept for the checks that follow.
    const report::ReportObject rpt = viewers().first()->Temp;
    EXPECT_EQ(rpt.layoutName(), QStringLiteral("rpt_ReceiptSlipA"));
    EXPECT_TRUE(field(rpt, 4).isNull());
    const QString text = rpt.text();
    EXPECT_TRUE(text.contains(QStringLiteral("Street 4"))) << text.toStdString();
    // The first check proves that the address is printed; these two prove that neither the mark
    // nor the room follows it, although the patient is still admitted.
    EXPECT_FALSE(text.contains(QStringLiteral("Street 4 #"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ward 3"))) << text.toStdString();
}

// Saves through the window, because only a posted receipt has the cash voucher that this style
// prints; a row put in by addReceipt names none.
TEST_F(ReceiptSlipTest, TheAccountVoucherListsTheCashVouchersCreditLinesByTitle) {
    auto* f = open();
    const qint64 id = saveReceipt(f, QStringLiteral("500"), QString());
    const qint64 cashVoucher =
        conn()
            .scalar(
                QStringLiteral("SELECT CashVoucherID FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                {id})
            .toLongLong();
    ASSERT_GT(cashVoucher, 0);
    // Two more credit lines whose titles sort round the posted one, and a debit that is left out.
    struct Line {
        qint64 account;
        const char* side;
        double amount;
    };
    // Posting gave a credit of 500. The two credits of 1 bring it to 502, while the debit of 2
    // would show up as 504 if it were counted.
    for (const Line& l :
         {Line{kDoctorAccount, "Cr", 1}, Line{kTypeAccount, "Cr", 1}, Line{kTypeAccount, "Dr", 2}})
        owner().execute(
            QStringLiteral(
                "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks) "
                "VALUES (?, ?, ?, ?, 'added')"),
            {cashVoucher, l.account, l.amount, QLatin1String(l.side)});
    // The last of book A's nine entries, the one that book B lacks.
    f->Cbo_PrintStyle->setCurrentIndex(8);
    click(f->cmd_Print);
    ASSERT_EQ(viewers().size(), 1);
    const report::ReportObject rpt = viewers().first()->Temp;
    EXPECT_EQ(rpt.layoutName(), QStringLiteral("rpt_CashVoucherB"));
    EXPECT_EQ(rpt.ReportTitle(), QStringLiteral("Cash Receipt Voucher"));
    EXPECT_EQ(field(rpt, 1).toString(), QStringLiteral("City Hospital"));
    EXPECT_EQ(field(rpt, 2).toString(),
              QStringLiteral("Date: ") +
                  QLocale(QLocale::English).toString(today, QStringLiteral("dd-MMM-yyyy")));
    EXPECT_EQ(field(rpt, 3).toString(), QStringLiteral("Main Road, Kavrel"));
    EXPECT_TRUE(field(rpt, 4).isNull());
    const QString text = rpt.text();
    const QStringList titles{"Counter Receipts Income", "Dr. Amina Khan", "NET CASH SALE"};
    // Starting at -1 makes the first search begin at 0. Each later search begins after the title
    // before it, so a title that is missing or out of order gives -1 and fails the comparison.
    qsizetype at = -1;
    for (const QString& t : titles) {
        const qsizetype next = text.indexOf(t, at + 1, Qt::CaseInsensitive);
        EXPECT_GT(next, at) << t.toStdString() << "\n" << text.toStdString();
        at = next;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("502.00"))) << text.toStdString(); // the credits only
    delete viewers().first();

    // A receipt posted with a total of 0 has no cash voucher.
    saveReceipt(f, QStringLiteral("300"), QStringLiteral("300"));
    // Chosen again so that Print asks for the voucher whatever style the save left in the box.
    f->Cbo_PrintStyle->setCurrentIndex(8);
    click(f->cmd_Print);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    EXPECT_TRUE(viewers().isEmpty());
}

TEST_F(ReceiptSlipTest, AutoPrintNeedsThePrintRightAndUsesTheDefaultStyleAfterASave) {
    // Both settings must be in place before the window opens, as the tick and the style are
    // checked straight after that.
    gAutoPrint = true;
    gDefaultReceivePrintStyle = 3; // "Customer Copy"
    QStringList printed;
    // Takes the place of the printer choice and sends every print to a PDF. The name uses the
    // count before the file is added, giving auto-0, auto-1 and so on. The list is declared first
    // because the function refers to it for as long as the chooser lives.
    report::ScopedPrinterChooser printer([&](QPrinter& p) {
        const QString pdf = pdfDir.filePath(QStringLiteral("auto-%1.pdf").arg(printed.size()));
        printed << pdf;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    auto* f = open();
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    EXPECT_EQ(f->Cbo_PrintStyle->currentText(), QStringLiteral("Customer Copy"));
    f->Cbo_PrintStyle->setCurrentIndex(1); // chosen before New; the save's print ignores it
    saveReceipt(f, QStringLiteral("800"), QStringLiteral("80"));
    ASSERT_EQ(printed.size(), 1);
    // The save put the box back to the default style, so the style picked before it is gone from
    // the window as well as from the print.
    EXPECT_EQ(f->Cbo_PrintStyle->currentIndex(), 3);
    QString text = testsupport::pdfText(printed.last());
    EXPECT_TRUE(text.contains(QStringLiteral("Customer Copy"))) << text.toStdString();
    // The window stores the signed-in user, 4711, unlike the rows of addReceipt, which carry user
    // 7.
    EXPECT_TRUE(text.contains(QStringLiteral("Entry ID# : 4711"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("JV RECEIPT")));
    EXPECT_TRUE(viewers().isEmpty());
    // An update prints as a save does, in the default style again.
    f->Cbo_PrintStyle->setCurrentIndex(2);
    // Set before the clicks, so that the answer is ready when the window asks.
    messages().answerYes();
    click(f->cmd_Edit);
    testsupport::typeInto(f->txt_Amount, QStringLiteral("900"));
    save(f);
    ASSERT_EQ(printed.size(), 2);
    text = testsupport::pdfText(printed.last());
    // 900 less the concession of 80 that was kept from the first save.
    EXPECT_TRUE(text.contains(QStringLiteral("820.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Modify ID# : 4711"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Customer Copy")));
    // The Print button with Auto Print ticked prints too; unticked it shows.
    f->Cbo_PrintStyle->setCurrentIndex(1);
    click(f->cmd_Print);
    ASSERT_EQ(printed.size(), 3);
    // The text of the second slip of style 1 shows that the button uses the style in the box,
    // where a save uses the default.
    EXPECT_TRUE(testsupport::pdfText(printed.last()).contains(QStringLiteral("JV RECEIPT")));
    f->chk_AutoPrint->setChecked(false);
    click(f->cmd_Print);
    // The count stays at 3 while a viewer appears: the tick decides between paper and screen.
    EXPECT_EQ(printed.size(), 3);
    ASSERT_EQ(viewers().size(), 1);
    EXPECT_EQ(viewers().first()->Temp.layoutName(), QStringLiteral("rpt_ReceiptSlipB"));
    delete viewers().first();
    // Closed before the rights change, so that the next window opens under the new ones.
    f->close();

    // Without the PRINT right: nothing prints after a save, and Print stays disabled.
    grant(QStringLiteral("ADD NEW, EDIT, DELETE"));
    f = open();
    // The box is still ticked, so it is the missing right alone that keeps the save from printing.
    EXPECT_TRUE(f->chk_AutoPrint->isChecked());
    saveReceipt(f, QStringLiteral("200"), QString());
    EXPECT_EQ(printed.size(), 3);
    EXPECT_TRUE(viewers().isEmpty());
    EXPECT_FALSE(f->cmd_Print->isEnabled());
}

// The page as paper shows it, at 100 dots per inch.
QImage pageImage(const report::RenderedReport& pages, int page) {
    // Page measures are in 1440ths of an inch: a width of 11520 units is 8 inches and becomes 800
    // dots.
    const double scale = 100.0 / 1440.0;
    QImage image((pages.pageSize() * scale).toSize(), QImage::Format_RGB32);
    // A new image holds undefined memory; without the fill two equal pages could differ in the
    // places where nothing is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    pages.paintPage(painter, page);
    // Ends the drawing before the image is handed out, as a painter must not still be active on
    // it.
    painter.end();
    return image;
}

TEST_F(ReceiptSlipTest, TheCaptionRowsTakeNoRoomOnBooksThatDoNotPassThem) {
    // Book A's slip beside the same layout without the plain book's caption rows: the pages are
    // one picture, so the rows left empty leave no gap above the audit line.
    const qint64 id = addReceipt(QStringLiteral("Follow-up visit"));
    SlipRequest r;
    r.receiptId = id;
    r.styleIndex = 3;
    const report::PrintJob job = ReceiptSlipJob(receipts::ReceiptBookASlips(), r);
    db::RecordSet rows;
    const report::ReportObject slip = filled(job, &rows);

    QString path;
    // Takes the first folder that has the layout. If none has it, the path holds the last one
    // tried, and the failed open below reports it.
    for (const QString& folder : report::ReportLibrary::instance().layoutFolders()) {
        path = QDir(folder).filePath(QStringLiteral("rpt_ReceiptSlipA.json"));
        if (QFile::exists(path))
            break;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    QJsonArray groups = json.value(QStringLiteral("groups")).toArray();
    QJsonObject group = groups.first().toObject();
    const QJsonArray header = group.value(QStringLiteral("header")).toArray();
    QJsonArray kept;
    // Keeps the header lines that use none of the extra String columns, found by searching each
    // line's own JSON text.
    for (const QJsonValue& line : header)
        if (!QJsonDocument(line.toObject()).toJson().contains("{field:String"))
            kept.append(line);
    // Exactly two lines must have gone. If the filter matched nothing, both layouts would be the
    // same and the comparison at the end would prove nothing.
    ASSERT_EQ(kept.size(), header.size() - 2);
    // The JSON objects and arrays are copies, so the shorter header has to be put back level by
    // level: into the group, the group into the list, the list into the document.
    group.insert(QStringLiteral("header"), kept);
    groups.replace(0, group);
    json.insert(QStringLiteral("groups"), groups);
    report::ReportObject without(
        report::parseLayout(QJsonDocument(json).toJson(), QStringLiteral("without")));
    // The same rows and job as for the real slip, so that the layout is the only difference.
    report::FillReport(without, rows, job);

    const report::RenderedReport a = slip.render(), b = without.render();
    ASSERT_EQ(a.pageCount(), 1);
    EXPECT_EQ(a.pageLines(0), b.pageLines(0));
    // The picture is compared besides the lines, since a gap would move what is drawn even where
    // the words are the same.
    EXPECT_TRUE(pageImage(a, 0) == pageImage(b, 0));
}

TEST_F(ReceiptSlipTest, TheAuditLineAndTheRemarksPrintWholeOnEverySlip) {
    // An edited receipt with four-digit users and remarks that fill more than a line: nothing
    // is cut, on the narrow slip nor on the half sheets.
    const qint64 id = addReceipt(QStringLiteral(
        "Follow-up visit, Chest X-Ray PA view, CBC, Urine complete examination, ECG and a review"));
    owner().execute(QStringLiteral("UPDATE data_ReceiptsInfo SET LoginID = 4711, ModifyID = 4712, "
                                   "ModifyDateTime = ? WHERE ReceiptID = ?"),
                    {QDateTime(QDate(2024, 9, 1), QTime(17, 4, 0)), id});
    const QString audit = QStringLiteral(
        "( Entry ID# : 4711, 15-Aug-2024 09:30:05,  Modify ID# : 4712, 01-Sep-2024 17:04:00 )");
    // These three styles cover the three slip layouts.
    for (int style : {0, 1, 2}) {
        SCOPED_TRACE(style);
        SlipRequest r;
        r.receiptId = id;
        r.styleIndex = style;
        report::ReportObject rpt = filled(ReceiptSlipJob(receipts::ReceiptBookASlips(), r));
        // The half sheets print an audit line where a print passes one.
        rpt.ParameterFields().Item(3).SetValue(audit);
        const QString text = rpt.text();
        EXPECT_TRUE(text.contains(audit)) << text.toStdString();
        // The character is the ellipsis, the mark of a shortened text; it must appear nowhere, in
        // the remarks no more than in the audit line.
        EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    }
}

} // namespace
