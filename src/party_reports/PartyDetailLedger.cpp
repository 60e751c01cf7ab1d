#include "party_reports/PartyDetailLedger.h"

#include "inventory_master/DocumentKinds.h"
#include "ledger/AccountBalances.h"
#include "ledger/LedgerSql.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <algorithm>

namespace party_reports {

namespace {

const QString kNotListedRemarks = QStringLiteral("Other Entries Of The Period");

// The session whose opening rows count when none is chosen: the earliest, by its first day (the
// later sessions' openings carry the earlier balances forward).
const QString kLedgerFirstSession = QStringLiteral(
    "(SELECT s.SessionID FROM SessionInfo s ORDER BY CASE WHEN s.SessionFrom IS NULL THEN 1 "
    "ELSE 0 END, s.SessionFrom, s.SessionID LIMIT 1)");

bool selectsLedgerAccounts(const DetailLedgerQuery& q) {
    return !q.accountsSelect.sql.isEmpty();
}

// On SQLite several listed accounts (a piece of the ledger) are named once, as the WITH table
// ListedAccounts, and each part of the statement reads them from it: a piece names its accounts
// in more than a dozen places, and SQLite takes longer to take in a statement's values than to
// run it when they are thousands (Qt's driver gives each value a name, and SQLite looks every
// name up among those before it). PostgreSQL takes the lists as they are: it prices a list of
// numbers for what it holds, but a table of them, without statistics, as a row or two, and then
// reads the session's totals once for each of its rows.
bool listsSeveral(const DetailLedgerQuery& q) {
    return !selectsLedgerAccounts(q) && q.accounts.size() > 1 &&
           db::current().engine() == db::Engine::SQLite;
}
const QString kListedAccounts = QStringLiteral("SELECT AccountNo FROM ListedAccounts");

// How the voucher lines on an account column are found: through the account index, or by
// their vouchers (the unary plus keeps the engine off the account index).
enum class Lines { ByAccount, ByVoucher };

// The reported accounts on an account column: the listed ones with their conditions, or those
// of the query's SELECT (the WITH table DetailAccounts), whose voucher lines are found by their
// vouchers (`lines`): they are many, and the period's lines are read once.
void addLedgerAccounts(db::Statement& s, const DetailLedgerQuery& q, const QString& column,
                       Lines lines = Lines::ByAccount) {
    if (selectsLedgerAccounts(q)) {
        s.add(QStringLiteral(" AND %1%2 IN (SELECT AccountNo FROM DetailAccounts)")
                  .arg(lines == Lines::ByAccount ? QString() : QStringLiteral("+"), column));
        return;
    }
    if (listsSeveral(q))
        s.add(QStringLiteral(" AND %1 IN (%2)").arg(column, kListedAccounts));
    else
        s.addIn(column, q.accounts);
    if (q.accountConditions)
        q.accountConditions(s, column);
}

// The listed accounts' voucher lines (a derived table, alias vd, with the columns of
// ledger::accountLinesTable), read account by account through the account index within the
// period's vouchers (ledger::periodVoucherBounds), each with its voucher: the accounts'
// condition chooses the accounts to read. A piece of a few hundred accounts has a few hundred
// lines in a month, but the statistics would make PostgreSQL read every line of the period's
// vouchers through the voucher index for them. The lines of a SELECT's accounts by their
// vouchers.
db::Statement ledgerLines(const DetailLedgerQuery& q) {
    if (selectsLedgerAccounts(q))
        return db::Statement(QStringLiteral("vw_VouchersDetail"));
    ledger::AccountLinesFrom from{.accountRows = true};
    if (q.from.isValid())
        from.bounds = q.voucherBounds.sql.isEmpty()
                          ? ledger::periodVoucherBounds(q.sessionId, q.from, q.to)
                          : q.voucherBounds;
    return ledger::accountLinesTable(db::current(), from);
}

// The session, unit and period of voucher lines (alias vd), and the reported accounts.
void addLedgerLineConditions(db::Statement& s, const DetailLedgerQuery& q) {
    if (q.sessionId > 0)
        s.add(QStringLiteral(" AND vd.SessionID = ?"), {q.sessionId});
    if (q.businessUnitId > 0)
        s.add(QStringLiteral(" AND vd.BusinessUnitID = ?"), {q.businessUnitId});
    addLedgerAccounts(s, q, QStringLiteral("vd.AccountNo"), Lines::ByVoucher);
    s.addWholeDays(QStringLiteral("vd.VoucherDate"), q.from, q.to.isValid() ? q.to : q.from);
}

// The WITH clause of the reported accounts, when a SELECT gives them or several are listed;
// nothing otherwise.
db::Statement ledgerAccountsTable(const DetailLedgerQuery& q) {
    db::Statement s;
    if (selectsLedgerAccounts(q)) {
        s.add(QStringLiteral("WITH DetailAccounts AS ("));
        s.add(q.accountsSelect);
        s.add(QStringLiteral(") "));
    } else if (listsSeveral(q)) {
        s.add(QStringLiteral("WITH ListedAccounts AS (SELECT la.AccountNo FROM Accounts la WHERE "
                             "1 = 1"));
        s.addIn(QStringLiteral("la.AccountNo"), q.accounts);
        s.add(QStringLiteral(") "));
    }
    return s;
}

void addLedgerPeriod(db::Statement& s, const DetailLedgerQuery& q, const QString& column) {
    s.addWholeDays(column, q.from, q.to.isValid() ? q.to : q.from);
}

// The least and the greatest voucher of the period's documents (of the session above 0) as a
// bounds row (ledger::periodVoucherBounds' shape): every voucher line of a listed document lies
// within it, whatever its voucher's own date. The numbers plus 0, so that PostgreSQL reads the
// period's documents by their date rather than walk the voucher index from an end.
db::Statement documentVoucherBounds(const DetailLedgerQuery& q) {
    db::Statement s(QStringLiteral("(SELECT MIN(pd.AccountVoucherID + 0) AS FirstVoucherID, "
                                   "MAX(pd.AccountVoucherID + 0) AS LastVoucherID FROM "
                                   "data_SalesInfo pd WHERE pd.SalesID > 0"));
    if (q.sessionId > 0)
        s.add(QStringLiteral(" AND pd.SessionID = ?"), {q.sessionId});
    addLedgerPeriod(s, q, QStringLiteral("pd.SalesDate"));
    s.add(QStringLiteral(")"));
    return s;
}

// Per account: Opening, the session's opening row plus the lines before From; EndingBal, the
// opening row plus every line of the session. An account with lines in the period but neither
// an opening row nor an earlier line is kept, with 0. The lines before From, over the session
// and in the period are read from the ledger's maintained totals (of the chosen unit, as the
// lines are), an account counting where it has a debit or a credit: the lines themselves are
// read once, for the movements.
db::Statement ledgerOpeningSql(db::Connection& c, const DetailLedgerQuery& q) {
    ledger::BalancePeriod base;
    base.sessionId = q.sessionId;
    base.businessUnitId = q.businessUnitId;
    if (listsSeveral(q))
        base.accountsSelect = kListedAccounts;
    else if (!selectsLedgerAccounts(q) && q.accounts.size() == 1)
        base.accountNo = q.accounts.first().toLongLong();
    else if (!selectsLedgerAccounts(q))
        base.accounts = q.accounts;
    // The debits less the credits of the lines from `from` to `to` (both days included; an
    // invalid day leaves that end open) of the accounts that have a line there; `opening` and
    // `ending` say which column takes them.
    const auto moved = [&](const QDate& from, const QDate& to, const QString& opening,
                           const QString& ending) {
        ledger::BalancePeriod p = base;
        p.from = from;
        p.to = to;
        db::Statement b(
            QStringLiteral(" UNION ALL SELECT b.AccountNo, %1, %2 FROM (").arg(opening, ending));
        b.add(ledger::AccountBalancesSql(c, p));
        b.add(QStringLiteral(") b WHERE (b.VouchersDebit <> 0 OR b.VoucherCredit <> 0)"));
        addLedgerAccounts(b, q, QStringLiteral("b.AccountNo"));
        return b;
    };
    const QString sums = QStringLiteral("b.VouchersDebit - b.VoucherCredit");
    db::Statement s(QStringLiteral(
        "SELECT o.AccountNo, a.AccountTitle, SUM(o.OpeningBal) AS Opening, SUM(o.EndingBal) AS "
        "EndingBal FROM (SELECT sb.AccountNo, SUM(COALESCE(sb.OpeningBal, 0)) AS OpeningBal, "
        "SUM(COALESCE(sb.OpeningBal, 0)) AS EndingBal FROM SessionBalances sb WHERE "));
    if (q.sessionId > 0)
        s.add(QStringLiteral("sb.SessionID = ?"), {q.sessionId});
    else
        s.add(QStringLiteral("sb.SessionID = ") + kLedgerFirstSession);
    addLedgerAccounts(s, q, QStringLiteral("sb.AccountNo"));
    s.add(QStringLiteral(" GROUP BY sb.AccountNo"));
    if (q.from.isValid())
        s.add(moved(QDate(), q.from.addDays(-1), sums, QStringLiteral("0")));
    if (q.unpaid)
        s.add(moved(QDate(), QDate(), QStringLiteral("0"), sums));
    // The period as the movements take it: From to To, the one day From without To, every day
    // without From.
    s.add(moved(q.from, q.from.isValid() ? (q.to.isValid() ? q.to : q.from) : QDate(),
                QStringLiteral("0"), QStringLiteral("0")));
    s.add(QStringLiteral(") o INNER JOIN Accounts a ON a.AccountNo = o.AccountNo GROUP BY "
                         "o.AccountNo, a.AccountTitle"));
    return s;
}

// The conditions on a listed document (alias si), beyond its voucher line's account: a document
// with its product lines, of the session, unit, party and period.
void addListedDocumentConditions(db::Statement& s, const DetailLedgerQuery& q) {
    if (q.unpaid)
        s.add(QStringLiteral(" AND si.Paid = 0"));
    if (q.sessionId > 0)
        s.add(QStringLiteral(" AND si.SessionID = ?"), {q.sessionId});
    if (q.businessUnitId > 0)
        s.add(QStringLiteral(" AND si.BusinessUnitID = ?"), {q.businessUnitId});
    if (q.partyId > 0)
        s.add(QStringLiteral(" AND si.PartyID = ?"), {q.partyId});
    addLedgerPeriod(s, q, QStringLiteral("si.SalesDate"));
}

// The document (alias si) of a listed account's voucher line (alias vd), as the right side of a
// join: found by its voucher alone, the document's conditions asked of the document found. On
// PostgreSQL a subquery it cannot flatten (OFFSET 0): without statistics it would take the
// period's condition to the date index as well, and read the period's documents for every line.
QString documentOfLine() {
    return db::current().engine() == db::Engine::SQLite
               ? QStringLiteral("data_SalesInfo si ON si.AccountVoucherID = vd.VoucherID")
               : QStringLiteral(
                     "LATERAL (SELECT d.SalesID, d.AccountVoucherID, d.SalesDate, d.Type, "
                     "d.SalesVNo, d.CustomerName, d.SessionID, d.BusinessUnitID, d.PartyID, "
                     "d.Paid FROM data_SalesInfo d WHERE d.AccountVoucherID = vd.VoucherID "
                     "OFFSET 0) si");
}

// The documents' voucher lines on the reported accounts (alias vd), each with its document (si)
// and its product lines (sd) with their products (p). A SELECT's accounts' lines from the
// period's documents, by their vouchers. The listed accounts' lines account by account through
// the account index, within the vouchers of the period's documents, each line's document by its
// voucher and the document's lines by the document: a piece of the ledger then costs what its
// own accounts have, however many documents the period holds besides. The order is held on both
// engines (SQLite's CROSS JOINs; on PostgreSQL subqueries it cannot flatten, OFFSET 0): without
// statistics either would otherwise read the period's documents and probe their lines, for
// every piece again.
db::Statement documentLines(const DetailLedgerQuery& q) {
    if (selectsLedgerAccounts(q))
        return db::Statement(QStringLiteral(
            "data_SalesInfo si INNER JOIN data_SalesDetail sd ON sd.SalesID = si.SalesID INNER "
            "JOIN gen_ProductsInfo p ON p.ProductID = sd.ProductID INNER JOIN vw_VouchersDetail vd "
            "ON vd.VoucherID = si.AccountVoucherID"));
    ledger::AccountLinesFrom from{.accountRows = true};
    if (q.from.isValid())
        from.bounds = q.documentBounds.sql.isEmpty() ? documentVoucherBounds(q) : q.documentBounds;
    db::Statement s = ledger::accountLinesTable(db::current(), from);
    s.add(QStringLiteral(" vd CROSS JOIN ") + documentOfLine());
    s.add(db::current().engine() == db::Engine::SQLite
              ? QStringLiteral(" CROSS JOIN data_SalesDetail sd ON sd.SalesID = si.SalesID CROSS "
                               "JOIN gen_ProductsInfo p ON p.ProductID = sd.ProductID")
              : QStringLiteral(
                    " CROSS JOIN LATERAL (SELECT l.SalesDetailID, l.ProductID, l.Quantity, "
                    "l.UnitRate, l.Remarks, l.Weight FROM data_SalesDetail l WHERE l.SalesID = "
                    "si.SalesID OFFSET 0) sd CROSS JOIN LATERAL (SELECT pp.ProductTitle FROM "
                    "gen_ProductsInfo pp WHERE pp.ProductID = sd.ProductID OFFSET 0) p"));
    return s;
}

// The movements of the period: the documents' product lines, each with the document's voucher
// line on the account, and (the ledger) the cash, bank and journal voucher lines, then one line
// per account of the period's entries neither lists (receipt book vouchers, a document without
// product lines or of another party), so that the ledger closes on the account's balance and
// the next period opens where it closed. LineOrder keeps a document's product lines in their
// order; the entries not listed come last (no voucher of their own).
db::Statement ledgerMovementsSql(const DetailLedgerQuery& q) {
    // Each document numbered with its kind's prefix; another kind's number is NULL.
    db::Statement s(
        QStringLiteral("SELECT si.AccountVoucherID AS VoucherID, si.SalesDate AS VoucherDate, "));
    s.add(inventory_master::KindPrefixSql(QStringLiteral("si.Type"), true));
    s.add(QStringLiteral(
        " || CAST(si.SalesVNo AS VARCHAR(20)) AS VoucherNo, "
        "vd.AccountNo, vd.Debit, vd.Credit, vd.DrOrCr, CAST(COALESCE(vd.Remarks, '') AS "
        "VARCHAR(500)) || '-' || CAST(COALESCE(si.CustomerName, '') AS VARCHAR(200)) AS Remarks, "
        "p.ProductTitle, sd.Quantity, sd.UnitRate, CAST(sd.Remarks AS VARCHAR(500)) AS "
        "DetailRemarks, sd.Weight, vd.VoucherDetailID, sd.SalesDetailID AS LineOrder FROM "));
    s.add(documentLines(q));
    s.add(QStringLiteral(" WHERE si.SalesID > 0"));
    addLedgerAccounts(s, q, QStringLiteral("vd.AccountNo"), Lines::ByVoucher);
    addListedDocumentConditions(s, q);
    if (q.unpaid)
        return s;
    // The prefix compared case by case on both engines (the number may be of a case-blind type).
    const QString prefix = QStringLiteral("SUBSTR(CAST(vd.VoucherNo AS VARCHAR(50)), 1, 3)");
    const QString listedPrefixes = QStringLiteral(" IN ('CP-', 'CR-', 'BP-', 'BR-', 'JV-', 'BJ-')");
    s.add(QStringLiteral(
        " UNION ALL SELECT vd.VoucherID, vd.VoucherDate, CAST(vd.VoucherNo AS VARCHAR(50)), "
        "vd.AccountNo, vd.Debit, vd.Credit, vd.DrOrCr, CAST(vd.Remarks AS VARCHAR(500)), NULL, "
        "NULL, NULL, CAST(vd.Remarks AS VARCHAR(500)), NULL, vd.VoucherDetailID, 0 FROM "));
    s.add(ledgerLines(q));
    s.add(QStringLiteral(" vd WHERE ") + prefix + listedPrefixes);
    addLedgerLineConditions(s, q);
    // The entries of the period on the account that neither part lists, summed, on the last day.
    const QDate last = q.to.isValid() ? q.to : q.from;
    s.add(QStringLiteral(
              " UNION ALL SELECT NULL, ?, NULL, vd.AccountNo, SUM(vd.Debit), SUM(vd.Credit), "
              "NULL, ?, NULL, NULL, NULL, ?, NULL, 0, 0 FROM "),
          {last, kNotListedRemarks, kNotListedRemarks});
    s.add(ledgerLines(q));
    s.add(QStringLiteral(" vd WHERE COALESCE(") + prefix + QStringLiteral(", '') NOT") +
          listedPrefixes +
          // The document with a product line asked of the document found, not joined to its
          // lines: without statistics PostgreSQL takes a session's documents for one, and would
          // hold all their lines to scan once for every line of the account.
          QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM "));
    const bool probed =
        !selectsLedgerAccounts(q) && db::current().engine() == db::Engine::PostgreSQL;
    s.add(probed ? documentOfLine() + QStringLiteral(" WHERE 1 = 1")
                 : QStringLiteral("data_SalesInfo si WHERE si.AccountVoucherID = vd.VoucherID"));
    s.add(QStringLiteral(" AND si.SalesID > 0 AND EXISTS (SELECT 1 FROM data_SalesDetail sd INNER "
                         "JOIN gen_ProductsInfo p ON p.ProductID = sd.ProductID WHERE sd.SalesID "
                         "= si.SalesID)"));
    addListedDocumentConditions(s, q);
    // A listed account's few lines each look for their document by its voucher: PostgreSQL
    // would otherwise read the period's documents to set against them, for every piece again
    // (OFFSET 0 keeps the test a subquery of the line).
    if (probed)
        s.add(QStringLiteral(" OFFSET 0"));
    s.add(QStringLiteral(")"));
    addLedgerLineConditions(s, q);
    s.add(QStringLiteral(" GROUP BY vd.AccountNo"));
    return s;
}

} // namespace

db::Statement DetailLedgerSql(db::Connection& c, const DetailLedgerQuery& q) {
    db::Statement s = ledgerAccountsTable(q);
    // The columns the rows are ordered by come first, each the same for every row of its kind:
    // PostgreSQL sorts the rows as they are, and finds a column after the texts of a row only by
    // walking each of them, at every comparison.
    s.add(QStringLiteral("SELECT "));
    if (q.unpaid)
        s.add(QStringLiteral("o.AccountTitle, "));
    s.add(QStringLiteral("o.AccountNo, CASE WHEN t.VoucherDate IS NULL THEN 0 WHEN t.VoucherID IS "
                         "NULL THEN 2 ELSE 1 END AS EntryKind, COALESCE(t.VoucherDate, ?) AS "
                         "VoucherDate, t.VoucherID, COALESCE(t.VoucherDetailID, 99999999) AS "
                         "VoucherDetailID, COALESCE(t.LineOrder, 0) AS LineOrder, t.VoucherNo, "),
          {kNoMovementDate});
    if (!q.unpaid)
        s.add(QStringLiteral("o.AccountTitle, "));
    s.add(QStringLiteral("COALESCE(o.Opening, 0) AS Opening, "));
    if (q.unpaid)
        s.add(QStringLiteral("COALESCE(o.EndingBal, 0) AS EndingBal, "));
    s.add(QStringLiteral("COALESCE(t.Debit, 0) AS Debit, COALESCE(t.Credit, 0) AS Credit, "
                         "t.DrOrCr, t.Remarks, t.ProductTitle, t.Quantity, t.UnitRate, "
                         "t.DetailRemarks, t.Weight FROM ("));
    s.add(ledgerOpeningSql(c, q));
    s.add(QStringLiteral(") o LEFT OUTER JOIN ("));
    s.add(ledgerMovementsSql(q));
    // The layouts group by account; the account without movement first in its account (an
    // account has that row alone), the other entries last.
    s.add(QStringLiteral(") t ON t.AccountNo = o.AccountNo ORDER BY "));
    s.add(q.unpaid ? QStringLiteral("1, 2, 3, 4, 5, 6, 7") : QStringLiteral("1, 2, 3, 4, 5, 6"));
    return s;
}

QVector<db::Statement> DetailLedgerPieces(db::Connection& c, const DetailLedgerQuery& q) {
    if (!selectsLedgerAccounts(q) && q.accounts.size() <= 1)
        return {};
    // The reported accounts in the ledger's order, then (RowKind 1) the bounds of the period's
    // vouchers and of its documents' vouchers that every piece reads its lines within: one read.
    // The accounts' part comes first, so that SQLite orders the titles as the column does.
    DetailLedgerQuery piece = q;
    piece.accountsSelect = {};
    piece.accountConditions = {};
    const bool voucherBounds = q.from.isValid() && piece.voucherBounds.sql.isEmpty();
    const bool documentBounds = q.from.isValid() && piece.documentBounds.sql.isEmpty();
    db::Statement order = ledgerAccountsTable(q);
    order.add(
        QStringLiteral("SELECT 0 AS RowKind, a.AccountTitle, a.AccountNo, NULL AS "
                       "FirstVoucherID, NULL AS LastVoucherID, NULL AS FirstDocumentVoucherID, "
                       "NULL AS LastDocumentVoucherID FROM Accounts a WHERE 1 = 1"));
    addLedgerAccounts(order, q, QStringLiteral("a.AccountNo"));
    if (voucherBounds || documentBounds) {
        order.add(QStringLiteral(" UNION ALL SELECT 1, NULL, NULL, "));
        order.add(voucherBounds ? QStringLiteral("vb.FirstVoucherID, vb.LastVoucherID, ")
                                : QStringLiteral("NULL, NULL, "));
        order.add(documentBounds ? QStringLiteral("db.FirstVoucherID, db.LastVoucherID FROM ")
                                 : QStringLiteral("NULL, NULL FROM "));
        if (voucherBounds) {
            order.add(ledger::periodVoucherBounds(q.sessionId, q.from, q.to));
            order.add(QStringLiteral(" vb"));
        }
        if (voucherBounds && documentBounds)
            order.add(QStringLiteral(" CROSS JOIN "));
        if (documentBounds) {
            order.add(documentVoucherBounds(q));
            order.add(QStringLiteral(" db"));
        }
    }
    order.add(q.unpaid ? QStringLiteral(" ORDER BY 1, 2, 3") : QStringLiteral(" ORDER BY 1, 3"));
    QVariantList accounts;
    db::RecordSet rs = c.query(order.sql, order.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.integer(QStringLiteral("RowKind")) == 0) {
            accounts << rs.value(QStringLiteral("AccountNo"));
            continue;
        }
        if (voucherBounds)
            piece.voucherBounds =
                ledger::voucherBoundsOf(c, rs.value(QStringLiteral("FirstVoucherID")),
                                        rs.value(QStringLiteral("LastVoucherID")));
        if (documentBounds)
            piece.documentBounds =
                ledger::voucherBoundsOf(c, rs.value(QStringLiteral("FirstDocumentVoucherID")),
                                        rs.value(QStringLiteral("LastDocumentVoucherID")));
    }
    QVector<db::Statement> pieces;
    qsizetype size = 1;
    for (qsizetype at = 0; at < accounts.size();
         at += size, size = std::min(size * 2, kMostAccountsPerPiece)) {
        piece.accounts = accounts.mid(at, size);
        pieces << DetailLedgerSql(c, piece);
    }
    return pieces;
}

double DetailLedgerOpening(db::Connection& connection, const DetailLedgerQuery& q) {
    db::Statement s = ledgerAccountsTable(q);
    s.add(QStringLiteral("SELECT SUM(o.Opening) AS Opening FROM ("));
    s.add(ledgerOpeningSql(connection, q));
    s.add(QStringLiteral(") o"));
    db::RecordSet rs = connection.query(s.sql, s.params);
    rs.moveFirst();
    return rs.eof() ? 0.0 : rs.value(QStringLiteral("Opening")).toDouble();
}

} // namespace party_reports
