// A patient's medicine account during and after a stay.
#include "TestDatabase.h"

#include "admissions/MedicineBalance.h"

namespace {

class MedicineBalance : public testsupport::DatabaseTest {
protected:
    void exec(const QString& sql, const QVariantList& params = {}) { conn().execute(sql, params); }
};

TEST_F(MedicineBalance, PatientMedicineBalanceOverSalesReceiptsAndReturns) {
    exec(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (40, 'Admitted')"));
    exec(QStringLiteral(
             "INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, AdmitDate, PatientID, Type) "
             "VALUES (1, 1, ?, 40, 'ADMIT')"),
         {QDateTime(QDate(2025, 1, 5), QTime(8, 0))});
    const auto sale = [&](const char* type, double gross, double discount, double cash) {
        exec(QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, Type, CustomerName, "
                            "GrossAmount, SpecialDiscount, CashReceived) VALUES (1, ?, ?, '40', ?, "
                            "?, ?)"),
             {QDateTime(QDate(2025, 1, 6), QTime(11, 0)), QString::fromLatin1(type), gross,
              discount, cash});
    };
    sale("SALES", 1000, 100, 0);
    exec(QStringLiteral(
             "INSERT INTO data_ReceiptsInfo (ReceiptVNo, ReceiptDate, PatientID, "
             "ReceiptTypeID, Type, Amount, TotalAmount) VALUES (1, ?, 40, 16, 'REC', 500, "
             "500)"),
         {QDate(2025, 1, 6)});
    sale("SRETURN", 100, 0, 100); // paid back in cash: does not count
    const QList<qint64> pharmacy{16};
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 1, 0, pharmacy), 900);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 2, 0, pharmacy), 500);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 400);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 3, 0, pharmacy), 0);

    sale("SRETURN", 100, 0, 0); // not settled in cash
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 2, 0, pharmacy), 600);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 300);
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 3, 0, pharmacy), 100);
    // No pharmacy receipt types: only the returns count as receipts.
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 2, 0, {}), 100);
    // A discharged-status query for an admitted patient, and no patient at all: 0.
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 1, pharmacy), 0);
    EXPECT_DOUBLE_EQ(GetPatientBalance(0, 0, 0, pharmacy), 0);

    // Whole numbers, halves to the even neighbour: 250.5 -> 250, 251.5 -> 252.
    sale("SALES", 50.5, 0, 0); // balance 300 + 50.5 = 350.5
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 350);
    sale("SALES", 1, 0, 0); // 351.5
    EXPECT_DOUBLE_EQ(GetPatientBalance(40, 0, 0, pharmacy), 352);
}

// A sale of 99.90 with 0.30 off, paid 99.60 in cash, is settled to the ten-thousandth, though the
// binary remainder on SQLite is 1.42e-14: only the unpaid 50 is his bill.
TEST_F(MedicineBalance, ASaleSettledInCentsIsNoPartOfTheBill) {
    exec(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (41, 'Admitted')"));
    exec(QStringLiteral(
             "INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, AdmitDate, PatientID, Type) "
             "VALUES (1, 1, ?, 41, 'ADMIT')"),
         {QDateTime(QDate(2025, 1, 5), QTime(8, 0))});
    const QString sale =
        QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, Type, CustomerName, "
                       "GrossAmount, SpecialDiscount, CashReceived) VALUES (?, '2025-01-05', "
                       "'SALES', '41', ?, ?, ?)");
    exec(sale, {1, 99.90, 0.30, 99.60});
    exec(sale, {2, 50.0, 0.0, 0.0});
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 1, 0, {}), 50);
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 0, 0, {}), 50);
}

// Each stay has its own account: the sales, returns and receipts of a stay billed and closed
// are its bill's, never the next stay's, also when the patient comes back the same day (that
// day's documents, dated by the day alone, were the first bill's).
TEST_F(MedicineBalance, EachStayCountsItsOwnDocumentsOnly) {
    exec(QStringLiteral(
        "INSERT INTO gen_PatientsInfo (PatientID, PatientName) VALUES (41, 'Twice')"));
    const QDate day(2025, 3, 10);
    const auto stay = [&](int id, const char* type, const QTime& in, const QVariant& out) {
        exec(QStringLiteral("INSERT INTO data_PatientAdmitInfo (AdmitID, AdmitVNo, AdmitDate, "
                            "DischargeDate, PatientID, Type) VALUES (?, ?, ?, ?, 41, ?)"),
             {id, id, QDateTime(day, in), out, QString::fromLatin1(type)});
    };
    const auto sale = [&](const char* type, double amount, const QDate& on) {
        exec(QStringLiteral("INSERT INTO data_SalesInfo (SalesVNo, SalesDate, Type, CustomerName, "
                            "GrossAmount, SpecialDiscount, CashReceived) VALUES (1, ?, ?, '41', ?, "
                            "0, 0)"),
             {on, QString::fromLatin1(type), amount});
    };
    const QVariant discharged = QDateTime(day, QTime(12, 0));
    // The first stay, 08:00 to 12:00, billed: a sale of 300 and a return of 100.
    stay(1, "ADMIT", QTime(8, 0), discharged);
    stay(2, "DISCHARGE", QTime(8, 0), discharged);
    sale("SALES", 300, day);
    sale("SRETURN", 100, day);
    // Admitted again at 15:00 the same day, nothing bought yet.
    stay(3, "ADMIT", QTime(15, 0), QVariant(QMetaType(QMetaType::QDateTime)));
    const QList<qint64> pharmacy{16};
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 1, 0, pharmacy), 0);
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 3, 0, pharmacy), 0);
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 0, 0, pharmacy), 0);
    // The first stay's bill keeps its own.
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 1, 1, pharmacy, 2), 300);
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 0, 1, pharmacy, 2), 200);
    // A sale of the second stay, the next day, is the second stay's alone.
    sale("SALES", 50, day.addDays(1));
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 1, 0, pharmacy), 50);
    EXPECT_DOUBLE_EQ(GetPatientBalance(41, 1, 1, pharmacy, 2), 300);
}

} // namespace
