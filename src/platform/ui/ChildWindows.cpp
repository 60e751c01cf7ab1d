#include "platform/ui/ChildWindows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {
ChildWindowHost& host() {
    static ChildWindowHost h;
    return h;
}
QPointer<QWidget>& mainWindowRef() {
    static QPointer<QWidget> w;
    return w;
}
class FrameScroller : public QScrollArea {
public:
    explicit FrameScroller(QWidget* form) {
        setObjectName(QStringLiteral("FrameScroller"));
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setWindowTitle(form->windowTitle());
        setWindowIcon(form->windowIcon());
        setWindowModified(form->isWindowModified());
        // The scroll area watches its form from here on; the form's showing and hiding count
        // only once it is placed (placing it shows it).
        setWidget(form);
        placed_ = true;
        // A form that closes itself takes its frame along (queued: the form is being destroyed).
        connect(form, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                        frame->close();
                },
                Qt::QueuedConnection);
        });
        // The form opens at its top, its heading, number and dates in view, wherever the focus it
        // gives itself as it opens stands; from the user's first key or click in it on, the
        // field with the focus is kept in view.
        qApp->installEventFilter(this);
        // Scrolled once the layouts the focus change brings about (a scroll bar shown) are done.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!now || !widget() || !widget()->isAncestorOf(now) || opening_)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, field = QPointer<QWidget>(now)] {
                    if (field && field->hasFocus())
                        showField(field);
                },
                Qt::QueuedConnection);
        });
    }

    QSize sizeHint() const override {
        QWidget* form = widget();
        return form ? form->sizeHint().expandedTo(form->minimumSizeHint())
                    : QScrollArea::sizeHint();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* form = widget();
        if (opening_ &&
            (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
             event->type() == QEvent::ShortcutOverride)) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (form && w && (w == form || form->isAncestorOf(w))) {
                opening_ = false;
                qApp->removeEventFilter(this);
            }
        }
        if (watched == form) {
            switch (event->type()) {
            case QEvent::WindowTitleChange:
                setWindowTitle(form->windowTitle());
                break;
            case QEvent::WindowIconChange:
                setWindowIcon(form->windowIcon());
                break;
            case QEvent::ModifiedChange:
                setWindowModified(form->isWindowModified());
                break;
            case QEvent::LayoutRequest:
                // A list filled as the window opens widens its combo: the frame grows with it
                // while the area has room, once the form's layout has taken the change.
                if (opening_)
                    QMetaObject::invokeMethod(
                        this, [this] { growToForm(); }, Qt::QueuedConnection);
                break;
            case QEvent::HideToParent:
                if (placed_)
                    hide();
                break;
            case QEvent::ShowToParent:
                if (placed_)
                    show();
                break;
            case QEvent::Show:
                // A frame becomes the active child when its form shows, before the form's own
                // show (which may load and let events run) - as it does holding the form
                // itself: the form is shown before the scroll area around it.
                if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
                    if (QMdiArea* area = frame->mdiArea(); area && area->activeSubWindow() != frame)
                        area->setActiveSubWindow(frame);
                break;
            default:
                break;
            }
        }
        return QScrollArea::eventFilter(watched, event);
    }

    void closeEvent(QCloseEvent* event) override {
        QWidget* form = widget();
        if (form && !form->close())
            event->ignore();
        else
            event->accept();
    }

    // Esc that the form leaves is a click on its Close (or Cancel) button, as in every data
    // window; the other keys a form leaves go on to the frame, as they would without the scroll
    // area.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && widget()) {
            if (!closesOnEscape(widget())) {
                event->accept();
                return;
            }
            if (QAbstractButton* close = closeButtonOf(widget())) {
                close->click();
                event->accept();
                return;
            }
        }
        event->ignore();
    }

    // The focus moved on by Tab or by a field switched off while it had it: the field it reaches
    // is brought into view by the focus rule above, not by the scroll area's own, which would
    // scroll the form away from its top left while it opens (its fields switched off for
    // browsing).
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

private:
    // The frame as large as the form needs, as far as the area has room (the user's own size
    // is left alone once the user works in the window).
    void growToForm() {
        QWidget* form = widget();
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!form || !frame || !frame->isVisible() || frame->isMaximized() ||
            frame->isMinimized() || !frame->mdiArea())
            return;
        const QSize needs = form->minimumSizeHint().expandedTo(form->minimumSize());
        const QSize shown = viewport()->size();
        const QSize grow(std::max(0, needs.width() - shown.width()),
                         std::max(0, needs.height() - shown.height()));
        if (grow.isNull())
            return;
        const QSize room = frame->mdiArea()->viewport()->size();
        QRect g = frame->geometry();
        g.setSize((g.size() + grow).boundedTo(room));
        if (g.size() == frame->size())
            return;
        g.moveLeft(std::clamp(g.left(), 0, room.width() - g.width()));
        g.moveTop(std::clamp(g.top(), 0, room.height() - g.height()));
        frame->setGeometry(g);
    }

    // The whole field in view (a field wider or higher than the view: its start), a few pixels
    // clear of the edge. The scroll area's own rule shows a box's text cursor only.
    void showField(QWidget* field) {
        const QRect r(field->mapTo(widget(), QPoint(0, 0)), field->size());
        const int mx = std::min(r.width() / 2 + 4, viewport()->width() / 2);
        const int my = std::min(r.height() / 2 + 4, viewport()->height() / 2);
        ensureVisible(r.left() + mx - 4, r.top() + my - 4, mx, my);
    }

    bool placed_ = false;
    bool opening_ = true;
};

} // namespace

QAbstractButton* closeButtonOf(QWidget* form) {
    if (!form)
        return nullptr;
    auto usable = [form](QAbstractButton* b) {
        return b && b->isVisibleTo(form) && b->isEnabled();
    };
    if (auto* named = form->findChild<QAbstractButton*>(QStringLiteral("cmd_Close")); usable(named))
        return named;
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        text = text.trimmed();
        if (usable(b) && (text.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0 ||
                          text.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0))
            return b;
    }
    return nullptr;
}

namespace {
// Esc that reaches a window of its own (its controls had no use for it) clicks its Close button.
class EscapeClicksClose : public QObject {
public:
    explicit EscapeClicksClose(QWidget* form) : QObject(form), form_(form) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form_ && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
                closesOnEscape(form_))
                if (QAbstractButton* close = closeButtonOf(form_)) {
                    close->click();
                    return true;
                }
        }
        return false;
    }

private:
    QWidget* form_;
};
} // namespace

void closeOnEscape(QWidget* form) {
    if (!form)
        return;
    // Once per window (the watcher is no class of the meta-object system: findChild would take
    // any child for it).
    for (QObject* child : form->children())
        if (dynamic_cast<EscapeClicksClose*>(child))
            return;
    new EscapeClicksClose(form);
}

namespace {
const char* const kKeepsOpenOnEscape = "medivaneKeepsOpenOnEscape";
} // namespace

void keepOpenOnEscape(QWidget* form) {
    if (form)
        form->setProperty(kKeepsOpenOnEscape, true);
}

bool closesOnEscape(const QWidget* form) {
    return form && !form->property(kKeepsOpenOnEscape).toBool();
}

QWidget* scrollingFrameContent(QWidget* form) {
    return new FrameScroller(form);
}

bool isActiveChild(const QWidget* form) {
    const QMdiSubWindow* sub = childFrame(form);
    return !sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub;
}

void watchFrameActivation(QMdiSubWindow* frame, QObject* context,
                          std::function<void(bool active)> changed) {
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, context,
                     [changed = std::move(changed)](Qt::WindowStates before, Qt::WindowStates now) {
                         if (before.testFlag(Qt::WindowActive) && !now.testFlag(Qt::WindowActive))
                             changed(false);
                         else if (!before.testFlag(Qt::WindowActive) &&
                                  now.testFlag(Qt::WindowActive))
                             changed(true);
                     });
}

QMdiSubWindow* childFrame(const QWidget* form) {
    if (!form || !form->parentWidget())
        return nullptr;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return frame;
    // The scroll area's viewport, then the scroll area, then the frame.
    QWidget* viewport = form->parentWidget();
    auto* scroller = dynamic_cast<FrameScroller*>(viewport->parentWidget());
    if (!scroller || scroller->widget() != form)
        return nullptr;
    return qobject_cast<QMdiSubWindow*>(scroller->parentWidget());
}

QWidget* childForm(const QMdiSubWindow* frame) {
    if (!frame)
        return nullptr;
    if (auto* scroller = dynamic_cast<FrameScroller*>(frame->widget()))
        return scroller->widget();
    return frame->widget();
}

void setChildWindowHost(ChildWindowHost h) {
    host() = std::move(h);
}

void showChildWindow(QWidget* form) {
    if (!form)
        return;
    if (host()) {
        host()(form);
        return;
    }
    form->show();
    form->raise();
    form->activateWindow();
}

void closeChildWindow(QWidget* form) {
    if (!form)
        return;
    if (QMdiSubWindow* frame = childFrame(form)) {
        frame->close();
        return;
    }
    form->close();
}

QSize childWindowArea() {
    if (QWidget* main = mainWindow())
        if (auto* area = main->findChild<QMdiArea*>())
            return area->viewport()->size();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return {};
}

namespace {
const char* const kClaimedKeysProperty = "medivaneClaimedMenuKeys";
} // namespace

void claimMenuKeys(QWidget* scope, const QList<QKeySequence>& keys) {
    QStringList texts;
    for (const QKeySequence& k : keys)
        texts << k.toString(QKeySequence::PortableText);
    scope->setProperty(kClaimedKeysProperty, texts);
}

bool claimsMenuKey(const QObject* focus, const QKeySequence& key) {
    const QString text = key.toString(QKeySequence::PortableText);
    for (const QObject* o = focus; o; o = o->parent()) {
        if (o->property(kClaimedKeysProperty).toStringList().contains(text))
            return true;
        if (o->isWidgetType() && static_cast<const QWidget*>(o)->isWindow())
            break;
    }
    return false;
}

void setMainWindow(QWidget* w) {
    mainWindowRef() = w;
}

QWidget* mainWindow() {
    return mainWindowRef().data();
}

namespace {
int gClosingEveryChild = 0;
} // namespace

ClosingEveryChild::ClosingEveryChild() {
    ++gClosingEveryChild;
}

ClosingEveryChild::~ClosingEveryChild() {
    --gClosingEveryChild;
}

bool ClosingEveryChild::underway() {
    return gClosingEveryChild > 0;
}

} // namespace ui
