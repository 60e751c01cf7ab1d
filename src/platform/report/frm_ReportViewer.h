#pragma once

#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"

#include <QWidget>

// The report viewer window: one viewer control filling the window, showing the report object
// `Temp` that the caller sets before showing it. A new window is made for every report shown
// and nobody keeps it: it releases its report when it closes (close box or Esc), so any number
// can be open at once.
class frm_ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frm_ReportViewer(QWidget* parent = nullptr);

    report::ReportObject Temp;
    report::ReportViewer* CRViewer;

    // Makes a new viewer window for `report`, shows it as a child window of the main window
    // (ui::showChildWindow: the main window's MDI area, or a window of its own when there is no
    // main window) and zooms it by the screen rule (page width on narrow screens, else
    // `windowPercent`: 100, 110 or 120).
    static frm_ReportViewer* showReport(const report::ReportObject& report, int windowPercent);

    // Closes this viewer (its MDI frame too when it has one).
    void closeViewer();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loaded_ = false;
};
