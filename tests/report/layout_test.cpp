// The layout format, the renderer's pages and text, PDF output and the report library.
#include "ReportTestSupport.h"

#include "platform/db/Rounding.h"
#include "platform/report/Layout.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportLibrary.h"

#include <QDate>
#include <QFile>
#include <QLocale>

#include <cmath>
#include <random>

#include <gtest/gtest.h>

using namespace report;
using reporttest::ReportTest;

namespace {

// Bank comes before Cash because the rows arrive in account order. Cash runs 500 + 1,000 = 1,500,
// less 250.25 = 1,249.75, plus 300.125 = 1,549.875. A zero debit or credit prints blank and leaves
// no piece in its line, so an entry shows one amount and its balance.
TEST_F(ReportTest, LedgerShowsGroupsRunningBalancesTotalsAndTheSubreport) {
    const RenderedReport r = filledLedger().render();
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList expected{
        QStringLiteral("City Hospital"),
        QStringLiteral("Account Ledger Report"),
        QStringLiteral("Session : 2024, From: 01-Jan-2024 To 31-Jan-2024"),
        QStringLiteral("City Hospital | Account Ledger Report"),
        QStringLiteral("Date | V.No | Narration | Debit | Credit | Balance"),
        QStringLiteral("Account : Bank Account"),
        QStringLiteral("03-Jan-2024 | 2 | Cheque deposit | 2,500.00 | 3,000.00"),
        QStringLiteral("09-Jan-2024 | 5 | Cheque to supplier | 1,200.50 | 1,799.50"),
        QStringLiteral("Total Bank Account (2 entries) | 2,500.00 | 1,200.50 | 1,799.50"),
        // The balance starts again from the opening balance for the next account.
        QStringLiteral("Account : Cash Account"),
        QStringLiteral("02-Jan-2024 | 1 | Opening cash | 1,000.00 | 1,500.00"),
        QStringLiteral("05-Jan-2024 | 3 | Rent paid | 250.25 | 1,249.75"),
        // Halves go to the even digit: 300.125 -> 300.12, 1549.875 -> 1549.88.
        QStringLiteral("06-Jan-2024 | 4 | Fees received | 300.12 | 1,549.88"),
        QStringLiteral("Total Cash Account (3 entries) | 1,300.12 | 250.25 | 1,549.88"),
        QStringLiteral("Grand Total (5 entries) | 3,800.12 | 1,450.75"),
        QStringLiteral("Heads of Account"),
        QStringLiteral("Head | Amount"),
        // The subreport's decimals come from its own parameter field 1.
        QStringLiteral("Fees | 300.1"),
        QStringLiteral("Rent | 250.2"),
        QStringLiteral("Heads: 2 | 550.4"),
        QStringLiteral("12 Mall Road, Lahore. Phone 042-1234567 | Page 1 of 1"),
    };
    // The whole page is compared at once, so an extra, missing or misplaced line fails too. The
    // subreport's total shows that sums are taken before rounding: 300.125 + 250.25 = 550.375
    // prints as 550.4, while the printed 300.1 and 250.2 would add up to 550.3.
    EXPECT_EQ(r.pageLines(0), expected);
}

// Fields 2 and 4 are left unset. Without criteria only the company and the title stand above the
// page header on page 1, and without an opening balance the running balance starts from 0.
TEST_F(ReportTest, LongReportsBreakIntoPagesWithHeadersOnEveryPage) {
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    rpt.Database().SetDataSource(manyRows(150));
    rpt.SetReportTitle(QStringLiteral("Cash Book"));
    rpt.ParameterFields().Item(1).SetValue(QStringLiteral("City Hospital"));
    rpt.ParameterFields().Item(3).SetValue(QStringLiteral("Footer"));
    const RenderedReport r = rpt.render();
    const int pages = r.pageCount();
    // Three pages at least, so that one of them is neither the first nor the last.
    ASSERT_GE(pages, 3);

    // Kept across the pages, so that an entry lost or printed twice at a break puts the count out
    // from there on.
    int nextEntry = 1;
    for (int p = 0; p < pages; ++p) {
        const QStringList page = r.pageLines(p);
        SCOPED_TRACE(QStringLiteral("page %1").arg(p + 1).toStdString());
        ASSERT_GE(page.size(), 3);
        const int header = p == 0 ? 2 : 0; // the report header opens page 1 only
        EXPECT_EQ(page.at(header), QStringLiteral("City Hospital | Cash Book"));
        EXPECT_EQ(page.at(header + 1),
                  QStringLiteral("Date | V.No | Narration | Debit | Credit | Balance"));
        EXPECT_EQ(page.last(), QStringLiteral("Footer | Page %1 of %2").arg(p + 1).arg(pages));
        // The account's header is not repeated on the pages its entries run on to.
        EXPECT_EQ(page.count(QStringLiteral("Account : Cash Account")), p == 0 ? 1 : 0);
        // Every entry once, in order, none lost at a page break.
        for (const QString& line : page) {
            // Only the entries open with this date; headers, totals and the footer are passed
            // over.
            if (!line.startsWith(QStringLiteral("01-Mar-2024 | ")))
                continue;
            // Each entry adds a debit of 10, so entry n has the balance n x 10: entry 100 reads
            // 1,000.00. Both %1 markers take the entry number from the first arg, and %2 takes the
            // balance.
            EXPECT_EQ(line,
                      QStringLiteral("01-Mar-2024 | %1 | Entry number %1 | 10.00 | %2")
                          .arg(nextEntry)
                          .arg(formatValue(nextEntry * 10.0, FormatSpec{FormatKind::Amount}, {})));
            ++nextEntry;
        }
    }
    // One past the last entry, since the count moves on after each match.
    EXPECT_EQ(nextEntry, 151);
    EXPECT_TRUE(
        r.pageLines(pages - 1).contains(QStringLiteral("Grand Total (150 entries) | 1,500.00")));

    // A larger top margin leaves less room on each page.
    rpt.SetTopMargin(1440 * 4);
    // The same object renders again with its rows and fields still set. With 1440 units to the
    // inch the new margin is four inches.
    EXPECT_GT(rpt.render().pageCount(), pages);
}

// A group's header is never left alone at the foot of a page: with two levels, the party's and
// the bill's headers go to the next page with the bill's first line, however tall it prints (a
// line whose item wraps over three lines). Tried at every top margin from 0 to 129 mm, so every
// header meets the foot of a page.
TEST_F(ReportTest, AGroupsHeadersAreKeptWithTheFirstRowUnderThemAtEveryLevel) {
    const QString item = QStringLiteral("Item %1");
    const QString wrapped = QStringLiteral(
        "A long item whose text takes three lines of its column when it is printed, so that "
        "the row it stands in is three lines tall in every party's first bill, item %1");
    // Integer division deals the 60 rows out to 10 parties, each with two bills of three items.
    // Row 6 opens Party 1 with bill 2 and, as 6 % 6 = 0, takes the long text; row 7 is an ordinary
    // line of the same bill. The database puts the row number in place of %1 in both texts.
    const db::RecordSet rows = conn().query(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                       "i < 59) SELECT i / 6 AS PartyID, 'Party ' || (i / 6) AS Party, i / 3 AS "
                       "BillNo, CASE WHEN i % 6 = 0 THEN REPLACE(?, '%1', CAST(i AS VARCHAR(10))) "
                       "ELSE REPLACE(?, "
                       "'%1', CAST(i AS VARCHAR(10))) END AS Item, 10 AS Amount FROM n ORDER BY i"),
        {wrapped, item});
    ReportObject rpt = ReportLibrary::instance().open(QStringLiteral("TwoGroups"));
    rpt.Database().SetDataSource(rows);
    // Counts the failures over all margins, so that the outer loop can give up early.
    int broken = 0;
    for (int margin = 0; margin < 130; ++margin) {
        // Millimetres to 1440ths of an inch, cut to a whole number: 10 mm gives 566.
        rpt.SetTopMargin(static_cast<int>(margin * 1440 / 25.4));
        const RenderedReport r = rpt.render();
        // The last page is left out, as no break follows it.
        for (int p = 0; p + 1 < r.pageCount(); ++p) {
            QStringList page = r.pageLines(p);
            page.removeLast(); // the page footer
            // A page with nothing but its footer has no last line to look at.
            if (page.isEmpty())
                continue;
            if (page.last().startsWith(QStringLiteral("Party :")) ||
                page.last().startsWith(QStringLiteral("Bill :"))) {
                ++broken;
                ADD_FAILURE() << "margin " << margin << ", page " << p + 1 << " ends on "
                              << page.last().toStdString();
            }
        }
        // Four failures show the fault; the remaining margins would only repeat it.
        if (broken > 3)
            break;
    }
}

TEST(ReportLayout, ParameterFieldsByPositionAndTypeAndSavedData) {
    auto layout =
        loadLayoutFile(QStringLiteral(MEDIVANE_SOURCE_DIR "/tests/report/layouts/rpt_Saved.json"),
                       QStringLiteral("rpt_Saved"));
    ReportObject r(layout);
    // Writes the same field 1 that Item(1) would reach: its text prints first in the line of
    // parameters below.
    r.SetFormulaText(1, QStringLiteral("abc"));
    r.ParameterFields().Item(2).SetValue(1234.5);
    r.ParameterFields().Item(3).SetValue(QDate(2024, 2, 29));
    r.ParameterFields().Item(4).SetValue(7);
    r.ParameterFields().Item(5).SetValue(true);
    EXPECT_EQ(r.ParameterFields().count(), 5);
    // Positions run from 1, so 0 is refused rather than taken for the first field.
    EXPECT_THROW(r.ParameterFields().Item(0), ReportError);

    // Without a record source and before DiscardSavedData the layout's saved rows show; each
    // group starts a page of its own.
    RenderedReport shown = r.render();
    ASSERT_EQ(shown.pageCount(), 2);
    EXPECT_EQ(
        shown.pageLines(0),
        (QStringList{
            QStringLiteral("Text abc; Number 1,234.50; Date 29-Feb-2024; Whole 7; YesNo Yes; "
                           "Decimals 1,234.5000000"),
            QStringLiteral("Item | Qty"), QStringLiteral("Kind A"),
            QStringLiteral("Design row 1 | 1"), QStringLiteral("1 of A"), QStringLiteral("1/2")}));
    // The parameter line stands on page 1 only, while the column header and the page number come
    // on both. The count in the group's footer starts again for Kind B.
    EXPECT_EQ(shown.pageLines(1),
              (QStringList{QStringLiteral("Item | Qty"), QStringLiteral("Kind B"),
                           QStringLiteral("Design row 2 | 2"), QStringLiteral("1 of B"),
                           QStringLiteral("2/2")}));

    // From here the saved rows no longer stand in for a record source, and the report has no rows
    // at all.
    r.DiscardSavedData();
    const RenderedReport empty = r.render();
    ASSERT_EQ(empty.pageCount(), 1);
    // The parameter line, checked above, is skipped. Without rows neither a group nor an item
    // prints, yet one page with its header and footer remains.
    EXPECT_EQ(empty.pageLines(0).mid(1),
              (QStringList{QStringLiteral("Item | Qty"), QStringLiteral("1/1")}));
}

TEST_F(ReportTest, RowsWithoutALayoutColumnAreRefusedWithTheColumnNamed) {
    ReportObject r = ReportLibrary::instance().open(QStringLiteral("Ledger"));
    // Every column the layout reads but Narration. Binding the rows stands outside the try because
    // the gap is reported only when the report is rendered.
    r.Database().SetDataSource(conn().query(
        QStringLiteral("SELECT AccountTitle, VDate, VNo, Debit, Credit FROM tst_Ledger")));
    try {
        r.render();
        FAIL() << "rendered without the Narration column";
    } catch (const ReportError& e) {
        // The report was opened as "Ledger", but the message gives the layout's full name with its
        // prefix.
        EXPECT_EQ(
            e.message(),
            QStringLiteral("The report \"rpt_Ledger\" reads the column \"Narration\", which its "
                           "rows do not have."));
    }
}

TEST_F(ReportTest, AColumnWithSeveralNamesReadsTheFirstTheRowsHave) {
    // The column's own name, Dr, is what the sum refers to, so the summary reads the same
    // whichever of the two fields the rows bring.
    const auto layout = parseLayout(QByteArray(R"({"columns": [
        {"field": ["Debit", "TotalDebit"], "name": "Dr", "caption": "Debit", "width": 30, "format": "integer"}],
        "summary": [{"cells": [{"column": "Dr", "text": "Sum {sum:Dr}"}]}]})"),
                                    QStringLiteral("rpt_Names"));
    struct Case {
        const char* sql;
        const char* shown; // empty: refused
    };
    const Case cases[] = {
        {"SELECT 7 AS Debit", "Sum 7"},
        {"SELECT 5 AS TotalDebit", "Sum 5"},
        {"SELECT 7 AS Debit, 5 AS TotalDebit", "Sum 7"},
        {"SELECT 3 AS Credit", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ReportObject r(layout);
        r.Database().SetDataSource(conn().query(QString::fromLatin1(c.sql)));
        try {
            // An empty text is contained in every string, so this check cannot fail for the
            // refused case; the next one catches a render that should not have happened.
            EXPECT_TRUE(r.text().contains(QString::fromLatin1(c.shown))) << r.text().toStdString();
            EXPECT_NE(*c.shown, '\0') << "rendered without either name";
        } catch (const ReportError& e) {
            EXPECT_EQ(*c.shown, '\0');
            // With neither name in the rows, the message gives the first of the list.
            EXPECT_TRUE(e.message().contains(QStringLiteral("reads the column \"Debit\"")))
                << e.message().toStdString();
        }
    }
    // A name in the list has to be text; the number 2 is refused when the layout is parsed, before
    // there are rows.
    EXPECT_THROW(
        parseLayout(QByteArray(R"({"columns": [{"field": ["A", 2]}]})"), QStringLiteral("rpt_X")),
        ReportError);
}

TEST_F(ReportTest, AColumnsCaptionIsThatOfTheNameTheRowsHaveAndNoneWithoutIt) {
    const auto layout = parseLayout(QByteArray(R"({"optionalFields": ["Counter"], "columns": [
        {"field": ["TestName", "ProductTitle"], "captions": ["Test Name", "Product Title"]},
        {"field": "Counter", "captions": ["Count"], "width": 30, "format": "integer"}]})"),
                                    QStringLiteral("rpt_Captions"));
    struct Case {
        const char* sql;
        const char* header;
    };
    // The second query has no Counter. The layout lists that field as optional, so the report
    // still prints, without the column and its caption.
    const Case cases[] = {
        {"SELECT 'Sugar' AS TestName, 3 AS Counter", "Test Name | Count"},
        {"SELECT 'Alpha' AS ProductTitle", "Product Title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ReportObject r(layout);
        r.Database().SetDataSource(conn().query(QString::fromLatin1(c.sql)));
        const QString text = r.text().simplified();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(c.header))) << text.toStdString();
        // The header check looks only at the start of the text and would pass with "Count" printed
        // after "Product Title". This one ties the caption to the query: it shows exactly where
        // the rows have the column.
        EXPECT_EQ(text.contains(QStringLiteral("Count")), QByteArray(c.sql).contains("Counter"))
            << text.toStdString();
    }
    // One caption per name of the field list, in place of the caption.
    for (const char* wrong :
         {R"({"columns": [{"field": ["A", "B"], "captions": ["A"]}]})",
          R"({"columns": [{"field": "A", "caption": "A", "captions": ["A"]}]})"})
        EXPECT_THROW(parseLayout(QByteArray(wrong), QStringLiteral("rpt_X")), ReportError) << wrong;
}

// Callers whose queries name the same columns differently share a layout that reads them by
// position; a listed position the rows do not reach is a missing column, a line of some callers
// only gives way where its column is missing, and names not listed are read by name.
TEST_F(ReportTest, ColumnsListedByPositionAreReadWhateverTheRowsCallThem) {
    // Amount is read by a column and cannot be missing, the balance line stands only with its
    // field, and Note, absent from the positions, is optional and read by name. Without a Note
    // column its line still prints, with nothing after the word.
    const auto layout =
        parseLayout(QByteArray(R"({"positions": ["No", "Title", "Amount", "Balance"],
        "columns": [{"field": "Title", "caption": "Title", "width": 40},
                    {"field": "Amount", "caption": "Amount", "width": 30, "format": "integer"}],
        "summary": [{"cells": [{"text": "Total {sum:Amount} of {last:No}"}]},
                    {"cells": [{"text": "Balance {last:Balance|integer}"}], "withField": "Balance"},
                    {"text": "Note {field:Note}"}],
        "optionalFields": ["Note"]})"),
                    QStringLiteral("rpt_Positions"));
    struct Case {
        const char* sql;
        QStringList shown; // empty: refused
    };
    const Case cases[] = {
        {"SELECT 7 AS No, 'Room' AS Title, 500 AS Amount, 90 AS Balance",
         {"Title | Amount", "Room | 500", "Total 500 of 7", "Balance 90", "Note "}},
        // Other names at the same positions; a column named as the layout names another
        // position is still read by its position.
        {"SELECT 8 AS PtID, 'Visit' AS CTitle, 250 AS AmountP, 40 AS Adv",
         {"Title | Amount", "Visit | 250", "Total 250 of 8", "Balance 40", "Note "}},
        {"SELECT 9 AS Amount, 'Lab' AS No, 120 AS Title, 5 AS Other, 'kept' AS Note",
         {"Title | Amount", "Lab | 120", "Total 120 of 9", "Balance 5", "Note kept"}},
        // Three columns: the balance line gives way.
        {"SELECT 3 AS x, 'ECG' AS y, 75 AS z",
         {"Title | Amount", "ECG | 75", "Total 75 of 3", "Note "}},
        // Two columns: the amount a column needs is missing.
        {"SELECT 3 AS x, 'ECG' AS y", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        ReportObject r(layout);
        r.Database().SetDataSource(conn().query(QString::fromLatin1(c.sql)));
        try {
            // The full page is compared, so a balance line that should have given way fails the
            // three-column case.
            EXPECT_EQ(r.render().pageLines(0), c.shown);
            EXPECT_FALSE(c.shown.isEmpty()) << "rendered without the amount";
        } catch (const ReportError& e) {
            EXPECT_TRUE(c.shown.isEmpty());
            // Rows of two columns reach No and Title only. The message names the missing position
            // as the layout calls it, since the rows have no name for it.
            EXPECT_TRUE(e.message().contains(QStringLiteral("reads the column \"Amount\"")))
                << e.message().toStdString();
        }
    }
    // Names that differ only in case count as the same, so this list holds a duplicate. The two
    // checks after it refuse an empty list and an entry that is not text.
    EXPECT_THROW(parseLayout(QByteArray(R"({"positions": ["A", "a"]})"), QStringLiteral("rpt_X")),
                 ReportError);
    EXPECT_THROW(parseLayout(QByteArray(R"({"positions": []})"), QStringLiteral("rpt_X")),
                 ReportError);
    EXPECT_THROW(parseLayout(QByteArray(R"({"positions": ["A", 2]})"), QStringLiteral("rpt_X")),
                 ReportError);
}

// A balance of each row alone, for rows that repeat their group's totals: it never runs on from
// the row before, while a running one does.
TEST_F(ReportTest, ABalanceOfEachRowStartsAgainOnEveryRow) {
    // Own and Run share one sum, the package less what is paid, and differ only in eachRow, so the
    // two columns can be compared within a line.
    const auto layout = parseLayout(QByteArray(R"({"columns": [
        {"field": "Pkg", "caption": "Package", "width": 30, "format": "integer"},
        {"field": "Paid", "caption": "Paid", "width": 30, "format": "integer"},
        {"name": "Own", "caption": "Own", "width": 30, "format": "integer",
         "running": {"add": ["Pkg"], "subtract": ["Paid"], "eachRow": true}},
        {"name": "Run", "caption": "Run", "width": 30, "format": "integer",
         "running": {"add": ["Pkg"], "subtract": ["Paid"]}}]})"),
                                    QStringLiteral("rpt_EachRow"));
    ReportObject r(layout);
    r.Database().SetDataSource(conn().query(QStringLiteral(
        "SELECT 100 AS Pkg, 30 AS Paid UNION ALL SELECT 100, 30 UNION ALL SELECT 50, 60")));
    const QStringList lines = r.render().pageLines(0);
    // The second row: Own is 100 - 30 = 70 again, while Run has gone on to 70 + 70 = 140. The
    // first row would show 70 in both and prove nothing.
    EXPECT_TRUE(lines.contains(QStringLiteral("100 | 30 | 70 | 140")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // A row's own balance may fall below zero: 50 - 60 = -10, which takes Run from 140 to 130.
    EXPECT_TRUE(lines.contains(QStringLiteral("50 | 60 | -10 | 130")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // A misspelt key, eachRows for eachRow, is refused; if it were passed over, the balance would
    // silently run on.
    EXPECT_THROW(
        parseLayout(QByteArray(R"({"columns": [{"name": "B", "running": {"eachRows": true}}]})"),
                    QStringLiteral("rpt_X")),
        ReportError);
}

TEST_F(ReportTest, AColumnOfSomeRowsShowsAndSumsOnlyTheirValues) {
    // A journal's two sides from one amount: the side's case and blanks do not count.
    const auto layout = parseLayout(QByteArray(R"({"columns": [
        {"field": "Title", "width": 30},
        {"field": "Amount", "name": "Debit", "width": 30, "format": "amount", "onlyWhere": {"field": "DrOrCr", "is": "Dr"}},
        {"field": "Amount", "name": "Credit", "width": 30, "format": "amount", "onlyWhere": {"field": "DrOrCr", "is": "Cr"}}],
        "summary": [{"cells": [{"column": "Debit", "text": "{sum:Debit}"}, {"column": "Credit", "text": "{sum:Credit}"}]}]})"),
                                    QStringLiteral("rpt_Sides"));
    ReportObject r(layout);
    // The sides are written unevenly on purpose: "cr " with a blank at its end counts as Cr, and
    // "DR" as Dr.
    r.Database().SetDataSource(conn().query(
        QStringLiteral("SELECT 'Rent' AS Title, 100.5 AS Amount, 'Dr' AS DrOrCr UNION ALL "
                       "SELECT 'Bank', 60, 'cr ' UNION ALL SELECT 'Cash', 40.5, 'Cr' UNION ALL "
                       "SELECT 'Fee', 7, 'DR'")));
    const QStringList lines = r.render().pageLines(0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Rent | 100.50"))) << lines.join('\n').toStdString();
    // The other side prints blank and leaves no piece, so this line would read the same with the
    // amount in either column. The totals below tell the sides apart.
    EXPECT_TRUE(lines.contains(QStringLiteral("Bank | 60.00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Fee | 7.00")));
    // Debit is 100.50 + 7 = 107.50 and Credit 60 + 40.50 = 100.50. If case or blanks counted, Fee
    // and Bank would drop out of these sums.
    EXPECT_TRUE(lines.contains(QStringLiteral("107.50 | 100.50")));
    // The condition names a column the rows must have.
    ReportObject noSide(layout);
    noSide.Database().SetDataSource(
        conn().query(QStringLiteral("SELECT 'Rent' AS Title, 1 AS Amount")));
    EXPECT_THROW(noSide.render(), ReportError);
    // A condition has to say what it looks at; a value alone is refused.
    EXPECT_THROW(
        parseLayout(QByteArray(R"({"columns": [{"field": "A", "onlyWhere": {"is": "Dr"}}]})"),
                    QStringLiteral("rpt_X")),
        ReportError);
}

TEST_F(ReportTest, AColumnOrCellByAParameterPrintsOnlyWhileTheParameterReadsItsValue) {
    // A sheet that prints its previous results or not by what the window passes.
    const auto layout = parseLayout(QByteArray(R"({"columns": [
        {"field": "Title", "caption": "Test", "width": 30},
        {"field": "Earlier", "caption": "Earlier", "width": 30, "onlyWhere": {"param": 2, "is": "1"}}],
        "summary": [{"cells": [{"text": "Total", "x": 0, "width": 30},
                               {"text": "of {param:1}", "x": 30, "width": 30, "onlyWhere": {"param": 2, "is": "1"}}]}]})"),
                                    QStringLiteral("rpt_Earlier"));
    for (const int shown : {0, 1}) {
        SCOPED_TRACE(shown);
        ReportObject r(layout);
        r.Database().SetDataSource(
            conn().query(QStringLiteral("SELECT 'Hb' AS Title, '11.2' AS Earlier")));
        r.ParameterFields().Item(1).SetValue(QStringLiteral("May"));
        // Passed as a whole number, while the layout asks for the text "1": the two are compared
        // as they read.
        r.ParameterFields().Item(2).SetValue(shown);
        const QStringList lines = r.render().pageLines(0);
        // The list looks for a whole line, not a part of one, so with 0 passed "Test" is found
        // only if the Earlier caption is gone from the line.
        EXPECT_EQ(lines.contains(shown ? QStringLiteral("Test | Earlier") : QStringLiteral("Test")),
                  true)
            << lines.join('\n').toStdString();
        EXPECT_EQ(lines.contains(shown ? QStringLiteral("Hb | 11.2") : QStringLiteral("Hb")), true);
        // A condition on one cell leaves the other cells of its line in place.
        EXPECT_EQ(
            lines.contains(shown ? QStringLiteral("Total | of May") : QStringLiteral("Total")),
            true);
    }
    // A condition takes either a field or a parameter, not both.
    EXPECT_THROW(
        parseLayout(
            QByteArray(
                R"({"columns": [{"field": "A", "onlyWhere": {"field": "B", "param": 1, "is": "1"}}]})"),
            QStringLiteral("rpt_X")),
        ReportError);
    // Parameters are counted from 1 here as well, and a cell's condition is checked like a
    // column's.
    EXPECT_THROW(
        parseLayout(
            QByteArray(
                R"({"summary": [{"cells": [{"text": "a", "onlyWhere": {"param": 0, "is": "1"}}]}]})"),
            QStringLiteral("rpt_X")),
        ReportError);
}

TEST_F(ReportTest, TheRecordSourceIsAClone) {
    db::RecordSet rows = ledgerRows();
    // Leaves the cursor on the last of the five entries. A report that read on from the caller's
    // position could not count all five.
    rows.moveLast();
    ReportObject r = filledLedger();
    // Takes the place of the rows filledLedger had already bound.
    r.Database().SetDataSource(rows);
    EXPECT_TRUE(r.text().contains(QStringLiteral("Grand Total (5 entries)")));
    // The caller's cursor stays where it was.
    EXPECT_EQ(rows.position(), 4);
}

TEST(ReportLayout, FaultyLayoutsAreRefusedWithTheFaultNamed) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each layout has a single fault, and the message has to name the offending key, placeholder,
    // column or size. For the JSON that breaks off only the opening of the message is checked,
    // since the rest is the parser's own wording.
    const Case cases[] = {
        {"{\"columns\": [{\"field\": \"A\", \"bogus\": 1}]}", "unknown key \"bogus\" in column 1"},
        {"{\"reportHeader\": [\"{nope}\"]}", "unknown placeholder \"{nope}\""},
        {"{\"reportHeader\": [\"{param:0}\"]}", "bad placeholder \"{param:0}\""},
        {"{\"summary\": [{\"cells\": [{\"column\": \"X\", \"text\": \"a\"}]}]}", "no column \"X\""},
        {"{\"summary\": [{\"subreport\": \"S\"}]}", "no subreport \"S\""},
        {"{\"columns\": [{\"field\": \"A\", \"width\": 300}]}",
         "the columns are 300.0 mm wide, the page leaves 190.0 mm"},
        {"{\"columns\": [{\"field\": \"A\", \"format\": \"money\"}]}", "unknown format \"money\""},
        {"{\"groups\": [{\"field\": \"G\", \"header\": [{\"subreport\": \"S\"}]}], \"subreports\": "
         "{\"S\": {}}}",
         "a subreport can stand only in the report header or the summary"},
        {"{\"columns\": [{\"name\": \"B\", \"running\": {\"resetOnGroup\": \"G\"}}]}",
         "running column \"B\" resets on \"G\", which is no group"},
        {"{\"page\": {\"size\": \"B9\"}}", "unknown page size \"B9\""},
        {"{\"columns\": [", "Report layout \"rpt_X\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // Parsing alone has to refuse the layout; no rows are bound and nothing is rendered.
            parseLayout(QByteArray(c.json), QStringLiteral("rpt_X"));
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
        }
    }
}

TEST(ReportLayout, ValuesAreWrittenInTheLayoutsFormats) {
    // Reads a format the way a layout gives it, inside a placeholder, and hands back the format of
    // the only segment.
    auto fmt = [](const char* text) {
        const Template t =
            Template::parse(QStringLiteral("{param:1|%1}").arg(QString::fromUtf8(text)));
        return t.segments.at(0).format;
    };
    // Set on the parsed format directly, so that the cases can tell a blank zero from the plain
    // 0.00.
    FormatSpec blank = fmt("amount");
    blank.blankZero = true;
    // A quantity: the decimals chosen at least, every further one it holds.
    FormatSpec quantity = fmt("number:p1");
    // Parameter 1 gives the fewest decimals, not the most: with 0 chosen 2.5 stays 2.5, and with 2
    // chosen 1.5 becomes 1.50 while 1.125 keeps its third decimal.
    quantity.allDecimals = true;
    quantity.blankZero = true;
    struct Case {
        QVariant value;
        FormatSpec format;
        QVariantList parameters;
        const char* text;
    };
    // Halves go to the even digit: 2.345 gives 2.34 and 2.355 gives 2.36, as 12.5 gives 12 and
    // 13.5 gives 14. A negative that rounds to zero loses its sign. The integer format takes no
    // thousands separator, and p2 takes the decimals from parameter 2. The sum 0.1 + 0.2 prints as
    // 0.3, without the tail of its binary form.
    const Case cases[] = {
        {1234567.891, fmt("amount"), {}, "1,234,567.89"},
        {2.345, fmt("amount"), {}, "2.34"},
        {2.355, fmt("amount"), {}, "2.36"},
        {QStringLiteral("-15.5000"), fmt("amount"), {}, "-15.50"}, // PostgreSQL numeric text
        {-0.001, fmt("amount"), {}, "0.00"},
        {0.0, blank, {}, ""},
        {12.5, fmt("integer"), {}, "12"},
        {13.5, fmt("integer"), {}, "14"},
        {12345, fmt("integer"), {}, "12345"},
        {3.14159, fmt("number:3"), {}, "3.142"},
        {3.14159, fmt("number:p2"), {QStringLiteral("x"), 1.0}, "3.1"},
        {3.14159, fmt("number:p2"), {QStringLiteral("x"), 0}, "3"},
        {0.5, quantity, {0}, "0.5"},
        {2.5, quantity, {0}, "2.5"},
        {10.0, quantity, {0}, "10"},
        {0.1 + 0.2, quantity, {0}, "0.3"},
        {1.125, quantity, {2}, "1.125"},
        {1.5, quantity, {2}, "1.50"},
        {1234.56789, quantity, {0}, "1,234.5679"},
        {0.0, quantity, {0}, ""},
        {QStringLiteral("2024-07-04"), fmt("date"), {}, "04-Jul-2024"}, // SQLite date text
        {QDate(2024, 12, 25), fmt("date"), {}, "25-Dec-2024"},
        {QDateTime(QDate(2024, 1, 2), QTime(14, 5)), fmt("datetime"), {}, "02-Jan-2024 14:05"},
        {QVariant(), fmt("amount"), {}, ""},
        {QStringLiteral("text"), fmt("text"), {}, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatValue(c.value, c.format, c.parameters), QString::fromUtf8(c.text));
    }
}

// Every month is printed by the program's own name ("Sep", never a locale's "Sept"), a date and
// a moment alike.
TEST(ReportLayout, EveryMonthIsPrintedByTheProgramsOwnName) {
    // Three segments result: the date, the blank between the placeholders, and the moment. Hence
    // the indexes 0 and 2 below.
    const Template t = Template::parse(QStringLiteral("{param:1|date} {param:2|datetime}"));
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Months count from 1 and the names from 0.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(names[m - 1]);
        const QDate d(2026, m, 15);
        const QString name = QLatin1String(names[m - 1]);
        EXPECT_EQ(formatValue(d, t.segments.at(0).format, {}),
                  QStringLiteral("15-%1-2026").arg(name));
        EXPECT_EQ(formatValue(QDateTime(d, QTime(9, 30)), t.segments.at(2).format, {}),
                  QStringLiteral("15-%1-2026 09:30").arg(name));
    }
}

// Numbers are written from their rounded digits: exactly what the locale's text of the rounded
// number reads, over every magnitude, decimals, sign and format a layout gives.
TEST(ReportLayout, NumbersAreWrittenAsTheLocaleWritesTheRoundedNumber) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A fixed seed, so that a failing value comes up again on the next run.
    std::mt19937_64 random(20250630);
    std::uniform_int_distribution<qint64> whole(-99999999999LL, 99999999999LL);
    for (int i = 0; i < 20000; ++i) {
        // The divisor runs from 1 to 10 to the 8th, so the values range from eleven whole digits
        // down to small fractions.
        const int scale = i % 7;
        double value = static_cast<double>(whole(random)) / std::pow(10.0, scale + i % 3);
        // Every eleventh value fills all 53 bits of a double's mantissa and is scaled by a power
        // of two from -60 to 9, which gives long binary fractions and very small numbers as well
        // as large ones.
        if (i % 11 == 0)
            value = std::ldexp(static_cast<double>(random() >> 11),
                               static_cast<int>(random() % 70) - 60);
        if (i % 13 == 0)
            value = -value;
        FormatSpec format;
        // The remainders by 5, 2, 9, 3 and 7 keep shifting against each other, so kind, decimals,
        // separator and side meet in many combinations.
        format.kind = i % 5 == 0 ? FormatKind::Integer
                      : i % 2    ? FormatKind::Amount
                                 : FormatKind::Number;
        format.decimals = i % 9;
        format.thousands = i % 3 != 0;
        format.drCr = i % 7 == 0;
        // An integer prints no decimals, whatever the format holds.
        const int decimals = format.kind == FormatKind::Integer ? 0 : format.decimals;
        // Rounded before the locale sees it; the locale then only writes the digits and has no
        // half of its own to decide.
        const double n = db::roundHalfEvenAsText(value, decimals);
        const double shown = format.drCr ? std::abs(n) : n;
        QString expected = format.thousands && format.kind != FormatKind::Integer
                               ? english.toString(shown, 'f', decimals)
                               : QString::number(shown, 'f', decimals);
        // A small negative rounds to a zero that may still carry its sign: -0.001 to two decimals
        // would read -0.00.
        if (expected.startsWith(u'-') && n == 0)
            expected.remove(0, 1);
        // The side replaces the sign: a positive amount reads Dr, a negative one Cr, and zero
        // takes neither.
        if (format.drCr && n != 0)
            expected += n > 0 ? QStringLiteral(" Dr") : QStringLiteral(" Cr");
        // Stops at the first mismatch instead of reporting thousands. Seventeen digits are enough
        // to identify the double exactly.
        ASSERT_EQ(formatValue(value, format, {}), expected)
            << qPrintable(QString::number(value, 'g', 17)) << " to " << decimals;
    }
}

TEST_F(ReportTest, LibraryGivesANewObjectPerReadOverOneParsedLayout) {
    auto& lib = ReportLibrary::instance();
    ReportObject a = lib.open(QStringLiteral("Ledger"));
    ReportObject b = lib.open(QStringLiteral("Ledger"));
    a.SetReportTitle(QStringLiteral("A"));
    // Each object has its own title, so what one window sets does not show in another's report.
    EXPECT_EQ(b.ReportTitle(), QString());
    // Both hold the very same layout, so the second open does not parse the file again.
    EXPECT_EQ(a.layout(), b.layout());
    EXPECT_EQ(a.layoutName(), QStringLiteral("rpt_Ledger"));
    try {
        lib.open(QStringLiteral("Missing"));
        FAIL() << "opened a layout that has no file";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("The report layout \"rpt_Missing\" is not installed")));
    }
    // A subreport the layout does not define is refused when it is opened, not at printing.
    EXPECT_THROW(a.OpenSubreport(QStringLiteral("Sub_None.rpt")), ReportError);
}

TEST(ReportLibraryFiles, EveryDeliveredLayoutParsesAndDrawsWithoutRows) {
    // Each file in reports/ has an accessor; a broken file fails here rather than in a window.
    auto& lib = ReportLibrary::instance();
    // Read from the library's usual folders, not the test layouts. This relies on the fixture's
    // TearDown having put the folders back after earlier tests.
    for (const QString& name : ReportLibrary::deliveredLayouts()) {
        SCOPED_TRACE(name.toStdString());
        try {
            ReportObject r = lib.open(name);
            // Without this, saved rows in a layout would print and hide a fault that shows only
            // without rows.
            r.DiscardSavedData();
            EXPECT_GE(r.render().pageCount(), 1);
        } catch (const ReportError& e) {
            // Does not end the loop, so one run names every broken layout.
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

// A ledger whose debit and credit totals run to ten digits (1,234,567,891.23 each) in columns
// made for a line's amount: every figure prints whole, and no two texts of a line overprint
// (a figure wider than its column takes a smaller type).
TEST_F(ReportTest, FiguresWiderThanTheirColumnsPrintWholeWithoutOverprinting) {
    // Entry 1 is a debit and entry 3 a credit, so each side gets one large figure, and its total
    // is just as wide.
    conn().execute(QStringLiteral("UPDATE tst_Ledger SET Debit = CASE WHEN Debit > 0 THEN "
                                  "1234567891.23 ELSE 0 END, Credit = CASE WHEN Credit > 0 THEN "
                                  "1234567891.23 ELSE 0 END WHERE VNo IN (1, 3)"));
    conn().execute(QStringLiteral("DELETE FROM tst_Ledger WHERE VNo NOT IN (1, 3)"));
    // Loaded by its path, because the fixture has the library reading the test layouts while this
    // one is a delivered layout.
    auto layout = report::loadLayoutFile(
        QStringLiteral(MEDIVANE_SOURCE_DIR "/reports/rpt_AccountLedgerA.json"),
        QStringLiteral("rpt_AccountLedgerA"));
    ReportObject r(layout);
    r.Database().SetDataSource(
        conn().query(QStringLiteral("SELECT VDate, VNo, Narration AS Remarks, CASE WHEN Debit > 0 "
                                    "THEN 'Dr' ELSE 'Cr' END AS DrorCr, Debit, Credit FROM "
                                    "tst_Ledger ORDER BY VNo")));
    r.DiscardSavedData();
    r.SetReportTitle(QStringLiteral("Account Ledger"));
    // Fills every field the layout has, counting from 1: field 3 takes a number and the others
    // empty text.
    for (int i = 1; i <= r.ParameterFields().count(); ++i)
        r.ParameterFields().Item(i).SetValue(i == 3 ? QVariant(0.0) : QVariant(QString()));
    const RenderedReport shown = r.render();
    ASSERT_GE(shown.pageCount(), 1);
    const QList<std::pair<QString, QRectF>> boxes = shown.textBoxes(0);
    int whole = 0;
    for (const auto& [text, box] : boxes)
        whole += text == QStringLiteral("1,234,567,891.23");
    EXPECT_GE(whole, 4) << shown.text().toStdString(); // two lines and two totals
    // Takes each pair of texts on the page once.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        for (qsizetype j = i + 1; j < boxes.size(); ++j) {
            const QRectF& a = boxes.at(i).second;
            const QRectF& b = boxes.at(j).second;
            // Tops more than one unit apart belong to different lines, where sharing the same
            // width is no clash.
            if (std::abs(a.top() - b.top()) > 1)
                continue;
            // Boxes that only touch pass: one ending at 20 and one starting at 20 do not overlap.
            EXPECT_FALSE(a.left() < b.right() && b.left() < a.right())
                << "\"" << boxes.at(i).first.toStdString() << "\" and \""
                << boxes.at(j).first.toStdString() << "\" overprint";
        }
}

TEST_F(ReportTest, PdfOutputHoldsTheReportText) {
    const QString path = tempPath(QStringLiteral("ledger.pdf"));
    // Words a font may draw with ligatures ("fi", "ff", "ffi"): the text layer holds their
    // letters, so that a search of the file finds them as they read.
    report::ReportObject ledger = filledLedger();
    // Replaces the title filledLedger gave, so the old one is not looked for below.
    ledger.SetReportTitle(QStringLiteral("Profit Staff Office Affiliated Report"));
    // Ends the test on failure, as there would be no file to read the text from.
    ASSERT_TRUE(ledger.exportToPdf(path));
    const QString text = pdfText(path);
    // Looks for parts rather than whole lines, since the spacing of the extracted text need not
    // match the renderer's own. Page header, group, entry, totals, subreport and footer are each
    // represented.
    for (const char* part : {"City Hospital", "Profit Staff Office Affiliated Report",
                             "Account : Cash Account", "Fees received", "1,549.88",
                             "Grand Total (5 entries)", "3,800.12", "Heads: 2", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // An unwritable path fails rather than claiming success.
    EXPECT_FALSE(filledLedger().exportToPdf(tempPath(QStringLiteral("no/such/folder/x.pdf"))));
}

} // namespace
