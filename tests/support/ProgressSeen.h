#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>

// What the work's progress window (ui::WorkProgress) showed while it was up: each step it named,
// in order, and its title. The window is looked for whenever the work lets the events through,
// which is what keeps it painted and answering.
class ProgressSeen {
public:
    ProgressSeen() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(w);
                if (!dialog || dialog->objectName() != QLatin1String("WorkProgress") ||
                    !dialog->isVisible())
                    continue;
                title_ = dialog->windowTitle();
                if (steps_.isEmpty() || steps_.last() != dialog->labelText())
                    steps_ << dialog->labelText();
            }
        });
        timer_.start();
    }
    const QStringList& steps() const { return steps_; }
    const QString& title() const { return title_; }
    // Whether such a window is still shown.
    static bool shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("WorkProgress") && w->isVisible())
                return true;
        return false;
    }

private:
    QTimer timer_;
    QStringList steps_;
    QString title_;
};
