#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <variant>

namespace db {
class RecordSet;
}

// The header columns of an inventory document (data_SalesInfo) that its kinds share, described
// once: the window holds them, the store writes them, the fill and the posting read them back,
// each through this description.
namespace inventory_posting {

struct DocumentHeader {
    qint64 salesVNo = 0; // given by the save; an update stores it as shown
    QDate date{};
    qint64 sessionId = 0; // 0 for none (stored as NULL), as the ids below
    qint64 businessUnitId = 0;
    qint64 partyId = 0;
    double totalAmount = 0;
    double expense = 0;
    double grossAmount = 0;
    double specialDiscount = 0;
    double cashReceived = 0;
};

// Which documents the store writes a column for.
enum class HeaderColumnUse {
    Every,
    // The documents with a party (not the stock vouchers).
    Parties,
    // Every insert, and the updates of the kinds that do not keep their number.
    Number,
};

struct HeaderColumn {
    const char* name;
    std::variant<qint64 DocumentHeader::*, double DocumentHeader::*, QDate DocumentHeader::*>
        member;
    // An id: 0 stored as NULL.
    bool id = false;
    HeaderColumnUse use = HeaderColumnUse::Every;
};

// Every shared header column, in the order of the table.
const QList<HeaderColumn>& HeaderColumns();

// The column that holds `member`.
const HeaderColumn& HeaderColumnOf(double DocumentHeader::*member);

// "SalesVNo, SalesDate, ..." of every column, for a SELECT.
QString HeaderColumnNames();

// The column's value as the store writes it: an id of 0 and an invalid date as NULL.
QVariant StoredValue(const HeaderColumn& column, const DocumentHeader& header);

// The header read from the current row of `rs` (selected with HeaderColumnNames): NULL reads as
// 0, a NULL date as an invalid one.
DocumentHeader ReadDocumentHeader(const db::RecordSet& rs);

} // namespace inventory_posting
