#pragma once

#include "frame/LineModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QWidget;

namespace frame {

// What a formula reads while it computes: the window's boxes by name, and its lines.
class FigureSource {
public:
    virtual ~FigureSource() = default;
    virtual double box(const QString& name) const = 0;
    virtual const LineModel* lines() const = 0;
};

// A figure a derived total is computed from: a box of the window (an amount box's value, any
// other box's leading number), the running total of a line column (rounded to 2 decimals after
// every line, over the lines a filter counts), the number of lines, or a number; and sums,
// differences and products of them, rounded, or kept within bounds.
class Figure {
public:
    Figure() = default;
    Figure(double number); // NOLINT: a number stands for itself

    // Whether the figure is set (a formula without one only keeps its box within `upTo`).
    explicit operator bool() const { return static_cast<bool>(value_); }
    double value(const FigureSource& source) const { return value_ ? value_(source) : 0; }
    // The boxes it reads, and whether it reads the lines.
    const QStringList& boxes() const { return boxes_; }
    bool readsLines() const { return lines_; }

    // Rounded to `decimals` places, halves to the even digit.
    Figure rounded(int decimals) const;
    // Never below / above the other figure.
    Figure atLeast(const Figure& floor) const;
    Figure atMost(const Figure& ceiling) const;

    friend Figure operator+(const Figure& a, const Figure& b);
    friend Figure operator-(const Figure& a, const Figure& b);
    friend Figure operator*(const Figure& a, const Figure& b);

private:
    friend Figure amount(const char* box);
    friend Figure linesTotal(const QString& column, LineFilter which);
    friend Figure linesCount();
    static Figure combined(const Figure& a, const Figure& b,
                           std::function<double(double, double)> op);

    std::function<double(const FigureSource&)> value_;
    QStringList boxes_;
    bool lines_ = false;
};

// The value of a box of the window, by name.
Figure amount(const char* box);
// The running total of a line column over the lines `which` counts (every line by default).
Figure linesTotal(const QString& column, LineFilter which = {});
// The number of lines.
Figure linesCount();

// A derived total: the box it writes and the figure it is, recomputed by the pattern whenever
// one of its inputs changes: the user types into a box it reads while the window is entering (a
// document shown keeps its stored amounts), a formula before it writes such a box, or the lines
// change (added, taken back, or read with the document shown). The formulas are listed in the
// order they compute. Every member has its initializer, so a formula names only what it sets:
//
//     {.box = "txt_GrossAmount", .is = (amount("txt_TotalAmount") +
//     amount("txt_Expense")).rounded(2)}
//     {.box = "txt_CashPaid", .upTo = amount("txt_NetAmount")}      // typed, never above the net
struct Formula {
    const char* box = "";
    Figure is{};
    // A box the user types into, kept at most this figure when typed (its caret at the end).
    Figure upTo{};
    // The boxes whose typing recomputes it where they are not simply the ones it reads (a
    // total a window's Part recomputes at other moments); empty: the boxes it reads, and the
    // lines when it reads them.
    QStringList when{};
    // With no line the box shows 0 whenever the lines change (the invoices' totals).
    bool zeroWithoutLines = false;
};

// A window's formulas over its boxes and lines: connected to the boxes they read, recomputed as
// the inputs change.
class FormulaSet : public FigureSource {
public:
    // `entering` answers whether the window is entering (formulas wait while browsing).
    void set(QWidget* window, QList<Formula> formulas, std::function<bool()> entering);
    bool isEmpty() const { return formulas_.isEmpty(); }
    void setLines(const LineModel* lines) { lines_ = lines; }
    // The lines changed (added, taken back, read): the formulas that read them, and theirs.
    void linesChanged();
    // Every formula again, in order (a window's own moment: a stay loaded into a new bill).
    void recomputeAll();

    double box(const QString& name) const override;
    const LineModel* lines() const override { return lines_; }

private:
    void typed(const QString& name);
    void propagate(QStringList changed, bool byLines, const QString& typedBox);
    void write(const QString& name, double value);
    QWidget* find(const QString& name) const;
    QStringList triggers(const Formula& f) const;

    QWidget* window_ = nullptr;
    QList<Formula> formulas_;
    std::function<bool()> entering_;
    const LineModel* lines_ = nullptr;
};

} // namespace frame
