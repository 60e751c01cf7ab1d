// What a clerk waits for at the sales invoice window, timed through the window itself: the
// window opened (its first activation until it is idle) over a session of 40 invoices and of
// 50,000, a record step (Previous and Next), a 10-line invoice typed and Save pressed (from the
// press until the window is idle: the window's first save on a new connection and a save at
// steady state), a connection opened and a log-on with a password, on SQLite and (when a server
// is named) on PostgreSQL. On PostgreSQL every figure is taken through a proxy that delays each
// exchange with the server by a round trip of 0, 1, 5 and 10 ms (--delays), and printed with its
// round trips as the program's connections count them and as the proxy saw them, a password's
// exchange included when the server asks one (PGPASSWORD or ~/.pgpass gives it). Each figure is
// the median of its runs (min and max beside it) with the machine's load.
//
//   bench_windows [--sizes=40,50000] [--delays=0,1,5,10] [--repeat=N]
//   HOSPITAL_BENCH_PG="host=<server or socket folder> port=5432 user=<role> dbname=postgres"
//   bench_windows

#include "BenchSupport.h"
#include "Composition.h"
#include "DelayProxy.h"
#include "LogOn.h"
#include "PendingEvents.h"

#include "frame/Settings.h"
#include "inventory_posting/frm_SalesStyle1.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

[[noreturn]] void windowsFailed(const QString& what) {
    bench::fail("bench_windows", what);
}

QList<int> gSizes{40, 50000};
int gRepeat = 7;

constexpr int kProducts = 2000;
constexpr int kSessionId = 1;
constexpr qint64 kSalesAccount = 410101;
constexpr qint64 kCustomerAccount = 120101;
constexpr qint64 kCashPartyAccount = 120109;
constexpr qint64 kBranchCash = 110002;
constexpr qint64 kClerk = 2;
const QString kClerkName = QStringLiteral("clerk");
const QString kClerkPassword = QStringLiteral("counter 7");
const QDate kDay(2024, 8, 15);

// The end messages and questions are answered at once, never waited for; what they said is kept
// for the checks.
class QuietMessages : public ui::MessageService {
public:
    ui::MessageAnswer show(ui::MessageIcon, const QString& text, const QString&, bool question,
                           QWidget*, ui::MessageAnswer defaultAnswer) override {
        last = text;
        Q_UNUSED(defaultAnswer);
        return question ? ui::MessageAnswer::Yes : ui::MessageAnswer::Ok;
    }
    QString last;
};
QuietMessages* gMessages = nullptr;

// A hospital's database for the counter: the session and its working day, the accounts the sales
// post to, a branch, a customer and the counter's cash party, 2,000 products with their stock, a
// clerk with a password and every right on the sales invoice, and `invoices` sales invoices of 10
// lines each (with their stock rows) in the session.
void build(db::Connection& c, int invoices) {
    db::SchemaLoader::load(c, db::SchemaLoader::defaultDatabaseDir());
    db::Transaction t(c);
    c.execute(QStringLiteral("INSERT INTO SessionInfo (SessionID, SessionTitle, SessionFrom, "
                             "SessionTo, CurrentSession) VALUES (?, '2024', ?, ?, 1)"),
              {kSessionId, QDate(2024, 1, 1), QDate(2024, 12, 31)});
    c.execute(QStringLiteral(
                  "INSERT INTO DailyBalances (DailyDate, CurrentDate, SessionId) VALUES (?, 1, ?)"),
              {kDay, kSessionId});
    for (const auto& [account, parent] : {std::pair<qint64, qint64>{kSalesAccount, 410000},
                                          {kCustomerAccount, 120000},
                                          {kCashPartyAccount, 120000},
                                          {kBranchCash, 110000}})
        c.execute(QStringLiteral(
                      "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                      "ParentAccount, AccountLevel) VALUES (?, ?, 'ASSESTS', 'Detail', ?, 3)"),
                  {account, QStringLiteral("Account %1").arg(account), parent});
    c.execute(QStringLiteral(
                  "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, CashAccount, Discontinue) "
                  "VALUES ('City Branch', ?, 0)"),
              {kBranchCash});
    const qint64 customer = c.insertReturningId(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AccountNo, ShowIn, "
                       "Discontinue) VALUES (?, 'Zeta Traders', ?, 0, 0)"),
        {kCustomerAccount, kCustomerAccount}, QStringLiteral("PartyID"));
    gMyCashPartyID = c.insertReturningId(
        QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, AccountNo, ShowIn, "
                       "Discontinue) VALUES (?, 'Counter Cash', ?, 2, 0)"),
        {kCashPartyAccount, kCashPartyAccount}, QStringLiteral("PartyID"));
    {
        bench::Rows products(
            c,
            QStringLiteral("INSERT INTO gen_ProductsInfo (ProductCode, ProductTitle, UnitPrice, "
                           "SalePrice, Discontinue)"),
            5);
        bench::Rows openings(
            c,
            QStringLiteral("INSERT INTO data_StockInfo (SessionID, ProductID, StockIn, StockOut, "
                           "VoucherID, Type)"),
            6);
        for (int p = 1; p <= kProducts; ++p) {
            products.add({1000 + p, QStringLiteral("Product %1").arg(p), 10.0, 12.5, 0});
            openings.add({kSessionId, p, 1000000.0, 0.0, 0, QStringLiteral("OPENING")});
        }
    }
    {
        // The invoices stored as the store stores them, numbered 1, 2 ... (their keys given in
        // that order, from 1) with their lines and stock rows.
        bench::Rows headers(
            c,
            QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, "
                           "BusinessUnitID, PartyID, TotalAmount, GrossAmount, CashReceived, "
                           "Type, Remarks, Paid)"),
            11);
        bench::Rows lines(c,
                          QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, "
                                         "Quantity, UnitRate, Remarks)"),
                          5);
        bench::Rows stock(c,
                          QStringLiteral("INSERT INTO data_StockInfo (StockDate, SessionID, "
                                         "ProductID, StockIn, StockOut, UnitCost, InAmount, "
                                         "OutAmount, VoucherID, Type)"),
                          10);
        for (int i = 1; i <= invoices; ++i) {
            const QDate day = QDate(2024, 1, 1).addDays((i * 227LL) / (invoices + 1));
            headers.add({i, day, kSessionId, 1, customer, 250.0, 250.0, 0.0,
                         QStringLiteral("SALES"), QStringLiteral("Invoice %1").arg(i), 0});
            for (int l = 0; l < 10; ++l) {
                const int product = (i * 10 + l) % kProducts + 1;
                lines.add({i, product, 2.0, 12.5, QString()});
                stock.add({day, kSessionId, product, 0.0, 2.0, 12.5, 0.0, 25.0, i,
                           QStringLiteral("SALES")});
            }
        }
    }
    // The clerk: his login name, password and rights.
    login::prepareFirstUse(c, login::kAdministratorCode, &menu::mainMenuItems());
    c.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, LoginName, "
                             "Discontinue) VALUES (?, 'Counter Clerk', ?, 0)"),
              {kClerk, kClerkName});
    const QChar letter = login::rightsLetter(true, true, true, true, true);
    QString letters(menu::mainMenuItems().size(), QLatin1Char('N'));
    for (const login::RightsObject& o : login::readRightsObjects(c))
        if (o.MenuName == QLatin1String("mnuInvSales"))
            letters[o.ObjectId - 1] = letter;
    login::storeRights(c, login::kAdministratorCode, kClerk, letters);
    if (!login::storePassword(c, login::kAdministratorCode, kClerk, kClerkPassword))
        windowsFailed(QStringLiteral("the clerk's password could not be stored"));
    t.commit();
    c.execute(c.engine() == db::Engine::PostgreSQL ? QStringLiteral("VACUUM ANALYZE")
                                                   : QStringLiteral("ANALYZE"));
    c.clearPreparedStatements();
}

// The settings the counter works with.
void counterSettings() {
    gCurrentSessionID = kSessionId;
    gSessionFrom = QDate(2024, 1, 1);
    gSessionTo = QDate(2024, 12, 31);
    gDailyDate = kDay;
    gSalesAccount = kSalesAccount;
    gCashAccount = 110001;
    gAutoPostCGSVoucher = false;
    gCheckStockQtyInSales = true;
    gAutoPrintSales = false;
    gAllowDuplicateInSystemVouchers = false;
    gModifyBackDateVouchers = false;
}

// One figure: the runs' times (ms) and the round trips of the last run.
struct Figure {
    std::vector<double> ms;
    qint64 counted = 0;
    long long seen = -1; // -1: no proxy
};

void print(const QString& engine, double delay, int size, const char* what, const Figure& f) {
    std::vector<double> sorted = f.ms;
    std::sort(sorted.begin(), sorted.end());
    const QString at = delay < 0 ? QString() : QStringLiteral(" at %1 ms").arg(delay);
    const QString seen = f.seen < 0 ? QString() : QStringLiteral(" (%1 seen)").arg(f.seen);
    std::printf("%-24s %6d invoices  %-44s %8.2f ms (%7.2f - %7.2f) %4lld round trips%s  load %s\n",
                qPrintable(engine + at), size, what, bench::medianOf(f.ms),
                sorted.empty() ? 0.0 : sorted.front(), sorted.empty() ? 0.0 : sorted.back(),
                static_cast<long long>(f.counted), qPrintable(seen),
                qPrintable(bench::machineLoad()));
    std::fflush(stdout);
}

// Times `step` once into `f`, with its round trips as every connection of the program counted
// them and as the proxy saw them.
void timeStep(Figure& f, const bench::DelayProxy* proxy, const std::function<void()>& step) {
    const qint64 counted = db::Connection::roundTripsOfAll();
    const long long seen = proxy ? proxy->turns() : 0;
    QElapsedTimer t;
    t.start();
    step();
    f.ms.push_back(t.nsecsElapsed() / 1e6);
    f.counted = db::Connection::roundTripsOfAll() - counted;
    f.seen = proxy ? proxy->turns() - seen : -1;
}

// The events the window posted, until a round of them delivers none: it is idle.
void untilIdle() {
    testsupport::runPendingEvents();
}

using Invoice = inventory_posting::frm_SalesStyle1;

// The window opened as the main window opens it: made, shown, until its first activation has
// loaded the newest invoice and it is idle.
Invoice* openWindow() {
    auto* w = new Invoice();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        windowsFailed(QStringLiteral("the window was not shown"));
    w->activateWindow();
    for (int i = 0; i < 1000 && !w->loaded(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    untilIdle();
    if (!w->loaded())
        windowsFailed(QStringLiteral("the window did not load: ") + gMessages->last);
    return w;
}

void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

template <typename T> T* control(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        windowsFailed(QStringLiteral("the window has no ") + QLatin1String(name));
    return c;
}

// New pressed and a 10-line invoice typed, its products moving on with `n`.
void typeInvoice(Invoice* w, int n) {
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    if (w->FormMode() != DataForm::ModeNew)
        windowsFailed(QStringLiteral("New was refused: ") + gMessages->last);
    type(control<QLineEdit>(w, "txt_PartyCode"), QString::number(kCustomerAccount));
    for (int i = 0; i < 10; ++i) {
        type(control<QLineEdit>(w, "txt_ProductCode"),
             QString::number(1000 + (n * 10 + i) % kProducts + 1));
        type(control<QLineEdit>(w, "txt_Quantity"), QStringLiteral("2"));
        QTest::mouseClick(w->cmd_AddEntry, Qt::LeftButton);
    }
    untilIdle();
    if (w->Grid->rows() - 1 != 10)
        windowsFailed(QStringLiteral("the invoice holds %1 lines: %2")
                          .arg(w->Grid->rows() - 1)
                          .arg(gMessages->last));
}

// Save pressed, until the window is idle again, showing the invoice it saved.
void pressSave(Invoice* w) {
    const qint64 before = w->navigation().recordCount;
    QTest::mouseClick(w->cmd_New, Qt::LeftButton);
    untilIdle();
    if (w->FormMode() != DataForm::ModeBrowse || w->navigation().recordCount != before + 1)
        windowsFailed(QStringLiteral("the invoice was not saved: ") + gMessages->last);
}

// The clerk logged on with his password as the login window logs him on, on `c`.
void logOn(db::Connection& c) {
    const qint64 user = bench::logOn(c, kClerkName, kClerkPassword);
    if (user == 0)
        windowsFailed(QStringLiteral("the clerk's log-on was refused"));
    login::LoginManager::instance().SetSession(&c, user, QStringLiteral("bench"));
}

struct Figures {
    Figure opened, firstOpened, logOn, window, firstWindow, windowAgain, firstSave, save, previous,
        next;
};

// The figures of one size at one delay (`proxy` null: directly).
void measure(const QString& engine, int size, const db::ConnectionSettings& settings,
             const bench::DelayProxy* proxy, double delay, bool saves, int& n) {
    Figures f;
    for (int round = 0; round < gRepeat; ++round) {
        auto far = std::make_unique<db::Connection>();
        timeStep(round == 0 ? f.firstOpened : f.opened, proxy, [&] {
            if (!far->open(settings))
                windowsFailed(far->lastError());
        });
        db::gConnection = far.get();
        timeStep(f.logOn, proxy, [&] { logOn(*far); });
        QPointer<Invoice> w;
        timeStep(round == 0 ? f.firstWindow : f.window, proxy, [&] { w = openWindow(); });
        for (int i = 0; i < 3; ++i) {
            timeStep(f.previous, proxy, [&] {
                QTest::mouseClick(w->cmd_Previous, Qt::LeftButton);
                untilIdle();
            });
            timeStep(f.next, proxy, [&] {
                QTest::mouseClick(w->cmd_Next, Qt::LeftButton);
                untilIdle();
            });
        }
        if (saves) {
            for (int i = 0; i < 4; ++i) {
                typeInvoice(w, n++);
                timeStep(i == 0 ? f.firstSave : f.save, proxy, [&] { pressSave(w); });
            }
        }
        w->hide();
        delete w.data();
        // The same window opened again on the connection, its statements used before.
        timeStep(f.windowAgain, proxy, [&] { w = openWindow(); });
        w->hide();
        delete w.data();
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        db::gConnection = nullptr;
        far->close();
    }
    print(engine, delay, size, "a connection opened (the first)", f.firstOpened);
    print(engine, delay, size, "a connection opened", f.opened);
    print(engine, delay, size, "the clerk logged on with his password", f.logOn);
    print(engine, delay, size, "the window opened (the first)", f.firstWindow);
    print(engine, delay, size, "the window opened", f.window);
    print(engine, delay, size, "the window opened again on its connection", f.windowAgain);
    print(engine, delay, size, "a record step: Previous", f.previous);
    print(engine, delay, size, "a record step: Next", f.next);
    if (saves) {
        print(engine, delay, size, "Save pressed: the window's first save", f.firstSave);
        print(engine, delay, size, "Save pressed: a save at steady state", f.save);
    }
}

void runSize(db::Connection& c, int size) {
    const QString engine = db::engineName(c.engine());
    QElapsedTimer t;
    t.start();
    build(c, size);
    std::printf("%s: %d invoices built in %.1f s\n", qPrintable(engine), size,
                t.elapsed() / 1000.0);
    counterSettings();
    int n = 0;
    const bool saves = size == gSizes.first();
    if (c.engine() == db::Engine::SQLite) {
        measure(engine, size, c.settings(), nullptr, -1, saves, n);
        return;
    }
    // A workstation logs in as the workstations' role, whose statements the server's gates pass.
    const db::ConnectionSettings workstation = bench::workstationSettings(c);
    bench::DelayProxy proxy(workstation);
    for (const double delay : bench::roundTripDelays()) {
        proxy.setRoundTrip(delay);
        measure(engine, size, proxy.through(workstation), &proxy, delay, saves, n);
    }
}

} // namespace

// The offscreen screen's words on every window shown are left out of the figures.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (!text.contains(QLatin1String("propagateSizeHints")))
        std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "Warning: " : "", qPrintable(text));
}

int main(int argc, char** argv) {
    qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    login::LoginManager loginManager;
    // What Hospital registers: its windows, the login's policy, every restore check and every
    // commit step, so that what is timed here runs as it runs in the program.
    hospital::composeProgram();
    bench::roundTripDelays() = {0, 1, 5, 10};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (bench::takeDelays("bench_windows", a))
            continue;
        if (a.startsWith(QLatin1String("--sizes="))) {
            gSizes.clear();
            for (const QString& part : a.mid(8).split(QLatin1Char(','), Qt::SkipEmptyParts))
                gSizes << std::max(2, part.toInt());
        } else if (a.startsWith(QLatin1String("--repeat="))) {
            gRepeat = std::max(1, a.mid(9).toInt());
        } else {
            windowsFailed(QStringLiteral("unknown option ") + a);
        }
    }
    QuietMessages messages;
    gMessages = &messages;
    ui::setMessageService(&messages);
    std::printf("Load average at the start: %s\n", qPrintable(bench::machineLoad()));
    for (const int size : gSizes) {
        bench::onScratchSqlite("bench_windows", QStringLiteral("windows.db"),
                               [&](db::Connection& c) { runSize(c, size); });
        bench::onScratchPostgres("bench_windows", false,
                                 [&](db::Connection& c) { runSize(c, size); });
    }
    std::printf("\nLoad average at the end: %s\n", qPrintable(bench::machineLoad()));
    ui::setMessageService(nullptr);
    return 0;
}
