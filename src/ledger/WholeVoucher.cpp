#include "ledger/WholeVoucher.h"

#include "ledger/LedgerCheck.h"
#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace ledger {

namespace {

// What becomes of a document's voucher.
enum class Fate { None, Kept, Made, Removed };

// A voucher of the posting once its fate is decided: its number and the lines it is written with.
struct DecidedVoucher {
    const DocumentVoucher* given = nullptr;
    Fate fate = Fate::None;
    QString number{};
    // Made under the next number of its series, taken by its insert itself: `number` is empty
    // until a refusal needs it.
    bool numberedByInsert = false;
    bool renumbered = false; // kept, with the number of its series in its header's session
    QList<VoucherLine> lines{};
    qint64 id = 0;
};

bool otherSession(const QVariant& stored, const QVariant& header) {
    if (stored.isNull() || header.isNull())
        return stored.isNull() != header.isNull();
    return stored.toLongLong() != header.toLongLong();
}

// The accounts named by the lines, with their nature ("Detail" ...); an account not on file is
// not among them. `seriesLocks` (VoucherSeriesLockValue) are taken in the same statement, before
// the accounts are read.
QHash<qint64, QString> accountNatures(db::Connection& connection,
                                      const QList<DecidedVoucher>& vouchers,
                                      const db::Statement& seriesLocks) {
    QStringList marks;
    QVariantList params;
    QSet<qint64> seen;
    for (const DecidedVoucher& v : vouchers)
        for (const VoucherLine& line : v.lines)
            if (line.accountNo != 0 && !seen.contains(line.accountNo)) {
                seen.insert(line.accountNo);
                marks << QStringLiteral("?");
                params << line.accountNo;
            }
    QHash<qint64, QString> natures;
    if (params.isEmpty()) {
        if (!seriesLocks.sql.isEmpty())
            connection.scalar(QStringLiteral("SELECT ") + seriesLocks.sql, seriesLocks.params);
        return natures;
    }
    const QString in = marks.join(QStringLiteral(", "));
    // The locks in a row of their own, taken once however many accounts there are.
    db::RecordSet rs =
        seriesLocks.sql.isEmpty()
            ? connection.query(
                  QStringLiteral(
                      "SELECT AccountNo, AccountNature FROM Accounts WHERE AccountNo IN (%1)")
                      .arg(in),
                  params)
            : connection.query(QStringLiteral("SELECT a.AccountNo, a.AccountNature FROM (SELECT "
                                              "%1) l LEFT JOIN Accounts a ON a.AccountNo IN (%2)")
                                   .arg(seriesLocks.sql, in),
                               seriesLocks.params + params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!rs.isNull(QStringLiteral("AccountNo")))
            natures.insert(rs.integer(QStringLiteral("AccountNo")),
                           rs.text(QStringLiteral("AccountNature")));
    return natures;
}

// The next number of a voucher's series in its numbering session, "<SERIES><serial>", read under
// the series' lock.
QString nextNumber(db::Connection& connection, const DocumentVoucher& v) {
    return v.series.trimmed().toUpper() +
           QString::number(GetNextVoucherSerial(connection, v.series, v.numberingSession));
}

// The same as a value the voucher's insert works out itself, after the series' lock.
db::Statement nextNumberValue(const DocumentVoucher& v) {
    db::Statement number(QStringLiteral("? || CAST("), {v.series.trimmed().toUpper()});
    number.add(NextVoucherSerialValue(v.series, v.numberingSession));
    number.add(QStringLiteral(" AS TEXT)"));
    return number;
}

// A voucher about to be written as the rule judges it: every line, as AddVoucherDetail stores it.
RuledVoucher ruled(const QString& number, const QList<VoucherLine>& lines,
                   const QHash<qint64, QString>& natures) {
    RuledVoucher v{.name = number};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const VoucherLine& line = lines.at(i);
        const qint64 stored = *TenThousandths(StoredAmount(line));
        (stored > 0 ? v.credits : v.debits) += stored > 0 ? stored : -stored;
        const auto nature = natures.constFind(line.accountNo);
        v.lines << RuledLine{.place = i + 1,
                             .accountNo = line.accountNo,
                             .nature = nature == natures.cend() ? std::nullopt
                                                                : std::optional<QString>(*nature),
                             .side = stored > 0 ? QStringLiteral("Cr") : QStringLiteral("Dr"),
                             .amount = std::fabs(static_cast<double>(stored) / 10000.0)};
    }
    return v;
}

// Every line of the vouchers to be written checked before any is: refused as a whole when one
// fails. The series' locks still to be taken go with the read of the lines' accounts.
void checkBeforeWriting(db::Connection& connection, QList<DecidedVoucher>& vouchers,
                        const db::Statement& seriesLocks = {}) {
    // The locks first: a lock the transaction notes as held is taken whatever is refused.
    const QHash<qint64, QString> natures = accountNatures(connection, vouchers, seriesLocks);
    // An amount that cannot be stored is refused before any other fault, on its own.
    for (const DecidedVoucher& v : vouchers)
        for (const VoucherLine& line : v.lines)
            StoredAmount(line);
    QStringList findings;
    for (DecidedVoucher& v : vouchers) {
        if (v.fate != Fate::Kept && v.fate != Fate::Made)
            continue;
        QStringList faults = VoucherFaults(ruled(v.number, v.lines, natures));
        if (!faults.isEmpty() && v.numberedByInsert) {
            // Named by the number its insert would have taken, read under the lock held now.
            v.number = nextNumber(connection, *v.given);
            faults = VoucherFaults(ruled(v.number, v.lines, natures));
        }
        findings += faults;
    }
    if (!findings.isEmpty())
        throw db::SaveRefused(VoucherFaultsText(findings));
}

// Each voucher's fate and number, decided once. The series a posting holds or takes numbers from
// are locked here when a number must be read before the lines are known (lines that name it, a
// voucher renumbered in place); otherwise they are left in `seriesLocks`, for the read of the
// lines' accounts, and a voucher made under its series' next number takes it in its insert.
QList<DecidedVoucher> decide(db::Connection& connection, const QList<DocumentVoucher>& given,
                             const std::optional<LinkedVouchers>& linkedRead,
                             db::Statement& seriesLocks) {
    // One that goes is not read.
    QList<qint64> linkedIds;
    if (!linkedRead)
        for (const DocumentVoucher& v : given)
            if (v.wanted)
                linkedIds << v.linkedId;
    const LinkedVouchers linked =
        linkedRead ? *linkedRead : ReadLinkedVouchers(connection, linkedIds);

    QList<DecidedVoucher> decided;
    // The series to hold, by numbering session.
    QMap<int, QStringList> series;
    QSet<QString> numberedSeries;
    bool numbersRead = false;
    for (const DocumentVoucher& v : given) {
        DecidedVoucher d{.given = &v};
        const auto now = v.wanted ? linked.constFind(v.linkedId) : linked.cend();
        if (!v.wanted)
            d.fate = v.linkedId != 0 ? Fate::Removed : Fate::None;
        else
            d.fate = now != linked.cend() ? Fate::Kept : Fate::Made;
        d.renumbered = d.fate == Fate::Kept && v.renumberedInOtherSession &&
                       otherSession(now->sessionId, v.voucher.header.sessionId);
        const bool takesNumber = (d.fate == Fate::Made && v.number.isEmpty()) || d.renumbered;
        if (!v.series.isEmpty() && (takesNumber || (v.wanted && v.seriesHeld)))
            series[v.numberingSession] << v.series;
        if (takesNumber) {
            // Two numbers of one series taken before either is written would be the same.
            const QString taken =
                QStringLiteral("%1/%2").arg(v.numberingSession).arg(v.series.trimmed().toUpper());
            if (numberedSeries.contains(taken))
                throw std::logic_error("a posting takes two numbers of the voucher series " +
                                       taken.toStdString());
            numberedSeries.insert(taken);
            d.numberedByInsert = d.fate == Fate::Made && !v.linesNamingNumber;
            numbersRead = numbersRead || !d.numberedByInsert;
        }
        decided << d;
    }
    for (auto s = series.cbegin(); s != series.cend(); ++s)
        if (numbersRead) {
            LockVoucherSeries(connection, s.key(), s.value());
        } else {
            const db::Statement locks = VoucherSeriesLockValue(connection, s.key(), s.value());
            if (!locks.sql.isEmpty() && !seriesLocks.sql.isEmpty())
                seriesLocks.add(QStringLiteral(", "));
            seriesLocks.add(locks);
        }

    for (DecidedVoucher& d : decided) {
        const DocumentVoucher& v = *d.given;
        if (d.fate == Fate::Kept && !d.renumbered)
            d.number = linked.value(v.linkedId).number;
        else if (d.fate == Fate::Made && !v.number.isEmpty())
            d.number = v.number;
        else if ((d.fate == Fate::Made || d.fate == Fate::Kept) && !d.numberedByInsert)
            d.number = nextNumber(connection, v);
        const bool withLines =
            (d.fate == Fate::Kept && v.linesWhenKept) || (d.fate == Fate::Made && v.linesWhenMade);
        if (withLines)
            d.lines = v.linesNamingNumber ? v.linesNamingNumber(d.number) : v.voucher.lines;
    }
    return decided;
}

// The document's links of the vouchers, in one update.
void linkDocument(db::Connection& connection, const DocumentVoucherLinks& document,
                  const QList<DecidedVoucher>& vouchers) {
    QStringList sets;
    QVariantList values;
    for (const DecidedVoucher& v : vouchers) {
        sets << v.given->link + QStringLiteral(" = ?");
        values << db::nullIfZero(v.id);
    }
    if (sets.isEmpty())
        return;
    values << document.documentId;
    // Nothing waits for its answer: it goes with the next statement.
    connection.executeLater(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(document.table, sets.join(QStringLiteral(", ")), document.keyColumn),
        values);
}

} // namespace

LinkedVouchers ReadLinkedVouchers(db::Connection& connection, const QList<qint64>& ids) {
    QVariantList asked;
    for (const qint64 id : ids)
        if (id != 0 && !asked.contains(id))
            asked << id;
    LinkedVouchers linked;
    if (asked.isEmpty())
        return linked;
    db::Statement read(QStringLiteral("SELECT VoucherID, VoucherNo, SessionID FROM Voucher WHERE "
                                      "1 = 1"));
    read.addIn(QStringLiteral("VoucherID"), asked);
    for (db::RecordSet rs = connection.query(read); !rs.eof(); rs.moveNext())
        linked.insert(
            rs.integer(QStringLiteral("VoucherID")),
            {rs.text(QStringLiteral("VoucherNo")), rs.value(QStringLiteral("SessionID"))});
    return linked;
}

QList<qint64> PostVouchers(db::Connection& connection, const DocumentVouchers& posting) {
    db::Statement seriesLocks;
    QList<DecidedVoucher> vouchers =
        decide(connection, posting.vouchers, posting.linked, seriesLocks);
    // The keys of those made now, taken ahead with the read of the lines' accounts, so that their
    // lines and links need not wait for their insert.
    const auto making = std::count_if(vouchers.cbegin(), vouchers.cend(),
                                      [](const DecidedVoucher& v) { return v.fate == Fate::Made; });
    const auto keys = std::make_shared<QList<qint64>>();
    if (making > 0)
        connection.queryLater(db::Dialect(connection)
                                  .nextKeys(QStringLiteral("Voucher"), QStringLiteral("VoucherID"),
                                            static_cast<int>(making)),
                              [keys](const db::RecordSet& rows) {
                                  for (db::RecordSet r = rows; !r.eof(); r.moveNext())
                                      *keys << r.integer(QStringLiteral("NextKey"));
                              });
    checkBeforeWriting(connection, vouchers, seriesLocks);

    // Those kept rewritten and those that go removed, in their order; then those made now in one
    // insert, and the lines of them all in one more.
    QList<NewSystemVoucher> made;
    for (DecidedVoucher& v : vouchers) {
        const DocumentVoucher& given = *v.given;
        switch (v.fate) {
        case Fate::Kept:
            if (!ResetSystemVoucher(connection, given.linkedId, given.voucher.header,
                                    v.renumbered ? v.number : QString()))
                throw db::DbError(
                    QStringLiteral("Voucher %1 no longer exists.").arg(given.linkedId),
                    QStringLiteral("UPDATE Voucher"));
            v.id = given.linkedId;
            break;
        case Fate::Made:
            // Lines left under a linked voucher that is gone go with it.
            if (given.linkedId != 0)
                DeleteVoucher(connection, given.linkedId, true);
            made << NewSystemVoucher{v.numberedByInsert
                                         ? nextNumberValue(given)
                                         : db::Statement(QStringLiteral("?"), {v.number}),
                                     given.voucher.header};
            break;
        case Fate::Removed:
            DeleteVoucher(connection, given.linkedId, true);
            break;
        case Fate::None:
            break;
        }
    }
    if (!made.isEmpty()) {
        if (keys->size() != made.size())
            connection.sendPending();
        InsertSystemVouchers(connection, made, *keys);
        qsizetype next = 0;
        for (DecidedVoucher& v : vouchers)
            if (v.fate == Fate::Made)
                v.id = keys->at(next++);
    }
    QList<VoucherLinesOf> lines;
    QList<qint64> written;
    for (const DecidedVoucher& v : std::as_const(vouchers))
        if (v.id != 0) {
            lines << VoucherLinesOf{v.id, &v.lines};
            written << v.id;
        }
    AddVoucherDetails(connection, lines);
    linkDocument(connection, posting.document, vouchers);
    CheckPostedTotals(connection, written);
    QList<qint64> ids;
    for (const DecidedVoucher& v : std::as_const(vouchers))
        ids << v.id;
    return ids;
}

void PostVoucherLines(db::Connection& connection, qint64 voucherId, const QString& voucherNo,
                      const QList<VoucherLine>& lines) {
    const DocumentVoucher typed{.voucher = {{}, lines}};
    QList<DecidedVoucher> vouchers{DecidedVoucher{
        .given = &typed, .fate = Fate::Kept, .number = voucherNo, .lines = lines, .id = voucherId}};
    checkBeforeWriting(connection, vouchers);
    AddVoucherDetails(connection, voucherId, lines);
    CheckPostedTotals(connection, {voucherId});
}

PostedVoucherIds PostDocumentVouchers(db::Connection& connection,
                                      const DocumentVoucherPosting& posting) {
    DocumentVouchers vouchers{.document = posting.document, .linked = posting.linked};
    vouchers.vouchers << DocumentVoucher{.link = QStringLiteral("AccountVoucherID"),
                                         .linkedId = posting.voucherId,
                                         .number = posting.voucherNo,
                                         .voucher = posting.voucher};
    if (const std::optional<CashVoucher>& cash = posting.cash)
        vouchers.vouchers << DocumentVoucher{.link = QStringLiteral("CashVoucherID"),
                                             .linkedId = cash->linkedId,
                                             .wanted = cash->wanted,
                                             .series = cash->prefix,
                                             .numberingSession = cash->numberingSession,
                                             .seriesHeld = true,
                                             .voucher = cash->voucher,
                                             .linesWhenMade = cash->linesWhenMade};
    const QList<qint64> ids = PostVouchers(connection, vouchers);
    return {ids.at(0), posting.cash ? ids.at(1) : posting.keptCashVoucherId};
}

} // namespace ledger
