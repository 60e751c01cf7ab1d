/*
 * Maps the shared header columns to the members of DocumentHeader through one table of names and
 * member pointers. The SELECT list, the values to store and the reading back all walk that table,
 * so a column added there reaches all three together. Visiting the member variant picks the
 * handling for an integer, an amount or a date.
 */
#include "inventory_posting/DocumentHeader.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QStringList>

#include <stdexcept>

namespace inventory_posting {

const QList<HeaderColumn>& HeaderColumns() {
    using Use = HeaderColumnUse;
    using H = DocumentHeader;
    // An entry that stops after its member is no id and has the use Every. SalesVNo is an integer
    // but not an id, so its 0 is not turned into NULL.
    static const QList<HeaderColumn> kColumns{
        {"SalesVNo", &H::salesVNo, false, Use::Number},
        {"SalesDate", &H::date},
        {"SessionID", &H::sessionId, true},
        {"BusinessUnitID", &H::businessUnitId, true},
        {"PartyID", &H::partyId, true, Use::Parties},
        {"TotalAmount", &H::totalAmount},
        {"Expense", &H::expense, false, Use::Parties},
        {"GrossAmount", &H::grossAmount},
        {"SpecialDiscount", &H::specialDiscount, false, Use::Parties},
        {"CashReceived", &H::cashReceived},
    };
    return kColumns;
}

// Only amount members are compared; integer and date columns fail the get_if and are passed over.
// The reference points into the static list, so it stays valid after the call.
const HeaderColumn& HeaderColumnOf(double DocumentHeader::*member) {
    for (const HeaderColumn& column : HeaderColumns())
        if (const auto* amount = std::get_if<double DocumentHeader::*>(&column.member);
            amount && *amount == member)
            return column;
    throw std::invalid_argument("not a header column");
}

QString HeaderColumnNames() {
    QStringList names;
    for (const HeaderColumn& column : HeaderColumns())
        names << QLatin1String(column.name);
    return names.join(QStringLiteral(", "));
}

QVariant StoredValue(const HeaderColumn& column, const DocumentHeader& header) {
    return std::visit(
        [&](auto member) -> QVariant {
            const auto& value = header.*member;
            using Value = std::decay_t<decltype(value)>;
            // The branches are chosen at compile time because each fits only its own type. A
            // partyId of 0 becomes NULL and 7 stays 7, while an amount of 0 is stored as 0.
            if constexpr (std::is_same_v<Value, QDate>)
                return value.isValid() ? QVariant(value) : QVariant();
            else if constexpr (std::is_same_v<Value, qint64>)
                return column.id ? db::nullIfZero(value) : QVariant(value);
            else
                return value;
        },
        column.member);
}

DocumentHeader ReadDocumentHeader(const db::RecordSet& rs) {
    DocumentHeader header;
    for (const HeaderColumn& column : HeaderColumns()) {
        const QString name = QLatin1String(column.name);
        std::visit(
            [&](auto member) {
                auto& value = header.*member;
                using Value = std::decay_t<decltype(value)>;
                // NULL is tested before the typed reads, so they run only on columns with a value.
                if (rs.isNull(name))
                    value = Value{};
                else if constexpr (std::is_same_v<Value, QDate>)
                    value = rs.date(name);
                else if constexpr (std::is_same_v<Value, qint64>)
                    value = rs.integer(name);
                else
                    value = rs.number(name);
            },
            column.member);
    }
    return header;
}

} // namespace inventory_posting
