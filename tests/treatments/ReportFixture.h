#pragma once

// The working day of the treatment and follow-up report tests (31 January 2026 in the session
// 2026, after the session 2025), the printouts' company and footer, and the treatment vouchers
// and receipts their fixtures hold.
#include "TestDatabase.h"
#include "WorkingDay.h"

#include "frame/Settings.h"
#include "platform/ui/DataCombo.h"

#include <QDate>

namespace treatmenttest {

class ReportTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        gCompanyName = QStringLiteral("City Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road, Kavrel");
        testsupport::addSession(conn(), QStringLiteral("2025"), QDate(2025, 1, 1),
                                QDate(2025, 12, 31), false, 1);
        testsupport::openWorkingDay(conn(), {.date = QDate(2026, 1, 31), .sessionId = 2});
    }

    // A treatment voucher of the session 2026.
    void addTreatment(qint64 patient, const QDate& date, double package,
                      const QString& diagnosis = {}) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, TreatmentDate, SessionID, "
                "PatientID, TotalPackage, Diagnosis, Type) VALUES (?, ?, 2, ?, ?, ?, 'TREATMENT')"),
            {++treatmentNo_, date, patient, package, diagnosis});
    }
    // A receipt of `kind` ("REC", "Dr", "Cr", "EXP") under a receipt type.
    void addReceipt(qint64 patient, const QDate& date, const char* kind, int receiptType, int paid,
                    double amount) {
        owner().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
                "ReceiptTypeID, Amount, TotalAmount, Paid, Type, OPD) "
                "VALUES (?, ?, 2, ?, ?, ?, ?, ?, ?, 0)"),
            {date, ++receiptNo_, patient, receiptType, amount, amount, paid,
             QString::fromLatin1(kind)});
    }
    static void choose(ui::DataCombo* combo, const QString& text) {
        combo->setCurrentIndex(combo->findText(text));
    }

private:
    int treatmentNo_ = 0;
    int receiptNo_ = 0;
};

} // namespace treatmenttest
