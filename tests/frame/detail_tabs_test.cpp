// A document's declared detail lists and tab pages, proved with a small bill-like window: the
// lists filled with the record by their statements and totalled (a total box that is a field
// keeps its stored figure, the window's own rows move it), emptied with the record; the tab
// pages built from the description, their cells in the tab order after the tab widget, and a
// refusal on a page not shown bringing that page forward.
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The documents of a bill's grid, as the bill lists them.
db::Statement billDocuments(qint64 bill, const char* type) {
    // The left join keeps a detail line whose receipt is gone, with date, amount and remarks null.
    // Ordering by ReceiptID fixes the row positions that the tests read by index.
    return {QStringLiteral("SELECT l.ReceiptID, r.ReceiptDate, r.TotalAmount, r.Remarks FROM "
                           "data_PatientReceiptsDetail l "
                           "LEFT JOIN data_ReceiptsInfo r ON r.ReceiptID = l.ReceiptID WHERE "
                           "l.AdmitID = ? AND l.Type = ? "
                           "ORDER BY l.ReceiptID"),
            {bill, QString::fromLatin1(type)}};
}

class BillForm : public DocumentForm {
public:
    BillForm() : DocumentForm(options(), nullptr) {
        // The boxes are made first because the lists, the fields and the description below all
        // take these pointers.
        txt_Discount = ui::makeLine(this, "txt_Discount", 12);
        txt_TotalReceipts = ui::makeLine(this, "txt_TotalReceipts", 12);
        txt_NetExpenses = ui::makeLine(this, "txt_NetExpenses", 12);
        using frame::LineKind;
        // Both lists share these columns. Their order sets the indexes the tests use: 0 the key, 1
        // the date, 2 the amount, 3 the remarks.
        const QList<frame::LineColumn> columns{
            {.name = "ReceiptID", .caption = "ID", .kind = LineKind::Key},
            {.name = "ReceiptDate",
             .caption = "Date",
             .width = 1250,
             .align = 4,
             .kind = LineKind::Date},
            {.name = "TotalAmount",
             .caption = "Amount",
             .width = 1000,
             .align = 7,
             .kind = LineKind::Amount},
            {.name = "Remarks", .caption = "Remarks", .width = 3000}};
        // The statement is a function of the record's key, so the list can be filled again for
        // each record. It captures nothing and stays valid after the constructor returns.
        GridGRec = detailList({.name = "GridGRec",
                               .columns = columns,
                               .statement = [](qint64 key) { return billDocuments(key, "REC"); },
                               .total = txt_TotalReceipts,
                               .totalColumn = "TotalAmount"});
        GridExp = detailList({.name = "GridExp",
                              .columns = columns,
                              .statement = [](qint64 key) { return billDocuments(key, "EXP"); },
                              .total = txt_NetExpenses,
                              .totalColumn = "TotalAmount"});
        // TotalReceipts is a stored field as well as the total box of GridGRec, so loading a
        // record leaves the stored figure in it. txt_NetExpenses is not listed here and shows
        // whatever its list adds up to.
        setFields({{QStringLiteral("Discount"), txt_Discount, frame::FieldKind::Number},
                   {QStringLiteral("TotalReceipts"), txt_TotalReceipts, frame::FieldKind::Number}});
        SSTab1 = ui::make<QTabWidget>(this, "SSTab1");
        using frame::Cell;
        using frame::Slot;
        // The order of the pages is their tab index, 0 to 2, and the order of cells within them is
        // the tab order; the tests rely on both. Moving a page or a cell means changing their
        // indexes and the expected order.
        describe(
            {.rows = {{{"V.No :", Slot::Number}, {"Date :", Slot::Date}},
                      {Cell::tabs(
                          SSTab1,
                          {Cell::page(QStringLiteral("Services Bill"),
                                      {{{"Discount", txt_Discount}},
                                       {{"Total Receipts", txt_TotalReceipts}}}),
                           Cell::page(QStringLiteral("Income Receipts"), {{Cell(GridGRec)}})
                               .named("Frame5"),
                           Cell::page(QStringLiteral("E&xpense Receipts"),
                                      {{Cell(GridExp)}, {{"Total Expenses", txt_NetExpenses}}})})}},
             .hidden = {Slot::Session}});
    }
    QLineEdit* txt_Discount;
    QLineEdit* txt_TotalReceipts;
    QLineEdit* txt_NetExpenses;
    QTabWidget* SSTab1;
    frame::DetailList* GridGRec;
    frame::DetailList* GridExp;

protected:
    // Static because it runs as an argument to the base constructor, before any member of this
    // class exists.
    static Options options() {
        Options o = Options::forDocument();
        o.tableName = QStringLiteral("data_PatientAdmitInfo");
        o.keyColumn = QStringLiteral("AdmitID");
        o.prerequisites = {QStringLiteral("SessionInfo")};
        Options::Document& d = o.document;
        d.numberColumn = QStringLiteral("AdmitVNo");
        d.numberSeries = QStringLiteral("DISCHARGE");
        d.dateColumn = QStringLiteral("AdmitDate");
        // The condition, the fixed value and the rows inserted by SetUp() must name the same Type,
        // or the form would not find the bill it is tested with.
        d.kindCondition = QStringLiteral("Type = 'DISCHARGE'");
        d.fixedValues = {{QStringLiteral("Type"), QStringLiteral("DISCHARGE")}};
        d.newOnToday = false;
        d.dateLimit = DateNoUpperLimit;
        return o;
    }
    // Each check pairs a condition that must hold with the message for its failure and the box to
    // return to. A discount of 100 passes, 150 is refused.
    QList<frame::Check> saveChecks() override {
        return {{ui::leadingNumber(txt_Discount->text()) <= 100,
                 QStringLiteral("Discount Can't Be Greater Than 100"), txt_Discount}};
    }
};

class DetailTabs : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp() leaves only that function, so it has to be asked for
        // here before the database is used.
        if (HasFatalFailure())
            return;
        day_ = testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 10)});
        // The stored receipts total, 500, differs from the sum of the rows added below, 400.75, so
        // a test can tell which of the two a box shows.
        bill_ = conn().insertReturningId(
            QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, SessionID, "
                           "Type, Discount, "
                           "TotalReceipts) VALUES (1, ?, ?, 'DISCHARGE', 10, 500)"),
            {QDateTime(day_.date, QTime(9, 0)), day_.session}, QStringLiteral("AdmitID"));
        int number = 0;
        // Two receipts of 300.25 and 100.5 make 400.75, and the single expense is 20.
        for (auto [amount, type] :
             {std::pair{300.25, "REC"}, std::pair{100.5, "REC"}, std::pair{20.0, "EXP"}}) {
            const qint64 receipt = conn().insertReturningId(
                QStringLiteral("INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, "
                               "TotalAmount, "
                               "Remarks, Type) VALUES (?, ?, ?, ?, 'ward', ?)"),
                {QDate(2026, 3, 5), ++number, day_.session, amount, QString::fromLatin1(type)},
                QStringLiteral("ReceiptID"));
            // The type is written here as well as on the receipt, and it is this copy that
            // billDocuments() filters on.
            conn().execute(
                QStringLiteral("INSERT INTO data_PatientReceiptsDetail (AdmitID, ReceiptID, Type) "
                               "VALUES (?, ?, ?)"),
                {bill_, receipt, QString::fromLatin1(type)});
        }
        // Made after the rows are in, so the form opens on a complete bill.
        f_ = new BillForm;
        f_->show();
        f_->activateWindow();
        // Qt reports a focus widget only while a window of the application is active, and the
        // refusal test asks for it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f_));
    }
    void TearDown() override {
        // Deleted before the base takes the database down. If SetUp() returned early the pointer
        // is still null and deleting it does nothing.
        delete f_;
        DatabaseTest::TearDown();
    }
    testsupport::WorkingDay day_;
    qint64 bill_ = 0;
    BillForm* f_ = nullptr;
};

TEST_F(DetailTabs, ListsShowTheRecordsRowsWithTheirTotalsAndAFieldKeepsItsStoredFigure) {
    ASSERT_EQ(f_->navigation().currentKey, bill_);
    // rows() counts the heading: two receipts make 3, and a list without lines has 1. Data
    // therefore starts at row 1.
    ASSERT_EQ(f_->GridGRec->rows(), 3);
    EXPECT_EQ(f_->GridGRec->textMatrix(1, 1), QStringLiteral("05-Mar-2026"));
    EXPECT_EQ(f_->GridGRec->textMatrix(2, 2), QStringLiteral("100.50"));
    EXPECT_EQ(f_->GridGRec->keys(QStringLiteral("ReceiptID")).size(), 2);
    // The expenses' total is the list's; the receipts' box is a field: the figure stored.
    EXPECT_EQ(f_->txt_NetExpenses->text(), QStringLiteral("20"));
    // The rows add up to 400.75, so 500 can only be the figure stored with the bill.
    EXPECT_EQ(f_->txt_TotalReceipts->text(), QStringLiteral("500"));
    // Rows of the window's own move the total.
    frame::Line row = f_->GridGRec->lineModel()->blank();
    row.set(QStringLiteral("TotalAmount"), 0.25);
    // Appending is enough to move the box: 300.25 + 100.5 + 0.25 = 401, in place of the stored
    // 500.
    f_->GridGRec->append(row);
    EXPECT_EQ(f_->txt_TotalReceipts->text(), QStringLiteral("401"));
    f_->GridGRec->writeTotal();
    // The heading, two loaded rows and the one appended; writing the total again adds none.
    EXPECT_EQ(f_->GridGRec->rows(), 4);

    // New empties the lists.
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeNew);
    EXPECT_EQ(f_->GridGRec->rows(), 1);
    EXPECT_EQ(f_->GridExp->rows(), 1);
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Close, Qt::LeftButton);
    // Leaving the new record brings the bill back, and its list is filled again: the heading and
    // one expense.
    EXPECT_EQ(f_->GridExp->rows(), 2);
}

TEST_F(DetailTabs, TabPagesStandAsDescribedInTheTabOrderAndARefusalShowsItsPage) {
    ASSERT_EQ(f_->SSTab1->count(), 3);
    EXPECT_EQ(f_->SSTab1->tabText(0), QStringLiteral("Services Bill"));
    EXPECT_EQ(f_->SSTab1->tabText(2), QStringLiteral("E&xpense Receipts"));
    EXPECT_EQ(f_->SSTab1->widget(1)->objectName(), QStringLiteral("Frame5"));
    // isAncestorOf() holds at any depth, so layouts or containers between the page and its cell
    // don't matter.
    EXPECT_TRUE(f_->SSTab1->widget(0)->isAncestorOf(f_->txt_Discount));
    EXPECT_TRUE(f_->SSTab1->widget(1)->isAncestorOf(f_->GridGRec));
    EXPECT_TRUE(f_->SSTab1->widget(2)->isAncestorOf(f_->txt_NetExpenses));
    // The pages' cells follow the tab widget, page by page, before the buttons.
    const QList<QWidget*> order = f_->describedTabOrder();
    const qsizetype tabs = order.indexOf(f_->SSTab1);
    // indexOf() gives -1 for a widget that isn't in the list, and the slice below would then start
    // in the wrong place.
    ASSERT_GE(tabs, 0);
    // Six entries: the tab widget, two boxes of the first page, the list of the second, then the
    // list and total box of the third.
    EXPECT_EQ(order.mid(tabs, 6),
              (QList<QWidget*>{f_->SSTab1, f_->txt_Discount, f_->txt_TotalReceipts, f_->GridGRec,
                               f_->GridExp, f_->txt_NetExpenses}));
    EXPECT_LT(order.indexOf(f_->txt_NetExpenses), order.indexOf(f_->cmd_New));

    // A refusal whose box stands on a page not shown shows that page and puts the focus there.
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Edit, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DataForm::ModeEdit);
    f_->txt_Discount->setText(QStringLiteral("150"));
    // The discount stands on page 0, so leaving page 2 in front means only the refusal can bring
    // page 0 back.
    f_->SSTab1->setCurrentIndex(2);
    // Drops the messages shown so far, so the text read below comes from this click.
    messages().clear();
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), QStringLiteral("Discount Can't Be Greater Than 100"));
    EXPECT_EQ(f_->SSTab1->currentIndex(), 0);
    // A widget on a hidden page can't hold the focus, so this also shows that the page was changed
    // first.
    EXPECT_EQ(QApplication::focusWidget(), f_->txt_Discount);
    messages().answerYes();
    QTest::mouseClick(f_->cmd_Close, Qt::LeftButton);
}

} // namespace
