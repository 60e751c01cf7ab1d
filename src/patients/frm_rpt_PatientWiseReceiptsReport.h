#pragma once

#include "frame/ReportFilterForm.h"
#include "patients/PatientLedgerStatements.h"

// One patient's history in eight styles: the services bill of the discharged stays, the hospital
// transactions and ledger, the pharmacy ledger, the receipts by type in summary and detail, and
// the medicine bills in summary and detail. Show needs a patient; the other filters narrow only
// the kinds of document that carry them, and an empty result shows the layout without rows.
class frm_rpt_PatientWiseReceiptsReport : public ReportFilterForm {
    Q_OBJECT
public:
    explicit frm_rpt_PatientWiseReceiptsReport(QWidget* parent = nullptr);

    QLineEdit* txt_PatientID = nullptr;
    ui::DataCombo* dbc_Patient = nullptr;
    QLineEdit* txt_PCode = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    ui::DataCombo* dbc_Receipt = nullptr;
    ui::DataCombo* dbc_Shift = nullptr;

    patients::LedgerStyle style() const;
    // The filters as the controls stand.
    patients::LedgerFilters filters() const;
    Statement BuildStatement() const override;

protected:
    QString ReportTitle() const override;
    QString baseStatement() const override { return QString(); }
    report::ReportObject layout() const override;
    QVariantList parameters() const override;
    QStringList criteriaParts() const override;
    QString singleDateLabel() const override { return QStringLiteral(" Date: "); }
    bool checkFilters() override;
    void FillCombo() override;
    QWidget* mainFilter() const override;
    int zoomPercent() const override { return 120; }
    bool refuseEmpty() const override { return false; }
    QDate defaultFromDate() const override;
    int defaultStyle() const override { return int(patients::LedgerStyle::HospitalLedger); }
};
