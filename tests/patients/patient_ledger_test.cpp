// The patient-wise ledger report: one patient with a document of every kind, the statements of
// the eight styles with their rows and sums, which kinds each filter narrows, whole days, the
// pharmacy receipt types, and the window driven offscreen on every style.
#include "ExpectedText.h"
#include "ReportDriving.h"
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/Settings.h"
#include "patients/PatientLedgerStatements.h"
#include "patients/frm_rpt_PatientWiseReceiptsReport.h"
#include "platform/db/RecordSet.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "shell/frm_Main.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

using patients::LedgerFilters;
using patients::LedgerStyle;

namespace {

constexpr qint64 kLedgerPatient = 12;
constexpr qint64 kOtherPatient = 13;
constexpr qint64 kQuietPatient = 14; // no documents
const QDate kDay(2026, 3, 10);

// A cell of a record set, by row and field.
QVariant at(db::RecordSet& rs, int row, const char* field) {
    EXPECT_TRUE(rs.moveTo(row)) << row;
    return rs.value(QString::fromLatin1(field));
}
QVariant at(db::RecordSet& rs, int row, const QString& field) {
    return at(rs, row, field.toLatin1().constData());
}

class PatientLedgerTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        gDailyDate = kDay;
        gCompanyName = QStringLiteral("City Care Hospital");
        gLetterHeadFooter = QStringLiteral("Main Road");
        gPharmacyReceiptIDs = {4, 8};

        for (auto [id, name] :
             {std::pair{kLedgerPatient, "Ayesha Khan"}, std::pair{kOtherPatient, "Bilal Shah"},
              std::pair{kQuietPatient, "Zara Noor"}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, Type) "
                    "VALUES (?, ?, '30', 1, 0)"),
                {id, QString::fromLatin1(name)});
        // Doctors sit in a sector shown in receipts; a supplier's sector is not.
        const qint64 doctors =
            id("INSERT INTO gen_SectorInfo (SectorTitle, ShowInReceipt, Discontinue) "
               "VALUES ('Doctors', 1, 0)",
               "SectorID");
        const qint64 suppliers =
            id("INSERT INTO gen_SectorInfo (SectorTitle, ShowInReceipt, Discontinue) "
               "VALUES ('Suppliers', 0, 0)",
               "SectorID");
        doctor_ = party(910001, "Dr. Hina", doctors);
        otherDoctor_ = party(910002, "Dr. Omar", doctors);
        party(920001, "Medico Traders", suppliers);
        shift_ = id("INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Morning', 0)",
                    "ShiftID");
        otherShift_ = id("INSERT INTO gen_ShiftInfo (ShiftTitle, Discontinue) VALUES ('Night', 0)",
                         "ShiftID");
        conn().execute(QStringLiteral("DELETE FROM gen_ReceiptTypesInfo"));
        for (auto [key, title] : {std::pair{3, "Consultation"}, std::pair{4, "Medicine"},
                                  std::pair{8, "Injections"}, std::pair{9, "Laboratory"}})
            conn().execute(
                QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, ReceiptTypeTitle, "
                               "Discontinue) VALUES (?, ?, 0)"),
                {key, QString::fromLatin1(title)});

        // Receipts and journals: the patient's, on the doctor, shift and type 3 unless named.
        receipt("REC", 1, 1, 500, 3);
        receipt("REC", 2, 0, 300, 3);
        receipt("EXP", 3, 0, 50, 3, QStringLiteral("Refund"));
        receipt("REC", 4, 0, 120, 4);
        receipt("REC", 5, 0, 60, 8);
        receipt("Dr", 1, 0, 200, 3, QStringLiteral("Dressing"));
        receipt("Cr", 2, 0, 80, 3, QStringLiteral("Waiver"));
        receipt("REC", 6, 1, 999, 3, QString(), kOtherPatient);

        // A discharge bill stamped in the afternoon, with two charge lines and one of nothing.
        const qint64 room =
            id("INSERT INTO gen_RoomInfo (RoomTitle, Discontinue) VALUES ('Ward A', 0)", "RoomID");
        const qint64 bill = conn().insertReturningId(
            QStringLiteral(
                "INSERT INTO data_PatientAdmitInfo (AdmitVNo, AdmitDate, DischargeDate, ShiftID, "
                "PatientID, "
                "PartyID, RoomID, RoomType, TotalCharges, Discount, TotalAmount, AdvanceRec, "
                "BalanceRec, "
                "Remarks, Type) VALUES (7, ?, ?, ?, ?, ?, ?, 'General', 1000, 100, 900, 400, 500, "
                "'Appendix', 'DISCHARGE')"),
            {QDateTime(QDate(2026, 3, 5), QTime(9, 0)), QDateTime(kDay, QTime(14, 30)), shift_,
             kLedgerPatient, doctor_, room},
            QStringLiteral("AdmitID"));
        for (auto [title, amount] : {std::pair{"Room Charges", 600}, std::pair{"Lab Tests", 400},
                                     std::pair{"Oxygen", 0}}) {
            // A title the delivered charge slots hold already is that slot (titles are unique).
            const QString name = QString::fromLatin1(title);
            qint64 charge =
                conn()
                    .scalar(QStringLiteral(
                                "SELECT ChargesID FROM gen_ChargesInfo WHERE ChargesTitle = ?"),
                            {name}, 0)
                    .toLongLong();
            if (charge == 0)
                charge =
                    id(QStringLiteral("INSERT INTO gen_ChargesInfo (ChargesTitle) VALUES ('%1')")
                           .arg(name),
                       "ChargesID");
            conn().execute(
                QStringLiteral(
                    "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) "
                    "VALUES (?, ?, 'R-1', ?)"),
                {bill, charge, amount});
        }
        // A treatment voucher the day before.
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_PatientTreatmentInfo (TreatmentVNo, TreatmentDate, ShiftID, "
                "PatientID, PartyID, TotalPackage, Remarks, Type) "
                "VALUES (3, ?, ?, ?, ?, 700, 'Package', 'TREATMENT')"),
            {kDay.addDays(-1), shift_, kLedgerPatient, doctor_});
        // A hand-entered voucher: the patient's debit line is listed on his debit side (money paid
        // to him), the no-patient lines are not.
        const qint64 voucher =
            id(QStringLiteral("INSERT INTO Voucher (VoucherNo, VoucherDate) VALUES ('JV-9', '%1')")
                   .arg(kDay.toString(Qt::ISODate)),
               "VoucherID");
        for (auto [side, amount, patient] :
             {std::tuple{"Dr", 150, kLedgerPatient}, std::tuple{"Cr", 150, qint64(1)},
              std::tuple{"Dr", 70, qint64(1)}})
            conn().execute(
                QStringLiteral(
                    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, "
                    "PatientID) VALUES (?, 110001, ?, ?, 'Adjustment', ?)"),
                {voucher, amount, QString::fromLatin1(side), patient});
        // Medicine sales: one with a balance stamped 15:10 on the day, one paid in full, a return,
        // and another patient's sale.
        sale("SALES", 11, 1000, 100, 400, QString::number(kLedgerPatient),
             QStringLiteral(" 15:10:00"));
        sale("SALES", 12, 300, 0, 300, QString::number(kLedgerPatient));
        sale("SRETURN", 2, 100, 0, 0, QString::number(kLedgerPatient));
        sale("SALES", 13, 800, 0, 0, QString::number(kOtherPatient));
    }

    qint64 id(const QString& insert, const char* key) {
        return conn().insertReturningId(insert, {}, QString::fromLatin1(key));
    }
    qint64 party(qint64 code, const char* title, qint64 sector) {
        return conn().insertReturningId(
            QStringLiteral("INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, SectorID, "
                           "PartyTypeID, AccountNo, "
                           "Discontinue) VALUES (?, ?, ?, 2, ?, 0)"),
            {code, QString::fromLatin1(title), sector, code}, QStringLiteral("PartyID"));
    }
    void receipt(const char* type, int vno, int paid, double amount, qint64 receiptType,
                 const QString& remarks = QString(), qint64 patient = kLedgerPatient) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, ShiftID, "
                "PatientID, PartyID, ReceiptTypeID, Amount, TotalAmount, Remarks, Paid, Type) "
                "VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {kDay, vno, shift_, patient, doctor_, receiptType, amount, amount,
             remarks.isNull() ? QVariant() : QVariant(remarks), paid, QString::fromLatin1(type)});
    }
    // The date as text: on SQLite a time of day stays on it, as documents stamped by a clock
    // have; a DATE column of PostgreSQL keeps the day.
    void sale(const char* type, int vno, double gross, double discount, double cash,
              const QString& customer, const QString& time = QString()) {
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_SalesInfo (SalesVNo, SalesDate, SessionID, TotalAmount, Expense, "
                "GrossAmount, SpecialDiscount, CashReceived, Type, CustomerName, Remarks) "
                "VALUES (?, '%1', 1, ?, 0, ?, ?, ?, ?, ?, 'Counter')")
                .arg(kDay.toString(Qt::ISODate) + time),
            {vno, gross, gross, discount, cash, QString::fromLatin1(type), customer});
    }

    // The patient's filters over the window's opening period.
    LedgerFilters patientFilters() const {
        LedgerFilters f;
        f.from = kDay.addDays(-30);
        f.to = kDay;
        f.patientId = kLedgerPatient;
        f.patientBox = kLedgerPatient;
        f.customer = QString::number(kLedgerPatient);
        f.pharmacyReceiptTypes = {4, 8};
        return f;
    }
    db::RecordSet run(LedgerStyle style, const LedgerFilters& f) {
        const db::Statement s = patients::BuildReportSQL(style, f);
        return conn().query(s.sql, s.params);
    }
    // Each row's key column (its number, title or amount), sorted.
    QStringList keys(LedgerStyle style, const LedgerFilters& f) {
        static const char* const columns[] = {"ChargesTitle", "ReceiptVNo",       "TreatmentVNo",
                                              "ReceiptVNo",   "ReceiptTypeTitle", "ReceiptVNo",
                                              "TotalAmount",  "SalesVNo"};
        db::RecordSet rs = run(style, f);
        QStringList out;
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QVariant v = at(rs, i, columns[int(style)]);
            const bool numeric =
                style == LedgerStyle::BillsSummary || style == LedgerStyle::BillsDetail;
            out << (v.isNull() ? QStringLiteral("-")
                    : numeric  ? QString::number(v.toDouble())
                               : v.toString());
        }
        out.sort();
        return out;
    }
    // Number -> (debit, credit) of a ledger or transactions style.
    std::map<QString, std::pair<double, double>> sides(LedgerStyle style, const LedgerFilters& f) {
        const QString number = style == LedgerStyle::HospitalLedger ? QStringLiteral("TreatmentVNo")
                                                                    : QStringLiteral("ReceiptVNo");
        db::RecordSet rs = run(style, f);
        std::map<QString, std::pair<double, double>> out;
        for (int i = 0; i < rs.recordCount(); ++i)
            out[at(rs, i, number).toString()] = {at(rs, i, QStringLiteral("Debit")).toDouble(),
                                                 at(rs, i, QStringLiteral("Credit")).toDouble()};
        return out;
    }

    qint64 doctor_ = 0, otherDoctor_ = 0, shift_ = 0, otherShift_ = 0;
};

using Sides = std::map<QString, std::pair<double, double>>;

TEST_F(PatientLedgerTest, HospitalStylesTakeEachDocumentWithItsSides) {
    // A paid receipt is both debit and credit, an unpaid one credit only; the bill counts its
    // charges in the transactions and its total in the ledger; the patient's voucher line is
    // listed on its own side.
    EXPECT_EQ(sides(LedgerStyle::HospitalTransactions, patientFilters()),
              (Sides{{"REC-1", {500, 500}},
                     {"REC-2", {0, 300}},
                     {"EXP-3", {50, 0}},
                     {"REC-4", {0, 120}},
                     {"REC-5", {0, 60}},
                     {"HS-7", {1000, 0}},
                     {"JV-1", {0, 200}},
                     {"JV-2", {80, 0}}}));
    EXPECT_EQ(sides(LedgerStyle::HospitalLedger, patientFilters()), (Sides{{"TV-3", {700, 0}},
                                                                           {"REC-1", {500, 500}},
                                                                           {"REC-2", {0, 300}},
                                                                           {"EXP-3", {50, 0}},
                                                                           {"REC-4", {0, 120}},
                                                                           {"REC-5", {0, 60}},
                                                                           {"HS-7", {900, 0}},
                                                                           {"JV-1", {0, 200}},
                                                                           {"JV-2", {80, 0}},
                                                                           {"JV-9", {150, 0}}}));

    // The ledger runs by date, then by kind of document: the treatment of the day before first,
    // the voucher line last.
    db::RecordSet ledger = run(LedgerStyle::HospitalLedger, patientFilters());
    ASSERT_EQ(ledger.recordCount(), 10);
    EXPECT_EQ(at(ledger, 0, "TreatmentVNo").toString(), "TV-3");
    EXPECT_EQ(at(ledger, 0, "Remarks").toString(), "Morning, Dr. Hina, Package");
    ASSERT_TRUE(ledger.find(QStringLiteral("TreatmentVNo"), QStringLiteral("JV-9"), true));
    EXPECT_EQ(ledger.value(QStringLiteral("PartyTitle")).toString(), "*");
    EXPECT_EQ(ledger.value(QStringLiteral("PartyCode")).toLongLong(), 110001);
    for (int i = 0; i < ledger.recordCount(); ++i)
        EXPECT_EQ(at(ledger, i, "Opening").toDouble(), 0);

    db::RecordSet bill = run(LedgerStyle::ServicesBill, patientFilters());
    ASSERT_EQ(bill.recordCount(), 2); // the line of nothing is left out
    EXPECT_EQ(at(bill, 0, "RoomTitle").toString(), "Ward A * General");
    EXPECT_EQ(at(bill, 0, "PartyTitle").toString(), "Dr. Hina");
    EXPECT_EQ(at(bill, 0, "Advance").toDouble(), 400);
    EXPECT_EQ(at(bill, 0, "BalanceRec").toDouble(), 500);
    EXPECT_EQ(keys(LedgerStyle::ServicesBill, patientFilters()),
              (QStringList{"Lab Tests", "Room Charges"}));
}

TEST_F(PatientLedgerTest, ReceiptStylesSignTheKindsOppositeWays) {
    // Summary: income receipts and the 'Dr' journals (which count as income) negative, the other
    // kinds positive; detail the reverse.
    db::RecordSet summary = run(LedgerStyle::ReceiptsSummary, patientFilters());
    std::map<QString, double> byType;
    for (int i = 0; i < summary.recordCount(); ++i)
        byType[at(summary, i, "ReceiptTypeTitle").toString()] =
            at(summary, i, "TotalAmount").toDouble();
    EXPECT_EQ(byType, (std::map<QString, double>{{"Consultation", -800 + 50 - 200 + 80},
                                                 {"Injections", -60},
                                                 {"Medicine", -120}}));

    db::RecordSet detail = run(LedgerStyle::ReceiptsDetail, patientFilters());
    QList<double> amounts;
    for (int i = 0; i < detail.recordCount(); ++i) {
        amounts << at(detail, i, "TotalAmount").toDouble();
        EXPECT_EQ(at(detail, i, "PatientName").toString(), "Ayesha Khan");
    }
    std::sort(amounts.begin(), amounts.end());
    EXPECT_EQ(amounts, (QList<double>{-80, -50, 60, 120, 200, 300, 500}));
}

TEST_F(PatientLedgerTest, PharmacyStylesListSalesByTheirBalance) {
    // The fully paid sale shows only among the bills in detail.
    EXPECT_EQ(
        sides(LedgerStyle::PharmacyLedger, patientFilters()),
        (Sides{{"RB-4", {0, 120}}, {"RB-5", {0, 60}}, {"SV-11", {500, 0}}, {"SR-2", {0, 100}}}));
    EXPECT_EQ(keys(LedgerStyle::BillsDetail, patientFilters()), (QStringList{"11", "12"}));
    db::RecordSet detail = run(LedgerStyle::BillsDetail, patientFilters());
    ASSERT_TRUE(detail.find(QStringLiteral("SalesVNo"), 11, true));
    EXPECT_EQ(detail.number(QStringLiteral("Balance")), 500);
    EXPECT_EQ(detail.number(QStringLiteral("NetAmount")), 900);
    EXPECT_EQ(detail.text(QStringLiteral("Remarks")), "Counter, 12");
    ASSERT_TRUE(detail.find(QStringLiteral("SalesVNo"), 12, true));
    EXPECT_EQ(detail.number(QStringLiteral("Balance")), 0);

    db::RecordSet summary = run(LedgerStyle::BillsSummary, patientFilters());
    ASSERT_EQ(summary.recordCount(), 1);
    EXPECT_EQ(at(summary, 0, "TotalAmount").toDouble(), 1000);
    EXPECT_EQ(at(summary, 0, "SpecialDiscount").toDouble(), 100);
    EXPECT_EQ(at(summary, 0, "NetAmount").toDouble(), 900);
    EXPECT_EQ(at(summary, 0, "CashReceived").toDouble(), 400);

    // The pharmacy receipt types come from the setting: none, or the default 0, leave the sales
    // and returns alone.
    struct Case {
        QList<qint64> types;
        QStringList numbers;
    };
    for (const Case& c :
         {Case{{0}, {"SR-2", "SV-11"}}, Case{{}, {"SR-2", "SV-11"}},
          Case{{4}, {"RB-4", "SR-2", "SV-11"}}, Case{{4, 8}, {"RB-4", "RB-5", "SR-2", "SV-11"}}}) {
        LedgerFilters f = patientFilters();
        f.pharmacyReceiptTypes = c.types;
        EXPECT_EQ(keys(LedgerStyle::PharmacyLedger, f), c.numbers) << c.types.size();
    }
}

TEST_F(PatientLedgerTest, EachFilterNarrowsOnlyTheKindsThatCarryIt) {
    // A doctor, receipt type or shift that none of the patient's documents has: what stays is
    // what that filter does not narrow.
    enum Which { Doctor, Type, Shift };
    const QStringList all1{"EXP-3", "HS-7", "JV-1", "JV-2", "REC-1", "REC-2", "REC-4", "REC-5"};
    const QStringList all2 = QStringList{"EXP-3", "HS-7",  "JV-1",  "JV-2",  "JV-9",
                                         "REC-1", "REC-2", "REC-4", "REC-5", "TV-3"};
    const QStringList sales{"SR-2", "SV-11"};
    const QStringList pharmacy{"RB-4", "RB-5", "SR-2", "SV-11"};
    struct Case {
        Which which;
        LedgerStyle style;
        QStringList kept;
    };
    const QList<Case> cases = {
        {Doctor, LedgerStyle::ServicesBill, {}},
        {Doctor, LedgerStyle::HospitalTransactions, {}},
        {Doctor, LedgerStyle::HospitalLedger, {"JV-9"}},
        {Doctor, LedgerStyle::PharmacyLedger, sales},
        {Doctor, LedgerStyle::ReceiptsSummary, {}},
        {Doctor, LedgerStyle::ReceiptsDetail, {}},
        {Doctor, LedgerStyle::BillsSummary, {"1000"}},
        {Doctor, LedgerStyle::BillsDetail, {"11", "12"}},
        {Type, LedgerStyle::ServicesBill, {"Lab Tests", "Room Charges"}},
        {Type, LedgerStyle::HospitalTransactions, {"HS-7"}},
        {Type, LedgerStyle::HospitalLedger, {"HS-7", "JV-9", "TV-3"}},
        {Type, LedgerStyle::PharmacyLedger, pharmacy},
        {Type, LedgerStyle::ReceiptsSummary, {}},
        {Type, LedgerStyle::ReceiptsDetail, {}},
        {Type, LedgerStyle::BillsSummary, {"1000"}},
        {Type, LedgerStyle::BillsDetail, {"11", "12"}},
        {Shift, LedgerStyle::ServicesBill, {}},
        {Shift, LedgerStyle::HospitalTransactions, {}},
        {Shift, LedgerStyle::HospitalLedger, {"JV-9"}},
        {Shift, LedgerStyle::PharmacyLedger, sales},
        {Shift, LedgerStyle::ReceiptsSummary, {}},
        {Shift, LedgerStyle::ReceiptsDetail, {}},
        {Shift, LedgerStyle::BillsSummary, {"1000"}},
        {Shift, LedgerStyle::BillsDetail, {"11", "12"}},
    };
    for (const Case& c : cases) {
        LedgerFilters f = patientFilters();
        if (c.which == Doctor)
            f.doctorId = otherDoctor_;
        else if (c.which == Type)
            f.receiptTypeId = 9;
        else
            f.shiftId = otherShift_;
        EXPECT_EQ(keys(c.style, f), c.kept) << "filter " << c.which << " style " << int(c.style);
    }
    // The patient's own doctor, type and shift keep everything they narrow.
    LedgerFilters f = patientFilters();
    f.doctorId = doctor_;
    f.shiftId = shift_;
    EXPECT_EQ(keys(LedgerStyle::HospitalTransactions, f), all1);
    EXPECT_EQ(keys(LedgerStyle::HospitalLedger, f), all2);
    f.receiptTypeId = 3;
    EXPECT_EQ(keys(LedgerStyle::HospitalTransactions, f),
              (QStringList{"EXP-3", "HS-7", "JV-1", "JV-2", "REC-1", "REC-2"}));
}

TEST_F(PatientLedgerTest, APeriodTakesWholeDaysInEveryPart) {
    // One day: the afternoon bill and the sale stamped 15:10 are in; the day before is out.
    LedgerFilters f = patientFilters();
    f.from = f.to = kDay;
    EXPECT_EQ(
        keys(LedgerStyle::HospitalLedger, f),
        (QStringList{"EXP-3", "HS-7", "JV-1", "JV-2", "JV-9", "REC-1", "REC-2", "REC-4", "REC-5"}));
    EXPECT_EQ(keys(LedgerStyle::PharmacyLedger, f), (QStringList{"RB-4", "RB-5", "SR-2", "SV-11"}));
    EXPECT_EQ(keys(LedgerStyle::BillsDetail, f), (QStringList{"11", "12"}));
    EXPECT_EQ(keys(LedgerStyle::ServicesBill, f).size(), 2);
    EXPECT_EQ(keys(LedgerStyle::ReceiptsDetail, f).size(), 7);
    // No To: the From day alone.
    f.to = QDate();
    EXPECT_EQ(keys(LedgerStyle::BillsDetail, f), (QStringList{"11", "12"}));
    // The day after: nothing.
    f.from = f.to = kDay.addDays(1);
    for (int s = 0; s <= int(LedgerStyle::BillsDetail); ++s)
        if (LedgerStyle(s) != LedgerStyle::BillsSummary) {
            EXPECT_TRUE(keys(LedgerStyle(s), f).isEmpty()) << s;
        }
    EXPECT_EQ(keys(LedgerStyle::BillsSummary, f), (QStringList{"-"}));
}

// The receipts detail read in two pieces, the first a few receipts found ahead, gives the whole
// statement's rows in its order wherever the first piece ends, also within a title two types
// share but for case and past another patient's receipt; no more receipts than the piece holds:
// read whole.
TEST_F(PatientLedgerTest, TheReceiptsDetailInTwoPiecesGivesTheWholeStatementsRows) {
    conn().execute(QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeID, "
                                  "ReceiptTypeTitle, Discontinue) VALUES (10, 'CONSULTATION', 0)"));
    receipt("REC", 7, 0, 45, 10);
    receipt("REC", 8, 0, 35, 3);
    const auto texts = [&](const db::Statement& s) {
        QStringList out;
        for (db::RecordSet rs = conn().query(s.sql, s.params); !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1|%2|%3")
                       .arg(rs.value("ReceiptID").toString(),
                            rs.value("ReceiptTypeTitle").toString(),
                            rs.value("TotalAmount").toString());
        return out;
    };
    LedgerFilters everyone = patientFilters();
    everyone.patientBox.reset();
    for (const LedgerFilters& f : {patientFilters(), everyone}) {
        const QStringList whole = texts(patients::BuildReportSQL(LedgerStyle::ReceiptsDetail, f));
        ASSERT_GE(whole.size(), 9);
        for (qsizetype first = 1; first < whole.size(); ++first) {
            const QVector<db::Statement> pieces =
                patients::BuildReportPieces(conn(), LedgerStyle::ReceiptsDetail, f, first);
            ASSERT_EQ(pieces.size(), 2) << first;
            const QStringList head = texts(pieces.first());
            EXPECT_LE(head.size(), first);
            EXPECT_EQ(head + texts(pieces.last()), whole) << first;
        }
        EXPECT_TRUE(
            patients::BuildReportPieces(conn(), LedgerStyle::ReceiptsDetail, f, whole.size() + 1)
                .isEmpty());
    }
    EXPECT_TRUE(
        patients::BuildReportPieces(conn(), LedgerStyle::HospitalLedger, everyone, 1).isEmpty());
}

TEST_F(PatientLedgerTest, TypedValuesTravelAsParameters) {
    LedgerFilters f = patientFilters();
    f.customer = QStringLiteral("12' OR '1'='1");
    const db::Statement s = patients::BuildReportSQL(LedgerStyle::BillsDetail, f);
    EXPECT_FALSE(s.sql.contains(QStringLiteral("OR '1'")));
    EXPECT_TRUE(s.params.contains(QVariant(f.customer)));
    EXPECT_TRUE(keys(LedgerStyle::BillsDetail, f).isEmpty());
}

// ---- the window -----------------------------------------------------------------------------

class PatientLedgerWindowTest : public PatientLedgerTest {
protected:
    void SetUp() override {
        PatientLedgerTest::SetUp();
        if (HasFatalFailure())
            return;
        main_ = new frm_Main;
        form_ = testsupport::openReport(patients::PatientLedgerReport());
        patientBox_ = testsupport::named<QLineEdit>(form_, "txt_PatientID");
        patientList_ = testsupport::named<ui::DataCombo>(form_, "dbc_Patient");
        partyCode_ = testsupport::named<QLineEdit>(form_, "txt_PCode");
        partyList_ = testsupport::named<ui::DataCombo>(form_, "dbc_Party");
        receiptList_ = testsupport::named<ui::DataCombo>(form_, "dbc_Receipt");
        shiftList_ = testsupport::named<ui::DataCombo>(form_, "dbc_Shift");
        form_->resize(1000, 700);
        QApplication::setActiveWindow(form_);
    }
    void TearDown() override {
        delete form_;
        delete main_;
        PatientLedgerTest::TearDown();
    }
    void typePatient(const QString& text) {
        patientBox_->setFocus();
        testsupport::typeInto(patientBox_, text);
    }
    void show() { QTest::mouseClick(form_->cmd_Show, Qt::LeftButton); }
    QString shown() const { return form_->CRViewer->rendered().text(); }

    frm_Main* main_ = nullptr;
    frame::ReportWindow* form_ = nullptr;
    QLineEdit* patientBox_ = nullptr;
    ui::DataCombo* patientList_ = nullptr;
    QLineEdit* partyCode_ = nullptr;
    ui::DataCombo* partyList_ = nullptr;
    ui::DataCombo* receiptList_ = nullptr;
    ui::DataCombo* shiftList_ = nullptr;
};

TEST_F(PatientLedgerWindowTest, OpensOnTheHospitalLedgerOfTheLastThirtyDays) {
    EXPECT_EQ(form_->windowTitle(), " Patient Wise Detail Ledger Report");
    EXPECT_EQ(form_->findChild<QLabel*>("lbl_Caption")->text(),
              "Patient Wise Detail Ledger Report");
    EXPECT_EQ(form_->fromDate(), kDay.addDays(-30));
    EXPECT_EQ(form_->toDate(), kDay);
    EXPECT_EQ(form_->Cbo_Style->currentText(), "Hospital Ledger");
    EXPECT_EQ(form_->Cbo_Style->count(), 8);
    EXPECT_FALSE(form_->Cbo_Style->isEditable());
    // Doctors only; every patient but the no-patient row.
    EXPECT_GE(partyList_->findText("Dr. Hina"), 0);
    EXPECT_EQ(partyList_->findText("Medico Traders"), -1);
    EXPECT_EQ(patientList_->findText("NO PATIENT"), -1);
    EXPECT_EQ(patientList_->count(), 3);
    for (ui::DataCombo* c : {patientList_, partyList_, receiptList_, shiftList_})
        EXPECT_FALSE(c->hasChoice()) << c->objectName().toStdString();
    EXPECT_TRUE(partyCode_->text().isEmpty());
}

TEST_F(PatientLedgerWindowTest, ShowNeedsAPatientTheNumberBoxChooses) {
    for (const QString& typed : {QString(), QStringLiteral("999"), QStringLiteral("1")}) {
        typePatient(typed);
        EXPECT_FALSE(patientList_->hasChoice()) << typed.toStdString();
        show();
        ASSERT_FALSE(messages().messages().isEmpty());
        EXPECT_EQ(messages().lastText(), "Please Select a valid Patient to view its ledger...");
        EXPECT_EQ(messages().messages().last().icon, ui::MessageIcon::Information);
        EXPECT_EQ(form_->CRViewer->pageCount(), 0);
    }
    // Leading digits choose the patient, and the chosen patient's number finds the sales.
    messages().clear();
    typePatient(QStringLiteral("12abc"));
    ASSERT_TRUE(patientList_->hasChoice());
    EXPECT_EQ(patientList_->currentText(), "Ayesha Khan");
    EXPECT_EQ(patients::LedgerFiltersOf(*form_).customer, "12");
    form_->Cbo_Style->setCurrentIndex(int(LedgerStyle::PharmacyLedger));
    show();
    EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
    EXPECT_TRUE(shown().contains("SV-11")) << shown().toStdString();
    EXPECT_TRUE(shown().contains("Patient Wise Pharmacy Ledger"));
    EXPECT_EQ(main_->panelText(2), "Ready...");
    // 120 on a wide screen, page width otherwise.
    EXPECT_EQ(form_->CRViewer->zoom(), report::viewerZoom(120));
}

TEST_F(PatientLedgerWindowTest, TheCriteriaNameEveryChosenFilter) {
    typePatient(QString::number(kLedgerPatient));
    form_->dtp_From->setDate(kDay);
    form_->dtp_To->setDate(kDay);
    EXPECT_EQ(form_->CriteriaText(), "MR # & Name : 12 - Ayesha Khan,  Date: 10-Mar-2026");
    partyCode_->setFocus();
    testsupport::typeInto(partyCode_, "910002");
    EXPECT_EQ(partyList_->currentText(), "Dr. Omar");
    partyList_->setFocus();
    partyList_->setCurrentIndex(partyList_->findText("Dr. Hina"));
    EXPECT_EQ(partyCode_->text(), "910001");
    receiptList_->setCurrentIndex(receiptList_->findText("Medicine"));
    shiftList_->setCurrentIndex(shiftList_->findText("Night"));
    form_->dtp_From->setDate(kDay.addDays(-9));
    form_->dtp_To->setDate(kDay);
    // Named also in a style that applies none of them.
    form_->Cbo_Style->setCurrentIndex(int(LedgerStyle::BillsDetail));
    EXPECT_EQ(form_->CriteriaText(),
              "MR # & Name : 12 - Ayesha Khan, Doctor: Dr. Hina, R.Type : Medicine, "
              "Shift : Night,  From: 01-Mar-2026 To 10-Mar-2026");
    show();
    EXPECT_TRUE(shown().contains("Shift : Night")) << shown().toStdString();
    EXPECT_TRUE(shown().contains("Counter, 12"));
}

// The balance runs on the side the rows are marked: a waiver ("Cr") leaves the patient in
// credit (a Cr balance); an unpaid receipt ("Dr") after it, owed by the patient, brings a Dr
// one. A text joined from empty parts (no shift, no doctor, no remarks) leaves out
// their commas.
TEST_F(PatientLedgerWindowTest, TheBalanceRunsOnTheSideItsRowsAreMarked) {
    for (auto [day, number, amount, type] :
         {std::tuple{kDay.addDays(-1), 32, 80, "Cr"}, std::tuple{kDay, 31, 800, "REC"}})
        conn().execute(
            QStringLiteral(
                "INSERT INTO data_ReceiptsInfo (ReceiptDate, ReceiptVNo, SessionID, PatientID, "
                "ReceiptTypeID, Amount, TotalAmount, Paid, Type) VALUES (?, ?, 1, ?, 3, ?, ?, 0, "
                "?)"),
            {day, number, kQuietPatient, amount, amount, QString::fromLatin1(type)});
    typePatient(QString::number(kQuietPatient));
    show();
    const QStringList lines = form_->CRViewer->rendered().pageLines(0);
    for (const char* row : {"09-Mar-2026 | JV-32 | Cr | 80.00 | 80.00 Cr",
                            "10-Mar-2026 | REC-31 | Consultation | Dr | 800.00 | 720.00 Dr",
                            "Closing Balance | 720.00 Dr"})
        EXPECT_TRUE(lines.contains(QLatin1String(row)))
            << row << "\n"
            << lines.join(QStringLiteral("\n")).toStdString();
}

// The receipts detail finds its first piece's receipts before its rows are read: one round trip
// of the program's connection more than the hospital ledger, whose lines of the period's
// vouchers cost none of its own (one: what the show's criteria and parameters read); the rows
// are read on the readers' own connections. Pinned on a second show, the statements prepared by
// the first.
TEST_F(PatientLedgerWindowTest, TheReceiptsDetailFindsItsFirstPieceInOneRoundTripOnPostgreSQL) {
    if (conn().engine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "round trips to a server: PostgreSQL only";
    typePatient(QString::number(kLedgerPatient));
    const auto tripsOf = [&](LedgerStyle style) {
        form_->Cbo_Style->setCurrentIndex(int(style));
        show();
        const qint64 before = conn().roundTrips();
        show();
        EXPECT_TRUE(messages().messages().isEmpty()) << messages().lastText().toStdString();
        EXPECT_GT(form_->CRViewer->rendered().pagesReady(), 0) << int(style);
        return conn().roundTrips() - before;
    };
    EXPECT_EQ(tripsOf(LedgerStyle::HospitalLedger), 1);
    EXPECT_EQ(tripsOf(LedgerStyle::ReceiptsDetail), 2);
}

TEST_F(PatientLedgerWindowTest, EveryStyleShowsItsLayoutAlsoWithoutRows) {
    const char* const titles[] = {"Hospital Services Bill",
                                  "Patient Wise Detail Ledger",
                                  "Patient Wise Hospital Ledger",
                                  "Patient Wise Pharmacy Ledger",
                                  "Patient Wise Receipts Summarize Report",
                                  "Patient Wise Receipts Detail Report",
                                  "Medicine Bill Summary Report",
                                  "Medicine Bill Detail Report"};
    const char* const seen[] = {"Room Charges", "HS-7",        "TV-3",   "SV-11",
                                "Consultation", "Ayesha Khan", "900.00", "Counter, 12"};
    for (qint64 patient : {kLedgerPatient, kQuietPatient}) {
        typePatient(QString::number(patient));
        for (int s = 0; s < 8; ++s) {
            form_->Cbo_Style->setCurrentIndex(s);
            show();
            EXPECT_TRUE(messages().messages().isEmpty())
                << s << messages().lastText().toStdString();
            const QString text = shown();
            EXPECT_TRUE(text.contains(QString::fromLatin1(titles[s]))) << s << text.toStdString();
            EXPECT_TRUE(text.contains("City Care Hospital")) << s;
            const QString row = QString::fromLatin1(seen[s]);
            if (patient == kLedgerPatient) {
                EXPECT_TRUE(text.contains(row)) << s << text.toStdString();
            } else if (s != int(LedgerStyle::BillsSummary)) {
                EXPECT_FALSE(text.contains("Dr. Hina")) << s << text.toStdString();
            }
        }
    }
}

// Every style's printout, with no filter but the patient and with every filter chosen, reads as
// it always has.
TEST_F(PatientLedgerWindowTest, ThePrintoutsReadAsTheyAlwaysHave) {
    // One engine keeps the sale's time of day in its date and the other does not: without it the
    // sale and the return of the day stand in the order they were entered on both.
    conn().execute(QStringLiteral("UPDATE data_SalesInfo SET SalesDate = ? WHERE SalesVNo = 11"),
                   {kDay});
    QString text;
    typePatient(QString::number(kLedgerPatient));
    for (bool narrowed : {false, true}) {
        if (narrowed) {
            partyList_->setCurrentIndex(partyList_->findText("Dr. Hina"));
            receiptList_->setCurrentIndex(receiptList_->findText("Consultation"));
            shiftList_->setCurrentIndex(shiftList_->findText("Morning"));
            form_->dtp_From->setDate(kDay.addDays(-9));
            form_->dtp_To->setDate(kDay);
        }
        for (int s = 0; s < 8; ++s) {
            form_->Cbo_Style->setCurrentIndex(s);
            show();
            EXPECT_TRUE(messages().messages().isEmpty())
                << s << messages().lastText().toStdString();
            text += QStringLiteral("== style %1%2\n")
                        .arg(s)
                        .arg(narrowed ? QStringLiteral(", narrowed") : QString()) +
                    testsupport::shownPdfText(form_->CRViewer) + QLatin1Char('\n');
        }
    }
    testsupport::expectSameText(QStringLiteral("tests/patients/expected/patient_ledger_report.txt"),
                                text);
}

} // namespace
