#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace ui {

class DataCombo;

// A code box beside a look-up combo, the two feeding each other: typing a code in the box (while
// it has the focus) chooses the record with that code, or leaves no choice when there is none;
// a choice in the combo writes its record's code into the box, and emptying the choice empties
// the box. Enter in the box goes to the combo while it has no choice, else to `enterTarget`.
struct CodePairRules {
    // The chosen record's code; by default the combo's bound value.
    std::function<QString(const DataCombo*)> codeOfChoice;
    // The bound value of the record with a typed code; by default the code itself.
    std::function<QString(const QString& code)> keyOfCode;
    // Whether every change of the combo writes the box, or only a change the user made in it.
    bool followEveryChoice = true;
    // Whether a choice the typed code itself made writes the box too: the chosen record's own
    // code replaces what was typed (a leading zero goes), and a key that then breaks the match
    // empties both. By default the typed text stays while the box has the focus.
    bool rewritesTypedCode = false;
    // Where Enter in the box goes once the combo has a choice; nullptr: Enter is not handled.
    QWidget* enterTarget = nullptr;
    // Enter in the box with a choice presses the target, a button, rather than going to it.
    bool enterPressesTarget = false;
    // Runs a look-up; lets a window report a database error its own way. By default the error
    // goes on to the caller.
    std::function<void(const std::function<void()>&)> guard;
    // The pair feeds only while this answers true (a data window while entering); by default
    // always.
    std::function<bool()> active;
};

class CodeComboPair : public QObject {
    Q_OBJECT
public:
    // Pairs the two; the pair lives as long as the box.
    static CodeComboPair* pair(QLineEdit* box, DataCombo* combo, CodePairRules rules = {});
    // The pair a box belongs to; nullptr when it has none.
    static CodeComboPair* of(const QLineEdit* box);

    QLineEdit* box() const { return box_; }
    DataCombo* combo() const { return combo_; }
    // Enter in the box: the focus to the combo while it has no choice, else to `target` (or
    // `target` pressed, with enterPressesTarget).
    void enter(QWidget* target);
    // Chooses the record of the code the box holds now, as typing it would (a code a search
    // list wrote into the box).
    void takeCode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CodeComboPair(QLineEdit* box, DataCombo* combo, CodePairRules rules);
    void run(const std::function<void()>& work) const;
    void comboChanged();
    void boxChanged(const QString& text);
    void choose(const QString& text);

    QLineEdit* box_;
    DataCombo* combo_;
    CodePairRules rules_;
    bool syncing_ = false;
    bool rewriting_ = false;
    int choiceBefore_ = -1; // the combo's entry before the typed code chose
};

} // namespace ui
