#pragma once

#include "platform/db/Progress.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace ui {

// A small window over `parent` that names the step a long piece of database work on this thread
// is at (a restore, the schema's steps at start-up) while it runs, with a moving bar, for its
// scope: it hears the work's progress report (db::ProgressReport) and, whenever the work says it
// is alive, lets the screen be painted and the desktop be answered, the user's keys and clicks
// held back until the work is done. It shows with the first step.
class WorkProgress {
public:
    WorkProgress(QWidget* parent, const QString& title);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

private:
    void step(const QString& text);
    void alive();

    QWidget* parent_;
    QString title_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer sinceEvents_;
    db::ProgressReport report_;
};

} // namespace ui
