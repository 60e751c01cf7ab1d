#include "ledger/WholeVoucher.h"

#include "ledger/LedgerCheck.h"
#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace ledger {

namespace {

// What becomes of a document's voucher.
enum class Fate { None, Kept, Made, Removed };

// A voucher of the posting once its fate is decided: its number and the lines it is written with.
struct DecidedVoucher {
    const DocumentVoucher* given = nullptr;
    Fate fate = Fate::None;
    QString number{};
    bool renumbered = false; // kept, with the number of its series in its header's session
    QList<VoucherLine> lines{};
    qint64 id = 0;
};

// The voucher linked now as it stands: its number and session; none when it is gone.
struct LinkedVoucher {
    QString number;
    QVariant sessionId;
};
std::optional<LinkedVoucher> readLinked(db::Connection& connection, qint64 voucherId) {
    if (voucherId == 0)
        return std::nullopt;
    const db::RecordSet rs = connection.query(
        QStringLiteral("SELECT VoucherNo, SessionID FROM Voucher WHERE VoucherID = ?"),
        {voucherId});
    if (rs.isEmpty())
        return std::nullopt;
    return LinkedVoucher{rs.text(QStringLiteral("VoucherNo")),
                         rs.value(QStringLiteral("SessionID"))};
}

bool otherSession(const QVariant& stored, const QVariant& header) {
    if (stored.isNull() || header.isNull())
        return stored.isNull() != header.isNull();
    return stored.toLongLong() != header.toLongLong();
}

// The accounts named by the lines, with their nature ("Detail" ...); an account not on file is
// not among them.
QHash<qint64, QString> accountNatures(db::Connection& connection,
                                      const QList<DecidedVoucher>& vouchers) {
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
    if (params.isEmpty())
        return natures;
    db::RecordSet rs = connection.query(
        QStringLiteral("SELECT AccountNo, AccountNature FROM Accounts WHERE AccountNo IN (%1)")
            .arg(marks.join(QStringLiteral(", "))),
        params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        natures.insert(rs.integer(QStringLiteral("AccountNo")),
                       rs.text(QStringLiteral("AccountNature")));
    return natures;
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
// fails.
void checkBeforeWriting(db::Connection& connection, const QList<DecidedVoucher>& vouchers) {
    // An amount that cannot be stored is refused first, on its own.
    for (const DecidedVoucher& v : vouchers)
        for (const VoucherLine& line : v.lines)
            StoredAmount(line);
    const QHash<qint64, QString> natures = accountNatures(connection, vouchers);
    QStringList findings;
    for (const DecidedVoucher& v : vouchers)
        if (v.fate == Fate::Kept || v.fate == Fate::Made)
            findings += VoucherFaults(ruled(v.number, v.lines, natures));
    if (!findings.isEmpty())
        throw db::SaveRefused(VoucherFaultsText(findings));
}

// Each voucher's fate and number, decided once; the series' locks taken first.
QList<DecidedVoucher> decide(db::Connection& connection, const QList<DocumentVoucher>& given) {
    QList<DecidedVoucher> decided;
    QList<std::optional<LinkedVoucher>> linked;
    // The series to hold, by numbering session.
    QMap<int, QStringList> series;
    for (const DocumentVoucher& v : given) {
        DecidedVoucher d{.given = &v};
        // One that goes is not read.
        linked << (v.wanted ? readLinked(connection, v.linkedId) : std::nullopt);
        const std::optional<LinkedVoucher>& now = linked.last();
        if (!v.wanted)
            d.fate = v.linkedId != 0 ? Fate::Removed : Fate::None;
        else
            d.fate = now ? Fate::Kept : Fate::Made;
        d.renumbered = d.fate == Fate::Kept && v.renumberedInOtherSession &&
                       otherSession(now->sessionId, v.voucher.header.sessionId);
        const bool takesNumber = (d.fate == Fate::Made && v.number.isEmpty()) || d.renumbered;
        if (!v.series.isEmpty() && (takesNumber || (v.wanted && v.seriesHeld)))
            series[v.numberingSession] << v.series;
        decided << d;
    }
    for (auto s = series.cbegin(); s != series.cend(); ++s)
        LockVoucherSeries(connection, s.key(), s.value());
    for (qsizetype i = 0; i < decided.size(); ++i) {
        DecidedVoucher& d = decided[i];
        const DocumentVoucher& v = *d.given;
        if (d.fate == Fate::Kept && !d.renumbered)
            d.number = linked.at(i)->number;
        else if (d.fate == Fate::Made && !v.number.isEmpty())
            d.number = v.number;
        else if (d.fate != Fate::None && d.fate != Fate::Removed)
            d.number =
                v.series.trimmed().toUpper() +
                QString::number(GetNextVoucherSerial(connection, v.series, v.numberingSession));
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
    connection.execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(document.table, sets.join(QStringLiteral(", ")), document.keyColumn),
        values);
}

} // namespace

QList<qint64> PostVouchers(db::Connection& connection, const DocumentVouchers& posting) {
    QList<DecidedVoucher> vouchers = decide(connection, posting.vouchers);
    checkBeforeWriting(connection, vouchers);

    QList<qint64> written;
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
            v.id = InsertSystemVoucher(connection, v.number, given.voucher.header);
            break;
        case Fate::Removed:
            DeleteVoucher(connection, given.linkedId, true);
            break;
        case Fate::None:
            break;
        }
        if (v.id == 0)
            continue;
        AddVoucherDetails(connection, v.id, v.lines);
        written << v.id;
    }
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
    checkBeforeWriting(connection, {DecidedVoucher{.given = &typed,
                                                   .fate = Fate::Kept,
                                                   .number = voucherNo,
                                                   .lines = lines,
                                                   .id = voucherId}});
    AddVoucherDetails(connection, voucherId, lines);
    CheckPostedTotals(connection, {voucherId});
}

PostedVoucherIds PostDocumentVouchers(db::Connection& connection,
                                      const DocumentVoucherPosting& posting) {
    DocumentVouchers vouchers{.document = posting.document};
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
