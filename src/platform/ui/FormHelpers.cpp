#include "platform/ui/FormHelpers.h"

#include "platform/db/Rounding.h"

#include "platform/ui/ChildWindows.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The sign, the whole part and the fraction of the number a text begins with; nothing matched
// when it begins with none.
QRegularExpressionMatch leadingMatch(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d*)(?:\\.(\\d*))?"));
    QRegularExpressionMatch m = number.match(text);
    // A sign or a point alone is no number.
    if (m.hasMatch() && m.captured(2).isEmpty() && m.captured(3).isEmpty())
        return {};
    return m;
}

} // namespace

double leadingNumber(const QString& text) {
    const QRegularExpressionMatch m = leadingMatch(text);
    if (!m.hasMatch())
        return 0.0;
    const QString whole = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
    return (m.captured(1) + whole + QLatin1Char('.') + m.captured(3) + QLatin1Char('0')).toDouble();
}

qint64 leadingWhole(const QString& text) {
    const QRegularExpressionMatch m = leadingMatch(text);
    if (!m.hasMatch() || m.captured(2).isEmpty())
        return 0;
    // Beyond 18 digits a whole number no longer fits: the first 18 are read.
    const qint64 n = m.captured(2).left(18).toLongLong();
    return m.captured(1) == QLatin1String("-") ? -n : n;
}

bool leadingNumberHasFraction(const QString& text) {
    const QRegularExpressionMatch m = leadingMatch(text);
    if (!m.hasMatch())
        return false;
    const QString fraction = m.captured(3);
    return std::any_of(fraction.begin(), fraction.end(),
                       [](QChar c) { return c != QLatin1Char('0'); });
}

namespace {
const char* kNumericProperty = "medivaneNumericBox";
const char* kDecimalsProperty = "medivaneNumericDecimals";
const char* kTypingLimitProperty = "medivaneTypingLimit";
const char* kSignedProperty = "medivaneSignedBox";
} // namespace

int twipsToPixels(int twips) {
    // 1440 twips an inch; the screen's logical dots per inch decide the pixels (15 at 96 dpi).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

namespace {
const char* const kKeepFocusProperty = "medivaneKeepFocusAfterEnter";
} // namespace

void KeepFocusAfterEnter(QWidget* control) {
    control->setProperty(kKeepFocusProperty, true);
}

bool IsTabStopControl(QWidget* control) {
    if (!control)
        return false;
    return (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && control->isEnabled() &&
           control->isVisible();
}

void MoveToNextControl(QWidget* window, QWidget* active) {
    if (!IsTabStopControl(active))
        return;
    MoveToControlAfter(window, active);
}

void MoveToControlAfter(QWidget* window, QWidget* active) {
    if (!window || !active)
        return;
    // The window's focus chain is its tab order: walk it from the active control to the
    // window's end, never wrapping round to its first control.
    QList<QWidget*> chain;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (chain.contains(w))
            break;
        if (window->isAncestorOf(w))
            chain << w;
    }
    const qsizetype from = chain.indexOf(active);
    if (from < 0)
        return;
    for (qsizetype i = from + 1; i < chain.size(); ++i) {
        QWidget* next = chain.at(i);
        // The inner editor of a combo or spin box stands in the chain after its owner; the owner
        // is the control, so the editor is no stop of its own.
        if (next->focusProxy() || qobject_cast<QComboBox*>(next->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(next->parentWidget()))
            continue;
        if (!IsTabStopControl(next))
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(next))
            edit->selectAll();
        next->setFocus(Qt::TabFocusReason);
        return;
    }
}

void SetGridColumns(FlexGrid* grid, const QVariantList& layout) {
    const int n = static_cast<int>(layout.size());
    const int cols = (n - n % 3) / 3;
    grid->setCols(cols);
    for (int i = 0; i < cols; ++i) {
        grid->setTextMatrix(0, i, layout.at(i * 3).toString());
        grid->setColWidth(i, layout.at(i * 3 + 1).toInt());
        grid->setColAlignment(i, layout.at(i * 3 + 2).toInt());
    }
    grid->setRows(1);
}

namespace {

// Keeps a window's background picture scaled to the window.
class BackgroundPicture : public QObject {
public:
    BackgroundPicture(QWidget* window, const QPixmap& picture)
        : QObject(window), picture_(picture) {
        window->installEventFilter(this);
        window->setAutoFillBackground(true);
        fit(window);
    }
    void setPicture(QWidget* window, const QPixmap& picture) {
        picture_ = picture;
        scaledFor_ = QSize();
        fit(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            fit(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void fit(QWidget* window) {
        const QSize size = window->size().expandedTo(QSize(1, 1));
        if (size == scaledFor_)
            return;
        scaledFor_ = size;
        QPalette p = window->palette();
        p.setBrush(QPalette::Window, QBrush(ScaledToCover(picture_, size)));
        window->setPalette(p);
    }

    QPixmap picture_;
    QSize scaledFor_;
};

} // namespace

QPixmap ScaledToCover(const QPixmap& picture, QSize size) {
    if (picture.isNull() || size.isEmpty() || picture.size() == size)
        return picture;
    const QString key = QStringLiteral("medivane-cover %1 %2x%3")
                            .arg(picture.cacheKey())
                            .arg(size.width())
                            .arg(size.height());
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        scaled = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPixmapCache::insert(key, scaled);
    }
    return scaled;
}

QPixmap ScaledToFit(const QPixmap& picture, QSize size) {
    if (picture.isNull() || size.isEmpty() || picture.size() == size)
        return picture;
    const QString key = QStringLiteral("medivane-fit %1 %2x%3")
                            .arg(picture.cacheKey())
                            .arg(size.width())
                            .arg(size.height());
    QPixmap canvas;
    if (QPixmapCache::find(key, &canvas))
        return canvas;
    const QPixmap scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    canvas = QPixmap(size);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    const int x = (size.width() - scaled.width()) / 2;
    const int y = (size.height() - scaled.height()) / 2;
    // The room beside (or above and below) the picture continues its edge, so no band shows.
    if (x > 0) {
        p.drawPixmap(QRect(0, 0, x, size.height()), scaled, QRect(0, 0, 1, scaled.height()));
        p.drawPixmap(QRect(x + scaled.width(), 0, size.width() - x - scaled.width(), size.height()),
                     scaled, QRect(scaled.width() - 1, 0, 1, scaled.height()));
    }
    if (y > 0) {
        p.drawPixmap(QRect(0, 0, size.width(), y), scaled, QRect(0, 0, scaled.width(), 1));
        p.drawPixmap(
            QRect(0, y + scaled.height(), size.width(), size.height() - y - scaled.height()),
            scaled, QRect(0, scaled.height() - 1, scaled.width(), 1));
    }
    p.drawPixmap(x, y, scaled);
    p.end();
    QPixmapCache::insert(key, canvas);
    return canvas;
}

void SetBackgroundPicture(QWidget* window, const QPixmap& picture) {
    if (!window || picture.isNull())
        return;
    const QString name = QStringLiteral("BackgroundPicture");
    if (auto* existing = dynamic_cast<BackgroundPicture*>(
            window->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))) {
        existing->setPicture(window, picture);
        return;
    }
    (new BackgroundPicture(window, picture))->setObjectName(name);
}

void CenterForm(QWidget* window, QWidget* mainWindow) {
    if (!window)
        return;
    QWidget* frame = window;
    if (QMdiSubWindow* sub = childFrame(window))
        frame = sub;
    QSize area;
    if (frame->parentWidget()) {
        area = frame->parentWidget()->size();
    } else if (mainWindow) {
        area = mainWindow->size();
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        area = screen->availableSize();
    }
    frame->move(area.width() / 2 - frame->width() / 2, area.height() / 2 - frame->height() / 2);
}

void OpenAtMost(QWidget* window, QSize wanted) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // The frame the window manager draws round it: its title bar and a border each side.
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        wanted = wanted.boundedTo(screen->availableSize() - QSize(8, title + 8));
    }
    window->resize(wanted);
}

bool CenterOnFirstShow(QWidget* window, bool& shown) {
    if (shown)
        return false;
    shown = true;
    CenterForm(window, mainWindow());
    return true;
}

void LimitLength(QPlainTextEdit* box, int maxChars) {
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, maxChars] {
        const int excess = box->document()->characterCount() - 1 - maxChars;
        if (excess <= 0)
            return;
        QTextCursor cut = box->textCursor();
        const int end =
            cut.position() >= excess ? cut.position() : box->document()->characterCount() - 1;
        cut.setPosition(end - excess);
        cut.setPosition(end, QTextCursor::KeepAnchor);
        cut.removeSelectedText(); // changes the text again, now within the limit
    });
}

void ShowFoundCount(QStatusBar* status, int found) {
    if (found > 0)
        status->showMessage(QStringLiteral("Total Records Found....") + QString::number(found));
    else
        status->clearMessage();
}

bool NumericKeyAccepts(const QString& text, const QString& typed, int maxDecimals) {
    static const QString refused = QStringLiteral(" $+,-");
    for (const QChar c : typed)
        if (refused.contains(c))
            return false;
    // Digits with at most one point after the first digit: "12", "12.", "0.5"; a point typed
    // first is refused, so that ".5..2" gives "5.2".
    static const QRegularExpression unsignedDecimal(
        QStringLiteral("^(?:([0-9]+)(?:\\.([0-9]*))?)?$"));
    const QRegularExpressionMatch m = unsignedDecimal.match(text + typed);
    if (!m.hasMatch())
        return false;
    return maxDecimals < 0 || m.captured(2).size() <= maxDecimals;
}

QString plainNumber(double value) {
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Fifteen significant digits in scientific form, then the point moved by the exponent.
    const QString e = QString::number(value, 'e', 14); // "-d.dddddddddddddde+XX"
    const qsizetype at = e.indexOf(QLatin1Char('e'));
    const bool negative = e.startsWith(QLatin1Char('-'));
    QString digits = e.left(at).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = e.mid(at + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString text;
    if (exponent < 0)
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    else if (digits.size() > exponent + 1)
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    else
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}

QString plainAmount(double value) {
    return plainNumber(db::roundHalfEven(value, 2));
}

QString plainValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumber(value.toDouble());
    default:
        return value.toString();
    }
}

void NumericKeyFilter(QLineEdit* box, int maxDecimals) {
    if (!box)
        return;
    box->setProperty(kNumericProperty, true);
    box->setProperty(kDecimalsProperty, maxDecimals);
}

void SignedKeyFilter(QLineEdit* box) {
    if (!box)
        return;
    // The signed rules take the place of the unsigned ones an amount box starts with, which
    // would refuse the minus.
    box->setProperty(kNumericProperty, false);
    box->setProperty(kSignedProperty, true);
}

bool SignedKeyAccepts(const QString& text, int cursor, int selectionStart, int selectionLength,
                      const QString& typed) {
    const QString after =
        selectionStart >= 0 && selectionLength > 0
            ? text.left(selectionStart) + typed + text.mid(selectionStart + selectionLength)
            : text.left(cursor) + typed + text.mid(cursor);
    static const QRegularExpression signedDecimal(QStringLiteral("^-?[0-9]*(?:\\.[0-9]*)?$"));
    return signedDecimal.match(after).hasMatch();
}

bool IsNumericBox(const QLineEdit* box) {
    return box && box->property(kNumericProperty).toBool();
}

void TypingLimit(QLineEdit* box, int maxChars) {
    if (box)
        box->setProperty(kTypingLimitProperty, maxChars);
}

int TypingLimitOf(const QLineEdit* box) {
    return box ? box->property(kTypingLimitProperty).toInt() : 0;
}

void ShowsWhole(QLineEdit* box, const QString& sample) {
    if (!box)
        return;
    // The text, the two pixels a side a box keeps clear and its cursor, its margins and frame.
    const QMargins m = box->textMargins();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 2 * 2 + 1 + m.left() +
                         m.right() + 2 * frame + 4);
}

QLineEdit* makeLine(QWidget* parent, const char* name, int maxLength) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(maxLength);
    return box;
}

QPlainTextEdit* makeRemarks(QWidget* parent, const char* name, int maxLength, int height) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    LimitLength(box, maxLength);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setFixedHeight(height);
    return box;
}

namespace {

// A comma or the keypad's decimal key typed into a number box, which writes its decimals after a
// point whatever the workstation's language: the keypad's key (a comma on a German keypad) is
// the point, and so is the comma key where the language writes its decimals after a comma
// (de_DE, tr_TR); anywhere else a comma is refused in words, never dropped while the digits
// typed after it close up (1234,50 read as 123450). True when the key was dealt with here.
bool typeDecimalSeparator(QLineEdit* edit, QKeyEvent* key) {
    if (key->text() != QLatin1String(","))
        return false; // the keypad's point (a point already) and every other key as they are
    if (key->modifiers().testFlag(Qt::KeypadModifier) ||
        QLocale().decimalPoint() == QLatin1String(",")) {
        const QString before = edit->text();
        QKeyEvent point(QEvent::KeyPress, Qt::Key_Period, key->modifiers() & ~Qt::KeypadModifier,
                        QStringLiteral("."), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(edit, &point);
        if (edit->text() == before)
            msgInformation(QStringLiteral("A decimal point cannot be typed here: a number takes "
                                          "one point before its decimals, and no thousands "
                                          "separator."),
                           QString(), edit->window());
        return true;
    }
    msgInformation(QStringLiteral("A number is typed without a comma: its decimals follow a point "
                                  "(the keypad's decimal key types it), and it takes no thousands "
                                  "separator."),
                   QString(), edit->window());
    return true;
}

} // namespace

KeyboardRules::KeyboardRules(QWidget* window) : QObject(window), window_(window) {}

KeyboardRules* KeyboardRules::install(QWidget* window) {
    auto* rules = new KeyboardRules(window);
    rules->watch(window);
    return rules;
}

void KeyboardRules::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool KeyboardRules::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    case QEvent::FocusIn: {
        // A text box, or the text of a combo that takes typing: what is typed next replaces it.
        QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
        if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->isEditable())
            edit = combo->lineEdit();
        if (edit) {
            // Selecting inside the focus event is undone by the mouse press that follows it.
            QTimer::singleShot(0, edit, [edit] {
                if (edit->hasFocus())
                    edit->selectAll();
            });
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            break;
        // Ctrl+Tab and Ctrl+Shift+Tab change the tab of the pages the focus is in, whatever box
        // has it (a combo or a text box would take the key for nothing).
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & Qt::ControlModifier) &&
            !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) &&
            !qobject_cast<QTabWidget*>(widget)) {
            QWidget* up = widget->parentWidget();
            while (up && !qobject_cast<QTabWidget*>(up) && up != window_)
                up = up->parentWidget();
            if (auto* tabs = qobject_cast<QTabWidget*>(up); tabs && tabs->count() > 1) {
                const bool back =
                    key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                int next = tabs->currentIndex();
                for (int i = 0; i < tabs->count(); ++i) {
                    next = (next + (back ? tabs->count() - 1 : 1)) % tabs->count();
                    if (tabs->isTabEnabled(next))
                        break;
                }
                tabs->setCurrentIndex(next);
                if (QWidget* page = tabs->currentWidget()) {
                    // The page's first field, as Tab reaches it.
                    QWidget* first = page->nextInFocusChain();
                    for (int i = 0; i < 500 && first && first != page;
                         ++i, first = first->nextInFocusChain())
                        if (page->isAncestorOf(first) && first->isEnabled() && first->isVisible() &&
                            (first->focusPolicy() & Qt::TabFocus) && !first->focusProxy())
                            break;
                    if (first && page->isAncestorOf(first))
                        first->setFocus(Qt::TabFocusReason);
                    else
                        tabs->setFocus(Qt::TabFocusReason);
                }
                event->accept();
                return true;
            }
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            if (forwardingEnter_)
                break;
            // A widget inside a spin box or combo reports for its owner.
            QWidget* active = widget;
            while (active->focusProxy())
                active = active->focusProxy();
            if (auto* p = qobject_cast<QAbstractSpinBox*>(active->parentWidget()))
                active = p;
            if (auto* p = qobject_cast<QComboBox*>(active->parentWidget()))
                active = p;
            // Let the control's own Enter handling run first (a combo's search list, a button's
            // click), then move on unless it already moved the focus. The window's own focus
            // control tells, not the application's: after a search list or a message box the
            // window is active again only when the window manager says so, and the same keys
            // must move the focus the same way whatever the timing.
            QWidget* top = window_->window();
            QWidget* before = top->focusWidget();
            // Enter on a button presses it (Save saves, Cancel cancels), and the focus stays
            // where the press leaves it: the walk from field to field ends on what it reaches.
            if (auto* button = qobject_cast<QPushButton*>(active)) {
                if (!button->autoDefault()) {
                    if (button->isEnabled())
                        button->click();
                    event->accept();
                    return true;
                }
                // A dialog's own button takes its Enter itself.
                const QPointer<QWidget> pressed = widget;
                widget->removeEventFilter(this);
                forwardingEnter_ = true;
                QCoreApplication::sendEvent(widget, event);
                forwardingEnter_ = false;
                if (pressed)
                    pressed->installEventFilter(this);
                event->accept();
                return true;
            }
            auto* combo = qobject_cast<DataCombo*>(active);
            if (combo)
                combo->takeListClosedWithoutChoice();
            widget->removeEventFilter(this);
            forwardingEnter_ = true;
            QCoreApplication::sendEvent(widget, event);
            forwardingEnter_ = false;
            widget->installEventFilter(this);
            // A search list Enter opened and closed without a choice leaves the focus on its
            // combo, which still has none.
            bool stay = combo && combo->takeListClosedWithoutChoice();
            if (active->property(kKeepFocusProperty).toBool()) {
                active->setProperty(kKeepFocusProperty, QVariant());
                stay = true;
            }
            if (top->focusWidget() == before && !stay)
                MoveToNextControl(window_, active);
            // Handled: an Enter left ignored would go on to the parents as a fresh key press.
            event->accept();
            return true;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget);
            edit && (IsNumericBox(edit) || edit->property(kSignedProperty).toBool()) &&
            typeDecimalSeparator(edit, key))
            return true;
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && TypingLimitOf(edit) > 0) {
            // A key typed over a selection takes the selection's place.
            const QString typed = key->text();
            if (!typed.isEmpty() && typed.at(0).isPrint() && key->key() != Qt::Key_Backspace &&
                edit->text().size() - edit->selectedText().size() + typed.size() >
                    TypingLimitOf(edit))
                return true;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && IsNumericBox(edit)) {
            const QString typed = key->text();
            if (!typed.isEmpty() && typed.at(0).isPrint() && key->key() != Qt::Key_Backspace) {
                const QVariant decimals = edit->property(kDecimalsProperty);
                // A key typed over a selection replaces it: the text judged has the key in the
                // selection's place. Without one the key is judged appended at the end.
                QString before = edit->text();
                QString after;
                if (edit->hasSelectedText()) {
                    const int start = edit->selectionStart();
                    after = before.mid(start + edit->selectedText().size());
                    before = before.left(start);
                }
                if (!NumericKeyAccepts(before, typed + after,
                                       decimals.isValid() ? decimals.toInt() : -1))
                    return true;
            }
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget);
            edit && edit->property(kSignedProperty).toBool()) {
            const QString typed = key->text();
            if (!typed.isEmpty() && typed.at(0).isPrint() && key->key() != Qt::Key_Backspace &&
                !SignedKeyAccepts(edit->text(), edit->cursorPosition(), edit->selectionStart(),
                                  static_cast<int>(edit->selectedText().size()), typed))
                return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
