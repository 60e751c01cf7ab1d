#include "ledger/frm_rpt_COA.h"

#include "frame/WindowDress.h"
#include "ledger/ChartOfAccountsReport.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include <QKeyEvent>
#include <QVBoxLayout>

frm_rpt_COA::frm_rpt_COA(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_rpt_COA"));
    setWindowTitle(QStringLiteral("CHART OF ACCOUNTS"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The viewer always covers the whole inside of the window.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CRViewer = ui::make<report::ReportViewer>(this, "CRViewer");
    layout->addWidget(CRViewer);
    // Ctrl+P and Ctrl+S are the chart's here, never the main menu's.
    CRViewer->ownPrintKeys(this, true);
    resize(900, 640);
}

void frm_rpt_COA::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Built once per opening: bringing the open window forward shows the same report.
    if (ui::CenterOnFirstShow(this, loaded_))
        PrintVoucherCOA();
}

void frm_rpt_COA::PrintVoucherCOA() {
    report::PrintJob job = ledger::ChartOfAccountsJob();
    job.rights = frame::windowRights(objectName());
    job.viewer = CRViewer;
    job.parent = this;
    report::RunPrintRoutine(job);
}

void frm_rpt_COA::keyPressEvent(QKeyEvent* event) {
    // Esc closes the window, as it closes every window showing a report. F4 received by the window
    // itself closes it too; keys reach the window only after its viewer, and an F4 pressed while
    // the viewer has the focus is the viewer's, which keeps the window open.
    const QWidget* focus = focusWidget();
    const bool fromViewer = focus && (focus == CRViewer || CRViewer->isAncestorOf(focus));
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Escape || (event->key() == Qt::Key_F4 && !fromViewer))) {
        ui::closeChildWindow(this);
        return;
    }
    QWidget::keyPressEvent(event);
}
