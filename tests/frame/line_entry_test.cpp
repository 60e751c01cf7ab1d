// A document's lines entered through its line-entry row, proved with a journal-voucher-like
// window: the row described with the window's own controls, a code box and its combo feeding one
// account, a side and a remark kept for the next line, the document's remark for an empty one,
// Enter in the last field adding the line, the debit and credit totals from the model, taking a
// line back and deleting one, and the lines stored and read back by name.
#include "Keyboard.h"
#include "TestDatabase.h"

#include "frame/DocumentForm.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using frame::Line;
using frame::LineKind;

// Splits the lines between the two totals. Only the exact text Dr counts as debit; the credit
// total negates this test, so a line with another or an empty side falls on the credit side and no
// line is in both.
bool Debit(const Line& l) {
    return l.text("DrOrCr") == QLatin1String("Dr");
}

// The voucher window under test. Its constructor ties controls to columns, and the overrides below
// supply what a journal needs: the combo's accounts, starting remarks, the next number, the line
// checks and the filling in of an empty remark.
class JournalForm : public DocumentForm {
public:
    // The controls are made first because the calls after them take the pointers by value; a
    // pointer handed over before its control exists would be indeterminate.
    JournalForm() : DocumentForm(opts(), nullptr) {
        txt_RemarksMaster = ui::make<QLineEdit>(this, "txt_RemarksMaster");
        setFields({{QStringLiteral("Remarks"), txt_RemarksMaster}});
        txt_AccountNo = ui::make<QLineEdit>(this, "txt_AccountNo");
        dbc_AccountTitle = ui::make<ui::DataCombo>(this, "dbc_AccountTitle");
        lbl_Balance = ui::make<QLabel>(this, "lbl_Balance", QStringLiteral("Balance"));
        txt_Amount = ui::make<QLineEdit>(this, "txt_Amount");
        Cbo_DrorCr = ui::make<QComboBox>(this, "Cbo_DrorCr");
        Cbo_DrorCr->addItems({QStringLiteral("Dr"), QStringLiteral("Cr")});
        txt_RemarksDetail = ui::make<QLineEdit>(this, "txt_RemarksDetail");
        txt_NetAmount = ui::make<QLineEdit>(this, "txt_NetAmount");
        txt_NetCredit = ui::make<QLineEdit>(this, "txt_NetCredit");
        // The number box and the title combo name one account; the combo's choice is the line's.
        connect(txt_AccountNo, &QLineEdit::textEdited, this,
                [this](const QString& t) { dbc_AccountTitle->setBoundText(t.trimmed()); });
        // The way back from the combo to the number box. setText does not emit textEdited, which
        // comes from the user's typing alone, so the two connections cannot chase each other.
        connect(dbc_AccountTitle, &ui::DataCombo::choiceChanged, this, [this] {
            // While a number is half typed, say 54 of 540001, no account matches; the box must
            // then keep the digits typed so far.
            if (dbc_AccountTitle->hasChoice())
                txt_AccountNo->setText(dbc_AccountTitle->BoundText());
        });
        // AccountNo is listed for both the number box and the combo, and a line taken back must
        // show in both. The kept fields outlive adding a line and ClearEntry; with marksBusy off,
        // what they hold does not stop a line from being taken back.
        setLineEntries(
            {{.column = "AccountNo", .field = txt_AccountNo},
             {.column = "AccountNo", .field = dbc_AccountTitle},
             {.column = "AccountTitle", .field = dbc_AccountTitle},
             {.column = "Amount", .field = txt_Amount},
             {.column = "DrOrCr", .field = Cbo_DrorCr, .kept = true, .marksBusy = false},
             {.column = "Remarks", .field = txt_RemarksDetail, .kept = true, .marksBusy = false}});
        // Each box sums Amount over the lines its test accepts. A Dr line of 33.33 and a Cr line
        // of 33.33 thus give 33.33 in each box, not a net of zero.
        setLineTotals({{.box = txt_NetAmount, .column = "Amount", .which = Debit},
                       {.box = txt_NetCredit, .column = "Amount", .which = [](const Line& l) {
                            return !Debit(l);
                        }}});
        describe({.rows = {{{"Remrarks :", txt_RemarksMaster}},
                           {frame::Cell(frame::Slot::LineEntry)},
                           {frame::Cell(frame::Slot::Lines)},
                           {{"Total Debit :", txt_NetAmount}, {"Total Credit :", txt_NetCredit}}},
                  .lineEntry = {{"Acc. No.", txt_AccountNo},
                                {"Accountt Title", dbc_AccountTitle},
                                {lbl_Balance},
                                {"Amount", txt_Amount},
                                {"Dr / Cr", Cbo_DrorCr},
                                {"Remarks", txt_RemarksDetail}}});
    }
    QLineEdit* txt_RemarksMaster;
    QLineEdit* txt_AccountNo;
    ui::DataCombo* dbc_AccountTitle;
    QLabel* lbl_Balance;
    QLineEdit* txt_Amount;
    QComboBox* Cbo_DrorCr;
    QLineEdit* txt_RemarksDetail;
    QLineEdit* txt_NetAmount;
    QLineEdit* txt_NetCredit;
    // What the window's own totals saw: the lines' debit total when they last changed.
    double seenDebit = -1;

    using DocumentForm::deleteLine;
    using DocumentForm::lines;

protected:
    // Static because it runs while the base class is being constructed, before this window's own
    // members exist.
    static Options opts() {
        Options o = Options::forDocument();
        o.tableName = QStringLiteral("Voucher");
        o.keyColumn = QStringLiteral("VoucherID");
        o.prerequisites = {QStringLiteral("SessionInfo"), QStringLiteral("Accounts")};
        o.print.afterUpdate = false;
        Options::Document& d = o.document;
        d.numberColumn = QStringLiteral("VoucherNo");
        d.numberPrefix = QStringLiteral("JV-");
        // The prefix is joined with the bare number: voucher 1 is stored as JV-1, while its
        // default remark reads JV.No. 1.
        d.remarksPrefix = QStringLiteral("JV.No. ");
        d.dateColumn = QStringLiteral("VoucherDate");
        // Must agree with numberPrefix and with the pattern in nextNumber, or the window would
        // number one set of vouchers and show another.
        d.kindCondition = QStringLiteral("VoucherNo LIKE 'JV-%'");
        d.lineTable = QStringLiteral("VoucherDetails");
        // Ordering by the detail key brings the lines back in the order they were stored, which
        // the read-back at the end of the long test relies on.
        d.lineOrder = QStringLiteral("VoucherDetailID");
        // The order here is the order of the grid's columns: 0 is the account number, 1 the title,
        // 4 the remark. The title is looked up from AccountNo, so that key has to be among the
        // columns.
        d.lines = {{.name = "AccountNo",
                    .caption = "Acc. No.",
                    .width = 1155,
                    .align = 4,
                    .kind = LineKind::Key},
                   {.name = "AccountTitle",
                    .caption = "Account Title",
                    .width = 5310,
                    .shows = {.entry = frame::Lookup::DetailAccounts, .key = "AccountNo"}},
                   {.name = "Amount",
                    .caption = "Amount",
                    .width = 1215,
                    .align = 7,
                    .kind = LineKind::Amount},
                   {.name = "DrOrCr", .caption = "Dr/Cr", .width = 780, .align = 4},
                   {.name = "Remarks", .caption = "Remarks", .width = 5000}};
        return o;
    }
    // Offers accounts of nature Detail alone, showing the title and binding the number. An account
    // inserted after the fill stays unknown to the combo until it is filled again.
    void fillCombos() override {
        dbc_AccountTitle->fill(
            db::current(),
            QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE AccountNature = "
                           "'Detail' ORDER BY AccountTitle"),
            {}, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    }
    // The header's and the line's remark start alike. As the line's remark is kept, this one text
    // serves line after line until the user changes it.
    void startNew() override {
        txt_RemarksMaster->setText(defaultRemarks());
        txt_RemarksDetail->setText(defaultRemarks());
    }
    // SUBSTR counts from 1, so position 4 skips the three characters of JV-. The cast makes 10
    // rank above 9, which a comparison of texts would not. With no voucher in the session MAX is
    // null, which comes to 0, and the first number is 1.
    qint64 nextNumber(db::Connection& c, qint64 session) override {
        return c.scalar(
                    QStringLiteral("SELECT MAX(CAST(SUBSTR(VoucherNo, 4) AS INTEGER)) FROM Voucher "
                                   "WHERE SessionID = ? AND VoucherNo LIKE 'JV-%'"),
                    {session}, 0)
                   .toLongLong() +
               1;
    }
    // The order matters: the first failed check gives the message and its control takes the focus.
    // All conditions are worked out while the list is built, so the search for a duplicate runs
    // even when no account is chosen.
    QList<frame::Check> lineChecks() override {
        using frame::Check;
        return {Check{dbc_AccountTitle->hasChoice(), QStringLiteral("Account Title is Missing..."),
                      dbc_AccountTitle}
                    .critical(),
                {txt_Amount->text().toDouble() > 0, QStringLiteral("Account Amount is Missing..."),
                 txt_Amount},
                {lines()->find(QStringLiteral("AccountNo"), dbc_AccountTitle->boundId()) < 0,
                 QStringLiteral("This Account Name Transiction has Been Already Entered..."),
                 dbc_AccountTitle}};
    }
    // Runs on a line that has passed the checks, before it shows in the grid. A remark typed by
    // the user is left as it is.
    void completeLine(Line& line) override {
        if (line.text("Remarks").isEmpty())
            line.set("Remarks", defaultRemarks());
    }
    // Records the model's debit total at each change of the lines. The starting -1 cannot be
    // mistaken for a total of 0, so a call that never came would show.
    void recomputeTotals() override { seenDebit = lines()->total(QStringLiteral("Amount"), Debit); }
};

// Gives each test a fresh window over one current session and two detail accounts, with helpers to
// type a line and to read a grid cell.
class LineEntryTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // asked for here before the database is used.
        if (HasFatalFailure())
            return;
        // A voucher starts on today's date: the session runs around it.
        const QDate today = QDate::currentDate();
        // Existing sessions go first, leaving the one inserted next as the sole current session.
        conn().execute(QStringLiteral("DELETE FROM SessionInfo"));
        session_ = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, CurrentSession) "
                "VALUES ('Current', ?, ?, 1)"),
            {today.addDays(-30), today.addDays(30)}, QStringLiteral("SessionID"));
        for (auto [no, title] :
             {std::pair{150001, "Cash in Hand"}, std::pair{540001, "Rent Expense"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO Accounts (AccountNo, AccountTitle, AccountNature) VALUES (?, ?, "
                    "'Detail')"),
                {no, QString::fromLatin1(title)});
        // The globals repeat the inserted session's key and dates and are set before the window is
        // made, so window and table agree from the start.
        gCurrentSessionID = session_;
        gSessionFrom = today.addDays(-30);
        gSessionTo = today.addDays(30);
        gDailyDate = today;
        f_ = new JournalForm;
        f_->show();
        f_->activateWindow();
        // The tests ask QApplication for the focus widget, which is null as long as no window of
        // the application is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f_));
    }
    // The window goes before the base class takes down the database it works on.
    void TearDown() override {
        delete f_;
        DatabaseTest::TearDown();
    }
    // Types a line into the entry row; Enter in the remark adds it.
    void type(const char* account, const char* amount, const char* side,
              const char* remark = nullptr) {
        f_->txt_AccountNo->setFocus();
        // Typed key by key because the combo follows textEdited, which setText would not emit. An
        // empty account types nothing and leaves the combo without a choice. Keys add to what the
        // box holds, so the row should be empty beforehand.
        testsupport::keyClicks(f_->txt_AccountNo, QLatin1String(account));
        f_->txt_Amount->setText(QLatin1String(amount));
        f_->Cbo_DrorCr->setCurrentText(QLatin1String(side));
        // A null remark leaves the kept one standing, while an empty string clears the box, so
        // that completeLine has something to fill.
        if (remark)
            f_->txt_RemarksDetail->setText(QLatin1String(remark));
        f_->txt_RemarksDetail->setFocus();
        testsupport::keyClick(f_->txt_RemarksDetail, Qt::Key_Return);
    }
    // Row 0 is the grid's heading, so the first line is row 1.
    QString cell(int row, int col) const { return f_->Grid->textMatrix(row, col); }

    qint64 session_ = 0;
    JournalForm* f_ = nullptr;
};

TEST_F(LineEntryTest, TheDescribedRowStandsCaptionOverFieldInItsTabOrder) {
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    auto* row = f_->findChild<QWidget*>(QStringLiteral("fra_Entry"));
    ASSERT_NE(row, nullptr);
    // Each caption names its field and stands over it; the balance label sits among them.
    for (QWidget* field :
         std::initializer_list<QWidget*>{f_->txt_AccountNo, f_->dbc_AccountTitle, f_->txt_Amount,
                                         f_->Cbo_DrorCr, f_->txt_RemarksDetail}) {
        // Stays null when no label has the field as its buddy, which the assertion below reports
        // with the field's name.
        QLabel* caption = nullptr;
        for (QLabel* l : row->findChildren<QLabel*>())
            if (l->buddy() == field)
                caption = l;
        ASSERT_NE(caption, nullptr) << field->objectName().toStdString();
        // Both points are mapped to the window, since positions within different parents could not
        // be compared.
        EXPECT_LT(caption->mapTo(f_, QPoint()).y(), field->mapTo(f_, QPoint()).y());
        EXPECT_TRUE(row->isAncestorOf(field));
    }
    EXPECT_TRUE(row->isAncestorOf(f_->lbl_Balance));
    EXPECT_LT(f_->lbl_Balance->mapTo(f_, QPoint()).x(), f_->txt_Amount->mapTo(f_, QPoint()).x());
    // Tab goes through the row, Add and Clear, then on to the grid.
    QWidget* expected[] = {
        f_->txt_AccountNo,     f_->dbc_AccountTitle, f_->txt_Amount,     f_->Cbo_DrorCr,
        f_->txt_RemarksDetail, f_->cmd_AddEntry,     f_->cmd_ClearEntry, f_->Grid};
    f_->txt_AccountNo->setFocus();
    // Focus is checked before each Tab, so a wrong stop is reported under the name of the control
    // expected there.
    for (QWidget* w : expected) {
        EXPECT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
        testsupport::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    messages().answerYes();
    f_->Close();
}

TEST_F(LineEntryTest, LinesEnteredTotalledTakenBackDeletedAndStoredByName) {
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    ASSERT_EQ(f_->FormMode(), DocumentForm::ModeNew);
    EXPECT_EQ(f_->txt_RemarksDetail->text(), QStringLiteral("JV.No. 1"));
    EXPECT_EQ(f_->txt_NetAmount->text(), QString()); // a new document's totals stay empty

    // The line check refuses first; nothing is added.
    type("", "5", "Dr");
    EXPECT_EQ(messages().lastText(), QStringLiteral("Account Title is Missing..."));
    EXPECT_EQ(QApplication::focusWidget(), f_->dbc_AccountTitle);
    EXPECT_EQ(f_->lines()->count(), 0);
    // The refused entry is still in the row; it is cleared so that the next line starts from an
    // empty one.
    f_->ClearEntry();

    // Enter in the remark adds the line: the combo's account, its title as shown, the side.
    type("540001", "33.333", "Dr");
    ASSERT_EQ(f_->lines()->count(), 1);
    EXPECT_EQ(cell(1, 0), QStringLiteral("540001"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Rent Expense"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("JV.No. 1"));
    // The account and amount are cleared; the side and the remark stay for the next line.
    EXPECT_TRUE(f_->txt_AccountNo->text().isEmpty());
    EXPECT_FALSE(f_->dbc_AccountTitle->hasChoice());
    EXPECT_TRUE(f_->txt_Amount->text().isEmpty());
    EXPECT_EQ(f_->Cbo_DrorCr->currentText(), QStringLiteral("Dr"));
    EXPECT_EQ(f_->txt_RemarksDetail->text(), QStringLiteral("JV.No. 1"));
    EXPECT_EQ(QApplication::focusWidget(), f_->txt_AccountNo);

    // An empty remark takes the document's; the totals run per side, rounded at every line.
    type("150001", "33.33", "Cr", "");
    EXPECT_EQ(cell(2, 4), QStringLiteral("JV.No. 1"));
    // The debit line was entered as 33.333 and counts as 33.33.
    EXPECT_EQ(f_->txt_NetAmount->text(), QStringLiteral("33.33"));
    EXPECT_EQ(f_->txt_NetCredit->text(), QStringLiteral("33.33"));
    EXPECT_DOUBLE_EQ(f_->seenDebit, 33.33);
    // One account, one line.
    type("150001", "1", "Cr", "again");
    EXPECT_EQ(messages().lastText(),
              QStringLiteral("This Account Name Transiction has Been Already Entered..."));
    // The refused line leaves the model as it was, though its entry, remark included, still stands
    // in the row.
    EXPECT_EQ(f_->lines()->count(), 2);
    f_->ClearEntry();
    EXPECT_EQ(f_->txt_RemarksDetail->text(), QStringLiteral("again")); // Clear keeps the remark too

    // A line is taken back only into an empty row: the side and the remark do not count.
    f_->txt_Amount->setText(QStringLiteral("7"));
    // The signal counts lines from 0 without the heading, unlike cell: row 1 here is the second
    // line, account 150001, which cell reads at row 2.
    emit f_->Grid->cellDoubleClicked(1, 1);
    EXPECT_EQ(messages().lastText(), QStringLiteral("First Clear the above entry...."));
    EXPECT_EQ(f_->lines()->count(), 2);
    f_->ClearEntry();
    emit f_->Grid->cellDoubleClicked(1, 1);
    EXPECT_EQ(f_->lines()->count(), 1);
    EXPECT_EQ(f_->txt_AccountNo->text(), QStringLiteral("150001"));
    EXPECT_EQ(f_->dbc_AccountTitle->BoundText(), QStringLiteral("150001"));
    EXPECT_EQ(f_->dbc_AccountTitle->currentText(), QStringLiteral("Cash in Hand"));
    EXPECT_EQ(f_->txt_Amount->text(), QStringLiteral("33.33"));
    EXPECT_EQ(f_->Cbo_DrorCr->currentText(), QStringLiteral("Cr"));
    // The line's own remark replaces the kept text "again".
    EXPECT_EQ(f_->txt_RemarksDetail->text(), QStringLiteral("JV.No. 1"));
    // With its one credit line gone the total reads 0, not empty as on a new document.
    EXPECT_EQ(f_->txt_NetCredit->text(), QStringLiteral("0"));
    // Added back with another amount; then a third line, deleted again.
    f_->txt_Amount->setText(QStringLiteral("33.333"));
    QTest::mouseClick(f_->cmd_AddEntry, Qt::LeftButton);
    EXPECT_EQ(f_->txt_NetCredit->text(), QStringLiteral("33.33"));
    conn().execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountNature) VALUES (150002, "
        "'Bank', 'Detail')"));
    // The combo was filled before this account existed; without a new fill, typing 150002 would
    // find no account and the line would be refused.
    f_->dbc_AccountTitle->fill(
        conn(),
        QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts ORDER BY AccountTitle"), {},
        QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    type("150002", "10", "Dr", "deleted");
    // 33.33 and 10 make 43.33; the unrounded amounts would make 43.333.
    EXPECT_EQ(f_->txt_NetAmount->text(), QStringLiteral("43.33"));
    // Lines are counted from 0 here as well, so 2 is the third line, the one just added.
    f_->deleteLine(2);
    EXPECT_EQ(f_->lines()->count(), 2);
    EXPECT_EQ(f_->txt_NetAmount->text(), QStringLiteral("33.33"));

    // Saved by name into the line table; shown again with the titles of the stored accounts.
    QTest::mouseClick(f_->cmd_New, Qt::LeftButton);
    // In New mode the New button saves; success shows as the return to browsing, and a refusal's
    // message is printed if the assertion fails.
    ASSERT_EQ(f_->FormMode(), DocumentForm::ModeBrowse) << messages().lastText().toStdString();
    db::RecordSet stored = conn().query(
        QStringLiteral("SELECT d.AccountNo, d.Amount, d.DrOrCr, d.Remarks FROM VoucherDetails d "
                       "JOIN Voucher v ON v.VoucherID = "
                       "d.VoucherID WHERE v.VoucherNo = 'JV-1' ORDER BY d.VoucherDetailID"));
    ASSERT_EQ(stored.recordCount(), 2);
    EXPECT_EQ(stored.integer(QStringLiteral("AccountNo")), 540001);
    // Rounding touches the totals alone: the amount is stored as typed.
    EXPECT_DOUBLE_EQ(stored.value(QStringLiteral("Amount")).toDouble(), 33.333);
    EXPECT_EQ(stored.text(QStringLiteral("DrOrCr")), QStringLiteral("Dr"));
    stored.moveNext();
    EXPECT_EQ(stored.integer(QStringLiteral("AccountNo")), 150001);
    EXPECT_EQ(stored.text(QStringLiteral("DrOrCr")), QStringLiteral("Cr"));
    EXPECT_EQ(stored.text(QStringLiteral("Remarks")), QStringLiteral("JV.No. 1"));
    // The heading and two lines.
    EXPECT_EQ(f_->Grid->rows(), 3);
    EXPECT_EQ(cell(2, 1), QStringLiteral("Cash in Hand"));
    EXPECT_EQ(f_->txt_NetAmount->text(), QStringLiteral("33.33"));
    EXPECT_EQ(f_->txt_NetCredit->text(), QStringLiteral("33.33"));
    // While browsing a double-click takes nothing back.
    emit f_->Grid->cellDoubleClicked(0, 1);
    // The entry row is not the reason here: both lines stay because the document is not being
    // edited.
    EXPECT_EQ(f_->lines()->count(), 2);
}

} // namespace
