#include "setup/frm_BusinessUnitInfo.h"

#include "frame/WindowDress.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/registry/Registry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

MasterDataForm::Options frm_BusinessUnitInfo::unitOptions() {
    Options o;
    o.gridName = QStringLiteral("Grid");
    o.tableName = QStringLiteral("gen_BusinessUnitsInfo");
    o.keyColumn = QStringLiteral("BusinessUnitID");
    o.visibleRows = 19;
    // This window's refusals carry no title.
    o.outOfBoundTitle.clear();
    o.duplicateTitle.clear();
    o.openEntryTitle.clear();
    return o;
}

namespace {

// The other records a unit's id is kept in; deleting the unit would leave them pointing nowhere.
struct UnitReference {
    const char* table;
    const char* column;
    const char* message;
};

const UnitReference kReferences[] = {
    {"Voucher", "BusinessUnitID", "This Business Unit is Used in Vouchers Information..."},
    {"data_SalesInfo", "BusinessUnitID", "This Business Unit is Used in Inventory Documents..."},
    {"Employees", "BusinessUnitID", "This Business Unit is Used in Employees Information..."},
    {"data_EmpAdvanceInfo", "BusinessUnitID", "This Business Unit is Used in Employee Advances..."},
    {"data_EmpPayRollInfo", "BusinessUnitID", "This Business Unit is Used in Pay Roll Information..."},
    {"data_EmpSalaryInfo", "BusinessUnitID", "This Business Unit is Used in Salary Information..."},
    {"gen_AppConfig", "CashBusinessUnitID", "This Business Unit is Used in Application Configuration..."},
};

const QString kDeleteTitle = QStringLiteral("Delete Confirmation");

} // namespace

frm_BusinessUnitInfo::frm_BusinessUnitInfo(QWidget* parent) : MasterDataForm(unitOptions(), parent) {
    setObjectName(QStringLiteral("frm_BusinessUnitInfo"));
    setWindowTitle(QStringLiteral("Business Unit Information"));

    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("Business Unit Information"));
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(0, lbl_Caption);

    auto* form = new QFormLayout(fieldsFrame());
    txt_Name = new QLineEdit(fieldsFrame());
    txt_Name->setObjectName(QStringLiteral("txt_Name"));
    txt_Remarks = new QLineEdit(fieldsFrame());
    txt_Remarks->setObjectName(QStringLiteral("txt_Remarks"));
    chk_discontinue = new QCheckBox(QStringLiteral("Discontinue"), fieldsFrame());
    chk_discontinue->setObjectName(QStringLiteral("chk_discontinue"));
    form->addRow(QStringLiteral("B.U Name :"), txt_Name);
    form->addRow(QStringLiteral("Remarks :"), txt_Remarks);
    form->addRow(QString(), chk_discontinue);
    setDiscontinueBox(chk_discontinue);
    txt_Remarks->installEventFilter(this);

    Grid = grd_List; // the pattern's list grid, named Grid

    frame::setDesktopBackground(this, QStringLiteral("formGraphicsMedium3"));
    resize(460, 520);
}

QString frm_BusinessUnitInfo::baseStatement() const {
    return QStringLiteral(
        "SELECT BusinessUnitID, BusinessUnitTitle, Remarks, Discontinue FROM gen_BusinessUnitsInfo");
}

QVariantList frm_BusinessUnitInfo::gridLayout() const {
    return {QStringLiteral("id"), 0, 1, QStringLiteral("Business Unit"), 3600, 1,
            QStringLiteral("Remarks"), 0, 1};
}

QString frm_BusinessUnitInfo::listStatement() const {
    return QStringLiteral("SELECT BusinessUnitID, BusinessUnitTitle, Remarks, Discontinue "
                          "FROM gen_BusinessUnitsInfo ORDER BY BusinessUnitTitle");
}

void frm_BusinessUnitInfo::showFields(const db::RecordSet& r) {
    txt_Name->setText(r.text(QStringLiteral("BusinessUnitTitle")));
    txt_Remarks->setText(r.text(QStringLiteral("Remarks")));
    chk_discontinue->setChecked(r.flag(QStringLiteral("Discontinue")));
}

void frm_BusinessUnitInfo::clearFields() {
    txt_Name->clear();
    txt_Remarks->clear();
    chk_discontinue->setChecked(false);
}

void frm_BusinessUnitInfo::enableFields(bool enabled) {
    txt_Name->setEnabled(enabled);
    txt_Remarks->setEnabled(enabled);
    chk_discontinue->setEnabled(enabled);
}

QWidget* frm_BusinessUnitInfo::firstField() const { return txt_Name; }

bool frm_BusinessUnitInfo::validate() {
    if (cleanText(txt_Name->text()).isEmpty()) {
        ui::msgInformation(QStringLiteral(" Please Enter The Business Unit Title "));
        txt_Name->setFocus();
        return false;
    }
    return true;
}

QList<MasterDataForm::UniqueField> frm_BusinessUnitInfo::uniqueFields() const {
    return {{QStringLiteral("BusinessUnitTitle"), txt_Name, QStringLiteral("Business Unit Title Already Exists")}};
}

qint64 frm_BusinessUnitInfo::insertRecord(db::Connection& c) {
    return c.insertReturningId(
        QStringLiteral("INSERT INTO gen_BusinessUnitsInfo (BusinessUnitTitle, Remarks, Discontinue) VALUES (?, ?, ?)"),
        {cleanText(txt_Name->text()), cleanText(txt_Remarks->text()), chk_discontinue->isChecked() ? 1 : 0},
        QStringLiteral("BusinessUnitID"));
}

void frm_BusinessUnitInfo::updateRecord(db::Connection& c, qint64 key) {
    c.execute(QStringLiteral("UPDATE gen_BusinessUnitsInfo SET BusinessUnitTitle = ?, Remarks = ?, "
                             "Discontinue = ? WHERE BusinessUnitID = ?"),
              {cleanText(txt_Name->text()), cleanText(txt_Remarks->text()),
               chk_discontinue->isChecked() ? 1 : 0, key});
}

bool frm_BusinessUnitInfo::CheckUnitInStores(qint64 key) {
    const int stores = db::gConnection
                           ->scalar(QStringLiteral("SELECT COUNT(*) FROM gen_StoreInfo WHERE BusinessUnitID = ?"), {key})
                           .toInt();
    if (stores > 0) {
        ui::msgCritical(QStringLiteral("This Business Unit is Used in Stores Infromation..."), kDeleteTitle, this);
        return true;
    }
    return false;
}

bool frm_BusinessUnitInfo::refuseDelete(qint64 key) {
    if (CheckUnitInStores(key))
        return true;
    // A unit still carried by any record is kept, so that nothing is left naming a lost unit.
    for (const UnitReference& r : kReferences) {
        const int n = db::gConnection
                          ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                       .arg(QLatin1String(r.table), QLatin1String(r.column)),
                                   {key})
                          .toInt();
        if (n > 0) {
            ui::msgCritical(QString::fromLatin1(r.message), kDeleteTitle, this);
            return true;
        }
    }
    if (registry::GetSetting(QStringLiteral("MyDefaultBSUnitID"), 1).toLongLong() == key) {
        ui::msgCritical(QStringLiteral("This Business Unit is the Default Business Unit of this Workstation..."),
                        kDeleteTitle, this);
        return true;
    }
    return false;
}

bool frm_BusinessUnitInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt_Remarks && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (cmd_New->isEnabled())
                cmd_New->setFocus();
            return true;
        }
    }
    return MasterDataForm::eventFilter(watched, event);
}
