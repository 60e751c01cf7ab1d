#include "inventory_posting/DocumentStore.h"

#include "frame/DocumentPosting.h"
#include "inventory_master/DocumentKinds.h"
#include "inventory_master/ProductChanged.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_posting/InventoryKind.h"
#include "inventory_posting/PostingDocument.h"
#include "ledger/Posting.h"
#include "ledger/StockCost.h"
#include "platform/db/Connection.h"
#include "platform/db/LockedRow.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace inventory_posting {

namespace {

using StoreColumns = QList<std::pair<QString, QVariant>>;
using ledger::LineCost;

// What a stored line of a sale or a return took at cost, for the same line saved again; no cost
// for a line that took none (stored before costs were kept, or not found).
struct KeptCost {
    std::optional<double> cost{};
    double rate = 0;
};

const InventoryKind& kindOf(const InventoryDocument& d) {
    if (!d.kind)
        throw std::invalid_argument("an inventory document names no kind");
    return *d.kind;
}

// The Type the document is stored and numbered by.
QString typeOf(const InventoryKind& kind) {
    return kind.type.trimmed().toUpper();
}

QString typeOf(const InventoryDocument& d) {
    return typeOf(kindOf(d));
}

const StoreRules& rulesOf(const InventoryDocument& d) {
    return kindOf(d).store;
}

const DocumentKind& factsOf(const InventoryDocument& d) {
    return kindOf(d).facts();
}

QVariant customerNameOf(const InventoryDocument& d, const StoreRules& r) {
    if (factsOf(d).storeDocument)
        return r.storeName;
    const bool blank =
        d.customerName.trimmed().isEmpty() || (r.idNamesPatient && d.patientId.toLongLong() <= 0);
    if (r.noPatient > 0)
        return blank ? QString::number(r.noPatient) : d.patientId;
    return blank ? QVariant() : QVariant(d.customerName);
}

QVariant remarksOf(const InventoryDocument& d) {
    if (d.remarks.isNull())
        return {};
    if (!factsOf(d).storeDocument)
        return d.remarks;
    // The stock vouchers keep their remarks on one line.
    QString oneLine = d.remarks;
    oneLine.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return oneLine;
}

// Settled when the net amount is the cash, to the stored 4 decimals.
int paidOf(const InventoryDocument& d) {
    return db::roundHalfEven(d.grossAmount - d.specialDiscount, 4) ==
                   db::roundHalfEven(d.cashReceived, 4)
               ? 1
               : 0;
}

// The header columns the store writes of the document's kind; `adding` with those only an insert
// writes.
StoreColumns storeColumns(const InventoryDocument& d, bool adding) {
    const StoreRules& r = rulesOf(d);
    const bool storeDocument = factsOf(d).storeDocument;
    StoreColumns cols;
    for (const HeaderColumn& column : HeaderColumns()) {
        if (column.use == HeaderColumnUse::Parties && storeDocument)
            continue;
        if (column.use == HeaderColumnUse::Number && !adding && r.keepsNumber)
            continue;
        cols.append({QLatin1String(column.name), StoredValue(column, d)});
    }
    if (r.counter && !storeDocument)
        cols.append({QStringLiteral("PackageID"), db::nullIfZero(d.packageId)});
    if (adding)
        cols.append({QStringLiteral("Type"), typeOf(d)});
    cols.append({{QStringLiteral("CustomerName"), customerNameOf(d, r)},
                 {QStringLiteral("Remarks"), remarksOf(d)}});
    if (!storeDocument) {
        if (adding)
            cols.append({QStringLiteral("EntryLoginID"), d.entryLoginId});
        if (adding || !r.counter)
            cols.append({QStringLiteral("Paid"), r.counter ? 1 : paidOf(d)});
    }
    return cols;
}

// The refusal of a kind's own field on a column the store writes itself, naming both; empty for a
// column of the kind's own.
std::string ownColumnFault(const InventoryKind& kind, const QString& column) {
    InventoryDocument d;
    d.kind = &kind;
    const StoreColumns stores = storeColumns(d, true);
    if (std::none_of(stores.cbegin(), stores.cend(), [&](const auto& col) {
            return col.first.compare(column, Qt::CaseInsensitive) == 0;
        }))
        return {};
    return "the inventory document kind " + kind.type.toStdString() + " names the store's column " +
           column.toStdString() + " for a field of its own";
}

// The header columns of the document: the store's, then those of the kind's own fields (names of
// the kind's code), never one the store writes itself.
StoreColumns headerColumns(const InventoryDocument& d, bool adding) {
    StoreColumns cols = storeColumns(d, adding);
    for (const auto& [name, value] : d.ownColumns) {
        if (const std::string fault = ownColumnFault(kindOf(d), name); !fault.empty())
            throw std::logic_error(fault);
        cols.append({name, value});
    }
    return cols;
}

// The prices a purchase's lines set, by product: each price from the last line that sets it
// (none: the product keeps the one stored), with the title the line shows.
struct SetPrices {
    qint64 product = 0;
    std::optional<double> unitPrice{};
    std::optional<double> salePrice{};
    QString title{};
};

QList<SetPrices> pricesSet(const InventoryDocument& d) {
    QList<SetPrices> set;
    for (const InventoryLine& l : d.lines) {
        if (!l.setsUnitPrice && !l.setsSalePrice)
            continue;
        auto at = std::find_if(set.begin(), set.end(),
                               [&](const SetPrices& p) { return p.product == l.productId; });
        if (at == set.end())
            at = set.insert(set.end(), SetPrices{.product = l.productId});
        if (l.setsUnitPrice)
            at->unitPrice = l.unitRate;
        if (l.setsSalePrice)
            at->salePrice = l.salePrice;
        at->title = l.title;
    }
    return set;
}

bool samePrice(const QVariant& stored, const QVariant& shown) {
    if (stored.isNull() || shown.isNull())
        return stored.isNull() == shown.isNull();
    return db::sameStoredFigure(stored.toDouble(), shown.toDouble());
}

// A purchase's products take the prices its lines set, in one statement, under the products'
// locks the save took before (ids ascending, in the one order every writer of a product takes
// them). A product whose stored prices are no longer those the window showed was changed at
// another workstation since (its rates window, a newer purchase): the save is refused naming it,
// so that neither is put back. A product no longer stored is left to the lines' check.
void setPurchasePrices(db::Connection& c, const InventoryDocument& d) {
    const QList<SetPrices> set = pricesSet(d);
    if (set.isEmpty())
        return;
    QVariantList compared;
    for (const SetPrices& p : set)
        if (d.shownPrices.contains(p.product))
            compared << p.product;
    if (!compared.isEmpty()) {
        db::Statement s(QStringLiteral(
            "SELECT ProductID, UnitPrice, SalePrice FROM gen_ProductsInfo WHERE 1 = 1"));
        s.addIn(QStringLiteral("ProductID"), compared);
        db::RecordSet stored = c.query(s);
        for (stored.moveFirst(); !stored.eof(); stored.moveNext()) {
            const qint64 product = stored.integer(QStringLiteral("ProductID"));
            const ProductPrices& shown = d.shownPrices[product];
            if (samePrice(stored.value(QStringLiteral("UnitPrice")), shown.unitPrice) &&
                samePrice(stored.value(QStringLiteral("SalePrice")), shown.salePrice))
                continue;
            const auto p = std::find_if(set.cbegin(), set.cend(),
                                        [&](const SetPrices& sp) { return sp.product == product; });
            throw inventory_master::ProductChanged(product, p->title);
        }
    }
    QString rows;
    QVariantList values;
    for (const SetPrices& p : set) {
        // The first row's types are those of the whole list; a price the lines leave is NULL,
        // which keeps the stored one.
        rows += rows.isEmpty() ? QStringLiteral("(CAST(? AS BIGINT), CAST(? AS NUMERIC(19, 4)), "
                                                "CAST(? AS NUMERIC(19, 4)))")
                               : QStringLiteral(", (?, ?, ?)");
        values << p.product << (p.unitPrice ? QVariant(*p.unitPrice) : QVariant())
               << (p.salePrice ? QVariant(*p.salePrice) : QVariant());
    }
    // Both engines name a list's columns column1, column2 ...: the product, the unit price and
    // the sale price.
    c.execute(QStringLiteral("UPDATE gen_ProductsInfo SET UnitPrice = COALESCE(v.column2, "
                             "gen_ProductsInfo.UnitPrice), SalePrice = COALESCE(v.column3, "
                             "gen_ProductsInfo.SalePrice) FROM (VALUES %1) AS v WHERE "
                             "gen_ProductsInfo.ProductID = v.column1")
                  .arg(rows),
              values);
}

// "INSERT INTO table (columns) VALUES (?, ...)" of the columns, their values into `values`.
QString insertSql(const QString& table, const StoreColumns& cols, QVariantList& values) {
    QStringList names;
    QStringList marks;
    for (const auto& [name, value] : cols) {
        names << name;
        marks << QStringLiteral("?");
        values << value;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The columns a line is stored with, as the insert writes them.
StoreColumns lineColumns(qint64 salesId, const InventoryLine& l, const InventoryKind& kind) {
    const StoreRules& r = kind.store;
    StoreColumns cols{{QStringLiteral("SalesID"), salesId},
                      {QStringLiteral("ProductID"), l.productId},
                      {QStringLiteral("Quantity"), l.quantity},
                      {QStringLiteral("UnitRate"), l.unitRate}};
    // A line without a remark stores an empty one, never NULL.
    if (!kind.facts().storeDocument)
        cols.append({QStringLiteral("Remarks"),
                     l.remarks.isNull() ? QString(QLatin1String("")) : l.remarks.trimmed()});
    if (r.setsPrices)
        cols.append({{QStringLiteral("Weight"), 1},
                     {QStringLiteral("ExpiryDate"),
                      l.expiryDate.isValid() ? QVariant(l.expiryDate) : QVariant()}});
    return cols;
}

// A line's amount as its stock row records it: as the window holds it, or its quantity times its
// rate to the cent.
double lineAmount(const InventoryLine& l) {
    return l.amount.value_or(db::roundAmount(l.quantity * l.unitRate));
}

// What a document that moves its goods at its own amounts posts for them (a purchase and its
// return their total to the cent, the stock vouchers their gross), spread over its lines by
// their amounts, so that its stock rows carry exactly what its posting takes into or out of the
// inventory accounts; nothing for a total of 0 or less, which posts no line.
QList<LineCost> ownAmountCosts(const InventoryDocument& d, double total) {
    QList<double> weights;
    for (const InventoryLine& l : d.lines)
        weights << lineAmount(l);
    const QList<double> parts = ledger::SplitAmount(total > 0 ? total : 0.0, weights);
    QList<LineCost> costs;
    for (qsizetype i = 0; i < d.lines.size(); ++i)
        costs << LineCost{d.lines.at(i).unitRate, parts.at(i)};
    return costs;
}

QList<LineCost> ownAmountCosts(const InventoryDocument& d) {
    return ownAmountCosts(d, factsOf(d).storeDocument ? db::roundHalfEven(d.grossAmount, 4)
                                                      : db::roundAmount(d.totalAmount));
}

// The costs of a sale's or a return's lines over the stock at cost at its date (its own rows not
// counted), each line that stands as it was stored keeping what it took then. When they come to
// nothing (no product with a cost, lines of no rate) the posting takes the document's total as
// the cost of its goods, and so do its stock rows.
QList<LineCost> averageCosts(const InventoryDocument& d, const QList<KeptCost>& kept,
                             const QHash<qint64, ledger::StockAtCost>& stock) {
    QList<ledger::CostedLine> lines;
    const bool comesIn = factsOf(d).stock == StockMove::In;
    for (qsizetype i = 0; i < d.lines.size(); ++i) {
        const InventoryLine& l = d.lines.at(i);
        ledger::CostedLine line{.productId = l.productId,
                                .quantity = l.quantity,
                                .unitRate = l.unitRate,
                                .comesIn = comesIn};
        if (i < kept.size() && kept.at(i).cost) {
            line.keptCost = kept.at(i).cost;
            line.keptRate = kept.at(i).rate;
        }
        lines << line;
    }
    const QList<LineCost> costs = ledger::CostLines(lines, stock);
    double total = 0;
    for (const LineCost& cost : costs)
        total += cost.cost;
    if (db::roundHalfEven(total, 4) > 0)
        return costs;
    return ownAmountCosts(d, d.totalAmount);
}

// The lines in the window's order, then their stock rows (none on pending sales), each in one
// statement, each row with the value at cost `costs` gives its line; a purchase then sets the
// prices its lines set.
// The first `kept` lines are stored already (an update's lines as they were): only the lines
// after them are inserted, while the stock rows are those of every line.
void insertLines(db::Connection& c, qint64 salesId, const InventoryDocument& d,
                 const QList<LineCost>& costs, qsizetype kept = 0) {
    if (d.lines.isEmpty())
        return;
    const StoreRules& r = rulesOf(d);
    const DocumentKind& facts = factsOf(d);
    QString head;
    QString row;
    int perRow = 0;
    QVariantList values;
    for (qsizetype i = kept; i < d.lines.size(); ++i) {
        const StoreColumns cols = lineColumns(salesId, d.lines.at(i), kindOf(d));
        if (head.isEmpty()) {
            QVariantList ignored;
            const QString one = insertSql(QStringLiteral("data_SalesDetail"), cols, ignored);
            const qsizetype at = one.indexOf(QLatin1String(" VALUES ")) + 8;
            head = one.left(at);
            row = one.mid(at);
            perRow = static_cast<int>(cols.size());
        }
        for (const auto& [name, value] : cols)
            values << value;
    }
    if (!head.isEmpty())
        c.insertRows(head, row, perRow, values);
    if (r.setsPrices)
        setPurchasePrices(c, d);
    if (!facts.movesStock())
        return;
    QList<inventory_master::StockEntry> stock;
    stock.reserve(d.lines.size());
    for (qsizetype i = 0; i < d.lines.size(); ++i) {
        const InventoryLine& l = d.lines.at(i);
        stock.append({l.productId, facts.stock == StockMove::In, l.quantity, costs.at(i).rate,
                      lineAmount(l), costs.at(i).cost});
    }
    inventory_master::AddDocumentStockEntries(c, d.date, static_cast<int>(d.sessionId), stock,
                                              salesId, typeOf(d));
}

// Whether two stored values are one: NULL only as NULL, figures to the 4 decimals they are
// stored with, dates as days, the rest as text.
bool sameStoredValue(const QVariant& stored, const QVariant& written) {
    const bool storedNull = !stored.isValid() || stored.isNull();
    const bool writtenNull = !written.isValid() || written.isNull();
    if (storedNull || writtenNull)
        return storedNull == writtenNull;
    const int type = written.metaType().id();
    if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
        return db::sameStoredFigure(stored.toDouble(), written.toDouble());
    if (type == QMetaType::QDate)
        return stored.toDate() == written.toDate();
    return stored.toString() == written.toString();
}

// An update's lines: the stored lines that stand as the document's first lines already, in its
// order, are kept with their keys (an update that changes nothing keeps every line, so that
// another workstation's open edit still finds the lines it showed); the rest are deleted, to be
// written again after them in the window's order. The number of lines kept.
qsizetype replaceChangedLines(db::Connection& c, qint64 salesId, const InventoryDocument& d) {
    db::RecordSet stored = c.query(
        QStringLiteral("SELECT * FROM data_SalesDetail WHERE SalesID = ? ORDER BY SalesDetailID"),
        {salesId});
    qsizetype kept = 0;
    for (stored.moveFirst(); !stored.eof() && kept < d.lines.size(); stored.moveNext(), ++kept) {
        const StoreColumns cols = lineColumns(salesId, d.lines.at(kept), kindOf(d));
        if (!std::all_of(cols.cbegin(), cols.cend(), [&](const auto& col) {
                return sameStoredValue(stored.value(col.first), col.second);
            }))
            break;
    }
    // The keys ascend with the order: every line from the first that differs on goes.
    if (!stored.eof())
        c.execute(
            QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ? AND SalesDetailID >= ?"),
            {salesId, stored.integer(QStringLiteral("SalesDetailID"))});
    return kept;
}

const QString kProducts = QStringLiteral("gen_ProductsInfo");

// The costs of the document's lines as its stock rows keep them: a sale's and a return's at the
// average cost (`kept` the costs its stored lines took, `stock` the stock at cost at its date),
// every other kind's at its own amounts; none for a kind that moves no stock.
QList<LineCost> linesCosts(const InventoryDocument& d, const QList<KeptCost>& kept,
                           const QHash<qint64, ledger::StockAtCost>& stock) {
    const DocumentKind& facts = factsOf(d);
    if (!facts.movesStock())
        return {};
    return facts.atAverageCost ? averageCosts(d, kept, stock) : ownAmountCosts(d);
}

// What a sale's or a return's stock rows carry at cost, the cost of its goods its posting takes;
// none for another kind.
std::optional<double> costsTotal(const InventoryDocument& d, const QList<LineCost>& costs) {
    if (!factsOf(d).atAverageCost)
        return std::nullopt;
    double total = 0;
    for (const LineCost& cost : costs)
        total += cost.cost;
    return db::roundHalfEven(total, 4);
}

// The costs the stored lines of a sale or a return took, matched to the document's lines: each
// line whose product and quantity a stored stock row of the document shows (the first not
// matched yet, in their order) keeps that row's cost and rate. Read with the next statement that
// is waited for; `kept` is filled then, one entry per line of `d`.
void readKeptCosts(db::Connection& c, qint64 salesId, int sessionId, const QString& type,
                   const InventoryDocument& d, QList<KeptCost>& kept) {
    kept = QList<KeptCost>(d.lines.size());
    c.queryLater(
        db::Statement(
            QStringLiteral("SELECT ProductID, COALESCE(StockIn, 0) + COALESCE(StockOut, 0) AS "
                           "Quantity, UnitCost, CASE WHEN InCost IS NULL AND OutCost IS NULL THEN "
                           "NULL ELSE COALESCE(InCost, 0) + COALESCE(OutCost, 0) END AS Cost "
                           "FROM data_StockInfo WHERE VoucherID = ? AND SessionID = ? AND Type = "
                           "? ORDER BY StockInfoID"),
            {salesId, sessionId, type}),
        [&kept, lines = d.lines](const db::RecordSet& read) {
            db::RecordSet rows = read.clone();
            QList<bool> taken(rows.recordCount(), false);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                int at = 0;
                for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++at) {
                    if (taken.at(at) || rows.isNull(QStringLiteral("Cost")) ||
                        rows.integer(QStringLiteral("ProductID")) != lines.at(i).productId ||
                        !db::sameStoredFigure(rows.number(QStringLiteral("Quantity")),
                                              lines.at(i).quantity))
                        continue;
                    taken[at] = true;
                    kept[i] = {rows.number(QStringLiteral("Cost")),
                               rows.isNull(QStringLiteral("UnitCost"))
                                   ? 0.0
                                   : rows.number(QStringLiteral("UnitCost"))};
                    break;
                }
            }
        });
}

// The products the document's lines name, each once.
QList<qint64> productsOf(const InventoryDocument& d) {
    QList<qint64> ids;
    for (const InventoryLine& l : d.lines)
        if (!ids.contains(l.productId))
            ids << l.productId;
    return ids;
}

// The lines' check, run under the products' locks once the lines and their stock rows are
// written: every product still there, and the stock of every product whose lines are all held
// (a kind that takes stock out) not below 0 in the document's session, its own lines counted. The
// stock's read goes with the next statement that is waited for, which refuses when the check
// does, before its own answer is used.
void checkLines(db::Connection& c, const InventoryDocument& d) {
    const QList<qint64> products = productsOf(d);
    if (products.isEmpty())
        return;
    const bool takesStock = factsOf(d).stock == StockMove::Out;
    QSet<qint64> unheld;
    for (const InventoryLine& l : d.lines)
        if (!l.stockHeld)
            unheld.insert(l.productId);
    inventory_master::ReadSessionStockQtys(
        c, static_cast<int>(d.sessionId), products,
        [lines = d.lines, shortStock = d.shortStock, takesStock,
         unheld](const QHash<qint64, double>& stock) {
            const auto named = [](const InventoryLine& l) { return l.title.trimmed(); };
            for (const InventoryLine& l : lines) {
                const auto found = stock.constFind(l.productId);
                if (found == stock.cend()) {
                    // A line that showed no title named no product on file when it came in (a
                    // package's product no longer there): saved as it stands.
                    if (l.title.trimmed().isEmpty())
                        continue;
                    throw db::SaveRefused(kProductGone.arg(named(l)));
                }
                if (takesStock && !unheld.contains(l.productId) && *found < 0)
                    throw db::SaveRefused(shortStock.arg(named(l)));
            }
        });
}

void deleteLines(db::Connection& c, qint64 salesId) {
    c.execute(QStringLiteral("DELETE FROM data_SalesDetail WHERE SalesID = ?"), {salesId});
}

// The kind and session a document is stored with.
struct StoredKind {
    QString type;
    int sessionId = 0;
};

const QString kDocuments = QStringLiteral("data_SalesInfo");

// The stored document taken before anything of it is written: `row` its Type and SessionID as
// its lock read them (db::lockStoredRow), empty when it is no longer stored (db::RecordGone);
// then the locks of the products of its stored lines, which the save takes away, and of
// `products`, which it writes, ids ascending, in one statement after the document's lock (it
// reads the lines another workstation's edit left).
// A document stored as another kind than `kind` is refused as gone: a window of one kind never
// rewrites or deletes another kind's document.
StoredKind takeStoredDocument(db::Connection& c, qint64 salesId, const db::RecordSet& row,
                              const InventoryKind& kind, const QList<qint64>& products) {
    if (row.isEmpty())
        throw db::RecordGone();
    StoredKind stored{row.text(QStringLiteral("Type")).trimmed().toUpper(),
                      row.isNull(QStringLiteral("SessionID"))
                          ? 0
                          : int(row.integer(QStringLiteral("SessionID")))};
    if (stored.type != typeOf(kind))
        throw db::RecordGone();
    db::lockRows(
        c, kProducts, products,
        db::Statement(QStringLiteral("SELECT ProductID FROM data_SalesDetail WHERE SalesID = ?"),
                      {salesId}));
    return stored;
}

// The same for a caller that holds no lock of the document: it is locked here first.
StoredKind takeStoredDocument(db::Connection& c, qint64 salesId, const InventoryKind& kind,
                              const QList<qint64>& products) {
    return takeStoredDocument(c, salesId,
                              db::lockStoredRow(c, kDocuments, QStringLiteral("SalesID"), salesId,
                                                QStringLiteral("Type, SessionID")),
                              kind, products);
}

// The same for a document whose lock the caller's transaction holds.
StoredKind takeStoredDocument(db::Connection& c, const db::LockedRow& document,
                              const InventoryKind& kind, const QList<qint64>& products) {
    const db::RecordSet& row =
        document.heldRowOf(c, kDocuments,
                           "an inventory document handed on locked is locked by the "
                           "transaction that writes it");
    return takeStoredDocument(c, document.key(), row, kind, products);
}

DocumentPosting& postingOf(DocumentPosting* posting, const QString& type) {
    if (!posting)
        throw std::invalid_argument("an inventory document of kind " + type.toStdString() +
                                    " needs its posting");
    return *posting;
}

} // namespace

void CheckKind(const InventoryKind& kind, const QStringList& ownColumns) {
    const DocumentKind& facts = kind.facts();
    const std::string named = "the inventory document kind " + kind.type.toStdString();
    if (facts.posts && !kind.posting)
        throw std::logic_error(named + (facts.movesStock() ? " moves stock" : " posts") +
                               " but names no posting");
    if (!facts.posts && kind.posting)
        throw std::logic_error(named + " posts nothing but names a posting");
    for (const QString& column : ownColumns)
        if (const std::string fault = ownColumnFault(kind, column); !fault.empty())
            throw std::logic_error(fault);
}

qint64 GetNextSalesVNo(db::Connection& c, qint64 sessionId, const QString& type) {
    const QString series = type.trimmed().toUpper();
    db::lockNumberSeries(c, QStringLiteral("data_SalesInfo"), series, sessionId);
    const QVariant highest = c.scalar(
        QStringLiteral(
            "SELECT MAX(SalesVNo) AS MxVNo FROM data_SalesInfo WHERE SessionID = ? AND Type = ?"),
        {sessionId, series});
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

qint64 SaveNewDocument(db::Connection& c, InventoryDocument& document, DocumentPosting* posting) {
    const QString type = typeOf(document);
    const bool posts = factsOf(document).posts;
    db::lockNumberSeries(c, QStringLiteral("data_SalesInfo"), type, document.sessionId, kProducts,
                         productsOf(document));
    // A sale's or a return's goods cost what the stock held at its date, read under the
    // products' locks with the header's insert.
    QHash<qint64, ledger::StockAtCost> stock;
    if (factsOf(document).atAverageCost)
        ledger::ReadStockAtCost(
            c, static_cast<int>(document.sessionId), document.date, productsOf(document),
            [&stock](const QHash<qint64, ledger::StockAtCost>& read) { stock = read; });
    // The number is the series' highest + 1, taken by the insert itself: a statement after the
    // series' lock, so it sees every number another workstation took before it.
    QStringList names;
    QStringList marks;
    QVariantList values;
    const QString number = QStringLiteral("(SELECT COALESCE(MAX(SalesVNo), 0) + 1 FROM "
                                          "data_SalesInfo WHERE SessionID = ? AND Type = ?)");
    for (const auto& [name, value] : headerColumns(document, true)) {
        names << name;
        if (name.compare(QLatin1String("SalesVNo"), Qt::CaseInsensitive) == 0) {
            marks << number;
            values << document.sessionId << type;
        } else if (name.compare(QLatin1String("Remarks"), Qt::CaseInsensitive) == 0 &&
                   !document.remarksNamingNumber.isEmpty()) {
            // The same number, read in the same statement.
            marks << QStringLiteral("? || CAST(%1 AS TEXT)").arg(number);
            values << document.remarksNamingNumber << document.sessionId << type;
        } else {
            marks << QStringLiteral("?");
            values << value;
        }
    }
    // The header back as its posting reads it.
    const db::RecordSet inserted =
        c.query(QStringLiteral("INSERT INTO data_SalesInfo (%1) VALUES (%2) RETURNING SalesID, %3")
                    .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                         PostingDocumentColumns()),
                values);
    if (inserted.isEmpty())
        throw db::DbError(QStringLiteral("The insert gave back no key."),
                          QStringLiteral("INSERT INTO data_SalesInfo"));
    const qint64 salesId = inserted.integer(QStringLiteral("SalesID"));
    document.salesVNo = inserted.integer(QStringLiteral("SalesVNo"));
    if (!document.remarksNamingNumber.isEmpty())
        document.remarks = inserted.text(QStringLiteral("Remarks"));
    const QList<LineCost> costs = linesCosts(document, {}, stock);
    insertLines(c, salesId, document, costs);
    checkLines(c, document);
    const WrittenDocument written(c, inserted);
    const WrittenCost cost(c, salesId, costsTotal(document, costs));
    if (posts && !postingOf(posting, type).AddVoucher(c, salesId))
        return 0;
    // The lines' check, if nothing sent it yet, refuses here.
    c.sendPending();
    return salesId;
}

namespace {

bool saveEdited(db::Connection& c, qint64 salesId, const StoredKind& stored,
                const InventoryDocument& document, DocumentPosting* posting) {
    const QString type = typeOf(document);
    const DocumentKind& facts = factsOf(document);
    const StoreColumns cols = headerColumns(document, false);
    QStringList sets;
    QVariantList values;
    for (const auto& [name, value] : cols) {
        sets << name + QStringLiteral(" = ?");
        values << value;
    }
    values << salesId;
    // What a sale's or a return's lines took at cost, read with the header's update before its
    // stock rows go.
    QList<KeptCost> kept;
    if (facts.atAverageCost)
        readKeptCosts(c, salesId, stored.sessionId, stored.type, document, kept);
    if (c.execute(QStringLiteral("UPDATE data_SalesInfo SET %1 WHERE SalesID = ?")
                      .arg(sets.join(QStringLiteral(", "))),
                  values) == 0)
        throw db::RecordGone();
    // The stock rows are those of the session the document was stored in.
    if (facts.movesStock())
        inventory_master::DeleteStockEntries(c, salesId, stored.sessionId, stored.type);
    // A line whose product or quantity changed costs what the stock held at the document's date
    // without the document, read with the lines' next statement.
    QHash<qint64, ledger::StockAtCost> stock;
    if (facts.atAverageCost &&
        std::any_of(kept.cbegin(), kept.cend(), [](const KeptCost& k) { return !k.cost; }))
        ledger::ReadStockAtCost(
            c, static_cast<int>(document.sessionId), document.date, productsOf(document),
            [&stock](const QHash<qint64, ledger::StockAtCost>& read) { stock = read; });
    const qsizetype unchanged = replaceChangedLines(c, salesId, document);
    const QList<LineCost> costs = linesCosts(document, kept, stock);
    insertLines(c, salesId, document, costs, unchanged);
    checkLines(c, document);
    const WrittenCost cost(c, salesId, costsTotal(document, costs));
    if (facts.posts && !postingOf(posting, type).UpdateVoucher(c, salesId))
        return false;
    // The lines' check, if nothing sent it yet, refuses here.
    c.sendPending();
    return true;
}

bool deleteStored(db::Connection& c, qint64 salesId, const StoredKind& stored,
                  const InventoryKind& kind, DocumentPosting* posting) {
    const DocumentKind& facts = kind.facts();
    if (facts.posts && !postingOf(posting, stored.type).DeleteVoucher(c, salesId))
        return false;
    if (facts.movesStock())
        inventory_master::DeleteStockEntries(c, salesId, stored.sessionId, stored.type);
    deleteLines(c, salesId);
    if (c.execute(QStringLiteral("DELETE FROM data_SalesInfo WHERE SalesID = ?"), {salesId}) == 0)
        throw db::RecordGone();
    return true;
}

} // namespace

bool SaveEditedDocument(db::Connection& c, qint64 salesId, const InventoryDocument& document,
                        DocumentPosting* posting) {
    return saveEdited(c, salesId,
                      takeStoredDocument(c, salesId, kindOf(document), productsOf(document)),
                      document, posting);
}

bool SaveEditedDocument(db::Connection& c, const db::LockedRow& stored,
                        const InventoryDocument& document, DocumentPosting* posting) {
    return saveEdited(c, stored.key(),
                      takeStoredDocument(c, stored, kindOf(document), productsOf(document)),
                      document, posting);
}

bool DeleteDocument(db::Connection& c, qint64 salesId, const InventoryKind& kind,
                    DocumentPosting* posting) {
    return deleteStored(c, salesId, takeStoredDocument(c, salesId, kind, {}), kind, posting);
}

bool DeleteDocument(db::Connection& c, const db::LockedRow& stored, const InventoryKind& kind,
                    DocumentPosting* posting) {
    return deleteStored(c, stored.key(), takeStoredDocument(c, stored, kind, {}), kind, posting);
}

} // namespace inventory_posting
