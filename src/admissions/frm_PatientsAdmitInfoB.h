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

    QLineEdit* txt_Recovery = nullptr;
    QLineEdit* txt_ECG = nullptr;
    QLineEdit* txt_ACHeater = nullptr;
    QLineEdit* txt_Refill = nullptr;
    QLineEdit* txt_ServiceCharges = nullptr;
    QLineEdit* txt_OtherConsultant = nullptr;
    QLineEdit* txt_BTProcedure = nullptr;
    QLineEdit* txt_HService1 = nullptr;
    QLineEdit* txt_HService2 = nullptr;
    QLineEdit* txt_HService3 = nullptr;
    QLineEdit* txt_HService4 = nullptr;
    QLineEdit* txt_Ligasure = nullptr;

protected:
    double roomRate() const override;
    void searchDoctor() override;
    QList<frame::Check> feeChecks() override;
    QString slipRoom() const override;
    QString slipFee() const override;
    void clearRecord() override;
    void startNew() override;

private:
    static Shape secondShape();
    void workOutSurgeonFee();
};
