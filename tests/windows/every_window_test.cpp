// Every window the program registers for its menu, toolbar and start-up, opened from the main
// window on the laptop screens a clerk works on (1366x768 and 1024x768, the main window
// maximized), fits the main window's area and shows its captions whole: its frame with the
// title bar lies inside the area, no field or button is cut or squeezed below the height it
// needs (a window larger than the area scrolls inside its frame, so every field stays within
// reach), no label, check box, radio button or button text is wider than the widget showing it,
// and no grid column caption is cut. A window that lands later is held to this by its
// registration alone.
//
// With MEDIVANE_WINDOW_SHOTS naming a folder, each window is also saved there as a picture of
// the main window showing it (one per tab page), named after the window and the screen.
#include "ProgramFixture.h"

#include "frame/Settings.h"
#include "platform/ui/ChildWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A laptop screen, and the room the main window has on it when maximized: the screen less a
// panel (the task bar) and the window's own title bar, 72 pixels on the usual desktops.
struct LaptopScreen {
    const char* name;
    QSize screen;
    QSize maximizedWindow() const { return {screen.width(), screen.height() - 72}; }
};
const LaptopScreen kLaptopScreens[] = {{"1366x768", {1366, 768}}, {"1024x768", {1024, 768}}};

std::vector<std::tuple<std::string, int>> windowsOnScreens() {
    std::vector<std::tuple<std::string, int>> out;
    for (const std::string& n : testsupport::programWindows())
        for (int screen = 0; screen < int(std::size(kLaptopScreens)); ++screen)
            out.emplace_back(n, screen);
    return out;
}

// The text a button or label shows: a single & marks the mnemonic and is not drawn.
QString shownText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QString describe(const QWidget* w, const QString& text, int needs, int has) {
    return QStringLiteral("%1 %2 \"%3\" needs %4 px, has %5")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(), text)
        .arg(needs)
        .arg(has);
}

// The width the text of a push button, check box or radio button needs, against the width its
// style gives the text.
std::pair<int, int> buttonTextRoom(QAbstractButton* b) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    int needs = b->fontMetrics().horizontalAdvance(shownText(b->text()));
    if (!b->icon().isNull())
        needs += b->iconSize().width() + 4;
    return {needs, room.width()};
}

// The captions that the window cuts where it stands now (its current tab pages).
QStringList cutCaptions(QWidget* window) {
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window->window())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().trimmed().isEmpty())
                continue;
            if (label->wordWrap()) {
                const int needs = label->heightForWidth(label->width());
                if (needs > label->height())
                    cut << describe(label, label->text(), needs, label->height()) + QStringLiteral(" (height)");
            } else if (label->width() < label->minimumSizeHint().width()) {
                cut << describe(label, label->text(), label->minimumSizeHint().width(), label->width());
            }
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                (tool->toolButtonStyle() == Qt::ToolButtonFollowStyle && !tool->icon().isNull()))
                continue;
            if (tool->width() < tool->sizeHint().width())
                cut << describe(tool, tool->text(), tool->sizeHint().width(), tool->width());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (shownText(button->text()).trimmed().isEmpty())
                continue;
            const auto [needs, has] = buttonTextRoom(button);
            if (needs > has)
                cut << describe(button, button->text(), needs, has);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            // The cells of the rows in view: a row is one line high, so a text wider than its
            // column is cut, wrapped or not.
            if (QAbstractItemModel* model = view->model(); model && !qobject_cast<QHeaderView*>(view)) {
                const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
                for (int r = 0; r < model->rowCount(); ++r) {
                    for (int c = 0; c < model->columnCount(); ++c) {
                        const QModelIndex index = model->index(r, c);
                        const QRect cell = view->visualRect(index);
                        const QString text = index.data().toString();
                        if (text.isEmpty() || cell.width() <= 0 || !view->viewport()->rect().intersects(cell))
                            continue;
                        const int needs = view->fontMetrics().horizontalAdvance(text) + margin;
                        if (cell.width() < needs)
                            cut << describe(view, QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(text),
                                            needs, cell.width());
                    }
                }
            }
            const auto headers = view->findChildren<QHeaderView*>();
            for (QHeaderView* header : headers) {
                if (header->orientation() != Qt::Horizontal || !header->isVisible() || !header->model())
                    continue;
                for (int i = 0; i < header->count(); ++i) {
                    if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                        continue;
                    const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
                    if (text.trimmed().isEmpty())
                        continue;
                    const int needs = header->sectionSizeHint(i);
                    if (header->sectionSize(i) < needs)
                        cut << describe(view, QStringLiteral("column %1: %2").arg(i).arg(text), needs,
                                        header->sectionSize(i));
                }
            }
        }
    }
    return cut;
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1x%2 at %3,%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

// The height (and width) below which a control cuts what it shows: its minimum size where one
// is set, else the size its style asks for at least.
QSize neededSize(const QWidget* w) {
    const QSize hint = w->minimumSizeHint();
    QSize needs(w->minimumWidth() > 0 ? w->minimumWidth() : hint.width(),
                w->minimumHeight() > 0 ? w->minimumHeight() : hint.height());
    if (w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        needs.setWidth(0);
    if (w->sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
        needs.setHeight(0);
    return needs.boundedTo(w->maximumSize());
}

// The controls a clerk works with: boxes, lists, date boxes, grids and buttons (not the inner
// editors of combos and date boxes, nor what an item view or scroll area inside the window
// scrolls by itself).
bool isWorkedControl(QWidget* w, QWidget* form) {
    if (!(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
          qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
          qobject_cast<QAbstractItemView*>(w)))
        return false;
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractScrollArea*>(p))
            return false;
    return true;
}

// Where a window does not fit the main window's area: its frame (title bar included) outside
// the area, or a control outside the window, cut by what holds it, or squeezed below the size
// it needs. A window larger than its frame must scroll inside it.
QStringList fitProblems(frm_Main* main, QWidget* form) {
    QStringList problems;
    const QRect area = main->mdiArea()->viewport()->rect();
    QMdiSubWindow* frame = ui::childFrame(form);
    if (!frame) {
        if (!QRect(QPoint(0, 0), main->size()).contains(QRect(QPoint(0, 0), form->frameGeometry().size())))
            problems << QStringLiteral("the window of its own is %1, larger than the main window %2")
                            .arg(rectText(form->frameGeometry()), rectText(main->rect()));
        return problems;
    }
    if (!area.contains(frame->geometry()))
        problems << QStringLiteral("the frame with its title bar is %1, outside the area %2")
                        .arg(rectText(frame->geometry()), rectText(area));
    const QSize needs = form->minimumSizeHint().expandedTo(form->minimumSize());
    if (form->width() < needs.width() || form->height() < needs.height())
        problems << QStringLiteral("the window is squeezed to %1x%2, below the %3x%4 its layout needs")
                        .arg(form->width()).arg(form->height()).arg(needs.width()).arg(needs.height());
    if (auto* scroller = qobject_cast<QScrollArea*>(frame->widget())) {
        const QSize shown = scroller->viewport()->size();
        // A window the area has room for shows whole, without scrolling.
        const QSize room = area.size() - (frame->size() - scroller->size());
        if (needs.width() <= room.width() && needs.height() <= room.height() &&
            (scroller->verticalScrollBar()->isVisible() || scroller->horizontalScrollBar()->isVisible()))
            problems << QStringLiteral("the window needs %1x%2, which the area has, yet it scrolls in a view of %3x%4")
                            .arg(needs.width()).arg(needs.height()).arg(shown.width()).arg(shown.height());
        if (form->height() > shown.height() && !scroller->verticalScrollBar()->isVisible())
            problems << QStringLiteral("the window is %1 high in a frame showing %2 without a scroll bar")
                            .arg(form->height()).arg(shown.height());
        if (form->width() > shown.width() && !scroller->horizontalScrollBar()->isVisible())
            problems << QStringLiteral("the window is %1 wide in a frame showing %2 without a scroll bar")
                            .arg(form->width()).arg(shown.width());
    }
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isWorkedControl(w, form))
            continue;
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
        const QRect inForm(w->mapTo(form, QPoint(0, 0)), w->size());
        if (!form->rect().contains(inForm)) {
            problems << QStringLiteral("%1 at %2 lies outside the window %3").arg(name, rectText(inForm), rectText(form->rect()));
            continue;
        }
        // Cut by a frame or group that holds it.
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
            const QRect inHolder(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!p->rect().contains(inHolder)) {
                problems << QStringLiteral("%1 is cut by %2 %3").arg(name, QLatin1String(p->metaObject()->className()),
                                                                    p->objectName());
                break;
            }
        }
        const QSize wants = neededSize(w);
        if (w->height() < wants.height())
            problems << QStringLiteral("%1 is %2 high, below the %3 it needs").arg(name).arg(w->height()).arg(wants.height());
    }
    return problems;
}

class EveryWindow : public testsupport::ProgramTest,
                    public ::testing::WithParamInterface<std::tuple<std::string, int>> {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // Maximized on the laptop's screen: the whole room the screen leaves it.
        main_->showNormal();
        main_->setGeometry(QRect(QPoint(0, 0), screen().maximizedWindow()));
        settle();
    }

    const LaptopScreen& screen() const { return kLaptopScreens[std::get<1>(GetParam())]; }

    // The picture's name: the window, the screen and, past the first, the tab page.
    void shoot(const QString& name, int page = 0) {
        const QString folder = qEnvironmentVariable("MEDIVANE_WINDOW_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // A window of its own (outside the main window's area) is pictured by itself.
        QWidget* shown = window_ && window_->isWindow() ? window_.data() : main_.data();
        QString file = name + QLatin1Char('-') + QLatin1String(screen().name);
        if (page > 0)
            file += QStringLiteral("-%1").arg(page);
        shown->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
    }

    QPointer<QWidget> window_;
};

TEST_P(EveryWindow, FitsTheMainWindowOnALaptopWithItsCaptionsWhole) {
    const QString name = QString::fromStdString(std::get<0>(GetParam()));
    QPointer<QWidget> window = main_->ShowChildWindow(name);
    window_ = window;
    ASSERT_TRUE(window) << "the window did not open; messages: "
                        << messages().texts().join(QStringLiteral(" | ")).toStdString();
    settle();
    ASSERT_TRUE(window && window->isVisible())
        << "the window closed as it opened; messages: "
        << messages().texts().join(QStringLiteral(" | ")).toStdString();

    QStringList cut = cutCaptions(window);
    QStringList misfits = fitProblems(main_, window);
    shoot(name);
    // Every page of every tab control in turn.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown)
                continue;
            tabs->setCurrentIndex(i);
            settle();
            for (const QString& c : cutCaptions(window))
                if (!cut.contains(c))
                    cut << c;
            for (const QString& m : fitProblems(main_, window))
                if (!misfits.contains(m))
                    misfits << m;
            shoot(name, i + 1);
        }
        tabs->setCurrentIndex(shown);
    }
    EXPECT_TRUE(misfits.isEmpty()) << name.toStdString() << " on " << screen().name << ":\n  "
                                   << misfits.join(QStringLiteral("\n  ")).toStdString();
    EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << " at " << window->width() << "x" << window->height()
                               << " on " << screen().name << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindow, ::testing::ValuesIn(windowsOnScreens()),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, int>>& info) {
                             return std::get<0>(info.param) + "_" + kLaptopScreens[std::get<1>(info.param)].name;
                         });

} // namespace
