#pragma once

#include "admissions/frm_PatientsAdmitInfo.h"

// The second admission window: the same admissions in the same number series, for a registered
// patient chosen by number only, without panel company, operative procedure, advance or balance.
// Its fee panel holds twenty amounts, the surgeon's fee is what the package leaves after the
// anesthesia and the theatre, the room type puts a surcharge on the room's rate, and the doctors
// are the parties of the receipt sectors. It never writes the patient row nor window A's payer
// columns, and window A never writes its twelve own fee columns.
class frm_PatientsAdmitInfoB : public frm_PatientsAdmitInfo {
    Q_OBJECT
public:
    explicit frm_PatientsAdmitInfoB(QWidget* parent = nullptr);

    ui::AmountBox* txt_Recovery = nullptr;
    ui::AmountBox* txt_ECG = nullptr;
    ui::AmountBox* txt_ACHeater = nullptr;
    ui::AmountBox* txt_Refill = nullptr;
    ui::AmountBox* txt_ServiceCharges = nullptr;
    ui::AmountBox* txt_OtherConsultant = nullptr;
    ui::AmountBox* txt_BTProcedure = nullptr;
    ui::AmountBox* txt_HService1 = nullptr;
    ui::AmountBox* txt_HService2 = nullptr;
    ui::AmountBox* txt_HService3 = nullptr;
    ui::AmountBox* txt_HService4 = nullptr;
    ui::AmountBox* txt_Ligasure = nullptr;

protected:
    double roomRate() const override;
    QList<frame::Check> feeChecks() override;
    QString slipRoom() const override;
    QString slipFee() const override;
    void clearRecord() override;
    void startNew() override;

private:
    static Shape secondShape();
};
