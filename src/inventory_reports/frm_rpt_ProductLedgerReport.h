#pragma once

#include "frame/ReportRegistry.h"

#include <QDate>

namespace db {
class Connection;
}

namespace inventory_reports {

// A product's stock before `from`, as a quantity or (`values`) as a value: with a session, that
// session's opening plus its movements dated before `from`; without one (0), the whole ledger's:
// the earliest session's opening plus every movement dated before `from`, so that the opening,
// the movements of every session listed from `from` on and the running balance agree.
double LedgerOpening(db::Connection& connection, qint64 session, qint64 product, const QDate& from,
                     bool values);

frame::ReportSpec ProductLedgerReport();

} // namespace inventory_reports
