#pragma once

#include "admissions/StayDocument.h"

namespace ui {
class NullableDateTimeBox;
} // namespace ui

// The stay services window: what an admitted patient received during the stay, recorded against
// the stay's own admission row ('ADMIT' in data_PatientAdmitInfo). It browses the stays of the
// current session, shows the patient, the doctor, the room and the stay's service lines, and on
// Edit lets the clerk enter the services, the discount and the advance; Update stores the
// stay's totals. The window makes and removes no stay.
//
// Two variants share it. The default one rewrites the stay's lines from its grid on Update (the
// lines Load brings in, typed over in the grid); variant 2A stores each service as it is entered
// in its entry row (a free charge type above the fixed slots), deletes a line on a double click,
// and keeps the stay's totals with its lines in the same transaction.
class StayServicesForm : public admissions::StayDocument, public admissions::StayTotals {
    Q_OBJECT
public:
    enum class Variant { Grid, Entered };
    explicit StayServicesForm(Variant variant, QWidget* parent = nullptr);

    Variant variant() const { return variant_; }

    // Held for Load and printing, never shown.
    ui::DataCombo* dbc_PanelCompany = nullptr;
    ui::DataCombo* dbc_Package = nullptr;

    // The service entry row over the lines (page 0).
    ui::DataCombo* dbc_Charges = nullptr;
    QLineEdit* txt_ReceiptNo = nullptr;
    ui::NullableDateTimeBox* dtp_ServiceDateTime = nullptr;
    ui::AmountBox* txt_Amount = nullptr;
    QPushButton*& Cmd_SaveDetail = cmd_AddEntry;
    frame::LineGrid*& GridChrg = Grid;

    // The stay totals from the lines, the discount and the advance; the charges summed line by
    // line, rounded after every line.
    void RecalcStayTotals();
    // Load: the stay's charges brought into the grid from what the database knows of the stay.
    void Load();
    // The default variant's Load: one line per fixed charge slot of the stay shown.
    void LoadChargeSlots();
    // 2A's Load: the patient's orders from the stay's first day to today, medicines left out.
    void LoadOrderedServices();

protected:
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    void fillCombos() override;
    void clearRecord() override;
    void enableFields(bool entering) override;
    QList<frame::Check> saveChecks() override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void insertLines(db::Connection& c, qint64 key) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    QList<frame::Check> lineChecks() override;
    bool acceptLine(frame::Line& line) override;
    // No Clear beside the entry row's Save.
    void lineChosen(int line) override;
    bool refuseEdit() override;
    // Print: the stay shown with its service lines as the services estimate (default variant)
    // or as the services bill, summarised by charge or line by line (2A).
    std::optional<report::PrintJob> printJob() override;

private:
    void declareFields();
    void describeWindow();
    // 2A: the stay shown may take service lines (entering, still admitted, the EDIT right).
    bool linesOpen() const;
    // After a line stored at once: the stay read again as stored, for the Update's comparison.
    void keepStoredAsShown();
    // 2A: stores the stay's totals as its stored lines give them, inside the caller's transaction.
    void storeLineTotals(db::Connection& c);

    Variant variant_;
};

// The two variants as the dispatcher opens them.
class frm_HospitalServices2 : public StayServicesForm {
    Q_OBJECT
public:
    explicit frm_HospitalServices2(QWidget* parent = nullptr);
};

class frm_HospitalServices2A : public StayServicesForm {
    Q_OBJECT
public:
    explicit frm_HospitalServices2A(QWidget* parent = nullptr);
};
