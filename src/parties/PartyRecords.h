#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace db {
class Connection;
}

// The party record and the party's own ledger account, kept in step: the number a new party is
// proposed, the checks before a save, the insert of the party with its account and the account's
// opening row, the update that retitles the account, the delete guards and the delete of the
// balances, the account and the party. Every writer of parties (the two party windows, the party
// shifting, the posting classes that open parties) goes through here.
//
// The writes run inside the caller's transaction, or in one of their own when the caller has
// none: the party and its account are written together or not at all. A refusal found inside the
// transaction throws db::SaveRefused (a notice, as the same check before the save shows it).
namespace parties {

// The party kinds, the keys of gen_PartyTypesInfo.
constexpr qint64 kReceivableParties = 1;
constexpr qint64 kPayableParties = 2;

// The refusals, word for word.
extern const QString kPartyCodeExists;       // "Party Code Already Exists"
extern const QString kPartyNameExists;       // on a new party
extern const QString kPartyNameExistsUpdate; // on an update (with its trailing blank)
extern const QString kRepetitionTitle;       // "Repetation Discouraged"
extern const QString kExistingAccountQuestion;
extern const QString kAccountUsedElsewhere;
extern const QString kNoFreeAccountNo;
extern const QString kDrPercentTooHigh;
extern const QString kAccountInVouchers;

// The first number past a control account's range: the control account + 10 to the power of its
// trailing zeros (120000 -> 130000, 121100 -> 121200). Its parties' accounts lie strictly between.
qint64 AccountRangeEnd(qint64 controlAccount);

// The number a new party of the sector is proposed: the highest account under the sector's
// control account + 1, the control account + 1 for the first, whatever those accounts are.
// Nothing (0) without a control account, or when the next number would leave its range.
struct AccountProposal {
    qint64 controlAccount = 0; // the sector's; 0 when it has none
    qint64 accountNo = 0;      // 0: nothing proposed
    bool rangeFull() const { return controlAccount > 0 && accountNo == 0; }
};
AccountProposal ProposeAccountNo(db::Connection& connection, qint64 sectorId);

// Whether any party, of either type, has the code.
bool PartyCodeExists(db::Connection& connection, qint64 partyCode);
// Whether a party other than `exceptPartyId` has the name: compared as stored (see TitleAsStored),
// without regard to case.
bool PartyNameExists(db::Connection& connection, const QString& storedTitle,
                     qint64 exceptPartyId = 0);

// What an account number that a new party is to take already is.
enum class ExistingAccount {
    None,          // no account has it: the party's account is opened with the party
    Attachable,    // a Detail account under the sector's control account that nothing names
    UsedElsewhere, // anything else: the party cannot have it
};
ExistingAccount CheckExistingAccount(db::Connection& connection, qint64 accountNo, qint64 sectorId);

// A party as a window entered it. Texts come as typed; the service stores them trimmed, with line
// breaks (CR LF, LF or CR) treated as a new party's and an update's rules say.
struct PartyEntry {
    qint64 partyCode = 0;
    qint64 accountNo = 0; // written by the insert only
    QString title;
    qint64 areaId = 0;      // 0: none (NULL)
    qint64 sectorId = 0;    // 0: none (NULL)
    qint64 partyTypeId = 0; // 0: none (NULL)
    QString businessType;
    QDate hireDate; // null: NULL
    QString address;
    QString city;
    QString country;
    QString nicNo;
    QString mobilePhone;
    QString email;
    QString homePhone;
    QString remarks;
    bool discontinue = false;
    int showIn = 0;
    // A payable party's share and visit account, written only when `doctorShare` is set.
    bool doctorShare = false;
    double drPercent = 0;
    qint64 drVisitAccount = 0; // 0: none (NULL)
};

// The name as the insert (`adding`) or the update stores it: trimmed; a line break becomes one
// blank in a new party's name and goes in an update's.
QString TitleAsStored(const QString& typed, bool adding);

// Writes a new party and returns its PartyID. Under the lock of the party codes the code is
// checked again (kPartyCodeExists); the account is opened (Detail, level 3, read-only, through
// the system only, the control account's type, "Auto Generate Party Account") with its zero
// opening row in `sessionId`, or, when `attachExisting` and the account may be the party's, left
// as it is. An account that appeared meanwhile or may not be the party's: kAccountUsedElsewhere.
qint64 InsertParty(db::Connection& connection, const PartyEntry& party, bool attachExisting,
                   qint64 sessionId);
// Rewrites the party (never its AccountNo) and gives its account the party's name.
void UpdateParty(db::Connection& connection, qint64 partyId, const PartyEntry& party);

// Moves the party to another area and sector: those two columns alone. Its code, its account
// and the account's parent stay, so its history is reported under the new sector.
void ShiftParty(db::Connection& connection, qint64 partyId, qint64 areaId, qint64 sectorId);

// Why the party's account keeps the party from being deleted, in order: voucher lines on it,
// then an opening balance other than 0 in any session (naming the number and the trimmed
// `title`); empty when neither. The documents that refer to the party are the delete guard's
// (CheckReferences), asked before; both are asked again inside the delete's transaction.
QString AccountInUseRefusal(db::Connection& connection, qint64 accountNo, const QString& title);
// Deletes the party, and with it its account and the account's opening rows of every session,
// unless another record names the account (ledger::AccountNamingRecord): such an account stays.
void DeleteParty(db::Connection& connection, qint64 partyId);

// The walk-in cash party, kept from edit and delete: the party the settings name
// (`cashPartyId`), or any party named "NET CASH SALE" (trimmed, in any case).
bool IsCashSaleParty(qint64 partyId, const QString& title, qint64 cashPartyId);

} // namespace parties
