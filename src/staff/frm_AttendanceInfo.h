#pragma once

#include "frame/DocumentForm.h"

#include <QDate>

namespace ui {
class DataCombo;
class DateBox;
} // namespace ui

// The attendance vouchers: one employee of a staff group, one line per day with its attendance
// type and remarks, typed as a run of days (the entry date moves on by a day after each line).
// No session, working date, business unit, rights or posting belong to a voucher; the number
// runs over the whole table. Print shows the attendance report of the group over a range of days.
class frm_AttendanceInfo : public DocumentForm {
    Q_OBJECT
public:
    explicit frm_AttendanceInfo(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Department = nullptr;
    ui::DataCombo* dbc_Employee = nullptr;
    ui::DataCombo* dbc_Employee1 = nullptr;
    ui::DataCombo* dbc_Leave = nullptr;
    ui::DateBox* dtp_From = nullptr;
    ui::DateBox* dtp_To = nullptr;
    QLineEdit* txt_RemarksDetail = nullptr;

    // The attendance report's criteria text and statement, as Print runs them.
    QString AttendanceCriteria() const;
    db::Statement AttendanceReportStatement() const;

protected:
    db::Statement baseStatement() const override;
    qint64 nextNumber(db::Connection& c, qint64 sessionId) override;
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    qint64 insertRecord(db::Connection& c) override;
    void clearRecord() override;
    void enableFields(bool enabled) override;
    void startEdit() override;
    QList<frame::Check> saveChecks() override;
    QList<frame::Check> lineChecks() override;
    void completeLine(frame::Line& line) override;
    bool acceptLine(frame::Line& line) override;
    void lineChosen(int line) override;
    std::optional<report::PrintJob> printJob() override;

private:
    void nextDay();
};
