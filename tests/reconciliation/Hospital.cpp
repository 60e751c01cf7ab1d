/*
 * Builds a small hospital in the test database before each test, plays the registered days over it
 * in a fixed order, and reads figures back from printed reports. Days join a shared list through
 * addDay, and SetUp runs them once the session, rights, accounts and global settings are in place,
 * since the windows they open rely on these. A test then prints a report window by name, picks
 * items out of its text by the words on a line, and compares them in a list. Some settings are
 * globals and so outlive a single test.
 */
#include "Hospital.h"

#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "ledger/Sessions.h"
#include "platform/report/frm_ReportViewer.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace reconciliation {

namespace {

// One entry of the list of days. The name is kept as a bare pointer, so it must point to text that
// lives as long as the program, such as a string literal.
struct RegisteredDay {
    int order;
    const char* name;
    Day enter;
};

// The list is a static inside the function so that it is built on first use; a day registered
// during static initialisation in another source file would otherwise risk reaching a list not yet
// constructed.
std::vector<RegisteredDay>& days() {
    static std::vector<RegisteredDay> registered;
    return registered;
}

} // namespace

// Returns the number of days registered so far, which gives a static variable something to be
// initialised with.
int addDay(int order, const char* name, Day enter) {
    days().push_back({order, name, enter});
    return int(days().size());
}

// Takes the first line that contains all the given texts, in whatever order, and returns one of
// its items, trimmed. A negative item counts from the end: in "Advance | 500 | 700", item -1
// becomes 3 - 1 = 2 and gives "700", while item 3 gives "(no item)". With no texts given, the
// first line matches.
QString Printed::figure(const QStringList& line, int item) const {
    for (const QString& l : text_.split(QLatin1Char('\n'))) {
        if (!std::all_of(line.begin(), line.end(),
                         [&l](const QString& t) { return l.contains(t); }))
            continue;
        const QStringList items = l.split(QStringLiteral(" | "));
        const int at = item < 0 ? int(items.size()) + item : item;
        return at >= 0 && at < items.size() ? items.at(at).trimmed() : QStringLiteral("(no item)");
    }
    return QStringLiteral("(no such line)");
}

// Item 0 is there on every matched line, since a split yields at least one part, so a missing line
// is told apart by its marker.
bool Printed::has(const QStringList& line) const {
    return figure(line, 0) != QLatin1String("(no such line)");
}

qint64 Hospital::addPatient(qint64 id, const QString& name) {
    conn().execute(QStringLiteral("INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, "
                                  "Gender, PhoneNo, Address) VALUES (?, ?, '40', 0, '0300', "
                                  "'Lahore')"),
                   {id, name});
    return id;
}

// The one rate fills both rate columns, so the room costs the same whichever of them a window
// reads.
qint64 Hospital::addRoom(const QString& title, double rate) {
    return conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_RoomInfo (RoomTitle, DefaultRate, PRate, Discontinue) "
                       "VALUES (?, ?, ?, 0)"),
        {title, rate, rate}, QStringLiteral("RoomID"));
}

void Hospital::addAccount(qint64 number, const QString& title, const QString& type) {
    // Keeps the first two digits of a six-digit number and zeroes the rest: 120631 gives 100000 +
    // 2 * 10000 = 120000.
    const qint64 parent = number / 100000 * 100000 + (number / 10000 % 10) * 10000;
    conn().execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                                  "AccountNature, ParentAccount, AccountLevel) VALUES (?, ?, ?, "
                                  "'Detail', ?, 3)"),
                   {number, title, type, parent});
}

void Hospital::startSecondSession() {
    // As the session start leaves them: the new session the one current, its first day the
    // working date (today's row of the working dates now the new session's). The balances it
    // carries forward are not needed here.
    conn().execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0"));
    conn().execute(QStringLiteral("UPDATE DailyBalances SET CurrentDate = 0"));
    secondSession =
        testsupport::addSession(conn(), QStringLiteral("Second"), today, today.addYears(1), true);
    // Needs the key of the session just added, and follows the reset of CurrentDate above so that
    // the earlier working date does not stay current too.
    ledger::OpenWorkingDate(conn(), today, secondSession);
    // The globals are brought into line with the rows just written, so that code reading either
    // one sees the same session and date.
    gCurrentSessionID = secondSession;
    gSessionFrom = today;
    gSessionTo = today.addYears(1);
    gDailyDate = today;
}

Printed Hospital::printed(const QString& window,
                          const std::function<void(frame::ReportWindow*)>& choose) {
    // The window belongs to this function and is deleted on both ways out. An unknown name, or a
    // window that is not a report, fails the cast and yields an empty Printed.
    QWidget* made = frame::CreateRegisteredWindow(window);
    auto* w = qobject_cast<frame::ReportWindow*>(made);
    EXPECT_NE(w, nullptr) << window.toStdString();
    if (!w) {
        delete made;
        return Printed();
    }
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    // The caller sets its choices on a window already on screen and before Show is pressed;
    // messages are cleared after that, so only those from Show count as failures.
    choose(w);
    messages().clear();
    QTest::mouseClick(w->cmd_Show, Qt::LeftButton);
    EXPECT_TRUE(messages().texts().isEmpty())
        << window.toStdString() << ": " << messages().lastText().toStdString();
    // The text is taken out before the window, and the viewer with it, is deleted.
    Printed shown(w->CRViewer->rendered().text());
    delete w;
    return shown;
}

// A mismatch does not stop the loop, so one run reports every wrong figure with the name of its
// report.
void Hospital::expectFigures(const QList<Figure>& rows) {
    for (const Figure& row : rows)
        EXPECT_EQ(row.printed, row.expected)
            << row.report.toStdString() << " / " << row.figure.toStdString();
}

void Hospital::SetUp() {
    WindowTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be tested
    // here before the database is used.
    if (HasFatalFailure())
        return;
    today = QDate::currentDate();
    // The session runs from 60 days back to 30 days ahead, which leaves room for records dated
    // before today.
    firstSession = testsupport::openWorkingDay(conn(), {.date = today,
                                                        .from = today.addDays(-60),
                                                        .to = today.addDays(30),
                                                        .title = QStringLiteral("First")})
                       .session;
    testsupport::grantRights(conn(), {}, testsupport::kAllRights);
    addAccount(kDebitAccount, QStringLiteral("Patients Bills Receivable"),
               QStringLiteral("ASSESTS"));
    addAccount(kDoctorAccount, QStringLiteral("Dr. Haris Qureshi"), QStringLiteral("LIABILITIES"));
    doctor = conn().insertReturningId(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyTitle, SectorID, PartyTypeID, AccountNo, "
                       "Discontinue, ShowIn) VALUES ('Dr. Haris Qureshi', 3, 2, ?, 0, 0)"),
        {kDoctorAccount}, QStringLiteral("PartyID"));
    conn().execute(
        QStringLiteral(
            "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, "
            "ReceiptAccountNo, RDType, CalculateDrPercent, ExcludeRecovery, Discontinue) "
            "VALUES (?, 'Advance', ?, 1, 0, 0, 0)"),
        {kAdvanceReceiptType, kCounterIncome});
    // Every fee of the bills posts to the counter income unless a day gives it its own account.
    conn().execute(QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = ?"),
                   {kCounterIncome});
    // Set before the days run, because the windows they open work under these accounts and
    // switches.
    gHospitalBillDebitAccount = kDebitAccount;
    gCashAccount = kCashAccount;
    gMyCashAccount = kCashAccount;
    gMyCashPartyAccount = kCashParty;
    gMyBusinessUnitID = 1;
    gAdmissionFee = 0;
    gAutoPrint = false;
    gModifyBackDateVouchers = true;
    gAmountChangeInVouchers = 0;
    gShowDrPercentage = 0;
    gCompanyName = QStringLiteral("City Care Hospital");

    // A copy is sorted, so the shared list stays as registered for the next test's set-up.
    std::vector<RegisteredDay> ordered = days();
    // Days of equal order go by name, because the order of registration across source files is not
    // fixed and could change between builds.
    std::sort(ordered.begin(), ordered.end(), [](const RegisteredDay& a, const RegisteredDay& b) {
        return a.order != b.order ? a.order < b.order
                                  : QLatin1String(a.name) < QLatin1String(b.name);
    });
    for (const RegisteredDay& day : ordered) {
        SCOPED_TRACE(day.name);
        day.enter(*this);
        // Later days may build on the records of earlier ones, so a fatal failure ends the
        // sequence; other failures are recorded under the day's name and the days go on.
        if (HasFatalFailure())
            return;
    }
}

void Hospital::TearDown() {
    gModifyBackDateVouchers = false;
    WindowTest::TearDown();
}

} // namespace reconciliation
