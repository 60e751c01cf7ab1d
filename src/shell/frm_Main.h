#pragma once

#include "frame/MainWindowPort.h"
#include "shell/Dispatcher.h"
#include "shell/Pictures.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class QTimer;
class QToolBar;

namespace menu {
class KeyedMenuBar;
}

// The main window: every other window of the program opens inside it as a child window. Its
// menu and toolbar open the windows through the dispatcher; its status bar shows the state of
// the work station; it logs off, shuts down and exits with a backup of the database.
class frm_Main : public QMainWindow, public frame::MainWindowPort {
    Q_OBJECT
public:
    explicit frm_Main(QWidget* parent = nullptr);
    ~frm_Main() override;

    // The one main window; nullptr while there is none.
    static frm_Main* instance();

    menu::KeyedMenuBar* SmartMenu = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    ImageList img_ToolBar;
    ImageList img_Desktop;

    QMdiArea* mdiArea() const { return mdiArea_; }

    // The window's events, as the start-up and the login component drive them.
    void Form_Load();
    void Form_Activate();
    void Form_DblClick();

    void LogOff();
    void ShutDown();
    // Removes the menu items that the settings switch off.
    void AdjustMainMenu();
    // Enables the menu items and toolbar buttons whose windows are built.
    void UpdateItemStates();
    void BuildCaption();

    // Shows the one instance of a registered window as a child window, creating it when it is
    // not open and bringing it to the front when it is; the instance, or nullptr when the window
    // is not registered or closed itself while it opened.
    QWidget* ShowChildWindow(const QString& windowName);
    // The open instance of a window; nullptr when it is not open.
    QWidget* OpenChildWindow(const QString& windowName) const;
    // Closes the child windows one by one, each running its own closing check; false as soon
    // as one refuses (the others stay open). `except`, when given, is a form left open.
    bool CloseChildWindows(const QWidget* except = nullptr);

    enum class Arrangement { Cascade, TileHorizontal, TileVertical, ArrangeIcons };
    void ArrangeChildWindows(Arrangement how);

    shell::Dispatcher& dispatcher() { return dispatcher_; }

    // Status panels, numbered from 1: 1 status, 2 date and report progress, 3 clock, 4 CAPS,
    // 5 NUM, 6 INS, 7 SCRL.
    QString panelText(int panel) const override;
    void setPanelText(int panel, const QString& text) override;
    QPixmap desktopPicture(const QString& key) const override { return img_Desktop.picture(key); }
    void setToolbarShown(bool shown) override;
    QString rightsKeyOf(const QString& windowName) const override;
    bool keyStateOn(int panel) const;

    // The picture behind the child windows (the built-in one unless "main.jpg" replaced it).
    const QPixmap& backgroundPicture() const { return background_; }
    bool activated() const { return activated_; }

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Puts a form into the multiple-document area as a child window and shows it.
    void hostChildWindow(QWidget* form);
    void focusActiveChild(QMdiSubWindow* sub);
    // Moves (and if need be shrinks) a child window so that it lies wholly inside the area.
    void keepInArea(QMdiSubWindow* sub);
    // The window opens as it was when the program last ended on this workstation (maximized
    // the first time), never larger than the screen it opens on; it is kept when it closes.
    void restorePlacement();
    void savePlacement();
    void keepOnScreen();
    void buildToolbar();
    void buildStatusBar();
    void updateBackground();
    void takeConnection();
    // The logged-on connection's reading connection, opened ahead of the first report.
    void openReaderAhead();
    // After the exit question: clean up, back up and end (a failed backup is reported and the
    // program ends all the same).
    void finishExit();
    void setKeyState(int panel, bool on);

    QMdiArea* mdiArea_ = nullptr;
    QLabel* panels_[7] = {};
    bool keyStates_[7] = {};
    QTimer* clock_ = nullptr;
    QPixmap background_;
    QHash<QString, QPointer<QWidget>> open_;
    // The windows of their own (outside the area, without a parent) that it showed.
    QList<QPointer<QWidget>> ownWindows_;
    QList<QKeySequence> menuShortcuts_;
    // True while the menu's dispatcher shows a window: no window opened it.
    bool showingFromMenu_ = false;
    shell::Dispatcher dispatcher_;
    bool activated_ = false;
    bool activating_ = false;
    bool timeoutPending_ = false;
};
