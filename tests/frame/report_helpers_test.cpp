// The report descriptions' shared filter behaviour: the criteria text with its period, the
// chosen-key clause and part, the opening To date and the style list that takes no typed key.

#include "Keyboard.h"
#include "ReportDriving.h"
#include "TestDatabase.h"

#include "frame/ReportRegistry.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace report_helpers_test {

using F = frame::ReportSpec::Filter;

// Opens one small report window per test from a description, with a shift combo, a party combo
// with its code box, and the dates. The tests differ only in the period and criteria settings they
// hand to open(), and set or read the controls by their names.
class ReportHelpers : public testsupport::DatabaseTest {
protected:
    // The globals decide the opening period, so they are set before any test calls open().
    void SetUp() override {
        DatabaseTest::SetUp();
        gDailyDate = QDate(2026, 3, 10);
        gSessionFrom = QDate(2026, 1, 1);
        conn().execute(QStringLiteral(
            "INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Morning', 0), "
            "('Evening', 0)"));
        morning_ = conn()
                       .scalar(QStringLiteral(
                           "SELECT ShiftID FROM gen_ShiftInfo WHERE ShiftTitle = 'Morning'"))
                       .toLongLong();
    }
    // The window is deleted before its name is unregistered, so that the next test can open a
    // report under the same name. A test that opened none leaves w_ null, and the delete does
    // nothing.
    void TearDown() override {
        delete w_;
        frame::UnregisterWindow(QStringLiteral("frm_rpt_HelperReport"));
        DatabaseTest::TearDown();
    }
    // Takes the description by value and overwrites its name, filters and styles, so whatever a
    // caller sets in those three is lost. The other settings go through as given.
    frame::ReportWindow* open(frame::ReportSpec spec) {
        spec.name = QStringLiteral("frm_rpt_HelperReport");
        spec.filters = {
            {.name = "dbc_Shift", .caption = "Shift :", .source = {.entry = frame::Lookup::Shifts}},
            {.name = "dbc_Party",
             .caption = "Party :",
             .source = {.statement =
                            "SELECT PartyID, PartyTitle FROM gen_PartiesInfo WHERE Discontinue = 0",
                        .key = "PartyID",
                        .text = "PartyTitle",
                        .order = " ORDER BY PartyTitle"},
             .codeBox = "txt_PCode",
             .codeRules = PartyCodeRules(true)},
            {.kind = F::Dates}};
        spec.styles = {{.caption = "Summary"}, {.caption = "Detail"}};
        w_ = testsupport::openReport(spec);
        QApplication::setActiveWindow(w_);
        // Closing must not delete the window, because TearDown does so.
        w_->setAttribute(Qt::WA_DeleteOnClose, false);
        return w_;
    }
    // Chooses by key and not by position, so the order of the shifts in the list does not matter.
    void chooseShift() {
        testsupport::named<ui::DataCombo>(w_, "dbc_Shift")->setBoundText(QString::number(morning_));
    }

    qint64 morning_ = 0;
    frame::ReportWindow* w_ = nullptr;
};

TEST_F(ReportHelpers, TheCriteriaTextJoinsTheSetPartsWithThePeriodLast) {
    // The user's part comes from a builder, the shift's with a suffix; the period's labels are
    // the report's own.
    open({.datesMayBeEmpty = true,
          .toDaysAhead = 1,
          .singleDateLabel = "Dated: ",
          .namesEmptyPeriod = true,
          .criteria = {{.text =
                            [](const frame::ReportWindow& w) {
                                // Returns an empty string while no shift is chosen. An empty part
                                // is left out of the text together with its comma.
                                return w.chosenKey(QStringLiteral("dbc_Shift"))
                                           ? QStringLiteral("User: Admin")
                                           : QString();
                            }},
                       {.filter = "dbc_Shift", .label = "[ Shift: ", .suffix = " ]"}}});
    // The first activation: From on the session's start, To the day after the working date.
    EXPECT_EQ(w_->fromDate(), QDate(2026, 1, 1));
    // The working date, 10 March, plus toDaysAhead of 1 gives 11 March.
    EXPECT_EQ(w_->toDate(), QDate(2026, 3, 11));

    // Equal dates, or a From without a To, give the single date label with one date. With both
    // empty only the label "Dated: " remains, because namesEmptyPeriod is set. The two spaces
    // before "From:" come from the ", " that joins the parts and the space with which the period
    // text starts.
    struct Case {
        bool shift;
        QDate from, to;
        const char* text;
    } cases[] = {
        {false, QDate(2026, 3, 1), QDate(2026, 3, 11), " From: 01-Mar-2026 To 11-Mar-2026"},
        {true, QDate(2026, 3, 1), QDate(2026, 3, 11),
         "User: Admin, [ Shift: Morning ],  From: 01-Mar-2026 To 11-Mar-2026"},
        {false, QDate(2026, 3, 5), QDate(2026, 3, 5), "Dated: 05-Mar-2026"},
        {true, QDate(2026, 3, 5), QDate(), "User: Admin, [ Shift: Morning ], Dated: 05-Mar-2026"},
        {false, QDate(), QDate(), "Dated: "},
    };
    for (const Case& c : cases) {
        auto* shift = testsupport::named<ui::DataCombo>(w_, "dbc_Shift");
        if (c.shift)
            chooseShift();
        else
            shift->clearChoice();
        // The pickers as the user leaves them: From first (its rule moves To), then To.
        if (c.from.isValid())
            w_->dtp_From->setDate(c.from);
        else
            w_->clearDate(w_->dtp_From);
        if (c.to.isValid())
            w_->dtp_To->setDate(c.to);
        else
            w_->clearDate(w_->dtp_To);
        EXPECT_EQ(w_->CriteriaText(), QLatin1String(c.text)) << c.text;
    }
}

TEST_F(ReportHelpers, AnEmptyFromIsLeftOutUnlessTheReportNamesIt) {
    // namesEmptyPeriod stays off here, so an empty From gives no text at all, not even a label.
    // The two labels given replace the usual " From: " and " To " as they stand, spaces included.
    open({.datesMayBeEmpty = true, .fromLabel = "From ", .toLabel = " - "});
    EXPECT_EQ(w_->toDate(), gDailyDate);
    w_->dtp_From->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(w_->CriteriaText(), QStringLiteral("From 01-Mar-2026 - 10-Mar-2026"));
    w_->clearDate(w_->dtp_From);
    EXPECT_TRUE(w_->CriteriaText().isEmpty());
}

TEST_F(ReportHelpers, AChosenKeyAddsItsClauseBoundAndItsPart) {
    open({});
    db::Statement s(QStringLiteral("SELECT 1 WHERE 0=0"));
    w_->addChosenKey(s, QStringLiteral("dbc_Shift"), QStringLiteral(" AND ShiftID = ?"));
    // Without a choice the statement stays untouched. The same statement is used again after the
    // shift is chosen, so a stray text or value from the first call would show up below.
    EXPECT_EQ(s.sql, QStringLiteral("SELECT 1 WHERE 0=0"));
    EXPECT_TRUE(w_->chosenPart(QStringLiteral("dbc_Shift"), QStringLiteral("Shift : ")).isEmpty());
    chooseShift();
    w_->addChosenKey(s, QStringLiteral("dbc_Shift"), QStringLiteral(" AND ShiftID = ?"));
    EXPECT_EQ(s.sql, QStringLiteral("SELECT 1 WHERE 0=0 AND ShiftID = ?"));
    // The key is bound as a value and never written into the SQL.
    EXPECT_EQ(s.params, QVariantList{morning_});
    EXPECT_EQ(w_->chosenPart(QStringLiteral("dbc_Shift"), QStringLiteral("Shift : ")),
              QStringLiteral("Shift : Morning"));
}

TEST_F(ReportHelpers, TheStyleListTakesNoTypedKey) {
    open({});
    QComboBox* style = w_->Cbo_Style;
    ASSERT_NE(style, nullptr);
    style->setFocus();
    testsupport::keyClicks(style, QStringLiteral("Detail"));
    // A combo box normally jumps to the entry whose first letters are typed, which would be
    // "Detail" at index 1. Staying on 0 shows that the keys were ignored.
    EXPECT_EQ(style->currentIndex(), 0);
    // The list itself still moves.
    testsupport::keyClick(style, Qt::Key_Down);
    EXPECT_EQ(style->currentIndex(), 1);
}

TEST_F(ReportHelpers, ATypedPartyCodeShowsThePartysOwnCodeAndABrokenMatchEmptiesBoth) {
    // The parties are added before the window opens, so that its combo can list them. One code is
    // the beginning of the other, so typing 71 passes through a match on 7.
    conn().execute(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, Discontinue) "
                       "VALUES (7, 'Dr. Amna', 0), (71, 'Dr. Bilal', 0)"));
    open({});
    auto* box = testsupport::named<QLineEdit>(w_, "txt_PCode");
    auto* party = testsupport::named<ui::DataCombo>(w_, "dbc_Party");
    EXPECT_FALSE(party->hasChoice());
    box->setFocus();
    EXPECT_TRUE(box->hasFocus());
    // "0" matches no party, but nothing was chosen before it, so the text stays for the user to go
    // on typing.
    testsupport::keyClick(box, Qt::Key_0);
    EXPECT_FALSE(party->hasChoice());
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    testsupport::keyClick(box, Qt::Key_7);
    EXPECT_EQ(party->currentText(), QStringLiteral("Dr. Amna"));
    // "07" is found as the number 7, and the box is rewritten with the party's own code.
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    // "72" is no party's code: the choice and the box both go.
    testsupport::keyClick(box, Qt::Key_2);
    EXPECT_FALSE(party->hasChoice());
    EXPECT_TRUE(box->text().isEmpty());
    // The box is empty again, so this is typed afresh: "7" finds Dr. Amna first, and the "1" after
    // it moves on to Dr. Bilal.
    testsupport::keyClicks(box, QStringLiteral("71"));
    EXPECT_EQ(party->currentText(), QStringLiteral("Dr. Bilal"));
    // Enter goes on to Show once a party is chosen.
    testsupport::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(w_->cmd_Show->hasFocus());
}

} // namespace report_helpers_test
