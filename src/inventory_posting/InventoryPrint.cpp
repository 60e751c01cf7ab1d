#include "inventory_posting/InventoryPrint.h"

#include "frame/Settings.h"
#include "inventory_posting/InventoryDesign.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormHelpers.h"

#include <QLocale>

#include <optional>

namespace inventory_posting {

QString InvoiceLayoutOf(const QString& style) {
    const int i = kInvoiceStyles.indexOf(style);
    return QStringLiteral("InvoiceStyle%1").arg(i < 0 ? 1 : i + 1);
}

QString EntryTimeText(const QDateTime& at) {
    if (!at.isValid())
        return {};
    // Month, day and year, then the hour of a 12-hour clock with the minutes and AM or PM.
    return ui::formatDateTime(at, QStringLiteral("MMM d yyyy h:mmAP"));
}

report::PrintJob InventoryPrintJob(const InventoryDesign& design, const PrintedDocument& d) {
    const InventoryKind& kind = design.kind();
    // One row per line, or one row of the header for a document without lines.
    const std::optional<QString> partyless = design.partylessTitle();
    const QVariantList partylessValues =
        partyless && !partyless->isEmpty() ? QVariantList{*partyless} : QVariantList{};
    const db::RecordSet source = db::current().query(
        QStringLiteral(
            "SELECT s.SessionTitle, b.BusinessUnitTitle, p.PartyCode, "
            // A document without a party (the stock vouchers) prints its own name.
            "CASE WHEN h.PartyID IS NULL THEN %1 "
            "WHEN h.PartyID = ? THEN COALESCE(h.CustomerName, p.PartyTitle) ELSE p.PartyTitle END "
            "AS PartyTitle, "
            "e.EmployeeName, h.EntryDateTime, h.SalesVNo, h.SalesDate, h.BillDate, h.SalesVNo AS "
            "BILLNO, h.Remarks, "
            "h.TotalAmount, h.Expense, h.GrossAmount, h.CashReceived, h.SpecialDiscount, "
            "g.ProductCode, "
            "g.ProductTitle, u.UnitTitle, d.Quantity, d.UnitRate, d.Remarks AS DetailRemarks "
            "FROM data_SalesInfo h "
            "LEFT OUTER JOIN SessionInfo s ON s.SessionID = h.SessionID "
            "LEFT OUTER JOIN gen_BusinessUnitsInfo b ON b.BusinessUnitID = h.BusinessUnitID "
            "LEFT OUTER JOIN gen_PartiesInfo p ON p.PartyID = h.PartyID "
            "LEFT OUTER JOIN Employees e ON e.EmployeeCode = h.EntryLoginID "
            "LEFT OUTER JOIN data_SalesDetail d ON d.SalesID = h.SalesID "
            "LEFT OUTER JOIN gen_ProductsInfo g ON g.ProductID = d.ProductID "
            "LEFT OUTER JOIN gen_Units u ON u.UnitId = g.UnitID "
            "WHERE h.SalesID = ? ORDER BY d.SalesDetailID")
            .arg(!partyless             ? QStringLiteral("NULL")
                 : partyless->isEmpty() ? QStringLiteral("h.CustomerName")
                                        : QStringLiteral("COALESCE(h.CustomerName, ?)")),
        partylessValues + QVariantList{design.cashPartyId(), d.salesId});
    // The employee with the entry time, as the invoices print it.
    QStringList names;
    for (int i = 0; i < source.fieldCount(); ++i)
        if (source.fieldName(i).compare(QLatin1String("EntryDateTime"), Qt::CaseInsensitive) != 0)
            names << source.fieldName(i);
    // Each line's amount and the document's net, which the layouts print beside the columns read.
    names << QStringLiteral("LineAmount") << QStringLiteral("NetAmount");
    const qsizetype ownColumns = names.size();
    // An ordinary party's title with the remarks under it, where the kind's first style asks so.
    const QString& style = d.style;
    using PartyTitle = InventoryDesign::PartyTitle;
    const bool remarksUnder = design.partyTitle() == PartyTitle::RemarksUnderOnFirstStyle &&
                              d.firstStyle && d.partyId != design.cashPartyId();
    // The cash party's title naming the patient: the stored id, " - " and the name shown (the
    // party's own title when no id is stored), then the remarks; built here, never in SQL.
    std::optional<QString> patientTitle;
    if (design.partyTitle() == PartyTitle::PatientOfCashParty &&
        d.partyId == design.cashPartyId()) {
        const QVariant stored = db::current().scalar(
            QStringLiteral("SELECT CustomerName FROM data_SalesInfo WHERE SalesID = ?"),
            {d.salesId});
        patientTitle = stored.isNull()
                           ? QString()
                           : stored.toString() + QStringLiteral(" - ") + d.customerShown.trimmed();
    }
    // A title that carries the remarks says so: the layouts then print no remarks line of their
    // own.
    const bool remarksInTitle = patientTitle || remarksUnder;
    if (remarksInTitle)
        names << QStringLiteral("RemarksInTitle");
    QVector<QVariant> cells;
    db::RecordSet rows = source;
    for (bool more = rows.moveTo(0); more; more = rows.moveTo(rows.position() + 1)) {
        for (const QString& name : names.mid(0, ownColumns - 2)) {
            if (name.compare(QLatin1String("EmployeeName"), Qt::CaseInsensitive) == 0)
                cells << QVariant(rows.text(name) + QStringLiteral(", ") +
                                  EntryTimeText(rows.dateTime(QStringLiteral("EntryDateTime"))));
            else if (patientTitle &&
                     name.compare(QLatin1String("PartyTitle"), Qt::CaseInsensitive) == 0)
                cells << QVariant((patientTitle->isNull() ? rows.text(name) : *patientTitle) +
                                  QStringLiteral("\r\n") + rows.text(QStringLiteral("Remarks")));
            else if (remarksUnder &&
                     name.compare(QLatin1String("PartyTitle"), Qt::CaseInsensitive) == 0)
                cells << QVariant(rows.text(name) + QStringLiteral("\r\n") +
                                  rows.text(QStringLiteral("Remarks")));
            else
                cells << rows.value(name);
        }
        const QVariant quantity = rows.value(QStringLiteral("Quantity"));
        cells << (quantity.isNull()
                      ? QVariant()
                      : QVariant(db::roundHalfEven(
                            quantity.toDouble() * rows.number(QStringLiteral("UnitRate")), 2)))
              << QVariant(db::roundHalfEven(rows.number(QStringLiteral("GrossAmount")) -
                                                rows.number(QStringLiteral("SpecialDiscount")),
                                            2));
        if (remarksInTitle)
            cells << QVariant(1);
    }
    report::PrintJob job;
    job.rows = db::RecordSet::fromRows(names, cells);
    const qsizetype own = kind.printStyles.indexOf(style);
    const QString layout = kind.printLayouts.isEmpty()                  ? InvoiceLayoutOf(style)
                           : own >= 0 && own < kind.printLayouts.size() ? kind.printLayouts.at(own)
                                                                        : kind.printLayouts.last();
    job.layout = [layout] { return report::ReportLibrary::instance().open(layout); };
    job.title = kind.printTitle;
    const QString company = gShowBUTitleAsCompanyName && d.unit ? *d.unit : gCompanyName;
    job.parameters = {company, QStringLiteral(" As On Date : ") + ui::formatDate(d.date),
                      gLetterHeadFooter};
    return job;
}

} // namespace inventory_posting
