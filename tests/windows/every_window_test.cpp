// Every window the program registers for its menu, toolbar and start-up, opened from the main
// window on the laptop screens a clerk works on (1366x768 and 1024x768, the main window
// maximized), in each of its modes: browsing, its boxes showing a record as long as a clerk's
// records get (long names, six-digit and longer numbers, amounts near ten million, the longest
// entry of each list), New with the same values typed, a document's line-entry row shown and a
// line of such values added, and Edit where a record can be edited. In every mode the window fits
// the main window's area: its frame with the title bar lies inside the area, it opens at its top
// left (not scrolled down or to the right), no box, list, grid or button lies outside the window,
// is cut by what holds it or is squeezed below the height it needs, and it needs no more room than
// the area has, so that nothing scrolls; no box or list shows its text cut; no label,
// check box, radio button or button text is wider than the widget showing it, and no grid cell
// in view or column caption is cut. A window that lands later is held to this by its
// registration alone.
//
// With MEDIVANE_WINDOW_SHOTS naming a folder, each window is also saved there as a picture of
// the main window showing it, one per mode and tab page, named after the window, the screen and
// the mode (frm_CashPaymentVoucher-1366x768-new.png).
#include "ProgramFixture.h"

#include "frame/DataForm.h"
#include "frame/DocumentForm.h"
#include "frame/LineModel.h"
#include "frame/Settings.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QtMath>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using testsupport::kLaptopScreens;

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
                    cut << describe(label, label->text(), needs, label->height()) +
                               QStringLiteral(" (height)");
            } else if (label->width() < label->minimumSizeHint().width()) {
                cut << describe(label, label->text(), label->minimumSizeHint().width(),
                                label->width());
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
            if (QAbstractItemModel* model = view->model();
                model && !qobject_cast<QHeaderView*>(view)) {
                const int margin =
                    2 *
                    (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
                for (int r = 0; r < model->rowCount(); ++r) {
                    for (int c = 0; c < model->columnCount(); ++c) {
                        const QModelIndex index = model->index(r, c);
                        const QRect cell = view->visualRect(index);
                        const QString text = index.data().toString();
                        if (text.isEmpty() || cell.width() <= 0 ||
                            !view->viewport()->rect().intersects(cell))
                            continue;
                        // Measured in fractions of a pixel and rounded up: a text that whole
                        // pixels call fitting can still lose its last stroke.
                        const int needs =
                            qCeil(QFontMetricsF(view->font(), view).horizontalAdvance(text)) +
                            margin;
                        if (cell.width() < needs)
                            cut << describe(
                                view,
                                QStringLiteral("row %1 column %2: %3").arg(r).arg(c).arg(text),
                                needs, cell.width());
                    }
                }
            }
            const auto headers = view->findChildren<QHeaderView*>();
            for (QHeaderView* header : headers) {
                if (header->orientation() != Qt::Horizontal || !header->isVisible() ||
                    !header->model())
                    continue;
                for (int i = 0; i < header->count(); ++i) {
                    if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                        continue;
                    const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
                    if (text.trimmed().isEmpty())
                        continue;
                    const int needs = header->sectionSizeHint(i);
                    if (header->sectionSize(i) < needs)
                        cut << describe(view, QStringLiteral("column %1: %2").arg(i).arg(text),
                                        needs, header->sectionSize(i));
                    // A column that runs off the list's right edge (it scrolls there) shows its
                    // caption from its start: centred, the part in view shows a piece of it.
                    const int start = header->sectionViewportPosition(i);
                    const int shown = header->viewport()->width() - start;
                    const QVariant align =
                        header->model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole);
                    const Qt::Alignment a =
                        align.isValid() ? Qt::Alignment(align.toInt()) : header->defaultAlignment();
                    if (start >= 0 && shown < header->sectionSize(i) && shown >= needs &&
                        !(a & Qt::AlignLeft))
                        cut << describe(view,
                                        QStringLiteral("column %1: %2 (centred, the list shows "
                                                       "its first %3 px)")
                                            .arg(i)
                                            .arg(text)
                                            .arg(shown),
                                        needs, shown);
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
    if (!(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
          qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
          qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
          qobject_cast<QAbstractItemView*>(w)))
        return false;
    for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
            qobject_cast<QAbstractScrollArea*>(p))
            return false;
    return true;
}

// Whether the workstation's font is taller than the one the windows are laid out for: the font an
// English workstation's system gives (Noto Sans, which the set-up installs), at the same size.
// An Urdu workstation's gives Noto Kufi Arabic, a third taller, in which a window may need more
// room than the area has; it then scrolls inside its frame, as the README allows.
bool tallerThanTheLayoutsFont() {
    QFont layouts = QApplication::font();
    layouts.setFamily(QStringLiteral("Noto Sans"));
    return QFontMetrics(QApplication::font()).height() > QFontMetrics(layouts).height();
}

// Where a window does not fit the main window's area: its frame (title bar included) outside
// the area, or a control outside the window, cut by what holds it, or squeezed below the size
// it needs. A window larger than its frame must scroll inside it.
QStringList fitProblems(frm_Main* main, QWidget* form) {
    QStringList problems;
    const QRect area = main->mdiArea()->viewport()->rect();
    QMdiSubWindow* frame = ui::childFrame(form);
    if (!frame) {
        if (!QRect(QPoint(0, 0), main->size())
                 .contains(QRect(QPoint(0, 0), form->frameGeometry().size())))
            problems << QStringLiteral(
                            "the window of its own is %1, larger than the main window %2")
                            .arg(rectText(form->frameGeometry()), rectText(main->rect()));
        return problems;
    }
    if (!area.contains(frame->geometry()))
        problems << QStringLiteral("the frame with its title bar is %1, outside the area %2")
                        .arg(rectText(frame->geometry()), rectText(area));
    const QSize needs = form->minimumSizeHint().expandedTo(form->minimumSize());
    if (form->width() < needs.width() || form->height() < needs.height())
        problems << QStringLiteral(
                        "the window is squeezed to %1x%2, below the %3x%4 its layout needs")
                        .arg(form->width())
                        .arg(form->height())
                        .arg(needs.width())
                        .arg(needs.height());
    if (auto* scroller = qobject_cast<QScrollArea*>(frame->widget())) {
        const QSize shown = scroller->viewport()->size();
        // A window the area has room for shows whole, without scrolling.
        const QSize room = area.size() - (frame->size() - scroller->size());
        // A clerk sees every window whole, without scrolling (in the font it is laid out for).
        static const bool taller = tallerThanTheLayoutsFont();
        if (!taller && (needs.width() > room.width() || needs.height() > room.height()))
            problems
                << QStringLiteral(
                       "the window needs %1x%2, more than the %3x%4 the area has, so it scrolls")
                       .arg(needs.width())
                       .arg(needs.height())
                       .arg(room.width())
                       .arg(room.height());
        if (needs.width() <= room.width() && needs.height() <= room.height() &&
            (scroller->verticalScrollBar()->isVisible() ||
             scroller->horizontalScrollBar()->isVisible()))
            problems << QStringLiteral("the window needs %1x%2, which the area has, yet it scrolls "
                                       "in a view of %3x%4")
                            .arg(needs.width())
                            .arg(needs.height())
                            .arg(shown.width())
                            .arg(shown.height());
        if (form->height() > shown.height() && !scroller->verticalScrollBar()->isVisible())
            problems << QStringLiteral(
                            "the window is %1 high in a frame showing %2 without a scroll bar")
                            .arg(form->height())
                            .arg(shown.height());
        if (form->width() > shown.width() && !scroller->horizontalScrollBar()->isVisible())
            problems << QStringLiteral(
                            "the window is %1 wide in a frame showing %2 without a scroll bar")
                            .arg(form->width())
                            .arg(shown.width());
    }
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isWorkedControl(w, form))
            continue;
        const QString name = QStringLiteral("%1 %2").arg(
            QLatin1String(w->metaObject()->className()), w->objectName());
        const QRect inForm(w->mapTo(form, QPoint(0, 0)), w->size());
        if (!form->rect().contains(inForm)) {
            problems << QStringLiteral("%1 at %2 lies outside the window %3")
                            .arg(name, rectText(inForm), rectText(form->rect()));
            continue;
        }
        // Cut by a frame or group that holds it.
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
            const QRect inHolder(w->mapTo(p, QPoint(0, 0)), w->size());
            if (!p->rect().contains(inHolder)) {
                problems << QStringLiteral("%1 is cut by %2 %3")
                                .arg(name, QLatin1String(p->metaObject()->className()),
                                     p->objectName());
                break;
            }
        }
        const QSize wants = neededSize(w);
        if (w->height() < wants.height())
            problems << QStringLiteral("%1 is %2 high, below the %3 it needs")
                            .arg(name)
                            .arg(w->height())
                            .arg(wants.height());
    }
    return problems;
}

// A clerk's longest values: a name, an amount near ten million, an account number of seven
// digits, an MR or document number of six, an identity card and a telephone number, a remark.
const QString kLongName = QStringLiteral("Dr. Muhammad Waseem Akhtar");
const QString kLongNumber = QStringLiteral("9999999.99");
const QString kLongKey = QStringLiteral("2100001");
const QString kLongSerial = QStringLiteral("123456");
const QString kLongNic = QStringLiteral("35202-1234567-1");
const QString kLongPhone = QStringLiteral("0300-1234567");
const QString kRemark = QStringLiteral("Paid in cash");

// What a box holds as long as a clerk's records get it, by what the box is for (its name, as the
// windows name their boxes); a number box without a name of its kind holds an amount, a box of
// free text a remark, one for a name or a title the long name. As much of it as the box takes.
QString longSample(const QLineEdit* box) {
    const QString n = box->objectName();
    auto has = [&n](const char* part) {
        return n.contains(QLatin1String(part), Qt::CaseInsensitive);
    };
    QString sample;
    if (has("NIC"))
        sample = kLongNic;
    else if (has("Phone") || has("Mobile") || has("Cell"))
        sample = kLongPhone;
    else if (has("AccountNo") || has("AccNo") || has("Code"))
        sample = kLongKey;
    else if (has("PatientID") || n.endsWith(QLatin1String("No"), Qt::CaseInsensitive) ||
             has("VNo") || has("RecNo"))
        sample = kLongSerial;
    else if (ui::IsNumericBox(box))
        sample = kLongNumber;
    else if (has("Name") || has("Title") || has("Party"))
        sample = kLongName;
    else
        sample = kRemark;
    // A box whose typing is limited takes no more typed than that.
    const int typed = ui::TypingLimitOf(box);
    return sample.left(typed > 0 ? std::min(typed, box->maxLength()) : box->maxLength());
}

// The boxes and lists that show their text cut: a box whose text is wider than its room (it
// scrolls, showing its end), a list whose chosen entry does not fit (an editable list is a box),
// a date box whose date does not fit.
QStringList elidedBoxes(QWidget* window) {
    QStringList cut;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->window() != window->window())
            continue;
        QString text;
        int has = 0;
        const QWidget* shown = w;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            text = combo->currentText();
            if (combo->isEditable() && combo->lineEdit()) {
                has = testsupport::lineEditRoom(combo->lineEdit());
            } else {
                QStyleOptionComboBox opt;
                opt.initFrom(combo);
                opt.editable = false;
                opt.frame = combo->hasFrame();
                has = combo->style()
                          ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField,
                                           combo)
                          .width() -
                      4;
            }
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A combo's own box is its list's.
            if (qobject_cast<QComboBox*>(edit->parentWidget()))
                continue;
            text = edit->displayText();
            has = testsupport::lineEditRoom(edit);
            if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                shown = edit->parentWidget();
        } else {
            continue;
        }
        if (text.isEmpty())
            continue;
        const int needs = w->fontMetrics().horizontalAdvance(text);
        if (needs > has)
            cut << describe(shown, text, needs, has) + QStringLiteral(" (text cut)");
    }
    return cut;
}

// The window opens at its top left: a window larger than its frame is not scrolled down or to
// the right (its title, number and dates out of view) when it opens.
QStringList scrolledAway(QWidget* form) {
    QMdiSubWindow* frame = ui::childFrame(form);
    auto* scroller = frame ? qobject_cast<QScrollArea*>(frame->widget()) : nullptr;
    if (!scroller)
        return {};
    QStringList away;
    if (const int down = scroller->verticalScrollBar()->value(); down != 0)
        away << QStringLiteral("the window opens scrolled %1 px down from its top").arg(down);
    if (const int right = scroller->horizontalScrollBar()->value(); right != 0)
        away << QStringLiteral("the window opens scrolled %1 px right from its left edge")
                    .arg(right);
    return away;
}

// Every box and list of the window shows a long value: a box its kind's (a number box as much of
// the long number as its length allows), a list its longest entry. A box that is read only or
// disabled shows it as a stored record would.
void showLongValues(QWidget* window) {
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!combo->isVisible() || combo->count() == 0)
            continue;
        int longest = 0;
        for (int i = 1; i < combo->count(); ++i)
            if (combo->itemText(i).size() > combo->itemText(longest).size())
                longest = i;
        if (combo->currentIndex() != longest)
            combo->setCurrentIndex(longest);
    }
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || qobject_cast<QComboBox*>(edit->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ||
            edit->echoMode() != QLineEdit::Normal)
            continue;
        edit->setText(longSample(edit));
    }
}

// A line of long values at the end of a document's line grid: keys of seven digits, line amounts
// of five digits, quantities of three, the long name in a column of names or titles, a remark in
// another wide text column and a short mark (a side, a unit) in a narrow one.
void addLongLine(QWidget* window) {
    auto* doc = qobject_cast<DocumentForm*>(window);
    if (!doc || !doc->Grid || !doc->Grid->isVisible())
        return;
    frame::LineModel* model = doc->Grid->lineModel();
    frame::Line line = model->blank();
    for (const frame::LineColumn& c : model->columns()) {
        switch (c.kind) {
        case frame::LineKind::Key:
            line.set(c.name, kLongKey.toLongLong());
            break;
        case frame::LineKind::Amount:
            line.set(c.name, 99999.99);
            break;
        case frame::LineKind::Quantity:
            line.set(c.name, 999);
            break;
        case frame::LineKind::Lookup:
            break;
        case frame::LineKind::Date:
            line.set(c.name, QDate(2026, 12, 16));
            break;
        case frame::LineKind::DateTime:
            line.set(c.name, QDateTime(QDate(2026, 12, 16), QTime(10, 56, 42)));
            break;
        case frame::LineKind::Text:
            if (c.caption.contains(QLatin1String("Title")) ||
                c.caption.contains(QLatin1String("Name")))
                line.set(c.name, kLongName);
            else
                line.set(c.name, c.width >= 1500 ? kRemark : QStringLiteral("Dr"));
            break;
        }
    }
    model->append(line);
}

class EveryWindow : public testsupport::LaptopTest {
protected:
    void SetUp() override {
        LaptopTest::SetUp();
        if (HasFatalFailure())
            return;
        seedLongRecords();
    }

    // The lists' longest entries, as a hospital's records have them: a patient, a doctor, a room,
    // a receipt type, a service and an account of seven digits, with long names.
    void seedLongRecords() {
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_PatientsInfo (PatientID, PatientName, Age, Gender, NICNo, "
                "PhoneNo, Address) VALUES (123456, ?, '45', 1, '35202-1234567-1', "
                "'0300-1234567', 'House 12, Street 4, Model Town')"),
            {QStringLiteral("Muhammad Waseem Akhtar Khan")});
        conn().execute(
            QStringLiteral(
                "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
                "ParentAccount, AccountLevel) VALUES (2100001, ?, 'LIABILITIES', 'Detail', "
                "210000, 3)"),
            {kLongName});
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_PartiesInfo (PartyCode, PartyTitle, SectorID, PartyTypeID, "
                "AccountNo) VALUES (2100001, ?, 3, 2, 2100001)"),
            {kLongName});
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_RoomInfo (RoomTitle, Remarks, DefaultRate, GID, Discontinue) "
                "VALUES (?, '', 2500, NULL, 0)"),
            {QStringLiteral("Private Room 101-B")});
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_ReceiptTypesInfo (ReceiptTypeTitle, RDType, Discontinue) "
                "VALUES (?, 1, 0)"),
            {QStringLiteral("Ultrasound Abdomen / Pelvis")});
        conn().execute(
            QStringLiteral(
                "INSERT INTO gen_ChargesInfo (ChargesTitle, Remarks, DefaultRate, Discontinue) "
                "VALUES (?, '', 1500, 0)"),
            {QStringLiteral("Operation Theatre Charges (Major)")});
    }

    // The picture's name: the window, the screen, the mode and, past the first, the tab page.
    void shoot(const QString& name, const QString& mode, int page = 0) {
        const QString folder = qEnvironmentVariable("MEDIVANE_WINDOW_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        // A window of its own (outside the main window's area) is pictured by itself.
        QWidget* shown = window_ && window_->isWindow() ? window_.data() : main_.data();
        QString file =
            name + QLatin1Char('-') + QLatin1String(screen().name) + QLatin1Char('-') + mode;
        if (page > 0)
            file += QStringLiteral("-%1").arg(page);
        shown->grab().save(QDir(folder).filePath(file + QStringLiteral(".png")));
    }

    QPointer<QWidget> window_;
};

TEST_P(EveryWindow, FitsTheMainWindowOnALaptopInEveryModeWithItsTextsWhole) {
    const QString name = windowName();
    testsupport::allowOpening(name);
    QPointer<QWidget> window = main_->ShowChildWindow(name);
    window_ = window;
    ASSERT_TRUE(window) << "the window did not open; messages: "
                        << messages().texts().join(QStringLiteral(" | ")).toStdString();
    settle();
    ASSERT_TRUE(window && window->isVisible())
        << "the window closed as it opened; messages: "
        << messages().texts().join(QStringLiteral(" | ")).toStdString();

    QStringList found;
    // Every page of every tab control in turn, in the mode the window is in.
    auto check = [&](const QString& mode) {
        auto note = [&](const QStringList& problems) {
            for (const QString& p : problems)
                if (!found.contains(mode + QStringLiteral(": ") + p))
                    found << mode + QStringLiteral(": ") + p;
        };
        auto all = [&] {
            note(fitProblems(main_, window));
            note(cutCaptions(window));
            note(elidedBoxes(window));
        };
        all();
        shoot(name, mode);
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == shown)
                    continue;
                tabs->setCurrentIndex(i);
                settle();
                all();
                shoot(name, mode, i + 1);
            }
            tabs->setCurrentIndex(shown);
            settle();
        }
    };
    found << scrolledAway(window);
    check(QStringLiteral("browse"));
    showLongValues(window);
    settle();
    check(QStringLiteral("long"));

    auto* form = qobject_cast<DataForm*>(window.data());
    auto leaveEntry = [&] {
        if (!window || form->FormMode() == DataForm::ModeBrowse)
            return;
        messages().answerYes();
        form->cmd_Close->click();
        settle();
    };
    if (form && form->cmd_New->isEnabled() && form->cmd_New->isVisible()) {
        messages().answerYes();
        form->cmd_New->click();
        settle();
        if (window && form->FormMode() != DataForm::ModeBrowse) {
            check(QStringLiteral("new"));
            showLongValues(window);
            addLongLine(window);
            settle();
            check(QStringLiteral("new-long"));
        }
        leaveEntry();
    }
    if (window && form && form->cmd_Edit && form->cmd_Edit->isEnabled() &&
        form->cmd_Edit->isVisible()) {
        messages().answerYes();
        form->cmd_Edit->click();
        settle();
        if (window && form->FormMode() == DataForm::ModeEdit) {
            showLongValues(window);
            addLongLine(window);
            settle();
            check(QStringLiteral("edit"));
        }
        leaveEntry();
    }
    EXPECT_TRUE(found.isEmpty()) << name.toStdString() << " on " << screen().name << ":\n  "
                                 << found.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindow, ::testing::ValuesIn(windowsOnScreens()),
                         testsupport::laptopCaseName);

} // namespace
