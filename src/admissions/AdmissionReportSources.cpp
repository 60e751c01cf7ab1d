#include "admissions/AdmissionReportSources.h"

#include "frame/Settings.h"
#include "platform/db/Dialect.h"

#include <QStringList>

namespace admissions {

namespace {

using db::Statement;

// The filter conditions, on the columns of the admission source `p` ("a." or "v.").
void addAdmissionFilters(Statement& s, const AdmissionReportFilter& f, const QString& p) {
    const auto key = [&](const std::optional<qint64>& value, const QString& condition) {
        if (value)
            s.add(condition.arg(p), {*value});
    };
    key(f.doctor, QStringLiteral(" AND %1PartyID = ?"));
    key(f.admitBy, QStringLiteral(" AND %1AdmitBy = ?"));
    key(f.shift, QStringLiteral(" AND %1ShiftID = ?"));
    key(f.roomGroup,
        QStringLiteral(" AND %1RoomID IN (SELECT RoomID FROM gen_RoomInfo WHERE GID = ?)"));
    key(f.room, QStringLiteral(" AND %1RoomID = ?"));
    key(f.panelGroup,
        QStringLiteral(
            " AND %1PanelCompanyID IN (SELECT PanelCompanyID FROM PanelCompany WHERE GID = ?)"));
    key(f.panelCompany, QStringLiteral(" AND %1PanelCompanyID = ?"));
}

void addAdmissionStatus(Statement& s, const AdmissionReportFilter& f) {
    s.add(f.status == 0 ? QStringLiteral(" AND v.DischargeDate IS NULL")
                        : QStringLiteral(" AND v.DischargeDate IS NOT NULL"));
}

// The period's whole days on a column; nothing without a from date.
void addAdmissionPeriod(Statement& s, const QString& column, const AdmissionReportFilter& f) {
    s.addWholeDays(column, f.from, f.to);
}

// The one day of the activity report: the to date, or the from day when the to date is empty.
QDate admissionActivityDay(const AdmissionReportFilter& f) {
    return f.to.isValid() ? f.to : f.from;
}

// Per patient, the sum of IncomeReceipt of the receipts that `condition` keeps, dated within
// [from, to]; an empty from date keeps receipts of any date.
Statement admissionReceiptSum(const QString& sumName, const QString& condition, const QDate& from,
                              const QDate& to, const QVariantList& values = {}) {
    Statement s(
        QStringLiteral(
            "(SELECT PatientID, COALESCE(SUM(IncomeReceipt), 0) AS %1 FROM vw_PatientsIncome "
            "WHERE %2")
            .arg(sumName, condition),
        values);
    s.addWholeDays(QStringLiteral("ReceiptDate"), from, to);
    s.add(QStringLiteral(" GROUP BY PatientID)"));
    return s;
}

// Two texts joined; a missing one leaves out the separator too.
QString joinedText(const QString& a, const QString& separator, const QString& b) {
    return db::Dialect::joinedText({a, b}, separator);
}

QString roomAndDoctor() {
    return joinedText(QStringLiteral("v.RoomTitle"), QStringLiteral(" "),
                      QStringLiteral("v.PartyTitle"));
}
QString panelAndDoctor() {
    return joinedText(QStringLiteral("v.PanelCompanyName"), QStringLiteral(" "),
                      QStringLiteral("v.PartyTitle"));
}

// The room and doctor columns of the "A" layouts (room title; panel with the doctor unless a
// doctor is chosen) and of the "B" layouts (room with the doctor as RoomNo unless a doctor is
// chosen, whose rows show the room title alone; the panel company).
QString admissionRoomColumns(bool layoutB, bool doctorChosen) {
    if (doctorChosen)
        return QStringLiteral("v.RoomTitle AS RoomTitle, v.PanelCompanyName AS PartyTitle");
    if (layoutB)
        return roomAndDoctor() + QStringLiteral(" AS RoomNo, v.PanelCompanyName AS PartyTitle");
    return QStringLiteral("v.RoomTitle AS RoomTitle, ") + panelAndDoctor() +
           QStringLiteral(" AS PartyTitle");
}

// A stay within one day counts as one day.
QString countedDays() {
    return QStringLiteral("CASE WHEN v.TotalDays = 0 THEN 1 ELSE v.TotalDays END AS TotalDays");
}

// The fee columns of a discharge bill as the discharge and activity layouts read them.
QString dischargeFeeColumns() {
    return QStringLiteral(
        "v.PackageFee AS PackageFee, v.SurgeonFee + v.AssistantSurgeonFee + v.AnesthesiaFee AS "
        "SurgeonFee, "
        "0 AS AssistantSurgeonFee, 0 AS AnesthesiaFee, v.OTCharges AS OTCharges, v.Visits AS "
        "Visits, "
        "v.RoomCharges AS RoomCharges, v.AdmissionFee AS AdmissionFee, v.Recovery AS Recovery, "
        "v.ECG AS ECG, "
        "v.Sugar AS Sugar, v.Others + v.OtherConsultant AS Others, v.Labs AS Labs, v.XRays AS "
        "XRays, "
        "v.Pharmacy AS Pharmacy, v.TotalCharges AS TotalCharges, v.TotalReceipts AS TotalReceipts, "
        // The balance as the bill stored it: both bill windows store it with the discount
        // already taken off.
        "v.Balance AS Balance");
}

// The sixteen charges of the bill calculator, and the services the stay windows stored for the
// stay (`sv`, stayServicesJoin).
QString billCalculatorCharges() {
    return QStringLiteral("(v.PackageFee + v.AdmissionFee + v.TotalRoomCharges + "
                          "v.TotalVisitCharges + v.Recovery + v.Labs + "
                          "v.Others + v.BTProcedure + v.OtherConsultant + v.ECG + v.Sugar + "
                          "v.HService1 + v.HService2 + "
                          "v.HService3 + v.HService4 + v.XRays + COALESCE(sv.StayServices, 0))");
}

// Per stay, the services its stay windows stored as lines on the admission row, entered one by
// one (2A) or from its charge slots (2). The stay windows' slots keep their own meaning (the
// charge slots' rule): the package (9) and the day charges at the room's rate (14) are what the
// admission's package fee and room charges count already, so they are not counted twice.
QString stayServicesJoin() {
    return QStringLiteral(
        " LEFT OUTER JOIN (SELECT AdmitID, SUM(Amount) AS StayServices FROM "
        "data_PatientChargesDetail WHERE ChargesID NOT IN (9, 14) GROUP BY AdmitID) sv ON "
        "sv.AdmitID = v.AdmitID");
}

// Medicine sales or returns of a kind not settled in cash, per patient number written as text.
Statement admissionMedicineSum(const QString& type, const QString& sumName,
                               const AdmissionReportFilter& f) {
    Statement s(
        QStringLiteral(
            "(SELECT CustomerName AS PatientID, SUM(GrossAmount) - "
            "SUM(COALESCE(SpecialDiscount, 0)) "
            "AS %1 FROM data_SalesInfo WHERE SalesID > 0 AND Type = ? AND ROUND(GrossAmount - "
            "COALESCE(SpecialDiscount, 0) - COALESCE(CashReceived, 0), 4) <> 0")
            .arg(sumName),
        {type});
    s.addWholeDays(QStringLiteral("SalesDate"), f.from, f.to);
    s.add(QStringLiteral(" GROUP BY CustomerName)"));
    return s;
}

} // namespace

db::Statement BuildAdmissionReportSource(const AdmissionReportFilter& filter) {
    switch (filter.style) {
    case 0:
    case 1:
        return BuildAdmissionListSource(filter);
    case 4:
    case 5:
    case 6:
    case 7:
        return BuildDischargeListSource(filter);
    case 8:
        return BuildHospitalActivitySource(filter);
    case 9:
        return BuildPharmacyBalancesSource(filter);
    default:
        return BuildBillCalculatorSource(filter);
    }
}

db::Statement BuildAdmissionListSource(const AdmissionReportFilter& f) {
    Statement s;
    if (f.style == 0) {
        s.add(QStringLiteral(
                  "SELECT a.AdmitID AS AdmitID, COALESCE(CAST(p.Age AS TEXT), '') || '/' || "
                  "(CASE WHEN p.Gender = 0 THEN 'M' ELSE 'F' END) AS AdmitVNo, a.AdmitDate AS "
                  "AdmitDate, "
                  "a.PatientID AS PatientID, p.PatientName AS PatientName, r.RoomTitle AS "
                  "RoomTitle, ") +
              joinedText(QStringLiteral("p.Address"), QStringLiteral(", "),
                         QStringLiteral("p.PhoneNo")) +
              QStringLiteral(" AS Address, ") +
              joinedText(QStringLiteral("pc.PanelCompanyName"), QStringLiteral(" "),
                         QStringLiteral("pa.PartyTitle")) +
              QStringLiteral(" AS PartyName, p.NICNo AS NICNo"));
    } else {
        s.add(QStringLiteral("SELECT a.AdmitID AS AdmitID, a.AdmitVNo AS AdmitVNo, a.AdmitDate AS "
                             "AdmitDate, a.PatientID AS PatientID, "
                             "p.PatientName AS PatientName, r.RoomTitle AS RoomTitle, a.Remarks AS "
                             "Remarks, pa.PartyTitle AS PartyTitle, "
                             "a.PackageFee AS PackageFee, a.SurgeonFee AS SurgeonFee, "
                             "a.AssistantSurgeonFee AS AssistantSurgeonFee, "
                             "a.AnesthesiaFee AS AnesthesiaFee, a.OTCharges AS OTCharges, "
                             "a.RoomCharges AS RoomCharges, "
                             "a.AdmissionFee AS AdmissionFee, a.Visits AS Visits, a.Recovery AS "
                             "Recovery, 0 AS Balance"));
    }
    s.add(QStringLiteral(" FROM data_PatientAdmitInfo a"
                         " LEFT OUTER JOIN PanelCompany pc ON pc.PanelCompanyID = a.PanelCompanyID"
                         " LEFT OUTER JOIN gen_PartiesInfo pa ON pa.PartyID = a.PartyID"
                         " LEFT OUTER JOIN gen_RoomInfo r ON r.RoomID = a.RoomID"
                         " LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = a.PatientID"
                         " WHERE a.Type = 'ADMIT'"));
    // "Admitted" lists every admission of the period, discharged or not.
    addAdmissionPeriod(
        s, f.status == 0 ? QStringLiteral("a.AdmitDate") : QStringLiteral("a.DischargeDate"), f);
    addAdmissionFilters(s, f, QStringLiteral("a."));
    s.add(QStringLiteral(" ORDER BY a.AdmitDate"));
    return s;
}

db::Statement BuildDischargeListSource(const AdmissionReportFilter& f) {
    const bool layoutB = f.style == 5 || f.style == 7;
    const bool byDischarge = f.style == 6 || f.style == 7;
    Statement s(
        QStringLiteral(
            "SELECT v.AdmitID AS AdmitID, v.AdmitVNo AS AdmitVNo, v.AdmitDate AS AdmitDate, "
            "v.DischargeDate AS DischargeDate, v.PatientID AS PatientID, v.PatientName AS "
            "PatientName, ") +
        admissionRoomColumns(layoutB, f.doctor.has_value()) + QStringLiteral(", ") +
        dischargeFeeColumns() +
        QStringLiteral(" FROM vw_PatientsCurrentStatus v WHERE v.Type = 'DISCHARGE'"));
    const QString dateColumn =
        byDischarge ? QStringLiteral("v.DischargeDate") : QStringLiteral("v.AdmitDate");
    addAdmissionPeriod(s, dateColumn, f);
    addAdmissionFilters(s, f, QStringLiteral("v."));
    addAdmissionStatus(s, f);
    s.add(QStringLiteral(" ORDER BY ") + dateColumn);
    return s;
}

db::Statement BuildBillCalculatorSource(const AdmissionReportFilter& f) {
    const QString charges = billCalculatorCharges();
    Statement s(
        QStringLiteral(
            "SELECT v.AdmitID AS AdmitID, v.AdmitVNo AS AdmitVNo, v.AdmitDate AS AdmitDate, "
            "v.PatientID AS PatientID, v.PatientName AS PatientName, ") +
        admissionRoomColumns(f.style == 3, f.doctor.has_value()) + QStringLiteral(", ") +
        countedDays() +
        QStringLiteral(
            ", v.PackageFee AS PackageFee, v.RoomCharges AS RoomCharges, v.AdmissionFee AS "
            "AdmissionFee, v.Recovery AS Recovery, v.TotalRoomCharges AS TotalRoomCharges, "
            "v.TotalVisitCharges AS TotalVisitCharges, ") +
        charges +
        QStringLiteral(" AS TotalCharges, COALESCE(rc.TotalRecovery, 0) AS TotalRecovery, ") +
        charges +
        QStringLiteral(
            " - COALESCE(rc.TotalRecovery, 0) AS Balance, v.Recovery AS REC, v.ECG AS ECG, "
            "v.Sugar AS LIGA, v.Others AS AcH, v.Labs AS OTA, v.XRays AS SC, v.OtherConsultant "
            "AS OCV, v.BTProcedure AS BTProcedure, v.HService1 AS HService1, v.HService2 AS "
            "HService2, v.HService3 AS HService3, v.HService4 AS HService4"
            " FROM vw_PatientsCurrentStatus v LEFT OUTER JOIN "));
    s.add(admissionReceiptSum(QStringLiteral("TotalRecovery"),
                              QStringLiteral("ExcludeRecovery = 0"), f.from, f.to));
    s.add(QStringLiteral(" rc ON rc.PatientID = v.PatientID") + stayServicesJoin() +
          QStringLiteral(" WHERE v.Type = 'ADMIT'"));
    addAdmissionPeriod(
        s, f.status == 0 ? QStringLiteral("v.AdmitDate") : QStringLiteral("v.DischargeDate"), f);
    addAdmissionFilters(s, f, QStringLiteral("v."));
    addAdmissionStatus(s, f);
    s.add(QStringLiteral(" ORDER BY v.AdmitDate"));
    return s;
}

db::Statement BuildHospitalActivitySource(const AdmissionReportFilter& f) {
    const QDate day = admissionActivityDay(f);
    const QString head =
        QStringLiteral("SELECT v.AdmitID AS AdmitID, v.AdmitVNo AS AdmitVNo, v.AdmitDate AS "
                       "AdmitDate, v.DischargeDate AS "
                       "DischargeDate, v.PatientID AS PatientID, v.PatientName AS PatientName, ") +
        roomAndDoctor() + QStringLiteral(" AS RoomNo, v.PartyTitle AS PartyTitle, ");

    // The discharge bills of the day with every receipt of the day.
    Statement s(
        head + dischargeFeeColumns() +
        QStringLiteral(
            ", COALESCE(td.TodayReceipts, 0) AS TodayReceipts FROM vw_PatientsCurrentStatus v "
            "LEFT OUTER JOIN "));
    s.add(admissionReceiptSum(QStringLiteral("TodayReceipts"), QStringLiteral("0 = 0"), day,
                              QDate()));
    s.add(QStringLiteral(" td ON td.PatientID = v.PatientID WHERE v.Type = 'DISCHARGE'"));
    s.addWholeDays(QStringLiteral("v.DischargeDate"), day);
    addAdmissionFilters(s, f, QStringLiteral("v."));

    // The running charges of a stay: the fees, the days' room and visit charges so far and the
    // admission fees received.
    const QString running = QStringLiteral(
        "(v.SurgeonFee + v.AssistantSurgeonFee + v.AnesthesiaFee + v.OTCharges + "
        "v.TotalVisitCharges + "
        "COALESCE(adm.AdmissionFee, 0) + v.TotalRoomCharges + COALESCE(v.Recovery, 0))");
    // The patients still admitted, whatever the status chosen: their running charges, the
    // receipts of the period and of the day; the admission fee, ECG and sugar columns show what
    // was received under those receipt types in the period.
    s.add(QStringLiteral(" UNION ALL ") + head +
          QStringLiteral("v.PackageFee AS PackageFee, v.SurgeonFee + v.AssistantSurgeonFee + "
                         "v.AnesthesiaFee AS SurgeonFee, "
                         "0 AS AssistantSurgeonFee, 0 AS AnesthesiaFee, v.OTCharges AS OTCharges, "
                         "v.TotalVisitCharges AS "
                         "TotalVisitCharges, v.TotalRoomCharges AS TotalRoomCharges, "
                         "COALESCE(adm.AdmissionFee, 0) AS "
                         "AdmissionFee, v.Recovery AS RecoveryCharges, COALESCE(ecg.ECG, 0) AS "
                         "ECG, COALESCE(sug.Sugar, 0) AS "
                         "Sugar, 0 AS Others, 0 AS Labs, 0 AS XRays, 0 AS Pharmacy, ") +
          running +
          QStringLiteral(" AS TotalCharges, COALESCE(rc.TotalRecovery, 0) AS TotalRecovery, ") +
          running +
          QStringLiteral(" - COALESCE(rc.TotalRecovery, 0) AS Balance, COALESCE(tr.TodayRecovery, "
                         "0) AS TodayRecovery "
                         "FROM vw_PatientsCurrentStatus v LEFT OUTER JOIN "));
    s.add(admissionReceiptSum(QStringLiteral("TotalRecovery"),
                              QStringLiteral("ExcludeRecovery = 0"), f.from, f.to));
    s.add(QStringLiteral(" rc ON rc.PatientID = v.PatientID LEFT OUTER JOIN "));
    s.add(admissionReceiptSum(QStringLiteral("TodayRecovery"), QStringLiteral("0 = 0"), day,
                              QDate()));
    s.add(QStringLiteral(" tr ON tr.PatientID = v.PatientID LEFT OUTER JOIN "));
    s.add(admissionReceiptSum(QStringLiteral("ECG"), QStringLiteral("ReceiptTypeID = ?"), f.from,
                              f.to, {3}));
    s.add(QStringLiteral(" ecg ON ecg.PatientID = v.PatientID LEFT OUTER JOIN "));
    s.add(admissionReceiptSum(QStringLiteral("AdmissionFee"), QStringLiteral("ReceiptTypeID = ?"),
                              f.from, f.to, {6}));
    s.add(QStringLiteral(" adm ON adm.PatientID = v.PatientID LEFT OUTER JOIN "));
    s.add(admissionReceiptSum(QStringLiteral("Sugar"), QStringLiteral("ReceiptTypeID = ?"), f.from,
                              f.to, {14}));
    s.add(QStringLiteral(" sug ON sug.PatientID = v.PatientID WHERE v.Type = 'ADMIT'"));
    addAdmissionPeriod(s, QStringLiteral("v.AdmitDate"), f);
    addAdmissionFilters(s, f, QStringLiteral("v."));
    s.add(QStringLiteral(" AND v.DischargeDate IS NULL"));
    return s;
}

db::Statement BuildPharmacyBalancesSource(const AdmissionReportFilter& f) {
    Statement s(
        QStringLiteral(
            "SELECT v.AdmitID AS AdmitID, v.AdmitVNo AS AdmitVNo, v.AdmitDate AS AdmitDate, "
            "v.PatientID AS PatientID, v.PatientName AS PatientName, ") +
        roomAndDoctor() + QStringLiteral(" AS RoomNo, v.PartyTitle AS PartyTitle, ") +
        countedDays() +
        QStringLiteral(
            ", COALESCE(rc.TotalRecovery, 0) + COALESCE(ret.NetReturnAmount, 0) AS TotalReceipts, "
            "COALESCE(m.NetAmount, 0) AS TotalMedicineBill, COALESCE(rc.TotalRecovery, 0) + "
            "COALESCE(ret.NetReturnAmount, 0) - COALESCE(m.NetAmount, 0) AS Balance "
            "FROM vw_PatientsCurrentStatus v LEFT OUTER JOIN "));
    // Sales name the patient by number as text; a walk-in customer's name simply matches no one.
    const QString patientAsText = QStringLiteral("CAST(v.PatientID AS TEXT)");
    s.add(admissionMedicineSum(QStringLiteral("SALES"), QStringLiteral("NetAmount"), f));
    s.add(QStringLiteral(" m ON m.PatientID = ") + patientAsText +
          QStringLiteral(" LEFT OUTER JOIN "));
    s.add(admissionMedicineSum(QStringLiteral("SRETURN"), QStringLiteral("NetReturnAmount"), f));
    s.add(QStringLiteral(" ret ON ret.PatientID = ") + patientAsText +
          QStringLiteral(" LEFT OUTER JOIN "));
    QStringList marks;
    QVariantList types;
    for (const qint64 id : gPharmacyReceiptIDs) {
        marks << QStringLiteral("?");
        types << id;
    }
    const QString typeCondition =
        marks.isEmpty()
            ? QStringLiteral("1 = 0")
            : QStringLiteral("ReceiptTypeID IN (%1)").arg(marks.join(QStringLiteral(", ")));
    s.add(admissionReceiptSum(QStringLiteral("TotalRecovery"), typeCondition, f.from, f.to, types));
    s.add(QStringLiteral(" rc ON rc.PatientID = v.PatientID WHERE v.Type = 'ADMIT'"));
    addAdmissionPeriod(s, QStringLiteral("v.AdmitDate"), f);
    addAdmissionFilters(s, f, QStringLiteral("v."));
    s.add(QStringLiteral(" AND v.DischargeDate IS NULL ORDER BY v.AdmitDate"));
    return s;
}

} // namespace admissions
