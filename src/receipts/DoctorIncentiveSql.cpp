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

db::Statement receiptLines(const IncentiveFilters& f, bool withPanel) {
    db::Statement s(
        QStringLiteral(
            "SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, r.PartyID, vp.PartyTitle, ") +
        (withPanel ? QStringLiteral("pc.PanelCompanyName, ") : QString()) +
        db::Dialect::strictJoin({QStringLiteral("r.PatientID"), QStringLiteral("' - '"),
                                 QStringLiteral("pt.PatientName")}) +
        QStringLiteral(" AS PatientName, rt.ReceiptTypeTitle, r.Amount, r.Concession, "
                       "r.TotalAmount, r.DrPercent, "
                       "r.DrAmount, r.NetAmount"
                       " FROM data_ReceiptsInfo r"
                       " LEFT JOIN PanelCompany pc ON pc.PanelCompanyID = r.PanelCompanyID"
                       " LEFT JOIN gen_PatientsInfo pt ON pt.PatientID = r.PatientID"
                       " LEFT JOIN gen_PartiesInfo vp ON vp.PartyID = r.PartyID"
                       " LEFT JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = r.ReceiptTypeID"
                       " WHERE r.ReceiptID > 0 AND r.Type = 'REC'"));
    addReceiptConditions(s, f, true);
    // The layouts group consecutive rows, each style by its own fields: the rows come in that
    // order, then by date and number, so a group is never split and both engines print alike.
    QString groups;
    switch (IncentiveStyle(f.style)) {
    case IncentiveStyle::A:
    case IncentiveStyle::J:
        groups = QStringLiteral("vp.PartyTitle, ");
        break;
    case IncentiveStyle::C:
        groups = QStringLiteral("rt.ReceiptTypeTitle, ");
        break;
    case IncentiveStyle::I:
        groups = QStringLiteral("vp.PartyTitle, rt.ReceiptTypeTitle, ");
        break;
    default:
        break;
    }
    s.add(QStringLiteral(" ORDER BY ") + groups +
          QStringLiteral("r.ReceiptDate, r.ReceiptVNo, r.ReceiptID"));
    return s;
}

// One row per day, doctor and fee: how many receipts have a fee, and their sum.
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
                         " ORDER BY r.ReceiptDate, r.TotalAmount"));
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

db::Statement incentiveTypeDetail(const IncentiveFilters& f) {
    db::Statement s(QStringLiteral(
        "SELECT r.ReceiptID, r.ReceiptVNo, r.ReceiptDate, rt.ReceiptTypeID, rt.ReceiptTypeTitle, "
        "COALESCE(r.TotalAmount, 0) AS TotalAmount, r.PatientID, pt.PatientName"
        " FROM gen_ReceiptTypesInfo rt"
        " JOIN data_ReceiptsInfo r ON r.ReceiptTypeID = rt.ReceiptTypeID"
        " JOIN gen_PatientsInfo pt ON pt.PatientID = r.PatientID"
        " WHERE r.Type = 'REC'"));
    addReceiptConditions(s, f, false);
    s.add(QStringLiteral(" ORDER BY rt.ReceiptTypeTitle"));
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
    db::Statement s(
        QStringLiteral(
            "SELECT r.ReceiptTypeID, rt.ReceiptTypeTitle, %1 AS mymonthNo, %2 AS mymonthName, "
            "COUNT(r.ReceiptTypeID) AS MyCount"
            " FROM data_ReceiptsInfo r"
            " JOIN gen_ReceiptTypesInfo rt ON rt.ReceiptTypeID = r.ReceiptTypeID"
            " LEFT JOIN gen_PartiesInfo vp ON vp.PartyID = r.PartyID"
            " WHERE r.ReceiptID > 0 AND r.Type = 'REC'")
            .arg(month, name));
    addReceiptConditions(s, f, true);
    s.add(QStringLiteral(" GROUP BY r.ReceiptTypeID, rt.ReceiptTypeTitle, %1, %2 ORDER BY %1, "
                         "rt.ReceiptTypeTitle")
              .arg(month, name));
    return s;
}

} // namespace

db::Statement DoctorIncentiveSQL(const IncentiveFilters& f, const db::Dialect& d) {
    switch (IncentiveStyle(f.style)) {
    case IncentiveStyle::A:
    case IncentiveStyle::B:
    case IncentiveStyle::C:
    case IncentiveStyle::I:
    case IncentiveStyle::J:
        return receiptLines(f, false);
    case IncentiveStyle::F:
        return receiptLines(f, true);
    case IncentiveStyle::G:
    case IncentiveStyle::H:
        return dailyFeeCounts(f);
    case IncentiveStyle::D:
        return incentiveTypeTotals(f);
    case IncentiveStyle::E:
        return incentiveTypeDetail(f);
    case IncentiveStyle::K:
        return caseCounts(f, d);
    }
    return {};
}

} // namespace receipts
