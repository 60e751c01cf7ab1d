#pragma once

#include <QDate>
#include <QString>

// What was ordered for a patient during a stay, over vw_Order. The period is half-open: from
// `fromDate` 00:00 to the day after `toDate` 00:00, so nothing entered in the last minute of a
// day is lost. `itemFilter`: for "HS" orders a list of item ids, for the other kinds a product
// category id; a filter that is not made of whole numbers matches nothing. A patient id that is
// not a whole number matches nothing either.

// The summed quantity of the patient's orders of the kind, by their entry time.
double GetOrderedQuantity(const QString& orderPrefix, const QDate& fromDate, const QDate& toDate,
                          const QString& patientID, const QString& itemFilter);
// Each distinct remark of those orders with its count (" 2 A,  1 B"), by their order date.
QString GetOrderRemarksSummary(const QString& orderPrefix, const QDate& fromDate,
                               const QDate& toDate, const QString& patientID,
                               const QString& itemFilter);
