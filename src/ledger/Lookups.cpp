#include "ledger/Lookups.h"

#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"

namespace ledger {

namespace {

// A looked-up value: a null QVariant when the column is Null or holds an empty text, which both
// count as "none", as no row does.
QVariant looked(const QVariant& v) {
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
        return QVariant();
    return v;
}

// The first column of the first row, looked up.
QVariant lookup(db::Connection& connection, const QString& sql, qint64 key) {
    return looked(connection.scalar(sql, {key}));
}

QString textOr(const QVariant& v, const QString& fallback) {
    return v.isNull() ? fallback : v.toString();
}

// Whole numbers come back as integers or, from NUMERIC columns, as doubles.
QString wholeNumberText(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(qRound64(v.toDouble()));
}

qint64 wholeNumberOr(const QVariant& v, qint64 fallback) {
    return v.isNull() ? fallback : qRound64(v.toDouble());
}

// The highest account under a heading, or a null QVariant when it has none.
QVariant highestChild(db::Connection& connection, qint64 parentAccount) {
    return connection.scalar(
        QStringLiteral("SELECT MAX(AccountNo) AS AccountNo FROM Accounts WHERE ParentAccount = ?"),
        {parentAccount});
}

// The next account under an owner's associated heading (a sector's or a staff group's). An
// owner without one, or with 0, gets no proposal: 0 would number the account among the
// level-1 headings.
int nextAccountUnder(db::Connection& connection, qint64 associatedAccount) {
    if (associatedAccount <= 0)
        return 0;
    const QVariant highest = highestChild(connection, associatedAccount);
    return static_cast<int>((highest.isNull() ? associatedAccount : qRound64(highest.toDouble())) +
                            1);
}

} // namespace

db::Statement AccountBalanceSql(db::Connection& connection, qint64 accountNo, const QDate& date,
                                int sessionId, bool allDates) {
    // Before an empty date nothing is dated: the opening alone.
    MonthsAndDays range;
    if (allDates)
        range = SplitIntoMonths(QDate(), QDate());
    else if (date.isValid())
        range = SplitIntoMonths(QDate(), date);
    // The subqueries refer to the opening row rather than taking the values themselves, so that
    // each is a look-up in its table's primary key. The month is compared as "+ 0", which no
    // index can serve: without statistics PostgreSQL could otherwise read the month of every
    // account through the index made for the trial balance (an account has a few dozen months; its
    // days, read by the key's range, are many more).
    QVariantList params;
    QString movements;
    if (range.hasMonths()) {
        params << kEveryBusinessUnit;
        movements +=
            QStringLiteral(
                ", (SELECT CAST(SUM(mb.Debit - mb.Credit) AS BIGINT) FROM MonthlyBalances mb%1 "
                "WHERE mb.SessionID = sb.SessionID AND mb.BusinessUnitID = ? "
                "AND mb.AccountNo = sb.AccountNo AND mb.BalanceMonth + 0 >= ? "
                "AND mb.BalanceMonth + 0 < ?) AS Months")
                .arg(byAccountIndex(connection.engine(), QStringLiteral("MonthlyBalances")));
        params << range.firstMonth << range.endMonth;
    }
    for (int i = 0; i < range.days.size(); ++i) {
        const DaySpan& span = range.days.at(i);
        movements +=
            QStringLiteral(", (SELECT CAST(%1 * SUM(db.Debit - db.Credit) AS BIGINT) "
                           "FROM DailyAccountBalances db%3 WHERE db.SessionID = sb.SessionID "
                           "AND db.AccountNo = sb.AccountNo AND db.BalanceDay >= ? "
                           "AND db.BalanceDay < ?) AS Days%2")
                .arg(span.sign)
                .arg(i)
                .arg(byAccountIndex(connection.engine(), QStringLiteral("DailyAccountBalances")));
        params << BalanceDay(span.from) << BalanceDay(span.until);
    }
    // What is queued and not yet folded into the totals.
    if (allDates || date.isValid()) {
        QString before;
        if (!allDates) {
            before = QStringLiteral(" AND p.BalanceDay < ?");
            params << BalanceDay(date);
        }
        movements +=
            QStringLiteral(
                ", (SELECT CAST(SUM(p.Debit - p.Credit) AS BIGINT) FROM vw_LedgerTotalsPending p "
                "WHERE p.SessionID = sb.SessionID AND p.AccountNo = sb.AccountNo%1) AS Pending")
                .arg(before);
    }
    params << sessionId << accountNo;
    return db::Statement(QStringLiteral("SELECT sb.OpeningBal%1 FROM SessionBalances sb "
                                        "WHERE sb.SessionID = ? AND sb.AccountNo = ?")
                             .arg(movements),
                         params);
}

namespace {

// Balance in a session from its opening row: opening + debits - credits of the session's lines
// (before `date` unless `allDates`), the whole months from the monthly totals and the days of a
// partial month from the daily ones, in ten-thousandths. Empty when the account has no opening
// row in the session.
std::optional<double> sessionBalance(db::Connection& connection, qint64 accountNo,
                                     const QDate& date, int sessionId, bool allDates) {
    db::RecordSet rs =
        connection.query(AccountBalanceSql(connection, accountNo, date, sessionId, allDates));
    if (rs.isEmpty())
        return std::nullopt;
    qint64 movement = 0;
    for (int i = 1; i < rs.fieldCount(); ++i)
        movement += rs.value(i).isNull() ? 0 : rs.value(i).toLongLong();
    const double opening = rs.value(0).isNull() ? 0.0 : rs.value(0).toDouble();
    return db::roundHalfEven(opening + static_cast<double>(movement) / 10000.0, 4);
}

} // namespace

int GetDailyBalancesID(db::Connection& connection, const QDate& workingDate) {
    const QVariant v = connection.scalar(
        QStringLiteral("SELECT DailyBalancesId FROM DailyBalances WHERE DailyDate = ?"),
        {workingDate});
    return static_cast<int>(wholeNumberOr(v, 0));
}

QDateTime GetSessionDate(db::Connection& connection, int sessionId, bool wantEnd) {
    db::RecordSet rs = connection.query(
        QStringLiteral("SELECT SessionID, SessionTitle, SessionFrom, SessionTo FROM SessionInfo "
                       "WHERE SessionID = ?"),
        {sessionId});
    if (!rs.isEmpty()) {
        const QDate d =
            rs.date(wantEnd ? QStringLiteral("SessionTo") : QStringLiteral("SessionFrom"));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return QDateTime::currentDateTime();
}

double GetAccountBalanceBefore(db::Connection& connection, qint64 accountNo, const QDate& date,
                               int sessionId) {
    return sessionBalance(connection, accountNo, date, sessionId, false).value_or(0.0);
}

std::optional<double> GetAccountBalance(db::Connection& connection, qint64 accountNo,
                                        const QDate& date, int sessionId, bool allDates) {
    return sessionBalance(connection, accountNo, date, sessionId, allDates);
}

int AccountExists(db::Connection& connection, const QString& accountNoText) {
    const QString text = accountNoText.trimmed();
    bool whole = !text.isEmpty();
    for (const QChar ch : text)
        whole = whole && ch.isDigit() && ch.unicode() < 128;
    bool ok = false;
    const int number = whole ? text.toInt(&ok) : 0;
    if (!ok)
        return 0;
    const QVariant v = lookup(
        connection, QStringLiteral("SELECT AccountNo FROM Accounts WHERE AccountNo = ?"), number);
    return static_cast<int>(wholeNumberOr(v, 0));
}

QString GetAccountNoText(db::Connection& connection, qint64 accountNo) {
    return wholeNumberText(
        lookup(connection, QStringLiteral("SELECT AccountNo FROM Accounts WHERE AccountNo = ?"),
               accountNo));
}

QString GetAccountTitle(db::Connection& connection, qint64 accountNo) {
    return textOr(lookup(connection,
                         QStringLiteral("SELECT AccountTitle FROM Accounts WHERE AccountNo = ?"),
                         accountNo),
                  QString());
}

QString GetAccountType(db::Connection& connection, qint64 accountNo) {
    return textOr(lookup(connection,
                         QStringLiteral("SELECT AccountType FROM Accounts WHERE AccountNo = ?"),
                         accountNo),
                  QString());
}

QString GetAccountLevel(db::Connection& connection, qint64 accountNo) {
    const QVariant v =
        lookup(connection, QStringLiteral("SELECT AccountLevel FROM Accounts WHERE AccountNo = ?"),
               accountNo);
    return v.isNull() ? QStringLiteral("2") : wholeNumberText(v);
}

bool IsDetailAccount(db::Connection& connection, qint64 accountNo) {
    return accountNo > 0 &&
           connection
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND "
                                          "AccountNature = 'Detail'"),
                           {accountNo}, 0)
                   .toInt() > 0;
}

int GetNextAccountNo(db::Connection& connection, qint64 parentAccount) {
    const QVariant highest = highestChild(connection, parentAccount);
    return static_cast<int>((highest.isNull() ? parentAccount : qRound64(highest.toDouble())) + 1);
}

namespace {

// The step between the General children of a heading, set by its trailing zeros (5 give 10000
// ... 1 gives 1); 0 when its number ends in no zero.
int childStep(qint64 parentAccount) {
    const QString digits = QString::number(parentAccount);
    for (int zeros = 5, s = 10000; zeros >= 1; --zeros, s /= 10)
        if (digits.endsWith(QString(zeros, QLatin1Char('0'))))
            return s;
    return 0;
}

} // namespace

int GetNextChildAccountNo(db::Connection& connection, qint64 parentAccount) {
    const QVariant highest = highestChild(connection, parentAccount);
    const int step = childStep(parentAccount);
    if (highest.isNull() || step == 0)
        return 0;
    return static_cast<int>(qRound64(highest.toDouble()) + step);
}

int ProposedChildAccountNo(db::Connection& connection, qint64 parentAccount) {
    const int step = childStep(parentAccount);
    if (step == 0)
        return 0;
    if (highestChild(connection, parentAccount).isNull())
        return static_cast<int>(parentAccount + step);
    return GetNextChildAccountNo(connection, parentAccount);
}

QString GetPartyAccountNo(db::Connection& connection, qint64 partyId) {
    return PartyAccountNoOf(connection.scalar(
        QStringLiteral("SELECT AccountNo FROM gen_PartiesInfo WHERE PartyID = ?"), {partyId}));
}

QString PartyAccountNoOf(const QVariant& storedAccountNo) {
    return wholeNumberText(looked(storedAccountNo));
}

QString GetPartyDrPercent(db::Connection& connection, qint64 partyId) {
    const QVariant v =
        lookup(connection,
               QStringLiteral("SELECT DrPercent FROM gen_PartiesInfo WHERE PartyID = ?"), partyId);
    // Both engines give the same text: 12.5 rather than 12.5000.
    return v.isNull() ? QStringLiteral("0")
                      : QString::number(db::roundHalfEven(v.toDouble(), 4), 'g', 15);
}

int GetSectorAssociatedAccount(db::Connection& connection, qint64 sectorId) {
    return static_cast<int>(wholeNumberOr(
        lookup(connection,
               QStringLiteral("SELECT AssociatedAccouunt FROM gen_SectorInfo WHERE SectorID = ?"),
               sectorId),
        0));
}

int GetNextPartyAccountNo(db::Connection& connection, qint64 sectorId) {
    return nextAccountUnder(connection, GetSectorAssociatedAccount(connection, sectorId));
}

db::Statement EmployeeNameRead(qint64 employeeCode) {
    return db::Statement(
        QStringLiteral("SELECT EmployeeName FROM Employees WHERE EmployeeCode = ?"),
        {employeeCode});
}

QString GetEmployeeName(db::Connection& connection, qint64 employeeCode) {
    const db::Statement read = EmployeeNameRead(employeeCode);
    return textOr(looked(connection.scalar(read.sql, read.params)), QString());
}

int GetStaffGroupAssociatedAccount(db::Connection& connection, qint64 staffGroupId) {
    return static_cast<int>(wholeNumberOr(
        lookup(
            connection,
            QStringLiteral("SELECT AssociatedAccouunt FROM gen_StaffGroups WHERE StaffGroupID = ?"),
            staffGroupId),
        0));
}

int GetNextEmployeeAccountNo(db::Connection& connection, qint64 staffGroupId) {
    return nextAccountUnder(connection, GetStaffGroupAssociatedAccount(connection, staffGroupId));
}

qint64 GetBusinessUnitCashAccount(db::Connection& connection, qint64 businessUnitId,
                                  qint64 cashAccount) {
    return BusinessUnitCashAccountOf(
        connection.scalar(
            QStringLiteral(
                "SELECT CashAccount FROM gen_BusinessUnitsInfo WHERE BusinessUnitID = ?"),
            {businessUnitId}),
        cashAccount);
}

qint64 BusinessUnitCashAccountOf(const QVariant& storedCashAccount, qint64 cashAccount) {
    return wholeNumberOr(looked(storedCashAccount), cashAccount);
}

qint64 GetChargesAccountNo(db::Connection& connection, qint64 chargesId) {
    return wholeNumberOr(
        lookup(connection,
               QStringLiteral("SELECT ChargesAccountNo FROM gen_ChargesInfo WHERE ChargesID = ?"),
               chargesId),
        0);
}

qint64 GetPanelCompanyAccountNo(db::Connection& connection, qint64 panelCompanyId) {
    return wholeNumberOr(
        lookup(connection,
               QStringLiteral("SELECT PcAccountNo FROM PanelCompany WHERE PanelCompanyID = ?"),
               panelCompanyId),
        0);
}

} // namespace ledger
