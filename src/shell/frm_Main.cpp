#include "shell/frm_Main.h"

#include "frame/ProgramEnd.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStream.h"
#include "platform/menu/KeyedMenuBar.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "shell/AppFiles.h"
#include "shell/BackUp.h"
#include "shell/LoginPort.h"
#include "shell/Main.h"
#include "shell/frm_About.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <algorithm>

namespace {

frm_Main* gInstance = nullptr;

// The first panel tells how the menu opens from the keyboard: its top menus have no Alt key of
// their own (the windows' fields and buttons take the letters).
const char* const kStatusText = "Menu: Alt or F10, then the arrow keys and Enter";

QLocale english() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QMdiSubWindow* subWindowOf(QWidget* w) {
    return ui::childFrame(w);
}

// What the main window remembers of a child window, kept on its frame and gone with it: the
// child window that opened it (a window's search list or report viewer; none for the menu's
// windows), brought back when it closes, and the control it had the focus on last (the frame
// takes the focus away when another child becomes active), where it comes back.
class ChildMemory : public QObject {
public:
    explicit ChildMemory(QMdiSubWindow* frame) : QObject(frame) {}
    static ChildMemory* of(const QObject* frame) {
        if (frame)
            for (QObject* c : frame->children())
                if (auto* m = dynamic_cast<ChildMemory*>(c))
                    return m;
        return nullptr;
    }
    QPointer<QMdiSubWindow> opener;
    QPointer<QWidget> lastFocus;
};

// The colour of a toolbar button's picture, by the part of the system it serves.
QColor toolbarColor(const QString& key) {
    static const QHash<QString, QColor> colors = {
        {QStringLiteral("COA"), QColor(0x2e, 0x6d, 0xb4)},
        {QStringLiteral("AP"), QColor(0x2e, 0x6d, 0xb4)},
        {QStringLiteral("AR"), QColor(0x2e, 0x6d, 0xb4)},
        {QStringLiteral("PI"), QColor(0x2f, 0x8f, 0x5b)},
        {QStringLiteral("CP"), QColor(0xc0, 0x6a, 0x1b)},
        {QStringLiteral("CR"), QColor(0xc0, 0x6a, 0x1b)},
        {QStringLiteral("PV"), QColor(0x2f, 0x8f, 0x5b)},
        {QStringLiteral("NCS"), QColor(0x2f, 0x8f, 0x5b)},
        {QStringLiteral("SV"), QColor(0x2f, 0x8f, 0x5b)},
        {QStringLiteral("CBR"), QColor(0x6f, 0x4a, 0xa8)},
        {QStringLiteral("ACR"), QColor(0x6f, 0x4a, 0xa8)},
        {QStringLiteral("PL"), QColor(0x6f, 0x4a, 0xa8)},
        {QStringLiteral("PWBDR"), QColor(0x8a, 0x3f, 0x79)},
        {QStringLiteral("SWS"), QColor(0x8a, 0x3f, 0x79)},
        {QStringLiteral("DL"), QColor(0x8a, 0x3f, 0x79)},
        {QStringLiteral("PWL"), QColor(0x8a, 0x3f, 0x79)},
        {QStringLiteral("BDB"), QColor(0x55, 0x60, 0x6e)},
        {QStringLiteral("DP"), QColor(0x55, 0x60, 0x6e)},
    };
    return colors.value(key, QColor(0x55, 0x60, 0x6e));
}

} // namespace

frm_Main::frm_Main(QWidget* parent) : QMainWindow(parent), dispatcher_(*this) {
    gInstance = this;
    frame::setMainWindowPort(this);
    if (!frame::IsWindowRegistered(QStringLiteral("frm_About")))
        frame::RegisterWindow(QStringLiteral("frm_About"), [] { return new frm_About; });
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(QStringLiteral("Medivane"));
    QApplication::setWindowIcon(QIcon(ProductPicture(64)));

    SmartMenu = ui::make<menu::KeyedMenuBar>(this, "SmartMenu");
    SmartMenu->build(menu::mainMenuItems());
    for (const menu::MenuItem& it : menu::mainMenuItems())
        if (!it.shortcut.isEmpty())
            menuShortcuts_ << QKeySequence(it.shortcut, QKeySequence::PortableText);
    setMenuBar(SmartMenu);
    connect(SmartMenu, &menu::KeyedMenuBar::itemChosen, this,
            [this](const QString& key) { dispatcher_.MenuItemChosen(key); });
    // F10 opens the first menu, as Alt alone does.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        for (QAction* a : SmartMenu->actions())
            if (a->isVisible() && a->isEnabled() && a->menu()) {
                SmartMenu->setActiveAction(a);
                return;
            }
    });

    mdiArea_ = ui::make<QMdiArea>(this, "mdiArea");
    // Closing a child brings back the one that was active before it.
    mdiArea_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frm_Main::focusActiveChild);
    mdiArea_->viewport()->installEventFilter(this);
    setCentralWidget(mdiArea_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        for (QWidget* w = now; w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == mdiArea_) {
                if (ChildMemory* memory = ChildMemory::of(sub); memory && sub != now)
                    memory->lastFocus = now;
                return;
            }
    });
    background_ = BuiltInBackground();
    updateBackground();

    img_Desktop = DesktopPictures();
    buildToolbar();
    buildStatusBar();
    qApp->installEventFilter(this);
    UpdateItemStates();

    // Every form of the program opens inside this window.
    ui::setMainWindow(this);
    ui::setChildWindowHost([this](QWidget* form) { hostChildWindow(form); });
    restorePlacement();
}

void frm_Main::restorePlacement() {
    // The size the window takes when it is restored from maximized the first time: a little
    // inside the screen it opens on.
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        setGeometry(room.adjusted(room.width() / 20, room.height() / 20, -room.width() / 20,
                                  -room.height() / 20));
    }
    const QByteArray saved = registry::GetWindowPlacement(objectName());
    if (saved.isEmpty() || !restoreGeometry(saved))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frm_Main::keepOnScreen() {
    if (isMaximized() || isFullScreen() || isMinimized())
        return;
    // A screen may have become smaller since the window was left (another monitor, another
    // resolution): with its frame it never stands larger than the screen it is on, nor beside it.
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - size();
    const QSize fits = size().boundedTo(room.size() - frameExtra);
    if (fits != size())
        resize(fits);
    const QRect f = frameGeometry();
    const QPoint at(
        std::clamp(f.left(), room.left(), std::max(room.left(), room.right() + 1 - f.width())),
        std::clamp(f.top(), room.top(), std::max(room.top(), room.bottom() + 1 - f.height())));
    if (at != f.topLeft())
        move(at);
}

void frm_Main::savePlacement() {
    registry::SaveWindowPlacement(objectName(), saveGeometry());
}

frm_Main::~frm_Main() {
    // The children closing as the window goes activate one another and take the focus along:
    // nothing to focus or remember then.
    disconnect(mdiArea_, nullptr, this, nullptr);
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The windows of their own that it showed have no parent (a child window would be disabled
    // with it): they go with the main window.
    for (const QPointer<QWidget>& w : ownWindows_) {
        if (w)
            w->hide(); // as closing does, while the whole window still answers its signals
        delete w.data();
    }
    if (gInstance == this) {
        gInstance = nullptr;
        frame::setMainWindowPort(nullptr);
        ui::setChildWindowHost({});
        ui::setMainWindow(nullptr);
    }
}

void frm_Main::hostChildWindow(QWidget* form) {
    // A window of its own (without border or title bar) stays out of the area: it is meant to
    // stay usable while it keeps the main window disabled.
    if (form->windowFlags().testFlag(Qt::FramelessWindowHint) && !subWindowOf(form)) {
        if (!form->parentWidget() && !ownWindows_.contains(form)) {
            ownWindows_.removeAll(nullptr);
            ownWindows_ << form;
        }
        ui::closeOnEscape(form);
        form->show();
        form->raise();
        form->activateWindow();
        return;
    }
    QMdiSubWindow* sub = subWindowOf(form);
    QSize wanted; // the size the window gave itself, or else its size hint
    if (!sub) {
        wanted = form->testAttribute(Qt::WA_Resized) ? form->size() : form->sizeHint();
        form->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* opener = showingFromMenu_ ? nullptr : mdiArea_->activeSubWindow();
        sub = mdiArea_->addSubWindow(ui::scrollingFrameContent(form));
        sub->setAttribute(Qt::WA_DeleteOnClose);
        (new ChildMemory(sub))->opener = opener;
        // A shortcut that two actions carry fires neither: the child window's own menu gives
        // up those of the main menu (Ctrl+W is Shut Down, not the child's Close). Its Close is
        // Ctrl+F4 on every platform: the X11 key scheme binds Close to Ctrl+W alone, which would
        // leave the child window no key that closes it.
        if (QMenu* own = sub->systemMenu()) {
            const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
            const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
            for (QAction* a : own->actions()) {
                QList<QKeySequence> keys = a->shortcuts();
                if (!keys.isEmpty() && keys == closeKeys && !keys.contains(ctrlF4))
                    keys.prepend(ctrlF4);
                keys.removeIf([this](const QKeySequence& k) { return menuShortcuts_.contains(k); });
                a->setShortcuts(keys);
            }
        }
    }
    sub->show();
    if (wanted.isValid()) {
        // Never smaller than the window's layout needs (below that its captions are cut), and
        // never larger than the area: a window that does not fit scrolls inside its frame.
        wanted = wanted.expandedTo(form->minimumSizeHint()).expandedTo(form->minimumSize());
        const QSize frameExtra = sub->size() - sub->widget()->size();
        const QSize room = mdiArea_->viewport()->size() - frameExtra;
        const int bar =
            sub->widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sub->widget());
        // A scroll bar takes its room beside (or below) the form.
        const bool tall = wanted.height() > room.height();
        if (tall)
            wanted.rwidth() += bar;
        if (wanted.width() > room.width()) {
            wanted.rheight() += bar;
            if (!tall && wanted.height() > room.height())
                wanted.rwidth() += bar;
        }
        const QPoint centre = sub->geometry().center();
        sub->resize((wanted + frameExtra).boundedTo(mdiArea_->viewport()->size()));
        // Keep the window where it placed itself (a centred window stays centred).
        sub->move(centre.x() - sub->width() / 2, centre.y() - sub->height() / 2);
    }
    if (sub->isMinimized())
        sub->showNormal();
    keepInArea(sub);
    mdiArea_->setActiveSubWindow(sub);
}

void frm_Main::focusActiveChild(QMdiSubWindow* sub) {
    // A key typed goes to the active child, never to one behind it: the focus is put into the
    // active child where it was left (an entry under way goes on in its field), or on its first
    // control that takes it.
    QWidget* form = sub ? ui::childForm(sub) : nullptr;
    if (!form)
        return;
    QWidget* focus = QApplication::focusWidget();
    if (focus && sub->isAncestorOf(focus))
        return;
    const auto takes = [](const QWidget* w) {
        return w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    const ChildMemory* memory = ChildMemory::of(sub);
    QWidget* to = memory ? memory->lastFocus.data() : nullptr;
    if (!takes(to) || !form->isAncestorOf(to))
        to = form->focusWidget();
    for (QWidget* w = form->nextInFocusChain(); !takes(to) && w && w != form;
         w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && takes(w))
            to = w;
    if (takes(to))
        to->setFocus(Qt::ActiveWindowFocusReason);
}

void frm_Main::keepInArea(QMdiSubWindow* sub) {
    if (!sub->isVisible() || sub->isMaximized() || sub->isMinimized())
        return;
    const QSize area = mdiArea_->viewport()->size();
    if (area.isEmpty())
        return;
    QRect g = sub->geometry();
    g.setSize(g.size().boundedTo(area));
    g.moveLeft(std::clamp(g.left(), 0, area.width() - g.width()));
    g.moveTop(std::clamp(g.top(), 0, area.height() - g.height()));
    if (g != sub->geometry())
        sub->setGeometry(g);
}

frm_Main* frm_Main::instance() {
    return gInstance;
}

QString frm_Main::rightsKeyOf(const QString& windowName) const {
    return shell::Dispatcher::RightsKeyOfWindow(windowName);
}

void frm_Main::setToolbarShown(bool shown) {
    if (Toolbar1)
        Toolbar1->setVisible(shown);
}

void frm_Main::buildToolbar() {
    Toolbar1 = ui::make<QToolBar>(this, "Toolbar1", QStringLiteral("Toolbar"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setMovable(false);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    for (const shell::ToolbarButton& b : shell::toolbarButtons()) {
        img_ToolBar.add(b.key, ToolbarPicture(b.key.left(3), toolbarColor(b.key)));
        if (b.separatorBefore)
            Toolbar1->addSeparator();
        QAction* a = Toolbar1->addAction(QIcon(img_ToolBar.picture(b.key)), b.caption);
        a->setObjectName(b.key);
        a->setToolTip(b.tooltip);
        connect(a, &QAction::triggered, this,
                [this, key = b.key] { dispatcher_.ToolbarButtonClick(key); });
    }
    // Hidden until the workstation asks for it at the first activation.
    Toolbar1->setVisible(false);
}

void frm_Main::buildStatusBar() {
    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    const char* const design[7] = {"Status", "Report Loadings", "", "CAPS", "NUM", "INS", "SCRL"};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QLatin1String(design[i]), sbStatusBar);
        l->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(6, 0, 6, 0);
        if (i >= 3) {
            l->setAlignment(Qt::AlignCenter);
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("SCRLW")) + 12);
        }
        if (i == 2)
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00:00 PMW")) +
                               12);
        if (i == 0)
            sbStatusBar->addWidget(l, 1);
        else
            sbStatusBar->addPermanentWidget(l, i == 1 ? 1 : 0);
        panels_[i] = l;
    }
    // Insert mode is on until the Insert key switches it.
    setKeyState(4, false);
    setKeyState(5, false);
    setKeyState(6, true);
    setKeyState(7, false);

    clock_ = new QTimer(this);
    auto tick = [this] {
        setPanelText(3, english().toString(QTime::currentTime(), QStringLiteral("h:mm AP")));
    };
    connect(clock_, &QTimer::timeout, this, tick);
    tick();
    clock_->start(1000);
}

QString frm_Main::panelText(int panel) const {
    return panel >= 1 && panel <= 7 ? panels_[panel - 1]->text() : QString();
}

void frm_Main::setPanelText(int panel, const QString& text) {
    if (panel >= 1 && panel <= 7)
        panels_[panel - 1]->setText(text);
}

bool frm_Main::keyStateOn(int panel) const {
    return panel >= 4 && panel <= 7 && keyStates_[panel - 1];
}

void frm_Main::setKeyState(int panel, bool on) {
    keyStates_[panel - 1] = on;
    panels_[panel - 1]->setEnabled(on);
}

void frm_Main::updateBackground() {
    const QSize size = mdiArea_->viewport()->size();
    if (background_.isNull() || size.isEmpty())
        return;
    // Whole at every size: a picture cut at an edge loses its name and its sign.
    mdiArea_->setBackground(QBrush(ui::ScaledToFit(background_, size)));
}

void frm_Main::takeConnection() {
    db::gConnection = shell::Login().DatabaseConnection();
    timeoutPending_ = true;
    if (!db::gConnection || !db::gConnection->isOpen())
        return; // the login component opens it before the first activation
    try {
        db::gConnection->setCommandTimeout(300);
        timeoutPending_ = false;
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
}

void frm_Main::Form_Load() {
    takeConnection();
    setPanelText(1, QLatin1String(kStatusText));
    setPanelText(2, ui::formatDate(QDate::currentDate(), QStringLiteral("dddd, dd MMMM, yyyy")));
    activated_ = false;
    QCoreApplication::processEvents();
    if (FileExistsInAppPath(QStringLiteral("main.jpg"))) {
        const QPixmap picture(QDir(ApplicationPath()).filePath(QStringLiteral("main.jpg")));
        if (!picture.isNull()) {
            background_ = picture;
            updateBackground();
        }
    }
}

void frm_Main::Form_Activate() {
    if (activated_ || activating_)
        return;
    activating_ = true;
    if (timeoutPending_)
        takeConnection();
    LoadApplicationSettings();
    AdjustMainMenu();
    BuildCaption();
    if (gShowMyToolBar == 1)
        Toolbar1->setVisible(true);
    QCoreApplication::processEvents();
    try {
        const qint64 sessions =
            db::gConnection
                ? db::gConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM SessionInfo"), {}, 0)
                      .toLongLong()
                : 0;
        // With no accounting session the session window offers to start the first one.
        if (db::gConnection && sessions == 0)
            ShowChildWindow(QStringLiteral("FrmSessionClosing"));
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
    openReaderAhead();
    activated_ = true;
    activating_ = false;
}

void frm_Main::openReaderAhead() {
    // The reports and the search lists read their rows on a connection of their own: it is
    // opened now, beside the clerk's first steps, not while his first report waits for it.
    if (db::gConnection)
        db::OpenReaderAhead(*db::gConnection);
}

// The same door as the menu item Change Password, its rights included.
void frm_Main::Form_DblClick() {
    dispatcher_.MenuItemChosen(QStringLiteral("mnuSecurityChangePassword"));
}

void frm_Main::BuildCaption() {
    setWindowTitle(QStringLiteral("Medivane ") + QStringLiteral(" < Version : ") + AppVersion() +
                   QStringLiteral(" > - < Server :  ") + shell::Login().ServerCaption() +
                   QStringLiteral(" >"));
}

void frm_Main::AdjustMainMenu() {
    if (!gModifyBackDateVouchers) {
        SmartMenu->removeItem(QStringLiteral("mnuBackDateVouchersLine"));
        SmartMenu->removeItem(QStringLiteral("mnuModifyBackDateVouchers"));
    }
    SmartMenu->updateMenuStates();
}

void frm_Main::UpdateItemStates() {
    for (const menu::MenuItem& it : menu::mainMenuItems()) {
        if (it.kind != menu::MenuItem::Kind::Item)
            continue;
        if (QAction* a = SmartMenu->item(it.key))
            a->setEnabled(shell::Dispatcher::IsAvailable(it.key));
    }
    for (QAction* a : Toolbar1->actions())
        if (!a->isSeparator())
            a->setEnabled(shell::Dispatcher::IsAvailable(a->objectName()));
    SmartMenu->updateMenuStates();
}

QWidget* frm_Main::OpenChildWindow(const QString& windowName) const {
    QWidget* w = open_.value(windowName);
    QMdiSubWindow* sub = subWindowOf(w);
    return sub && sub->isVisible() ? w : nullptr;
}

QWidget* frm_Main::ShowChildWindow(const QString& windowName) {
    if (QWidget* w = OpenChildWindow(windowName)) {
        hostChildWindow(w);
        return w;
    }
    QWidget* w = frame::CreateRegisteredWindow(windowName);
    if (!w)
        return nullptr;
    open_.insert(windowName, w);
    const QPointer<QWidget> guard(w);
    showingFromMenu_ = true;
    hostChildWindow(w);
    showingFromMenu_ = false;
    // A window whose prerequisites are missing closes itself while it opens.
    if (!guard || !guard->isVisible()) {
        if (guard && subWindowOf(guard))
            subWindowOf(guard)->close();
        return nullptr;
    }
    return w;
}

bool frm_Main::CloseChildWindows(const QWidget* except) {
    const ui::ClosingEveryChild closing;
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow* s : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (!except || ui::childForm(s) != except)
            subs << s;
    for (const QPointer<QMdiSubWindow>& s : subs) {
        if (!s || !s->isVisible())
            continue;
        const quint64 said = ui::messageBoxesShown();
        if (s->close())
            continue;
        // The window that holds the close is the one the user turns to: in front, not minimized,
        // and it says why. One that refused without a word is named here, never nothing.
        if (!s)
            return false;
        if (s->isMinimized())
            s->showNormal();
        mdiArea_->setActiveSubWindow(s);
        s->raise();
        if (ui::messageBoxesShown() == said) {
            const QWidget* form = ui::childForm(s);
            const QString title = (form ? form->windowTitle() : s->windowTitle()).trimmed();
            ui::msgInformation(
                QStringLiteral("The Window \"%1\" Did Not Close.\nFinish Or Cancel What It "
                               "Holds, Close It, Then Try Again.")
                    .arg(title.isEmpty() ? (form ? form->objectName() : s->objectName()) : title),
                QString(), this);
        }
        return false;
    }
    return true;
}

void frm_Main::ArrangeChildWindows(Arrangement how) {
    const QSize area = mdiArea_->viewport()->size();
    if (how == Arrangement::Cascade) {
        // Each window a title bar lower and to the right of the one before, at its own size
        // where the area has room for it, else made as much smaller as its step (it scrolls
        // inside its frame), so that every frame stays in the area with its title bar in view;
        // past a third of the area the steps start again from the corner.
        int step = 0;
        int at = 0;
        for (QMdiSubWindow* s : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
            if (!s->isVisible() || s->isMinimized())
                continue;
            if (s->isMaximized())
                s->showNormal();
            if (step == 0)
                step = s->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, s) + 4;
            if (at > area.height() / 3 || at > area.width() / 3)
                at = 0;
            s->setGeometry(QRect(QPoint(at, at), s->size().boundedTo(area - QSize(at, at))));
            s->raise();
            at += step;
        }
        return;
    }
    QList<QMdiSubWindow*> normal;
    QList<QMdiSubWindow*> minimised;
    for (QMdiSubWindow* s : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        if (!s->isVisible())
            continue;
        (s->isMinimized() ? minimised : normal) << s;
    }
    if (how == Arrangement::ArrangeIcons) {
        int x = 0;
        int y = area.height();
        for (QMdiSubWindow* s : minimised) {
            if (x > 0 && x + s->width() > area.width()) {
                x = 0;
                y -= s->height();
            }
            s->move(x, y - s->height());
            x += s->width();
        }
        return;
    }
    if (normal.isEmpty())
        return;
    const int n = static_cast<int>(normal.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = normal[i];
        if (s->isMaximized())
            s->showNormal();
        if (how == Arrangement::TileHorizontal) {
            const int h = area.height() / n;
            s->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            s->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void frm_Main::finishExit() {
    DeleteTempFiles();
    // A backup that fails (a device folder this workstation cannot reach, say) has said why; the
    // program ends all the same, and the previous backup is as it was.
    BackUpDatabase(DefaultDatabaseName());
    frame::EndProgram();
}

void frm_Main::ShutDown() {
    // The children run their own closing checks first, so no unsaved entry is lost silently.
    if (!CloseChildWindows())
        return;
    if (!ui::msgQuestion(QStringLiteral("Are You Sure You Want to Exit....."),
                         QStringLiteral("Exit Confirmation"), this))
        return;
    finishExit();
    close();
}

void frm_Main::closeEvent(QCloseEvent* e) {
    if (frame::ProgramEnded()) {
        savePlacement();
        e->accept();
        return;
    }
    if (!CloseChildWindows() ||
        !ui::msgQuestion(QStringLiteral("Are You Sure You Want To Exit....."),
                         QStringLiteral("Exit Confirmation"), this)) {
        e->ignore();
        return;
    }
    savePlacement();
    finishExit();
    e->accept();
}

void frm_Main::LogOff() {
    // No window keeps the previous user's rights: the children close first, each with its own
    // closing check.
    if (!CloseChildWindows())
        return;
    shell::LoginPort& login = shell::Login();
    if (!login.ConnectToServer()) {
        const QString problem = login.ConnectionProblem();
        ui::msgInformation(
            problem.isEmpty() ? QStringLiteral("Connection Cann't Established with the DB Server") +
                                    shell::withCause(login.ConnectionCause())
                              : problem,
            QString(), this);
        return;
    }
    login.setReLoginMode(true);
    login.LoginForm();
    BuildCaption();
    if (login.LoginCancelled()) {
        frame::EndProgram();
        close();
        return;
    }
    takeConnection();
    LoadApplicationSettings();
    AdjustMainMenu();
    openReaderAhead();
}

void frm_Main::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Once shown, the window's frame is known.
    QTimer::singleShot(0, this, [this] { keepOnScreen(); });
    // The login component shows this window once the user has logged in: it asks to become the
    // active window, so that its first activation completes the start.
    if (!activated_)
        QTimer::singleShot(0, this, [this] { activateWindow(); });
}

bool frm_Main::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QMainWindow::event(e);
}

bool frm_Main::eventFilter(QObject* watched, QEvent* e) {
    if (watched == mdiArea_->viewport()) {
        // The active child window closes (it has given up being active, and none is yet): when a
        // window opened it, that window comes back, not the child the area would take next. Seen
        // before the area hears that the frame left, so the area then has nothing to choose.
        if (e->type() == QEvent::ChildRemoved) {
            auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(e)->child());
            if (const ChildMemory* memory = ChildMemory::of(sub);
                memory && !mdiArea_->activeSubWindow()) {
                QMdiSubWindow* opener = memory->opener;
                if (opener && opener != sub && opener->isVisible())
                    mdiArea_->setActiveSubWindow(opener);
            }
            return false;
        }
        if (e->type() == QEvent::MouseButtonDblClick) {
            Form_DblClick();
            return true;
        }
        if (e->type() == QEvent::Resize) {
            updateBackground();
            // A smaller area (the window restored from maximized, a smaller screen) keeps every
            // child window inside it.
            for (QMdiSubWindow* s : mdiArea_->subWindowList())
                keepInArea(s);
        }
        return false;
    }
    // A key of the main menu is the menu's in every box too: a text box takes none of them for
    // its own editing (Ctrl+E is Chart of Accounts, not the end of the line), unless a window
    // claims it for itself while the focus is in it (the report viewer's Ctrl+P and Ctrl+S).
    // A key from the keyboard is offered to the top-level window first, which hands it on to its
    // focused widget: the claim is that widget's, not the window's.
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence key(k->keyCombination());
        const QObject* judged = watched;
        if (const auto* window = qobject_cast<const QWindow*>(watched))
            judged = window->focusObject();
        if (menuShortcuts_.contains(key) && !ui::claimsMenuKey(judged, key)) {
            e->ignore();
            return true;
        }
        return false;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A key press passes this filter once for each widget it is offered to.
        static quint64 lastStamp = 0;
        static int lastKey = 0;
        if (k->isAutoRepeat() || (k->timestamp() == lastStamp && k->key() == lastKey))
            return false;
        lastStamp = k->timestamp();
        lastKey = k->key();
        switch (k->key()) {
        case Qt::Key_CapsLock:
            setKeyState(4, !keyStates_[3]);
            break;
        case Qt::Key_NumLock:
            setKeyState(5, !keyStates_[4]);
            break;
        case Qt::Key_Insert:
            setKeyState(6, !keyStates_[5]);
            break;
        case Qt::Key_ScrollLock:
            setKeyState(7, !keyStates_[6]);
            break;
        default:
            break;
        }
    }
    return false;
}
