#pragma once

#include "frame/ReportFilterForm.h"

class QCheckBox;
class QComboBox;

namespace patients {

// The patients whose balance is not zero, with their opening, debits and credits: either the
// OPD receipt-book documents of each patient or every patient's current balance, narrowed by
// panel group and panel company. The session, business unit and dates enter only the criteria
// text: a current balance has no period.
class frm_rpt_PatientSummryReport : public ReportFilterForm {
    Q_OBJECT
public:
    explicit frm_rpt_PatientSummryReport(QWidget* parent = nullptr);

    QComboBox* Cbo_OPD = nullptr; // "OPD", "In Door", "ALL"
    ui::DataCombo* dbc_GPanel = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    QCheckBox* Chk_OrderBy = nullptr;

    void FillCombo() override;

protected:
    QString ReportTitle() const override;
    QString baseStatement() const override;
    QString whereKeyword() const override;
    void addClauses(Statement& statement) const override;
    QString orderBy() const override;
    report::ReportObject layout() const override;
    QVariantList parameters() const override;
    QStringList criteriaParts() const override;
    QString singleDateLabel() const override { return QStringLiteral("Dated: "); }
    int zoomPercent() const override { return 110; }

private:
    bool opdQuery() const;
    // The active panel companies, of one group when `groupID` is above 0.
    void fillPanelCompanies(qint64 groupID);
};

} // namespace patients
