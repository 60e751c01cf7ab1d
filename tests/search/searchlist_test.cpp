// The search-list control: filtering as the user types, the text it starts with, keys, choosing
// and cancelling.
#include "Keyboard.h"
#include "SearchFixtures.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/searchlist/SearchList.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/FormHelpers.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

using searchtest::exec;

class SearchListTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        const char* patient = "INSERT INTO gen_PatientsInfo (PatientID, PatientName, PhoneNo, "
                              "Address, Type) VALUES (?, ?, ?, ?, 0)";
        exec(QLatin1String(patient), {101, "Khan Amir", "0300-111", "Gulberg"});
        exec(QLatin1String(patient), {102, "Amna Khan", QVariant(), "Model Town"});
        exec(QLatin1String(patient), {103, "Bilal Ahmed", "0321-555", "Khanewal Road"});
        exec(QLatin1String(patient), {104, "Sara Malik", "0333-777", "Cantt"});
        list_.setActiveConnection(&conn());
        list_.ListFont().setPointSize(11);
        list_.setListCaption(QStringLiteral("Patients Name Search List ..."));
        list_.setListHeight(10500);
        list_.setListWidth(14750);
        list_.setListSQL(
            QStringLiteral("SELECT PatientName, PatientID, COALESCE(PatientName, '') || ' ' || "
                           "COALESCE(PhoneNo, '') || ' ' || COALESCE(Address, '') AS Searcher "
                           "FROM gen_PatientsInfo WHERE PatientID > ?"),
            {100});
        list_.AddColumn(QStringLiteral("PatientName"), QStringLiteral("PatientName"), 5000);
        list_.AddColumn(QStringLiteral("PatientID"), QStringLiteral("PatientID"), 900);
        list_.AddColumn(QStringLiteral("Searcher"), QStringLiteral("Searcher"), 0);
        list_.setReturnField(QStringLiteral("PatientID"));
        list_.setSearchField(QStringLiteral("Searcher"));
        list_.setSortField(QStringLiteral("PatientName"));
        list_.setSearchMode(2);
    }

    static QStringList names(const searchlist::SearchListDialog& d) {
        QStringList out;
        for (int r = 0; r < d.visibleRows(); ++r)
            out << d.fieldValue(r, QStringLiteral("PatientName")).toString();
        return out;
    }

    searchlist::SearchList list_;
};

TEST_F(SearchListTest, FiltersOnTheTypedTextAnywhereWithoutRegardToCase) {
    searchlist::SearchListDialog d(list_.config());
    d.load();
    EXPECT_EQ(names(d), (QStringList{"Amna Khan", "Bilal Ahmed", "Khan Amir", "Sara Malik"}));
    // Anywhere in name, phone or address; a missing phone hides nothing.
    d.setSearchText(QStringLiteral("KHAN"));
    EXPECT_EQ(names(d), (QStringList{"Amna Khan", "Bilal Ahmed", "Khan Amir"}));
    d.setSearchText(QStringLiteral("khan "));
    EXPECT_EQ(names(d), (QStringList{"Amna Khan", "Khan Amir"}));
    d.setSearchText(QStringLiteral("khan a"));
    EXPECT_EQ(names(d), (QStringList{"Khan Amir"}));
    // Taking characters back widens the list again, to what each text showed on the way.
    d.setSearchText(QStringLiteral("khan "));
    EXPECT_EQ(names(d), (QStringList{"Amna Khan", "Khan Amir"}));
    d.setSearchText(QStringLiteral("kha"));
    EXPECT_EQ(d.visibleRows(), 3);
    d.setSearchText(QStringLiteral("khan am"));
    EXPECT_EQ(names(d), (QStringList{"Khan Amir"}));
    d.setSearchText(QStringLiteral("KHAN"));
    EXPECT_EQ(names(d), (QStringList{"Amna Khan", "Bilal Ahmed", "Khan Amir"}));
    d.setSearchText(QStringLiteral("0321"));
    EXPECT_EQ(names(d), (QStringList{"Bilal Ahmed"}));
    d.setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(d.visibleRows(), 0);
    EXPECT_FALSE(d.chooseRow(0));
    EXPECT_TRUE(d.currentValue().isNull());
    d.setSearchText(QString());
    EXPECT_EQ(d.visibleRows(), 4);
    EXPECT_EQ(d.currentRow(), 0);

    // Any other mode matches from the start of the field.
    list_.setSearchMode(1);
    searchlist::SearchListDialog fromStart(list_.config());
    fromStart.load();
    fromStart.setSearchText(QStringLiteral("khan"));
    EXPECT_EQ(names(fromStart), (QStringList{"Khan Amir"}));
}

// The list sorts in memory by its sort field: texts without regard to case (a name written in
// capitals first among equals, letters outside ASCII after it), numbers by their value; the
// filter folds letters outside ASCII too, and a field keeps its kind.
TEST_F(SearchListTest, SortsByTheSortFieldAndFoldsEveryLetter) {
    const char* patient =
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (?, ?, 0)";
    exec(QLatin1String(patient), {105, "amna khan"});
    exec(QLatin1String(patient), {999, QStringLiteral("Émile Zola")});
    exec(QLatin1String(patient), {1001, QStringLiteral("ÇAĞRI Öztürk")});
    searchlist::SearchListDialog d(list_.config());
    d.load();
    EXPECT_EQ(names(d),
              (QStringList{"Amna Khan", "amna khan", "Bilal Ahmed", "Khan Amir", "Sara Malik",
                           QStringLiteral("ÇAĞRI Öztürk"), QStringLiteral("Émile Zola")}));
    d.setSearchText(QStringLiteral("çAĞri ÖZ"));
    EXPECT_EQ(names(d), (QStringList{QStringLiteral("ÇAĞRI Öztürk")}));
    d.setSearchText(QStringLiteral("ÉMI"));
    EXPECT_EQ(names(d), (QStringList{QStringLiteral("Émile Zola")}));
    EXPECT_EQ(d.fieldValue(0, QStringLiteral("PatientID")).metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(d.fieldValue(0, QStringLiteral("PatientName")).metaType().id(), QMetaType::QString);

    list_.setSortField(QStringLiteral("PatientID"));
    searchlist::SearchListDialog byNumber(list_.config());
    byNumber.load();
    QStringList ids;
    for (int r = 0; r < byNumber.visibleRows(); ++r)
        ids << byNumber.fieldValue(r, QStringLiteral("PatientID")).toString();
    EXPECT_EQ(ids, (QStringList{"101", "102", "103", "104", "105", "999", "1001"}));
}

// A list longer than its first page shows the first rows of the sort field's order at once, and
// the whole list as soon as the rest is read (the chosen record stays chosen).
TEST_F(SearchListTest, ALargeListShowsItsFirstRowsAtOnceAndTheRestWhenShown) {
    const int extra = searchlist::SearchListDialog::kFirstRows + 100;
    {
        db::Transaction t(conn());
        for (int i = 0; i < extra; ++i)
            exec(
                QStringLiteral(
                    "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (?, ?, 0)"),
                {1000 + i, QStringLiteral("Zz patient %1").arg(i, 4, 10, QLatin1Char('0'))});
        t.commit();
    }
    const int all = extra + 4;
    searchlist::SearchListDialog d(list_.config());
    d.loadFirstRows();
    EXPECT_FALSE(d.complete());
    EXPECT_EQ(d.visibleRows(), searchlist::SearchListDialog::kFirstRows);
    EXPECT_EQ(names(d).mid(0, 4),
              (QStringList{"Amna Khan", "Bilal Ahmed", "Khan Amir", "Sara Malik"}));
    d.setCurrentRow(2);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.complete(); }));
    EXPECT_EQ(d.visibleRows(), all);
    EXPECT_EQ(d.currentValue().toString(), QStringLiteral("101")); // Khan Amir, still chosen

    // A key typed while the rest is read is answered from the rows there are, and the rest
    // filtered by it when it comes.
    searchlist::SearchListDialog typed(list_.config());
    typed.loadFirstRows();
    typed.setSearchText(QStringLiteral("patient 0599"));
    EXPECT_FALSE(typed.complete());
    EXPECT_EQ(typed.visibleRows(), 0);
    typed.setSearchText(QStringLiteral("patient 000"));
    EXPECT_EQ(typed.visibleRows(), 10);
    typed.setSearchText(QStringLiteral("patient 0599"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed.complete(); }));
    EXPECT_EQ(names(typed), (QStringList{"Zz patient 0599"}));

    // Inside a transaction the rest is read on this connection, which sees what it wrote.
    db::Transaction t(conn());
    exec(QStringLiteral(
             "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Type) VALUES (?, ?, 0)"),
         {5000, QStringLiteral("Zz unsaved")});
    searchlist::SearchListDialog inside(list_.config());
    inside.loadFirstRows();
    inside.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return inside.complete(); }));
    EXPECT_EQ(inside.visibleRows(), all + 1);
    EXPECT_EQ(names(inside).last(), QStringLiteral("Zz unsaved"));
}

TEST_F(SearchListTest, ArrowsEnterAndDoubleClickChooseEscChoosesNothing) {
    searchtest::ListSeen seen;
    // Type, move down one row, Enter.
    {
        ui::ScopedModalHandler handler([&seen](QDialog& dlg) {
            auto& d = dynamic_cast<searchlist::SearchListDialog&>(dlg);
            seen.caption = d.windowTitle();
            seen.size = d.size();
            seen.fontSize = d.font().pointSize();
            seen.hidden = {d.list()->isColumnHidden(0), d.list()->isColumnHidden(1),
                           d.list()->isColumnHidden(2)};
            testsupport::keyClicks(d.searchBox(), QStringLiteral("khan"));
            testsupport::keyClick(d.searchBox(), Qt::Key_Down);
            testsupport::keyClick(d.searchBox(), Qt::Key_Return);
            return d.result();
        });
        list_.ShowList();
    }
    EXPECT_EQ(list_.SelectedValue().toString(), QStringLiteral("103")); // Bilal, second of three
    EXPECT_EQ(seen.caption, QStringLiteral("Patients Name Search List ..."));
    EXPECT_EQ(seen.size, QSize(ui::twipsToPixels(14750), ui::twipsToPixels(10500)));
    EXPECT_EQ(seen.fontSize, 11);
    EXPECT_EQ(seen.hidden, (QVector<bool>{false, false, true}));

    // Esc: nothing chosen, and the earlier choice is gone.
    {
        ui::ScopedModalHandler handler([](QDialog& dlg) {
            auto& d = dynamic_cast<searchlist::SearchListDialog&>(dlg);
            testsupport::keyClick(d.searchBox(), Qt::Key_Down);
            testsupport::keyClick(d.searchBox(), Qt::Key_Escape);
            return d.result();
        });
        list_.ShowList();
    }
    EXPECT_FALSE(list_.SelectedValue().isValid());
    EXPECT_EQ(list_.SelectedValue().toString(), QString());

    // A double-click on a row chooses it.
    {
        ui::ScopedModalHandler handler([](QDialog& dlg) {
            auto& d = dynamic_cast<searchlist::SearchListDialog&>(dlg);
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            const QRect cell = d.list()->visualRect(d.model()->index(3, 0));
            // A real double-click: a click, then the second press that makes it double.
            QTest::mouseClick(d.list()->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(d.list()->viewport(), Qt::LeftButton, {}, cell.center());
            return d.result();
        });
        list_.ShowList();
    }
    EXPECT_EQ(list_.SelectedValue().toString(), QStringLiteral("104"));
}

// A query that fails, and one whose rows lack the field the list searches or returns.
TEST_F(SearchListTest, AFailingQueryIsReportedAndChoosesNothing) {
    const struct {
        const char* sql;
        const char* returnField;
    } cases[] = {
        {"SELECT NoSuchColumn FROM gen_PatientsInfo", "PatientID"},
        {"SELECT PatientName, PatientID FROM gen_PatientsInfo", "PatientID"},
        {"SELECT PatientName, PatientID, PatientName AS Searcher FROM gen_PatientsInfo",
         "NoSuchField"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        messages().clear();
        list_.setListSQL(QLatin1String(c.sql));
        list_.setReturnField(QLatin1String(c.returnField));
        bool shown = false;
        ui::ScopedModalHandler handler([&shown](QDialog&) {
            shown = true;
            return static_cast<int>(QDialog::Accepted);
        });
        list_.ShowList();
        EXPECT_FALSE(shown);
        EXPECT_FALSE(list_.SelectedValue().isValid());
        ASSERT_EQ(messages().messages().size(), 1);
        EXPECT_EQ(messages().messages().at(0).icon, ui::MessageIcon::Critical);
    }
}

TEST_F(SearchListTest, AStartTextFiltersTheShownListAndTypingGoesOnAfterIt) {
    QString shownText;
    QStringList shownRows;
    QString selected;
    {
        // The list as the user sees it: shown for real, then typed into.
        ui::ScopedModalHandler handler([&](QDialog& dlg) {
            auto& d = dynamic_cast<searchlist::SearchListDialog&>(dlg);
            QTimer::singleShot(0, &d, [&] {
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                QApplication::processEvents();
                shownText = d.searchBox()->text();
                shownRows = names(d);
                selected = d.searchBox()->selectedText();
                testsupport::keyClicks(d.searchBox(), QStringLiteral(" a"));
                testsupport::keyClick(d.searchBox(), Qt::Key_Return);
            });
            return d.exec();
        });
        list_.setStartText(QStringLiteral("khan"));
        list_.ShowList();
    }
    EXPECT_EQ(shownText, QStringLiteral("khan"));
    EXPECT_EQ(shownRows, (QStringList{"Amna Khan", "Bilal Ahmed", "Khan Amir"}));
    EXPECT_EQ(selected, QString());
    EXPECT_EQ(list_.SelectedValue().toString(), QStringLiteral("101")); // "khan a": Khan Amir alone

    // The start text served that list only.
    int rows = 0;
    {
        ui::ScopedModalHandler handler([&rows](QDialog& dlg) {
            rows = dynamic_cast<searchlist::SearchListDialog&>(dlg).visibleRows();
            return int(QDialog::Rejected);
        });
        list_.ShowList();
    }
    EXPECT_EQ(rows, 4);
}

} // namespace
