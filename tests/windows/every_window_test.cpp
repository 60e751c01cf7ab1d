// Every window the program registers for its menu, toolbar and start-up, opened from the main
// window at its default size, shows its captions whole: no label, check box, radio button or
// button text wider than the widget showing it, and no grid column caption cut. A window that
// lands later is held to this by its registration alone.
//
// With MEDIVANE_WINDOW_SHOTS naming a folder, each window is also saved there as a picture of
// the main window showing it (one per tab page), for looking at the windows as users see them.
#include "ProgramFixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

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

class EveryWindow : public testsupport::ProgramTest, public ::testing::WithParamInterface<std::string> {
protected:
    void shoot(const QString& name) {
        const QString folder = qEnvironmentVariable("MEDIVANE_WINDOW_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // A window of its own (outside the main window's area) is pictured by itself.
        QWidget* shown = window_ && window_->isWindow() ? window_.data() : main_.data();
        shown->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    QPointer<QWidget> window_;
};

TEST_P(EveryWindow, OpensFromTheMainWindowWithItsCaptionsWhole) {
    const QString name = QString::fromStdString(GetParam());
    QPointer<QWidget> window = main_->ShowChildWindow(name);
    window_ = window;
    ASSERT_TRUE(window) << "the window did not open; messages: "
                        << messages().texts().join(QStringLiteral(" | ")).toStdString();
    settle();
    ASSERT_TRUE(window && window->isVisible())
        << "the window closed as it opened; messages: "
        << messages().texts().join(QStringLiteral(" | ")).toStdString();

    QStringList cut = cutCaptions(window);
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
            shoot(QStringLiteral("%1-%2").arg(name).arg(i + 1));
        }
        tabs->setCurrentIndex(shown);
    }
    EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << " at " << window->width() << "x" << window->height()
                               << ":\n  " << cut.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindow, ::testing::ValuesIn(testsupport::programWindows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
