// The lab tests list: "Style A", the categories with their tests (a category without tests as one
// line, discontinued tests too), and "Style B", the bookings of each test name in whole days; the
// filters, the criteria text and both printouts.
#include "ExpectedText.h"
#include "Keyboard.h"
#include "ReportDriving.h"
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "lab/frm_rpt_TestsInfoReport.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Categories: Blood (Haemoglobin code 2, TLC code 1, Old ESR code 5 discontinued), Urine
// (Sugar code 3, and a second test named Haemoglobin, code 4), Stool without tests.
enum : qint64 { kBlood = 1, kUrine = 2, kStool = 3 };
// The ids run in another order than the codes: Haemoglobin is id 11 with code 2, TLC is id 12 with
// code 1. A list sorted by id therefore cannot pass for one sorted by code.
enum : qint64 { kHb = 11, kTlc = 12, kEsr = 13, kSugar = 14, kUrineHb = 15 };

// Each test gets the same categories, tests and bookings from SetUp, then calls open() to obtain
// the window. The control pointers are filled only there, so nothing may use them earlier.
class TestsListReport : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the inserts below would run on a database that was not made ready.
        if (HasFatalFailure())
            return;
        // The apostrophe matters: pasted unescaped into an SQL literal, this name would end the
        // literal early. Style A returns it as GroupTitle, so its rows show that it arrives whole.
        gCompanyName = QStringLiteral("City's Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        // The window takes its first period from this day: 31 March 2026 gives From 1 March and To
        // 31 March in the first test.
        testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 31)});
        testsupport::grantRights(conn(), {QStringLiteral("mnuRptLabTestInfo")},
                                 testsupport::kAllRights);
        const QString category =
            QStringLiteral("INSERT INTO gen_TestCategoryInfo (TestCategoryID, TestCategoryCode, "
                           "TestCategoryTitle, TestRate, Discontinue) VALUES (?, ?, ?, 0, 0)");
        owner().execute(category, {kBlood, 1, QStringLiteral("Blood")});
        owner().execute(category, {kUrine, 2, QStringLiteral("Urine")});
        owner().execute(category, {kStool, 3, QStringLiteral("Stool")});
        // Every test has the rate 100, so the rate keeps none of them out of the F1 list. The last
        // parameter is the discontinued flag, set for Old ESR alone.
        const QString test = QStringLiteral(
            "INSERT INTO gen_TestsInfo (TestID, TestCode, TestTitle, TestCategoryID, "
            "TestRate, Discontinue) VALUES (?, ?, ?, ?, 100, ?)");
        owner().execute(test, {kHb, 2, QStringLiteral("Haemoglobin"), kBlood, 0});
        owner().execute(test, {kTlc, 1, QStringLiteral("TLC"), kBlood, 0});
        owner().execute(test, {kEsr, 5, QStringLiteral("Old ESR"), kBlood, 1});
        owner().execute(test, {kSugar, 3, QStringLiteral("Sugar"), kUrine, 0});
        owner().execute(test, {kUrineHb, 4, QStringLiteral("Haemoglobin"), kUrine, 0});

        // Bookings: 1 March 10:00 Hb and Sugar; 2 March 23:59:30 Hb, the urine Hb and a line of
        // a category alone; 3 March 00:00 TLC.
        booking(1, QDateTime(QDate(2026, 3, 1), QTime(10, 0)), {kHb, kSugar});
        booking(2, QDateTime(QDate(2026, 3, 2), QTime(23, 59, 30)), {kHb, kUrineHb, 0});
        booking(3, QDateTime(QDate(2026, 3, 3), QTime(0, 0)), {kTlc});
    }
    // Writes one booking and a detail row per entry of tests. An entry of 0 stands for a line with
    // a category alone: it stores kBlood and a null TestID. Other lines store the test and a null
    // category, so a category filter on the bookings has to go through the test's own record.
    // Booking 2 thus yields the pairs (null, 11), (null, 15) and (1, null).
    void booking(qint64 id, const QDateTime& at, const QList<qint64>& tests) {
        owner().execute(QStringLiteral("INSERT INTO data_PatientTestsInfo (PatientTestID, "
                                       "PatientTestVNo, PatientTestDate, "
                                       "SessionID, PatientID) VALUES (?, ?, ?, 1, 1)"),
                        {id, id, at});
        for (qint64 t : tests)
            owner().execute(
                QStringLiteral(
                    "INSERT INTO data_PatientTestsDetail (PatientTestID, TestCategoryID, TestID) "
                    "VALUES (?, ?, ?)"),
                {id, t ? QVariant() : QVariant(kBlood), t ? QVariant(t) : QVariant()});
    }

    // The caller owns the window and deletes it at the end of the test. The members set here point
    // to controls of that window, so they must not be used after the delete.
    frame::ReportWindow* open() {
        frame::ReportWindow* f = testsupport::openReport(lab::TestsInfoReport());
        style_ = testsupport::named<QComboBox>(f, "Cbo_Style");
        category_ = testsupport::named<ui::DataCombo>(f, "dbc_Category");
        test_ = testsupport::named<ui::DataCombo>(f, "dbc_Product");
        byCode_ = testsupport::named<QRadioButton>(f, "Opt_Code");
        byName_ = testsupport::named<QRadioButton>(f, "Opt_Title");
        return f;
    }
    // The rows of the window's statement, each as its columns joined by "|".
    QStringList rows(const frame::ReportWindow* f, const QStringList& columns) {
        // The statement is built from the filters as they stand at this moment, so a test sets its
        // controls first and calls rows() afterwards.
        const auto s = f->BuildStatement();
        db::RecordSet rs = conn().query(s.sql, s.params);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            // A null column becomes "-", while an empty one leaves nothing between the bars. This
            // keeps Stool's missing test ("Stool|-|-") apart from the empty TestCode of Style B
            // ("|Haemoglobin|3").
            QStringList values;
            for (const QString& c : columns)
                values << (rs.isNull(c) ? QStringLiteral("-") : rs.value(c).toString());
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    // An id of 0 clears the choice, which the tests use for "no filter".
    static void setCombo(ui::DataCombo* combo, qint64 id) {
        combo->setBoundText(id ? QString::number(id) : QString());
    }
    static QStringList items(const QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }

    QComboBox* style_ = nullptr;
    ui::DataCombo* category_ = nullptr;
    ui::DataCombo* test_ = nullptr;
    QRadioButton* byCode_ = nullptr;
    QRadioButton* byName_ = nullptr;
};

// The order of these names fixes the order of the values in the expected rows; it need not match
// the order in the statement.
const QStringList kStyleA{"GroupID", "GroupTitle", "TestCategoryTitle", "TestCode", "TestTitle"};
const QStringList kStyleB{"TestCode", "TestName", "Counter"};

TEST_F(TestsListReport, FirstActivationAndTheFilterLists) {
    auto* f = open();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("  Lab Tests Information Report"));
    EXPECT_EQ(items(style_), QStringList({"Style A", "Style B"}));
    // The window opens on Style B, so the tests of that style leave the combo alone and the Style
    // A test has to switch it.
    EXPECT_EQ(style_->currentText(), QStringLiteral("Style B"));
    EXPECT_EQ(f->fromDate(), QDate(2026, 3, 1));
    EXPECT_EQ(f->toDate(), QDate(2026, 3, 31));
    EXPECT_TRUE(byName_->isChecked());
    EXPECT_FALSE(byCode_->isChecked());
    // Sorted by title: Stool comes before Urine although its id and code are higher.
    EXPECT_EQ(items(category_), QStringList({"Blood", "Stool", "Urine"}));
    EXPECT_FALSE(category_->hasChoice());
    // Tests in use only, by title; a category narrows them and empties the choice.
    EXPECT_EQ(items(test_), QStringList({"Haemoglobin", "Haemoglobin", "Sugar", "TLC"}));
    setCombo(test_, kSugar);
    setCombo(category_, kBlood);
    EXPECT_FALSE(test_->hasChoice());
    EXPECT_EQ(items(test_), QStringList({"Haemoglobin", "TLC"}));

    // F1 offers the category's tests with a rate.
    QStringList offered;
    {
        // The handler has to be in place before F1 is sent, because the modal dialog runs inside
        // that key press. The enclosing block ends the handler's life before the checks that
        // follow.
        ui::ScopedModalHandler handler([&](QDialog& d) {
            auto& list = dynamic_cast<searchlist::SearchListDialog&>(d);
            for (int row = 0; row < list.visibleRows(); ++row)
                offered << list.fieldValue(row, QStringLiteral("TestTitle")).toString();
            // The titles were gathered row by row from 0, so the index of a title is also its row:
            // TLC is row 1.
            list.chooseRow(offered.indexOf(QStringLiteral("TLC")));
            return int(QDialog::Accepted);
        });
        test_->setFocus();
        testsupport::keyClick(test_, Qt::Key_F1);
    }
    EXPECT_EQ(offered, QStringList({"Haemoglobin", "TLC"}));
    EXPECT_EQ(test_->boundId(), kTlc);
    delete f;
}

TEST_F(TestsListReport, StyleAListsEveryCategoryWithItsTestsInTheOrderAsked) {
    auto* f = open();
    style_->setCurrentIndex(0);
    // Every Style A row starts with the same group number and the company's name, so the expected
    // rows spell out only what differs.
    const QString g = QStringLiteral("1|City's Hospital|");
    // Titles order the tests within a category, hence the codes 2, 5, 1 for Blood. Old ESR is
    // listed here although the filter combo leaves it out.
    EXPECT_EQ(rows(f, kStyleA),
              QStringList({g + "Blood|2|Haemoglobin", g + "Blood|5|Old ESR", g + "Blood|1|TLC",
                           g + "Stool|-|-", g + "Urine|4|Haemoglobin", g + "Urine|3|Sugar"}));
    // Only the tests change order. The categories stay sorted by title; by code, Urine (2) would
    // come before Stool (3).
    byCode_->setChecked(true);
    EXPECT_EQ(rows(f, kStyleA),
              QStringList({g + "Blood|1|TLC", g + "Blood|2|Haemoglobin", g + "Blood|5|Old ESR",
                           g + "Stool|-|-", g + "Urine|3|Sugar", g + "Urine|4|Haemoglobin"}));
    // The period does not narrow the list; a category and a test do.
    f->dtp_From->setDate(QDate(2020, 1, 1));
    // This day lies years before the first booking, so a list that looked at the period would come
    // out empty.
    f->dtp_To->setDate(QDate(2020, 1, 1));
    setCombo(category_, kStool);
    // The category filter must keep the row whose test columns are null, or a category without
    // tests would vanish once chosen.
    EXPECT_EQ(rows(f, kStyleA), QStringList({g + "Stool|-|-"}));
    // The category goes first, because changing it empties the test choice. In the other order
    // Sugar would be lost and both urine tests would be listed.
    setCombo(category_, kUrine);
    setCombo(test_, kSugar);
    EXPECT_EQ(rows(f, kStyleA), QStringList({g + "Urine|3|Sugar"}));
    // The company's name is bound, never written into the statement.
    EXPECT_FALSE(f->BuildStatement().sql.contains(QStringLiteral("City")));
    delete f;
}

TEST_F(TestsListReport, StyleBCountsEachTestNameInWholeDays) {
    auto* f = open();
    // A category or test of 0 means that filter is left empty.
    struct Case {
        QDate from, to;
        qint64 category, test;
        QStringList expected;
    };
    const QDate mar1(2026, 3, 1), mar2(2026, 3, 2), mar3(2026, 3, 3);
    // For the whole period Haemoglobin counts 3: the blood test in bookings 1 and 2, and the urine
    // test in booking 2. Limited to the blood test it counts 2, to the urine test 1. A period
    // running backwards gives no rows; the two dates are not swapped.
    const QList<Case> cases = {
        // The two tests named Haemoglobin count together; a category-only line is no test.
        {mar1, mar3, 0, 0, {"|Haemoglobin|3", "|Sugar|1", "|TLC|1"}},
        // One day: a booking at 23:59:30 counts, one at midnight after it does not.
        {mar2, mar2, 0, 0, {"|Haemoglobin|2"}},
        {mar3, mar3, 0, 0, {"|TLC|1"}},
        {mar3, mar1, 0, 0, {}},
        {mar1, mar3, kUrine, 0, {"|Haemoglobin|1", "|Sugar|1"}},
        // The blood test alone, not the urine test of the same name.
        {mar1, mar3, kBlood, kHb, {"|Haemoglobin|2"}},
        {mar1, mar3, 0, kUrineHb, {"|Haemoglobin|1"}},
    };
    // One window serves all cases, so each pass sets all four filters; a value left from the case
    // before would narrow the next result.
    for (const Case& c : cases) {
        f->dtp_From->setDate(c.from);
        f->dtp_To->setDate(c.to);
        setCombo(category_, c.category);
        setCombo(test_, c.test);
        EXPECT_EQ(rows(f, kStyleB), c.expected)
            << c.from.toString().toStdString() << " " << c.category << " " << c.test;
    }
    delete f;
}

TEST_F(TestsListReport, TheCriteriaTextAndShowWithNothingFound) {
    auto* f = open();
    f->dtp_From->setDate(QDate(2026, 3, 1));
    f->dtp_To->setDate(QDate(2026, 3, 3));
    // With neither category nor test chosen, the text is the period alone and keeps its leading
    // blank.
    EXPECT_EQ(f->CriteriaText(), QStringLiteral(" From: 01-Mar-2026 To 03-Mar-2026"));
    setCombo(category_, kBlood);
    setCombo(test_, kHb);
    // With From and To on the same day the text changes from "From ... To ..." to a single
    // "Date:".
    f->dtp_To->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(f->CriteriaText(),
              QStringLiteral("Category : Blood, Product Name : Haemoglobin,  Date: 01-Mar-2026"));

    // From later than To: nothing found, and the message.
    setCombo(category_, 0);
    setCombo(test_, 0);
    f->dtp_From->setDate(QDate(2026, 3, 3));
    f->dtp_To->setDate(QDate(2026, 3, 1));
    // The bookings of 1 to 3 March are all present, so it is the reversed period alone that leaves
    // the report empty.
    QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("No Data Found To Preview Report...."));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Preview Report"));
    // The button must be usable again after the message, so that another period can be tried in
    // the same window.
    EXPECT_TRUE(f->cmd_Show->isEnabled());
    delete f;
}

TEST_F(TestsListReport, BothPrintoutsReadAsTheyAlwaysHave) {
    auto* f = open();
    f->dtp_From->setDate(QDate(2026, 3, 1));
    f->dtp_To->setDate(QDate(2026, 3, 3));
    QString text;
    for (int style : {0, 1}) {
        style_->setCurrentIndex(style);
        // The dates are set again after the style change, so both printouts cover 1 to 3 March
        // whatever the change does to the date boxes.
        f->dtp_From->setDate(QDate(2026, 3, 1));
        f->dtp_To->setDate(QDate(2026, 3, 3));
        QTest::mouseClick(f->cmd_Show, Qt::LeftButton);
        // Show puts up a message when it finds nothing, so an empty message list confirms that
        // there were rows to print.
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        const QString shown = testsupport::shownPdfText(f->CRViewer);
        // These parts are checked one by one so that a failure names the missing one. Each is
        // simplified first, which drops the leading blank of the criteria text.
        for (const char* part : {"City's Hospital", "Lab Tests Information Report",
                                 " From: 01-Mar-2026 To 03-Mar-2026", "Main Road, Kavrel"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(part).simplified()))
                << style << ": " << part << "\n"
                << shown.toStdString();
        text += QStringLiteral("== Style %1\n").arg(style ? 'B' : 'A') + shown + QLatin1Char('\n');
    }
    // Both printouts are compared in one go, each under its "== Style" line, so the expected file
    // holds Style A first and then Style B.
    testsupport::expectSameText(QStringLiteral("tests/lab/expected/tests_list_report.txt"), text);
    delete f;
}

} // namespace
