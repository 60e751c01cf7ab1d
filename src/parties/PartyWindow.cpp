#include "parties/PartyWindow.h"

#include "frame/DeleteGuard.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/frm_SearchWindowProducts.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace parties {

const PartyKind kReceivableKind{kReceivableParties, "frm_PartiesInfo", "mnuAccReceiveables",
                                "Account Receiveables Information", "formGraphicsLarge2", 900, false, true};
const PartyKind kPayableKind{kPayableParties, "frm_PayablesInfo", "mnuAccPayables", "Account Payables Information",
                             "reportGraphics", 1000, true, false};

namespace {

// What a new party's boxes start with: the default city and country, the identity card's
// district prefix of that city, the mobile prefix and the at sign of an address still to type.
constexpr const char* kPartyCity = "Kavrel";
constexpr const char* kPartyCountry = "Pakistan";
constexpr const char* kPartyIdentityCard = "71953";
constexpr const char* kPartyMobile = "0300";
constexpr const char* kPartyEmail = "@";

const QString kSaveValidation = QStringLiteral("Save Validation");

MasterDataForm::Options partyOptions(const PartyKind& kind) {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_PartiesInfo");
    o.keyColumn = QStringLiteral("PartyID");
    o.menuKey = QString::fromLatin1(kind.menuKey);
    o.navigationButtons = true;
    o.searchButton = true;
    o.prerequisites = {{QStringLiteral("gen_RegionInfo"),
                        QStringLiteral("No Region is Defined. Please First Make At least One Region.")},
                       {QStringLiteral("gen_AreaInfo"),
                        QStringLiteral("No Area is Defined. Please First Make At least One Area.")}};
    o.master.list = {{QStringLiteral("PartyID"), QStringLiteral("Code")},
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

    using frame::Lookup;
    dbc_PartyType = ui::make<ui::DataCombo>(this, "dbc_PartyType");
    // The window's own party type, chosen.
    lookUp(dbc_PartyType, {.entry = Lookup::PartyTypes, .where = {{QStringLiteral("PartyTypeID"), kind.partyTypeId}}});
    // The first area chosen, then the first of its sectors: the sector chosen is what is browsed.
    dbc_Area = ui::make<ui::DataCombo>(this, "dbc_Area");
    lookUp(dbc_Area, {.entry = Lookup::Areas});
    dbc_Sector = ui::make<ui::DataCombo>(this, "dbc_Sector");
    lookUp(dbc_Sector, {.entry = Lookup::Sectors}).follows(dbc_Area, QStringLiteral("AreaID"));
    Cbo_ShowIn = ui::make<QComboBox>(this, "Cbo_ShowIn");
    Cbo_ShowIn->addItems({QStringLiteral("BOTH"), QStringLiteral("PURCHASE"), QStringLiteral("SALES")});
    txt_Code = ui::makeLine(this, "txt_Code", 8);
    txt_AccountNo = ui::makeLine(this, "txt_AccountNo", 8);
    chk_discontinue = ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));
    txt_Title = ui::makeLine(this, "txt_Title", 100);
    txt_Address = ui::makeRemarks(this, "txt_Address", 150, 46);
    dtp_Date = ui::make<ui::DateBox>(this, "dtp_Date");
    dbc_Business = ui::make<QComboBox>(this, "dbc_Business");
    dbc_Business->setEditable(true);
    dbc_Business->setInsertPolicy(QComboBox::NoInsert);
    dbc_Business->lineEdit()->setMaxLength(100);
    txt_Mobile = ui::makeLine(this, "txt_Mobile", 20);
    txt_City = ui::makeLine(this, "txt_City", 50);
    txt_Phone = ui::makeLine(this, "txt_Phone", 20);
    txt_Country = ui::makeLine(this, "txt_Country", 50);
    txt_NICNo = ui::makeLine(this, "txt_NICNo", 20);
    txt_Email = ui::makeLine(this, "txt_Email", 30);
    if (kind.doctorShare) {
        txt_DrPercent = ui::makeLine(this, "txt_DrPercent", 20);
        ui::NumericKeyFilter(txt_DrPercent);
        dbc_VisitAccount = ui::make<ui::DataCombo>(this, "dbc_VisitAccount");
        lookUp(dbc_VisitAccount, {.entry = Lookup::DetailAccounts});
    }
    txt_Notes = ui::makeRemarks(this, "txt_Notes", 100, 46);

    // The party and its place on the left, how to reach it on the right; Enter never starts a
    // new line in the address or the remarks.
    using frame::Cell;
    QList<frame::Row> right{{{"Mobile No :", txt_Mobile}}, {{"Ci&ty :", txt_City}},   {{"Home Phone :", txt_Phone}},
                            {{"Country :", txt_Country}},  {{"NIC No :", txt_NICNo}}, {{"Email Add :", txt_Email}}};
    if (kind.doctorShare)
        right += QList<frame::Row>{{{"Dr. Percent :", txt_DrPercent}}, {{"Dr. Visit A/c :", dbc_VisitAccount}}};
    right << frame::Row{Cell("Remarks :", txt_Notes).saveOnEnter()};
    describe({.heading = QString::fromLatin1(kind.caption),
              .rows = {{Cell::group({{{"Party Type :", dbc_PartyType}},
                                     {Cell("Area Title :", dbc_Area).enterTo(dbc_Sector)},
                                     {{"Sector Title :", dbc_Sector}},
                                     {{"Show In :", Cbo_ShowIn}},
                                     {{"Party Code*", txt_Code}, {"A/c No :", txt_AccountNo}, {chk_discontinue}},
                                     {{"Party Name*", txt_Title}},
                                     {Cell("Address :", txt_Address).enterTo(dtp_Date)},
                                     {{"Join Date :", dtp_Date}},
                                     {{"Business :", dbc_Business}}}),
                        Cell::group(right)}},
              .focus = {.afterNew = dbc_Sector, .afterEdit = txt_Title}});

    // Listed in the order of the save checks; the writes are the party service's.
    using frame::FieldKind;
    QList<frame::Field> fields{
        {QStringLiteral("PartyCode"), txt_Code, FieldKind::Number, QStringLiteral(" Please Enter The Party Code "), {},
         kSaveValidation, true},
        {QStringLiteral("AccountNo"), txt_AccountNo, FieldKind::Number, QStringLiteral(" Please Enter The Party Account "),
         {}, kSaveValidation, true},
        {QStringLiteral("PartyTitle"), txt_Title, FieldKind::Text, QStringLiteral(" Please Enter The Party Name ")},
        {QStringLiteral("AreaID"), dbc_Area, FieldKind::Lookup, QStringLiteral(" Please Select a Valid Area  ")},
        {QStringLiteral("SectorID"), dbc_Sector, FieldKind::Lookup, QStringLiteral(" Please Select a Valid Sector ")},
        {QStringLiteral("PartyTypeID"), dbc_PartyType, FieldKind::Lookup,
         QStringLiteral(" Please Select a Valid Party Type "), {}, kSaveValidation, true},
        {QStringLiteral("ShowIn"), Cbo_ShowIn, FieldKind::ListIndex},
        {QStringLiteral("Discontinue"), chk_discontinue, FieldKind::Flag},
        {QStringLiteral("BusinessType"), dbc_Business, FieldKind::Text},
        {QStringLiteral("Address"), txt_Address, FieldKind::Text},
        {QStringLiteral("MobilePhone"), txt_Mobile, FieldKind::Text},
        {QStringLiteral("City"), txt_City, FieldKind::Text},
        {QStringLiteral("HomePhone"), txt_Phone, FieldKind::Text},
        {QStringLiteral("Country"), txt_Country, FieldKind::Text},
        {QStringLiteral("NICNO"), txt_NICNo, FieldKind::Text},
        {QStringLiteral("Email"), txt_Email, FieldKind::Text},
        {QStringLiteral("Remarks"), txt_Notes, FieldKind::Text}};
    if (kind.doctorShare)
        fields << frame::Field{QStringLiteral("DrPercent"), txt_DrPercent, FieldKind::Text};
    setFields(fields);
    // The type, area and sector are the filter of what is browsed: clearing keeps them.
    setKeptOnClear({dbc_PartyType, dbc_Area, dbc_Sector});

    connect(dbc_Sector, &ui::DataCombo::choiceChanged, this, &PartyWindow::sectorChosen);
    connect(txt_AccountNo, &QLineEdit::textChanged, txt_Code, &QLineEdit::setText);
    if (dbc_VisitAccount) {
        connect(dbc_VisitAccount, &QComboBox::activated, this, [this] { visitChosen_ = true; });
        search::ConnectSearchList(
            dbc_VisitAccount, [] { search::ShowAccountSearchByTitle(0, {}, false, {}); }, false,
            [this] { visitChosen_ = true; });
    }
    frame::setDesktopBackground(this, QString::fromLatin1(kind.background));
    resize(860, 680);
}

// ---- what is browsed ------------------------------------------------------------------------------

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
    db::Statement s = filtered(QStringLiteral("SELECT PartyID, PartyCode, PartyTitle FROM vw_PartiesInfo"), true);
    s.add(QStringLiteral(" ORDER BY PartyTitle"), {});
    return s;
}

void PartyWindow::fillCombos() {
    // Filled again when the user comes back: what the box holds stays.
    const QString held = dbc_Business->currentText();
    dbc_Business->clear();
    db::RecordSet business = db::current().query(QStringLiteral(
        "SELECT DISTINCT BusinessType FROM gen_PartiesInfo WHERE BusinessType IS NOT NULL AND BusinessType <> '' "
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

// ---- showing and entering ----------------------------------------------------------------------------

void PartyWindow::showRecord(const db::RecordSet& record) {
    const QVariant hired = record.value(QStringLiteral("HireDate"));
    if (!hired.isNull())
        dtp_Date->setDate(db::toDate(hired));
    dbc_Business->setEditText(record.value(QStringLiteral("BusinessType")).toString());
    if (dbc_VisitAccount) {
        shownVisitAccount_ = record.value(QStringLiteral("DrVisitAccount")).toLongLong();
        dbc_VisitAccount->setBoundText(shownVisitAccount_ > 0 ? QString::number(shownVisitAccount_) : QString());
        visitChosen_ = false;
        const QVariant percent = record.value(QStringLiteral("DrPercent"));
        txt_DrPercent->setText(percent.isNull() ? QString() : QString::number(percent.toDouble(), 'g', 15));
    }
}

void PartyWindow::clearRecord() {
    dtp_Date->setDate(gDailyDate);
    dbc_Business->setCurrentIndex(-1);
    dbc_Business->setEditText(QString());
    Cbo_ShowIn->setCurrentIndex(0);
    txt_City->setText(QLatin1String(kPartyCity));
    txt_Country->setText(QLatin1String(kPartyCountry));
    txt_NICNo->setText(QLatin1String(kPartyIdentityCard));
    txt_Mobile->setText(QLatin1String(kPartyMobile));
    txt_Email->setText(QLatin1String(kPartyEmail));
    txt_Phone->clear();
    if (dbc_VisitAccount) {
        dbc_VisitAccount->clearChoice();
        shownVisitAccount_ = 0;
        visitChosen_ = false;
    }
}

void PartyWindow::enableFields(bool enabled) {
    // The area is the browse filter alone; the sector also places the party entered.
    dbc_Area->setEnabled(!enabled);
    dbc_Sector->setEnabled(true);
    dtp_Date->setEnabled(enabled);
    if (dbc_VisitAccount)
        dbc_VisitAccount->setEnabled(enabled);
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
    ui::msgInformation(QStringLiteral("Can Not Edit the NET CASH SALE PARTY."), QStringLiteral("Edit Validation"));
    return true;
}

// ---- saving ---------------------------------------------------------------------------------------------

QList<frame::Check> PartyWindow::saveChecks() {
    db::Connection& c = db::current();
    const bool adding = FormMode() == ModeNew;
    using frame::Check;
    return {// A sector whose control account has no free number left proposes none: say so.
            {[=, this, &c] {
                 return !adding || !txt_Code->text().trimmed().isEmpty() || !dbc_Sector->hasChoice() ||
                        !ProposeAccountNo(c, dbc_Sector->boundId()).rangeFull();
             },
             kNoFreeAccountNo, nullptr, kSaveValidation},
            Check::RequiredFields,
            {!txt_DrPercent || ui::leadingNumber(txt_DrPercent->text()) <= 100, kDrPercentTooHigh, txt_DrPercent,
             kSaveValidation},
            {[=, this, &c] { return !adding || !PartyCodeExists(c, ui::leadingWhole(txt_Code->text())); },
             kPartyCodeExists, nullptr, kRepetitionTitle},
            {[=, this, &c] {
                 return !PartyNameExists(c, TitleAsStored(txt_Title->text(), adding), adding ? 0 : currentKey());
             },
             adding ? kPartyNameExists : kPartyNameExistsUpdate, txt_Title, kRepetitionTitle},
            Check::step([=, this, &c] {
                // A number some account has already: asked now, before the save's transaction opens.
                attachExisting_ = false;
                if (!adding)
                    return true;
                switch (CheckExistingAccount(c, ui::leadingWhole(txt_AccountNo->text()), dbc_Sector->boundId())) {
                case ExistingAccount::None:
                    return true;
                case ExistingAccount::UsedElsewhere:
                    ui::msgInformation(kAccountUsedElsewhere);
                    return false;
                case ExistingAccount::Attachable:
                    attachExisting_ = ui::msgQuestion(kExistingAccountQuestion, QString(), this,
                                                      ui::MessageIcon::Question, ui::MessageAnswer::Yes);
                    return attachExisting_;
                }
                return false;
            })};
}

PartyEntry PartyWindow::entry() const {
    PartyEntry p;
    p.partyCode = ui::leadingWhole(txt_Code->text());
    p.accountNo = ui::leadingWhole(txt_AccountNo->text());
    p.title = txt_Title->text();
    p.areaId = dbc_Area->boundId();
    p.sectorId = dbc_Sector->boundId();
    p.partyTypeId = dbc_PartyType->boundId();
    p.businessType = dbc_Business->currentText();
    p.hireDate = dtp_Date->date();
    p.address = txt_Address->toPlainText();
    p.city = txt_City->text();
    p.country = txt_Country->text();
    p.nicNo = txt_NICNo->text();
    p.mobilePhone = txt_Mobile->text();
    p.email = txt_Email->text();
    p.homePhone = txt_Phone->text();
    p.remarks = txt_Notes->toPlainText();
    p.discontinue = chk_discontinue->isChecked();
    p.showIn = qMax(0, Cbo_ShowIn->currentIndex());
    if (kind_.doctorShare) {
        p.doctorShare = true;
        p.drPercent = ui::leadingNumber(txt_DrPercent->text());
        // A visit account no longer listed shows as none; unless the user chose otherwise it stays.
        p.drVisitAccount = dbc_VisitAccount->hasChoice() ? dbc_VisitAccount->boundId()
                                                         : (visitChosen_ ? 0 : shownVisitAccount_);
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

void PartyWindow::updateRecord(db::Connection& c, qint64 key) { UpdateParty(c, key, entry()); }

// ---- deleting ---------------------------------------------------------------------------------------------

bool PartyWindow::refuseDelete(qint64 key) {
    if (cashParty()) {
        ui::msgInformation(QStringLiteral("Can Not Deltete the NET CASH SALE PARTY."), QStringLiteral("Delete Validation"));
        return true;
    }
    if (CheckReferences(QStringLiteral("gen_PartiesInfo"), QStringLiteral("PartyID"), key))
        return true;
    const QString refusal =
        AccountInUseRefusal(db::current(), ui::leadingWhole(txt_AccountNo->text()), txt_Title->text());
    if (refusal.isEmpty())
        return false;
    ui::msgCritical(refusal, QStringLiteral("Delete Confirmation"), this);
    return true;
}

void PartyWindow::deleteRecord(db::Connection& c, qint64 key) { DeleteParty(c, key); }

// ---- the search window -------------------------------------------------------------------------------------

void PartyWindow::openSearch() {
    search_.open<search::frm_SearchWindowProducts>(kind_.doctorShare ? 2 : 1);
}

std::optional<qint64> PartyWindow::takeSearchAnswer() {
    if (const std::optional<qint32> id = search_.takeSelectedId())
        return *id;
    return std::nullopt;
}

} // namespace parties
