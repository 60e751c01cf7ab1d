// The report window pattern, driven through a small voucher list between dates.

#include "Keyboard.h"
#include "Mouse.h"
#include "TestDatabase.h"
#include "VoucherListLayout.h"
#include "WorkingDay.h"

#include "frame/MainWindowPort.h"
#include "frame/ReportFilterForm.h"
#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DateTyping.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVector>

#include <gtest/gtest.h>

#include <utility>

namespace {

// A voucher list between dates, with an optional voucher-number filter it may require.
class frm_TestVoucherList : public ReportFilterForm {
public:
    // Only builds the controls. The defaults the tests look at, such as the session, the period,
    // decimal "0" and "Style A", are expected once the window has been shown.
    frm_TestVoucherList() {
        addSessionCombo();
        addBusinessUnitCombo();
        txt_VNo = new QLineEdit;
        txt_VNo->setObjectName(QStringLiteral("txt_VNo"));
        addFilter(QStringLiteral("V.No"), txt_VNo);
        addDatePickers(true);
        addDecimalList();
        addStyleList({QStringLiteral("Style A"), QStringLiteral("Style B")});
    }

    QLineEdit* txt_VNo;
    // The three switches are read when Show runs or a statement is built, not in the constructor,
    // so a test may set them on a window that is already open.
    bool requireVNo = false;
    bool brokenStatement = false;
    bool dateOrder = false;
    // What the window looked like while the layout was taken.
    QString statusWhileBuilding;
    // Starts as true so that a test expecting false can pass only if layout() really ran while the
    // button was disabled.
    bool showEnabledWhileBuilding = true;
    // Counts the calls to layout(). A count of 0 after a click on Show proves that the refusal
    // came before the report was begun.
    int layoutsTaken = 0;

protected:
    QString ReportTitle() const override { return QStringLiteral("Voucher List Report"); }
    // Has no WHERE of its own. The finished statement carries "where 0=0" after this text, so each
    // filter clause can start with AND whether or not another stands before it. The broken form
    // names a table that does not exist, so it fails when the database runs it and not while the
    // text is put together.
    QString baseStatement() const override {
        return brokenStatement
                   ? QStringLiteral("SELECT VoucherNo, VoucherDate, Remarks FROM NoSuchTable")
                   : QStringLiteral("SELECT VoucherNo, VoucherDate, Remarks FROM Voucher");
    }
    // The order of these calls is the order of the placeholders and their bound values: session,
    // business unit, voucher number, with the date bounds after them. A filter without a choice
    // adds neither text nor value, and nor does a number left empty or given as "0". A change of
    // order here changes the SQL and the parameters that the statement test compares by position.
    void addClauses(Statement& s) const override {
        addKeyClause(s, QStringLiteral("SessionID"), dbc_Session);
        addKeyClause(s, QStringLiteral("BusinessUnitID"), dbc_BusinessUnit);
        // The column is text, so it is cast to compare as a number: "7" in the box binds the
        // integer 7.
        addNumberClause(s, QStringLiteral("CAST(VoucherNo AS INTEGER)"), txt_VNo);
    }
    QString dateColumn() const override { return QStringLiteral("VoucherDate"); }
    QString orderBy() const override { return QStringLiteral("ORDER BY VoucherDate, VoucherNo"); }
    // Answering true promises that orderBy() sorts by the date column first. Only then do pieces
    // of the period, read one after the other, give the rows in the same order as the whole.
    bool inDateOrder() const override { return dateOrder; }
    // Called in the middle of Show, which makes it the place to record the status panel and the
    // button: by the time click() returns, both have been put back. The override has to be const,
    // so the cast is needed to write the records. It is legal because the window itself is never
    // created as a const object.
    report::ReportObject layout() const override {
        auto* self = const_cast<frm_TestVoucherList*>(this);
        ++self->layoutsTaken;
        self->statusWhileBuilding = frame::mainWindowPort()->panelText(2);
        self->showEnabledWhileBuilding = cmd_Show->isEnabled();
        return report::ReportLibrary::instance().open(QStringLiteral("VoucherList"));
    }
    // The values go by position: company name, criteria text, then the index chosen in the decimal
    // list, not its text.
    QVariantList parameters() const override {
        return {gCompanyName, CriteriaText(), cbo_Decimal->currentIndex()};
    }
    // Gives the parts of the filters only; CriteriaText() joins them with ", " and puts the period
    // last. The period text starts with a space of its own, hence the two spaces in "Business Unit
    // : Main Hospital,  From: 01-Jan-2026 To 31-Jan-2026". The session narrows the rows but is not
    // named here.
    QStringList criteriaParts() const override {
        QStringList parts;
        if (dbc_BusinessUnit->hasChoice())
            parts << QStringLiteral("Business Unit : ") + dbc_BusinessUnit->currentText();
        if (!txt_VNo->text().isEmpty())
            parts << QStringLiteral(" V.No : ") + txt_VNo->text();
        return parts;
    }
    // Returning false ends Show before layout() is called. The focus is set after the message, so
    // that the user comes back from it to the box that needs filling.
    bool checkFilters() override {
        if (requireVNo && txt_VNo->text().isEmpty()) {
            ui::msgInformation(QStringLiteral("Please Enter a Voucher Number."));
            txt_VNo->setFocus();
            return false;
        }
        return true;
    }
};

// The main window's status panels, as the report window writes them.
class StatusPanels : public frame::MainWindowPort {
public:
    QPixmap desktopPicture(const QString&) const override { return {}; }
    // A panel that was never written reads as an empty string.
    QString panelText(int panel) const override { return panels_.value(panel); }
    void setPanelText(int panel, const QString& text) override { panels_[panel] = text; }
    void setToolbarShown(bool) override {}
    // A window without an entry gets an empty key. A test about rights must therefore enter its
    // window's name before it clicks Show.
    QString rightsKeyOf(const QString& windowName) const override {
        return rightsKeys.value(windowName);
    }

    // The menu key of each window, as the menus give it.
    QHash<QString, QString> rightsKeys;

private:
    QHash<int, QString> panels_;
};

// Gives each test an open voucher list window on a database with two sessions, two business units
// and four vouchers around January 2026. The working date is 31 January 2026 and the session
// starts on 1 January, which makes the window's opening period the whole of January.
class ReportFilterFormTest : public testsupport::DatabaseTest {
protected:
    // The window comes last on purpose: its combos and default dates come from the rows, the
    // globals and the main window port set up before it.
    void SetUp() override {
        DatabaseTest::SetUp();
        // The layout is written to a temporary folder under the file name by which the library
        // finds "VoucherList", the name that layout() opens. Closing the file flushes it before
        // anything reads it.
        QFile f(dir_.filePath(QStringLiteral("rpt_VoucherList.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kVoucherListLayout);
        f.close();
        auto& lib = report::ReportLibrary::instance();
        // The library is one shared instance, so its folders are kept here and put back in
        // TearDown for the tests that follow.
        savedFolders_ = lib.layoutFolders();
        lib.setLayoutFolders({dir_.path()});

        gCompanyName = QStringLiteral("City Care Hospital");
        gSessionFrom = QDate(2026, 1, 1);
        gDailyDate = QDate(2026, 1, 31);
        // The second session gives the session combo another entry to move to. The list puts 2026
        // at index 0 and 2025 at index 1, which the session test relies on.
        testsupport::addSession(conn(), QStringLiteral("2025"), QDate(2025, 1, 1),
                                QDate(2025, 12, 31), false);
        session2026_ = testsupport::addSession(conn(), QStringLiteral("2026"), QDate(2026, 1, 1),
                                               QDate(2026, 12, 31), false);
        // The discontinued unit is there to show that the combo leaves it out.
        conn().execute(
            QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, Discontinue) "
                           "VALUES ('Main Hospital', 0), ('Old Wing', 1)"));
        const qint64 unit =
            conn()
                .scalar(QStringLiteral("SELECT BusinessUnitID FROM gen_BusinessUnitsInfo "
                                       "WHERE BusinessUnitTitle = 'Main Hospital'"))
                .toLongLong();
        struct V {
            const char* no;
            QDate date;
        };
        // Vouchers 2 and 3 lie inside January, while 1 and 4 lie one day before and one day after
        // it. All four carry the 2026 session, even the one of 31 December 2025, so only the date
        // clause can keep 1 and 4 out of a report.
        for (const V& v : {V{"1", QDate(2025, 12, 31)}, V{"2", QDate(2026, 1, 10)},
                           V{"3", QDate(2026, 1, 31)}, V{"4", QDate(2026, 2, 1)}})
            conn().execute(QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate, SessionID, "
                                          "BusinessUnitID, Remarks) VALUES (?, ?, ?, ?, ?)"),
                           {QString::fromLatin1(v.no), v.date, session2026_, unit,
                            QStringLiteral("Voucher ") + QString::fromLatin1(v.no)});

        frame::setMainWindowPort(&main_);
        form_ = new frm_TestVoucherList;
        form_->resize(900, 700);
        form_->show();
    }
    // The window is deleted while the port and the database are still in place, since a window may
    // use both as it goes. The port must then be cleared because it points into this fixture,
    // which is about to be destroyed.
    void TearDown() override {
        delete form_;
        frame::setMainWindowPort(nullptr);
        report::ReportLibrary::instance().setLayoutFolders(savedFolders_);
        DatabaseTest::TearDown();
    }
    // Looks the button up by its object name, so the name must be that of a push button the window
    // has.
    void click(const char* name) {
        QTest::mouseClick(form_->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    QString shownText() const { return form_->CRViewer->rendered().text(); }

    QTemporaryDir dir_;
    QStringList savedFolders_;
    qint64 session2026_ = 0;
    StatusPanels main_;
    // Null until SetUp reaches the window, so the delete in TearDown does nothing if the setup
    // stopped early.
    frm_TestVoucherList* form_ = nullptr;
};

TEST_F(ReportFilterFormTest, FirstActivationSetsTheDefaults) {
    EXPECT_EQ(form_->dbc_Session->currentText(), "2026");
    EXPECT_EQ(form_->dbc_Session->boundId(), session2026_);
    // No unit is chosen by default, although just one is listed. Show without a choice covers all
    // units.
    EXPECT_FALSE(form_->dbc_BusinessUnit->hasChoice());
    EXPECT_GE(form_->dbc_BusinessUnit->findText("Main Hospital"), 0);
    EXPECT_EQ(form_->dbc_BusinessUnit->findText("Old Wing"), -1); // discontinued
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2026, 1, 31));
    EXPECT_EQ(form_->cbo_Decimal->currentText(), "0");
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Style A");
    for (const char* name : {"cmd_Show", "cmd_Close"})
        EXPECT_NE(form_->findChild<QPushButton*>(name), nullptr) << name;
    // The ampersand stands before the w, which makes Alt+W the key for Show. The test of the
    // refused year presses it.
    EXPECT_EQ(form_->cmd_Show->text(), "Sho&w");
    EXPECT_EQ(form_->cmd_Close->text(), "&Close");
}

// After a session closing the current session may start after the working date: the window
// opens on the session's first day, which Show reads, never on a period ending before it starts.
TEST_F(ReportFilterFormTest, ASessionStartingAfterTheWorkingDateOpensOnItsFirstDay) {
    // The window from SetUp has already taken its dates from the old session start, so a new one
    // has to be opened. TearDown deletes the new one.
    delete form_;
    // Sets the later start and keeps the old one for the end of the test. The checks in between
    // are EXPECTs, which do not leave the function, so a failed check still lets the old value be
    // put back.
    const QDate sessionFrom = std::exchange(gSessionFrom, QDate(2026, 2, 1));
    form_ = new frm_TestVoucherList;
    form_->resize(900, 700);
    form_->show();
    EXPECT_EQ(form_->fromDate(), QDate(2026, 2, 1));
    // The working date, 31 January, lies before the session's start, so To is raised to From. The
    // period is the single day 1 February, which holds voucher 4 and leaves out voucher 3 of the
    // day before.
    EXPECT_EQ(form_->toDate(), QDate(2026, 2, 1));
    click("cmd_Show");
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_TRUE(shownText().contains("Voucher 4")) << shownText().toStdString();
    EXPECT_FALSE(shownText().contains("Voucher 3")) << shownText().toStdString();
    gSessionFrom = sessionFrom;
}

TEST_F(ReportFilterFormTest, ShowPutsTheReportWithItsCriteriaInTheViewer) {
    form_->dbc_BusinessUnit->setCurrentIndex(form_->dbc_BusinessUnit->findText("Main Hospital"));
    click("cmd_Show");

    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    // This and the next check read what layout() recorded during Show; the two after them read the
    // state once Show has ended.
    EXPECT_EQ(form_->statusWhileBuilding, "Please Wait While loading Report...");
    EXPECT_FALSE(form_->showEnabledWhileBuilding);
    EXPECT_TRUE(form_->cmd_Show->isEnabled());
    EXPECT_EQ(main_.panelText(2), "Ready...");
    EXPECT_EQ(form_->CriteriaText(),
              "Business Unit : Main Hospital,  From: 01-Jan-2026 To 31-Jan-2026");

    const QString text = shownText();
    EXPECT_TRUE(text.contains("City Care Hospital")) << text.toStdString();
    EXPECT_TRUE(text.contains("Voucher List Report"));
    EXPECT_TRUE(
        text.contains("Criteria:Business Unit : Main Hospital,  From: 01-Jan-2026 To 31-Jan-2026"));
    // Whole days from the first to the last: the day before and the day after stay out.
    EXPECT_TRUE(text.contains("10-Jan-2026"));
    EXPECT_TRUE(text.contains("31-Jan-2026"));
    EXPECT_TRUE(text.contains("Voucher 3"));
    EXPECT_FALSE(text.contains("Voucher 1"));
    EXPECT_FALSE(text.contains("Voucher 4"));
    EXPECT_TRUE(text.contains("Voucher 2"));
}

// The viewer prints and saves as PDF only for a user whose rights on the window's menu item hold
// PRINT: without it both buttons stay disabled and refuse, no dialog opening.
TEST_F(ReportFilterFormTest, TheViewersPrintAndSaveAsPdfNeedTheRightToPrint) {
    // The object name leads to the rights: the port turns it into the menu key "mnuAccCPV", and
    // the rights granted on that key decide.
    form_->setObjectName(QStringLiteral("frm_rpt_VoucherList"));
    main_.rightsKeys.insert(QStringLiteral("frm_rpt_VoucherList"), QStringLiteral("mnuAccCPV"));
    int dialogs = 0;
    // Answers each dialog with Cancel in place of a user and counts it, so that the test never
    // waits and can tell whether a dialog was opened at all.
    ui::ScopedModalHandler counted([&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    });
    testsupport::grantRights(conn(), {QStringLiteral("mnuAccCPV")},
                             QStringLiteral("ADD NEW, EDIT, DELETE"));
    click("cmd_Show");
    ASSERT_GT(form_->CRViewer->pageCount(), 0) << messages().lastText().toStdString();
    EXPECT_FALSE(form_->CRViewer->cmd_Print->isEnabled());
    EXPECT_FALSE(form_->CRViewer->cmd_SaveAsPdf->isEnabled());
    // Called directly, past the disabled buttons, to show that the methods refuse by themselves as
    // well.
    EXPECT_FALSE(form_->CRViewer->printReport());
    EXPECT_FALSE(form_->CRViewer->saveAsPdf());
    EXPECT_EQ(dialogs, 0);

    // The same window is shown again after the new grant: the rights are looked up at each Show
    // and not only when the window opens.
    testsupport::grantRights(conn(), {QStringLiteral("mnuAccCPV")}, testsupport::kAllRights);
    click("cmd_Show");
    EXPECT_TRUE(form_->CRViewer->cmd_Print->isEnabled());
    EXPECT_TRUE(form_->CRViewer->cmd_SaveAsPdf->isEnabled());
    EXPECT_FALSE(form_->CRViewer->saveAsPdf()); // the dialog answered Cancel
    // The one dialog is that of the save just above. The refused calls before it opened none.
    EXPECT_EQ(dialogs, 1);
}

TEST_F(ReportFilterFormTest, TheStatementBindsEveryFilterAndUsesWholeDays) {
    struct Case {
        bool unit;
        QString vno;
        QDate from, to;
        bool emptyFrom;
        QString sql;
        QVariantList params;
    };
    const QString base =
        QStringLiteral("SELECT VoucherNo, VoucherDate, Remarks FROM Voucher where 0=0");
    const QString order = QStringLiteral(" ORDER BY VoucherDate, VoucherNo");
    const QString dates = QStringLiteral(" AND (VoucherDate >= ? AND VoucherDate < ?)");
    // The window opens with session 2026 chosen. Clearing it keeps the session clause out of all
    // the expected statements.
    form_->dbc_Session->clearChoice();
    // The upper bound is the day after To and is itself excluded, so that a time of day on the
    // last day still counts: 5 January alone binds 5 and 6 January, and a period to 31 January
    // binds 1 February. Without a From date there is no date clause. The empty QVariant holds the
    // place of the unit's key, which is known only at run time and is compared with boundId()
    // below.
    const QList<Case> cases = {
        {false, "", {}, {}, true, base + order, {}},
        {false, "0", {}, {}, true, base + order, {}},
        {false,
         "",
         QDate(2026, 1, 5),
         QDate(2026, 1, 5),
         false,
         base + dates + order,
         {QDate(2026, 1, 5), QDate(2026, 1, 6)}},
        {true,
         "7",
         QDate(2026, 1, 1),
         QDate(2026, 1, 31),
         false,
         base + " And (BusinessUnitID = ?) AND CAST(VoucherNo AS INTEGER) = ?" + dates + order,
         {QVariant(), 7LL, QDate(2026, 1, 1), QDate(2026, 2, 1)}},
    };
    for (const Case& c : cases) {
        if (c.unit)
            form_->dbc_BusinessUnit->setCurrentIndex(
                form_->dbc_BusinessUnit->findText("Main Hospital"));
        else
            form_->dbc_BusinessUnit->clearChoice();
        form_->txt_VNo->setText(c.vno);
        if (c.emptyFrom) {
            form_->clearDate(form_->dtp_From);
        } else {
            // From has to be set before To, because a change of From may move To.
            form_->dtp_From->setDate(c.from);
            form_->dtp_To->setDate(c.to);
        }
        const auto s = form_->BuildStatement();
        EXPECT_EQ(s.sql, c.sql);
        // An ASSERT, because the loop below indexes the expected values by the size of the actual
        // ones.
        ASSERT_EQ(s.params.size(), c.params.size()) << s.sql.toStdString();
        for (int i = 0; i < s.params.size(); ++i) {
            if (c.unit && i == 0)
                EXPECT_EQ(s.params[0].toLongLong(), form_->dbc_BusinessUnit->boundId());
            else
                EXPECT_EQ(s.params[i], c.params[i]) << i;
        }
    }
    // No filter set but the dates: the criteria text is the date part alone.
    form_->txt_VNo->clear();
    form_->dbc_BusinessUnit->clearChoice();
    form_->dtp_From->setDate(QDate(2026, 1, 5));
    form_->dtp_To->setDate(QDate(2026, 1, 5));
    // Equal dates are written as one date, not as a period from a day to itself.
    EXPECT_EQ(form_->CriteriaText(), " Date :05-Jan-2026");
    form_->clearDate(form_->dtp_From);
    EXPECT_EQ(form_->CriteriaText(), "");
}

// A window whose rows come in date order reads a long period as pieces of 1, 2, 4 ... days, one
// after the other, which together hold the rows of the whole period in its order, its first and
// last days included; a single day, or a window in another order, is read whole.
TEST_F(ReportFilterFormTest, APeriodInDateOrderIsReadInPiecesOfDaysThatMakeTheWhole) {
    const qint64 unit =
        conn()
            .scalar(QStringLiteral("SELECT MIN(BusinessUnitID) FROM gen_BusinessUnitsInfo"))
            .toLongLong();
    // Two vouchers on each of the 31 days of March make 62 rows, numbered 100a to 130b. With two
    // to a day, the comparison also checks the order by number within a day. None of the vouchers
    // from SetUp falls in March.
    for (int day = 0; day < 31; ++day)
        for (const char* n : {"a", "b"})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO Voucher (VoucherNo, VoucherDate, SessionID, BusinessUnitID, "
                    "Remarks) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("%1%2").arg(100 + day).arg(QLatin1String(n)),
                 QDate(2026, 3, 1).addDays(day), session2026_, unit, QStringLiteral("Piece")});
    form_->dtp_From->setValue(QDate(2026, 3, 1));
    form_->dtp_To->setValue(QDate(2026, 3, 31));
    // An empty list means that the period is to be read whole with BuildStatement(). Here it is
    // empty because the window does not yet claim date order.
    EXPECT_TRUE(form_->BuildStatementsByDays().isEmpty());

    form_->dateOrder = true;
    const QVector<db::Statement> pieces = form_->BuildStatementsByDays();
    // The date bounds are the last two values bound. As the upper one is excluded, the difference
    // between them is the number of days the piece holds.
    const auto days = [](const db::Statement& s) {
        return static_cast<int>(
            s.params.at(s.params.size() - 2).toDate().daysTo(s.params.last().toDate()));
    };
    ASSERT_EQ(pieces.size(), 5);
    QList<int> sizes;
    for (const db::Statement& piece : pieces)
        sizes << days(piece);
    // The pieces start on 1, 2, 4, 8 and 16 March, and 1 + 2 + 4 + 8 + 16 = 31, so the last one
    // ends exactly with the month.
    EXPECT_EQ(sizes, (QList<int>{1, 2, 4, 8, 16}));
    EXPECT_EQ(form_->fromDate(), QDate(2026, 3, 1)); // the pickers' period again
    const auto numbers = [this](const db::Statement& s) {
        QStringList out;
        for (db::RecordSet rs = conn().query(s); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("VoucherNo"));
        return out;
    };
    QStringList read;
    for (const db::Statement& piece : pieces)
        read << numbers(piece);
    const QStringList whole = numbers(form_->BuildStatement());
    EXPECT_EQ(whole.size(), 62);
    // Compares the lists in order, so a row missing, read twice at the seam of two pieces or out
    // of place makes it fail.
    EXPECT_EQ(read, whole);

    click("cmd_Show");
    // 130b is the last row of the last day, so finding it shows that Show read as far as the final
    // piece.
    EXPECT_TRUE(shownText().contains(QStringLiteral("130b")));
    // One day cannot be divided further, so the list is empty even with date order on.
    form_->dtp_To->setValue(QDate(2026, 3, 1));
    EXPECT_TRUE(form_->BuildStatementsByDays().isEmpty());
}

// A From date typed whole into its box, as a clerk types it, is the report's.
TEST_F(ReportFilterFormTest, AFromDateTypedIsTheReports) {
    // Keys and focus only work as for a user in an active window, so the test waits for that
    // before it types.
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    form_->dtp_From->setFocus();
    // Ctrl+A selects the whole date, so the typed text replaces it and does not go into one part
    // of it. Enter then takes the date over.
    testsupport::keyClick(form_->dtp_From, Qt::Key_A, Qt::ControlModifier);
    testsupport::keyClicks(form_->dtp_From, QStringLiteral("15/01/2026"));
    testsupport::keyClick(form_->dtp_From, Qt::Key_Return);
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 15));
    click("cmd_Show");
    EXPECT_TRUE(messages().texts().isEmpty()) << messages().texts().join('/').toStdString();
    // To is still 31 January, so the period holds voucher 3 of that day but no longer voucher 2 of
    // the 10th.
    EXPECT_TRUE(shownText().contains(QStringLiteral("Voucher 3")));
    EXPECT_FALSE(shownText().contains(QStringLiteral("Voucher 2")));
}

// A year typed first over the From date's day is no date: Show by its key (Alt+W), by Tab and
// Enter or by a click on it shows no report of a 20 February 6111 and the From date stays as it
// was, with the focus.
TEST_F(ReportFilterFormTest, AYearTypedFirstIntoTheFromDateIsRefusedAndShowsNothing) {
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    const QDate from = form_->fromDate();
    auto* show = form_->findChild<QPushButton*>(QStringLiteral("cmd_Show"));
    ASSERT_NE(show, nullptr);
    enum class Ends { AltKey, Tab, Click };
    for (const Ends ends : {Ends::AltKey, Ends::Tab, Ends::Click}) {
        SCOPED_TRACE(ends == Ends::AltKey ? "Alt+W" : (ends == Ends::Tab ? "Tab" : "click"));
        // The messages are cleared for each way of leaving the box, so that the exact comparison
        // below means one refusal each time, not none and not two.
        messages().clear();
        form_->dtp_From->setFocus(Qt::TabFocusReason);
        // Taken as day, month and year, the digits 2026111 would fall into 20, 2 and 6111, which
        // is the date that must not be accepted.
        testsupport::keyClicks(form_->dtp_From, QStringLiteral("2026111"));
        if (ends == Ends::AltKey)
            testsupport::keyClick(form_->dtp_From, Qt::Key_W, Qt::AltModifier);
        else if (ends == Ends::Tab)
            testsupport::keyClick(form_->dtp_From, Qt::Key_Tab);
        else
            testsupport::mouseClick(show);
        EXPECT_EQ(messages().texts(),
                  QStringList{ui::DateTyping::refusalText(QStringLiteral("2026111"))});
        EXPECT_EQ(form_->fromDate(), from);
        EXPECT_EQ(QApplication::focusWidget(), form_->dtp_From);
        // The refusal comes in the middle of the click, and the button must not be left looking
        // pressed after it.
        EXPECT_FALSE(show->isDown());
        EXPECT_EQ(form_->CRViewer->pageCount(), 0);
    }
}

TEST_F(ReportFilterFormTest, FromPickerMovesTo) {
    // To follows From when From passes it, so that the period never ends before it starts.
    form_->dtp_From->setDate(QDate(2026, 2, 15)); // after To
    EXPECT_EQ(form_->toDate(), QDate(2026, 2, 15));
    form_->dtp_From->setDate(QDate(2026, 1, 3)); // not after To
    // To does not stay on 15 February, where the step before moved it, but returns to the working
    // date.
    EXPECT_EQ(form_->toDate(), QDate(2026, 1, 31));
    // Clearing From empties To as well, so no period is left with only an end.
    form_->clearDate(form_->dtp_From);
    EXPECT_FALSE(form_->fromDate().isValid());
    EXPECT_FALSE(form_->toDate().isValid());
    form_->dtp_From->setDate(QDate(2026, 1, 2)); // To comes back on the working date
    EXPECT_EQ(form_->toDate(), QDate(2026, 1, 31));
}

TEST_F(ReportFilterFormTest, OnlyTheUsersSessionChoiceMovesTheDates) {
    // Index 1 is session 2025. A choice made by code must leave the dates alone, or code that
    // fills or sets the combo would overwrite them.
    form_->dbc_Session->setCurrentIndex(1); // by code: the dates stay
    EXPECT_EQ(form_->fromDate(), QDate(2026, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2026, 1, 31));

    QApplication::setActiveWindow(form_);
    form_->dbc_Session->setFocus();
    // The combo already stands on 2025, so the user has to leave it and come back for a change to
    // happen. The dates then become the whole of that session, 1 January to 31 December 2025.
    testsupport::keyClick(form_->dbc_Session, Qt::Key_Up);   // the user picks "2026"
    testsupport::keyClick(form_->dbc_Session, Qt::Key_Down); // and back to "2025"
    EXPECT_EQ(form_->dbc_Session->currentText(), "2025");
    EXPECT_EQ(form_->fromDate(), QDate(2025, 1, 1));
    EXPECT_EQ(form_->toDate(), QDate(2025, 12, 31));
}

TEST_F(ReportFilterFormTest, AnEmptyResultKeepsTheReportShownBefore) {
    click("cmd_Show");
    ASSERT_TRUE(shownText().contains("Voucher 2"));
    // Moving From past To takes To along, so the period is the single day 1 March 2027, on which
    // there is no voucher.
    form_->dtp_From->setDate(QDate(2027, 3, 1));
    click("cmd_Show");
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages()[0].text, "No Data Found To Preview Report....");
    EXPECT_EQ(messages().messages()[0].title, "Preview Report");
    EXPECT_EQ(messages().messages()[0].icon, ui::MessageIcon::Information);
    EXPECT_TRUE(shownText().contains("Voucher 2"));
    EXPECT_EQ(main_.panelText(2), "Ready...");
    EXPECT_TRUE(form_->cmd_Show->isEnabled());
}

TEST_F(ReportFilterFormTest, AMissingRequiredFilterRefusesShow) {
    form_->requireVNo = true;
    click("cmd_Show");
    EXPECT_EQ(messages().lastText(), "Please Enter a Voucher Number.");
    // The filter check comes before the layout is taken, so a refused Show leaves no report half
    // begun.
    EXPECT_EQ(form_->layoutsTaken, 0);
    EXPECT_EQ(form_->CRViewer->pageCount(), 0);
    EXPECT_TRUE(form_->cmd_Show->isEnabled());
}

TEST_F(ReportFilterFormTest, ADatabaseErrorIsReportedAndShowComesBack) {
    form_->brokenStatement = true;
    click("cmd_Show");
    ASSERT_EQ(messages().messages().size(), 1);
    EXPECT_EQ(messages().messages()[0].icon, ui::MessageIcon::Critical);
    // The button and the status panel have to be put back on the way out through an error too;
    // otherwise the user could not try again.
    EXPECT_TRUE(form_->cmd_Show->isEnabled());
    EXPECT_EQ(main_.panelText(2), "Ready...");
}

TEST_F(ReportFilterFormTest, ClosingPutsTheDateBackInTheStatusPanel) {
    click("cmd_Show");
    form_->close();
    // The panel shows today's real date, not the working date in gDailyDate. The fixed English
    // locale keeps the expected text the same on any machine.
    EXPECT_EQ(main_.panelText(2), QLocale(QLocale::English, QLocale::UnitedKingdom)
                                      .toString(QDate::currentDate(), "dddd, dd MMMM, yyyy"));
    // The window lets go of its report on closing but is not deleted by it: this line and TearDown
    // still use the object.
    EXPECT_TRUE(form_->CRViewer->ReportSource().isNull());
}

} // namespace
