#include "receipts/DoctorIncentiveSql.h"

namespace receipts {

namespace {

void addKeyIf(db::Statement& s, const QString& clause, const std::optional<qint64>& key) {
    if (key)
        s.add(clause, {*key});
}

// The conditions on receipts, in their order; `byPlace` adds the region, area and sector of the
// receipt's doctor (the statements that join the parties).
void addReceiptConditions(db::Statement& s, const IncentiveFilters& f, bool byPlace) {
    s.addWholeDays(QStringLiteral("r.ReceiptDate"), f.from, f.to);
    if (byPlace) {
        addKeyIf(s,
                 QStringLiteral(
                     " AND vp.AreaID IN (SELECT AreaID FROM gen_AreaInfo WHERE RegionID = ?)"),
                 f.region);
        addKeyIf(s, QStringLiteral(" AND vp.AreaID = ?"), f.area);
        addKeyIf(s, QStringLiteral(" AND vp.SectorID = ?"), f.sector);
    }
    addKeyIf(s, QStringLiteral(" AND r.PartyID = ?"), f.party);
    addKeyIf(s, QStringLiteral(" AND r.ReceiptTypeID = ?"), f.receiptType);
    addKeyIf(s, QStringLiteral(" AND r.ShiftID = ?"), f.shift);
    addKeyIf(s, QStringLiteral(" AND r.PatientID = ?"), f.typedPatient);
    addKeyIf(s, QStringLiteral(" AND r.BUID = ?"), f.businessUnit);
}

// The title and key columns of a style's order by doctors or by receipt types.
struct OrderColumns {
    QString title;
    QString key;
};

OrderColumns orderColumns(IncentiveOrder order) {
    if (order == IncentiveOrder::Doctors)
        return {QStringLiteral("vp.PartyTitle"), QStringLiteral("r.PartyID")};
    return {QStringLiteral("rt.ReceiptTypeTitle"), QStringLiteral("r.ReceiptTypeID")};
}

// Narrows a listing to the rows of a piece.
void addPiece(db::Statement& s, const IncentiveFilters& f, const IncentivePiece* piece) {
    if (!piece)
        return;
    const OrderColumns c = orderColumns(IncentiveOrderOf(f.style));
    if (piece->others)
        s.addNotInOrNull(c.key, piece->keys);
    else
        s.addIn(c.key, piece->keys);
}

db::Statement receiptLines(const IncentiveFilters& f, bool withPanel, const IncentivePiece* piece) {
    db::Statement s(
        QStringLiteral(
            "SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, r.PartyID, vp.PartyTitle, ") +
        (withPanel ? QStringLiteral("pc.PanelCompanyName, ") : QString()) +
        db::Dialect::strictJoin({QStringLiteral("r.PatientID"), QStringLiteral("' - '"),
                                 QStringLiteral("pt.PatientName")}) +
        QStringLiteral(" AS PatientName, rt.ReceiptTypeTitle, r.Amount, r.Concession, "
                       "r.TotalAmount, r.DrPercent, "
                       "r.DrAmount, r.NetAmount, r.ReceiptTypeID"
                       " FROM data_ReceiptsInfo r"
                       " LEFT JOIN PanelCompany pc ON pc.PanelCompanyID = r.PanelCompanyID"
                       " LEFT JOIN gen_PatientsInfo pt ON pt.PatientID = r.PatientID"
                       " LEFT JOIN gen_PartiesInfo vp ON vp.PartyID = r.PartyID"
                       " LEFT JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = r.ReceiptTypeID"
                       " WHERE r.ReceiptID > 0 AND r.Type = 'REC'"));
    addReceiptConditions(s, f, true);
    addPiece(s, f, piece);
    // The layouts group consecutive rows, each style by its own keys (the doctor's, the receipt
    // type's: two doctors of one title are two): the rows come by title and key, then by date and
    // number, so a group is never split and both engines print alike.
    QString groups;
    switch (IncentiveStyle(f.style)) {
    case IncentiveStyle::A:
    case IncentiveStyle::J:
        groups = QStringLiteral("vp.PartyTitle, r.PartyID, ");
        break;
    case IncentiveStyle::C:
        groups = QStringLiteral("rt.ReceiptTypeTitle, r.ReceiptTypeID, ");
        break;
    case IncentiveStyle::I:
        groups = QStringLiteral("vp.PartyTitle, r.PartyID, rt.ReceiptTypeTitle, r.ReceiptTypeID, ");
        break;
    default:
        break;
    }
    s.add(QStringLiteral(" ORDER BY ") + groups +
          QStringLiteral("r.ReceiptDate, r.ReceiptVNo, r.ReceiptID"));
    return s;
}

// One row per day, doctor and fee: how many receipts have a fee, and their sum; by day (style
// G), or per doctor by his title and key (style H, which prints each doctor's days).
db::Statement dailyFeeCounts(const IncentiveFilters& f) {
    db::Statement s(
        QStringLiteral("SELECT r.ReceiptDate, r.PartyID, vp.PartyTitle, r.TotalAmount, "
                       "COUNT(r.TotalAmount) AS COUNT, "
                       "SUM(r.TotalAmount) AS NetAmount"
                       " FROM data_ReceiptsInfo r"
                       " JOIN vw_PartiesInfo vp ON vp.PartyID = r.PartyID"
                       " JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = r.ReceiptTypeID"
                       " WHERE r.ReceiptID > 0 AND r.Type = 'REC'"));
    addReceiptConditions(s, f, true);
    s.add(QStringLiteral(" GROUP BY r.ReceiptDate, r.PartyID, vp.PartyTitle, r.TotalAmount"
                         " ORDER BY "));
    if (IncentiveStyle(f.style) == IncentiveStyle::H)
        s.add(QStringLiteral("vp.PartyTitle, r.PartyID, "));
    s.add(QStringLiteral("r.ReceiptDate, r.TotalAmount"));
    return s;
}

db::Statement incentiveTypeTotals(const IncentiveFilters& f) {
    db::Statement s(QStringLiteral("SELECT rt.ReceiptTypeID, rt.ReceiptTypeTitle, "
                                   "SUM(COALESCE(r.TotalAmount, 0)) AS TotalAmount"
                                   " FROM gen_ReceiptTypesInfo rt JOIN data_ReceiptsInfo r ON "
                                   "r.ReceiptTypeID = rt.ReceiptTypeID"
                                   " WHERE r.Type = 'REC'"));
    addReceiptConditions(s, f, false);
    s.add(QStringLiteral(
        " GROUP BY rt.ReceiptTypeID, rt.ReceiptTypeTitle ORDER BY rt.ReceiptTypeTitle"));
    return s;
}

db::Statement incentiveTypeDetail(const IncentiveFilters& f, const IncentivePiece* piece) {
    db::Statement s(QStringLiteral(
        "SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, rt.ReceiptTypeID, rt.ReceiptTypeTitle, "
        "COALESCE(r.TotalAmount, 0) AS TotalAmount, r.PatientID, pt.PatientName"
        " FROM gen_ReceiptTypesInfo rt"
        " JOIN data_ReceiptsInfo r ON r.ReceiptTypeID = rt.ReceiptTypeID"
        " JOIN gen_PatientsInfo pt ON pt.PatientID = r.PatientID"
        " WHERE r.Type = 'REC'"));
    addReceiptConditions(s, f, false);
    addPiece(s, f, piece);
    // Each type's receipts by date and number, as the other listings give theirs: the same on
    // both engines and whatever plan the server takes.
    s.add(QStringLiteral(" ORDER BY rt.ReceiptTypeTitle, rt.ReceiptTypeID, r.ReceiptDate, "
                         "r.ReceiptVNo, r.ReceiptID"));
    return s;
}

// The cases of a month of the year: a date column's month number and English name, and the
// rows counted; the same months of different years fall together.
db::Statement caseCounts(const IncentiveFilters& f, const db::Dialect& d) {
    const qint64 type = f.receiptType.value_or(0);
    if (type == kTreatmentCasesType || type == kAdmissionCasesType) {
        const bool treatments = type == kTreatmentCasesType;
        const QString date =
            treatments ? QStringLiteral("TreatmentDate") : QStringLiteral("AdmitDate");
        const QString month = d.month(date);
        const QString name = d.monthName(date);
        db::Statement s(
            QStringLiteral("SELECT %1 AS ReceiptTypeID, '%2' AS ReceiptTypeTitle, %3 AS mymonthNo, "
                           "%4 AS mymonthName, COUNT(%5) AS MyCount FROM %6 WHERE %7")
                .arg(type)
                .arg(treatments ? QStringLiteral("Lithotripsy") : QStringLiteral("Operative"),
                     month, name,
                     treatments ? QStringLiteral("TreatmentID") : QStringLiteral("AdmitID"),
                     treatments ? QStringLiteral("data_PatientTreatmentInfo")
                                : QStringLiteral("data_PatientAdmitInfo"),
                     treatments ? QStringLiteral("TreatmentID > 0")
                                : QStringLiteral("Type = 'ADMIT'")));
        // Admissions carry their time of day: whole days, as for the treatments' dates.
        s.addWholeDays(date, f.from, f.to);
        addKeyIf(s, QStringLiteral(" AND PartyID = ?"), f.party);
        addKeyIf(s, QStringLiteral(" AND ShiftID = ?"), f.shift);
        addKeyIf(s, QStringLiteral(" AND PatientID = ?"), f.typedPatient);
        s.add(QStringLiteral(" GROUP BY %1, %2 ORDER BY %1").arg(month, name));
        return s;
    }
    const QString month = d.month(QStringLiteral("r.ReceiptDate"));
    const QString name = d.monthName(QStringLiteral("r.ReceiptDate"));
    // Counted by the type's key and the month, numbers alone, then given the type's title: a
    // month's receipts are not sorted by their titles to be counted.
    db::Statement s(
        QStringLiteral(
            "SELECT c.ReceiptTypeID, rt.ReceiptTypeTitle, c.mymonthNo, c.mymonthName, c.MyCount"
            " FROM (SELECT r.ReceiptTypeID, %1 AS mymonthNo, %2 AS mymonthName, "
            "COUNT(r.ReceiptTypeID) AS MyCount"
            " FROM data_ReceiptsInfo r"
            " LEFT JOIN gen_PartiesInfo vp ON vp.PartyID = r.PartyID"
            " WHERE r.ReceiptID > 0 AND r.Type = 'REC'")
            .arg(month, name));
    addReceiptConditions(s, f, true);
    s.add(QStringLiteral(" GROUP BY r.ReceiptTypeID, %1, %2) c"
                         " JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = c.ReceiptTypeID"
                         " ORDER BY c.mymonthNo, rt.ReceiptTypeTitle")
              .arg(month, name));
    return s;
}

} // namespace

db::Statement DoctorIncentiveSQL(const IncentiveFilters& f, const db::Dialect& d,
                                 const IncentivePiece* piece) {
    // Only a listing by titles is read by keys.
    const IncentiveOrder order = IncentiveOrderOf(f.style);
    const IncentivePiece* byTitles =
        order == IncentiveOrder::Doctors || order == IncentiveOrder::Types ? piece : nullptr;
    switch (IncentiveStyle(f.style)) {
    case IncentiveStyle::A:
    case IncentiveStyle::B:
    case IncentiveStyle::C:
    case IncentiveStyle::I:
    case IncentiveStyle::J:
        return receiptLines(f, false, byTitles);
    case IncentiveStyle::F:
        return receiptLines(f, true, byTitles);
    case IncentiveStyle::G:
    case IncentiveStyle::H:
        return dailyFeeCounts(f);
    case IncentiveStyle::D:
        return incentiveTypeTotals(f);
    case IncentiveStyle::E:
        return incentiveTypeDetail(f, byTitles);
    case IncentiveStyle::K:
        return caseCounts(f, d);
    }
    return {};
}

IncentiveOrder IncentiveOrderOf(int style) {
    switch (IncentiveStyle(style)) {
    case IncentiveStyle::A:
    case IncentiveStyle::I:
    case IncentiveStyle::J:
        return IncentiveOrder::Doctors;
    case IncentiveStyle::C:
    case IncentiveStyle::E:
        return IncentiveOrder::Types;
    case IncentiveStyle::B:
    case IncentiveStyle::F:
        return IncentiveOrder::Dates;
    default:
        return IncentiveOrder::None;
    }
}

db::Statement IncentiveKeysByTitle(const IncentiveFilters& f) {
    // A key is listed when the style's statement may give a receipt of it: the receipts under
    // the style's own conditions.
    const bool typeDetail = IncentiveStyle(f.style) == IncentiveStyle::E;
    db::Statement s;
    if (IncentiveOrderOf(f.style) == IncentiveOrder::Doctors) {
        s.add(QStringLiteral(
            "SELECT vp.PartyID, vp.PartyTitle FROM gen_PartiesInfo vp"
            " WHERE vp.PartyTitle IS NOT NULL AND EXISTS (SELECT 1 FROM data_ReceiptsInfo r"
            " WHERE r.PartyID = vp.PartyID AND r.ReceiptID > 0 AND r.Type = 'REC'"));
        addReceiptConditions(s, f, true);
        s.add(QStringLiteral(") ORDER BY vp.PartyTitle"));
        return s;
    }
    s.add(QStringLiteral("SELECT rt.ReceiptTypeID, rt.ReceiptTypeTitle FROM gen_ReceiptTypesInfo "
                         "rt WHERE rt.ReceiptTypeTitle IS NOT NULL AND EXISTS (SELECT 1 FROM "
                         "data_ReceiptsInfo r") +
          (typeDetail ? QString()
                      : QStringLiteral(" LEFT JOIN gen_PartiesInfo vp ON vp.PartyID = r.PartyID")) +
          QStringLiteral(" WHERE r.ReceiptTypeID = rt.ReceiptTypeID AND r.Type = 'REC'") +
          (typeDetail ? QString() : QStringLiteral(" AND r.ReceiptID > 0")));
    addReceiptConditions(s, f, !typeDetail);
    s.add(QStringLiteral(") ORDER BY rt.ReceiptTypeTitle"));
    return s;
}

db::Statement IncentiveKeysOfTitle(const IncentiveFilters& f, const QVariant& title) {
    if (IncentiveOrderOf(f.style) == IncentiveOrder::Doctors)
        return db::Statement(
            QStringLiteral("SELECT vp.PartyID FROM gen_PartiesInfo vp WHERE vp.PartyTitle = ?"),
            {title});
    return db::Statement(QStringLiteral("SELECT rt.ReceiptTypeID FROM gen_ReceiptTypesInfo rt "
                                        "WHERE rt.ReceiptTypeTitle = ?"),
                         {title});
}

} // namespace receipts
