/*
 * Builds the rows and heading texts for printing a fixed-field bill, either saved or still an
 * estimate. The saved bill comes from one query that repeats the bill's columns on each charge
 * line. The estimate touches no database: it walks a fixed table of titles and fees and takes the
 * amounts from the bill values and the other texts from the window. Both must keep their first 20
 * columns in step, since the layout reads them by position.
 */
#include "bill_fixed/BillPrint.h"

#include "bill_fixed/BillLinks.h"
#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormHelpers.h"

#include <QLocale>

namespace bill_fixed {

namespace {

// The estimate's lines in their fixed order: the title printed and the fee.
struct EstimateLine {
    const char* title;
    Fee fee;
};
// The place in this table is the number printed, so moving an entry renumbers the lines: Lab
// Charges, twelfth here, prints as 12. Fee::Package and Fee::PharmacyRet have no entry and so get
// no line of their own.
const EstimateLine kEstimateLines[] = {
    {"Surgeon Fee", Fee::Surgeon},
    {"Assistant Surgeon Fee", Fee::AssistantSurgeon},
    {"Anesthesia Fee", Fee::Anesthesia},
    {"OT Charges Fee", Fee::OTCharges},
    {"Consultant Visits", Fee::Visits},
    {"Room Charges", Fee::RoomCharges},
    {"Admission Fee", Fee::AdmissionFee},
    {"Recovery Charges", Fee::Recovery},
    {"ECG/ETG Charges", Fee::ECG},
    {"Sugar Test Charges", Fee::Ligasure},
    {"A/c / Heater Charges", Fee::AcHeater},
    {"Lab Charges", Fee::Refill},
    {"X-Rays Charges", Fee::ServiceCharges},
    {"Pharmacy Medicine Bill", Fee::Medicine},
    {"Others Consultant Visits", Fee::OtherConsultant},
    {"BT Procedure Charges", Fee::BTProcedure},
    {"Hospital Service Charges 01", Fee::HService1},
    {"Hospital Service Charges 02", Fee::HService2},
    {"Hospital Service Charges 03", Fee::HService3},
    {"Hospital Service Charges 04", Fee::HService4},
};

} // namespace

QStringList BillPrintFormulas(const QDate& admitDate) {
    return {gCompanyName, QStringLiteral("Date: ") + ui::formatDate(admitDate), gLetterHeadFooter};
}

db::RecordSet HospitalBillSource(db::Connection& c, qint64 admitId, bool summary) {
    // New columns belong after the first twenty, or the layout's positions shift. The refunds are
    // summed in a subquery because joining the links directly would repeat each charge line once
    // per link. An AdvanceRec of 500 prints 500, while 0 or NULL falls through to TotalReceipts.
    QString sql = QStringLiteral(
        "SELECT a.AdmitID, a.AdmitVNo, a.AdmitDate, a.DischargeDate, a.PatientID, p.PatientName, "
        "p.Age, p.Gender, "
        "p.NICNo, p.PhoneNo, p.Address, d.PartyTitle, r.RoomTitle || ' * ' || a.RoomType AS "
        "RoomTitle, "
        "t.ChargesTitle, l.ReceiptNo, l.Amount, a.Discount, a.TotalAmount, a.Remarks, "
        // The fixed-field save stores no advance: its receipts are the advance printed.
        "COALESCE(NULLIF(a.AdvanceRec, 0), a.TotalReceipts) AS Advance, "
        // Then, by name, what the window shows after them under its captions: the refunds of the
        // expenses grid (the bill's links to expense receipts) and the balance.
        "CAST(? AS VARCHAR(40)) AS TotalAmountCaption, CAST(? AS VARCHAR(40)) AS AdvanceCaption, "
        "COALESCE((SELECT SUM(r.TotalAmount) FROM data_PatientReceiptsDetail x "
        "INNER JOIN data_ReceiptsInfo r ON r.ReceiptID = x.ReceiptID WHERE x.AdmitID = a.AdmitID "
        "AND x.Type = ?), 0) "
        "AS TotalExpenses, a.Balance "
        "FROM data_PatientAdmitInfo a "
        "LEFT JOIN gen_RoomInfo r ON r.RoomID = a.RoomID "
        "LEFT JOIN gen_PartiesInfo d ON d.PartyID = a.PartyID "
        "LEFT JOIN gen_PatientsInfo p ON p.PatientID = a.PatientID "
        "LEFT JOIN data_PatientChargesDetail l ON l.AdmitID = a.AdmitID "
        "LEFT JOIN gen_ChargesInfo t ON t.ChargesID = l.ChargesID "
        "WHERE a.AdmitID = ?");
    // The test stands in WHERE, after the outer join: a bill without lines has a NULL amount
    // there, which fails it, so no row is left. Negative amounts, as medicine returned is stored,
    // pass and stay in the summary.
    if (summary)
        sql += QStringLiteral(" AND l.Amount <> 0");
    // The values fill the question marks in the order they stand in the text: the two captions,
    // the link type inside the subquery, then the bill's key. A new placeholder needs its value at
    // the same place in this list.
    return c.query(sql + QStringLiteral(" ORDER BY l.ChargesDetailID"),
                   {QStringLiteral("Net Bill Amount"), QStringLiteral("Total Receipts"),
                    LinkType(LinkGrid::Expenses), admitId});
}

db::RecordSet BillEstimateSource(const BillValues& v, const BillEstimateTexts& t) {
    // The cells below form one flat list, so each line must add exactly 20 values in the order of
    // these names; one too many or too few would shift the values after it into wrong columns.
    const QStringList names{
        QStringLiteral("AdmitID"),       QStringLiteral("AdmitVNo"), QStringLiteral("AdmitDate"),
        QStringLiteral("DischargeDate"), QStringLiteral("PtID"),     QStringLiteral("PtName"),
        QStringLiteral("Age"),           QStringLiteral("Gender"),   QStringLiteral("NICNo"),
        QStringLiteral("CellNo"),        QStringLiteral("Address"),  QStringLiteral("DrName"),
        QStringLiteral("Room"),          QStringLiteral("CTitle"),   QStringLiteral("RNo"),
        QStringLiteral("Amount"),        QStringLiteral("Disc"),     QStringLiteral("TotalCharges"),
        QStringLiteral("Remarks"),       QStringLiteral("Adv")};
    const QLocale workstation = QLocale::system();
    QString admitted = workstation.toString(v.admitDate.date(), QLocale::ShortFormat);
    // An admission at 14:05:09 gets that time after the date, in a fixed 24-hour form whatever the
    // workstation's locale; one at 00:00:00 shows the date alone.
    if (v.admitDate.time() != QTime(0, 0))
        admitted += QLatin1Char(' ') + v.admitDate.time().toString(QStringLiteral("HH:mm:ss"));
    QVector<QVariant> cells;
    for (int line = 0; line < static_cast<int>(std::size(kEstimateLines)); ++line) {
        const double amount = v.fee(kEstimateLines[line].fee);
        if (line > 0 && !(amount > 0))
            continue;
        // Numbered from the table index and not from a count of lines printed, so skipped fees
        // leave gaps. The empty QVariant holds the place of the discharge date, and the receipts
        // total goes last, where the saved bill has its advance.
        cells << line + 1 << ui::leadingWhole(t.number) << admitted << QVariant()
              << ui::leadingWhole(v.patientText) << v.patientName << t.age << t.gender << t.nicNo
              << t.phone << t.address << v.doctorName << t.room
              << QString::fromLatin1(kEstimateLines[line].title) << QStringLiteral("-----")
              << amount << v.discount << v.totalCharges << v.remarks << v.totalReceipts;
    }
    return db::RecordSet::fromRows(names, cells);
}

} // namespace bill_fixed
