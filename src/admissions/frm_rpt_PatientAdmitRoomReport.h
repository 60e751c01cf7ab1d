#pragma once

#include "admissions/AdmissionReportSources.h"
#include "frame/ReportFilterForm.h"

// The admission and discharge report window: two admission lists, the bill calculator in two
// layouts, four discharge lists, the hospital activity of a day and the pharmacy balances of
// the admitted patients, over a status, a style, a period and optional filters.
class frm_rpt_PatientAdmitRoomReport : public ReportFilterForm {
    Q_OBJECT
public:
    explicit frm_rpt_PatientAdmitRoomReport(QWidget* parent = nullptr);

    QComboBox* Cbo_Status = nullptr;
    QLineEdit* txt_PCode = nullptr;
    ui::DataCombo* dbc_Party = nullptr;
    ui::DataCombo* dbc_AdmitBy = nullptr;
    ui::DataCombo* dbc_Area = nullptr;
    ui::DataCombo* dbc_Sector = nullptr;
    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_PanelCompany = nullptr;
    ui::DataCombo* dbc_GPanel = nullptr;
    ui::DataCombo* dbc_GRoom = nullptr;
    ui::DataCombo* dbc_Room = nullptr;

    // The filters as the controls hold them.
    admissions::AdmissionReportFilter filter() const;

protected:
    QString ReportTitle() const override;
    QString baseStatement() const override { return QString(); }
    Statement BuildStatement() const override;
    report::ReportObject layout() const override;
    QVariantList parameters() const override;
    QStringList criteriaParts() const override;
    QString singleDateLabel() const override { return QStringLiteral(" Date: "); }
    void FillCombo() override;
    QWidget* mainFilter() const override;
    int zoomPercent() const override { return 110; }
    bool refuseEmpty() const override { return false; }
    QDate defaultFromDate() const override;
    int defaultStyle() const override { return 3; }

private:
    void PopulateSector();
    void PopulateDoctors();
    void PopulatePanelCompanies();
    void PopulateRooms();
    void statusChosen();
};
