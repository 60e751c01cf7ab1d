#include "parties/frm_PartyTypeInfo.h"

#include "blocks/CodeBlock.h"
#include "frame/FieldTable.h"
#include "frame/SaveChecks.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/AccountReferences.h"
#include "ledger/Lookups.h"
#include "ledger/OpenAccount.h"
#include "parties/PartyRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>

namespace {

const QString kNoParentAccount =
    QStringLiteral("Please Select a Proper Parent Account for This Party Type....");
const QString kNoTypeAccount =
    QStringLiteral("Please Select a Proper Account No for This Party Type....");
const QString kSavingValidation = QStringLiteral("Saving Validation");
const QString kTypeDeleteTitle = QStringLiteral("Delete Confirmation");

MasterDataForm::Options partyTypeOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_PartyTypesInfo");
    // A new type's account opens in the current session.
    o.newRecordsInSession = true;
    o.keyColumn = QStringLiteral("PartyTypeID");
    // No menu item opens the window: every button follows the mode alone.
    o.master.list = {{QStringLiteral("PartyTypeID"), QStringLiteral("ID")},
                     {QStringLiteral("PartyTypeTitle"), QStringLiteral("Party Type Title"), 3700},
                     {QStringLiteral("Remarks"), QStringLiteral("Remarks")}};
    // Its delete checks are its own.
    o.checkReferences = false;
    o.master.saveScroll = {6, 5};
    o.cancelReloadsCombos = true;
    return o;
}

// The number a new type's account under `root` is proposed: the root's next General child, even
// where the step lands past the root's range on an account that exists (100 with child 190 gives
// 200): the save then asks whether the type takes that account. 0 proposes nothing.
qint64 proposedTypeAccount(db::Connection& c, qint64 root) {
    return ledger::GetNextChildAccountNo(c, root);
}

// Whether an existing account may become a new type's: one that no other type has as its
// account, since a type renames and deletes its own account.
bool typeAccountAttachable(db::Connection& c, qint64 accountNo, qint64 exceptTypeId) {
    return c.scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM gen_PartyTypesInfo WHERE AssociatedAccouunt = ? AND "
                        "PartyTypeID <> ?"),
                    {accountNo, exceptTypeId}, 0)
               .toLongLong() == 0;
}

// The type's own account: the one it names when that lies under the type's root. An account the
// type was given from elsewhere in the chart (a root the proposal landed on) is only named by it:
// the type's rename and delete leave it as it is. 0 when the type has no account of its own.
qint64 ownTypeAccount(db::Connection& c, qint64 typeId) {
    return c
        .scalar(QStringLiteral(
                    "SELECT a.AccountNo FROM gen_PartyTypesInfo t JOIN Accounts a ON a.AccountNo = "
                    "t.AssociatedAccouunt AND a.ParentAccount = t.ParentAccount WHERE "
                    "t.PartyTypeID = ? AND t.ParentAccount > 0"),
                {typeId}, 0)
        .toLongLong();
}

} // namespace

frm_PartyTypeInfo::frm_PartyTypeInfo(QWidget* parent) : MasterDataForm(partyTypeOptions(), parent) {
    setObjectName(QStringLiteral("frm_PartyTypeInfo"));
    setWindowTitle(QStringLiteral("Party Types Information"));
    // The root: a heading of the chart (a General account without a parent), the first chosen,
    // picked for a new type only; a root no longer listed shows its title without a choice. The
    // parent checks come first, the account number after the title (saveChecks).
    root_ = new blocks::CodeBlock(this,
                                  blocks::ChartRoots({.box = "txt_ParentAccountNo",
                                                      .combo = "dbc_AccountTitle",
                                                      .column = QStringLiteral("ParentAccount")}));
    dbc_AccountTitle = root_->combo();
    txt_ParentAccountNo = root_->box();
    using frame::FieldKind;
    using frame::Input;
    setFields({{QStringLiteral("ParentAccount"), txt_ParentAccountNo, FieldKind::OptionalNumber}});
    declare({{.input = Input::Number,
              .name = "txt_AccountNo",
              .into = &txt_AccountNo,
              .length = 10,
              .column = "AssociatedAccouunt",
              .caption = "Account No :",
              .label = "lbl_AccountNo",
              .save = FieldKind::OptionalNumber,
              .role = frame::Role::Locked},
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = {.beside = true},
              .role = frame::Role::Locked},
             {.name = "txt_Name",
              .into = &txt_Name,
              .length = 50,
              .column = "PartyTypeTitle",
              .caption = "Party Type Title :",
              .label = "lbl_ComponentName",
              .required = " Please Enter The Party Type Title ",
              .unique = "Party Type Title Already Exists"},
             {.name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .label = "lbl_Remarks",
              .saveOnEnter = true}});
    for (QLineEdit* box : {txt_ParentAccountNo, txt_AccountNo})
        box->setMaximumWidth(110);
    QList<frame::Row> rows{
        {{QStringLiteral("Parent A/c :"), dbc_AccountTitle}, {txt_ParentAccountNo}}};
    rows << declaredRows();
    describe({.heading = QStringLiteral("Party Types Information"),
              .rows = rows,
              .focus = {.afterNew = dbc_AccountTitle, .afterEdit = txt_Name}});

    // Typing the root's number chooses its root but proposes nothing; a choice in the combo
    // proposes the type's account.
    connect(dbc_AccountTitle, &ui::DataCombo::choiceChanged, this, &frm_PartyTypeInfo::rootChosen);

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium2"));
    resize(520, 470);
}

qint64 frm_PartyTypeInfo::accountNo() const {
    return ui::leadingWhole(txt_AccountNo->text());
}
qint64 frm_PartyTypeInfo::rootNo() const {
    return ui::leadingWhole(txt_ParentAccountNo->text());
}

db::Statement frm_PartyTypeInfo::baseStatement() const {
    return db::Statement(QStringLiteral(
        "SELECT PartyTypeID, PartyTypeTitle, Remarks, Discontinue, AssociatedAccouunt, "
        "ParentAccount FROM gen_PartyTypesInfo WHERE Discontinue = 0"));
}

void frm_PartyTypeInfo::rootChosen() {
    // Only the user's own choice while entering proposes a number.
    if (FormMode() == ModeBrowse || !dbc_AccountTitle->hasFocus())
        return;
    if (!dbc_AccountTitle->hasChoice()) {
        txt_AccountNo->clear();
        return;
    }
    guarded(QStringLiteral("reading the account"), [this] {
        // The root's number is the code pair's to write.
        txt_AccountNo->setText(
            QString::number(proposedTypeAccount(db::current(), dbc_AccountTitle->boundId())));
    });
}

QList<frame::Check> frm_PartyTypeInfo::saveChecks() {
    // An update changes the title and remarks alone: the parent and the account stay as Edit
    // found them, so the parent checks would guard nothing it writes and would only keep a type
    // whose root is no longer listed from being renamed.
    if (FormMode() != ModeNew)
        return {frame::Check::RequiredFields};
    const qint64 account = accountNo();
    // A repeated title is refused before the question on the account is asked (and again under
    // the save's lock).
    return {{rootNo() > 0, kNoParentAccount, txt_ParentAccountNo, kSavingValidation},
            {dbc_AccountTitle->hasChoice(), kNoParentAccount, dbc_AccountTitle, kSavingValidation},
            frame::Check::RequiredFields,
            {account > 0, kNoTypeAccount, txt_ParentAccountNo, kSavingValidation},
            frame::Check::UniqueValues,
            frame::Check::step([this, account] {
                // An account that exists already: asked now, before the save's transaction opens.
                db::Connection& c = db::current();
                attachExisting_ = false;
                if (!ledger::AccountNumberTaken(c, account))
                    return true;
                if (!ui::msgQuestion(parties::kExistingAccountQuestion, QString(), this,
                                     ui::MessageIcon::Question))
                    return false;
                if (!typeAccountAttachable(c, account, 0))
                    return frame::refuseSave(kNoTypeAccount, txt_ParentAccountNo,
                                             kSavingValidation);
                attachExisting_ = true;
                return true;
            })};
}

void frm_PartyTypeInfo::afterWrite(db::Connection& c, qint64 key, bool adding) {
    if (!adding)
        return;
    const qint64 account = accountNo();
    const qint64 root = dbc_AccountTitle->boundId();
    if (attachExisting_) {
        // Another workstation may have given the account to its own type meanwhile.
        if (!typeAccountAttachable(c, account, key))
            throw db::SaveRefused(kNoTypeAccount, kSavingValidation, true);
        return;
    }
    // An account opened by another workstation since the question was asked is refused.
    ledger::OpenAccount(c,
                        ledger::OwnedAccount(ledger::OwnedKind::Heading, account,
                                             frame::cleanText(txt_Name->text()), root,
                                             QStringLiteral("Auto Generate Party Type Account")),
                        gCurrentSessionID,
                        db::SaveRefused(kNoTypeAccount, kSavingValidation, true));
}

void frm_PartyTypeInfo::updateRecord(db::Connection& c, qint64 key) {
    MasterDataForm::updateRecord(c, key);
    // The type's own account follows its title.
    if (const qint64 own = ownTypeAccount(c, key); own > 0)
        c.execute(QStringLiteral("UPDATE Accounts SET AccountTitle = ? WHERE AccountNo = ?"),
                  {frame::cleanText(txt_Name->text()), own});
}

frame::DeleteGuardResult frm_PartyTypeInfo::deleteGuard(db::Connection& c, qint64 key) {
    if (key == parties::kReceivableParties || key == parties::kPayableParties)
        return frame::DeleteRefusal{
            QStringLiteral("This Party Type is Used By the System, So it Can't Be Deleted..."),
            kTypeDeleteTitle};
    if (frame::DeleteGuardResult r = MasterDataForm::deleteGuard(c, key))
        return r;
    if (frame::DeleteGuardResult r = frame::UsedInRefusal(
            c, QStringLiteral("gen_PartiesInfo"), QStringLiteral("PartyTypeID"), key,
            QStringLiteral("This Party Type is Used in Parties Information...")))
        return r;
    // Only an account the delete takes along has children to ask about: a type without an account
    // of its own deletes no account.
    const qint64 own = ownTypeAccount(c, key);
    if (own <= 0)
        return std::nullopt;
    return frame::UsedInRefusal(
        c, QStringLiteral("Accounts"), QStringLiteral("ParentAccount"), own,
        QStringLiteral("Sorry... This Account No Has Detail Accounts, So it Can't Be Deleted..."));
}

void frm_PartyTypeInfo::deleteRecord(db::Connection& c, qint64 key) {
    // The type's own heading goes with it only while no other record names it.
    const qint64 own = ownTypeAccount(c, key);
    if (own > 0 &&
        ledger::AccountNamingRecord(c, own, {"gen_PartyTypesInfo", "PartyTypeID", key}).isEmpty()) {
        c.execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = ?"), {own});
        c.execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {own});
    }
    MasterDataForm::deleteRecord(c, key);
}
