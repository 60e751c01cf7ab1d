#include "ledger/Sessions.h"

#include "ledger/AccountBalances.h"
#include "ledger/Lookups.h"

#include "frame/DocumentPosting.h"
#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QMap>
#include <QWidget>

#include <cmath>

namespace ledger {

namespace {

// Every Detail account's ending balance in a session: its opening plus the debits less the
// credits of every voucher line of the session, for the accounts whose ending is not zero.
// Each part is a whole number of ten-thousandths, so taking the sum to the 4 decimals stored
// changes no amount: it only takes away what adding the parts as binary fractions leaves over
// (0.1 + 0.2 - 0.3 ends at 0, not at 5.6e-17, and is neither carried nor a closing row).
db::RecordSet endingBalances(db::Connection& c, qint64 sessionId) {
    BalancePeriod session;
    session.sessionId = static_cast<int>(sessionId);
    const db::Statement balances = AccountBalancesSql(c, session);
    const QString ending =
        QStringLiteral("COALESCE(b.OpeningBalance, 0) + COALESCE(b.VouchersDebit, 0) "
                       "- COALESCE(b.VoucherCredit, 0)");
    return c.query(
        QStringLiteral("SELECT a.AccountNo, a.AccountTitle, a.AccountType, "
                       "ROUND(COALESCE(b.OpeningBalance, 0), 4) AS OpeningBalance, "
                       "ROUND(COALESCE(b.VoucherCredit, 0), 4) AS VoucherCredit, "
                       "ROUND(COALESCE(b.VouchersDebit, 0), 4) AS VouchersDebit, "
                       "ROUND(%1, 4) AS EndingBalance "
                       "FROM Accounts a LEFT OUTER JOIN (%2) b ON b.AccountNo = a.AccountNo "
                       "WHERE a.AccountNature = 'Detail' AND ROUND(%1, 4) <> 0 "
                       "ORDER BY a.AccountNo")
            .arg(ending, balances.sql),
        balances.params);
}

bool isBalanceSheetType(const QString& type) {
    static const QStringList kTypes = {QStringLiteral("ASSESTS"), QStringLiteral("LIABILITIES"),
                                       QStringLiteral("EQUITY"), QStringLiteral("CAPITAL")};
    return kTypes.contains(type);
}

// The profit and loss types: their net is the session's result, which the closing adds to the
// equity account. Adjustments are listed with the revenues and expenses, as the balance sheet
// and the profit and loss statement list them: the result those show is what the closing adds
// to equity, and the new session's openings balance.
bool isResultType(const QString& type) {
    return type == QLatin1String("REVENUES") || type == QLatin1String("EXPENSES") ||
           type == QLatin1String("ADJUST");
}

// A result that is not zero at the stored 4 decimals.
bool isResult(double net) {
    return std::fabs(net) >= 0.00005;
}

// The net of a session's profit and loss endings (debit positive): its result.
double resultOf(db::RecordSet& endings) {
    double net = 0;
    for (endings.moveFirst(); !endings.eof(); endings.moveNext())
        if (isResultType(endings.text(QStringLiteral("AccountType"))))
            net += endings.number(QStringLiteral("EndingBalance"));
    return net;
}

// The closing result of a session from its ending balances: the revenue and expense rows,
// replacing what an earlier closing of the session wrote. Returns their net (debit positive).
double writeClosingResult(db::Connection& c, qint64 sessionId, db::RecordSet& endings) {
    c.execute(QStringLiteral("DELETE FROM SessionBalancesInc WHERE SessionID = ?"), {sessionId});
    double net = 0;
    for (endings.moveFirst(); !endings.eof(); endings.moveNext()) {
        if (!isResultType(endings.text(QStringLiteral("AccountType"))))
            continue;
        const double amount = endings.number(QStringLiteral("EndingBalance"));
        c.execute(QStringLiteral("INSERT INTO SessionBalancesInc (SessionID, AccountNo, Amount) "
                                 "VALUES (?, ?, ?)"),
                  {sessionId, endings.integer(QStringLiteral("AccountNo")), amount});
        net += amount;
    }
    return net;
}

// Every product's ending stock in a session (of vw_ProductsInfo, by ProductID): its opening
// quantity and value plus every movement of the session.
db::RecordSet endingStock(db::Connection& c, qint64 sessionId) {
    return c.query(
        QStringLiteral(
            "SELECT p.ProductID, p.ProductTitle, "
            "COALESCE(o.OpeningQty, 0) AS OpeningQty, COALESCE(m.StockIn, 0) AS StockIn, "
            "COALESCE(m.StockOut, 0) AS StockOut, "
            "COALESCE(o.OpeningQty, 0) + COALESCE(m.StockIn, 0) - COALESCE(m.StockOut, 0) AS "
            "EndingQty, "
            "COALESCE(o.OpeningAmount, 0) AS OpeningAmount, COALESCE(m.InAmount, 0) AS InAmount, "
            "COALESCE(m.OutAmount, 0) AS OutAmount, "
            "COALESCE(o.OpeningAmount, 0) + COALESCE(m.InAmount, 0) - COALESCE(m.OutAmount, 0) "
            "AS EndingAmount "
            "FROM vw_ProductsInfo p "
            "LEFT OUTER JOIN (SELECT g.ProductID, SUM(COALESCE(sb.OpeningBal, 0)) AS OpeningQty, "
            "SUM(COALESCE(sb.StockAmount, 0)) AS OpeningAmount FROM gen_ProductsInfo g "
            "INNER JOIN StockBalances sb ON sb.ProductID = g.ProductID WHERE sb.SessionID = ? "
            "GROUP BY g.ProductID) o ON o.ProductID = p.ProductID "
            "LEFT OUTER JOIN (SELECT ProductID, SUM(COALESCE(StockIn, 0)) AS StockIn, "
            "SUM(COALESCE(StockOut, 0)) AS StockOut, SUM(COALESCE(InCost, InAmount, 0)) AS "
            "InAmount, SUM(COALESCE(OutCost, OutAmount, 0)) AS OutAmount FROM data_StockInfo "
            "WHERE SessionID = ? GROUP BY ProductID) m ON m.ProductID = p.ProductID "
            "ORDER BY p.ProductID"),
        {sessionId, sessionId});
}

} // namespace

void sp_InsertIntoSessionBalances(db::Connection& c, qint64 sessionId) {
    c.execute(
        QStringLiteral(
            "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, CrAmount) "
            "SELECT CAST(? AS INTEGER), a.AccountNo, 0, 0, 0 FROM Accounts a "
            "WHERE a.AccountNature = 'Detail' AND NOT EXISTS (SELECT 1 FROM SessionBalances sb "
            "WHERE sb.SessionID = ? AND sb.AccountNo = a.AccountNo) ORDER BY a.AccountNo"),
        {sessionId, sessionId});
}

void sp_InsertIntoStockBalances(db::Connection& c, qint64 sessionId) {
    c.execute(QStringLiteral(
                  "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
                  "StockRate, StockAmount) "
                  "SELECT CAST(? AS INTEGER), p.ProductID, 0, 0, 0, 0, 0 FROM gen_ProductsInfo p "
                  "WHERE NOT EXISTS (SELECT 1 FROM StockBalances sb "
                  "WHERE sb.SessionID = ? AND sb.ProductID = p.ProductID) ORDER BY p.ProductID"),
              {sessionId, sessionId});
}

void sp_InsertSessionEndingBalances(db::Connection& c, qint64 sessionId) {
    db::RecordSet endings = endingBalances(c, sessionId);
    writeClosingResult(c, sessionId, endings);
}

void sp_InsertStockEndingBalances(db::Connection&, qint64) {}

void OpenWorkingDate(db::Connection& c, const QDate& date, qint64 sessionId) {
    const db::Dialect dialect(c);
    c.execute(dialect.upsert(QStringLiteral("INSERT INTO DailyBalances (DailyDate, CurrentDate, "
                                            "SessionId) VALUES (?, 1, ?)"),
                             QStringLiteral("DailyDate"),
                             QStringLiteral("CurrentDate = 1, SessionId = excluded.SessionId")),
              {date, sessionId});
}

// The openings a closing carries from its endings: each balance-sheet account's ending, and the
// result of the profit and loss accounts (`net`) added to the equity account's.
QMap<qint64, double> carriedOpenings(db::RecordSet& endings, double net, qint64 equityAccount) {
    QMap<qint64, double> openings;
    for (endings.moveFirst(); !endings.eof(); endings.moveNext()) {
        if (isBalanceSheetType(endings.text(QStringLiteral("AccountType"))))
            openings[endings.integer(QStringLiteral("AccountNo"))] +=
                endings.number(QStringLiteral("EndingBalance"));
    }
    if (isResult(net))
        openings[equityAccount] += net;
    return openings;
}

void CarryForwardAccountBalances(db::Connection& c, qint64 closedSessionId, qint64 newSessionId,
                                 qint64 equityAccount) {
    db::RecordSet endings = endingBalances(c, closedSessionId);
    const double net = writeClosingResult(c, closedSessionId, endings);
    const bool withResult = isResult(net);
    // Without the equity account the result would vanish and the new session's openings would
    // be off by exactly that much.
    if (withResult && !IsDetailAccount(c, equityAccount))
        throw db::SaveRefused(equityAccountMissingText());
    const QMap<qint64, double> openings = carriedOpenings(endings, net, equityAccount);
    for (auto it = openings.cbegin(); it != openings.cend(); ++it) {
        const double opening = it.value();
        const int changed = c.execute(
            QStringLiteral("UPDATE SessionBalances SET OpeningBal = ?, DrAmount = ?, CrAmount = ? "
                           "WHERE SessionID = ? AND AccountNo = ?"),
            {opening, opening > 0 ? opening : 0.0, opening > 0 ? 0.0 : opening, newSessionId,
             it.key()});
        if (withResult && it.key() == equityAccount && changed != 1)
            throw db::SaveRefused(equityAccountMissingText());
    }
}

namespace {

// Two amounts that differ at the 4 decimals stored.
bool differ(double a, double b) {
    return std::llround(a * 10000) != std::llround(b * 10000);
}

QString figure(double v) {
    return ui::plainNumber(db::roundHalfEven(v, 4));
}

} // namespace

QList<CarryDifference> CarryDifferences(db::Connection& c, qint64 equityAccount) {
    struct Session {
        qint64 id = 0;
        QString title;
        bool current = false;
    };
    QList<Session> sessions;
    db::RecordSet rows = c.query(QStringLiteral(
        "SELECT SessionID, SessionTitle, CurrentSession FROM SessionInfo ORDER BY SessionID"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        sessions.append({rows.integer(QStringLiteral("SessionID")),
                         rows.text(QStringLiteral("SessionTitle")),
                         rows.integer(QStringLiteral("CurrentSession")) == 1});
    QList<CarryDifference> out;
    for (qsizetype i = 0; i + 1 < sessions.size(); ++i) {
        const Session& closed = sessions.at(i);
        const Session& next = sessions.at(i + 1);
        if (closed.current)
            continue;
        CarryDifference pair;
        pair.closedSession = closed.title;
        pair.nextSession = next.title;
        db::RecordSet endings = endingBalances(c, closed.id);
        const QMap<qint64, double> carried =
            carriedOpenings(endings, resultOf(endings), equityAccount);
        db::RecordSet opened = c.query(
            QStringLiteral("SELECT a.AccountNo, a.AccountTitle, SUM(COALESCE(sb.OpeningBal, 0)) "
                           "AS OpeningBal FROM Accounts a LEFT OUTER JOIN SessionBalances sb "
                           "ON sb.AccountNo = a.AccountNo AND sb.SessionID = ? "
                           "WHERE a.AccountNature = 'Detail' "
                           "GROUP BY a.AccountNo, a.AccountTitle ORDER BY a.AccountNo"),
            {next.id});
        for (opened.moveFirst(); !opened.eof(); opened.moveNext()) {
            const qint64 account = opened.integer(QStringLiteral("AccountNo"));
            const double closing = carried.value(account, 0.0);
            const double opening = opened.number(QStringLiteral("OpeningBal"));
            if (!differ(closing, opening))
                continue;
            CarryDifference d = pair;
            d.key = account;
            d.title = opened.text(QStringLiteral("AccountTitle"));
            d.closing = closing;
            d.opening = opening;
            out << d;
        }
        QMap<qint64, std::pair<double, double>> openingStock;
        db::RecordSet stocked =
            c.query(QStringLiteral("SELECT ProductID, SUM(COALESCE(OpeningBal, 0)) AS Quantity, "
                                   "SUM(COALESCE(StockAmount, 0)) AS Amount FROM StockBalances "
                                   "WHERE SessionID = ? GROUP BY ProductID"),
                    {next.id});
        for (stocked.moveFirst(); !stocked.eof(); stocked.moveNext())
            openingStock.insert(stocked.integer(QStringLiteral("ProductID")),
                                {stocked.number(QStringLiteral("Quantity")),
                                 stocked.number(QStringLiteral("Amount"))});
        db::RecordSet stock = endingStock(c, closed.id);
        for (stock.moveFirst(); !stock.eof(); stock.moveNext()) {
            const qint64 product = stock.integer(QStringLiteral("ProductID"));
            const auto [quantity, amount] = openingStock.value(product, {0.0, 0.0});
            const double endingQty = stock.number(QStringLiteral("EndingQty"));
            const double endingAmount = stock.number(QStringLiteral("EndingAmount"));
            if (!differ(endingQty, quantity) && !differ(endingAmount, amount))
                continue;
            CarryDifference d = pair;
            d.product = true;
            d.key = product;
            d.title = stock.text(QStringLiteral("ProductTitle"));
            d.closing = endingQty;
            d.opening = quantity;
            d.closingValue = endingAmount;
            d.openingValue = amount;
            out << d;
        }
    }
    return out;
}

QString CarryDifferencesText(const QList<CarryDifference>& differences) {
    if (differences.isEmpty())
        return {};
    constexpr qsizetype kShown = 30;
    QStringList lines{QStringLiteral(
        "These closed sessions close otherwise than the sessions after them open (nothing was "
        "changed; the README's \"Closed sessions\" says how to carry them again):")};
    for (qsizetype i = 0; i < differences.size() && i < kShown; ++i) {
        const CarryDifference& d = differences.at(i);
        const QString sessions = QStringLiteral("\"%1\" to \"%2\"")
                                     .arg(d.closedSession.trimmed(), d.nextSession.trimmed());
        lines << (d.product
                      ? QStringLiteral("%1: product %2 \"%3\" closes at %4 (value %5) and opens "
                                       "at %6 (value %7).")
                            .arg(sessions)
                            .arg(d.key)
                            .arg(d.title.trimmed(), figure(d.closing), figure(d.closingValue),
                                 figure(d.opening), figure(d.openingValue))
                      : QStringLiteral("%1: account %2 \"%3\" closes at %4 and opens at %5.")
                            .arg(sessions)
                            .arg(d.key)
                            .arg(d.title.trimmed(), figure(d.closing), figure(d.opening)));
    }
    if (differences.size() > kShown)
        lines << QStringLiteral("... and %1 more.").arg(differences.size() - kShown);
    return lines.join(QLatin1Char('\n'));
}

QString equityAccountMissingText() {
    return ConfiguredAccountMissing(
        QStringLiteral("Equity Account is not Defined in Application Configuration..."));
}

void CarryForwardStock(db::Connection& c, qint64 closedSessionId, qint64 newSessionId) {
    db::RecordSet rows = endingStock(c, closedSessionId);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const double qty = rows.number(QStringLiteral("EndingQty"));
        const double amount = rows.number(QStringLiteral("EndingAmount"));
        const qint64 product = rows.integer(QStringLiteral("ProductID"));
        // The carried rate keeps the average cost of the new session where the closed one left
        // it; without stock there is no rate to carry and the seeded one stays.
        if (qty > 0) {
            c.execute(QStringLiteral(
                          "UPDATE StockBalances SET OpeningBal = ?, StockIn = ?, StockAmount = ?, "
                          "StockRate = ? WHERE SessionID = ? AND ProductID = ?"),
                      {qty, qty, amount, amount / qty, newSessionId, product});
        } else {
            c.execute(QStringLiteral(
                          "UPDATE StockBalances SET OpeningBal = ?, StockOut = ?, StockAmount = ? "
                          "WHERE SessionID = ? AND ProductID = ?"),
                      {qty, qty, amount, newSessionId, product});
        }
    }
}

void ReloadSettingsOrThrow() {
    // Inside the closing's transaction: the failure is thrown and told after the rollback.
    if (const QString failure = LoadApplicationSettingsQuietly(); !failure.isEmpty())
        throw db::DbError(QStringLiteral("The settings of the new session could not be loaded.\n") +
                              failure,
                          QString());
}

void CarrySessionForward(db::Connection& c, qint64 closedSessionId, qint64 newSessionId,
                         qint64 equityAccount) {
    sp_InsertIntoSessionBalances(c, newSessionId);
    sp_InsertIntoStockBalances(c, newSessionId);
    CarryForwardAccountBalances(c, closedSessionId, newSessionId, equityAccount);
    CarryForwardStock(c, closedSessionId, newSessionId);
}

void CloseSessionAndCarryForward(db::Connection& c, qint64 closedSessionId, qint64 newSessionId) {
    ReloadSettingsOrThrow();
    CarrySessionForward(c, closedSessionId, newSessionId, static_cast<qint64>(gEquityAccount));
}

qint64 InsertCurrentSession(db::Connection& c, qint64 closedId, const QString& title,
                            const QDate& from, const QDate& to) {
    // The closing session's lock first, before anything else of the start: every save that
    // writes into the session holds it shared from its own first statement (frame::
    // HoldCurrentSession), so the start waits here for the saves under way, whose documents its
    // carry then counts, and a save that comes later waits for the start and finds the session
    // closed. The waits end within the lock wait, in words.
    db::lockRows(c, QStringLiteral("SessionInfo"), {closedId});
    // The closed session loses its mark before the new one takes it. Writing its row first also
    // makes a second workstation's start wait for this one, and then find the session it would
    // close closed already: only one session is ever current.
    c.execute(QStringLiteral("UPDATE SessionInfo SET CurrentSession = 0 WHERE SessionID = ?"),
              {closedId});
    RefuseIfOtherSessionCurrent(c, closedId);
    return c.insertReturningId(
        QStringLiteral(
            "INSERT INTO SessionInfo (SessionTitle, SessionFrom, SessionTo, CurrentSession) "
            "VALUES (?, ?, ?, 1)"),
        {title, from, to}, QStringLiteral("SessionID"));
}

qint64 BeginNewSession(db::Connection& c, qint64 closedSessionId, const QString& title,
                       const QDate& from, const QDate& to) {
    const qint64 newId =
        InsertCurrentSession(c, closedSessionId, formcycle::cleanText(title), from, to);
    c.execute(QStringLiteral("UPDATE DailyBalances SET CurrentDate = 0 WHERE CurrentDate = 1"));
    OpenWorkingDate(c, from, newId);
    return newId;
}

qint64 InsertNewSession(db::Connection& c, const QString& title, const QDate& from,
                        const QDate& to) {
    const qint64 closedId = gCurrentSessionID;
    const qint64 newId = BeginNewSession(c, closedId, title, from, to);
    CloseSessionAndCarryForward(c, closedId, newId);
    return newId;
}

bool StartWaitedForSaves(const std::exception& error) {
    const auto* e = dynamic_cast<const db::DbError*>(&error);
    return e && e->stop() == db::DbError::Stop::LockWait;
}

QString startWaitText(int seconds) {
    return QStringLiteral("Documents Were Still Being Saved At Other Workstations After %1 "
                          "Seconds, So The New Session Was Not Started And Nothing Was Changed. "
                          "Please Try Again In A Moment.")
        .arg(seconds);
}

SessionStartConflict::SessionStartConflict() : std::runtime_error(text().toStdString()) {}

QString SessionStartConflict::text() {
    return QStringLiteral("Sorry, same working Date Session already exist ...");
}

void RefuseIfOtherSessionCurrent(db::Connection& c, qint64 sessionId) {
    const int others =
        c.scalar(
             QStringLiteral(
                 "SELECT COUNT(*) FROM SessionInfo WHERE CurrentSession = 1 AND SessionID <> ?"),
             {sessionId}, 0)
            .toInt();
    if (others > 0)
        throw SessionStartConflict();
}

bool StartCameTooLate(const std::exception& error, qint64 closedSessionId) {
    if (dynamic_cast<const SessionStartConflict*>(&error))
        return true;
    try {
        RefuseIfOtherSessionCurrent(formcycle::conn(), closedSessionId);
    } catch (const SessionStartConflict&) {
        return true;
    } catch (const std::exception&) {
    }
    return false;
}

bool CheckSessionDates(const QDate& from, const QDate& to, QWidget* focusOnRefusal) {
    if (from <= to)
        return true;
    ui::msgInformation(QStringLiteral("Session Start Date Can't Be After Its End Date."));
    if (focusOnRefusal && focusOnRefusal->isEnabled())
        focusOnRefusal->setFocus();
    return false;
}

bool StartNewSession(const QString& title, const QDate& from, const QDate& to) {
    db::Connection& c = formcycle::conn();
    const qint64 closedId = gCurrentSessionID;
    try {
        formcycle::MainWindowBusy busy;
        db::Transaction tx(c, db::Transaction::Save);
        InsertNewSession(c, title, from, to);
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        // The guard rolled everything back; the settings loaded inside it named a session that
        // is no longer there.
        LoadApplicationSettings();
        if (StartCameTooLate(e, closedId))
            ui::msgCritical(SessionStartConflict::text());
        else if (StartWaitedForSaves(e))
            ui::msgInformation(startWaitText(c.lockWait()));
        else
            formcycle::reportError(QStringLiteral("starting the new session"), e);
        return false;
    }
}

} // namespace ledger
