#include "platform/ui/DataCombo.h"

#include "platform/db/Connection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QStyle>

#include <algorithm>

namespace ui {

DataCombo::DataCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(20);
    if (QCompleter* c = completer()) {
        c->setCompletionMode(QCompleter::PopupCompletion);
        c->setFilterMode(Qt::MatchStartsWith);
        c->setCaseSensitivity(Qt::CaseInsensitive);
    }
    // Enter while the suggestions show and none is picked is the combo's Enter (its search list,
    // on the suggested entry), not a key the suggestions swallow: the same key does the same thing
    // whether the suggestions opened or not. Their list exists once typing has shown it (made
    // sooner, it would be a window of its own for every combo, shown or not).
    if (QLineEdit* box = lineEdit())
        connect(box, &QLineEdit::textEdited, this, [this] {
            typedSinceEnter_ = true;
            QCompleter* c = completer();
            if (!c || suggestions_ == c->popup())
                return;
            if (suggestions_)
                suggestions_->removeEventFilter(this);
            suggestions_ = c->popup();
            suggestions_->installEventFilter(this);
        });
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        showTextStart(false);
        Q_EMIT choiceChanged();
    });
}

void DataCombo::showTextStart(bool leaving) {
    // A title longer than the box shows its start ("Paracetamol 500mg ..."), as it is read, not
    // the end the caret left in view; the text being typed keeps its caret.
    QLineEdit* box = lineEdit();
    if (box && (leaving || !box->hasFocus()))
        box->setCursorPosition(0);
}

DataCombo::~DataCombo() {
    if (suggestions_)
        suggestions_->removeEventFilter(this);
}

void DataCombo::setRowSource(const db::RecordSet& rows, const QString& listField,
                             const QString& boundColumn) {
    const QSignalBlocker block(this);
    clear();
    rows_ = rows.clone();
    listField_ = listField;
    boundColumn_ = boundColumn;
    for (rows_.moveFirst(); !rows_.eof(); rows_.moveNext())
        addItem(rows_.text(listField), rows_.value(boundColumn));
    setCurrentIndex(-1);
    setEditText(QString());
    // The width follows the entries: a longer name listed later shows whole too.
    updateGeometry();
}

void DataCombo::fill(db::Connection& connection, const QString& sql, const QVariantList& params,
                     const QString& listField, const QString& boundColumn) {
    setRowSource(connection.query(sql, params), listField, boundColumn);
}

void DataCombo::clearRowSource() {
    const QSignalBlocker block(this);
    clear();
    rows_ = db::RecordSet();
    setEditText(QString());
}

QString DataCombo::BoundText() const {
    if (currentIndex() < 0)
        return {};
    const QVariant v = itemData(currentIndex());
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    default:
        break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok && d == static_cast<double>(static_cast<qint64>(d)))
        return QString::number(static_cast<qint64>(d));
    return v.toString();
}

bool sameBoundValue(const QVariant& v, const QString& wanted) {
    bool okA = false;
    bool okB = false;
    const qint64 ia = v.toLongLong(&okA);
    const qint64 ib = wanted.toLongLong(&okB);
    if (okA && okB)
        return ia == ib;
    const double a = v.toDouble(&okA);
    const double b = wanted.toDouble(&okB);
    if (okA && okB)
        return a == b;
    return v.toString().compare(wanted, Qt::CaseInsensitive) == 0;
}

void DataCombo::setBoundText(const QString& value) {
    const QString wanted = value.trimmed();
    int found = -1;
    if (!wanted.isEmpty()) {
        for (int i = 0; i < count(); ++i) {
            if (sameBoundValue(itemData(i), wanted)) {
                found = i;
                break;
            }
        }
    }
    setCurrentIndex(found);
    if (found < 0)
        setEditText(QString());
}

namespace {
// The width the combo's longest entry takes in its font (no more than a long name of kNameChars
// characters), with the arrow beside it: a short list (the sessions, the shifts) stays narrow.
int nameWidth(const QComboBox* combo) {
    const QFontMetrics fm = combo->fontMetrics();
    const int cap = fm.horizontalAdvance(QString(DataCombo::kNameChars, QLatin1Char('n')));
    int text = 0;
    for (int i = 0; i < combo->count() && text < cap; ++i)
        text = std::max(text, fm.horizontalAdvance(combo->itemText(i)));
    return std::min(text, cap) +
           combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo) + 16;
}
} // namespace

void DataCombo::setLeastWidth(int width) {
    leastWidth_ = width;
    updateGeometry();
}

QSize DataCombo::minimumSizeHint() const {
    QSize s = QComboBox::minimumSizeHint();
    s.setWidth(std::max({s.width(), nameWidth(this), leastWidth_}));
    return s;
}

QSize DataCombo::sizeHint() const {
    QSize s = QComboBox::sizeHint();
    s.setWidth(std::max({s.width(), nameWidth(this), leastWidth_}));
    return s;
}

qint64 DataCombo::boundId() const {
    return BoundText().toLongLong();
}

void DataCombo::clearChoice() {
    setCurrentIndex(-1);
    setEditText(QString());
}

QVariant DataCombo::selectedField(const QString& field) const {
    if (currentIndex() < 0)
        return {};
    db::RecordSet copy = rows_.clone();
    if (!copy.moveTo(currentIndex()))
        return {};
    return copy.value(field);
}

bool DataCombo::takeTypedChoice() {
    if (!std::exchange(typedSinceEnter_, false) || !hasChoice() ||
        !isSignalConnected(QMetaMethod::fromSignal(&DataCombo::searchRequested)) ||
        currentText().trimmed().compare(itemText(currentIndex()), Qt::CaseInsensitive) != 0)
        return false;
    setEditText(itemText(currentIndex()));
    if (QLineEdit* box = lineEdit())
        box->selectAll();
    listClosedEmpty_ = true;
    return true;
}

bool DataCombo::enterAsksForList() const {
    if (!isSignalConnected(QMetaMethod::fromSignal(&DataCombo::searchRequested)))
        return false;
    const bool blank = currentText().trimmed().isEmpty();
    if (optional_ && blank && !hasChoice())
        return false;
    return searchWhenBlank_ ? blank : !hasChoice();
}

void DataCombo::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter while the suggestions show and none is picked closes them first: the text typed
    // stays for the combo to take, whichever of the two the key reached.
    if (enter && completer() && completer()->popup() && completer()->popup()->isVisible() &&
        !completer()->popup()->currentIndex().isValid())
        completer()->popup()->hide();
    if (enter && takeTypedChoice()) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F1 || (enter && enterAsksForList())) {
        // A list that opened and closed without a choice leaves the focus here; a combo without
        // a search list lets Enter move on.
        typedSinceEnter_ = false;
        const bool listed = isSignalConnected(QMetaMethod::fromSignal(&DataCombo::searchRequested));
        Q_EMIT searchRequested();
        listClosedEmpty_ = enter && listed && !hasChoice();
        event->accept();
        return;
    }
    if (enter) {
        // Let the window's keyboard rules move on.
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool DataCombo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && completer() && watched == completer()->popup()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier && !completer()->popup()->currentIndex().isValid()) {
            completer()->popup()->hide();
            QKeyEvent enter(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(lineEdit() ? static_cast<QWidget*>(lineEdit()) : this,
                                        &enter);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

bool DataCombo::leavesWindow(const QFocusEvent* event) const {
    if (event->reason() == Qt::ActiveWindowFocusReason)
        return true;
    if (event->reason() == Qt::PopupFocusReason)
        return false;
    // Within the main window: the focus went to a control of another child window's form.
    const QWidget* next = QApplication::focusWidget();
    if (!next || next == this || isAncestorOf(next) || (view() && view()->isAncestorOf(next)))
        return false;
    // The combo's child window in the main window's area, or its own window.
    const QWidget* scope = parentWidget();
    while (scope && !scope->inherits("QMdiSubWindow"))
        scope = scope->parentWidget();
    if (!scope)
        scope = window();
    return scope != next && !scope->isAncestorOf(next);
}

void DataCombo::focusInEvent(QFocusEvent* event) {
    // Reached anew (not back from its suggestions or another window): nothing typed yet.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        typedSinceEnter_ = false;
    QComboBox::focusInEvent(event);
}

void DataCombo::focusOutEvent(QFocusEvent* event) {
    // The user leaves the window (for another child window, another program): what he typed
    // stays as it is, for him to go on with when he comes back.
    if (leavesWindow(event)) {
        QComboBox::focusOutEvent(event);
        return;
    }
    // A typed text that names an item chooses it, else the first item it starts ("Sup" the
    // suppliers, as the suggestions offered it); anything else leaves no choice and no text. A
    // name box keeps its text as typed, so only the very same text chooses an item there.
    int match = findText(currentText(), freeText_ ? Qt::MatchFixedString | Qt::MatchCaseSensitive
                                                  : Qt::MatchFixedString);
    const QString typed = currentText().trimmed();
    if (match < 0 && !freeText_ && !typed.isEmpty() &&
        (currentIndex() < 0 || itemText(currentIndex()) != currentText()))
        match = findText(typed, Qt::MatchStartsWith);
    if (match >= 0 && match != currentIndex()) {
        const QScopedValueRollback<bool> typed(choosingTyped_, true);
        setCurrentIndex(match);
    }
    if (match >= 0 && itemText(match) != currentText())
        setEditText(itemText(match));
    if (currentIndex() < 0 || itemText(currentIndex()) != currentText()) {
        if (match < 0) {
            // A name box keeps the typed name; it names no item, so nothing is chosen.
            const QString kept = freeText_ ? currentText() : QString();
            // Without a choice already, no index is set: the combo would announce afresh a
            // choice it lost quietly in a refill, and a code box beside it would be wiped.
            if (currentIndex() >= 0)
                setCurrentIndex(-1);
            setEditText(kept);
        }
    }
    QComboBox::focusOutEvent(event);
    showTextStart(true);
}

} // namespace ui
