#include "parties/PartyWindow.h"

#include "frame/DeleteGuard.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "ledger/AccountReferences.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"
#include "search/frm_SearchWindowProducts.h"
#include "search/mod_Search.h"

#include <QComboBox>
#include <QLineEdit>

namespace parties {

const PartyKind kReceivableKind{kReceivableParties,
                                "frm_PartiesInfo",
                                "mnuAccReceiveables",
                                "Account Receiveables Information",
                                "formGraphicsLarge2",
                                900,
                                false,
                                true};
const PartyKind kPayableKind{kPayableParties,
                             "frm_PayablesInfo",
                             "mnuAccPayables",
                             "Account Payables Information",
                             "reportGraphics",
                             1000,
                             true,
                             false};

namespace {

// What a new party's boxes start with: the default city and country, the identity card's
// district prefix of that city, the mobile prefix and the at sign of an address still to type.
constexpr const char* kPartyCity = "Kavrel";
constexpr const char* kPartyCountry = "Pakistan";
constexpr const char* kPartyIdentityCard = "71953";
constexpr const char* kPartyMobile = "0300";
constexpr const char* kPartyEmail = "@";

const QString kSaveValidation = QStringLiteral("Save Validation");

// The sectors whose control account lies in the branch of the window's party type come first,
// each group by title: the sector proposed for a new party is one of its kind (a supplier's
// account is never opened under the receivables).
QString sectorsOfKindFirst(const PartyKind& kind) {
    return QStringLiteral(
               " ORDER BY CASE WHEN AssociatedAccouunt IN (SELECT a.AccountNo FROM Accounts a "
               "INNER JOIN gen_PartyTypesInfo t ON t.ParentAccount = a.ParentAccount "
               "WHERE t.PartyTypeID = %1) THEN 0 ELSE 1 END, SectorTitle")
        .arg(kind.partyTypeId);
}

MasterDataForm::Options partyOptions(const PartyKind& kind) {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_PartiesInfo");
    // A new party's account opens in the current session.
    o.newRecordsInSession = true;
    o.keyColumn = QStringLiteral("PartyID");
    o.menuKey = QString::fromLatin1(kind.menuKey);
    o.navigationButtons = true;
    o.searchButton = true;
    o.prerequisites = {
        {QStringLiteral("gen_RegionInfo"),
         QStringLiteral("No Region is Defined. Please First Make At least One Region.")},
        {QStringLiteral("gen_AreaInfo"),
         QStringLiteral("No Area is Defined. Please First Make At least One Area.")}};
    o.master.list = {
        {QStringLiteral("PartyID"), QStringLiteral("Code")},
        {QStringLiteral("PartyCode"), QStringLiteral("A/c #"), kind.codeColumnWidth, 4},
        {QStringLiteral("PartyTitle"), QStringLiteral("Party Name"), 3600}};
    o.master.listOrder = QStringLiteral("PartyTitle");
    // The cash sale party is refused before the documents that refer to a party are asked.
    o.checkReferences = false;
    return o;
}

} // namespace

PartyWindow::PartyWindow(const PartyKind& kind, QWidget* parent)
    : MasterDataForm(partyOptions(kind), parent), kind_(kind), search_(this) {
    setObjectName(QString::fromLatin1(kind.windowName));
    setWindowTitle(QLatin1Char(' ') + QString::fromLatin1(kind.caption));

    // The party and its place on the left, how to reach it on the right; Enter never starts a
    // new line in the address or the remarks. The type, area and sector are the filter of what is
    // browsed: clearing keeps them (the window's own party type chosen; the first area, then the
    // first of its sectors). Checked in the order declared; the writes are the party service's.
    using frame::Input;
    using frame::Lookup;
    using frame::Role;
    const auto text = [](const char* name, int length, const char* column, const char* caption,
                         const char* cleared) {
        return frame::FieldSpec{.name = name,
                                .length = length,
                                .column = column,
                                .caption = caption,
                                .cell = {.group = 1},
                                .save = frame::FieldKind::Text,
                                .cleared = cleared};
    };
    QList<frame::FieldSpec> fields{
        {.name = "txt_Code",
         .into = &txt_Code,
         .length = 8,
         .column = "PartyCode",
         .caption = "Party Code*",
         .cell = {.row = 4},
         .required = " Please Enter The Party Code ",
         .save = frame::FieldKind::Number,
         .role = Role::ShowOnly},
        {.name = "txt_AccountNo",
         .into = &txt_AccountNo,
         .length = 8,
         .column = "AccountNo",
         .caption = "A/c No :",
         .cell = {.row = 4},
         .required = " Please Enter The Party Account ",
         .save = frame::FieldKind::Number,
         .role = Role::ShowOnly},
        {.name = "txt_Title",
         .into = &txt_Title,
         .length = 100,
         .column = "PartyTitle",
         .caption = "Party Name*",
         .cell = {.row = 5},
         .required = " Please Enter The Party Name ",
         .save = frame::FieldKind::Text},
        {.input = Input::Lookup,
         .name = "dbc_Area",
         .into = &dbc_Area,
         .column = "AreaID",
         .caption = "Area Title :",
         .cell = {.row = 1},
         .enterTo = "dbc_Sector",
         .required = " Please Select a Valid Area  ",
         .kept = true,
         .lookup = {.entry = Lookup::Areas}},
        {.input = Input::Lookup,
         .name = "dbc_Sector",
         .into = &dbc_Sector,
         .column = "SectorID",
         .caption = "Sector Title :",
         .cell = {.row = 2},
         .required = " Please Select a Valid Sector ",
         .kept = true,
         .lookup = {.entry = Lookup::Sectors, .order = sectorsOfKindFirst(kind)},
         .follows = {.parent = "dbc_Area", .column = "AreaID"}},
        {.input = Input::Lookup,
         .name = "dbc_PartyType",
         .into = &dbc_PartyType,
         .column = "PartyTypeID",
         .caption = "Party Type :",
         .cell = {.row = 0},
         .required = " Please Select a Valid Party Type ",
         .role = Role::ShowOnly,
         .kept = true,
         .lookup = {.entry = Lookup::PartyTypes,
                    .where = {{QStringLiteral("PartyTypeID"), kind.partyTypeId}}}},
        // Enter goes from Show In to the name a clerk types next; Discontinue, between them in
        // the tab order, is ticked by Tab or a click.
        {.input = Input::List,
         .name = "Cbo_ShowIn",
         .column = "ShowIn",
         .caption = "Show In :",
         .cell = {.row = 3},
         .enterTo = "txt_Title",
         .items = {"BOTH", "PURCHASE", "SALES"}},
        {.input = Input::Check,
         .name = "chk_discontinue",
         .column = "Discontinue",
         .caption = "Discontinue",
         .cell = {.row = 4}},
        {.input = Input::Remarks,
         .name = "txt_Address",
         .length = 150,
         .column = "Address",
         .caption = "Address :",
         .enterTo = "dtp_Date",
         .save = frame::FieldKind::Text,
         .lines = 2},
        {.input = Input::Date, .name = "dtp_Date", .into = &dtp_Date, .caption = "Join Date :"},
        {.input = Input::List,
         .name = "dbc_Business",
         .into = &dbc_Business,
         .length = 100,
         .column = "BusinessType",
         .caption = "Business :",
         .editable = true},
        text("txt_Mobile", 20, "MobilePhone", "Mobile No :", kPartyMobile),
        text("txt_City", 50, "City", "Cit&y :", kPartyCity),
        text("txt_Phone", 20, "HomePhone", "Home Phone :", ""),
        text("txt_Country", 50, "Country", "Country :", kPartyCountry),
        text("txt_NICNo", 20, "NICNO", "NIC No :", kPartyIdentityCard),
        text("txt_Email", 30, "Email", "Email Add :", kPartyEmail)};
    if (kind.doctorShare)
        fields << frame::FieldSpec{.input = Input::Amount,
                                   .name = "txt_DrPercent",
                                   .into = &txt_DrPercent,
                                   .length = 20,
                                   .column = "DrPercent",
                                   .caption = "Dr. Percent :",
                                   .cell = {.group = 1},
                                   .decimals = -1}
               // A visit account no longer listed shows as none; unless the user chooses another it
               // stays. It is optional: Enter passes it while it is blank.
               << frame::FieldSpec{.input = Input::Lookup,
                                   .name = "dbc_VisitAccount",
                                   .column = "DrVisitAccount",
                                   .caption = "Dr. Visit A/c :",
                                   .cell = {.group = 1},
                                   .lookup = {.entry = Lookup::DetailAccounts},
                                   .keepsUnlisted = true,
                                   .optional = true};
    fields << frame::FieldSpec{.input = Input::Remarks,
                               .name = "txt_Notes",
                               .length = 100,
                               .column = "Remarks",
                               .caption = "Remarks :",
                               .cell = {.group = 1},
                               .saveOnEnter = true,
                               .save = frame::FieldKind::Text,
                               .lines = 2};
    declare(fields);
    describe({.heading = QString::fromLatin1(kind.caption),
              .focus = {.afterNew = dbc_Sector, .afterEdit = txt_Title}});

    connect(dbc_Sector, &ui::DataCombo::choiceChanged, this, &PartyWindow::sectorChosen);
    connect(txt_AccountNo, &QLineEdit::textChanged, txt_Code, &QLineEdit::setText);
    frame::setDesktopBackground(this, QString::fromLatin1(kind.background));
    resize(860, 680);
}

// ---- what is browsed
// ------------------------------------------------------------------------------

db::Statement PartyWindow::filtered(const QString& select, bool activeOnly) const {
    db::Statement s(select);
    QStringList where;
    if (activeOnly)
        where << QStringLiteral("Discontinue = 0");
    // A combo without a choice does not restrict what is browsed.
    const std::pair<ui::DataCombo*, const char*> choices[] = {
        {dbc_PartyType, "PartyTypeID"}, {dbc_Area, "AreaID"}, {dbc_Sector, "SectorID"}};
    QVariantList params;
    for (const auto& [combo, column] : choices) {
        if (!combo->hasChoice())
            continue;
        where << QString::fromLatin1(column) + QStringLiteral(" = ?");
        params << combo->boundId();
    }
    if (!where.isEmpty())
        s.add(QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")), params);
    return s;
}

db::Statement PartyWindow::baseStatement() const {
    // Discontinued payable parties are still reached by the moves; receivable ones never.
    return filtered(QStringLiteral("SELECT * FROM gen_PartiesInfo"), !kind_.doctorShare);
}

db::Statement PartyWindow::listStatement() const {
    db::Statement s =
        filtered(QStringLiteral("SELECT PartyID, PartyCode, PartyTitle FROM vw_PartiesInfo"), true);
    s.add(QStringLiteral(" ORDER BY PartyTitle"), {});
    return s;
}

void PartyWindow::fillCombos() {
    // Filled again when the user comes back: what the box holds stays.
    const QString held = dbc_Business->currentText();
    dbc_Business->clear();
    db::RecordSet business =
        db::current().query(QStringLiteral("SELECT DISTINCT BusinessType FROM gen_PartiesInfo "
                                           "WHERE BusinessType IS NOT NULL AND BusinessType <> '' "
                                           "ORDER BY BusinessType"));
    for (business.moveFirst(); !business.eof(); business.moveNext())
        dbc_Business->addItem(business.value(0).toString());
    dbc_Business->setCurrentIndex(-1);
    if (loaded())
        dbc_Business->setEditText(held);
}

void PartyWindow::sectorChosen() {
    // A sector chosen (by the user, or the first of an area chosen) is what is browsed.
    if (!loaded())
        return;
    if (FormMode() == ModeBrowse)
        guarded(QStringLiteral("reading the records"), [this] { browseNewest(); });
    else if (FormMode() == ModeNew)
        guarded(QStringLiteral("reading the account"), [this] { propose(); });
    // An edited party keeps its code and its account whatever sector it moves to.
}

void PartyWindow::propose() {
    const AccountProposal p = ProposeAccountNo(db::current(), dbc_Sector->boundId());
    txt_AccountNo->setText(p.accountNo > 0 ? QString::number(p.accountNo) : QString());
}

// ---- showing and entering
// ----------------------------------------------------------------------------

void PartyWindow::showRecord(const db::RecordSet& record) {
    const QVariant hired = record.value(QStringLiteral("HireDate"));
    if (!hired.isNull())
        dtp_Date->setDate(db::toDate(hired));
}

void PartyWindow::clearRecord() {
    dtp_Date->setDate(gDailyDate);
}

void PartyWindow::enableFields(bool enabled) {
    // The area is the browse filter alone; the sector also places the party entered.
    dbc_Area->setEnabled(!enabled);
    dbc_Sector->setEnabled(true);
    dtp_Date->setEnabled(enabled);
}

void PartyWindow::startNew() {
    if (dbc_Sector->hasChoice())
        propose();
}

bool PartyWindow::cashParty() const {
    return kind_.protectCashParty && IsCashSaleParty(currentKey(), txt_Title->text(), gCashPartyID);
}

bool PartyWindow::refuseEdit() {
    if (!cashParty())
        return false;
    ui::msgInformation(QStringLiteral("Can Not Edit the NET CASH SALE PARTY."),
                       QStringLiteral("Edit Validation"));
    return true;
}

// ---- saving
// ---------------------------------------------------------------------------------------------

QList<frame::Check> PartyWindow::saveChecks() {
    db::Connection& c = db::current();
    const bool adding = FormMode() == ModeNew;
    using frame::Check;
    return {// A sector whose control account has no free number left proposes none: say so.
            {[=, this, &c] {
                 return !adding || !txt_Code->text().trimmed().isEmpty() ||
                        !dbc_Sector->hasChoice() ||
                        !ProposeAccountNo(c, dbc_Sector->boundId()).rangeFull();
             },
             kNoFreeAccountNo, nullptr, kSaveValidation},
            Check::RequiredFields,
            {!txt_DrPercent || txt_DrPercent->value() <= 100, kDrPercentTooHigh, txt_DrPercent,
             kSaveValidation},
            {[=, this, &c] {
                 return !adding || !PartyCodeExists(c, ui::leadingWhole(txt_Code->text()));
             },
             kPartyCodeExists, nullptr, kRepetitionTitle},
            {[=, this, &c] {
                 return !PartyNameExists(c, TitleAsStored(txt_Title->text(), adding),
                                         adding ? 0 : currentKey());
             },
             adding ? kPartyNameExists : kPartyNameExistsUpdate, txt_Title, kRepetitionTitle},
            Check::step([=, this, &c] {
                // A number some account has already: asked now, before the save's transaction
                // opens.
                attachExisting_ = false;
                if (!adding)
                    return true;
                switch (CheckExistingAccount(c, ui::leadingWhole(txt_AccountNo->text()),
                                             dbc_Sector->boundId())) {
                case ExistingAccount::None:
                    return true;
                case ExistingAccount::UsedElsewhere:
                    ui::msgInformation(kAccountUsedElsewhere);
                    return false;
                case ExistingAccount::Attachable:
                    attachExisting_ =
                        ui::msgQuestion(kExistingAccountQuestion, QString(), this,
                                        ui::MessageIcon::Question, ui::MessageAnswer::Yes);
                    return attachExisting_;
                }
                return false;
            })};
}

PartyEntry PartyWindow::entry() const {
    // The fields as the pattern reads them; the party service cleans and stores them its own way.
    const QVariantMap v = fieldValues();
    const auto text = [&v](const char* column) {
        return v.value(QLatin1String(column)).toString();
    };
    const auto key = [&v](const char* column) {
        return v.value(QLatin1String(column)).toLongLong();
    };
    PartyEntry p;
    p.partyCode = key("PartyCode");
    p.accountNo = key("AccountNo");
    p.title = text("PartyTitle");
    p.areaId = key("AreaID");
    p.sectorId = key("SectorID");
    p.partyTypeId = key("PartyTypeID");
    p.businessType = text("BusinessType");
    p.hireDate = dtp_Date->date();
    p.address = text("Address");
    p.city = text("City");
    p.country = text("Country");
    p.nicNo = text("NICNO");
    p.mobilePhone = text("MobilePhone");
    p.email = text("Email");
    p.homePhone = text("HomePhone");
    p.remarks = text("Remarks");
    p.discontinue = key("Discontinue") != 0;
    p.showIn = int(key("ShowIn"));
    if (kind_.doctorShare) {
        p.doctorShare = true;
        p.drPercent = v.value(QStringLiteral("DrPercent")).toDouble();
        p.drVisitAccount = key("DrVisitAccount");
    }
    return p;
}

qint64 PartyWindow::insertRecord(db::Connection& c) {
    PartyEntry p = entry();
    // A new party takes only a line of business some party has already.
    if (dbc_Business->findText(dbc_Business->currentText(), Qt::MatchFixedString) < 0)
        p.businessType.clear();
    return InsertParty(c, p, attachExisting_, gCurrentSessionID);
}

void PartyWindow::updateRecord(db::Connection& c, qint64 key) {
    UpdateParty(c, key, entry());
}

// ---- deleting
// ---------------------------------------------------------------------------------------------

void PartyWindow::lockBeforeRecord(db::Connection& c, qint64 key) {
    ledger::LockOwnedAccount(c, ledger::PartyOwner(key));
}

frame::DeleteGuardResult PartyWindow::deleteGuard(db::Connection& c, qint64 key) {
    if (cashParty())
        return frame::DeleteRefusal{QStringLiteral("Can Not Deltete the NET CASH SALE PARTY."),
                                    QStringLiteral("Delete Validation"), true};
    if (frame::DeleteGuardResult r = frame::ReferencesRefusal(c, QStringLiteral("gen_PartiesInfo"),
                                                              QStringLiteral("PartyID"), key))
        return r;
    // The party's account as stored, counted on the delete's connection.
    const db::RecordSet stored = c.query(
        QStringLiteral("SELECT AccountNo, PartyTitle FROM gen_PartiesInfo WHERE PartyID = ?"),
        {key});
    if (stored.isEmpty() || stored.isNull(QStringLiteral("AccountNo")))
        return std::nullopt;
    const QString refusal = AccountInUseRefusal(c, stored.integer(QStringLiteral("AccountNo")),
                                                stored.text(QStringLiteral("PartyTitle")));
    if (refusal.isEmpty())
        return std::nullopt;
    return frame::DeleteRefusal{refusal, frame::deleteRefusalTitle()};
}

void PartyWindow::deleteRecord(db::Connection& c, qint64 key) {
    DeleteParty(c, key);
}

// ---- the search window
// -------------------------------------------------------------------------------------

void PartyWindow::openSearch() {
    search_.open<search::frm_SearchWindowProducts>(kind_.doctorShare ? 2 : 1);
}

std::optional<qint64> PartyWindow::takeSearchAnswer() {
    if (const std::optional<qint32> id = search_.takeSelectedId())
        return *id;
    return std::nullopt;
}

} // namespace parties
