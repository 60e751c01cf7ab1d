// The tool window's description (its rows, grid, buttons and status bar, the tab order laid
// from them) and the key rules every window that is not a data window gives with its controls.
#include "Keyboard.h"
#include "WindowDriving.h"

#include "frame/GridToolWindow.h"
#include "frame/WindowKeys.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

QPushButton* button(QWidget* parent, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(name), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* box(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A window whose controls stand in one column, in the order they are made.
struct Column {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    QLineEdit* addBox(const char* name) {
        QLineEdit* b = box(&window, name);
        layout->addWidget(b);
        return b;
    }
    QPushButton* addButton(const char* name) {
        QPushButton* b = button(&window, name);
        layout->addWidget(b);
        return b;
    }
};

// Two filters and a tick over a grid, Show Data, Update and Close under it.
class ProbeToolWindow : public frame::GridToolWindow {
public:
    explicit ProbeToolWindow(bool gridLast = false, bool grid = true) : GridToolWindow(nullptr) {
        lbl_Caption = new QLabel(QStringLiteral("Probe"), this);
        first = box(this, "txt_First");
        second = box(this, "txt_Second");
        tick = new QCheckBox(QStringLiteral("Tick"), this);
        tick->setObjectName(QStringLiteral("chk_Tick"));
        if (grid) {
            Grid = new ui::FlexGrid(this);
            Grid->setObjectName(QStringLiteral("Grid"));
        }
        cmd_ShowReport = button(this, "cmd_ShowReport");
        update = button(this, "Cmd_Update");
        cmd_Close = button(this, "cmd_Close");
        describe({.rows = {{{"First :", first}, {"Second :", second}}, {{"", tick}}},
                  .buttons = {cmd_ShowReport, update, cmd_Close},
                  .gridAfter = gridLast ? cmd_Close : nullptr});
    }

    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QCheckBox* tick = nullptr;
    QPushButton* update = nullptr;
};

const QStringList kStops{"txt_First", "txt_Second", "chk_Tick", "cmd_ShowReport",
                         "Grid",      "Cmd_Update", "cmd_Close"};

void showActive(QWidget* w) {
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
}

QWidget* focused() {
    return QApplication::focusWidget();
}

TEST(ToolWindowDescription, TheRowsButtonsGridAndStatusBarStandInTheTabOrderDescribed) {
    ProbeToolWindow w;
    showActive(&w);
    // The grid the first button fills follows it.
    EXPECT_EQ(testsupport::tabOrder(w.first, kStops),
              QStringList({"txt_First", "txt_Second", "chk_Tick", "cmd_ShowReport", "Grid",
                           "Cmd_Update", "cmd_Close"}));
    ASSERT_NE(w.StatusBar1, nullptr);
    EXPECT_EQ(w.StatusBar1->objectName(), QStringLiteral("StatusBar1"));
    EXPECT_FALSE(w.StatusBar1->isSizeGripEnabled());
    // Captions to the left of their fields name them.
    const auto captions = w.findChildren<QLabel*>();
    const auto caption = std::find_if(captions.begin(), captions.end(), [](const QLabel* l) {
        return l->text() == QLatin1String("Second :");
    });
    ASSERT_NE(caption, captions.end());
    EXPECT_EQ((*caption)->buddy(), w.second);
    EXPECT_LT(w.lbl_Caption->geometry().bottom(), w.first->geometry().top());
    EXPECT_LT(w.first->geometry().bottom(), w.Grid->geometry().top());
    EXPECT_LT(w.Grid->geometry().bottom(), w.cmd_ShowReport->geometry().top());
    EXPECT_LT(w.cmd_ShowReport->geometry().bottom(), w.StatusBar1->geometry().top());

    ProbeToolWindow last(true);
    EXPECT_EQ(testsupport::tabOrder(last.first, kStops),
              QStringList({"txt_First", "txt_Second", "chk_Tick", "cmd_ShowReport", "Cmd_Update",
                           "cmd_Close", "Grid"}));
    ProbeToolWindow gridless(false, false);
    EXPECT_EQ(gridless.Grid, nullptr);
    EXPECT_EQ(testsupport::tabOrder(gridless.first, kStops),
              QStringList({"txt_First", "txt_Second", "chk_Tick", "cmd_ShowReport", "Cmd_Update",
                           "cmd_Close"}));
}

// Enter in a field of the rules: to its target (chosen at the key press; one that cannot take
// the focus leaves it where it is), an action with the focus kept, the control's own Enter while
// a condition holds, and otherwise the next stop.
TEST(WindowKeys, EnterInAFieldFollowsItsRule) {
    QWidget* target = nullptr;
    bool passes = false;
    int runs = 0;
    Column w;
    QLineEdit* a = w.addBox("a");
    QLineEdit* b = w.addBox("b");
    QLineEdit* c = w.addBox("c");
    QLineEdit* d = w.addBox("d");
    int returns = 0;
    QObject::connect(b, &QLineEdit::returnPressed, [&] { ++returns; });
    frame::applyKeys(
        &w.window,
        {.tabOrder = {a, b, c, d},
         .enter = {{.field = a, .to = [&] { return target; }},
                   {.field = b, .runs = [&] { ++runs; }, .passesWhen = [&] { return passes; }},
                   {.field = c}}});
    showActive(&w.window);

    target = d;
    a->setFocus();
    testsupport::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(focused(), d);
    d->setEnabled(false);
    a->setFocus();
    testsupport::keyClick(a, Qt::Key_Enter);
    EXPECT_EQ(focused(), a);
    d->setEnabled(true);

    b->setFocus();
    testsupport::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(focused(), b);
    passes = true;
    testsupport::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(returns, 1);

    c->setFocus();
    testsupport::keyClick(c, Qt::Key_Return);
    EXPECT_EQ(focused(), d);
    // Tab follows the order given.
    EXPECT_EQ(testsupport::tabOrder(a, {"a", "b", "c", "d"}), QStringList({"a", "b", "c", "d"}));
}

// The default button: Enter in any control presses it (when enabled), a button with the focus
// is pressed itself, and a field whose rule lets its own Enter pass keeps it.
TEST(WindowKeys, TheDefaultButtonTakesEnterFromEveryControlButAnotherButton) {
    bool passes = true;
    int shows = 0, updates = 0;
    Column w;
    QLineEdit* a = w.addBox("a");
    QLineEdit* passing = w.addBox("passing");
    QPushButton* show = w.addButton("show");
    QPushButton* update = w.addButton("update");
    QObject::connect(show, &QPushButton::clicked, [&] { ++shows; });
    QObject::connect(update, &QPushButton::clicked, [&] { ++updates; });
    int returns = 0;
    QObject::connect(passing, &QLineEdit::returnPressed, [&] { ++returns; });
    frame::applyKeys(&w.window,
                     {.enter = {{.field = passing, .passesWhen = [&] { return passes; }}},
                      .defaultButton = show});
    showActive(&w.window);

    a->setFocus();
    testsupport::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(shows, 1);
    update->setFocus();
    testsupport::keyClick(update, Qt::Key_Return);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(shows, 1);
    passing->setFocus();
    testsupport::keyClick(passing, Qt::Key_Return);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(shows, 1);
    passes = false;
    testsupport::keyClick(passing, Qt::Key_Return);
    EXPECT_EQ(shows, 2);
    show->setEnabled(false);
    a->setFocus();
    testsupport::keyClick(a, Qt::Key_Return);
    EXPECT_EQ(shows, 2);
}

// A control's other keys: one key while its condition holds, then every key through `takes`,
// which answers whether it took it; an Enter no control takes presses a button with the focus.
TEST(WindowKeys, AControlsKeysAreAskedInTheirOrder) {
    Column w;
    QLineEdit* a = w.addBox("a");
    QPushButton* press = w.addButton("press");
    QLineEdit* b = w.addBox("b");
    bool editing = false;
    int searches = 0;
    QList<int> taken;
    frame::applyKeys(&w.window, {.tabOrder = {a, press, b},
                                 .keys = {{.control = a,
                                           .key = Qt::Key_F1,
                                           .runs = [&] { ++searches; },
                                           .when = [&] { return editing; }},
                                          {.control = a,
                                           .when = [&] { return editing; },
                                           .takes =
                                               [&](QKeyEvent* k) {
                                                   taken << k->key();
                                                   return k->key() == Qt::Key_X;
                                               }}},
                                 .enterMovesOn = true});
    showActive(&w.window);
    a->setFocus();
    testsupport::keyClick(a, Qt::Key_F1);
    testsupport::keyClicks(a, QStringLiteral("x"));
    EXPECT_EQ(searches, 0);
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_EQ(a->text(), QStringLiteral("x"));
    editing = true;
    testsupport::keyClick(a, Qt::Key_F1);
    testsupport::keyClicks(a, QStringLiteral("xy"));
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(taken, QList<int>({Qt::Key_X, Qt::Key_Y}));
    EXPECT_EQ(a->text(), QStringLiteral("xy"));

    // Enter on a button presses it; from a box it moves on.
    int presses = 0;
    QObject::connect(press, &QPushButton::clicked, [&] { ++presses; });
    press->setFocus();
    testsupport::keyClick(press, Qt::Key_Return);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(focused(), press);
    b->setFocus();
    testsupport::keyClick(b, Qt::Key_Return);
    EXPECT_EQ(presses, 1);
}

} // namespace
