#pragma once

#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"

#include <QWidget>

// The report viewer window: one viewer control filling the window, showing the report object
// `Temp` that the caller sets before showing it. It releases its report when it closes (close
// box or Esc). A window that prints has at most one viewer open: its next print shows in it.
class frm_ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frm_ReportViewer(QWidget* parent = nullptr);

    report::ReportObject Temp;
    report::ReportViewer* CRViewer;

    // Shows `report` in the viewer of `owner` (the window that prints), made when it has none
    // open, shown again in front of the others when it has; without an owner always in a new
    // one. The viewer is a child window of the main window (ui::showChildWindow: the main
    // window's MDI area, or a window of its own when there is no main window) that covers the
    // area, and is zoomed by the screen rule (page width on narrow screens, else
    // `windowPercent`: 100, 110 or 120). Its Print and Save as PDF serve the user only when
    // `mayPrint` (the printing window's rights hold PRINT).
    static frm_ReportViewer* showReport(const report::ReportObject& report, int windowPercent,
                                        QWidget* owner = nullptr, bool mayPrint = true);

    // Closes this viewer (its MDI frame too when it has one).
    void closeViewer();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loaded_ = false;
};
