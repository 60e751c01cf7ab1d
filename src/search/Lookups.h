#pragma once

#include <QString>
#include <QVariant>

// The code look-ups the search windows use to let a code box and its combo feed each other: a
// typed code to its key and a key back to its code, 0 or an empty text when nothing is found. A
// code that is not a whole number finds nothing without a query. They read through
// db::gConnection. (The frame offers the same look-ups to every window; the search windows keep
// their own few so that they do not depend on the frame.)
namespace search {

// A key or code as the boxes show it: a whole number without a fraction ("120001", never
// "120001.0"), other values as their text, Null as an empty text.
QString keyText(const QVariant& value);

qint64 GetPartyIDByCode(const QString& partyCode);
QString GetPartyCodeByID(qint64 partyID);
qint64 GetEmployeeIDByCode(const QString& employeeCode);
QString GetEmployeeCodeByID(qint64 employeeID);
qint64 GetProductIDByCode(qint64 productCode);
QString GetProductCodeByID(qint64 productID);

} // namespace search
