#pragma once

#include <QList>

// One figure of an admitted (statusFilter 0) or discharged (1) patient's medicine account:
// amountKind 0 Balance, 1 TotalMedicineBill, 2 TotalReceipts, 3 TotalMedicineBillReturn; rounded
// to a whole number. `pharmacyReceiptIDs` are the receipt types whose receipts pay for medicines.
// The account is one stay's: the open stay (statusFilter 0), or the stay of the bill `billId`
// (statusFilter 1; without one, the patient's latest bill), its sales, returns and receipts
// dated within it, in whole days (from its admission day, or the day after when the patient's
// earlier stay was discharged that same day, to its discharge day). No patient (0 or less), no stay
// of that status or another kind gives 0. The discharge bills and the pharmacy counter read it.
double GetPatientBalance(qint64 patientID, int amountKind, int statusFilter,
                         const QList<qint64>& pharmacyReceiptIDs, qint64 billId = 0);
