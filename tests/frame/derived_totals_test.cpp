// Derived totals declared as formulas over amount boxes and line columns, recomputed by the
// pattern as their inputs change: a table of inputs and the totals they leave, for an invoice's
// lines (items, total, expense, gross, discount, net, cash received up to the net), a voucher's
// debit and credit lines, and a bill of typed charges; lines added and removed, a discount above
// the gross, and nothing recomputed while browsing.
#include "Keyboard.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "frame/DocumentForm.h"
#include "platform/db/Rounding.h"
#include "platform/ui/AmountBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using frame::amount;
using frame::Input;
using frame::Line;
using frame::LineKind;
using frame::linesCount;
using frame::linesTotal;

bool debit(const Line& l) {
    return l.text("Side") == QLatin1String("Dr");
}

// A document of lines (quantity, rate, their amount, a side) and header amount boxes, with the
// formulas a test gives.
class TotalsForm : public DocumentForm {
public:
    explicit TotalsForm(QList<frame::Formula> formulas) : DocumentForm(opts(), nullptr) {
        QList<frame::FieldSpec> boxes;
        for (const char* name :
             {"txt_Items", "txt_Total", "txt_Expense", "txt_Gross", "txt_Discount", "txt_Net",
              "txt_Cash", "txt_Debit", "txt_Credit", "txt_Difference", "txt_Room", "txt_Doctor",
              "txt_Medicine", "txt_Charges", "txt_Advance", "txt_Balance"})
            boxes << frame::FieldSpec{
                .input = Input::Amount, .name = name, .caption = QLatin1String(name).mid(4)};
        boxes << frame::FieldSpec{.input = Input::Number,
                                  .name = "txt_Qty",
                                  .cell = {.elsewhere = true}}
              << frame::FieldSpec{.input = Input::Amount,
                                  .name = "txt_Rate",
                                  .cell = {.elsewhere = true},
                                  .decimals = 3}
              << frame::FieldSpec{.name = "txt_Side", .cell = {.elsewhere = true}}
              << frame::FieldSpec{
                     .input = Input::Amount, .name = "txt_Sum", .role = frame::Role::Computed};
        declare(boxes);
        setLineEntries({{.column = "Qty", .field = field("txt_Qty")},
                        {.column = "Rate", .field = field("txt_Rate")},
                        {.column = "Side", .field = field("txt_Side")}});
        QList<frame::Row> rows = declaredRows();
        rows << frame::Row{frame::Cell(frame::Slot::LineEntry)}
             << frame::Row{frame::Cell(frame::Slot::Lines)};
        describe(
            {.rows = rows, .lineEntry = {cell("txt_Qty"), cell("txt_Rate"), cell("txt_Side")}});
        setFormulas(std::move(formulas));
    }
    using DocumentForm::deleteLine;
    using DocumentForm::lines;

protected:
    static Options opts() {
        Options o = Options::forDocument();
        o.tableName = QStringLiteral("Voucher");
        o.keyColumn = QStringLiteral("VoucherID");
        Options::Document& d = o.document;
        d.numberColumn = QStringLiteral("VoucherNo");
        d.numberPrefix = QStringLiteral("TT-");
        d.dateColumn = QStringLiteral("VoucherDate");
        d.kindCondition = QStringLiteral("VoucherNo LIKE 'TT-%'");
        d.lineTable = QStringLiteral("VoucherDetails");
        d.lines = {{.name = "Qty",
                    .caption = "Qty",
                    .width = 800,
                    .kind = LineKind::Quantity,
                    .stored = false},
                   {.name = "Rate",
                    .caption = "Rate",
                    .width = 900,
                    .kind = LineKind::Amount,
                    .stored = false},
                   {.name = "Amount",
                    .caption = "Amount",
                    .width = 900,
                    .kind = LineKind::Amount,
                    .stored = false},
                   {.name = "Side", .caption = "Side", .width = 600, .stored = false}};
        return o;
    }
    void completeLine(Line& line) override {
        line.set("Amount", db::roundHalfEven(line.number("Qty") * line.number("Rate"), 2));
    }
};

// One step of a case: a line added (quantity, rate, side), a box typed, a line removed.
struct Step {
    enum Kind { Add, Type, Remove } kind;
    const char* a;
    const char* b = "";
    const char* side = "";
};

// A step and the totals it leaves, box by box.
struct Expected {
    Step step;
    QList<std::pair<const char*, const char*>> shown;
};

class DerivedTotals : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
        testsupport::openWorkingDay(conn());
    }
    void TearDown() override {
        delete f_;
        DatabaseTest::TearDown();
    }
    void open(QList<frame::Formula> formulas) {
        f_ = new TotalsForm(std::move(formulas));
        f_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f_));
    }
    QLineEdit* box(const char* name) { return testsupport::field<QLineEdit>(f_, name); }
    void typeOver(const char* name, const char* text) {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        testsupport::keyClick(b, Qt::Key_Backspace);
        testsupport::keyClicks(b, QLatin1String(text));
    }
    void run(const Step& s) {
        switch (s.kind) {
        case Step::Add:
            box("txt_Qty")->setText(QLatin1String(s.a));
            box("txt_Rate")->setText(QLatin1String(s.b));
            box("txt_Side")->setText(QLatin1String(s.side));
            f_->AddEntry();
            break;
        case Step::Type:
            typeOver(s.a, s.b);
            break;
        case Step::Remove:
            f_->deleteLine(QByteArray(s.a).toInt());
            break;
        }
    }
    void play(const QList<Expected>& cases) {
        QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
        ASSERT_EQ(f_->FormMode(), DataForm::ModeNew);
        int n = 0;
        for (const Expected& e : cases) {
            SCOPED_TRACE(++n);
            run(e.step);
            for (const auto& [name, text] : e.shown)
                EXPECT_EQ(box(name)->text(), QLatin1String(text)) << name;
        }
    }
    TotalsForm* f_ = nullptr;
};

TEST_F(DerivedTotals, AnInvoicesTotalsFollowItsLinesExpenseDiscountAndCash) {
    open({{.box = "txt_Items", .is = linesCount()},
          {.box = "txt_Total", .is = linesTotal("Amount")},
          {.box = "txt_Gross",
           .is = (amount("txt_Total") + amount("txt_Expense")).rounded(2),
           .zeroWithoutLines = true},
          {.box = "txt_Net",
           .is = (amount("txt_Gross") - amount("txt_Discount")).rounded(2),
           .zeroWithoutLines = true},
          {.box = "txt_Cash", .upTo = amount("txt_Net")}});
    using S = Step;
    play({{{S::Add, "3", "12.5"},
           {{"txt_Items", "1"}, {"txt_Total", "37.5"}, {"txt_Gross", "37.5"}, {"txt_Net", "37.5"}}},
          // 4 at 0.125 is 0.5; 1 at 0.375 is 0.38 (halves to the even digit).
          {{S::Add, "4", "0.125"}, {{"txt_Items", "2"}, {"txt_Total", "38"}, {"txt_Net", "38"}}},
          {{S::Add, "1", "0.375"}, {{"txt_Items", "3"}, {"txt_Total", "38.38"}}},
          {{S::Type, "txt_Expense", "10"}, {{"txt_Gross", "48.38"}, {"txt_Net", "48.38"}}},
          {{S::Type, "txt_Discount", "2.5"}, {{"txt_Gross", "48.38"}, {"txt_Net", "45.88"}}},
          // Cash received above the net is the net; below it, as typed.
          {{S::Type, "txt_Cash", "150"}, {{"txt_Cash", "45.88"}}},
          {{S::Type, "txt_Cash", "40"}, {{"txt_Cash", "40"}}},
          // A line removed: the totals follow, the cash received stays.
          {{S::Remove, "0"},
           {{"txt_Items", "2"},
            {"txt_Total", "0.88"},
            {"txt_Gross", "10.88"},
            {"txt_Net", "8.38"},
            {"txt_Cash", "40"}}},
          // A discount above the gross leaves a net below nothing.
          {{S::Type, "txt_Discount", "25"}, {{"txt_Gross", "10.88"}, {"txt_Net", "-14.12"}}},
          // No line left: the totals show 0, whatever the expense and discount.
          {{S::Remove, "1"}, {{"txt_Items", "1"}, {"txt_Total", "0.5"}}},
          {{S::Remove, "0"},
           {{"txt_Items", "0"}, {"txt_Total", "0"}, {"txt_Gross", "0"}, {"txt_Net", "0"}}}});
    messages().answerYes();
    f_->Close();
}

TEST_F(DerivedTotals, AVouchersSidesAndTheirDifferenceFollowItsLines) {
    open(
        {{.box = "txt_Debit", .is = linesTotal("Amount", debit)},
         {.box = "txt_Credit", .is = linesTotal("Amount", [](const Line& l) { return !debit(l); })},
         {.box = "txt_Difference", .is = (amount("txt_Debit") - amount("txt_Credit")).rounded(2)}});
    using S = Step;
    play({{{S::Add, "1", "100", "Dr"},
           {{"txt_Debit", "100"}, {"txt_Credit", "0"}, {"txt_Difference", "100"}}},
          {{S::Add, "1", "33.333", "Cr"}, {{"txt_Credit", "33.33"}, {"txt_Difference", "66.67"}}},
          {{S::Add, "1", "66.67", "Cr"}, {{"txt_Credit", "100"}, {"txt_Difference", "0"}}},
          {{S::Remove, "0"},
           {{"txt_Debit", "0"}, {"txt_Credit", "100"}, {"txt_Difference", "-100"}}}});
    messages().answerYes();
    f_->Close();
}

TEST_F(DerivedTotals, ABillsChargesDiscountAndAdvanceAsTypedAndNothingWhileBrowsing) {
    open({{.box = "txt_Charges",
           .is = (amount("txt_Room") + amount("txt_Doctor") + amount("txt_Medicine")).rounded(2)},
          {.box = "txt_Net", .is = (amount("txt_Charges") - amount("txt_Discount")).rounded(2)},
          {.box = "txt_Balance", .is = (amount("txt_Net") - amount("txt_Advance")).rounded(2)},
          {.box = "txt_Cash", .upTo = amount("txt_Balance")}});
    // Browsing: typing computes nothing.
    typeOver("txt_Room", "100");
    EXPECT_EQ(box("txt_Charges")->text(), QString());
    using S = Step;
    play({{{S::Type, "txt_Room", "1500"},
           {{"txt_Charges", "1500"}, {"txt_Net", "1500"}, {"txt_Balance", "1500"}}},
          {{S::Type, "txt_Doctor", "700.25"},
           {{"txt_Charges", "2200.25"}, {"txt_Balance", "2200.25"}}},
          // The box takes two decimals: the third is refused as it is typed.
          {{S::Type, "txt_Medicine", "99.755"},
           {{"txt_Medicine", "99.75"}, {"txt_Charges", "2300"}}},
          {{S::Type, "txt_Advance", "300"}, {{"txt_Net", "2300"}, {"txt_Balance", "2000"}}},
          {{S::Type, "txt_Cash", "2500"}, {{"txt_Cash", "2000"}}},
          // A discount above the charges: a net and a balance below nothing.
          {{S::Type, "txt_Discount", "2400"}, {{"txt_Net", "-100"}, {"txt_Balance", "-400"}}},
          // A total typed over is an input like any other.
          {{S::Type, "txt_Net", "50"},
           {{"txt_Net", "50"}, {"txt_Balance", "-250"}, {"txt_Charges", "2300"}}}});
    messages().answerYes();
    f_->Close();
}

// A computed figure declared without a column is never open to typing and is cleared with the
// record, as the field table's own fields are.
TEST_F(DerivedTotals, AComputedFigureWithoutAColumnStaysDisabledAndClearsWithTheRecord) {
    open({{.box = "txt_Sum", .is = (amount("txt_Room") + amount("txt_Doctor")).rounded(2)}});
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeNew);
    EXPECT_FALSE(box("txt_Sum")->isEnabled());
    typeOver("txt_Room", "120");
    typeOver("txt_Doctor", "30.5");
    EXPECT_EQ(box("txt_Sum")->text(), QStringLiteral("150.5"));
    messages().answerYes();
    f_->Close();
    EXPECT_EQ(f_->FormMode(), DataForm::ModeBrowse);
    EXPECT_EQ(box("txt_Sum")->text(), QString());
    EXPECT_FALSE(box("txt_Sum")->isEnabled());
    f_->Close();
}

} // namespace
