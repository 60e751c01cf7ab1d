#include "services/frm_ChargesInfo.h"

#include "frame/WindowDress.h"
#include "platform/ui/MemoBox.h"
#include "search/mod_Search.h"
#include "services/ChargeSlots.h"

namespace {

MasterDataForm::Options chargesOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_ChargesInfo");
    o.keyColumn = QStringLiteral("ChargesID");
    // Rates and income accounts: written only by users allowed to.
    o.menuKey = QStringLiteral("mnuChargesInfo");
    o.fixedRecords = {
        {services::IsFixedChargeSlot,
         QStringLiteral(
             "This Charges ID is a Fixed Hospital Bill Charge and can't be Deleted...")}};
    using frame::FieldKind;
    o.master.list = {
        {QStringLiteral("ChargesID"), QStringLiteral("id")},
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
    // The item filter stands on top but is typed last, after the list.
    using frame::Input;
    declare({{.name = "txt_Name",
              .length = 50,
              .column = "ChargesTitle",
              .caption = "Charges Title :",
              .cell = {.row = 2},
              .required = " Please Enter The Charges Title ",
              .unique = "Charges Title Already Exists"},
             {.name = "txt_Remarks",
              .length = 100,
              .column = "Remarks",
              .caption = "Remarks :",
              .cell = {.row = 3}},
             {.input = Input::Memo,
              .name = "txt_CIDString",
              .into = &txt_CIDString,
              .length = 200,
              .column = "CIDString",
              .caption = "Charges ID String :",
              .cell = {.row = 0},
              .enterTo = "txt_Name",
              .lines = 3},
             {.input = Input::Number,
              .name = "txt_DefaultRate",
              .length = 7,
              .column = "DefaultRate",
              .caption = "Default Rate :",
              .cell = {.row = 4}},
             // F1, or Enter with no account chosen: the Detail accounts of every type and parent.
             // An income account no longer listed (discontinued, or no longer a Detail account)
             // shows as none and stays as stored while the combo shows none.
             {.input = Input::Lookup,
              .name = "dbc_Account",
              .column = "ChargesAccountNo",
              .caption = "Charges A/c :",
              .cell = {.row = 1},
              .lookup = {.entry = frame::Lookup::DetailAccounts},
              .keepsUnlisted = true},
             // Shown, never open to entry: a new charge type is stored as in use.
             {.input = Input::Check,
              .name = "chk_discontinue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = {.row = 4},
              .role = frame::Role::Locked}});
    describe({.heading = QStringLiteral("Charges Information"),
              .tabAfter = {{listControl(), {txt_CIDString}}},
              .focus = {.afterNew = field("txt_Name"), .afterEdit = field("txt_Name")}});
    frame::setDesktopBackground(this, QStringLiteral("formGraphicsLarge2"));
    resize(640, 600);
}

QList<frame::Check> frm_ChargesInfo::saveChecks() {
    using frame::Check;
    return {Check::RequiredFields, Check::UniqueValues, Check::step([this] {
                // Readers take the ids as numbers: only ids joined by commas are stored.
                const std::optional<QString> ids =
                    services::CleanChargesIDString(txt_CIDString->toPlainText());
                if (!ids)
                    return frame::refuseSave(
                        QStringLiteral("Invalid Charges ID String. Please Enter ID Numbers "
                                       "Separated By Commas..."),
                        txt_CIDString);
                if (*ids != txt_CIDString->toPlainText())
                    txt_CIDString->setPlainText(*ids);
                return true;
            })};
}
