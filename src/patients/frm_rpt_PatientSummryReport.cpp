#include "patients/frm_rpt_PatientSummryReport.h"

#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace patients {

namespace {

const QString kOpdItem = QStringLiteral("OPD");

// The patient's name with his panel company, "." for none, so no name prints empty.
QString patientNameWithPanel(const QString& view) {
    return view + QStringLiteral(".PatientName || ' * ' || COALESCE(") + view +
           QStringLiteral(".PanelCompanyName, '.')");
}

} // namespace

frm_rpt_PatientSummryReport::frm_rpt_PatientSummryReport(QWidget* parent) : ReportFilterForm(parent) {
    setObjectName(QStringLiteral("frm_rpt_PatientSummryReport"));
    setWindowTitle(QStringLiteral(" Patients Current Balances Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(QStringLiteral("Patients Current Balances Report"));

    Cbo_OPD = ui::make<QComboBox>(fra_Filters, "Cbo_OPD");
    addFilter(QStringLiteral("OPD :"), Cbo_OPD);
    addSessionCombo(QStringLiteral("Session :"));
    addBusinessUnitCombo(QStringLiteral("B-Unit :"));
    dbc_GPanel = addLookupCombo(QStringLiteral("dbc_GPanel"), QStringLiteral("Panel :"));
    dbc_PanelCompany = addLookupCombo(QStringLiteral("dbc_PanelCompany"), QStringLiteral("Panel :"));
    addDatePickers(false, QStringLiteral("From :"), QStringLiteral("To :"));
    Chk_OrderBy = ui::make<QCheckBox>(fra_Filters, "Chk_OrderBy", QStringLiteral("ORDER BY TITLE"));
    addFilter(QString(), Chk_OrderBy);
    cmd_Show->setDefault(true);
    cmd_Show->setAutoDefault(true);

    // A group chosen narrows the companies offered to its own; clearing it changes nothing.
    connect(dbc_GPanel, &ui::DataCombo::choiceChanged, this, [this] {
        if (!dbc_GPanel->hasChoice())
            return;
        try {
            fillPanelCompanies(dbc_GPanel->boundId());
        } catch (const db::DbError& e) {
            ui::msgCritical(e.message(), QString(), this);
        }
    });
    search::ConnectSearchList(dbc_PanelCompany, [] { search::ShowPanelCompanySearch(); });
}

void frm_rpt_PatientSummryReport::FillCombo() {
    Cbo_OPD->clear();
    Cbo_OPD->addItems({kOpdItem, QStringLiteral("In Door"), QStringLiteral("ALL")});
    Cbo_OPD->setCurrentIndex(2);
    ReportFilterForm::FillCombo();
    dbc_GPanel->fill(db::current(), QStringLiteral("SELECT GID, GName FROM Groups WHERE Type = 1 ORDER BY GID"),
                     {}, QStringLiteral("GName"), QStringLiteral("GID"));
    dbc_GPanel->clearChoice();
    fillPanelCompanies(0);
}

void frm_rpt_PatientSummryReport::fillPanelCompanies(qint64 groupID) {
    db::Statement s(QStringLiteral("SELECT PanelCompanyID, PanelCompanyName FROM PanelCompany WHERE Discontinue = 0"));
    if (groupID > 0)
        s.add(QStringLiteral(" AND GID = ?"), {groupID});
    s.add(QStringLiteral(" ORDER BY PanelCompanyName"));
    dbc_PanelCompany->fill(db::current(), s.sql, s.params, QStringLiteral("PanelCompanyName"),
                           QStringLiteral("PanelCompanyID"));
    dbc_PanelCompany->clearChoice();
}

bool frm_rpt_PatientSummryReport::opdQuery() const { return Cbo_OPD->currentText() == kOpdItem; }

QString frm_rpt_PatientSummryReport::ReportTitle() const {
    return QStringLiteral("Patients Current Balances Report");
}

// The OPD query swaps the documents' sides: the patient's debit is the hospital's credit.
QString frm_rpt_PatientSummryReport::baseStatement() const {
    if (opdQuery())
        return QStringLiteral("SELECT vw_PatientsInfo.PatientID, ") + patientNameWithPanel(QStringLiteral("vw_PatientsInfo")) +
               QStringLiteral(" AS PatientName, 0 AS Opening, SUM(vw_ReceiptsInfo.Credit) AS Debit, "
                              "SUM(vw_ReceiptsInfo.Debit) AS Credit "
                              "FROM vw_PatientsInfo LEFT OUTER JOIN vw_ReceiptsInfo "
                              "ON vw_PatientsInfo.PatientID = vw_ReceiptsInfo.PatientID");
    return QStringLiteral("SELECT PatientID, ") + patientNameWithPanel(QStringLiteral("vw_PatientCurrentBalance")) +
           QStringLiteral(" AS PatientName, Opening, TotalDebit, TotalCredit FROM vw_PatientCurrentBalance");
}

QString frm_rpt_PatientSummryReport::whereKeyword() const {
    return opdQuery() ? QStringLiteral(" WHERE vw_ReceiptsInfo.OPD = 0")
                      : QStringLiteral(" WHERE Opening + TotalDebit - TotalCredit <> 0");
}

void frm_rpt_PatientSummryReport::addClauses(Statement& s) const {
    const QString column = opdQuery() ? QStringLiteral("vw_PatientsInfo.PanelCompanyID")
                                      : QStringLiteral("vw_PatientCurrentBalance.PanelCompanyID");
    if (dbc_GPanel->hasChoice())
        s.add(QStringLiteral(" AND ") + column +
                  QStringLiteral(" IN (SELECT PanelCompanyID FROM PanelCompany WHERE GID = ?)"),
              {dbc_GPanel->boundId()});
    if (dbc_PanelCompany->hasChoice())
        s.add(QStringLiteral(" AND ") + column + QStringLiteral(" = ?"), {dbc_PanelCompany->boundId()});
}

// The OPD query's grouping and its non-zero rule come before the order.
QString frm_rpt_PatientSummryReport::orderBy() const {
    const QString view = opdQuery() ? QStringLiteral("vw_PatientsInfo") : QStringLiteral("vw_PatientCurrentBalance");
    const QString name = patientNameWithPanel(view);
    const QString order = Chk_OrderBy->isChecked()
                              ? QStringLiteral("ORDER BY ") + name + QStringLiteral(", ") + view + QStringLiteral(".PatientID")
                              : QStringLiteral("ORDER BY ") + view + QStringLiteral(".PatientID");
    if (!opdQuery())
        return order;
    return QStringLiteral("GROUP BY vw_PatientsInfo.PatientID, ") + name +
           QStringLiteral(" HAVING SUM(vw_ReceiptsInfo.Debit) - SUM(vw_ReceiptsInfo.Credit) <> 0 ") + order;
}

report::ReportObject frm_rpt_PatientSummryReport::layout() const {
    return report::ReportLibrary::instance().open(QStringLiteral("BalancesList"));
}

QVariantList frm_rpt_PatientSummryReport::parameters() const {
    return {gCompanyName, CriteriaText(), gLetterHeadFooter, 0};
}

QStringList frm_rpt_PatientSummryReport::criteriaParts() const {
    QStringList parts;
    if (dbc_Session->hasChoice())
        parts << QStringLiteral("Session: ") + dbc_Session->currentText();
    if (dbc_BusinessUnit->hasChoice())
        parts << QStringLiteral("BS.Unit: ") + dbc_BusinessUnit->currentText();
    if (dbc_PanelCompany->hasChoice())
        parts << QStringLiteral("Panel: ") + dbc_PanelCompany->currentText();
    return parts;
}

} // namespace patients
