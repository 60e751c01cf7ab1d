#include "ledger/frm_ReceiptTypeInfo.h"

#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"
#include "platform/searchlist/SearchList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QStringList kDisplayIn = {QStringLiteral("Display in All Receipts"),
                                QStringLiteral("Display in Income Receipts"),
                                QStringLiteral("Display in Expense Receipts")};

} // namespace

const QList<qint64>& frm_ReceiptTypeInfo::FixedReceiptTypeIDs() {
    // ECG, admission fee, recovery charges and sugar (admission room report, hospital bill,
    // treatment reports) and the OPD laboratory receipts of the receipt-book report.
    static const QList<qint64> keys = {3, 6, 7, 8, 14, 16, 33};
    return keys;
}

MasterDataForm::Options frm_ReceiptTypeInfo::typeOptions() {
    Options o;
    o.gridName = QStringLiteral("Grid");
    o.tableName = QStringLiteral("gen_ReceiptTypesInfo");
    o.keyColumn = QStringLiteral("ReceiptTypeID");
    o.visibleRows = 8;
    return o;
}

frm_ReceiptTypeInfo::frm_ReceiptTypeInfo(QWidget* parent) : MasterDataForm(typeOptions(), parent) {
    setObjectName(QStringLiteral("frm_ReceiptTypeInfo"));
    setWindowTitle(QStringLiteral("Receipt Type Information"));

    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Receipt Types Information"));
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(0, lbl_Caption);

    auto* form = new QFormLayout(fieldsFrame());
    txt_Title = new QLineEdit(fieldsFrame());
    txt_Title->setObjectName(QStringLiteral("txt_Title"));
    dbc_Account = new ui::DataCombo(fieldsFrame());
    dbc_Account->setObjectName(QStringLiteral("dbc_Account"));
    Cbo_Type = new QComboBox(fieldsFrame());
    Cbo_Type->setObjectName(QStringLiteral("Cbo_Type"));
    Chk_Percent = new QCheckBox(QStringLiteral("Calculate Dr. % age"), fieldsFrame());
    Chk_Percent->setObjectName(QStringLiteral("Chk_Percent"));
    Chk_ExcludeRecovery = new QCheckBox(QStringLiteral("Exclude from Recovery"), fieldsFrame());
    Chk_ExcludeRecovery->setObjectName(QStringLiteral("Chk_ExcludeRecovery"));
    chk_Discontinoue = new QCheckBox(QStringLiteral("Discontinue"), fieldsFrame());
    chk_Discontinoue->setObjectName(QStringLiteral("chk_Discontinoue"));
    form->addRow(QStringLiteral("Receipt Type Title :"), txt_Title);
    form->addRow(QStringLiteral("Receipt A/c :"), dbc_Account);
    form->addRow(QStringLiteral("Receipt Type Display in :"), Cbo_Type);
    auto* boxes = new QHBoxLayout();
    boxes->addWidget(Chk_Percent);
    boxes->addWidget(Chk_ExcludeRecovery);
    boxes->addWidget(chk_Discontinoue);
    boxes->addStretch(1);
    form->addRow(QString(), boxes);
    setDiscontinueBox(chk_Discontinoue);

    Grid = grd_List; // the pattern's list grid, named Grid

    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));

    connect(dbc_Account, &ui::DataCombo::searchRequested, this, &frm_ReceiptTypeInfo::searchAccount);
    resize(560, 520);
}

QString frm_ReceiptTypeInfo::baseStatement() const {
    return QStringLiteral(" SELECT     *  FROM         gen_ReceiptTypesInfo WHERE 0=0");
}

QVariantList frm_ReceiptTypeInfo::gridLayout() const {
    return {QStringLiteral("Receipt ID "), 0, 1, QStringLiteral("Acc.No"), 1100, 4,
            QStringLiteral("Receipt Name "), 5000, 1, QStringLiteral("Account Title "), 0, 1};
}

QString frm_ReceiptTypeInfo::listStatement() const {
    return QStringLiteral("SELECT     ReceiptTypeID, ReceiptTypeTitle, ReceiptAccountNo "
                          " FROM  gen_ReceiptTypesInfo  ORDER BY ReceiptTypeTitle");
}

void frm_ReceiptTypeInfo::addListRow(const db::RecordSet& row) {
    const int r = Grid->rows();
    Grid->setRows(r + 1);
    Grid->setTextMatrix(r, 0, row.text(QStringLiteral("ReceiptTypeID")));
    Grid->setTextMatrix(r, 1, row.isNull(QStringLiteral("ReceiptAccountNo"))
                                  ? QString()
                                  : row.text(QStringLiteral("ReceiptAccountNo")));
    Grid->setTextMatrix(r, 2, row.text(QStringLiteral("ReceiptTypeTitle")));
}

void frm_ReceiptTypeInfo::showFields(const db::RecordSet& r) {
    txt_Title->setText(r.text(QStringLiteral("ReceiptTypeTitle")));
    if (r.isNull(QStringLiteral("ReceiptAccountNo")))
        dbc_Account->clearChoice();
    else
        dbc_Account->setBoundText(r.text(QStringLiteral("ReceiptAccountNo")));
    const qint64 position = r.isNull(QStringLiteral("RDType")) ? 0 : r.integer(QStringLiteral("RDType"));
    Cbo_Type->setCurrentIndex(position >= 0 && position < Cbo_Type->count() ? static_cast<int>(position) : 0);
    Chk_Percent->setChecked(r.flag(QStringLiteral("CalculateDrPercent")));
    Chk_ExcludeRecovery->setChecked(r.flag(QStringLiteral("ExcludeRecovery")));
    chk_Discontinoue->setChecked(r.flag(QStringLiteral("Discontinue")));
}

void frm_ReceiptTypeInfo::clearFields() {
    txt_Title->clear();
    dbc_Account->clearChoice();
    if (Cbo_Type->count() > 0)
        Cbo_Type->setCurrentIndex(0);
    Chk_Percent->setChecked(false);
    Chk_ExcludeRecovery->setChecked(false);
    chk_Discontinoue->setChecked(false);
}

void frm_ReceiptTypeInfo::enableFields(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{txt_Title, dbc_Account, Cbo_Type, Chk_Percent,
                                                       Chk_ExcludeRecovery, chk_Discontinoue})
        w->setEnabled(enabled);
}

QWidget* frm_ReceiptTypeInfo::firstField() const { return txt_Title; }

QList<MasterDataForm::Prerequisite> frm_ReceiptTypeInfo::prerequisites() const {
    return {{QStringLiteral("Accounts"),
             QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
}

void frm_ReceiptTypeInfo::fillCombos() {
    dbc_Account->fill(*db::gConnection,
                      QStringLiteral("SELECT Accounts.AccountNo, Accounts.AccountTitle From Accounts "
                                     "WHERE (Accounts.Discontinue=0) And (Accounts.AccountNature = 'Detail')"
                                     " Order by Accounts.AccountTitle"),
                      {}, QStringLiteral("AccountTitle"), QStringLiteral("AccountNo"));
    Cbo_Type->clear();
    Cbo_Type->addItems(kDisplayIn);
    Cbo_Type->setCurrentIndex(0);
}

void frm_ReceiptTypeInfo::searchAccount() {
    // Detail accounts of every type and parent, read-only ones included.
    search::ShowAccountSearchByTitle(0, {}, false, {});
    dbc_Account->setBoundText(search::Zerv_Search().SelectedValue().toString());
}

bool frm_ReceiptTypeInfo::validate() {
    if (!dbc_Account->hasChoice()) {
        ui::msgInformation(QStringLiteral("Please Select a Valid Account Title"),
                           QStringLiteral("Repetation Discouraged"));
        if (dbc_Account->isEnabled())
            dbc_Account->setFocus();
        return false;
    }
    if (cleanText(txt_Title->text()).isEmpty()) {
        ui::msgInformation(QStringLiteral(" Please Enter The Receipt Title "), QStringLiteral("Save Validation"));
        txt_Title->setFocus();
        return false;
    }
    return true;
}

QList<MasterDataForm::UniqueField> frm_ReceiptTypeInfo::uniqueFields() const {
    return {{QStringLiteral("ReceiptTypeTitle"), txt_Title, QStringLiteral("Receipt Name or Title Already Exists")}};
}

QVariantList frm_ReceiptTypeInfo::recordValues() const {
    const QVariant account =
        dbc_Account->hasChoice() ? QVariant(dbc_Account->boundId()) : QVariant(QMetaType(QMetaType::LongLong));
    return {cleanText(txt_Title->text()),
            account,
            Cbo_Type->currentIndex() < 0 ? 0 : Cbo_Type->currentIndex(),
            Chk_Percent->isChecked() ? 1 : 0,
            Chk_ExcludeRecovery->isChecked() ? 1 : 0,
            chk_Discontinoue->isChecked() ? 1 : 0};
}

qint64 frm_ReceiptTypeInfo::insertRecord(db::Connection& c) {
    return c.insertReturningId(
        QStringLiteral("INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, ReceiptAccountNo, RDType, "
                       "CalculateDrPercent, ExcludeRecovery, Discontinue) VALUES (?, ?, ?, ?, ?, ?)"),
        recordValues(), QStringLiteral("ReceiptTypeID"));
}

void frm_ReceiptTypeInfo::updateRecord(db::Connection& c, qint64 key) {
    QVariantList values = recordValues();
    values << key;
    c.execute(QStringLiteral("UPDATE gen_ReceiptTypesInfo SET ReceiptTypeTitle = ?, ReceiptAccountNo = ?, "
                             "RDType = ?, CalculateDrPercent = ?, ExcludeRecovery = ?, Discontinue = ? "
                             "WHERE ReceiptTypeID = ?"),
              values);
}

bool frm_ReceiptTypeInfo::refuseDelete(qint64 key) {
    if (FixedReceiptTypeIDs().contains(key)) {
        ui::msgCritical(QStringLiteral("This Receipt Type is Used by the System Reports and Cannot Be Deleted..."),
                        QStringLiteral("Delete Confirmation"), this);
        return true;
    }
    return false;
}
