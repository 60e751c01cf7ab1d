/*
 * Turns formulas for derived totals into closures and keeps the boxes they write current. Each
 * figure carries a function that computes it, plus the names of the boxes it reads and a flag for
 * the lines, so a set can tell which formulas a change reaches. Typing and line changes both end
 * in one pass over the formulas in list order, with the set itself serving as the source the
 * figures read from. The window's boxes must exist when the set is given its formulas, since a
 * name not found then is never connected.
 */
#include "frame/Formulas.h"

#include "platform/db/Rounding.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormHelpers.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace frame {

namespace {

// The trigger that stands for the lines among the boxes a formula waits for.
const QString kLinesTrigger = QStringLiteral("\x01lines");

} // namespace

// A plain number names no box and no lines, so by itself it never causes a recomputation.
Figure::Figure(double number) : value_([number](const FigureSource&) { return number; }) {}

Figure Figure::combined(const Figure& a, const Figure& b,
                        std::function<double(double, double)> op) {
    Figure f;
    // Both operands are captured by copy, because in a chained expression they are often
    // temporaries gone before the formula runs.
    f.value_ = [a, b, op = std::move(op)](const FigureSource& s) {
        return op(a.value(s), b.value(s));
    };
    f.boxes_ = a.boxes_;
    for (const QString& box : b.boxes_)
        if (!f.boxes_.contains(box))
            f.boxes_ << box;
    f.lines_ = a.lines_ || b.lines_;
    return f;
}

Figure operator+(const Figure& a, const Figure& b) {
    return Figure::combined(a, b, [](double x, double y) { return x + y; });
}

Figure operator-(const Figure& a, const Figure& b) {
    return Figure::combined(a, b, [](double x, double y) { return x - y; });
}

Figure operator*(const Figure& a, const Figure& b) {
    return Figure::combined(a, b, [](double x, double y) { return x * y; });
}

Figure Figure::rounded(int decimals) const {
    Figure f = *this;
    // The unrounded figure is kept whole inside the new one, and the copied box names and lines
    // flag still trigger it. Halves go to the even digit: 0.125 at 2 decimals gives 0.12.
    f.value_ = [inner = *this, decimals](const FigureSource& s) {
        return db::roundHalfEven(inner.value(s), decimals);
    };
    return f;
}

Figure Figure::atLeast(const Figure& floor) const {
    return combined(*this, floor, [](double x, double y) { return std::max(x, y); });
}

Figure Figure::atMost(const Figure& ceiling) const {
    return combined(*this, ceiling, [](double x, double y) { return std::min(x, y); });
}

Figure amount(const char* box) {
    Figure f;
    const QString name = QLatin1String(box);
    f.value_ = [name](const FigureSource& s) { return s.box(name); };
    f.boxes_ = {name};
    return f;
}

Figure linesTotal(const QString& column, LineFilter which) {
    Figure f;
    f.value_ = [column, which](const FigureSource& s) {
        return s.lines() ? s.lines()->total(column, which) : 0.0;
    };
    f.lines_ = true;
    return f;
}

Figure linesCount() {
    Figure f;
    f.value_ = [](const FigureSource& s) { return s.lines() ? double(s.lines()->count()) : 0.0; };
    f.lines_ = true;
    return f;
}

// ---- the set ------------------------------------------------------------------------------------

void FormulaSet::set(QWidget* window, QList<Formula> formulas, std::function<bool()> entering) {
    window_ = window;
    formulas_ = std::move(formulas);
    entering_ = std::move(entering);
    // Every box a formula waits for, and every box kept within a bound, tells of its typing.
    QStringList watched;
    for (const Formula& f : std::as_const(formulas_)) {
        QStringList names = triggers(f);
        if (f.upTo)
            names << QLatin1String(f.box);
        for (const QString& n : std::as_const(names))
            if (n != kLinesTrigger && !watched.contains(n))
                watched << n;
    }
    // Qt emits textEdited for the user's edits but not for setText, so a total written into a line
    // edit does not come back here as typing.
    for (const QString& name : std::as_const(watched))
        if (auto* box = qobject_cast<QLineEdit*>(find(name)))
            QObject::connect(box, &QLineEdit::textEdited, window, [this, name] { typed(name); });
}

QWidget* FormulaSet::find(const QString& name) const {
    return window_ ? window_->findChild<QWidget*>(name) : nullptr;
}

QStringList FormulaSet::triggers(const Formula& f) const {
    // An explicit list replaces the boxes and lines the figure reads; it does not add to them.
    if (!f.when.isEmpty())
        return f.when;
    QStringList t = f.is.boxes();
    if (f.is.readsLines())
        t << kLinesTrigger;
    return t;
}

double FormulaSet::box(const QString& name) const {
    QWidget* w = find(name);
    if (const auto* amount = qobject_cast<const ui::AmountBox*>(w))
        return amount->value();
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return ui::leadingNumber(line->text());
    return 0;
}

void FormulaSet::write(const QString& name, double value) {
    QWidget* w = find(name);
    if (auto* amount = qobject_cast<ui::AmountBox*>(w))
        amount->setValue(value);
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(ui::plainNumber(value));
}

void FormulaSet::typed(const QString& name) {
    if (entering_ && !entering_())
        return;
    // A box kept within a bound: what is typed beyond it becomes the bound.
    for (const Formula& f : std::as_const(formulas_)) {
        if (!f.upTo || QLatin1String(f.box) != name)
            continue;
        // The bound is taken from the boxes as they stand before any total is recomputed. With a
        // net of 500, typing 650 leaves 500.
        const double bound = f.upTo.value(*this);
        if (box(name) > bound) {
            write(name, bound);
            if (auto* line = qobject_cast<QLineEdit*>(find(name)))
                line->end(false);
        }
    }
    // Runs after the bound is applied, so dependent totals are computed from the corrected value.
    propagate({name}, false, name);
}

// A single pass in which each box written joins the changed names, so a later formula reading it
// follows. A formula listed before the one that writes its input is not revisited, so order
// matters.
void FormulaSet::propagate(QStringList changed, bool byLines, const QString& typedBox) {
    for (const Formula& f : std::as_const(formulas_)) {
        if (!f.is)
            continue;
        const QString target = QLatin1String(f.box);
        // The box being typed in keeps what is typed.
        if (target == typedBox)
            continue;
        const QStringList t = triggers(f);
        if (!std::any_of(t.begin(), t.end(), [&](const QString& n) { return changed.contains(n); }))
            continue;
        // Only a line change forces the zero; typing into a box computes the figure even with no
        // lines.
        const bool empty = byLines && f.zeroWithoutLines && (!lines_ || lines_->count() == 0);
        write(target, empty ? 0.0 : f.is.value(*this));
        if (!changed.contains(target))
            changed << target;
    }
}

void FormulaSet::linesChanged() {
    if (formulas_.isEmpty())
        return;
    propagate({kLinesTrigger}, true, QString());
}

// Ignores triggers, bounds, the entering check and the zero for a document without lines.
void FormulaSet::recomputeAll() {
    for (const Formula& f : std::as_const(formulas_))
        if (f.is)
            write(QLatin1String(f.box), f.is.value(*this));
}

} // namespace frame
