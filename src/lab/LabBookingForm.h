#pragma once

#include "frame/DocumentForm.h"
#include "lab/PrintLabSheet.h"
#include "patients/PatientBlock.h"
#include "search/SearchWindow.h"

class QCheckBox;
class QLineEdit;

namespace ui {
class DataCombo;
class DateTimeBox;
} // namespace ui

// What the two lab windows share of a booking, the counter's booking window and the
// laboratory's result entry: the bookings' table and its one number series per session, the
// prerequisites, who booked, the report time (proposed at New, the server's at every update),
// the print styles of the window's lab sheet with the setting's style kept within the list,
// Search through the lab tests list of the patients' search window, and the lab sheet of the
// booking shown as the window's boxes ask for it.
class LabBookingForm : public DocumentForm, public patients::PatientFields {
    Q_OBJECT
public:
    ui::DataCombo* dbc_Shift = nullptr;
    ui::DataCombo* dbc_Accountof = nullptr; // the referring doctor
    QLineEdit* txt_TotalAmount = nullptr;
    QLineEdit* txt_Remarks = nullptr;
    ui::DateTimeBox* dtp_SampleDate = nullptr;
    ui::DateTimeBox* dtp_ReportDate = nullptr;
    QCheckBox* Chk_Hide = nullptr;
    QCheckBox* Chk_HidePrvs = nullptr;

    // The options both windows start from, for the window's menu key and lab sheet.
    static Options bookingOptions(const QString& menuKey, PrintLabSheet::Variant variant);

protected:
    // Makes the header's shift, doctor, amount, remarks, sample and report pickers and the two
    // print boxes ("Hide Heading" as the window captions it).
    LabBookingForm(const Options& options, PrintLabSheet::Variant variant,
                   const QString& hideCaption, QWidget* parent);

    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    // The header with the report time proposed at New; an update takes the server's.
    qint64 insertRecord(db::Connection& c) override;
    void openSearch() override;
    std::optional<qint64> takeSearchAnswer() override;
    std::optional<report::PrintJob> printJob() override;
    // Both lab windows leave the style and Auto Print open while a booking is entered.
    // A new booking's sample and report times, proposed from now.
    void proposeTimes();
    // The booking's report time (now for none).
    void showReportDate(const db::RecordSet& record);

private:
    PrintLabSheet::Variant variant_;
    search::SearchCaller search_;
};
