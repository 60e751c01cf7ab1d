#include "patients/PatientLedgerStatements.h"

#include "patients/BillLineSlots.h"

#include "inventory_master/DocumentKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "platform/db/RecordSet.h"

#include <QStringList>
#include <QVariantList>

namespace patients {

namespace {

// The filters a part of a statement takes; the others leave it alone.
enum LedgerFilter : unsigned {
    ByDate = 1u << 0,
    ByPatient = 1u << 1,    // the document's PatientID = the chosen patient
    ByPatientBox = 1u << 2, // the receipt's PatientID = the number box
    ByCustomer = 1u << 3,   // the sale's CustomerName = the chosen patient's number
    ByDoctor = 1u << 4,     // the document's PartyID
    ByType = 1u << 5,       // the receipt's ReceiptTypeID
    ByShift = 1u << 6,      // the document's ShiftID
    ByPharmacyTypes = 1u << 7,
};

// One kind of document of a statement: its columns, FROM and fixed conditions (ending in a
// WHERE the filters extend with AND), the alias of its document table and its date column.
struct LedgerPart {
    QString select;
    QString document;
    QString dateColumn;
    unsigned filters = 0;
    QVariantList values{}; // bound to the select's placeholders
};

db::Statement ledgerPartStatement(const LedgerPart& part, const LedgerFilters& f) {
    db::Statement s(part.select, part.values);
    const QString& t = part.document;
    if (part.filters & ByDate)
        s.addWholeDays(part.dateColumn, f.from, f.to);
    if ((part.filters & ByPatient) && f.patientId > 0)
        s.add(QStringLiteral(" AND %1.PatientID = ?").arg(t), {f.patientId});
    if ((part.filters & ByPatientBox) && f.patientBox)
        s.add(QStringLiteral(" AND r.PatientID = ?"), {*f.patientBox});
    if ((part.filters & ByCustomer) && !f.customer.isEmpty())
        s.add(QStringLiteral(" AND s.CustomerName = ?"), {f.customer});
    if ((part.filters & ByDoctor) && f.doctorId > 0)
        s.add(QStringLiteral(" AND %1.PartyID = ?").arg(t), {f.doctorId});
    if ((part.filters & ByType) && f.receiptTypeId > 0)
        s.add(QStringLiteral(" AND r.ReceiptTypeID = ?"), {f.receiptTypeId});
    if ((part.filters & ByShift) && f.shiftId > 0)
        s.add(QStringLiteral(" AND %1.ShiftID = ?").arg(t), {f.shiftId});
    if (part.filters & ByPharmacyTypes) {
        QVariantList ids;
        for (qint64 id : f.pharmacyReceiptTypes)
            ids << id;
        s.addIn(QStringLiteral("r.ReceiptTypeID"), ids);
    }
    return s;
}

db::Statement ledgerUnion(const QList<LedgerPart>& parts, const LedgerFilters& f) {
    db::Statement s;
    for (const LedgerPart& part : parts) {
        if (!s.sql.isEmpty())
            s.add(QStringLiteral(" UNION ALL "));
        s.add(ledgerPartStatement(part, f));
    }
    return s;
}

// Texts joined with ", "; a missing one (no shift, no doctor) leaves out its comma too.
QString ledgerJoined(const QStringList& expressions) {
    return db::Dialect::joinedText(expressions, QStringLiteral(", "));
}

// What a sale or return still owes, to the ten-thousandth (a sale paid in full owes 0 on both
// engines).
const QString kSaleBalance =
    QStringLiteral("ROUND(COALESCE(s.GrossAmount, 0) - COALESCE(s.SpecialDiscount, 0) - "
                   "COALESCE(s.CashReceived, 0), 4)");

const QString kReceiptJoins =
    QStringLiteral(" FROM data_ReceiptsInfo r"
                   " LEFT JOIN gen_PartiesInfo p ON p.PartyID = r.PartyID"
                   " LEFT JOIN gen_ShiftInfo sh ON sh.ShiftID = r.ShiftID"
                   " LEFT JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = r.ReceiptTypeID");

const QString kBillJoins = QStringLiteral(
    " FROM data_PatientAdmitInfo a"
    " LEFT JOIN gen_PartiesInfo p ON p.PartyID = a.PartyID"
    " WHERE a.Type = 'DISCHARGE' AND a.AdmitID > 0"
    " AND EXISTS (SELECT 1 FROM gen_PatientsInfo pt WHERE pt.PatientID = a.PatientID)");

const QString kSalesJoins =
    QStringLiteral(" FROM data_SalesInfo s LEFT JOIN gen_PartiesInfo vp ON vp.PartyID = s.PartyID");

constexpr unsigned kReceiptFilters = ByDate | ByPatient | ByDoctor | ByType | ByShift;
constexpr unsigned kBillFilters = ByDate | ByPatient | ByDoctor | ByShift;
constexpr unsigned kReceiptBookFilters = ByDate | ByDoctor | ByType | ByShift | ByPatientBox;
constexpr unsigned kSalesFilters = ByDate | ByCustomer;

db::Statement servicesBill(const LedgerFilters& f) {
    const LedgerPart part{
        QStringLiteral("SELECT a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, "
                       "pt.PatientName, pt.Age,"
                       " pt.Gender, pt.NICNo, pt.PhoneNo, pt.Address, p.PartyTitle,"
                       " ") +
            db::Dialect::joinedText({QStringLiteral("rm.RoomTitle"), QStringLiteral("a.RoomType")},
                                    QStringLiteral(" * ")) +
            QStringLiteral(" AS RoomTitle,"
                           " ") +
            // Each line titled by the meaning of the window that wrote it (the charge slots'
            // rule); every line other than 0 with its sign, so that medicines returned are
            // taken off the total charges as the bill took them off; the advance is what the
            // bill holds as received before it: its receipts and what no receipt holds.
            patients::BillLineTitle(QStringLiteral("a"), QStringLiteral("cd"),
                                    QStringLiteral("c.ChargesTitle")) +
            QStringLiteral(
                " AS ChargesTitle, cd.ReceiptNo, cd.Amount, a.Discount, a.TotalAmount, a.Remarks,"
                " COALESCE(a.AdvanceRec, 0) + COALESCE(a.TotalReceipts, 0) AS Advance, a.BalanceRec"
                " FROM data_PatientAdmitInfo a"
                " JOIN data_PatientChargesDetail cd ON cd.AdmitID = a.AdmitID"
                " LEFT JOIN gen_PartiesInfo p ON p.PartyID = a.PartyID"
                " LEFT JOIN gen_RoomInfo rm ON rm.RoomID = a.RoomID"
                " LEFT JOIN gen_PatientsInfo pt ON pt.PatientID = a.PatientID"
                " LEFT JOIN gen_ChargesInfo c ON c.ChargesID = cd.ChargesID"
                " WHERE a.Type = 'DISCHARGE' AND cd.Amount <> 0 AND a.AdmitID > 0"),
        QStringLiteral("a"), QStringLiteral("a.DischargeDate"), kBillFilters};
    // Each bill's charges in the order they were entered, the same on both engines.
    return ledgerPartStatement(part, f).add(
        QStringLiteral(" ORDER BY a.AdmitID, cd.ChargesDetailID"));
}

db::Statement hospitalTransactions(const LedgerFilters& f) {
    // "Shift: " and the shift's title, then the rest; without a shift, the rest alone.
    const auto withShift = [](const QString& rest) {
        return ledgerJoined(
            {db::Dialect::labelledText(QStringLiteral("Shift: "), QStringLiteral("sh.ShiftTitle")),
             rest});
    };
    // The parts one after the other, each in the order its documents were entered, so the
    // listing prints in the same order every time, whatever order the engine reads the rows in.
    db::Statement s(QStringLiteral(
        "SELECT ReceiptID, ReceiptDate, ReceiptVNo, PartyCode, PartyTitle, Debit, Credit, "
        "DrOrCr, Remarks, SalesVNo FROM ("));
    s.add(ledgerUnion(
        {{QStringLiteral(
              "SELECT r.ReceiptID, r.ReceiptDate, r.Type || '-' || CAST(r.ReceiptVNo AS TEXT) AS "
              "ReceiptVNo,"
              " p.PartyCode, p.PartyTitle,"
              " CASE WHEN r.Paid = 1 OR r.Type = 'EXP' THEN r.TotalAmount ELSE 0 END AS Debit,"
              " CASE WHEN r.Type = 'REC' OR r.Paid = 1 THEN r.TotalAmount ELSE 0 END AS Credit,"
              " CASE WHEN r.Type = 'REC' THEN 'Dr' ELSE 'Cr' END AS DrOrCr, ") +
              withShift(QStringLiteral(
                  "CASE WHEN r.Type = 'REC' THEN rt.ReceiptTypeTitle ELSE r.Remarks END")) +
              QStringLiteral(" AS Remarks, NULL AS SalesVNo, 0 AS PartOrder") + kReceiptJoins +
              QStringLiteral(" WHERE r.Type IN ('REC', 'EXP') AND r.ReceiptID > 0"),
          QStringLiteral("r"), QStringLiteral("r.ReceiptDate"), kReceiptFilters},
         {QStringLiteral(
              "SELECT a.AdmitID, a.DischargeDate, 'HS-' || CAST(a.AdmitVNo AS TEXT), p.PartyCode,"
              " p.PartyTitle, a.TotalCharges, 0, 'Cr', a.Remarks, NULL, 1") +
              kBillJoins,
          QStringLiteral("a"), QStringLiteral("a.DischargeDate"), kBillFilters},
         {QStringLiteral(
              "SELECT r.ReceiptID, r.ReceiptDate, 'JV-' || CAST(r.ReceiptVNo AS TEXT), p.PartyCode,"
              " p.PartyTitle,"
              " CASE WHEN r.Paid = 1 OR r.Type = 'Cr' THEN r.TotalAmount ELSE 0 END,"
              " CASE WHEN r.Type = 'Dr' THEN r.TotalAmount ELSE 0 END, r.Type, ") +
              withShift(QStringLiteral("r.Remarks")) + QStringLiteral(", NULL, 2") + kReceiptJoins +
              QStringLiteral(" WHERE r.Type IN ('Dr', 'Cr') AND r.ReceiptID > 0"),
          QStringLiteral("r"), QStringLiteral("r.ReceiptDate"), kReceiptFilters}},
        f));
    s.add(QStringLiteral(") L ORDER BY PartOrder, ReceiptID"));
    return s;
}

// A running ledger: the parts' union under an outer query ordered by date, then by part, then
// in the order the documents were entered, so a day's lines print in the same order every time.
// The layout reads its date and number as VDate and VNo, after the ledger's own columns.
db::Statement ledgerOrdered(const QString& id, const QString& date, const QString& number,
                            const db::Statement& parts) {
    db::Statement s(
        QStringLiteral("SELECT %1, %2, %3, PartyCode, PartyTitle, Opening, Debit, Credit, DrorCr, "
                       "Remarks, OrderBy, %2 AS VDate, %3 AS VNo FROM (")
            .arg(id, date, number));
    s.add(parts);
    s.add(QStringLiteral(") L ORDER BY %1, OrderBy, %2").arg(date, id));
    return s;
}

db::Statement hospitalLedger(const LedgerFilters& f) {
    const LedgerPart treatments{
        QStringLiteral(
            "SELECT t.TreatmentID AS TreatmentID, t.TreatmentDate AS TreatmentDate,"
            " 'TV-' || CAST(t.TreatmentVNo AS TEXT) AS TreatmentVNo, p.PartyCode AS PartyCode,"
            " p.PartyTitle AS PartyTitle, 0 AS Opening, t.TotalPackage AS Debit, 0 AS Credit,"
            " 'Cr' AS DrorCr, ") +
            ledgerJoined({QStringLiteral("sh.ShiftTitle"), QStringLiteral("p.PartyTitle"),
                          QStringLiteral("t.Remarks")}) +
            QStringLiteral(" AS Remarks, 0 AS OrderBy"
                           " FROM data_PatientTreatmentInfo t"
                           " LEFT JOIN gen_PartiesInfo p ON p.PartyID = t.PartyID"
                           " LEFT JOIN gen_ShiftInfo sh ON sh.ShiftID = t.ShiftID"
                           " WHERE t.TreatmentID > 0"),
        QStringLiteral("t"), QStringLiteral("t.TreatmentDate"), kBillFilters};
    const LedgerPart receipts{
        QStringLiteral("SELECT r.ReceiptID, r.ReceiptDate, r.Type || '-' || CAST(r.ReceiptVNo AS "
                       "TEXT), p.PartyCode,"
                       " p.PartyTitle, 0,"
                       " CASE WHEN r.Paid = 1 OR r.Type = 'EXP' THEN r.TotalAmount ELSE 0 END,"
                       " CASE WHEN r.Type = 'REC' OR r.Paid = 1 THEN r.TotalAmount ELSE 0 END,"
                       " CASE WHEN r.Type = 'REC' THEN 'Dr' ELSE 'Cr' END,"
                       " CASE WHEN r.Type = 'REC' THEN ") +
            ledgerJoined({QStringLiteral("sh.ShiftTitle"), QStringLiteral("rt.ReceiptTypeTitle"),
                          QStringLiteral("p.PartyTitle"), QStringLiteral("r.Remarks")}) +
            QStringLiteral(" ELSE ") +
            ledgerJoined({QStringLiteral("sh.ShiftTitle"), QStringLiteral("p.PartyTitle"),
                          QStringLiteral("r.Remarks")}) +
            QStringLiteral(" END, 1") + kReceiptJoins +
            QStringLiteral(" WHERE r.Type IN ('REC', 'EXP') AND r.ReceiptID > 0"),
        QStringLiteral("r"), QStringLiteral("r.ReceiptDate"), kReceiptFilters};
    const LedgerPart bills{
        QStringLiteral(
            "SELECT a.AdmitID, a.DischargeDate, 'HS-' || CAST(a.AdmitVNo AS TEXT), p.PartyCode,"
            " p.PartyTitle, 0, a.TotalAmount, 0, 'Cr', ") +
            ledgerJoined({QStringLiteral("p.PartyTitle"), QStringLiteral("a.Remarks")}) +
            QStringLiteral(", 2") + kBillJoins,
        QStringLiteral("a"), QStringLiteral("a.DischargeDate"), kBillFilters};
    const LedgerPart journals{
        QStringLiteral(
            "SELECT r.ReceiptID, r.ReceiptDate, 'JV-' || CAST(r.ReceiptVNo AS TEXT), p.PartyCode,"
            " p.PartyTitle, 0,"
            " CASE WHEN r.Type = 'Cr' OR r.Paid = 1 THEN r.TotalAmount ELSE 0 END,"
            " CASE WHEN r.Type = 'Dr' OR r.Paid = 1 THEN r.TotalAmount ELSE 0 END, r.Type, ") +
            ledgerJoined({QStringLiteral("p.PartyTitle"), QStringLiteral("sh.ShiftTitle"),
                          QStringLiteral("r.Remarks")}) +
            QStringLiteral(", 3") + kReceiptJoins +
            QStringLiteral(" WHERE r.Type IN ('Dr', 'Cr') AND r.ReceiptID > 0"),
        QStringLiteral("r"), QStringLiteral("r.ReceiptDate"), kReceiptFilters};
    // The ledger voucher lines that count for the patient, each on his side as his balance counts
    // it: a receipt from him (whatever the counter-line setting made of the bank's side) on the
    // credit side, a payment to him on the debit side, a panel bill's claim and settlement not
    // at all (the panel company's).
    const LedgerPart voucherLines{
        QStringLiteral("SELECT l.VoucherID, l.VoucherDate, l.VoucherNo, l.AccountNo, '*', 0, "
                       "l.Debit, l.Credit, l.DrOrCr, l.Remarks, 4"
                       " FROM vw_PatientVoucherLines l WHERE l.PatientID <> 1"),
        QStringLiteral("l"), QStringLiteral("l.VoucherDate"), ByDate | ByPatient};
    return ledgerOrdered(QStringLiteral("TreatmentID"), QStringLiteral("TreatmentDate"),
                         QStringLiteral("TreatmentVNo"),
                         ledgerUnion({treatments, receipts, bills, journals, voucherLines}, f));
}

db::Statement pharmacyLedger(const LedgerFilters& f) {
    const QString saleRemarks = ledgerJoined(
        {QStringLiteral("s.Remarks"),
         db::Dialect::labelledText(QStringLiteral("ID # "), QStringLiteral("s.CustomerName"))});
    const LedgerPart receipts{
        QStringLiteral(
            "SELECT r.ReceiptID AS ReceiptID, r.ReceiptDate AS ReceiptDate,"
            " 'RB-' || CAST(r.ReceiptVNo AS TEXT) AS ReceiptVNo, p.PartyCode AS PartyCode,"
            " p.PartyTitle AS PartyTitle, 0 AS Opening,"
            " CASE WHEN r.Paid = 1 OR r.Type = 'EXP' THEN r.TotalAmount ELSE 0 END AS Debit,"
            " CASE WHEN r.Type = 'REC' THEN r.TotalAmount ELSE 0 END AS Credit,"
            " CASE WHEN r.Type = 'REC' THEN 'Dr' ELSE 'Cr' END AS DrorCr, ") +
            ledgerJoined({QStringLiteral("sh.ShiftTitle"), QStringLiteral("rt.ReceiptTypeTitle"),
                          QStringLiteral("r.Remarks")}) +
            QStringLiteral(" AS Remarks, 0 AS OrderBy") + kReceiptJoins +
            QStringLiteral(" WHERE r.Type IN ('REC', 'EXP') AND r.ReceiptID > 0"),
        QStringLiteral("r"), QStringLiteral("r.ReceiptDate"),
        ByDate | ByPatient | ByDoctor | ByPharmacyTypes | ByShift};
    // A sale or a return still owing: its number with its kind's prefix (bound), what it owes
    // on its side.
    const auto documentPart = [&](const QString& type, const QString& amounts, const char* side) {
        return LedgerPart{
            QStringLiteral("SELECT s.SalesID, s.SalesDate, CAST(? AS VARCHAR(20)) || "
                           "CAST(s.SalesVNo AS TEXT), vp.PartyCode, vp.PartyTitle, 0, %1, '%2', ")
                    .arg(amounts, QLatin1String(side)) +
                saleRemarks + QStringLiteral(", 1") + kSalesJoins +
                QStringLiteral(" WHERE s.Type = ? AND s.SalesID > 0 AND ") + kSaleBalance +
                QStringLiteral(" <> 0"),
            QStringLiteral("s"),
            QStringLiteral("s.SalesDate"),
            kSalesFilters,
            {inventory_master::DocumentKindOf(type).numberPrefix, type}};
    };
    const LedgerPart sales =
        documentPart(QStringLiteral("SALES"), kSaleBalance + QStringLiteral(", 0"), "Cr");
    const LedgerPart returns =
        documentPart(QStringLiteral("SRETURN"), QStringLiteral("0, ") + kSaleBalance, "Dr");
    return ledgerOrdered(QStringLiteral("ReceiptID"), QStringLiteral("ReceiptDate"),
                         QStringLiteral("ReceiptVNo"), ledgerUnion({receipts, sales, returns}, f));
}

// The receipt-book documents by type: income receipts and the 'Dr' patient journals, which count
// as income, negative; expenses and the 'Cr' journals as they stand (the detail's signs
// reversed).
db::Statement receiptsSummary(const LedgerFilters& f) {
    const LedgerPart byType{
        QStringLiteral(
            "SELECT rt.ReceiptTypeID, rt.ReceiptTypeTitle, r.Type,"
            " CASE WHEN r.Type IN ('REC', 'Dr') THEN -1 * SUM(COALESCE(r.TotalAmount, 0))"
            " ELSE SUM(COALESCE(r.TotalAmount, 0)) END AS TotalAmount"
            " FROM gen_ReceiptTypesInfo rt JOIN data_ReceiptsInfo r ON r.ReceiptTypeID "
            "= rt.ReceiptTypeID"
            " WHERE 0 = 0"),
        QStringLiteral("r"), QStringLiteral("r.ReceiptDate"), kReceiptBookFilters};
    db::Statement s(QStringLiteral(
        "SELECT ReceiptTypeID, ReceiptTypeTitle, SUM(TotalAmount) AS TotalAmount FROM ("));
    s.add(ledgerPartStatement(byType, f));
    s.add(QStringLiteral(" GROUP BY rt.ReceiptTypeID, rt.ReceiptTypeTitle, r.Type) S"
                         " GROUP BY ReceiptTypeID, ReceiptTypeTitle ORDER BY ReceiptTypeTitle"));
    return s;
}

// Every receipt-book document: income receipts and the 'Dr' journals positive, every other kind
// negated.
LedgerPart receiptsDetailPart() {
    return {
        QStringLiteral(
            "SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, r.ReceiptTypeID, rt.ReceiptTypeTitle,"
            " CASE WHEN r.Type IN ('REC', 'Dr') THEN COALESCE(r.TotalAmount, 0)"
            " ELSE -1 * COALESCE(r.TotalAmount, 0) END AS TotalAmount, r.PatientID, pt.PatientName"
            " FROM data_ReceiptsInfo r JOIN ") +
            ReceiptTypesByTitle() +
            QStringLiteral(" rt ON rt.ReceiptTypeID = r.ReceiptTypeID"
                           " JOIN gen_PatientsInfo pt ON pt.PatientID = r.PatientID"
                           " WHERE 0 = 0"),
        QStringLiteral("r"), QStringLiteral("r.ReceiptDate"), kReceiptBookFilters};
}

// By the types' titles, within a type in the order the documents were entered.
const QString kByTypeTitle = QStringLiteral(" ORDER BY rt.TitleOrder, r.ReceiptID");

db::Statement receiptsDetail(const LedgerFilters& f) {
    return ledgerPartStatement(receiptsDetailPart(), f).add(kByTypeTitle);
}

QVector<db::Statement> receiptsDetailPieces(db::Connection& c, const LedgerFilters& f,
                                            qsizetype count) {
    // Every condition of the listing is on the receipt: its receipts but those of a patient the
    // register does not hold.
    const LedgerPart keys{
        QStringLiteral("SELECT r.ReceiptID, rt.TitleOrder FROM data_ReceiptsInfo "
                       "r JOIN ") +
            ReceiptTypesByTitle() +
            QStringLiteral(" rt ON rt.ReceiptTypeID = r.ReceiptTypeID WHERE 0 = 0"),
        QStringLiteral("r"), QStringLiteral("r.ReceiptDate"), kReceiptBookFilters};
    const std::optional<FirstReceipts> first =
        FirstReceiptsOf(c, ledgerPartStatement(keys, f).add(kByTypeTitle), count);
    if (!first)
        return {};
    return {
        ledgerPartStatement(receiptsDetailPart(), f).add(FirstPieceOf(*first)).add(kByTypeTitle),
        ledgerPartStatement(receiptsDetailPart(), f).add(RestAfter(*first)).add(kByTypeTitle)};
}

db::Statement billsSummary(const LedgerFilters& f) {
    const LedgerPart sales{
        QStringLiteral(
            "SELECT SUM(s.TotalAmount) AS TotalAmount, SUM(s.Expense) AS Expense,"
            " SUM(s.GrossAmount) AS GrossAmount, SUM(s.SpecialDiscount) AS SpecialDiscount,"
            " SUM(s.GrossAmount - s.SpecialDiscount) AS NetAmount, SUM(s.CashReceived) AS "
            "CashReceived"
            " FROM data_SalesInfo s WHERE s.Type = 'SALES' AND s.SalesID > 0 AND ") +
            kSaleBalance + QStringLiteral(" <> 0"),
        QStringLiteral("s"), QStringLiteral("s.SalesDate"), kSalesFilters};
    db::Statement s(
        QStringLiteral("SELECT SUM(TotalAmount) AS TotalAmount, SUM(Expense) AS Expense,"
                       " SUM(GrossAmount) AS GrossAmount, SUM(SpecialDiscount) AS SpecialDiscount,"
                       " SUM(NetAmount) AS NetAmount, SUM(CashReceived) AS CashReceived FROM ("));
    s.add(ledgerPartStatement(sales, f));
    s.add(QStringLiteral(") S"));
    return s;
}

db::Statement billsDetail(const LedgerFilters& f) {
    const LedgerPart sales{
        QStringLiteral("SELECT s.SalesID, s.SalesVNo, s.SalesDate, s.PartyID, vp.PartyTitle,"
                       " ") +
            ledgerJoined({QStringLiteral("s.Remarks"), QStringLiteral("s.CustomerName")}) +
            QStringLiteral(" AS Remarks,"
                           " s.TotalAmount, s.Expense, s.GrossAmount, s.SpecialDiscount,"
                           " s.GrossAmount - s.SpecialDiscount AS NetAmount, s.CashReceived, ") +
            kSaleBalance + QStringLiteral(" AS Balance") + kSalesJoins +
            QStringLiteral(" WHERE s.Type = 'SALES' AND s.SalesID > 0"),
        QStringLiteral("s"), QStringLiteral("s.SalesDate"), kSalesFilters};
    return ledgerPartStatement(sales, f).add(QStringLiteral(" ORDER BY s.SalesDate, s.SalesVNo"));
}

} // namespace

QString ReceiptTypesByTitle() {
    if (db::current().engine() == db::Engine::PostgreSQL)
        return QStringLiteral("(SELECT ReceiptTypeID, ReceiptTypeTitle, RANK() OVER (ORDER BY "
                              "ReceiptTypeTitle) AS TitleOrder FROM gen_ReceiptTypesInfo)");
    return QStringLiteral("(SELECT ReceiptTypeID, ReceiptTypeTitle, ReceiptTypeTitle AS "
                          "TitleOrder FROM gen_ReceiptTypesInfo)");
}

std::optional<FirstReceipts> FirstReceiptsOf(db::Connection& connection, db::Statement keys,
                                             qsizetype count) {
    // One more than the piece holds: none more, and the first piece would be the listing.
    keys.add(QStringLiteral(" LIMIT ?"), {count + 1});
    FirstReceipts first;
    for (db::RecordSet rs = connection.query(keys); !rs.eof(); rs.moveNext()) {
        if (first.keys.size() == count)
            return first.byTitle && first.lastOrder.isNull() ? std::nullopt : std::optional(first);
        first.keys << rs.value(0);
        first.byTitle = rs.fieldCount() > 1;
        if (first.byTitle)
            first.lastOrder = rs.value(1);
    }
    return std::nullopt;
}

db::Statement FirstPieceOf(const FirstReceipts& first) {
    return db::Statement().addIn(QStringLiteral("r.ReceiptID"), first.keys);
}

db::Statement RestAfter(const FirstReceipts& first) {
    const QVariant& last = first.keys.last();
    if (!first.byTitle)
        return db::Statement(QStringLiteral(" AND r.ReceiptID > ?"), {last});
    return db::Statement(
        QStringLiteral(" AND (rt.TitleOrder > ? OR (rt.TitleOrder = ? AND r.ReceiptID > ?))"),
        {first.lastOrder, first.lastOrder, last});
}

QVector<db::Statement> BuildReportPieces(db::Connection& connection, LedgerStyle style,
                                         const LedgerFilters& filters, qsizetype firstReceipts) {
    if (style == LedgerStyle::ReceiptsDetail)
        return receiptsDetailPieces(connection, filters, firstReceipts);
    return {};
}

db::Statement BuildReportSQL(LedgerStyle style, const LedgerFilters& filters) {
    switch (style) {
    case LedgerStyle::ServicesBill:
        return servicesBill(filters);
    case LedgerStyle::HospitalTransactions:
        return hospitalTransactions(filters);
    case LedgerStyle::HospitalLedger:
        return hospitalLedger(filters);
    case LedgerStyle::PharmacyLedger:
        return pharmacyLedger(filters);
    case LedgerStyle::ReceiptsSummary:
        return receiptsSummary(filters);
    case LedgerStyle::ReceiptsDetail:
        return receiptsDetail(filters);
    case LedgerStyle::BillsSummary:
        return billsSummary(filters);
    case LedgerStyle::BillsDetail:
        return billsDetail(filters);
    }
    return hospitalLedger(filters);
}

} // namespace patients
