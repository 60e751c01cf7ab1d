/*
 * Puts a report viewer in a window of its own and keeps at most one reusable window on record for
 * each owner. A new window takes its report through Temp and lays it out at its first show event;
 * a window already open is given the new report and laid out directly. Either way it is then
 * sized, shown and zoomed.
 */
#include "platform/report/frm_ReportViewer.h"

#include "platform/ui/ChildWindows.h"

#include <QHash>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>

frm_ReportViewer::frm_ReportViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_ReportViewer"));
    setWindowTitle(QStringLiteral("Report Viewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    CRViewer = new report::ReportViewer(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CRViewer);
    setFocusProxy(CRViewer);
    CRViewer->ownPrintKeys(this, true);
}

void frm_ReportViewer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (loaded_)
        return;
    // Set before ViewReport, whose error message box may let further show events in; later shows,
    // such as a restore, must not lay the report out again.
    loaded_ = true;
    CRViewer->SetReportSource(Temp);
    CRViewer->ViewReport();
}

void frm_ReportViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        closeViewer();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frm_ReportViewer::closeViewer() {
    ui::closeChildWindow(this);
}

namespace {

// The viewer each printing window has open.
QHash<const QWidget*, QPointer<frm_ReportViewer>>& ownedViewers() {
    static QHash<const QWidget*, QPointer<frm_ReportViewer>> viewers;
    return viewers;
}

} // namespace

frm_ReportViewer* frm_ReportViewer::showReport(const report::ReportObject& report,
                                               int windowPercent, QWidget* owner, bool mayPrint) {
    // Null for an owner without an entry, and also once its viewer was deleted on closing, because
    // the QPointer clears itself.
    frm_ReportViewer* viewer = owner ? ownedViewers().value(owner).data() : nullptr;
    if (viewer) {
        // Comes before ViewReport, which enables Print and Save as PDF from this right.
        viewer->CRViewer->setPrintAllowed(mayPrint);
        viewer->Temp = report;
        viewer->CRViewer->SetReportSource(report);
        viewer->CRViewer->ViewReport();
    } else {
        viewer = new frm_ReportViewer;
        viewer->CRViewer->setPrintAllowed(mayPrint);
        viewer->Temp = report;
        if (owner) {
            ownedViewers().insert(owner, viewer);
            QObject::connect(owner, &QObject::destroyed, viewer,
                             [owner] { ownedViewers().remove(owner); });
        }
    }
    // The page must show at once: in the main window the viewer covers its whole area; on its
    // own it takes a page's width and most of the screen's height.
    const QSize area = ui::childWindowArea();
    QMdiSubWindow* frame = ui::childFrame(viewer);
    if (!frame) {
        if (ui::mainWindow())
            viewer->resize(area);
        else if (area.isValid())
            viewer->resize(std::min(area.width(), 1000), area.height() * 9 / 10);
    }
    ui::showChildWindow(viewer);
    frame = ui::childFrame(viewer);
    if (frame && !frame->isMaximized())
        frame->setGeometry(QRect(QPoint(0, 0), area));
    else if (!frame && viewer->isMinimized())
        viewer->showNormal();
    // Zoomed last, since page width is measured on the final viewport. At 96 dpi an 800 pixel wide
    // screen is 12000 twips and gets page width; 1920 pixels is 28800 and keeps windowPercent.
    viewer->CRViewer->Zoom(report::viewerZoom(windowPercent));
    return viewer;
}
