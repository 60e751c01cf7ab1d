/*
 * Shows a busy dialog while long work holds the thread. The work's report calls step() for each
 * new text and alive() in between; both let pending events through and restart one clock, which
 * spaces out the calls from alive().
 */
#include "platform/ui/WorkProgress.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>

namespace ui {

namespace {

// How often at most the events are let through while the work runs.
constexpr qint64 kEventsEveryMs = 50;

} // namespace

WorkProgress::WorkProgress(QWidget* parent, const QString& title)
    : parent_(parent), title_(title),
      report_([this](const QString& text) { step(text); }, [this] { alive(); }) {
    sinceEvents_.start();
}

// Defined here, where QProgressDialog is a complete type, as the unique_ptr needs to delete it.
WorkProgress::~WorkProgress() = default;

void WorkProgress::step(const QString& text) {
    // A program without windows (the wizard's command line) shows none.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(parent_);
        dialog_->setObjectName(QStringLiteral("WorkProgress"));
        dialog_->setWindowTitle(title_);
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setCancelButton(nullptr);
        // An empty range makes the bar move without showing a percentage.
        dialog_->setRange(0, 0);
        dialog_->setMinimumDuration(0);
        dialog_->setMinimumWidth(480);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    dialog_->setLabelText(text);
    dialog_->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.restart();
}

void WorkProgress::alive() {
    // A call 20 ms after the last events returns at once; one at 50 ms lets them through.
    if (sinceEvents_.elapsed() < kEventsEveryMs)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.restart();
}

} // namespace ui
