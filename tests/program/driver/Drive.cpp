// The driver of the program tests: a Qt generic plugin that the real Hospital program loads
// when QT_QPA_GENERIC_PLUGINS names it, so the shipped program carries nothing for its tests.
// It plays a user from a script (MEDIVANE_DRIVE_SCRIPT) and writes what it saw to a log
// (MEDIVANE_DRIVE_LOG), one line each, flushed at once so a crash cannot lose it.
//
// Every action is queued to the event loop and the script advances from a timer: the driver is
// never inside the program's own code when the next tick comes, so a modal window that an
// action opens (a message box, the first password window) runs its own event loop and the
// driver goes on answering inside it.
//
// Script lines, fields separated by tabs:
//   type    <control> <text>     types the text into a visible box (its old text is replaced)
//   click   <control>            clicks a visible, enabled button
//   key     <control> Escape     presses a key on a visible widget
// A control is named by its name, or as "Window/control" within the window of that name.
//   answer  <question> Yes|No    the answer the next question with exactly this text gets
//   wait    <widget>             until a widget of that name is visible
//   gone    <widget>             until none of that name is visible
//   close   <widget>             closes the visible window of that name
//   menu    <key>                chooses the main menu's item
//   open    <key>                chooses the item and waits for the child window it opens:
//                                logs "opened <key> <window>" (or "opened <key> -" when none)
//   closechild                   closes the active child window, waits until it has gone
// For a check that types with a real keyboard from outside (scripts/e2e-check.sh):
//   say     <word>               logs "say <word>"
//   until   <file>               until the file exists: the outside has typed its keys
//   focus   <control>            gives a visible control the focus (as a click into it would)
//   shows   <control>            logs "shows <control> | <text>": what the control shows
//   waitshows <control> <text>   until the control shows a text that contains <text>
//   active                       logs "active <window> <child window> <focus> <modal window>"
//   shot    <file>               writes a picture of the screen to the file (PNG)
// A message box is logged as "message <Icon> <title> | <text>" (a line break as \n); a box with one
// button is confirmed, a question is answered from the answers given (No, logged as unanswered,
// when none was given). A step that cannot be done within its time ends the program with exit
// code 97.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <map>

#include <unistd.h>

namespace {

constexpr int kTickMs = 20;
constexpr int kStepSeconds = 120;

// Whether `w` is inside the window (a top-level window, or a child window of the main window)
// named `window`.
bool within(const QWidget* w, const QString& window) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName() == window)
            return true;
    return false;
}

// A visible widget named `name`, or "Window/control": the control of that name in the visible
// window of that name. The active window's own first: a control's name may be in several
// windows (OK of the login window, then of the window it opens).
QWidget* visibleNamed(const QString& name) {
    const QString window =
        name.contains(QLatin1Char('/')) ? name.section(QLatin1Char('/'), 0, 0) : QString();
    const QString control = name.section(QLatin1Char('/'), -1);
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != control || !w->isVisible())
            continue;
        if (!window.isEmpty() && !within(w, window))
            continue;
        if (w->window() == QApplication::activeWindow())
            return w;
        if (!found)
            found = w;
    }
    return found;
}

QMdiArea* mdiArea() {
    QWidget* main = visibleNamed(QStringLiteral("frm_Main"));
    return main ? main->findChild<QMdiArea*>() : nullptr;
}

int openChildren() {
    QMdiArea* area = mdiArea();
    if (!area)
        return 0;
    int n = 0;
    for (QMdiSubWindow* s : area->subWindowList())
        if (s->isVisible())
            ++n;
    return n;
}

QString iconName(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Information:
        return QStringLiteral("Information");
    case QMessageBox::Critical:
        return QStringLiteral("Critical");
    case QMessageBox::Question:
        return QStringLiteral("Question");
    case QMessageBox::Warning:
        return QStringLiteral("Exclamation");
    default:
        return QStringLiteral("None");
    }
}

// A key as the keyboard sends it: through the platform's path to the window of `at`, so the
// shortcut override and the application's shortcut map see it as they see a real key.
void typeKey(QWidget* at, Qt::Key key, const QString& text = {}) {
    if (QWindow* window = at->window()->windowHandle())
        QTest::sendKeyEvent(QTest::Click, window, key, text, Qt::NoModifier);
}

Qt::Key keyOf(QChar c) {
    if (c.unicode() < 0x80)
        return QTest::asciiToKey(static_cast<char>(c.unicode()));
    return static_cast<Qt::Key>(c.toUpper().unicode());
}

class Driver : public QObject {
public:
    Driver() {
        log_.setFileName(qEnvironmentVariable("MEDIVANE_DRIVE_LOG"));
        log_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        QFile script(qEnvironmentVariable("MEDIVANE_DRIVE_SCRIPT"));
        if (script.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QString& line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n')))
                if (!line.trimmed().isEmpty())
                    steps_.push_back(line.split(QLatin1Char('\t')));
        } else {
            write(QStringLiteral("error no script"));
        }
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start(kTickMs);
    }
    ~Driver() override { write(QStringLiteral("driver ends")); }

private:
    void write(const QString& line) {
        log_.write(line.toUtf8() + '\n');
        log_.flush();
    }

    template <typename F> static void later(QObject* target, F f) {
        QMetaObject::invokeMethod(target, f, Qt::QueuedConnection);
    }

    void tick() {
        if (handleMessageBox())
            return;
        if (steps_.empty())
            return;
        if (!stepStarted_.isValid())
            stepStarted_.start();
        if (runStep(steps_.front())) {
            steps_.pop_front();
            stepStarted_.invalidate();
            phase_ = 0;
            // The last step's action is queued: the program may end before the next tick.
            if (steps_.empty())
                write(QStringLiteral("script done"));
            return;
        }
        if (stepStarted_.elapsed() > kStepSeconds * 1000) {
            write(QStringLiteral("timeout %1").arg(steps_.front().join(QLatin1Char(' '))));
            ::_exit(97);
        }
    }

    // True while a message box is up: the script waits for it.
    bool handleMessageBox() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return false;
        if (box == answered_)
            return true;
        answered_ = box;
        // One line each: a line break of the text is written as \n.
        write(QStringLiteral("message %1 %2 | %3")
                  .arg(iconName(box->icon()), box->windowTitle(),
                       QString(box->text()).replace(QLatin1Char('\n'), QLatin1String("\\n"))));
        QAbstractButton* button = nullptr;
        if (box->button(QMessageBox::Yes)) {
            auto& queue = answers_[box->text()];
            QString answer = QStringLiteral("No");
            if (queue.empty())
                write(QStringLiteral("unanswered %1").arg(box->text()));
            else {
                answer = queue.front();
                queue.pop_front();
            }
            button =
                box->button(answer == QLatin1String("Yes") ? QMessageBox::Yes : QMessageBox::No);
        } else {
            button = box->button(QMessageBox::Ok);
        }
        if (button)
            later(button, [button] { button->click(); });
        return true;
    }

    bool runStep(const QStringList& s) {
        const QString& what = s.value(0);
        const QString arg = s.value(1);
        if (what == QLatin1String("answer")) {
            answers_[arg].push_back(s.value(2));
            return true;
        }
        if (what == QLatin1String("wait"))
            return visibleNamed(arg) != nullptr;
        if (what == QLatin1String("gone"))
            return visibleNamed(arg) == nullptr;
        if (what == QLatin1String("type")) {
            QWidget* w = visibleNamed(arg);
            if (!w || !w->isEnabled())
                return false;
            QLineEdit* box = qobject_cast<QLineEdit*>(w);
            if (auto* combo = qobject_cast<QComboBox*>(w))
                box = combo->lineEdit();
            if (!box)
                return false;
            box->setFocus();
            box->selectAll();
            typeKey(box, Qt::Key_Backspace);
            for (const QChar c : s.value(2))
                typeKey(box, keyOf(c), QString(c));
            return true;
        }
        if (what == QLatin1String("click")) {
            auto* b = qobject_cast<QAbstractButton*>(visibleNamed(arg));
            if (!b || !b->isEnabled())
                return false;
            later(b, [b] { b->click(); });
            return true;
        }
        if (what == QLatin1String("key")) {
            QWidget* w = visibleNamed(arg);
            if (!w || s.value(2) != QLatin1String("Escape"))
                return false;
            QPointer<QWidget> target(w->focusWidget() ? w->focusWidget() : w);
            later(w, [target] {
                if (target)
                    typeKey(target.data(), Qt::Key_Escape);
            });
            return true;
        }
        if (what == QLatin1String("close")) {
            QWidget* w = visibleNamed(arg);
            if (!w)
                return false;
            later(w, [w] { w->close(); });
            return true;
        }
        if (what == QLatin1String("say")) {
            write(QStringLiteral("say %1").arg(arg));
            return true;
        }
        if (what == QLatin1String("until"))
            return QFile::exists(arg);
        if (what == QLatin1String("focus")) {
            QWidget* w = visibleNamed(arg);
            if (!w || !w->isEnabled())
                return false;
            w->activateWindow();
            w->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (what == QLatin1String("shows")) {
            QWidget* w = visibleNamed(arg);
            write(QStringLiteral("shows %1 | %2").arg(arg, w ? shownText(w) : QStringLiteral("-")));
            return true;
        }
        if (what == QLatin1String("waitshows")) {
            QWidget* w = visibleNamed(arg);
            return w && shownText(w).contains(s.value(2));
        }
        if (what == QLatin1String("active")) {
            write(QStringLiteral("active %1").arg(activeState()));
            return true;
        }
        if (what == QLatin1String("shot")) {
            if (QScreen* screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(arg, "PNG");
            return true;
        }
        if (what == QLatin1String("menu") || what == QLatin1String("open"))
            return chooseMenu(what == QLatin1String("open"), arg);
        if (what == QLatin1String("closechild"))
            return closeChild();
        write(QStringLiteral("error unknown step %1").arg(s.join(QLatin1Char(' '))));
        ::_exit(98);
    }

    static QString shownText(QWidget* w) {
        if (auto* box = qobject_cast<QLineEdit*>(w))
            return box->text();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            return spin->text();
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->currentText();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        return w->windowTitle();
    }

    // The active window, the active child window's form, the control with the focus and the
    // modal window (its class and name), "-" for each that is not there.
    static QString activeState() {
        const auto name = [](const QObject* o) {
            return o ? (o->objectName().isEmpty()
                            ? QString::fromLatin1(o->metaObject()->className())
                            : o->objectName())
                     : QStringLiteral("-");
        };
        QMdiArea* area = mdiArea();
        QMdiSubWindow* sub = area ? area->activeSubWindow() : nullptr;
        QWidget* form = sub ? sub->widget() : nullptr;
        if (auto* scroller = qobject_cast<QScrollArea*>(form))
            form = scroller->widget();
        QWidget* modal = QApplication::activeModalWidget();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(name(QApplication::activeWindow()), name(form), name(QApplication::focusWidget()),
                 modal ? QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char(':') +
                             modal->objectName()
                       : QStringLiteral("-"));
    }

    bool chooseMenu(bool waitForWindow, const QString& key) {
        if (phase_ == 0) {
            QWidget* main = visibleNamed(QStringLiteral("frm_Main"));
            if (!main || !main->isEnabled())
                return false;
            QAction* a = main->findChild<QAction*>(key);
            if (!a || !a->isEnabled()) {
                write(QStringLiteral("error menu item %1 is not there or disabled").arg(key));
                ::_exit(96);
            }
            childrenBefore_ = openChildren();
            later(a, [a] { a->trigger(); });
            phase_ = 1;
            phaseStarted_.start();
            return !waitForWindow;
        }
        QMdiArea* area = mdiArea();
        QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
        // A child window's frame holds its form inside a scroll area.
        QWidget* form = active ? active->widget() : nullptr;
        if (auto* scroller = qobject_cast<QScrollArea*>(form))
            form = scroller->widget();
        if (openChildren() > childrenBefore_ && form) {
            write(QStringLiteral("opened %1 %2").arg(key, form->objectName()));
            return true;
        }
        // Nothing opened: a window that closed itself while opening, after its message.
        if (phaseStarted_.elapsed() > 5000) {
            write(QStringLiteral("opened %1 -").arg(key));
            return true;
        }
        return false;
    }

    bool closeChild() {
        if (phase_ == 0) {
            QMdiArea* area = mdiArea();
            QMdiSubWindow* active = area ? area->activeSubWindow() : nullptr;
            if (!active)
                return true;
            childrenBefore_ = openChildren();
            later(active, [active] { active->close(); });
            phase_ = 1;
            return false;
        }
        return openChildren() < childrenBefore_;
    }

    QFile log_;
    QTimer timer_;
    std::deque<QStringList> steps_;
    std::map<QString, std::deque<QString>> answers_;
    QPointer<QMessageBox> answered_;
    QElapsedTimer stepStarted_;
    QElapsedTimer phaseStarted_;
    int phase_ = 0;
    int childrenBefore_ = 0;
};

} // namespace

class DrivePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "drive.json")
public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("medivanedrive"), Qt::CaseInsensitive) == 0 ? new Driver
                                                                                     : nullptr;
    }
};

#include "Drive.moc"
