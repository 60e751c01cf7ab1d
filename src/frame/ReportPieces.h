#pragma once

#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>
#include <utility>

namespace db {
class Connection;
}

namespace frame {

// The keys of the first piece of a report whose rows come by a title that more than one key may
// share (ReportSpec::pieces): the first `count` keys of `byTitle` (a SELECT of the key and the
// title in the report's order, without a LIMIT), then every key of the last one's title that
// `ties` gives for that title, since equal titles interleave their rows wherever the first read
// stopped. None, and the report is read whole, when `byTitle` gives no more than `count` keys or
// the last title is NULL (untitled keys sort first on one engine and last on the other).
// `alongside`, when given, is read with the first keys, in their round trip (its rows into
// `alongsideRows`).
QVariantList FirstKeysByTitle(db::Connection& connection, db::Statement byTitle, qsizetype count,
                              const std::function<db::Statement(const QVariant& title)>& ties,
                              const std::optional<db::Statement>& alongside = std::nullopt,
                              db::RecordSet* alongsideRows = nullptr);

// The days from `from` to `to` in pieces of one day, then two, four ... (the last cut at `to`), for
// a report read by its dates whose first page waits only for its first day. None, and the report
// is read whole, for a period of one day or a date not given.
QVector<std::pair<QDate, QDate>> PeriodInDoublingDays(const QDate& from, const QDate& to);

// The last day of a window's default period from `from`: `to`, or `from` itself where `to` lies
// before it, so that a default period never ends before it starts.
QDate PeriodEnd(const QDate& from, const QDate& to);

// What a slip prints after the patient's address about the stay or the visit (its room, its panel
// company): " # [note]", nothing at all where there is no note (no empty " # []").
QString AddressNote(const QString& note);

} // namespace frame
