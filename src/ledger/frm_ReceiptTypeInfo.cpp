#include "ledger/frm_ReceiptTypeInfo.h"

#include "frame/WindowDress.h"
#include "search/mod_Search.h"

namespace {

MasterDataForm::Options typeOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_ReceiptTypesInfo");
    o.keyColumn = QStringLiteral("ReceiptTypeID");
    o.prerequisites = {
        {QStringLiteral("Accounts"),
         QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
    o.master.list = {{QStringLiteral("ReceiptTypeID"), QStringLiteral("Receipt ID ")},
                     {QStringLiteral("ReceiptAccountNo"), QStringLiteral("Acc.No"), 1100, 4},
                     {QStringLiteral("ReceiptTypeTitle"), QStringLiteral("Receipt Name "), 5000},
                     {QString(), QStringLiteral("Account Title ")}};
    o.master.listOrder = QStringLiteral("ReceiptTypeTitle");
    o.fixedRecords = {
        {[](qint64 key) { return frm_ReceiptTypeInfo::FixedReceiptTypeIDs().contains(key); },
         QStringLiteral(
             "This Receipt Type is Used by the System Reports and Cannot Be Deleted...")}};
    return o;
}

} // namespace

const QList<qint64>& frm_ReceiptTypeInfo::FixedReceiptTypeIDs() {
    // ECG, admission fee, recovery charges and sugar (admission room report, hospital bill,
    // treatment reports) and the OPD laboratory receipts of the receipt-book report.
    static const QList<qint64> keys = {3, 6, 7, 8, 14, 16, 33};
    return keys;
}

frm_ReceiptTypeInfo::frm_ReceiptTypeInfo(QWidget* parent) : MasterDataForm(typeOptions(), parent) {
    setObjectName(QStringLiteral("frm_ReceiptTypeInfo"));
    setWindowTitle(QStringLiteral("Receipt Type Information"));
    // The account is checked before the title; the flags stand side by side.
    using frame::Input;
    const frame::Place flag{.row = 3, .strip = true};
    declare({{.input = Input::Lookup,
              .name = "dbc_Account",
              .column = "ReceiptAccountNo",
              .caption = "Receipt A/c :",
              .cell = {.row = 1},
              .required = "Please Select a Valid Account Title",
              .title = "Repetation Discouraged",
              // F1: Detail accounts of every type and parent, read-only ones included.
              .lookup = {.entry = frame::Lookup::DetailAccounts},
              // Every receipt of the type posts its income here: a stored account that is no
              // longer a Detail account in use counts as none, and is chosen anew.
              .keepsUnlisted = false},
             {.name = "txt_Title",
              .column = "ReceiptTypeTitle",
              .caption = "Receipt Type Title :",
              .cell = {.row = 0},
              .required = " Please Enter The Receipt Title ",
              .unique = "Receipt Name or Title Already Exists"},
             {.input = Input::List,
              .name = "Cbo_Type",
              .column = "RDType",
              .caption = "Receipt Type Display in :",
              .cell = {.row = 2},
              .items = {"Display in All Receipts", "Display in Income Receipts",
                        "Display in Expense Receipts"}},
             {.input = Input::Check,
              .name = "Chk_Percent",
              .column = "CalculateDrPercent",
              .caption = "Calculate Dr. % age",
              .cell = flag},
             {.input = Input::Check,
              .name = "Chk_ExcludeRecovery",
              .column = "ExcludeRecovery",
              .caption = "Exclude from Recovery",
              .cell = flag},
             {.input = Input::Check,
              .name = "chk_Discontinoue",
              .column = "Discontinue",
              .caption = "Discontinue",
              .cell = flag}});
    describe({.heading = QStringLiteral("Receipt Types Information")});
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(560, 520);
}
