// The document window pattern, proved with a small sales-like window whose posting writes one
// read-only voucher per document and can be told to fail: prerequisites, New with the proposed
// number, refused saves, a failing posting, Save, Go, the edit lock, Update re-posting into the
// same voucher, Cancel, Delete with its voucher, and two connections numbering at once.
#include "OtherWorkstation.h"
#include "Readability.h"
#include "TestDatabase.h"
#include "WindowDriving.h"
#include "WorkingDay.h"

#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/report/PrintRoutine.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/Make.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

namespace {

// Returns one more than the highest SALES number stored in the session, so gaps stay open: after
// 1, 2 and 7 it gives 8. MAX over no rows is NULL, which makes the first number 1. It takes no
// lock itself; two connections get different numbers only if each calls LockDocumentNumbers first
// and holds its transaction until the insert is committed.
qint64 NextSalesNo(db::Connection& c, qint64 session) {
    const QVariant max = c.scalar(
        QStringLiteral(
            "SELECT MAX(SalesVNo) FROM data_SalesInfo WHERE SessionID = ? AND Type = 'SALES'"),
        {session});
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

// Stores a bare document header behind the form's back, with no lines and no voucher, and returns
// its SalesID, which is not the number passed in. The tests use it both for prepared documents and
// for what another workstation stores. Type is fixed to 'SALES' so that the form's kindCondition
// and NextSalesNo see the row.
qint64 InsertSales(db::Connection& c, qint64 number, qint64 session, const QDate& date,
                   const QString& remarks) {
    return c.insertReturningId(QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, "
                                              "SessionID, Type, Remarks, TotalAmount) "
                                              "VALUES (?, ?, ?, 'SALES', ?, 0)"),
                               {number, date, session, remarks}, QStringLiteral("SalesID"));
}

// Writes one read-only voucher of the document's total; a document that has its voucher already
// is re-posted into it.
class FakePosting : public DocumentPosting {
public:
    // Makes post and DeleteVoucher return false before they run any statement. AddVoucher looks at
    // refusal and otherSaves first, so those act even while this is set.
    bool fail = false;
    QString refusal;         // refuses the save with this text, as the ledger's checks do
    bool otherSaves = false; // another workstation stores a document while this one posts
    bool AddVoucher(db::Connection& c, qint64 id) override {
        // Thrown rather than returned as false because the form tells the two apart: false brings
        // its own "Error Found Posting..." message, while the exception's text is shown as it
        // stands.
        if (!refusal.isEmpty())
            throw db::SaveRefused(refusal);
        // The document being posted already has its key, so this row gets a higher SalesID, and
        // number 20 puts it last. A form that showed the newest document after a save would land
        // here instead of on its own.
        if (otherSaves)
            InsertSales(c, 20, gCurrentSessionID, gDailyDate, QStringLiteral("other workstation"));
        return post(c, id);
    }
    bool UpdateVoucher(db::Connection& c, qint64 id) override { return post(c, id); }
    // Whether the main window was usable while the last posting and the last delete ran.
    std::optional<bool> mainUsableAtPost;
    // Both start empty, so comparing with optional<bool>(false) proves that the posting ran as
    // well as that the window was disabled.
    std::optional<bool> mainUsableAtDelete;
    // Reads the voucher's key from the document's own row, so it has to run while that row still
    // exists. The window state is noted before the fail test, so a failing delete records it too.
    // If the document has no voucher the key is NULL, both deletes match nothing and the result is
    // still true.
    bool DeleteVoucher(db::Connection& c, qint64 id) override {
        mainUsableAtDelete = ui::mainWindow() && ui::mainWindow()->isEnabled();
        if (fail)
            return false;
        const QVariant v = c.scalar(
            QStringLiteral("SELECT AccountVoucherID FROM data_SalesInfo WHERE SalesID = ?"), {id});
        c.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"), {v});
        c.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {v});
        return true;
    }

private:
    // Serves both AddVoucher and UpdateVoucher. Whether a voucher is created or reused depends on
    // the document's AccountVoucherID and not on which of the two was called, so posting a
    // document twice cannot give it a second voucher.
    bool post(db::Connection& c, qint64 id) {
        mainUsableAtPost = ui::mainWindow() && ui::mainWindow()->isEnabled();
        if (fail)
            return false;
        // The total is summed from the stored lines, so the lines have to be written before the
        // posting is called. Lines of 2 at 10 and 3 at 5 give 35.
        db::RecordSet doc =
            c.query(QStringLiteral("SELECT SalesVNo, SalesDate, SessionID, AccountVoucherID, "
                                   "(SELECT SUM(Quantity * UnitRate) FROM data_SalesDetail d "
                                   "WHERE d.SalesID = s.SalesID) AS Total FROM data_SalesInfo s "
                                   "WHERE SalesID = ?"),
                    {id});
        // Zero is taken as "no voucher yet"; a row from InsertSales, which leaves the column
        // unset, goes down the creating branch.
        qint64 voucher = doc.integer(QStringLiteral("AccountVoucherID"));
        if (voucher == 0) {
            voucher = c.insertReturningId(
                QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate, SessionID, ReadOnly) "
                               "VALUES (?, ?, ?, 1)"),
                {QStringLiteral("JV-%1").arg(doc.integer(QStringLiteral("SalesVNo"))),
                 doc.date(QStringLiteral("SalesDate")), doc.integer(QStringLiteral("SessionID"))},
                QStringLiteral("VoucherID"));
            // This link is what a later post and DeleteVoucher go by. Without it an update would
            // create another voucher and a delete would leave the first one behind.
            c.execute(
                QStringLiteral("UPDATE data_SalesInfo SET AccountVoucherID = ? WHERE SalesID = ?"),
                {voucher, id});
        } else {
            c.execute(QStringLiteral("UPDATE Voucher SET VoucherDate = ? WHERE VoucherID = ?"),
                      {doc.date(QStringLiteral("SalesDate")), voucher});
        }
        // The detail is removed and written anew, so a voucher has exactly one detail row however
        // often it is posted, and a test may read its Amount as a single value.
        c.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"), {voucher});
        c.execute(QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, "
                                 "DrOrCr) VALUES (?, 1, ?, 'Dr')"),
                  {voucher, doc.value(QStringLiteral("Total")).toDouble()});
        return true;
    }
};

// The smallest window that exercises DocumentForm: one header field, three line entries and a
// computed amount. The overrides hand control to the test, through the FakePosting it shares, the
// stale number and the list of recorded prints.
class SalesForm : public DocumentForm {
public:
    // The base is built from opts() before any member of this class exists, which is why opts() is
    // static and the fields are made and registered only afterwards. The posting is borrowed and
    // must outlive the window.
    explicit SalesForm(FakePosting* posting) : DocumentForm(opts(), nullptr), fake_(posting) {
        txt_Remarks = ui::make<QLineEdit>(this, "txt_Remarks");
        setFields({{QStringLiteral("Remarks"), txt_Remarks}});
        txt_Product = ui::make<QLineEdit>(this, "txt_Product");
        txt_Qty = ui::make<QLineEdit>(this, "txt_Qty");
        txt_Rate = ui::make<QLineEdit>(this, "txt_Rate");
        setLineEntries({{.column = "ProductID", .field = txt_Product},
                        {.column = "Quantity", .field = txt_Qty},
                        {.column = "UnitRate", .field = txt_Rate}});
        describe({.rows = {{{"Remarks", txt_Remarks}}}});
    }
    using DocumentForm::linePrintStatement;
    QLineEdit* txt_Remarks;
    QLineEdit* txt_Product = nullptr;
    QLineEdit* txt_Qty = nullptr;
    QLineEdit* txt_Rate = nullptr;
    // The next number the save takes is this stale one, once: a workstation that numbered
    // without the series' lock.
    qint64 staleNumber = 0;
    // What the print step was asked to print: the key and the number shown then.
    QList<std::pair<qint64, QString>> printed;

protected:
    // Describes the table, the numbering, the posting and the line columns to the base class. The
    // column names must match data_SalesInfo and data_SalesDetail, because the tests read the same
    // tables with SQL of their own.
    static Options opts() {
        Options o = Options::forDocument();
        o.tableName = QStringLiteral("data_SalesInfo");
        o.keyColumn = QStringLiteral("SalesID");
        o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("Accounts")};
        o.print.afterUpdate = false;
        Options::Document& d = o.document;
        d.numberColumn = QStringLiteral("SalesVNo");
        d.remarksPrefix = QStringLiteral("SV.No. ");
        d.numberSeries = QStringLiteral("SALES");
        d.dateColumn = QStringLiteral("SalesDate");
        // Must agree with the Type in fixedValues below: the condition picks the documents the
        // window browses, the fixed value marks the ones it saves. If they differed, a saved
        // document would not be among those shown.
        d.kindCondition = QStringLiteral("Type = 'SALES'");
        d.fixedValues = {{QStringLiteral("Type"), QStringLiteral("SALES")},
                         {QStringLiteral("TotalAmount"), 0}};
        // With the daily date at 10 March 2026, a document dated 11 March is refused on saving.
        d.dateLimit = DateUpToDailyDate;
        d.newOnToday = false;
        // The word turns up in the messages the tests expect when a posting or its deletion fails,
        // as in "Error Found Posting Sales Account Voucher Transaction....".
        d.postingAddKind = d.postingUpdateKind = d.postingDeleteKind = QStringLiteral("Sales");
        d.lineTable = QStringLiteral("data_SalesDetail");
        d.lineOrder = QStringLiteral("SalesDetailID");
        using frame::LineKind;
        // Amount alone is marked as not stored: completeLine works it out from the other columns,
        // and the tests insert lines with only ProductID, Quantity and UnitRate.
        d.lines = {{.name = "ProductID", .caption = "ItemID", .kind = LineKind::Key},
                   {.name = "Quantity",
                    .caption = "Qty",
                    .width = 660,
                    .align = 7,
                    .kind = LineKind::Quantity},
                   {.name = "UnitRate",
                    .caption = "Rate",
                    .width = 810,
                    .align = 7,
                    .kind = LineKind::Amount},
                   {.name = "Amount",
                    .caption = "Amount",
                    .width = 1125,
                    .align = 7,
                    .kind = LineKind::Amount,
                    .stored = false}};
        return o;
    }
    // Puts the default remark into the new document; with the prefix from opts() and the proposed
    // number 8 it reads "SV.No. 8".
    void startNew() override { txt_Remarks->setText(defaultRemarks()); }
    // Fills the unstored Amount from the two entered values, so a quantity of 2 at a rate of 10
    // shows 20.
    void completeLine(frame::Line& line) override {
        line.set("Amount", line.number("Quantity") * line.number("UnitRate"));
    }
    // Hands out staleNumber only inside a transaction, so a number asked for outside one leaves it
    // unused. The exchange sets it back to 0, and the next attempt of the same save gets a real
    // number from the base class; otherwise the retry would meet the unique index again.
    qint64 nextNumber(db::Connection& c, qint64 session) override {
        if (c.inTransaction() && staleNumber > 0)
            return std::exchange(staleNumber, 0);
        return DocumentForm::nextNumber(c, session);
    }
    // Notes what would be printed and returns no job, so a test can check the document's key and
    // number without a printer.
    std::optional<report::PrintJob> printJob() override {
        printed.append({currentKey(), txt_VNo->text()});
        return std::nullopt;
    }
    // The form receives ownership of what is returned here, while the test must keep its
    // FakePosting to set flags and read results. A small forwarding object is therefore given
    // away, and it holds only a plain pointer to the shared one.
    std::unique_ptr<DocumentPosting> createPosting() override {
        struct Forward : DocumentPosting {
            FakePosting* f;
            bool AddVoucher(db::Connection& c, qint64 id) override { return f->AddVoucher(c, id); }
            bool UpdateVoucher(db::Connection& c, qint64 id) override {
                return f->UpdateVoucher(c, id);
            }
            bool DeleteVoucher(db::Connection& c, qint64 id) override {
                return f->DeleteVoucher(c, id);
            }
        };
        auto p = std::make_unique<Forward>();
        p->f = fake_;
        return p;
    }
    // Empty or non-numeric text converts to 0, so one comparison catches a missing value, a zero
    // and a negative one. Each check names the field that the refusal is about; the tests expect
    // the focus on txt_Product when the product is missing.
    QList<frame::Check> lineChecks() override {
        using frame::Check;
        return {Check{txt_Product->text().toLongLong() > 0,
                      QStringLiteral(" Product Title is Missing"), txt_Product}
                    .critical(),
                Check{txt_Qty->text().toDouble() > 0, QStringLiteral("Product Quantity is Missing"),
                      txt_Qty}
                    .emptied()};
    }

private:
    // Not owned; it points at the fixture's posting_.
    FakePosting* fake_;
};

// Gives each test an open working day on 10 March 2026, an account to post to and one FakePosting
// shared with the window. A test deletes the window it opened before it ends, because the window
// points into the fixture.
class DocumentFormTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this test the
        // code below would go on to use a connection that may not be there.
        if (HasFatalFailure())
            return;
        // Leaves the session opened on the next line as the only one, so the documents of a test
        // cannot fall into an earlier session.
        conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
        session_ = testsupport::openWorkingDay(conn(), {.date = QDate(2026, 3, 10)}).session;
        // The form lists Accounts among its prerequisites, and post writes its detail to account
        // 1. The row is added only if the table is empty.
        if (conn().scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts")).toInt() == 0)
            conn().execute(QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle) VALUES (1, 'Cash')"));
        // The flag is global and one test ends with it set to true, so it is reset here to keep
        // the edit lock independent of the order of tests.
        gModifyBackDateVouchers = false;
    }
    // Returns a shown window that the caller must delete. EXPECT is used because the fatal ASSERT
    // macros cannot be used in a function that returns a value.
    SalesForm* open() {
        auto* f = new SalesForm(&posting_);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Types a line and presses the add button, so the line goes through lineChecks like a user's.
    // A refused line stays in the entry fields and does not reach the grid.
    void line(SalesForm* f, const char* product, const char* qty, const char* rate) {
        f->txt_Product->setText(QLatin1String(product));
        f->txt_Qty->setText(QLatin1String(qty));
        f->txt_Rate->setText(QLatin1String(rate));
        QTest::mouseClick(f->cmd_AddEntry, Qt::LeftButton);
    }
    // Reads any single integer, not just a COUNT; one test uses it to fetch a stored SalesVNo. The
    // 0 is the default handed to scalar.
    int count(const QString& sql, const QVariantList& p = {}) {
        return conn().scalar(sql, p, 0).toInt();
    }
    QString status(SalesForm* f) { return f->stb_Message->currentMessage(); }
    qint64 session_ = 0;
    FakePosting posting_;
};

// A save disables the main window until it has shown the document it wrote; a delete leaves it
// usable, as the document windows' descriptions have it.
TEST_F(DocumentFormTest, ASaveDisablesTheMainWindowADeleteDoesNot) {
    QWidget mainWindow;
    // The widget is never shown, but isEnabled() is true for a new widget, so the posting can tell
    // a disabled main window from a usable one.
    ui::setMainWindow(&mainWindow);
    SalesForm* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    line(f, "5", "2", "10");
    // The same button starts a new document and then saves it: it reads "&Save" while one is being
    // entered. The first click above was New, this one saves.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    EXPECT_EQ(posting_.mainUsableAtPost, std::optional<bool>(false));
    EXPECT_TRUE(mainWindow.isEnabled());
    // Answers are queued before the action that asks, since the question comes up inside the
    // click.
    messages().answerYes();
    QTest::mouseClick(f->cmd_Delete, Qt::LeftButton);
    EXPECT_EQ(posting_.mainUsableAtDelete, std::optional<bool>(true));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 0);
    // The registered window is a local of this test, so the pointer has to be withdrawn before it
    // goes out of scope.
    ui::setMainWindow(nullptr);
    delete f;
}

// Removes the session that SetUp opened, so the window finds its first prerequisite missing when
// it is shown.
TEST_F(DocumentFormTest, MissingPrerequisiteClosesTheWindow) {
    conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
    // A QPointer turns null if the window deletes itself, which keeps the checks below and the
    // final delete valid in either case.
    QPointer<SalesForm> f = new SalesForm(&posting_);
    f->show();
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session."));
    EXPECT_TRUE(messages().messages().last().title.isEmpty() ||
                messages().messages().last().title == ui::productName());
    QCoreApplication::processEvents();
    // Deferred deletions are not reliably carried out by processEvents when no event loop is
    // running, so they are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull() || !f->isVisible());
    if (f) {
        EXPECT_FALSE(f->loaded());
    }
    delete f.data();
}

TEST_F(DocumentFormTest, NewRefusedSavesFailingPostingAndSave) {
    for (qint64 n : {1, 2, 7})
        InsertSales(conn(), n, session_, gDailyDate, QString());
    SalesForm* f = open();
    // The window opens on the last document, and the gap between 2 and 7 does not count: number 7
    // is record 3 of 3.
    EXPECT_EQ(status(f), QStringLiteral("Record:3/3"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("7"));

    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("8")); // after 1, 2 and 7
    EXPECT_FALSE(f->txt_VNo->isEnabled());
    EXPECT_FALSE(f->dbc_Session->isEnabled());
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("SV.No. 8"));
    // The unsaved document is already counted, as the fourth of four.
    EXPECT_EQ(status(f), QStringLiteral("Record:4/4"));
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Save"));

    // Refused saves: message, title, focus, nothing written.
    struct Case {
        QDate date;
        bool addLine;
        QString text;
        QString title;
    };
    // The order matters. The empty document must be tried before a line exists; the second case
    // adds the line and the third finds it still there.
    const Case cases[] = {
        {QDate(2026, 3, 10), false,
         QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."),
         QStringLiteral("Saving Validation")},
        {QDate(2026, 3, 11), true, QStringLiteral("Entry Date Can't Greater then Current Date..."),
         QStringLiteral("Date Missing")},
        {QDate(2025, 12, 31), true,
         QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."),
         QStringLiteral("Date Missing")},
    };
    for (const Case& c : cases) {
        f->dtp_Date->setDate(c.date);
        // The grid's row count includes a heading row, so fewer than 2 rows means no line yet.
        if (c.addLine && f->Grid->rows() < 2)
            line(f, "5", "2", "10");
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastWords(), c.text);
        EXPECT_EQ(messages().messages().last().title, c.title);
        // A date refused names itself and the bound it passes, and what to type instead.
        if (c.title == QLatin1String("Date Missing")) {
            // The message is a headline, a line break and then the explanation; this takes
            // everything after the first break.
            const QString why = messages().lastText().section(QLatin1Char('\n'), 1);
            EXPECT_TRUE(
                why.startsWith(QStringLiteral("The date %1 is ").arg(ui::formatDate(c.date))))
                << why.toStdString();
            EXPECT_TRUE(why.contains(QStringLiteral("\nType a date "))) << why.toStdString();
        }
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    }
    EXPECT_EQ(QApplication::focusWidget(), f->dtp_Date);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 3);

    // Line check and taking a line back.
    line(f, "", "1", "1");
    EXPECT_EQ(messages().lastText(), QStringLiteral(" Product Title is Missing"));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_Product);
    // The refused line's quantity and rate are still in the fields, so a stored line may not be
    // taken back over them until ClearEntry has run.
    f->txt_Product->setText(QStringLiteral("6"));
    emit f->Grid->cellDoubleClicked(0, 1);
    EXPECT_EQ(messages().lastText(), QStringLiteral("First Clear the above entry...."));
    f->ClearEntry();
    line(f, "6", "1", "4");
    ASSERT_EQ(f->Grid->rows(), 3);
    // The signal counts lines from 0 without the heading, so row 1 is the second line, product 6.
    // Taking it back moves it out of the grid into the entry fields, and the rows drop from 3 to
    // 2.
    emit f->Grid->cellDoubleClicked(1, 1);
    EXPECT_EQ(f->txt_Product->text(), QStringLiteral("6"));
    EXPECT_EQ(f->Grid->rows(), 2);
    f->ClearEntry();

    // A failing posting writes nothing and keeps the entry; the main window is usable.
    QWidget mainWindow;
    ui::setMainWindow(&mainWindow);
    f->dtp_Date->setDate(gDailyDate);
    posting_.fail = true;
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Error Found Posting Sales Account Voucher Transaction...."));
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(f->Grid->rows(), 2);
    // The posting gets the key of a header already inserted, so finding only the 3 prepared
    // documents and no lines shows that the whole save was rolled back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);

    // A refusal of the ledger's checks is shown in its own words; nothing is written either.
    posting_.fail = false;
    posting_.refusal = QStringLiteral("Sorry, the voucher cannot be saved:\nunbalanced");
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(), posting_.refusal);
    EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Critical);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeNew);
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 3);
    posting_.refusal.clear();

    // Another workstation stored number 8 meanwhile: the save takes 9.
    InsertSales(conn(), 8, session_, gDailyDate, QString());
    posting_.fail = false;
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ui::setMainWindow(nullptr);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("9"));
    EXPECT_EQ(status(f), QStringLiteral("Record:5/5"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE SalesVNo = 9")), 1);
    // Just one line is stored: product 5. Product 6 was taken back from the grid and cleared, and
    // the failed saves left nothing.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail d JOIN data_SalesInfo s ON s.SalesID = "
                  "d.SalesID WHERE s.SalesVNo = 9")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE ReadOnly = 1")), 1);
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    delete f;
}

// The activation that returns from a message box (the stand-in takes it and gives it back as a
// real box does) leaves the focus on the field the refusal named, in entry and in browse mode.
TEST_F(DocumentFormTest, FocusAfterARefusalStaysOnTheNamedField) {
    InsertSales(conn(), 1, session_, gDailyDate, QString());
    messages().setTakesActivation(true);
    SalesForm* f = open();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Waits up to two seconds for the window to become active again, then runs what is still
    // queued, so the focus is looked at only after everything triggered by the activation has
    // happened.
    const auto settle = [f] {
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->isActiveWindow(); }, 2000));
        testsupport::runPendingEvents();
    };
    struct Case {
        std::function<void()> act;
        QString message;
        QWidget* focus;
    };
    // The actions run later, one after another on the same entry. The first needs an empty grid;
    // the second adds the line and leaves the wrong date; the third is refused at the add button,
    // before any save looks at that date.
    const Case cases[] = {
        {[&] { QTest::mouseClick(f->cmd_New, Qt::LeftButton); },
         QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."), f->txt_Product},
        {[&] {
             line(f, "5", "2", "10");
             f->dtp_Date->setDate(QDate(2026, 3, 11));
             QTest::mouseClick(f->cmd_New, Qt::LeftButton);
         },
         QStringLiteral("Entry Date Can't Greater then Current Date..."), f->dtp_Date},
        {[&] { line(f, "", "1", "1"); }, QStringLiteral(" Product Title is Missing"),
         f->txt_Product},
    };
    // The cases all assume a document being entered, so New has to come before the loop.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    settle();
    for (const Case& c : cases) {
        c.act();
        settle();
        EXPECT_EQ(messages().lastWords(), c.message);
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message.toStdString();
    }
    messages().answerYes();
    f->Close();
    settle();
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    // Browsing: a number that is not one goes back to the number box.
    f->txt_VNo->setText(QStringLiteral("x"));
    QTest::mouseClick(f->cmd_GO, Qt::LeftButton);
    settle();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Voucher No..."));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_VNo);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 1);
    delete f;
}

// Browsing, the header's fields take no typing yet read clearly: dark text on a light base.
TEST_F(DocumentFormTest, HeaderFieldsReadClearlyWhileBrowsing) {
    InsertSales(conn(), 1, session_, gDailyDate, QStringLiteral("Ward 3 supplies"));
    SalesForm* f = open();
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    // The element type is spelled out because the two fields are of different classes and a plain
    // braced list could not settle on one.
    for (QWidget* field : std::initializer_list<QWidget*>{f->txt_Remarks, f->dtp_Date}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
        const DrawnText drawn = drawnText(field);
        EXPECT_GE(drawn.contrast, 4.5) << field->objectName().toStdString();
        EXPECT_GE(drawn.baseLuminance, 0.6) << field->objectName().toStdString();
    }
    // A button of the header keeps its disabled look.
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_FALSE(f->cmd_GO->isEnabled());
    EXPECT_NE(f->cmd_GO->palette().color(QPalette::Disabled, QPalette::ButtonText),
              f->cmd_GO->palette().color(QPalette::Active, QPalette::ButtonText));
    messages().answerYes();
    f->Close();
    delete f;
}

TEST_F(DocumentFormTest, GoEditLockUpdateCancelAndDelete) {
    // Document 1 lies nine days before the daily date and has neither lines nor voucher; document
    // 2 is dated today and gets a line worth 20 and its voucher.
    InsertSales(conn(), 1, session_, QDate(2026, 3, 1), QStringLiteral("old day"));
    const qint64 today = InsertSales(conn(), 2, session_, gDailyDate, QStringLiteral("today"));
    conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                  "UnitRate) VALUES (?, 5, 2, 10)"),
                   {today});
    ASSERT_TRUE(posting_.AddVoucher(conn(), today));
    SalesForm* f = open();

    // Go: a bad number, an unknown one, then the back-dated document, locked.
    for (const char* bad : {"0", "abc"}) {
        // Zero is a number but not a voucher number, so it is refused with the same words as text.
        f->txt_VNo->setText(QLatin1String(bad));
        f->Go();
        EXPECT_EQ(messages().lastText(), QStringLiteral("Invalid Voucher No..."));
    }
    f->txt_VNo->setText(QStringLiteral("44"));
    f->Go();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Sorry.. Voucher No Not Found..."));
    EXPECT_EQ(QApplication::focusWidget(), f->txt_VNo);
    f->txt_VNo->setText(QStringLiteral("1"));
    f->Go();
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("old day"));
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    gModifyBackDateVouchers = true;
    // Setting the flag does not touch the buttons by itself; moving shows the document again, and
    // the lock is then judged anew.
    f->MoveFirst();
    EXPECT_TRUE(f->cmd_Edit->isEnabled());
    gModifyBackDateVouchers = false;
    f->MoveLast();
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("today"));
    EXPECT_TRUE(f->cmd_Edit->isEnabled());

    // Edit, Cancel answered No then Yes: the saved document comes back.
    messages().answerYes();
    f->Edit();
    EXPECT_TRUE(messages().messages().last().title.isEmpty() ||
                messages().messages().last().title == ui::productName());
    EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&Update"));
    f->txt_Remarks->setText(QStringLiteral("typed"));
    messages().answerNo();
    f->Close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Cancel the Current Voucher???"));
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Voucher Cancellation"));
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeEdit);
    // This is the widget's own close(), as from the window's title bar, and not the form's
    // Close(), which cancels the entry. While a document is being edited the window refuses to go.
    f->close();
    EXPECT_EQ(messages().lastText(), QStringLiteral("Current Entry Must be Save or Cancel ? "));
    messages().answerYes();
    f->Close();
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("today"));

    // Update replaces the lines and re-posts into the same voucher.
    const qint64 voucher =
        conn()
            .scalar(QStringLiteral("SELECT AccountVoucherID FROM data_SalesInfo WHERE SalesID = ?"),
                    {today})
            .toLongLong();
    messages().answerYes();
    f->Edit();
    // The new line joins the stored one: 2 x 10 + 3 x 5 = 35, the amount expected in the voucher.
    // The grid then has 3 rows, the heading and two lines.
    line(f, "6", "3", "5");
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    EXPECT_EQ(f->Grid->rows(), 3);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {today}),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT Amount FROM VoucherDetails WHERE VoucherID = ?"),
                          {voucher})
                  .toDouble(),
              35.0);

    // An update of a document whose lines another workstation changed meanwhile is refused,
    // the entry kept; Cancel shows the document as stored, and an edit from there goes through.
    messages().answerYes();
    f->Edit();
    // Changes both lines after Edit has read them. Finding two lines with quantity 4 after the
    // refusal shows that the update neither replaced nor removed them.
    conn().execute(QStringLiteral("UPDATE data_SalesDetail SET Quantity = 4 WHERE SalesID = ?"),
                   {today});
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Record Was Changed On Another Workstation Since It Was Shown, "
                             "So Your Change Was Not Saved. Please Cancel, Look At It Again And "
                             "Enter Your Change Once More."));
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeEdit);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ? AND "
                                   "Quantity = 4"),
                    {today}),
              2);
    messages().answerYes();
    f->Close();
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    EXPECT_EQ(f->navigation().currentKey, today);
    messages().answerYes();
    // This edit starts from the document as now stored, so the same Update that was refused before
    // goes through.
    f->Edit();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();

    // An update of a document deleted meanwhile writes nothing and keeps the entry; Cancel then
    // shows the nearest document.
    messages().answerYes();
    f->Edit();
    // Only the document and its lines are removed; its voucher stays in the table, which is why
    // the check after the last delete leaves that voucher out.
    conn().execute(QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ?"), {today});
    conn().execute(QStringLiteral("DELETE FROM data_SalesInfo WHERE SalesID = ?"), {today});
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_EQ(
        messages().lastText(),
        QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."));
    // An update that wrote its lines without noticing the missing header would leave some behind
    // here.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail")), 0);
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeEdit);
    messages().answerYes();
    f->Close();
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("old day"));

    // Delete: a failing posting keeps it; then the only document goes with its voucher.
    const qint64 old = f->navigation().currentKey;
    ASSERT_TRUE(posting_.AddVoucher(conn(), old));
    // Document 1 is dated 1 March, so without this flag it could not be deleted. MoveFirst shows
    // it again with the lock lifted.
    gModifyBackDateVouchers = true;
    f->MoveFirst();
    // The question is answered Yes, so the delete gets as far as the posting, and it is the
    // posting's failure that keeps the document.
    posting_.fail = true;
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("Can't Delte Sales Related Account Voucher..."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 1);
    posting_.fail = false;
    messages().answerNo();
    f->Delete();
    EXPECT_EQ(messages().messages().last().title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 1);
    messages().answerYes();
    f->Delete();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo")), 0);
    // The voucher left over from the document deleted behind the form's back is excluded, so a
    // count of 0 means that the voucher of the document just deleted is gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID <> ?"), {voucher}),
              0);
    EXPECT_EQ(status(f), QStringLiteral("Record:0/0"));
    EXPECT_TRUE(f->cmd_New->isEnabled());
    EXPECT_FALSE(f->cmd_Edit->isEnabled());
    EXPECT_FALSE(f->cmd_Delete->isEnabled());
    EXPECT_FALSE(f->cmd_Print->isEnabled());
    EXPECT_FALSE(f->cmd_Next->isEnabled());
    EXPECT_EQ(messages().unansweredQuestions(), 0);
    delete f;
}

// After Save the window shows and prints the document it saved, by its key, although another
// workstation took the proposed number before and saved a newer document during the save; the
// number shown is the one stored.
// Whatever another workstation changes of the document between Edit and Update refuses the
// update, nothing of it written: a column the window does not show, an amount by a
// ten-thousandth, the row's last column, a line's rate by a ten-thousandth. A document it locked
// meanwhile (dated another day while back dates may not be changed) is refused in the lock's own
// words, before its changed date counts as any other change.
TEST_F(DocumentFormTest, AnyStoredColumnChangedMeanwhileRefusesTheUpdate) {
    const qint64 id = InsertSales(conn(), 1, session_, gDailyDate, QStringLiteral("stored"));
    conn().execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, Quantity, "
                                  "UnitRate) VALUES (?, 5, 2, 10)"),
                   {id});
    ASSERT_TRUE(posting_.AddVoucher(conn(), id));
    // A condition that is never true returns no rows but still the columns, so the last column can
    // be named without knowing the table's layout.
    db::RecordSet columns =
        conn().query(QStringLiteral("SELECT * FROM data_SalesInfo WHERE 1 = 0"));
    const QString last = columns.fieldName(columns.fieldCount() - 1); // an integer column
    const struct {
        const char* name;
        QString sql;
        QVariantList values;
        QString told;
    } cases[] = {
        {"a column not shown",
         QStringLiteral("UPDATE data_SalesInfo SET CustomerName = 'Walk-in' WHERE SalesID = ?"),
         {id},
         testsupport::kChangedElsewhere},
        {"an amount by a ten-thousandth",
         QStringLiteral("UPDATE data_SalesInfo SET TotalAmount = 0.0001 WHERE SalesID = ?"),
         {id},
         testsupport::kChangedElsewhere},
        {"the row's last column",
         QStringLiteral("UPDATE data_SalesInfo SET %1 = 7 WHERE SalesID = ?").arg(last),
         {id},
         testsupport::kChangedElsewhere},
        {"a line's rate by a ten-thousandth",
         QStringLiteral("UPDATE data_SalesDetail SET UnitRate = 10.0001 WHERE SalesID = ?"),
         {id},
         testsupport::kChangedElsewhere},
        {"dated another day",
         QStringLiteral("UPDATE data_SalesInfo SET SalesDate = ? WHERE SalesID = ?"),
         {gDailyDate.addDays(-1), id},
         QStringLiteral("This Record is Locked, So it Can't Be Changed...")},
    };
    SalesForm* f = open();
    ASSERT_EQ(f->navigation().currentKey, id);
    // Each change stays stored. Cancel and the next Edit read it as the new state, so every case
    // is refused for its own change alone. The dated case has to come last: it moves the document
    // to the day before, and the lock would then refuse a further Edit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages().answerYes();
        f->Edit();
        ASSERT_EQ(f->FormMode(), DocumentForm::ModeEdit);
        f->txt_Remarks->setText(QStringLiteral("mine"));
        conn().execute(c.sql, c.values);
        // Drops the question asked by Edit, so the last text can only come from the save.
        messages().clear();
        QTest::mouseClick(f->cmd_New, Qt::LeftButton);
        EXPECT_EQ(messages().lastText(), c.told);
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeEdit);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE Remarks = 'mine'")), 0);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM data_SalesDetail WHERE SalesID = ?"), {id}),
            1);
        messages().answerYes();
        f->Close();
        EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    }
    delete f;
}

// Number 1 is proposed, then taken elsewhere, so the save stores 2. While it posts, a document
// numbered 20 is added with a higher key. Only a form that goes by the key of its own document
// ends on number 2 with the remark "mine".
TEST_F(DocumentFormTest, SaveShowsAndPrintsItsOwnDocument) {
    SalesForm* f = open();
    f->chk_AutoPrint->setChecked(true);
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->txt_VNo->text(), QStringLiteral("1"));
    f->txt_Remarks->setText(QStringLiteral("mine"));
    line(f, "5", "1", "10");
    InsertSales(conn(), 1, session_, gDailyDate, QStringLiteral("first elsewhere"));
    posting_.otherSaves = true;
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);

    const qint64 mine =
        conn()
            .scalar(QStringLiteral("SELECT SalesID FROM data_SalesInfo WHERE Remarks = 'mine'"))
            .toLongLong();
    ASSERT_GT(mine, 0);
    // Checks that the set-up worked: if this were the newest document, a form that simply moved to
    // the last one would pass too.
    ASSERT_LT(
        mine,
        conn().scalar(QStringLiteral("SELECT MAX(SalesID) FROM data_SalesInfo")).toLongLong());
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    EXPECT_EQ(f->navigation().currentKey, mine);
    EXPECT_EQ(f->txt_Remarks->text(), QStringLiteral("mine"));
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    // Here count returns the stored number itself, 2, not a number of rows.
    EXPECT_EQ(
        count(QStringLiteral("SELECT SalesVNo FROM data_SalesInfo WHERE SalesID = ?"), {mine}), 2);
    EXPECT_EQ(f->Grid->rows(), 2);
    ASSERT_EQ(f->printed.size(), 1);
    // The print step must see the number stored, 2, and not the proposed 1 the window showed
    // before the save.
    EXPECT_EQ(f->printed.first(), std::make_pair(mine, QStringLiteral("2")));
    delete f;
}

// A print of the document's lines: each stored line with its header's session title, date and
// number and the columns asked for, a header column over a bound value, in the order asked.
TEST_F(DocumentFormTest, APrintOfTheLinesReadsEachLineBesideItsHeader) {
    SalesForm* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    f->txt_Remarks->setText(QStringLiteral("mine"));
    line(f, "5", "2", "10");
    line(f, "7", "1", "3");
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    // The question mark in the header expression is filled by the one entry in values, so the
    // remark "mine" comes out as "mine *". Sorting by product downwards puts 7 before 5, the
    // reverse of the order of entry.
    const db::Statement s = f->linePrintStatement(
        {.header = {QStringLiteral("COALESCE(h.Remarks, '') || CAST(? AS VARCHAR(20)) AS Remarks")},
         .lines = {QStringLiteral("d.ProductID"), QStringLiteral("d.Quantity")},
         .values = {QStringLiteral(" *")},
         .order = QStringLiteral("d.ProductID DESC")});
    const QString session =
        conn()
            .scalar(QStringLiteral("SELECT SessionTitle FROM SessionInfo WHERE SessionID = ?"),
                    {session_})
            .toString();
    QStringList printed;
    db::RecordSet rows = conn().query(s.sql, s.params);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        printed << QStringList{rows.text(QStringLiteral("SessionTitle")),
                               rows.text(QStringLiteral("SalesVNo")),
                               rows.text(QStringLiteral("Remarks")),
                               rows.text(QStringLiteral("ProductID")),
                               QString::number(rows.number(QStringLiteral("Quantity")))}
                       .join(QLatin1Char('|'));
    EXPECT_EQ(printed, (QStringList{session + "|1|mine *|7|1", session + "|1|mine *|5|2"}));
    EXPECT_TRUE(rows.hasField(QStringLiteral("SalesDate")));
    delete f;
}

// A save whose number was stored first by a workstation that numbered without the lock: the
// unique index refuses it, the save takes a number once more and succeeds without a message.
TEST_F(DocumentFormTest, ASaveThatLosesTheRaceTakesANumberOnceMore) {
    SalesForm* f = open();
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    line(f, "5", "2", "10");
    InsertSales(conn(), 1, session_, gDailyDate, QStringLiteral("elsewhere"));
    // Without this the save would find number 1 taken and quietly choose 2. The stale number makes
    // its first attempt store 1 again and meet the unique index.
    f->staleNumber = 1;
    QTest::mouseClick(f->cmd_New, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty())
        << messages().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->FormMode(), DocumentForm::ModeBrowse);
    EXPECT_EQ(f->txt_VNo->text(), QStringLiteral("2"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM data_SalesInfo WHERE SalesVNo = 1")), 1);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM data_SalesDetail d JOIN data_SalesInfo s ON s.SalesID = "
                  "d.SalesID WHERE s.SalesVNo = 2")),
              1);
    // One voucher in all shows that the failed attempt left nothing behind and that the repeated
    // one posted once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    delete f;
}

// Two connections saving one kind in one session at once store different numbers: the second
// waits at the numbering lock until the first has committed.
TEST_F(DocumentFormTest, TwoConnectionsNumberingAtOnce) {
    db::Transaction tx(conn());
    // The lock has to come before the number is read: two connections that both read the highest
    // number first would arrive at the same next one.
    LockDocumentNumbers(conn(), QStringLiteral("data_SalesInfo"), QStringLiteral("SALES"),
                        session_);
    const qint64 first = NextSalesNo(conn(), session_);
    InsertSales(conn(), first, session_, gDailyDate, QString());

    // Written by the other workstation's work and read by the test, hence atomic. It stays 0 until
    // that side has committed.
    std::atomic<qint64> second{0};
    testsupport::OtherWorkstation other(conn().settings(), [&](db::Connection& c) {
        db::Transaction t(c);
        LockDocumentNumbers(c, QStringLiteral("data_SalesInfo"), QStringLiteral("SALES"), session_);
        const qint64 n = NextSalesNo(c, session_);
        InsertSales(c, n, session_, gDailyDate, QString());
        t.commit();
        second = n;
    });
    // Gives the other connection time to reach the lock. If the lock did not hold it back, it
    // would normally have finished by then.
    QThread::msleep(400);
    EXPECT_FALSE(other.done()); // still waiting at the lock
    tx.commit();
    // Joining has to wait until after the commit: the other side cannot finish while this
    // transaction holds the lock, and the test would wait for it without end.
    const QString error = other.join();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.load(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT SalesVNo) FROM data_SalesInfo")), 2);
}

} // namespace
