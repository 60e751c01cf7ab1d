/*
 * Prepares the database and the global settings for tests that drive opening balance windows, and
 * clears those windows away afterwards. SetUp builds on the ledger fixture's sessions and points
 * the globals at the current one, so it has to finish before a test opens a window. Tests then
 * seed accounts and balances, show a window, answer its search lists through a handler and read
 * back either the stored row or the text of the open reports. TearDown deletes the windows before
 * the base fixture is taken down.
 */
#include "OpeningFixture.h"

#include "frame/Settings.h"
#include "platform/db/RecordSet.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/searchlist/SearchListDialog.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

void OpeningTest::SetUp() {
    LedgerTest::SetUp();
    if (HasFatalFailure())
        return;
    // session2 has its id only once LedgerTest::SetUp has run, so the globals come after it. The
    // session dates must agree with those stored for that session.
    gCurrentSessionID = session2;
    // The spaces around the title are deliberate test data: the print test expects "Opening
    // Balances Of 2024 - 2025" with the padding gone.
    gSessionTitle = QStringLiteral("  2024 - 2025 ");
    gSessionFrom = QDate(2024, 7, 1);
    gSessionTo = QDate(2025, 6, 30);
    gDailyDate = QDate(2024, 8, 15);
    gCashAccount = 110001;
    gCompanyName = QStringLiteral("Medivane Test Hospital");
    gLetterHeadFooter = QStringLiteral("Test footer line");
}

void OpeningTest::TearDown() {
    closeReportViewers();
    // Deleting one window may destroy others. A QPointer turns null when its widget goes, and
    // deleting null does nothing, so no window is deleted twice. Windows with a parent are skipped
    // because the parent deletes them.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent())
            windows << QPointer<QWidget>(w);
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
    LedgerTest::TearDown();
}

void OpeningTest::addNamedAccount(qint64 accountNo, const QString& title, bool discontinued,
                                  bool general) {
    // The level follows the nature, 2 for General and 3 for Detail, and the parent is fixed at
    // 110000.
    conn().execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                                  "AccountNature, ParentAccount, AccountLevel, ReadOnly, "
                                  "Discontinue, ThroughSystemOnly) "
                                  "VALUES (?, ?, 'ASSESTS', ?, 110000, ?, 0, ?, 0)"),
                   {accountNo, title,
                    general ? QStringLiteral("General") : QStringLiteral("Detail"), general ? 2 : 3,
                    discontinued ? 1 : 0});
}

void OpeningTest::addTestAccounts() {
    addNamedAccount(110002, QStringLiteral("Alpha Bank"));
    addNamedAccount(110003, QStringLiteral("Beta Store"));
    addNamedAccount(110004, QStringLiteral("Gamma Fund"));
}

void OpeningTest::addBalance(int sessionId, qint64 accountNo, double openingBal, double drAmount,
                             double crAmount) {
    // The three amounts are stored exactly as given, while setOpening derives the sides from the
    // sign. This allows any combination to be set up.
    conn().execute(QStringLiteral("INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, "
                                  "DrAmount, CrAmount) VALUES (?, ?, ?, ?, ?)"),
                   {sessionId, accountNo, openingBal, drAmount, crAmount});
}

OpeningTest::Stored OpeningTest::stored(int sessionId, qint64 accountNo) {
    db::RecordSet r =
        conn().query(QStringLiteral("SELECT OpeningBal, DrAmount, CrAmount FROM SessionBalances "
                                    "WHERE SessionID = ? AND AccountNo = ?"),
                     {sessionId, accountNo});
    Stored s;
    // A missing row returns with exists false and zero amounts, so a test must look at exists to
    // tell it from a row whose opening is 0.
    if (r.isEmpty())
        return s;
    s.exists = true;
    s.openingBal = r.number(QStringLiteral("OpeningBal"));
    s.drAmount = r.number(QStringLiteral("DrAmount"));
    s.crAmount = r.number(QStringLiteral("CrAmount"));
    return s;
}

void OpeningTest::activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    // Pending activation and focus events are delivered here, so that tests can check the focus
    // widget straight after opening a window.
    QApplication::processEvents();
}

ui::ModalHandler OpeningTest::chooseInList(const QString& field, const QString& value) {
    // The handler runs after this function has returned, so it captures the field and value by
    // copy. The reference cast throws when the dialog that opens is not a search list. The first
    // matching row wins.
    return [=](QDialog& d) {
        auto& dialog = dynamic_cast<searchlist::SearchListDialog&>(d);
        for (int r = 0; r < dialog.visibleRows(); ++r) {
            if (dialog.fieldValue(r, field).toString() == value) {
                dialog.chooseRow(r);
                return static_cast<int>(QDialog::Accepted);
            }
        }
        return static_cast<int>(QDialog::Rejected);
    };
}

QStringList OpeningTest::shownReports() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<frm_ReportViewer*>(w))
            out << viewer->Temp.text();
    return out;
}

void OpeningTest::closeReportViewers() {
    // The viewers are gathered before any is deleted, with the same guard against double deletion
    // as in TearDown.
    QList<QPointer<frm_ReportViewer>> viewers;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<frm_ReportViewer*>(w))
            viewers << QPointer<frm_ReportViewer>(viewer);
    for (const QPointer<frm_ReportViewer>& v : viewers)
        delete v.data();
}
