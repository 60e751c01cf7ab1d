/*
 * Describes the lab tests report and builds the query behind it. The specification lists the
 * styles, filters and criteria for the report window; when rows are needed, the window is passed
 * to the statement function, which reads the chosen style, keys and dates back by filter name.
 * Those names are plain strings used in both places, so they must stay the same in each.
 */
#include "lab/frm_rpt_TestsInfoReport.h"

#include "frame/Settings.h"
#include "platform/ui/DataCombo.h"

namespace lab {

namespace {

// The values are positions in the specification's list of styles: 0 is "Style A" and 1 is "Style
// B". Reordering the styles without changing these would pair a layout with the other style's
// query.
enum TestsListStyle { CategoriesWithTests = 0, BookingsPerTest = 1 };

db::Statement testsListStatement(const frame::ReportWindow& w) {
    const std::optional<qint64> category = w.chosenKey(QStringLiteral("dbc_Category"));
    const std::optional<qint64> test = w.chosenKey(QStringLiteral("dbc_Product"));
    if (w.style() == CategoriesWithTests) {
        // Every category, and under it its tests; the period does not narrow the list. The rows
        // come by category, as the layout groups them, then in the order asked for.
        db::Statement s(
            QStringLiteral("SELECT 1 AS GroupID, CAST(? AS TEXT) AS GroupTitle, c.TestCategoryID, "
                           "c.TestCategoryTitle, t.TestID, t.TestCode, t.TestTitle "
                           "FROM gen_TestCategoryInfo c LEFT OUTER JOIN gen_TestsInfo t "
                           "ON t.TestCategoryID = c.TestCategoryID WHERE 0 = 0"),
            {gCompanyName});
        // Conditions are appended to the open WHERE 0 = 0, and each adds its value after the
        // company name, so the values keep the order of the question marks.
        if (category)
            s.add(QStringLiteral(" AND c.TestCategoryID = ?"), {*category});
        // Testing a column of the outer-joined table drops the rows where it is null, so with a
        // test chosen, categories without tests no longer appear and only the chosen test's line
        // remains.
        if (test)
            s.add(QStringLiteral(" AND t.TestID = ?"), {*test});
        // Only the code option is read; whenever it is not checked, the list is ordered by title.
        // The test's key comes last to give equal codes or titles a fixed order.
        const bool byCode = w.isChecked(QStringLiteral("Opt_Code"));
        return s.add(QStringLiteral(" ORDER BY c.TestCategoryTitle, c.TestCategoryID, ") +
                     (byCode ? QStringLiteral("t.TestCode") : QStringLiteral("t.TestTitle")) +
                     QStringLiteral(", t.TestID"));
    }
    // The bookings of the period per test name: whole days, From's start to the start of the day
    // after To.
    db::Statement s(QStringLiteral("SELECT '' AS TestCode, v.TestName, COUNT(v.Counter) AS Counter "
                                   "FROM vw_LabTestSummary v WHERE 0 = 0"));
    s.addWholeDays(QStringLiteral("v.TestDate"), w.fromDate(), w.toDate());
    // The category is matched through the tests that belong to it now, so a test moved to another
    // category takes its earlier bookings along.
    if (category)
        s.add(QStringLiteral(" AND v.TestID IN (SELECT t.TestID FROM gen_TestsInfo t WHERE "
                             "t.TestCategoryID = ?)"),
              {*category});
    if (test)
        s.add(QStringLiteral(" AND v.TestID = ?"), {*test});
    // Grouping is by name, not key: two tests sharing a name, with 3 and 2 bookings, make one line
    // of 5. The order options have no effect in this style.
    return s.add(QStringLiteral(" GROUP BY v.TestName ORDER BY v.TestName"));
}

} // namespace

frame::ReportSpec TestsInfoReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    // The report opens on the bookings count, the style that uses the dates. The test filter
    // depends on the category filter, so both refer to the same TestCategoryID column.
    return {
        .name = "frm_rpt_TestsInfoReport",
        .caption = "  Lab Tests Information Report",
        .heading = "Lab Tests Information Report",
        .title = "Lab Tests Information Report",
        .styles = {{.caption = "Style A", .layout = "ProductsListA"},
                   {.caption = "Style B", .layout = "ProductsListB"}},
        .defaultStyle = BookingsPerTest,
        .statement = testsListStatement,
        .fromDaysBack = 30,
        .fromCaption = "From :",
        .toCaption = "To :",
        .singleDateLabel = " Date: ",
        .filters =
            {
                {.kind = F::Style, .caption = "Style :"},
                {.name = "dbc_Category",
                 .caption = "Category :",
                 .source = {.entry = frame::Lookup::AllTestCategories}},
                // F1, or Enter with no test chosen: the test search list of the category chosen.
                {.name = "dbc_Product",
                 .caption = "Product :",
                 .source = {.entry = frame::Lookup::LabTests,
                            .listFollows = {.control = QStringLiteral("dbc_Category"),
                                            .column = QStringLiteral("TestCategoryID")}},
                 .dependsOn = {{.filter = "dbc_Category", .column = "TestCategoryID"}}},
                {.kind = F::Dates},
                {.kind = F::Option, .name = "Opt_Title", .text = "Order By Name"},
                {.kind = F::Option, .name = "Opt_Code", .text = "Order By Code"},
            },
        .criteria = {{.filter = "dbc_Category", .label = "Category : "},
                     {.filter = "dbc_Product", .label = "Product Name : "}},
        .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter},
        .zoom = 100};
}

} // namespace lab
