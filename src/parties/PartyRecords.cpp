/*
 * Keeps a party's row in gen_PartiesInfo and its ledger account in step: an insert opens or
 * attaches the account, an update renames it, and a delete removes it when nothing else names it.
 * A new party typically starts with ProposeAccountNo, then CheckExistingAccount to learn whether
 * an existing account may be attached, then InsertParty, which repeats that check itself. The
 * writing functions join the caller's transaction or run in their own, so row and account change
 * together. Refusals meant for the user leave as db::SaveRefused; other database errors pass
 * through unchanged.
 */
#include "parties/PartyRecords.h"

#include "frame/FieldTable.h"
#include "ledger/AccountReferences.h"
#include "ledger/Lookups.h"
#include "ledger/OpenAccount.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <functional>

namespace parties {

const QString kPartyCodeExists = QStringLiteral("Party Code Already Exists");
const QString kPartyNameExists = QStringLiteral("Party Name Already Exists");
const QString kPartyNameExistsUpdate = QStringLiteral("Party Name Already Exists ");
const QString kRepetitionTitle = QStringLiteral("Repetation Discouraged");
const QString kExistingAccountQuestion = QStringLiteral(
    "Current Account No. is Already Available In Accounts, Do You Want To Associate This Party To "
    "Current Account");
const QString kAccountUsedElsewhere = QStringLiteral(
    "Current Account No. is Used By Another Record, So This Party Can't Be Associated With It...");
const QString kNoFreeAccountNo =
    QStringLiteral("No Free Account No. Left Under This Sector's Control Account...");
const QString kDrPercentTooHigh = QStringLiteral("Dr. Percent Can't Be More Than 100...");
const QString kAccountInVouchers =
    QStringLiteral("This Party Account is Used in Accounts Vouchers...");

namespace {

// A party code holds at most 8 digits.
constexpr qint64 kPartyCodeLimit = 100000000;

// An id of 0 means none was chosen; it is stored as NULL so that it doesn't point to a row
// numbered 0.
QVariant partyNullIfZero(qint64 id) {
    return db::nullIfZero(id);
}

// The NULL for an invalid date still carries the date type, so the value is bound as a date and
// not as an untyped null.
QVariant partyDate(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

// The party's contact texts as written, in the order of their columns (Address, City, Country,
// NICNO, MobilePhone, Email, HomePhone), each as `stored` keeps it.
QVariantList partyContacts(const PartyEntry& p, QString (*stored)(const QString&)) {
    // InsertParty and UpdateParty both append this list in the middle of their values. Its order
    // must match the column order in both statements, or texts land in the wrong columns without
    // an error.
    return {stored(p.address),     stored(p.city),  stored(p.country),  stored(p.nicNo),
            stored(p.mobilePhone), stored(p.email), stored(p.homePhone)};
}

// Runs `work` in the caller's transaction, or in one of its own when the caller has none.
template <typename Work> auto inPartyTransaction(db::Connection& c, Work work) {
    // Inside a caller's transaction nothing is committed here, so the caller decides over this
    // work together with its own.
    if (c.inTransaction())
        return work();
    db::Transaction tx(c, db::Transaction::Save);
    // A void result can't be held in a variable, so the two cases are separated at compile time.
    // In both, an exception from the work leaves before the commit.
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        tx.commit();
    } else {
        auto result = work();
        tx.commit();
        return result;
    }
}

// A statement the unique indexes stand behind: a second row under one of them is the refusal
// the user must be told, not an error of the program.
void partyRefusingRepeats(const std::function<void()>& statement, const QString& refusal,
                          const QString& title) {
    try {
        statement();
    } catch (const db::DbError& e) {
        // Violations of a unique index alone become a refusal; a lost connection, for example,
        // keeps its own error.
        if (!e.isUniqueViolation())
            throw;
        throw db::SaveRefused(refusal, title, true);
    }
}

} // namespace

// The end itself lies outside the range. The trailing zeros of the control account give its width:
// 10203000 has three, so the step is 1000 and the end 10204000. An account without trailing zeros,
// such as 12345, gets 12346, which leaves no number in between. Zero has to be turned away first,
// as the loop would not end on it: 0 % 10 and 0 / 10 both stay 0.
qint64 AccountRangeEnd(qint64 controlAccount) {
    if (controlAccount <= 0)
        return 0;
    qint64 step = 1;
    for (qint64 n = controlAccount; n % 10 == 0; n /= 10)
        step *= 10;
    return controlAccount + step;
}

// The result tells two failures apart: controlAccount 0 means that the sector has no control
// account, while a control account without an accountNo means that no usable number follows it.
AccountProposal ProposeAccountNo(db::Connection& c, qint64 sectorId) {
    AccountProposal p;
    if (sectorId <= 0)
        return p;
    p.controlAccount = ledger::GetSectorAssociatedAccount(c, sectorId);
    if (p.controlAccount <= 0) {
        p.controlAccount = 0;
        return p;
    }
    const qint64 next = ledger::GetNextPartyAccountNo(c, sectorId);
    // The number must lie inside the control account's range and also fit a party code. Under
    // 10203000, 10203001 is taken and 10204000 is not, since it belongs to the next range.
    if (next > p.controlAccount && next < AccountRangeEnd(p.controlAccount) &&
        next < kPartyCodeLimit)
        p.accountNo = next;
    return p;
}

// The answer holds just for the moment of the query. InsertParty therefore asks after it has
// locked the number series.
bool PartyCodeExists(db::Connection& c, qint64 partyCode) {
    return c.scalar(QStringLiteral(
                        "Select Count(*) as RecCount From gen_PartiesInfo Where PartyCode = ?"),
                    {partyCode}, 0)
               .toLongLong() > 0;
}

// The title is compared as passed, so it should have gone through TitleAsStored first; otherwise a
// typed line break can hide a repetition.
bool PartyNameExists(db::Connection& c, const QString& storedTitle, qint64 exceptPartyId) {
    // PartyTitle compares without regard to case on both engines.
    QString sql =
        QStringLiteral("Select Count(*) as RecCount From gen_PartiesInfo Where PartyTitle = ?");
    QVariantList params{storedTitle};
    // When a party is being changed, its own row is left out, or its unchanged name would count as
    // a repetition. With 0 all rows count, as for a new party.
    if (exceptPartyId > 0) {
        sql += QStringLiteral(" And PartyID <> ?");
        params << exceptPartyId;
    }
    return c.scalar(sql, params, 0).toLongLong() > 0;
}

// A free number gives None and the sector is not read. For a taken one, the sector's control
// account goes into the decision, so the same number can be attachable for one sector and not for
// another.
ExistingAccount CheckExistingAccount(db::Connection& c, qint64 accountNo, qint64 sectorId) {
    if (!ledger::AccountNumberTaken(c, accountNo))
        return ExistingAccount::None;
    return ledger::AccountAttachable(c, accountNo, ledger::GetSectorAssociatedAccount(c, sectorId))
               ? ExistingAccount::Attachable
               : ExistingAccount::UsedElsewhere;
}

// The two ways differ at a line break: "A" and "B" on two lines become "A B" for a new party and
// "AB" on an update. The account title is made by the same call, so it matches the party's.
QString TitleAsStored(const QString& typed, bool adding) {
    return adding ? frame::joinedText(typed) : frame::cleanText(typed);
}

// The order matters: lock the series, check the code, find the control account, check the account
// number, insert the party, then open its account. A refusal at any step throws before the commit,
// so no party is left without its account.
qint64 InsertParty(db::Connection& c, const PartyEntry& p, bool attachExisting, qint64 sessionId) {
    return inPartyTransaction(c, [&]() -> qint64 {
        // Two workstations saving the same proposal: the second waits here, then finds the code.
        db::lockNumberSeries(c, QStringLiteral("gen_PartiesInfo"), QStringLiteral("PartyCode"), 0);
        if (PartyCodeExists(c, p.partyCode))
            throw db::SaveRefused(kPartyCodeExists, kRepetitionTitle, true);
        // Needed before anything is written, because a newly opened account is placed under this
        // control account.
        const qint64 control = ledger::GetSectorAssociatedAccount(c, p.sectorId);
        if (control <= 0)
            throw db::SaveRefused(QStringLiteral(" Please Enter The Party Code "),
                                  QStringLiteral("Save Validation"), true);
        // Checked again inside the transaction, as the account may have been opened or taken since
        // the user was asked. An attachable account passes only with attachExisting set, so it
        // isn't shared without consent.
        const ExistingAccount existing = CheckExistingAccount(c, p.accountNo, p.sectorId);
        if (existing == ExistingAccount::UsedElsewhere ||
            (existing == ExistingAccount::Attachable && !attachExisting))
            throw db::SaveRefused(kAccountUsedElsewhere, QString(), true);

        // A new party's texts: every line break one blank (the code loses them).
        QStringList columns{QStringLiteral("PartyCode"),   QStringLiteral("PartyTitle"),
                            QStringLiteral("AreaID"),      QStringLiteral("SectorID"),
                            QStringLiteral("PartyTypeID"), QStringLiteral("BusinessType"),
                            QStringLiteral("HireDate"),    QStringLiteral("Address"),
                            QStringLiteral("City"),        QStringLiteral("Country"),
                            QStringLiteral("NICNO"),       QStringLiteral("MobilePhone"),
                            QStringLiteral("Email"),       QStringLiteral("HomePhone"),
                            QStringLiteral("Discontinue"), QStringLiteral("Remarks"),
                            QStringLiteral("AccountNo"),   QStringLiteral("ShowIn")};
        // The values follow the column list by position: seven here, seven contacts, then four
        // more, making 18. A new column needs its value at the same place.
        QVariantList values{p.partyCode,
                            TitleAsStored(p.title, true),
                            partyNullIfZero(p.areaId),
                            partyNullIfZero(p.sectorId),
                            partyNullIfZero(p.partyTypeId),
                            p.businessType.trimmed(),
                            partyDate(p.hireDate)};
        values << partyContacts(p, frame::joinedText);
        values << (p.discontinue ? 1 : 0) << frame::joinedText(p.remarks) << p.accountNo
               << p.showIn;
        // Without a doctor's share both columns stay out of the statement, so the table's defaults
        // apply. With it there are 20 columns and 20 values.
        if (p.doctorShare) {
            columns << QStringLiteral("DrPercent") << QStringLiteral("DrVisitAccount");
            values << p.drPercent << partyNullIfZero(p.drVisitAccount);
        }
        QStringList marks;
        // The marks are counted from the columns, so an optional column needs no second change
        // here.
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        qint64 partyId = 0;
        partyRefusingRepeats(
            [&] {
                partyId = c.insertReturningId(
                    QStringLiteral("INSERT INTO gen_PartiesInfo (%1) VALUES (%2)")
                        .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values, QStringLiteral("PartyID"));
            },
            kPartyCodeExists, kRepetitionTitle);
        // An attached account stays as it is, title included. If the number was taken after the
        // check above, the refusal passed to OpenAccount is the one prepared for the user.
        if (existing == ExistingAccount::None)
            ledger::OpenAccount(c,
                                ledger::OwnedAccount(ledger::OwnedKind::Detail, p.accountNo,
                                                     TitleAsStored(p.title, true), control,
                                                     QStringLiteral("Auto Generate Party Account")),
                                sessionId, db::SaveRefused(kAccountUsedElsewhere, QString(), true));
        return partyId;
    });
}

// AccountNo is not among the columns set, so a different p.accountNo has no effect and the party
// keeps its account.
void UpdateParty(db::Connection& c, qint64 partyId, const PartyEntry& p) {
    inPartyTransaction(c, [&] {
        // An update's texts lose their line breaks; the remarks keep one blank for each.
        QString sql = QStringLiteral(
            "UPDATE gen_PartiesInfo SET PartyCode = ?, PartyTitle = ?, AreaID = ?, SectorID = ?, "
            "BusinessType = ?, PartyTypeID = ?, Address = ?, City = ?, Country = ?, NICNO = ?, "
            "MobilePhone = ?, Email = ?, HomePhone = ?, Discontinue = ?, Remarks = ?, "
            "HireDate = ?, ShowIn = ?");
        // The order is not that of InsertParty: BusinessType comes before PartyTypeID, and
        // HireDate follows the remarks.
        QVariantList values{p.partyCode,
                            TitleAsStored(p.title, false),
                            partyNullIfZero(p.areaId),
                            partyNullIfZero(p.sectorId),
                            p.businessType.trimmed(),
                            partyNullIfZero(p.partyTypeId)};
        values << partyContacts(p, frame::cleanText);
        values << (p.discontinue ? 1 : 0) << frame::joinedText(p.remarks) << partyDate(p.hireDate)
               << p.showIn;
        // With doctorShare off, the stored percent and visit account are left as they are, not
        // cleared.
        if (p.doctorShare) {
            sql += QStringLiteral(", DrPercent = ?, DrVisitAccount = ?");
            values << p.drPercent << partyNullIfZero(p.drVisitAccount);
        }
        // The condition comes after the optional columns, so partyId must be the last value bound.
        sql += QStringLiteral(" WHERE PartyID = ?");
        values << partyId;
        partyRefusingRepeats([&] { c.execute(sql, values); }, kPartyCodeExists, kRepetitionTitle);
        // The account follows the name; nothing else of it changes.
        c.execute(QStringLiteral("UPDATE Accounts SET AccountTitle = ? WHERE AccountNo = "
                                 "(SELECT AccountNo FROM gen_PartiesInfo WHERE PartyID = ?)"),
                  {TitleAsStored(p.title, false), partyId});
    });
}

// Moves the party in the geography alone. Its account number stays, even if the new sector has
// another control account.
void ShiftParty(db::Connection& c, qint64 partyId, qint64 areaId, qint64 sectorId) {
    inPartyTransaction(c, [&] {
        c.execute(
            QStringLiteral("UPDATE gen_PartiesInfo SET AreaID = ?, SectorID = ? WHERE PartyID = ?"),
            {areaId, sectorId, partyId});
    });
}

// An empty text means that neither reason was found. Voucher lines are looked at first, so an
// account with both vouchers and an opening balance gets the voucher message.
QString AccountInUseRefusal(db::Connection& c, qint64 accountNo, const QString& title) {
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails WHERE AccountNo = ?"),
                 {accountNo}, 0)
            .toLongLong() > 0)
        return kAccountInVouchers;
    // Opening rows holding zero don't count; DeleteParty removes them along with the account.
    if (c.scalar(
             QStringLiteral(
                 "SELECT COUNT(*) FROM SessionBalances WHERE AccountNo = ? AND OpeningBal <> 0"),
             {accountNo}, 0)
            .toLongLong() > 0)
        return QStringLiteral("Information.....!  This Party Account (%1 - %2)  Have Some Opening "
                              "Balance. So! Please First "
                              "Delete its Opening Balance from Accounts Opening Balances Form and "
                              "Then Try Again Later..... ")
            .arg(accountNo)
            .arg(title.trimmed());
    return {};
}

// AccountInUseRefusal is not called here, so a caller who wants its answer must ask before
// deleting.
void DeleteParty(db::Connection& c, qint64 partyId) {
    inPartyTransaction(c, [&] {
        // Read first, because the account number can't be found once the party's row is gone.
        const QVariant account = c.scalar(
            QStringLiteral("SELECT AccountNo FROM gen_PartiesInfo WHERE PartyID = ?"), {partyId});
        // The account goes with the party only while no other record names it (a second party
        // on it, a receipt type's income account, an account of the settings): one still named
        // stays, with its openings, for what names it.
        if (!account.isNull() &&
            ledger::AccountNamingRecord(c, account.toLongLong(), ledger::PartyOwner(partyId))
                .isEmpty()) {
            // The openings refer to the account by number, so they go before it and none is left
            // behind.
            c.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = ?"), {account});
            c.execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {account});
        }
        // The party goes in either case, whether its account was deleted, was kept for another
        // record or was NULL.
        c.execute(QStringLiteral("DELETE FROM gen_PartiesInfo WHERE PartyID = ?"), {partyId});
    });
}

// The test for a positive id keeps an unchosen party (0) from matching an unset cash party (also
// 0). The title counts by itself, whatever the id: " net cash sale " is accepted, as blanks at the
// ends and case are ignored.
bool IsCashSaleParty(qint64 partyId, const QString& title, qint64 cashPartyId) {
    return (partyId > 0 && partyId == cashPartyId) ||
           title.trimmed().compare(QLatin1String("NET CASH SALE"), Qt::CaseInsensitive) == 0;
}

} // namespace parties
