/*
 * Gives windows their common heading, box colours, background, print rights and activation
 * callback. What depends on the main window goes through one shared pointer, gPort; while it is
 * null, rights are full and the status panel is left alone. Rights are looked up by the window's
 * object name, so that name must be set before a print function here is called.
 */
#include "frame/WindowDress.h"

#include "frame/MainWindowPort.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/report/PrintRoutine.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

namespace frame {

namespace {
// Not owned: the port must be unset with setMainWindowPort(nullptr) before it is destroyed.
MainWindowPort* gPort = nullptr;

// Turns one window's show and activation events into calls of a callback. A window in a child
// frame is followed through the frame's signal, any other through its own WindowActivate, so one
// activation is not counted twice.
class EveryActivation : public QObject {
public:
    EveryActivation(QWidget* window, std::function<void()> activated)
        : QObject(window), window_(window), activated_(std::move(activated)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show) {
            // Showing a window again after hiding it ends here, so the frame's signal is connected
            // only once.
            if (!ui::CenterOnFirstShow(window_, shown_))
                return false;
            // Inside the main window the child frame is what gets activated.
            if (QMdiSubWindow* frame = ui::childFrame(window_))
                connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] { activated_(); });
            activated_();
            return false;
        }
        const bool fromMessageBox = ui::returnsFromMessageBox(window_, event);
        // Testing shown_ keeps an activation that comes before the first show from running the
        // callback early.
        if (event->type() == QEvent::WindowActivate && !fromMessageBox && shown_ &&
            !ui::childFrame(window_))
            activated_();
        // False passes the event on to the window; the filter only listens.
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> activated_;
    bool shown_ = false;
};

} // namespace

void runOnEveryActivation(QWidget* window, std::function<void()> activated) {
    // The constructor makes the window the parent, which deletes this object with it.
    new EveryActivation(window, std::move(activated));
}

MainWindowPort* mainWindowPort() {
    return gPort;
}
void setMainWindowPort(MainWindowPort* port) {
    gPort = port;
}

QString windowRights(const QString& windowName) {
    const QString key = gPort ? gPort->rightsKeyOf(windowName) : QString();
    return key.isEmpty() ? kEveryRight
                         : GetFormRights(key, login::LoginManager::instance().UserCode());
}

bool windowMayPrint(const QString& windowName) {
    return windowRights(windowName).contains(QLatin1String("PRINT"));
}

void runWindowPrint(report::PrintJob job, QWidget* window, QWidget* printButton) {
    // The job came by value, so these settings do not reach the caller's own job.
    job.parent = window;
    job.rights = windowRights(window->objectName());
    job.disable = {printButton};
    report::RunPrintRoutine(job);
}

void connectPrintButton(QWidget* window, QPushButton* button, std::function<void()> print) {
    button->setEnabled(windowMayPrint(window->objectName()));
    // With the window as context the connection ends when the window is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(button, &QPushButton::clicked, window, [window, print = std::move(print)] {
        if (windowMayPrint(window->objectName()))
            print();
    });
}

QLabel* makeCaptionLabel(QWidget* window, const QString& text) {
    auto* label = ui::make<QLabel>(window, "lbl_Caption", text);
    QFont f = label->font();
    f.setBold(true);
    // The size follows the label's own font: 10 points become 14.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    label->setFont(f);
    return label;
}

void dressEntryBoxes(const QList<QWidget*>& boxes, const QColor& ground, int pointSize) {
    for (QWidget* box : boxes) {
        // Font and palette are copied, changed and set back, which keeps the box's other font
        // settings and colours.
        QFont f = box->font();
        f.setBold(true);
        if (pointSize > 0)
            f.setPointSize(pointSize);
        box->setFont(f);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, ground);
        box->setPalette(p);
    }
}

void setDesktopBackground(QWidget* window, const QString& imageKey) {
    ui::SetBackgroundPicture(window, gPort ? gPort->desktopPicture(imageKey) : QPixmap());
}

void setStatusPanel(const QString& text) {
    if (gPort)
        gPort->setPanelText(2, text);
}

} // namespace frame
