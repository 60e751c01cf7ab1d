#pragma once

#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QList>
#include <QString>

#include <concepts>
#include <functional>

class QWidget;

namespace frame {

// One check of a save or of a line added, in the window's ordered list: when it fails, its
// message is shown (under its title, with its icon) and the focus goes to its box when the box
// can take it. The condition may be a value, or a call made only when the check is reached (one
// that reads the database). A named check of the pattern stands in the list where the window
// wants it; a step runs code of the window's own that shows its own refusal (a question) and
// says whether the save goes on.
class Check {
public:
    // The pattern's own checks. Session: a session chosen; SessionStart: the date not before the
    // session's start; DateLimit: the date not after the upper bound of the window's kind;
    // Number: a number above 0; RequiredFields: each required field filled, in the field table's
    // order; UniqueValues: no other record holds a unique field's value (also asked again inside
    // the save's transaction); Lines: a document holds at least one line; BusinessUnit: a
    // document's business unit chosen. LinesBalance: the document's debit lines sum to its credit
    // lines (Options::document.balance); AmountsUnchanged: an edit under the amount-change rule
    // left the lines' amounts as they were read (Options::document.amountColumns).
    enum Named {
        Session,
        SessionStart,
        DateLimit,
        Number,
        RequiredFields,
        UniqueValues,
        Lines,
        BusinessUnit,
        LinesBalance,
        AmountsUnchanged
    };

    Check(Named named) : named_(named), isNamed_(true) {} // NOLINT: a named check in its place
    template <typename B>
    requires std::same_as<B, bool> Check(B ok, QString message, QWidget* focus = nullptr,
                                         QString title = QString())
        : condition_([ok] { return ok; }), message_(std::move(message)), focus_(focus),
          title_(std::move(title)) {}
    template <typename F>
    requires(std::invocable<F> && !std::same_as<std::decay_t<F>, bool>)
        Check(F ok, QString message, QWidget* focus = nullptr, QString title = QString())
        : condition_(std::move(ok)), message_(std::move(message)), focus_(focus),
          title_(std::move(title)) {}
    // A step of the window's own: false (after its own message or question) ends the save.
    static Check step(std::function<bool()> run);

    // The refusal's icon: the information icon unless the check names another
    // (`{ok, "Account Title is Missing", dbc_AccountTitle}.critical()`).
    Check& icon(ui::MessageIcon icon) {
        icon_ = icon;
        return *this;
    }
    Check& critical() { return icon(ui::MessageIcon::Critical); }
    // A message without an icon.
    Check& plain() { return icon(ui::MessageIcon::None); }
    // The refusal empties its box before the focus goes to it (a quantity typed as 0).
    Check& emptied() {
        emptied_ = true;
        return *this;
    }

    bool isNamed() const { return isNamed_; }
    Named named() const { return named_; }
    ui::MessageIcon messageIcon() const { return icon_; }
    // Runs the check: true when it passes; otherwise its refusal has been shown.
    bool run() const;

private:
    Check() = default;
    std::function<bool()> condition_;
    QString message_;
    QWidget* focus_ = nullptr;
    QString title_;
    ui::MessageIcon icon_ = ui::MessageIcon::Information;
    Named named_ = Session;
    bool isNamed_ = false;
    bool step_ = false;
    bool emptied_ = false;
};

// Shows a save's refusal with its icon and puts the focus on `focus` when it can take it. Always
// false, so a check can end with `return refuseSave(...)`.
bool refuseSave(const QString& message, QWidget* focus, const QString& title = QString(),
                ui::MessageIcon icon = ui::MessageIcon::Information);

// A date refused by a save, its check's own words first, then the date and the session's (or
// the working date's) bounds it is outside, and what to do.
// After the session's end: where the clerk may not change the date (`dateFixed`, the counter's
// date is today's), today belongs to the next session, which someone has to start first.
QString afterSessionEnd(const QString& words, const QDate& date, bool dateFixed);
QString afterWorkingDate(const QString& words, const QDate& date);
QString beforeSessionStart(const QString& words, const QDate& date);

} // namespace frame
