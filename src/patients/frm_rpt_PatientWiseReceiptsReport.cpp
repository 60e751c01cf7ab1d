#include "patients/frm_rpt_PatientWiseReceiptsReport.h"

#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "patients/PatientRecords.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportLibrary.h"
#include "platform/report/ReportObject.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QLineEdit>

using patients::LedgerStyle;

namespace {

struct LedgerStyleInfo {
    const char* caption;
    const char* layout;
    const char* title;
};

// The styles in the order of the style list.
const LedgerStyleInfo kLedgerStyles[] = {
    {"Hospital Services Bill", "HospitalServicesBill", "Hospital Services Bill"},
    {"Hospital Transactions", "DailyVouchersC", "Patient Wise Detail Ledger"},
    {"Hospital Ledger", "AccountLedgerA", "Patient Wise Hospital Ledger"},
    {"Pharmacy Ledger", "AccountLedgerA", "Patient Wise Pharmacy Ledger"},
    {"Hospital Receipts Summary", "ReceiptsSummary", "Patient Wise Receipts Summarize Report"},
    {"Hospital Receipts Detail", "ReceiptsDetailC", "Patient Wise Receipts Detail Report"},
    {"Pharmacy Bills Summary", "BillsSummary", "Medicine Bill Summary Report"},
    {"Pharmacy Bills Detail", "InvoiceSummary", "Medicine Bill Detail Report"},
};

// A number box read as the patient windows read it: its leading digits, 0 when there are none.
qint64 patientNumberOf(const QString& text) {
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit())
        ++n;
    return t.left(n).toLongLong();
}

} // namespace

frm_rpt_PatientWiseReceiptsReport::frm_rpt_PatientWiseReceiptsReport(QWidget* parent) : ReportFilterForm(parent) {
    setObjectName(QStringLiteral("frm_rpt_PatientWiseReceiptsReport"));
    setWindowTitle(QStringLiteral(" Patient Wise Detail Ledger Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(QStringLiteral("Patient Wise Detail Ledger Report"));

    // The number box and the list follow each other: a typed number chooses that patient, a
    // patient the user picks writes its number.
    ui::CodePairRules patientRules;
    patientRules.keyOfCode = [](const QString& code) { return QString::number(patientNumberOf(code)); };
    patientRules.followEveryChoice = false;
    dbc_Patient = addLookupCombo(QStringLiteral("dbc_Patient"), QStringLiteral("Patient :"),
                                 QStringLiteral("txt_PatientID"), &txt_PatientID, std::move(patientRules));
    search::ConnectSearchList(dbc_Patient, [] { search::ShowPatientSearch(0); }, true);
    dbc_Patient->setMinimumWidth(200);

    ui::CodePairRules partyRules;
    partyRules.keyOfCode = [](const QString& code) {
        return code.trimmed().isEmpty() ? QString() : QString::number(GetPartyIDByCode(code));
    };
    partyRules.codeOfChoice = [](const ui::DataCombo* combo) { return GetPartyCodeByID(combo->boundId()); };
    dbc_Party = addLookupCombo(QStringLiteral("dbc_Party"), QStringLiteral("Party :"), QStringLiteral("txt_PCode"),
                               &txt_PCode, std::move(partyRules));
    search::ConnectSearchList(dbc_Party, [] { search::ShowPartySearchByTitle({0, 1, 2}, {}, 1); });
    dbc_Party->setMinimumWidth(180);

    dbc_Receipt = addLookupCombo(QStringLiteral("dbc_Receipt"), QStringLiteral("R.Type :"));
    dbc_Shift = addLookupCombo(QStringLiteral("dbc_Shift"), QStringLiteral("Shift :"));
    addDatePickers(false, QStringLiteral("From :"), QStringLiteral("To :"));
    QStringList styles;
    for (const LedgerStyleInfo& s : kLedgerStyles)
        styles << QString::fromLatin1(s.caption);
    addStyleList(styles);
}

void frm_rpt_PatientWiseReceiptsReport::FillCombo() {
    db::Connection& c = db::current();
    dbc_Party->fill(c,
                    QStringLiteral("SELECT PartyID, PartyTitle FROM vw_PartiesInfo WHERE Discontinue = 0 "
                                   "AND ShowInReceipt = 1 ORDER BY PartyTitle"),
                    {}, QStringLiteral("PartyTitle"), QStringLiteral("PartyID"));
    dbc_Shift->fill(c, QStringLiteral("SELECT ShiftID, ShiftTitle FROM gen_ShiftInfo WHERE Discontinue = 0"), {},
                    QStringLiteral("ShiftTitle"), QStringLiteral("ShiftID"));
    dbc_Receipt->fill(c,
                      QStringLiteral("SELECT ReceiptTypeID, ReceiptTypeTitle FROM gen_ReceiptTypesInfo "
                                     "WHERE Discontinue = 0 ORDER BY ReceiptTypeTitle"),
                      {}, QStringLiteral("ReceiptTypeTitle"), QStringLiteral("ReceiptTypeID"));
    // Every patient but the stored "no patient" row.
    dbc_Patient->fill(c,
                      QStringLiteral("SELECT DISTINCT PatientName, PatientID FROM gen_PatientsInfo "
                                     "WHERE PatientID <> ? ORDER BY PatientName"),
                      {patients::kNoPatientID}, QStringLiteral("PatientName"), QStringLiteral("PatientID"));
    for (ui::DataCombo* combo : {dbc_Party, dbc_Shift, dbc_Receipt, dbc_Patient})
        combo->clearChoice();
    txt_PCode->clear();
}

QWidget* frm_rpt_PatientWiseReceiptsReport::mainFilter() const { return txt_PatientID; }

QDate frm_rpt_PatientWiseReceiptsReport::defaultFromDate() const { return gDailyDate.addDays(-30); }

LedgerStyle frm_rpt_PatientWiseReceiptsReport::style() const {
    const int i = Cbo_Style->currentIndex();
    return i >= 0 && i <= int(LedgerStyle::BillsDetail) ? LedgerStyle(i) : LedgerStyle::HospitalLedger;
}

patients::LedgerFilters frm_rpt_PatientWiseReceiptsReport::filters() const {
    patients::LedgerFilters f;
    f.from = fromDate();
    f.to = toDate();
    f.patientId = dbc_Patient->hasChoice() ? dbc_Patient->boundId() : 0;
    const QString box = txt_PatientID->text().trimmed();
    if (!box.isEmpty())
        f.patientBox = patientNumberOf(box);
    // Sales name their patient by number as text: the chosen patient's, never the typed text.
    if (patientNumberOf(box) > 0 && f.patientId > 0)
        f.customer = QString::number(f.patientId);
    f.doctorId = dbc_Party->hasChoice() ? dbc_Party->boundId() : 0;
    f.receiptTypeId = dbc_Receipt->hasChoice() ? dbc_Receipt->boundId() : 0;
    f.shiftId = dbc_Shift->hasChoice() ? dbc_Shift->boundId() : 0;
    f.pharmacyReceiptTypes = gPharmacyReceiptIDs;
    return f;
}

ReportFilterForm::Statement frm_rpt_PatientWiseReceiptsReport::BuildStatement() const {
    return patients::BuildReportSQL(style(), filters());
}

QString frm_rpt_PatientWiseReceiptsReport::ReportTitle() const {
    return QString::fromLatin1(kLedgerStyles[int(style())].title);
}

report::ReportObject frm_rpt_PatientWiseReceiptsReport::layout() const {
    return report::ReportLibrary::instance().open(QString::fromLatin1(kLedgerStyles[int(style())].layout));
}

QVariantList frm_rpt_PatientWiseReceiptsReport::parameters() const {
    switch (style()) {
    case LedgerStyle::HospitalTransactions:
        return {gCompanyName, CriteriaText(), gLetterHeadFooter, 0};
    case LedgerStyle::HospitalLedger:
    case LedgerStyle::PharmacyLedger:
        // No opening balance: the ledger starts at 0; no decimals list: whole numbers. A row the
        // ledger marks "Dr" (a receipt the patient owes) stands in its credit column, so the
        // balance runs credit less debit: what the patient owes reads as a positive balance,
        // as the rows' Dr/Cr marks say.
        return {gCompanyName, gLetterHeadFooter, 0, CriteriaText(), 0, -1};
    default:
        return {gCompanyName, CriteriaText(), gLetterHeadFooter};
    }
}

QStringList frm_rpt_PatientWiseReceiptsReport::criteriaParts() const {
    QStringList parts;
    if (dbc_Patient->hasChoice())
        parts << QStringLiteral("MR # & Name : ") + dbc_Patient->BoundText() + QStringLiteral(" - ") +
                     dbc_Patient->currentText();
    if (dbc_Party->hasChoice())
        parts << QStringLiteral("Doctor: ") + dbc_Party->currentText();
    if (dbc_Receipt->hasChoice())
        parts << QStringLiteral("R.Type : ") + dbc_Receipt->currentText();
    if (dbc_Shift->hasChoice())
        parts << QStringLiteral("Shift : ") + dbc_Shift->currentText();
    return parts;
}

bool frm_rpt_PatientWiseReceiptsReport::checkFilters() {
    if (dbc_Patient->hasChoice())
        return true;
    ui::msgInformation(QStringLiteral("Please Select a valid Patient to view its ledger..."));
    if (dbc_Patient->isEnabled())
        dbc_Patient->setFocus();
    return false;
}
