#pragma once

#include <QWidget>

namespace report {
class ReportViewer;
}

// The chart of accounts report window: one embedded viewer filling the window, showing the
// chart as it was when the window opened. Esc and F4 close it; Ctrl+P prints the chart and
// Ctrl+S saves it as PDF.
class frm_rpt_COA : public QWidget {
    Q_OBJECT
public:
    explicit frm_rpt_COA(QWidget* parent = nullptr);

    report::ReportViewer* CRViewer = nullptr;

    // Reads the chart and shows it in the viewer.
    void PrintVoucherCOA();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loaded_ = false;
};
