#include "receipts/ReceiptBookReportSql.h"

#include "patients/BillLineSlots.h"
#include "patients/PatientLedgerStatements.h"
#include "platform/db/Dialect.h"

#include <QStringList>

namespace receipts {

namespace {

// The conditions a receipt-book part takes; the others leave it alone.
enum BookCondition : unsigned {
    ByPatientKind = 1u << 0,
    ByPeriod = 1u << 1,
    ByRegion = 1u << 2, // only parts that join the parties' view
    ByXRay = 1u << 3,   // the X-ray operator, the film size and the panel letter
    ByParty = 1u << 4,
    ByReceiptType = 1u << 5,
    ByLabTypes = 1u << 6, // the laboratory receipt types, whatever type is chosen
    ByTheRest = 1u << 7,  // shift, typed patient, business unit, panel group, panel company
};

constexpr unsigned kListingConditions =
    ByPatientKind | ByPeriod | ByRegion | ByXRay | ByParty | ByReceiptType | ByTheRest;
constexpr unsigned kTypeConditions =
    ByPatientKind | ByPeriod | ByXRay | ByParty | ByReceiptType | ByTheRest;
constexpr unsigned kLabTotalConditions =
    ByPatientKind | ByPeriod | ByParty | ByLabTypes | ByTheRest;
constexpr unsigned kLabListingConditions =
    ByPatientKind | ByPeriod | ByRegion | ByXRay | ByParty | ByLabTypes | ByTheRest;

void addKey(db::Statement& s, const QString& clause, const std::optional<qint64>& key) {
    if (key)
        s.add(clause, {*key});
}

// The conditions of a receipt-book part, in their fixed order, each only when its filter is set.
void addBookConditions(db::Statement& s, unsigned conditions, const ReceiptBookFilters& f) {
    if ((conditions & ByPatientKind) && (f.patientKind == 0 || f.patientKind == 1))
        s.add(QStringLiteral(" AND r.OPD = ?"), {f.patientKind});
    if (conditions & ByPeriod)
        s.addWholeDays(QStringLiteral("r.ReceiptDate"), f.from, f.to);
    if (conditions & ByRegion)
        addKey(s,
               QStringLiteral(
                   " AND vp.AreaID IN (SELECT AreaID FROM gen_AreaInfo WHERE RegionID = ?)"),
               f.region);
    if (conditions & ByXRay) {
        addKey(s, QStringLiteral(" AND r.XOpr = ?"), f.xRayOperator);
        addKey(s, QStringLiteral(" AND r.XSize = ?"), f.filmSize);
        addKey(s, QStringLiteral(" AND r.Letter = ?"), f.letter);
    }
    if (conditions & ByParty)
        addKey(s, QStringLiteral(" AND r.PartyID = ?"), f.party);
    if (conditions & ByReceiptType)
        addKey(s, QStringLiteral(" AND r.ReceiptTypeID = ?"), f.receiptType);
    if (conditions & ByLabTypes) {
        QVariantList types;
        for (qint64 t : kLabReceiptTypes)
            types << t;
        s.addIn(QStringLiteral("r.ReceiptTypeID"), types);
    }
    if (conditions & ByTheRest) {
        addKey(s, QStringLiteral(" AND r.ShiftID = ?"), f.shift);
        addKey(s, QStringLiteral(" AND r.PatientID = ?"), f.typedPatient);
        addKey(s, QStringLiteral(" AND r.BUID = ?"), f.businessUnit);
        addKey(
            s,
            QStringLiteral(
                " AND r.PanelCompanyID IN (SELECT PanelCompanyID FROM PanelCompany WHERE GID = ?)"),
            f.panelGroup);
        addKey(s, QStringLiteral(" AND r.PanelCompanyID = ?"), f.panelCompany);
    }
}

// The conditions of the in-door laboratory parts: the discharge's whole days, the patient chosen
// in the list, the party, the laboratory charge and the shift.
void addInDoorConditions(db::Statement& s, const ReceiptBookFilters& f) {
    s.addWholeDays(QStringLiteral("a.DischargeDate"), f.from, f.to);
    addKey(s, QStringLiteral(" AND a.PatientID = ?"), f.patient);
    addKey(s, QStringLiteral(" AND a.PartyID = ?"), f.party);
    // Slot 16 is the laboratory on the grid bill's lines; on the fixed-field bill's it holds the
    // other consultants' visits, which are no laboratory income (the charge slots' rule).
    s.add(QStringLiteral(" AND cd.ChargesID = ? AND NOT ") +
              patients::FixedBillCondition(QStringLiteral("a")),
          {kInDoorLabCharge});
    addKey(s, QStringLiteral(" AND a.ShiftID = ?"), f.shift);
}

// A part of a statement: its columns, FROM and fixed conditions, then its own conditions and
// its grouping.
db::Statement bookPart(const QString& select, unsigned conditions, const ReceiptBookFilters& f,
                       const QString& tail = QString(), const db::Statement& piece = {}) {
    db::Statement s(select);
    addBookConditions(s, conditions, f);
    s.add(piece);
    s.add(tail);
    return s;
}

// A number or a sum of the document, signed: as it stands for the documents of `positive`,
// negated for the others.
QString signedBy(const QString& expr, const QString& positive) {
    return QStringLiteral("CASE WHEN r.Type IN (%2) THEN %1 ELSE -(%1) END").arg(expr, positive);
}

// The patient's number, " - " and name; empty for a patient the register does not hold.
QString numberAndName(const QString& document) {
    return db::Dialect::strictJoin({document + QStringLiteral(".PatientID"),
                                    QStringLiteral("' - '"), QStringLiteral("pt.PatientName")});
}

// The joins of the listings: every joined row may be missing.
const QString kListingFrom =
    QStringLiteral(" FROM data_ReceiptsInfo r"
                   " LEFT JOIN PanelCompany pc ON pc.PanelCompanyID = r.PanelCompanyID"
                   " LEFT JOIN gen_PatientsInfo pt ON pt.PatientID = r.PatientID"
                   " LEFT JOIN gen_PartiesInfo vp ON vp.PartyID = r.PartyID"
                   " LEFT JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = r.ReceiptTypeID"
                   " WHERE r.ReceiptID > 0");

const QString kTypesFrom = QStringLiteral(" FROM gen_ReceiptTypesInfo rt JOIN data_ReceiptsInfo r "
                                          "ON r.ReceiptTypeID = rt.ReceiptTypeID WHERE 0 = 0");

// The fourteen listing columns of income receipts (as stored) or, with `expense`, of expense
// receipts (amount and total negated, the remarks as the type's title).
QString receiptListing(bool expense) {
    const QString head = QStringLiteral("SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, "
                                        "r.PartyID, vp.PartyTitle, pc.PanelCompanyName, ") +
                         numberAndName(QStringLiteral("r")) + QStringLiteral(" AS PatientName, ");
    if (expense)
        return head +
               QStringLiteral(
                   "r.Remarks AS ReceiptTypeTitle, -r.Amount AS Amount, r.Concession, "
                   "-r.TotalAmount AS TotalAmount, r.DrPercent, r.DrAmount, r.NetAmount") +
               kListingFrom;
    return head +
           QStringLiteral(
               "rt.ReceiptTypeTitle, r.Amount, r.Concession, r.TotalAmount, r.DrPercent, "
               "r.DrAmount, r.NetAmount") +
           kListingFrom;
}

// The journal listing: debits as they stand, credits negated, an empty amount 0.
QString journalListing() {
    const auto journal = [](const char* column) {
        const QString c = QString::fromLatin1(column);
        return signedBy(QStringLiteral("COALESCE(r.%1, 0)").arg(c),
                        QStringLiteral("'REC', 'EXP', 'Dr'")) +
               QStringLiteral(" AS ") + c;
    };
    return QStringLiteral(
               "SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, r.PartyID, vp.PartyTitle, "
               "pc.PanelCompanyName, ") +
           numberAndName(QStringLiteral("r")) +
           QStringLiteral(" AS PatientName, rt.ReceiptTypeTitle, ") + journal("Amount") +
           QStringLiteral(", ") + journal("Concession") + QStringLiteral(", ") +
           journal("TotalAmount") + QStringLiteral(", r.DrPercent, ") + journal("DrAmount") +
           QStringLiteral(", ") + journal("NetAmount") + kListingFrom;
}

// The in-door laboratory charges: one row per charge line above 0 of a discharge bill, the
// line's charge joined where it has a row.
QString inDoorFrom(bool withPanel) {
    return QStringLiteral(" FROM data_PatientAdmitInfo a"
                          " LEFT JOIN gen_RoomInfo rm ON rm.RoomID = a.RoomID"
                          " LEFT JOIN gen_PartiesInfo gp ON gp.PartyID = a.PartyID"
                          " LEFT JOIN gen_PatientsInfo pt ON pt.PatientID = a.PatientID") +
           (withPanel ? QStringLiteral(
                            " LEFT JOIN PanelCompany pc ON pc.PanelCompanyID = a.PanelCompanyID")
                      : QString()) +
           QStringLiteral(" JOIN data_PatientChargesDetail cd ON cd.AdmitID = a.AdmitID"
                          " LEFT JOIN gen_ChargesInfo c ON c.ChargesID = cd.ChargesID"
                          " WHERE cd.Amount > 0 AND a.Type = 'DISCHARGE'");
}

db::Statement inDoorListing(const ReceiptBookFilters& f) {
    db::Statement s(
        QStringLiteral("SELECT a.AdmitID, a.AdmitVNo, a.DischargeDate, a.PartyID, gp.PartyTitle, "
                       "pc.PanelCompanyName, ") +
        numberAndName(QStringLiteral("a")) +
        QStringLiteral(", 'IN-DOOR LAB TESTS', cd.Amount, 0, cd.Amount, 0, 0, cd.Amount") +
        inDoorFrom(true));
    addInDoorConditions(s, f);
    return s;
}

db::Statement unionOf(std::initializer_list<db::Statement> parts) {
    db::Statement s;
    for (const db::Statement& part : parts) {
        if (!s.sql.isEmpty())
            s.add(QStringLiteral(" UNION ALL "));
        s.add(part);
    }
    return s;
}

// A listing of several parts, each part's rows after the previous part's and in the order they
// were entered, whatever order an engine happens to read them in. Each part keeps its columns
// and gains its place (PartOrder) after them; `id` names the first part's key column.
db::Statement listingOf(std::initializer_list<db::Statement> parts, const QString& id) {
    db::Statement s;
    int place = 0;
    for (const db::Statement& part : parts) {
        if (!s.sql.isEmpty())
            s.add(QStringLiteral(" UNION ALL "));
        s.add(QStringLiteral("SELECT q.*, %1 AS PartOrder FROM (").arg(place++));
        s.add(part);
        s.add(QStringLiteral(") q"));
    }
    s.add(QStringLiteral(" ORDER BY PartOrder, %1").arg(id));
    return s;
}

// An inner statement totalled per receipt type, by the titles.
db::Statement typeTotals(const db::Statement& inner) {
    db::Statement s(QStringLiteral(
        "SELECT ReceiptTypeID, ReceiptTypeTitle, SUM(TotalAmount) AS TotalAmount FROM ("));
    s.add(inner);
    s.add(QStringLiteral(
        ") TempTable GROUP BY ReceiptTypeID, ReceiptTypeTitle ORDER BY ReceiptTypeTitle"));
    return s;
}

db::Statement detailAIncome(const ReceiptBookFilters& f, const db::Statement& piece = {}) {
    return bookPart(receiptListing(false) + QStringLiteral(" AND r.Type = 'REC'"),
                    kListingConditions, f, QString(), piece);
}

db::Statement detailAExpenses(const ReceiptBookFilters& f) {
    return bookPart(receiptListing(true) + QStringLiteral(" AND r.Type = 'EXP'"),
                    kListingConditions, f);
}

db::Statement receiptDetailA(const ReceiptBookFilters& f) {
    return listingOf({detailAIncome(f), detailAExpenses(f)}, QStringLiteral("ReceiptID"));
}

// The receipts a listing in the order they were entered may give, narrowed by its conditions
// on the receipt alone (the region is the party's), in that order: its first piece's keys.
// "+ 0": the period's receipts sorted, not every receipt walked in order until enough of the
// period's are found.
std::optional<patients::FirstReceipts>
firstInEntryOrder(db::Connection& c, const QString& condition, unsigned conditions,
                  const ReceiptBookFilters& f, qsizetype count) {
    return patients::FirstReceiptsOf(
        c,
        bookPart(QStringLiteral("SELECT r.ReceiptID FROM data_ReceiptsInfo r WHERE 0 = 0") +
                     condition,
                 conditions & ~ByRegion, f, QStringLiteral(" ORDER BY r.ReceiptID + 0")),
        count);
}

db::Statement dailyPartyCounts(const ReceiptBookFilters& f) {
    return bookPart(
        QStringLiteral("SELECT r.ReceiptDate, r.PartyID, vp.PartyTitle, r.TotalAmount, ") +
            signedBy(QStringLiteral("COUNT(r.TotalAmount)"), QStringLiteral("'REC'")) +
            QStringLiteral(" AS COUNT, ") +
            signedBy(QStringLiteral("SUM(r.TotalAmount)"), QStringLiteral("'REC'")) +
            QStringLiteral(" AS NetAmount"
                           " FROM data_ReceiptsInfo r"
                           " JOIN vw_PartiesInfo vp ON vp.PartyID = r.PartyID"
                           " JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = r.ReceiptTypeID"
                           " WHERE r.ReceiptID > 0 AND r.Type IN ('REC', 'EXP')"),
        kListingConditions, f,
        QStringLiteral(" GROUP BY r.ReceiptDate, r.PartyID, vp.PartyTitle, r.Type, r.TotalAmount"
                       " ORDER BY r.ReceiptDate, r.TotalAmount, r.PartyID, r.Type"));
}

// Receipts less expenses, or journal debits less credits, per receipt type.
db::Statement typeSummary(const ReceiptBookFilters& f, bool journals) {
    const QString positive = journals ? QStringLiteral("'Dr'") : QStringLiteral("'REC'");
    const QString types = journals ? QStringLiteral("'Dr', 'Cr'") : QStringLiteral("'REC', 'EXP'");
    return typeTotals(
        bookPart(QStringLiteral("SELECT rt.ReceiptTypeID, rt.ReceiptTypeTitle, ") +
                     signedBy(QStringLiteral("SUM(COALESCE(r.TotalAmount, 0))"), positive) +
                     QStringLiteral(" AS TotalAmount") + kTypesFrom +
                     QStringLiteral(" AND r.Type IN (%1)").arg(types),
                 kTypeConditions, f,
                 QStringLiteral(" GROUP BY rt.ReceiptTypeID, rt.ReceiptTypeTitle, r.Type")));
}

// Every document with its type and patient; income positive, and a 'Dr' patient journal with it
// (it counts as an income receipt, as everywhere a patient's documents are read), every other
// kind negated.
db::Statement typeDetail(const ReceiptBookFilters& f, bool ordered,
                         const db::Statement& piece = {}) {
    return bookPart(
        QStringLiteral("SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, rt.ReceiptTypeID, "
                       "rt.ReceiptTypeTitle, ") +
            signedBy(QStringLiteral("COALESCE(r.TotalAmount, 0)"), QStringLiteral("'REC', 'Dr'")) +
            QStringLiteral(" AS TotalAmount, r.PatientID, pt.PatientName FROM ") +
            (ordered ? patients::ReceiptTypesByTitle() : QStringLiteral("gen_ReceiptTypesInfo")) +
            QStringLiteral(" rt"
                           " JOIN data_ReceiptsInfo r ON r.ReceiptTypeID = rt.ReceiptTypeID"
                           " JOIN gen_PatientsInfo pt ON pt.PatientID = r.PatientID"
                           " WHERE 0 = 0"),
        kTypeConditions, f,
        ordered ? QStringLiteral(" ORDER BY rt.TitleOrder, r.ReceiptID")
                : QStringLiteral(" ORDER BY r.ReceiptID"),
        piece);
}

QVector<db::Statement> typeDetailPieces(db::Connection& c, const ReceiptBookFilters& f,
                                        bool ordered, qsizetype count) {
    std::optional<patients::FirstReceipts> first;
    if (ordered)
        first = patients::FirstReceiptsOf(
            c,
            bookPart(QStringLiteral("SELECT r.ReceiptID, rt.TitleOrder FROM ") +
                         patients::ReceiptTypesByTitle() +
                         QStringLiteral(" rt JOIN data_ReceiptsInfo r ON r.ReceiptTypeID = "
                                        "rt.ReceiptTypeID WHERE 0 = 0"),
                     kTypeConditions, f, QStringLiteral(" ORDER BY rt.TitleOrder, r.ReceiptID")),
            count);
    else
        first = firstInEntryOrder(c, QString(), kTypeConditions, f, count);
    if (!first)
        return {};
    return {typeDetail(f, ordered, patients::FirstPieceOf(*first)),
            typeDetail(f, ordered, patients::RestAfter(*first))};
}

QVector<db::Statement> detailAPieces(db::Connection& c, const ReceiptBookFilters& f,
                                     qsizetype count) {
    const std::optional<patients::FirstReceipts> first = firstInEntryOrder(
        c, QStringLiteral(" AND r.ReceiptID > 0 AND r.Type = 'REC'"), kListingConditions, f, count);
    if (!first)
        return {};
    // The income receipts in two, the expenses after them as they come.
    return {
        listingOf({detailAIncome(f, patients::FirstPieceOf(*first))}, QStringLiteral("ReceiptID")),
        listingOf({detailAIncome(f, patients::RestAfter(*first)), detailAExpenses(f)},
                  QStringLiteral("ReceiptID"))};
}

db::Statement journalDetail(const ReceiptBookFilters& f) {
    return bookPart(journalListing() + QStringLiteral(" AND r.Type IN ('Dr', 'Cr')"),
                    kListingConditions, f, QStringLiteral(" ORDER BY r.ReceiptID"));
}

// Per receipt type and document type: how many document numbers were used and the signed sum
// of their amounts.
db::Statement counterSummary(const ReceiptBookFilters& f) {
    db::Statement s(
        QStringLiteral("SELECT ReceiptTypeID, ReceiptTypeTitle, COUNT(ReceiptVNo) AS QTY, "
                       "SUM(Amount) AS Amount, SortBy FROM ("));
    s.add(bookPart(
        QStringLiteral("SELECT rt.ReceiptTypeID, ") +
            db::Dialect::strictJoin({QStringLiteral("rt.ReceiptTypeTitle"),
                                     QStringLiteral("' >>> '"), QStringLiteral("upper(r.Type)")}) +
            QStringLiteral(" AS ReceiptTypeTitle, COUNT(*) AS ReceiptVNo, ") +
            QStringLiteral("CASE WHEN r.Type IN ('EXP', 'Cr') THEN -SUM(r.Amount) ELSE "
                           "SUM(r.Amount) END AS Amount, "
                           "r.Type, CASE WHEN r.Type = 'REC' THEN 0 WHEN r.Type = 'EXP' THEN 1 "
                           "WHEN r.Type = 'Dr' THEN 3 WHEN r.Type = 'Cr' THEN 4 END AS SortBy") +
            kTypesFrom,
        kTypeConditions, f,
        QStringLiteral(" GROUP BY rt.ReceiptTypeID, rt.ReceiptTypeTitle, r.Type, r.ReceiptVNo")));
    s.add(QStringLiteral(") TempTable GROUP BY ReceiptTypeID, ReceiptTypeTitle, SortBy ORDER BY "
                         "ReceiptTypeTitle, SortBy"));
    return s;
}

db::Statement labSummary(const ReceiptBookFilters& f) {
    db::Statement inDoor(
        QStringLiteral("SELECT 3 AS ReceiptTypeID, 'IN-Door Lab Tests' AS ReceiptTypeTitle, "
                       "SUM(cd.Amount) AS TotalAmount") +
        inDoorFrom(false));
    addInDoorConditions(inDoor, f);
    return typeTotals(unionOf(
        {bookPart(
             QStringLiteral("SELECT 1 AS ReceiptTypeID, 'OPD Lab Tests' AS ReceiptTypeTitle, ") +
                 signedBy(QStringLiteral("SUM(COALESCE(r.TotalAmount, 0))"),
                          QStringLiteral("'REC'")) +
                 QStringLiteral(" AS TotalAmount") + kTypesFrom +
                 QStringLiteral(" AND r.Type IN ('REC', 'EXP')"),
             kLabTotalConditions, f, QStringLiteral(" GROUP BY r.Type")),
         // Panel journals add up whichever side they stand on.
         bookPart(QStringLiteral("SELECT 2, 'Panel Lab Tests', SUM(COALESCE(r.TotalAmount, 0))") +
                      kTypesFrom + QStringLiteral(" AND r.Type IN ('Dr', 'Cr')"),
                  kLabTotalConditions, f, QStringLiteral(" GROUP BY r.Type")),
         inDoor}));
}

db::Statement labDetail(const ReceiptBookFilters& f) {
    // Laboratory journals are listed unsigned, as receipts are.
    return listingOf(
        {bookPart(receiptListing(false) + QStringLiteral(" AND r.Type IN ('REC', 'Dr', 'Cr')"),
                  kLabListingConditions, f),
         bookPart(receiptListing(true) + QStringLiteral(" AND r.Type = 'EXP'"),
                  kLabListingConditions, f),
         inDoorListing(f)},
        QStringLiteral("ReceiptID"));
}

} // namespace

QVector<db::Statement> ReceiptBookReportPieces(db::Connection& connection,
                                               const ReceiptBookFilters& f,
                                               qsizetype firstReceipts) {
    switch (f.style) {
    case int(ReceiptBookStyle::DetailA):
        return detailAPieces(connection, f, firstReceipts);
    case int(ReceiptBookStyle::DetailC):
        return typeDetailPieces(connection, f, true, firstReceipts);
    case int(ReceiptBookStyle::DetailD):
        return typeDetailPieces(connection, f, false, firstReceipts);
    default:
        return {};
    }
}

db::Statement ReceiptBookReportSQL(const ReceiptBookFilters& f) {
    switch (f.style) {
    case int(ReceiptBookStyle::DetailA):
        return receiptDetailA(f);
    case int(ReceiptBookStyle::DetailB):
        return dailyPartyCounts(f);
    case int(ReceiptBookStyle::Summary):
        return typeSummary(f, false);
    case int(ReceiptBookStyle::SummaryJV):
        return typeSummary(f, true);
    case int(ReceiptBookStyle::DetailC):
        return typeDetail(f, true);
    case int(ReceiptBookStyle::DetailD):
        return typeDetail(f, false);
    case int(ReceiptBookStyle::JVDetail):
        return journalDetail(f);
    case int(ReceiptBookStyle::CounterSummary):
        return counterSummary(f);
    case int(ReceiptBookStyle::LabSummary):
        return labSummary(f);
    case int(ReceiptBookStyle::LabDetail):
        return labDetail(f);
    default:
        return {};
    }
}

} // namespace receipts
