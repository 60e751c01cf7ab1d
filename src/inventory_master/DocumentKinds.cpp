/*
 * Holds one constant table of document kinds and answers from it: lookups by Type, the store's
 * Types, and SQL that gives a document its prefix. The table is built at the first call and passes
 * CheckedKinds on the way. Types and prefixes are bound as values, while column names and aliases
 * go into the SQL text and so must be plain names chosen by the program.
 */
#include "inventory_master/DocumentKinds.h"

#include <stdexcept>

namespace inventory_master {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}

} // namespace

QList<DocumentKind> CheckedKinds(QList<DocumentKind> kinds) {
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const DocumentKind& k = kinds.at(i);
        if (k.movesStock() && !k.posts)
            throw std::logic_error("the inventory document kind " + text(k.type) +
                                   " moves stock but posts nothing");
        // Each row is compared with the earlier ones only, so a pair is tested once: 21
        // comparisons for seven kinds.
        for (qsizetype j = 0; j < i; ++j) {
            const DocumentKind& before = kinds.at(j);
            // Case is ignored as in FindDocumentKind, where the second of two such Types could
            // never be found.
            if (before.type.compare(k.type, Qt::CaseInsensitive) == 0)
                throw std::logic_error("the inventory document kind " + text(k.type) +
                                       " is listed twice");
            // Several kinds may go without a prefix; only a prefix that is there must be unique.
            if (!k.numberPrefix.isEmpty() && before.numberPrefix == k.numberPrefix)
                throw std::logic_error("the inventory document kinds " + text(before.type) +
                                       " and " + text(k.type) + " hold one number prefix " +
                                       text(k.numberPrefix));
        }
    }
    return kinds;
}

const QList<DocumentKind>& DocumentKinds() {
    using S = StockMove;
    // If the check throws, the static stays unset and the next call builds and checks the list
    // again.
    static const QList<DocumentKind> kinds = CheckedKinds({
        {.type = QStringLiteral("SALES"), .numberPrefix = QStringLiteral("SV-"), .stock = S::Out},
        // Held until the counter takes it: no stock moved, nothing posted, no prefix.
        {.type = QStringLiteral("PENDING"), .numberPrefix = {}, .stock = S::None, .posts = false},
        {.type = QStringLiteral("PURCHASE"), .numberPrefix = QStringLiteral("PV-"), .stock = S::In},
        {.type = QStringLiteral("PRETURN"), .numberPrefix = QStringLiteral("PR-"), .stock = S::Out},
        {.type = QStringLiteral("SRETURN"), .numberPrefix = QStringLiteral("SR-"), .stock = S::In},
        {.type = QStringLiteral("ISSUE"),
         .numberPrefix = QStringLiteral("SO-"),
         .stock = S::Out,
         .storeDocument = true},
        {.type = QStringLiteral("RECEIVE"),
         .numberPrefix = QStringLiteral("SI-"),
         .stock = S::In,
         .storeDocument = true},
    });
    return kinds;
}

// " sales " finds SALES. The pointer leads into the static list, so it stays valid and must not be
// deleted.
const DocumentKind* FindDocumentKind(const QString& type) {
    const QString wanted = type.trimmed();
    for (const DocumentKind& k : DocumentKinds())
        if (k.type.compare(wanted, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

const DocumentKind& DocumentKindOf(const QString& type) {
    if (const DocumentKind* k = FindDocumentKind(type))
        return *k;
    throw std::logic_error("the inventory document kind " + text(type) +
                           " is none of the kinds' list");
}

QVariantList StoreDocumentTypes() {
    QVariantList types;
    for (const DocumentKind& k : DocumentKinds())
        if (k.storeDocument)
            types << k.type;
    return types;
}

db::Statement KindPrefixSql(const QString& typeColumn, bool partyDocumentsOnly) {
    db::Statement s(QStringLiteral("CASE ") + typeColumn);
    for (const DocumentKind& k : DocumentKinds()) {
        if (partyDocumentsOnly && (k.storeDocument || !k.posts))
            continue;
        // A null prefix could be bound as SQL NULL, and NULL joined to a number gives NULL, so it
        // is made non-null text first.
        s.add(QStringLiteral(" WHEN ? THEN CAST(? AS VARCHAR(20))"),
              {k.type, k.numberPrefix.isNull() ? QString(QLatin1String("")) : k.numberPrefix});
    }
    s.add(QStringLiteral(" END"));
    return s;
}

db::Statement DocumentNumberSql(const QString& alias) {
    db::Statement s = KindPrefixSql(alias + QStringLiteral(".Type"));
    s.add(QStringLiteral(" || CAST(%1.SalesVNo AS VARCHAR(20))").arg(alias));
    return s;
}

// The return Types are written out here, not read from the table, so a new kind of return has to
// be added here too.
QString ReturnSignSql(const QString& alias) {
    return QStringLiteral("CASE WHEN %1.Type IN ('SRETURN', 'PRETURN') THEN -1 ELSE 1 END")
        .arg(alias);
}

} // namespace inventory_master
