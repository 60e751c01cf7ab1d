#include "platform/report/PrintRoutine.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/RowStream.h"
#include "platform/db/Statement.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/frm_ReportViewer.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

namespace report {

namespace {

// Disables the window's print controls for the routine's run and gives them back as they were.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(const QList<QWidget*>& widgets) {
        for (QWidget* w : widgets) {
            if (!w)
                continue;
            widgets_.push_back({QPointer<QWidget>(w), w->isEnabled()});
            w->setEnabled(false);
        }
    }
    ~DisabledWhileRunning() {
        for (const auto& [w, enabled] : widgets_)
            if (w)
                w->setEnabled(enabled);
    }

private:
    QVector<std::pair<QPointer<QWidget>, bool>> widgets_;
};

void setParameters(ReportObject& report, const QVariantList& values, bool skipNull = false) {
    for (int i = 0; i < values.size(); ++i) {
        if (skipNull && values[i].isNull())
            continue;
        report.ParameterFields().Item(i + 1).SetValue(values[i]);
    }
}

using SubreportRows = std::function<void(ReportObject& subreport, const PrintJob::Subreport& sub)>;

// A subreport's rows read whole, or the ones the window made.
void readSubreport(ReportObject& s, const PrintJob::Subreport& sub) {
    s.Database().SetDataSource(sub.rows ? sub.rows->clone()
                                        : db::current().query(sub.sql, sub.params));
}

// What FillReport fills besides the main report's rows, a subreport's rows by `subreportRows`.
void fillAround(ReportObject& report, const PrintJob& job, const db::RecordSet* rows,
                const SubreportRows& subreportRows) {
    for (const PrintJob::Subreport& sub : job.subreports) {
        ReportObject s = report.OpenSubreport(sub.name);
        subreportRows(s, sub);
        setParameters(s, sub.parameters);
    }
    report.DiscardSavedData();
    report.SetReportTitle(job.title);
    setParameters(report, job.parameters);
    if (job.parametersFromRows && rows)
        setParameters(report, job.parametersFromRows(rows->clone()), true);
    if (job.topMargin)
        report.SetTopMargin(*job.topMargin);
    if (job.bottomMargin)
        report.SetBottomMargin(*job.bottomMargin);
}

} // namespace

void FillReport(ReportObject& report, const db::RecordSet& rows, const PrintJob& job) {
    report.Database().SetDataSource(rows.clone());
    fillAround(report, job, &rows, readSubreport);
}

PrintResult RunPrintRoutine(const PrintJob& job) {
    DisabledWhileRunning disabled(job.disable);
    auto status = [&](const QString& text) {
        if (job.status)
            job.status(text);
    };
    status(QStringLiteral("Please Wait While loading Report..."));
    PrintResult result = PrintResult::Failed;
    QString rights = job.rights;
    bool rightsRead = !job.readRights;
    const auto readRights = [&] {
        if (!rightsRead)
            rights = job.readRights();
        rightsRead = true;
    };
    try {
        // A report window's rows are read on a connection of their own while its viewer lays
        // out and shows the first page: a listing of years shows at once, as one of a day does.
        std::shared_ptr<db::RowStream> stream;
        if (!job.rows && job.viewer && !job.autoPrint && !job.parametersFromRows) {
            // A window that shows an empty report as well replaces the one shown whatever comes:
            // that one is stopped first, so that the reading connections of a listing still
            // being read serve these reads, and none is opened beside them (a new PostgreSQL
            // server process costs 100 ms and more before its first rows). A window that refuses
            // an empty report keeps the one shown until it knows there are rows.
            if (!job.refuseEmpty)
                job.viewer->CloseReport();
            stream = db::RowStream::start(
                db::current(), job.pieces.isEmpty()
                                   ? QVector<db::Statement>{db::Statement(job.sql, job.params)}
                                   : job.pieces);
            if (stream) {
                readRights(); // while the first rows come
                stream->waitForRows(1);
                if (!stream->opened())
                    stream.reset(); // no second connection: read here
                else if (stream->isComplete() && !stream->error().isEmpty())
                    throw db::DbError(stream->error(), job.sql, stream->errorCode());
            }
        }
        readRights();
        const db::RecordSet rows = job.rows ? *job.rows
                                   : stream ? db::RecordSet()
                                            : db::current().query(job.sql, job.params);
        const bool empty = stream ? stream->rowsRead() == 0 : rows.isEmpty();
        if (empty && job.refuseEmpty) {
            ui::msgInformation(QStringLiteral("No Data Found To Preview Report...."),
                               QStringLiteral("Preview Report"), job.parent);
            status(QStringLiteral("Ready..."));
            return PrintResult::NoData;
        }
        ReportObject report = job.layout();
        if (stream) {
            // The subreports (a day book's income and expense, printed after the lines) come the
            // same way, each on a connection of its own.
            report.Database().SetDataSource(
                std::shared_ptr<const db::RowStream>(std::move(stream)));
            fillAround(report, job, nullptr, [](ReportObject& s, const PrintJob::Subreport& sub) {
                std::shared_ptr<db::RowStream> rows =
                    sub.rows
                        ? nullptr
                        : db::RowStream::start(db::current(), db::Statement(sub.sql, sub.params));
                if (rows)
                    s.Database().SetDataSource(
                        std::shared_ptr<const db::RowStream>(std::move(rows)));
                else
                    readSubreport(s, sub);
            });
        } else {
            FillReport(report, rows, job);
        }
        // Printing needs the right to print: at once, and from the viewer's Print and Save as PDF.
        const bool mayPrint = rights.contains(QStringLiteral("PRINT"));
        if (job.autoPrint && mayPrint) {
            result =
                report.PrintOut(false, job.parent) ? PrintResult::Printed : PrintResult::Failed;
        } else if (job.viewer) {
            job.viewer->setPrintAllowed(mayPrint);
            job.viewer->SetReportSource(report);
            result = job.viewer->ViewReport() ? PrintResult::Shown : PrintResult::Failed;
            QCoreApplication::processEvents();
            job.viewer->Zoom(viewerZoom(job.zoomPercent));
        } else {
            // The window draws the report as it is shown; one that could not draw it (the
            // viewer has said why) is not left open empty.
            frm_ReportViewer* window = frm_ReportViewer::showReport(
                report, job.zoomPercent, job.newViewerEachTime ? nullptr : job.parent, mayPrint);
            if (window->CRViewer->pageCount() > 0) {
                result = PrintResult::Shown;
            } else {
                window->closeViewer();
            }
        }
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), job.parent);
    } catch (const ReportError& e) {
        ui::msgCritical(e.message(), QString(), job.parent);
    }
    status(QStringLiteral("Ready..."));
    return result;
}

} // namespace report
