#include "services/frm_ChargesInfo.h"

#include "frame/DeleteGuard.h"
#include "frame/LookupCatalogue.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MemoBox.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "services/ChargeSlots.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

MasterDataForm::Options chargesOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_ChargesInfo");
    o.keyColumn = QStringLiteral("ChargesID");
    // Rates and income accounts: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuChargesInfo");
    // The fixed slots are refused before the references are counted (refuseDelete).
    o.checkReferences = false;
    using frame::FieldKind;
    o.master.list = {{QStringLiteral("ChargesID"), QStringLiteral("id")},
                     {QStringLiteral("ChargesID"), QStringLiteral("Code"), 600},
                     {QStringLiteral("ChargesTitle"), QStringLiteral("Charges Title"), 5000},
                     {QStringLiteral("DefaultRate"), QStringLiteral("Charges"), 1100, 7, FieldKind::Number}};
    o.master.landOnLastListRow = true;
    o.master.saveScroll = {9, 8};
    return o;
}

} // namespace

frm_ChargesInfo::frm_ChargesInfo(QWidget* parent) : MasterDataForm(chargesOptions(), parent) {
    setObjectName(QStringLiteral("frm_ChargesInfo"));
    setWindowTitle(QStringLiteral(" Charges Information"));
    txt_CIDString = ui::make<ui::MemoBox>(this, "txt_CIDString");
    txt_CIDString->setMaxLength(200);
    txt_CIDString->setFixedHeight(txt_CIDString->fontMetrics().lineSpacing() * 3 + 12);
    dbc_Account = ui::make<ui::DataCombo>(this, "dbc_Account");
    lookUp(dbc_Account, {.entry = frame::Lookup::DetailAccounts});
    txt_Name = ui::makeLine(this, "txt_Name", 50);
    txt_Remarks = ui::makeLine(this, "txt_Remarks", 100);
    txt_DefaultRate = ui::makeLine(this, "txt_DefaultRate", 7);
    ui::NumericKeyFilter(txt_DefaultRate);
    chk_discontinue = ui::make<QCheckBox>(this, "chk_discontinue", QStringLiteral("Discontinue"));

    using frame::Cell;
    describe({.heading = QStringLiteral("Charges Information"),
              .rows = {{Cell("Charges ID String :", txt_CIDString).enterTo(txt_Name)},
                       {{"Charges A/c :", dbc_Account}},
                       {{"Charges Title :", txt_Name}},
                       {{"Remarks :", txt_Remarks}},
                       {{"Default Rate :", txt_DefaultRate}, {chk_discontinue}}},
              // The item filter stands on top but is typed last, after the list.
              .tabAfter = {{Grid, {txt_CIDString}}},
              .focus = {.afterNew = txt_Name, .afterEdit = txt_Name}});

    using frame::FieldKind;
    setFields({{QStringLiteral("ChargesTitle"), txt_Name, FieldKind::CleanText,
                QStringLiteral(" Please Enter The Charges Title "), QStringLiteral("Charges Title Already Exists")},
               {QStringLiteral("Remarks"), txt_Remarks, FieldKind::CleanText},
               {QStringLiteral("CIDString"), txt_CIDString, FieldKind::CleanText},
               {QStringLiteral("DefaultRate"), txt_DefaultRate, FieldKind::Number},
               {QStringLiteral("ChargesAccountNo"), dbc_Account, FieldKind::Lookup},
               // Shown, never open to entry: a new charge type is stored as in use.
               frame::Field::locked(QStringLiteral("Discontinue"), chk_discontinue)});

    // F1, or Enter with no account chosen: the Detail accounts of every type and parent.
    search::ConnectSearchList(dbc_Account, [] { search::ShowAccountSearchByTitle(0, {}, false, {}); });
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(640, 600);
}

void frm_ChargesInfo::showRecord(const db::RecordSet& record) {
    storedAccount_ = record.value(QStringLiteral("ChargesAccountNo"));
    unlistedAccount_ = !storedAccount_.isNull() && !dbc_Account->hasChoice();
}

void frm_ChargesInfo::clearRecord() {
    storedAccount_ = QVariant();
    unlistedAccount_ = false;
}

QList<frame::Check> frm_ChargesInfo::saveChecks() {
    using frame::Check;
    return {Check::RequiredFields, Check::UniqueValues, Check::step([this] {
                // Readers take the ids as numbers: only ids joined by commas are stored.
                const std::optional<QString> ids = services::CleanChargesIDString(txt_CIDString->toPlainText());
                if (!ids)
                    return frame::refuseSave(
                        QStringLiteral("Invalid Charges ID String. Please Enter ID Numbers Separated By Commas..."),
                        txt_CIDString);
                if (*ids != txt_CIDString->toPlainText())
                    txt_CIDString->setPlainText(*ids);
                return true;
            })};
}

void frm_ChargesInfo::updateRecord(db::Connection& c, qint64 key) {
    MasterDataForm::updateRecord(c, key);
    // An account no longer listed shows as none: while the combo still shows none, it stays as
    // stored rather than being cleared by an update that never touched it.
    if (unlistedAccount_ && !dbc_Account->hasChoice())
        c.execute(QStringLiteral("UPDATE gen_ChargesInfo SET ChargesAccountNo = ? WHERE ChargesID = ?"),
                  {storedAccount_, key});
}

bool frm_ChargesInfo::refuseDelete(qint64 key) {
    if (services::IsFixedChargeSlot(key)) {
        ui::msgCritical(QStringLiteral("This Charges ID is a Fixed Hospital Bill Charge and can't be Deleted..."),
                        QStringLiteral("Delete Confirmation"), this);
        return true;
    }
    return CheckReferences(options().tableName, options().keyColumn, key);
}
