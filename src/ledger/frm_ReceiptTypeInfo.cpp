#include "ledger/frm_ReceiptTypeInfo.h"

#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "frame/LookupCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

MasterDataForm::Options typeOptions() {
    MasterDataForm::Options o;
    o.tableName = QStringLiteral("gen_ReceiptTypesInfo");
    o.keyColumn = QStringLiteral("ReceiptTypeID");
    o.prerequisites = {{QStringLiteral("Accounts"),
                        QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
    o.master.list = {{QStringLiteral("ReceiptTypeID"), QStringLiteral("Receipt ID ")},
                     {QStringLiteral("ReceiptAccountNo"), QStringLiteral("Acc.No"), 1100, 4},
                     {QStringLiteral("ReceiptTypeTitle"), QStringLiteral("Receipt Name "), 5000},
                     {QString(), QStringLiteral("Account Title ")}};
    o.master.listOrder = QStringLiteral("ReceiptTypeTitle");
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
    txt_Title = ui::make<QLineEdit>(this, "txt_Title");
    dbc_Account = ui::make<ui::DataCombo>(this, "dbc_Account");
    lookUp(dbc_Account, {.entry = frame::Lookup::DetailAccounts});
    Cbo_Type = ui::make<QComboBox>(this, "Cbo_Type");
    Cbo_Type->addItems({QStringLiteral("Display in All Receipts"), QStringLiteral("Display in Income Receipts"),
                        QStringLiteral("Display in Expense Receipts")});
    Chk_Percent = ui::make<QCheckBox>(this, "Chk_Percent", QStringLiteral("Calculate Dr. % age"));
    Chk_ExcludeRecovery = ui::make<QCheckBox>(this, "Chk_ExcludeRecovery", QStringLiteral("Exclude from Recovery"));
    chk_Discontinoue = ui::make<QCheckBox>(this, "chk_Discontinoue", QStringLiteral("Discontinue"));
    describe({.heading = QStringLiteral("Receipt Types Information"),
              .rows = {{{"Receipt Type Title :", txt_Title}},
                       {{"Receipt A/c :", dbc_Account}},
                       {{"Receipt Type Display in :", Cbo_Type}},
                       {frame::Cell::group(
                            {{{Chk_Percent}, {Chk_ExcludeRecovery}, {chk_Discontinoue}, frame::Cell::space()}})
                            .caption(QString())}}});
    // The account is checked before the title.
    using frame::FieldKind;
    setFields({{QStringLiteral("ReceiptAccountNo"), dbc_Account, FieldKind::Lookup,
                QStringLiteral("Please Select a Valid Account Title"), QString(),
                QStringLiteral("Repetation Discouraged")},
               {QStringLiteral("ReceiptTypeTitle"), txt_Title, FieldKind::CleanText,
                QStringLiteral(" Please Enter The Receipt Title "), QStringLiteral("Receipt Name or Title Already Exists")},
               {QStringLiteral("RDType"), Cbo_Type, FieldKind::ListIndex},
               {QStringLiteral("CalculateDrPercent"), Chk_Percent, FieldKind::Flag},
               {QStringLiteral("ExcludeRecovery"), Chk_ExcludeRecovery, FieldKind::Flag},
               {QStringLiteral("Discontinue"), chk_Discontinoue, FieldKind::Flag}});

    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    // Detail accounts of every type and parent, read-only ones included.
    search::ConnectSearchList(dbc_Account, [] { search::ShowAccountSearchByTitle(0, {}, false, {}); });
    resize(560, 520);
}

void frm_ReceiptTypeInfo::fillCombos() {
    // The first entry when the window opens; coming back to the window keeps the one chosen.
    if (!loaded())
        Cbo_Type->setCurrentIndex(0);
}

bool frm_ReceiptTypeInfo::refuseDelete(qint64 key) {
    if (FixedReceiptTypeIDs().contains(key)) {
        ui::msgCritical(QStringLiteral("This Receipt Type is Used by the System Reports and Cannot Be Deleted..."),
                        QStringLiteral("Delete Confirmation"), this);
        return true;
    }
    return false;
}
