#include "bill_fixed/BillSave.h"

#include "bill_fixed/BillLinks.h"
#include "frame/FieldTable.h"
#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/WholeVoucher.h"
#include "patients/BillLineSlots.h"
#include "platform/db/Connection.h"
#include "platform/db/LockedRow.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/ui/FormHelpers.h"

#include <QLineEdit>
#include <QWidget>

#include <cmath>
#include <stdexcept>

namespace bill_fixed {

namespace {

const QString kBillVoucherRemarks = QStringLiteral("Hospital Services Bill Accounts Entry ");
const QString kBillTable = QStringLiteral("data_PatientAdmitInfo");
const QString kBillSeries = QStringLiteral("DISCHARGE");

// A fee as it is stored and posted: to the 4 decimals of an amount, so that a fee that rounds
// to nothing gets no line.
double storedFee(const BillValues& v, Fee f) {
    return db::roundHalfEven(v.fee(f), 4);
}

// The stay's rows are found by the patient and the admission's date and time to the second, as a
// bound half-open range: a stored fraction of a second never hides the stay.
QString stayCondition() {
    return QStringLiteral("PatientID = ? AND AdmitDate >= ? AND AdmitDate < ?");
}
QVariantList stayParams(const BillValues& v) {
    const QDateTime from(
        v.admitDate.date(),
        QTime(v.admitDate.time().hour(), v.admitDate.time().minute(), v.admitDate.time().second()));
    return {v.patientId, from, from.addSecs(1)};
}

// The stay must be there to be closed: for a new bill the patient's open admission of that
// date and time, for an update the admission the bill was saved for. Otherwise the bill would be
// saved with its stay left open (Load never pressed) or closing nothing.
void refuseMissingStay(db::Connection& c, const BillValues& v, bool stillOpen) {
    QString sql =
        QStringLiteral("SELECT COUNT(*) FROM data_PatientAdmitInfo WHERE Type = 'ADMIT' AND ") +
        stayCondition();
    if (stillOpen)
        sql += QStringLiteral(" AND DischargeDate IS NULL");
    if (c.scalar(sql, stayParams(v), 0).toLongLong() != 1)
        throw db::SaveRefused(kStayNotFound);
}

// Every row of the stay (its admission and the bill) takes the bill's discharge date and time.
void closeStay(db::Connection& c, const BillValues& v) {
    QVariantList params{v.dischargeDate};
    params += stayParams(v);
    c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = ? WHERE ") +
                  stayCondition(),
              params);
}

// The bill row's columns after the numbering ones, with their values, in the row's order.
QList<QPair<QString, QVariant>> billColumns(const BillValues& v) {
    QList<QPair<QString, QVariant>> columns{
        {QStringLiteral("AdmitDate"), v.admitDate},
        {QStringLiteral("DischargeDate"), v.dischargeDate},
        {QStringLiteral("ShiftID"), v.shiftId > 0 ? v.shiftId : 0},
        {QStringLiteral("PatientID"), v.patientId},
        {QStringLiteral("PartyID"), v.doctorId},
        {QStringLiteral("RoomID"), v.roomId},
        {QStringLiteral("RoomType"), v.roomType},
        {QStringLiteral("Remarks"), frame::cleanText(v.remarks)}};
    for (const FeeSpec& f : BillFees())
        columns.append({QLatin1String(f.column), storedFee(v, f.fee)});
    columns.append({QStringLiteral("TotalReceipts"), v.totalReceipts});
    columns.append({QStringLiteral("Balance"), v.balance});
    columns.append({QStringLiteral("TotalCharges"), v.totalCharges});
    columns.append({QStringLiteral("Discount"), v.discount});
    columns.append({QStringLiteral("TotalAmount"), v.totalAmount});
    return columns;
}

// One pair of voucher lines due: the fee's account and amount, the remark of both lines.
struct PostedFee {
    qint64 creditAccount = 0;
    double amount = 0;
    QString remarks;
};

// The lines the bill's voucher must hold, every account checked first: a line that cannot land
// on its account refuses the whole save, so the voucher never disagrees with the bill.
QList<PostedFee> postedFees(db::Connection& c, const BillValues& v) {
    const auto refuse = [](const QString& what) {
        throw db::SaveRefused(kPostingAccountMissing + what);
    };
    const qint64 debitAccount = std::llround(gHospitalBillDebitAccount);
    const QString party = v.partyText();
    QList<PostedFee> posted;
    for (const FeeSpec& f : BillFees()) {
        const double amount = storedFee(v, f.fee);
        if (!f.postingPrefix || amount <= 0)
            continue;
        if (!ledger::IsDetailAccount(c, debitAccount))
            refuse(QStringLiteral("Hospital Bill Debit Account"));
        qint64 credit = 0;
        if (f.doctorCredit) {
            credit = ledger::GetPartyAccountNo(c, v.doctorId).toLongLong();
            if (!ledger::IsDetailAccount(c, credit))
                refuse(v.doctorName.trimmed().isEmpty() ? QStringLiteral("Surgeon / Consultant")
                                                        : v.doctorName);
        } else if (const QString own = patients::FixedSlotTitle(f.chargesId); !own.isEmpty()) {
            // The charge type of this id means another fee on the stay windows' and the grid
            // bill's lines (the charge slots' rule): the fee posts to the account of its own
            // charge type, the one titled as its box, never to the slot's.
            credit = c.scalar(QStringLiteral("SELECT ChargesAccountNo FROM gen_ChargesInfo WHERE "
                                             "ChargesTitle = ? AND ChargesID > 30 ORDER BY "
                                             "ChargesID"),
                              {own}, 0)
                         .toLongLong();
            if (!ledger::IsDetailAccount(c, credit))
                refuse(own);
        } else {
            credit = ledger::GetChargesAccountNo(c, f.chargesId);
            if (!ledger::IsDetailAccount(c, credit)) {
                const QString title =
                    c.scalar(QStringLiteral(
                                 "SELECT ChargesTitle FROM gen_ChargesInfo WHERE ChargesID = ?"),
                             {f.chargesId})
                        .toString()
                        .trimmed();
                refuse(title.isEmpty() ? QStringLiteral("Charge Type %1").arg(f.chargesId) : title);
            }
        }
        posted.append({credit, amount, QLatin1String(f.postingPrefix) + party});
    }
    return posted;
}

QList<ledger::VoucherLine> voucherLines(const QList<PostedFee>& posted) {
    const qint64 debitAccount = std::llround(gHospitalBillDebitAccount);
    QList<ledger::VoucherLine> lines;
    for (const PostedFee& p : posted)
        lines << ledger::VoucherLine{debitAccount, -p.amount, p.remarks, 0}
              << ledger::VoucherLine{p.creditAccount, p.amount, p.remarks, 0};
    return lines;
}

// The posting of one bill in `businessUnitId`: its voucher handed to the ledger whole, the one it
// links rewritten in place, or made "HS-" + the bill's number when it has none or that one is
// gone.
void postBill(db::Connection& c, qint64 admitId, const BillValues& v, qint64 businessUnitId) {
    const db::RecordSet bill = c.query(
        QStringLiteral(
            "SELECT AccountVoucherID, AdmitVNo FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
        {admitId});
    if (bill.isEmpty())
        return;
    const QList<PostedFee> posted = postedFees(c, v);
    ledger::DocumentVoucher voucher{
        .link = QStringLiteral("AccountVoucherID"),
        .linkedId = bill.isNull(QStringLiteral("AccountVoucherID"))
                        ? 0
                        : bill.integer(QStringLiteral("AccountVoucherID")),
        .number = QStringLiteral("HS-%1").arg(bill.integer(QStringLiteral("AdmitVNo"))),
        .voucher = {{v.dischargeDate.date(), db::nullIfZero(v.sessionId),
                     db::nullIfZero(businessUnitId), kBillVoucherRemarks},
                    voucherLines(posted)}};
    ledger::PostVouchers(
        c,
        {{QStringLiteral("data_PatientAdmitInfo"), QStringLiteral("AdmitID"), admitId}, {voucher}});
}

// The columns of its stored row that a bill's update and delete read.
const QString kHeldBillColumns =
    QStringLiteral("ReadOnly, DischargeDate, PatientID, AdmitDate, Type");

// The row of a bill that the caller's transaction locked. A row of another table, or one whose
// lock that transaction does not hold, is a fault of the caller: the bill would be written
// unlocked.
const db::RecordSet& heldBill(db::Connection& c, const db::LockedRow& held) {
    return held.heldRowOf(c, kBillTable,
                          "a bill handed on locked is locked by the transaction that writes it");
}

BillSaveResult refused(const db::SaveRefused& e) {
    BillSaveResult r;
    r.refusal = e.message();
    return r;
}

} // namespace

void RefuseMissingStay(db::Connection& c, const BillValues& v, bool stillOpen) {
    refuseMissingStay(c, v, stillOpen);
}

void CloseStay(db::Connection& c, const BillValues& v) {
    closeStay(c, v);
}

void ReopenStay(db::Connection& c, const BillValues& v) {
    c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET DischargeDate = NULL WHERE ") +
                  stayCondition(),
              stayParams(v));
}

void DeleteBillReopeningStay(db::Connection& c, const db::LockedRow& held) {
    const db::RecordSet& bill = heldBill(c, held);
    if (bill.isEmpty() ||
        c.execute(QStringLiteral("DELETE FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                  {held.key()}) == 0)
        throw db::RecordGone();
    BillValues stay;
    stay.patientId = bill.integer(QStringLiteral("PatientID"));
    stay.admitDate = bill.dateTime(QStringLiteral("AdmitDate"));
    ReopenStay(c, stay);
}

const QList<FeeSpec>& BillFees() {
    static const QList<FeeSpec> fees{
        {Fee::Package, "txt_PackageFee", "PackageFee", 0, nullptr, 1, nullptr, false},
        {Fee::Surgeon, "txt_SurgeonFee", "SurgeonFee", 2, "-----", 1, "Surgeon Fee of ", true},
        {Fee::AssistantSurgeon, "txt_AssistantSurgeonFee", "AssistantSurgeonFee", 3, "-----", 1,
         "Assistant Surgeon Fee of ", false},
        {Fee::Anesthesia, "txt_AnesthesiaFee", "AnesthesiaFee", 4, "-----", 1, "Anesthesia Fee of ",
         false},
        {Fee::OTCharges, "txt_OTCharges", "OTCharges", 5, "-----", 1, "O.T Charges of ", false},
        {Fee::Visits, "txt_Visits", "Visits", 6, "-----", 1, "Visits Charges of ", true},
        {Fee::RoomCharges, "txt_RoomCharges", "RoomCharges", 7, "-----", 1, "Room Charges of ",
         false},
        {Fee::AdmissionFee, "txt_AdmissionFee", "AdmissionFee", 8, "-----", 1, "Admission Fee of ",
         false},
        {Fee::Recovery, "txt_Recovery", "Recovery", 9, "-----", 1, "Recovery Charges of ", false},
        {Fee::ECG, "txt_ECG", "ECG", 10, "-----", 1, nullptr, false},
        {Fee::Ligasure, "txt_Ligasure", "Sugar", 11, "-----", 1, nullptr, false},
        {Fee::AcHeater, "txt_AcHeater", "Others", 12, "-----", 1, "Other Charges of ", false},
        {Fee::Refill, "txt_Refill", "Labs", 13, "-----", 1, "Lab Charges of ", false},
        {Fee::ServiceCharges, "txt_ServiceCharges", "XRays", 14, "-----", 1, "Service Charges of ",
         false},
        {Fee::Medicine, "txt_MedicineCharges", "Pharmacy", 15, "-----Medicine Charges-----", 1,
         nullptr, false},
        {Fee::PharmacyRet, "txt_PharmacyRet", "PharmacyRet", 15, "-----Medicine Returned-----", -1,
         nullptr, false},
        {Fee::OtherConsultant, "txt_OtherConsultant", "OtherConsultant", 16, "-----", 1,
         "Others Consultant Charges of ", false},
        {Fee::BTProcedure, "txt_BTProcedure", "BTProcedure", 17, "-----", 1,
         "BT/Procedure Charges of ", false},
        {Fee::HService1, "txt_HService1", "HService1", 18, "-----", 1, "1H Service Charges of ",
         false},
        {Fee::HService2, "txt_HService2", "HService2", 19, "-----", 1, "2H Service Charges of ",
         false},
        {Fee::HService3, "txt_HService3", "HService3", 20, "-----", 1, "3H Service Charges of ",
         false},
        {Fee::HService4, "txt_HService4", "HService4", 21, "-----", 1, "4H Service Charges of ",
         false},
    };
    return fees;
}

QString BillValues::partyText() const {
    return patientText + QLatin1Char('-') + patientName + QStringLiteral(" (") + doctorName +
           QLatin1Char(')');
}

void ReadFeeBoxes(const std::function<double(const char* box)>& valueOf, BillValues& v) {
    for (const FeeSpec& f : BillFees())
        v.setFee(f.fee, valueOf(f.box));
}

BillValues StoredBillValues(db::Connection& c, qint64 admitId) {
    BillValues v;
    const db::RecordSet row =
        c.query(QStringLiteral(
                    "SELECT a.*, p.PatientName AS BillPatientName, d.PartyTitle AS BillDoctorName "
                    "FROM data_PatientAdmitInfo a LEFT JOIN gen_PatientsInfo p ON p.PatientID = "
                    "a.PatientID "
                    "LEFT JOIN gen_PartiesInfo d ON d.PartyID = a.PartyID WHERE a.AdmitID = ?"),
                {admitId});
    if (row.isEmpty())
        return v;
    v.admitDate = row.value(QStringLiteral("AdmitDate")).toDateTime();
    v.dischargeDate = row.value(QStringLiteral("DischargeDate")).toDateTime();
    v.sessionId = row.integer(QStringLiteral("SessionID"));
    v.shiftId = row.integer(QStringLiteral("ShiftID"));
    v.patientId = row.integer(QStringLiteral("PatientID"));
    v.doctorId = row.integer(QStringLiteral("PartyID"));
    v.roomId = row.integer(QStringLiteral("RoomID"));
    v.roomType = row.value(QStringLiteral("RoomType")).toString();
    v.remarks = row.value(QStringLiteral("Remarks")).toString();
    v.patientText = QString::number(v.patientId);
    v.patientName = row.value(QStringLiteral("BillPatientName")).toString();
    v.doctorName = row.value(QStringLiteral("BillDoctorName")).toString();
    for (const FeeSpec& f : BillFees())
        v.setFee(f.fee, row.number(QLatin1String(f.column))); // NULL reads as 0
    v.totalReceipts = row.number(QStringLiteral("TotalReceipts"));
    v.balance = row.number(QStringLiteral("Balance"));
    v.totalCharges = row.number(QStringLiteral("TotalCharges"));
    v.discount = row.number(QStringLiteral("Discount"));
    v.totalAmount = row.number(QStringLiteral("TotalAmount"));
    v.shownNumber = row.integer(QStringLiteral("AdmitVNo"));
    for (db::RecordSet l = c.query(
             QStringLiteral(
                 "SELECT ReceiptID, Type FROM data_PatientReceiptsDetail WHERE AdmitID = ?"),
             {admitId});
         !l.eof(); l.moveNext())
        (l.value(QStringLiteral("Type"))
                     .toString()
                     .compare(QStringLiteral("EXP"), Qt::CaseInsensitive) == 0
             ? v.expenses
             : v.receipts)
            << l.integer(QStringLiteral("ReceiptID"));
    return v;
}

void WriteBillDetails(db::Connection& c, qint64 admitId, const BillValues& v) {
    for (const FeeSpec& f : BillFees()) {
        const double amount = storedFee(v, f.fee);
        if (f.chargesId <= 0 || amount <= 0)
            continue;
        c.execute(
            QStringLiteral(
                "INSERT INTO data_PatientChargesDetail (AdmitID, ChargesID, ReceiptNo, Amount) "
                "VALUES (?, ?, ?, ?)"),
            {admitId, f.chargesId, QLatin1String(f.lineText), amount * f.lineSign});
    }
    InsertBillLinks(c, admitId, v.receipts, LinkGrid::Receipts, v.receiptAmounts);
    InsertBillLinks(c, admitId, v.expenses, LinkGrid::Expenses, v.expenseAmounts);
}

qint64 WriteNewBill(db::Connection& c, const BillValues& v) {
    // The number is this save's from here to the commit: the same lock as every taker of the
    // session's bill numbers, then the highest + 1.
    db::lockNumberSeries(c, kBillTable, kBillSeries, v.sessionId);
    refuseMissingStay(c, v, true);
    const qint64 number = c.scalar(QStringLiteral("SELECT MAX(AdmitVNo) FROM data_PatientAdmitInfo "
                                                  "WHERE Type = 'DISCHARGE' AND SessionID = ?"),
                                   {v.sessionId}, 0)
                              .toLongLong() +
                          1;
    BillValues stored = v;
    // Remarks left as New proposed them name the number stored.
    if (v.shownNumber != number &&
        frame::cleanText(v.remarks) ==
            frame::cleanText(kBillRemarksPrefix + QString::number(v.shownNumber)))
        stored.remarks = kBillRemarksPrefix + QString::number(number);
    QStringList names{QStringLiteral("AdmitVNo"), QStringLiteral("SessionID"),
                      QStringLiteral("LoginID"), QStringLiteral("Type")};
    QVariantList params{number, v.sessionId, login::LoginManager::instance().UserCode(),
                        kBillSeries};
    for (const auto& [column, value] : billColumns(stored)) {
        names << column;
        params << value;
    }
    const qint64 key = c.insertReturningId(
        QStringLiteral("INSERT INTO data_PatientAdmitInfo (%1) VALUES (%2)")
            .arg(names.join(QStringLiteral(", ")),
                 QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        params, QStringLiteral("AdmitID"));
    WriteBillDetails(c, key, stored);
    PostBillToLedger(c, key, stored);
    closeStay(c, stored);
    return key;
}

void WriteBillUpdate(db::Connection& c, const db::LockedRow& held, const BillValues& v) {
    // The window showed the lock as it was when the bill was shown; another workstation may have
    // deleted or locked the bill since: the row read under the lock is the one stored now.
    const db::RecordSet& stored = heldBill(c, held);
    const qint64 admitId = held.key();
    if (stored.isEmpty() || stored.text(QStringLiteral("Type")) != QLatin1String("DISCHARGE"))
        throw db::RecordGone();
    if (stored.flag(QStringLiteral("ReadOnly")) ||
        (!gModifyBackDateVouchers &&
         stored.value(QStringLiteral("DischargeDate")).toDate() != gDailyDate))
        throw db::SaveRefused(QStringLiteral("This Record is Locked, So it Can't Be Changed..."));
    // A bill stays on the stay it was saved for: never moved to another patient, nor to a later
    // admission of its patient (whose stay it would close while the patient is in).
    const auto toSecond = [](const QDateTime& t) {
        return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
    };
    if (stored.integer(QStringLiteral("PatientID")) != v.patientId ||
        toSecond(db::toDateTime(stored.value(QStringLiteral("AdmitDate")))) !=
            toSecond(v.admitDate))
        throw db::SaveRefused(kBillStayChanged);
    refuseMissingStay(c, v, false);
    QStringList sets;
    QVariantList params;
    for (const auto& [column, value] : billColumns(v)) {
        sets << column + QStringLiteral(" = ?");
        params << value;
    }
    params << admitId;
    if (c.execute(QStringLiteral("UPDATE data_PatientAdmitInfo SET %1 WHERE AdmitID = ? AND Type "
                                 "= 'DISCHARGE'")
                      .arg(sets.join(QStringLiteral(", "))),
                  params) == 0)
        throw db::RecordGone();
    c.execute(QStringLiteral("DELETE FROM data_PatientChargesDetail WHERE AdmitID = ?"), {admitId});
    DeleteBillLinks(c, admitId);
    WriteBillDetails(c, admitId, v);
    closeStay(c, v);
    PostBillToLedger(c, admitId, v);
}

BillSaveResult SaveNewBill(db::Connection& c, const BillValues& v) {
    try {
        db::Transaction t(c, db::Transaction::Save);
        BillSaveResult r;
        r.admitId = WriteNewBill(c, v);
        r.billNo =
            c.scalar(QStringLiteral("SELECT AdmitVNo FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                     {r.admitId})
                .toLongLong();
        t.commit();
        r.saved = true;
        return r;
    } catch (const db::SaveRefused& e) {
        return refused(e);
    }
}

BillSaveResult UpdateBill(db::Connection& c, qint64 admitId, const BillValues& v) {
    try {
        db::Transaction t(c, db::Transaction::Save);
        BillSaveResult r;
        WriteBillUpdate(c,
                        db::lockStoredRecord(c, kBillTable, QStringLiteral("AdmitID"), admitId,
                                             kHeldBillColumns),
                        v);
        const QVariant number =
            c.scalar(QStringLiteral("SELECT AdmitVNo FROM data_PatientAdmitInfo WHERE AdmitID = ?"),
                     {admitId});
        t.commit();
        r.saved = true;
        r.admitId = admitId;
        r.billNo = number.toLongLong();
        return r;
    } catch (const db::SaveRefused& e) {
        return refused(e);
    }
}

void PostBillToLedger(db::Connection& c, qint64 admitId, const BillValues& v) {
    postBill(c, admitId, v, gMyBusinessUnitID);
}

RepostResult RepostAllBills(db::Connection& c) {
    RepostResult result;
    // The grid bill never posts: its bills have no voucher and get none here.
    db::RecordSet bills =
        c.query(QStringLiteral("SELECT AdmitID, AdmitVNo, AccountVoucherID FROM "
                               "data_PatientAdmitInfo WHERE Type = 'DISCHARGE' "
                               "AND AccountVoucherID IS NOT NULL ORDER BY AdmitID"));
    for (db::RecordSet& b = bills; !b.eof(); b.moveNext()) {
        const qint64 admitId = b.integer(QStringLiteral("AdmitID"));
        try {
            db::Transaction t(c, db::Transaction::Save);
            const QVariant unit =
                c.scalar(QStringLiteral("SELECT BusinessUnitID FROM Voucher WHERE VoucherID = ?"),
                         {b.integer(QStringLiteral("AccountVoucherID"))});
            postBill(c, admitId, StoredBillValues(c, admitId),
                     unit.isValid() && !unit.isNull() ? unit.toLongLong() : gMyBusinessUnitID);
            t.commit();
            ++result.reposted;
        } catch (const db::SaveRefused& e) {
            result.message = QStringLiteral("Bill No. %1: %2")
                                 .arg(b.integer(QStringLiteral("AdmitVNo")))
                                 .arg(e.message());
            return result;
        }
    }
    result.complete = true;
    result.message = kBillsReposted;
    return result;
}

} // namespace bill_fixed
