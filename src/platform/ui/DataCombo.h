#pragma once

#include "platform/db/RecordSet.h"

#include <QComboBox>
#include <QPointer>

#include <utility>

namespace db {
class Connection;
}

namespace ui {

// The data-bound look-up combo: a list filled from a query, one column shown (the list field),
// one column bound (the key). `BoundText` is the bound value of the chosen row as text, empty
// when nothing is chosen; setting it chooses the row whose bound column holds it. F1, or Enter
// while nothing is chosen (for patient combos: while the text is blank), asks for a search list
// through `searchRequested`. A text typed and left chooses the item it names, else the first item
// it starts (as its suggestions offer it); a combo left with nothing chosen has its text emptied
// when it loses the focus, unless it is a name box (setFreeText).
class DataCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DataCombo(QWidget* parent = nullptr);
    ~DataCombo() override;

    // The list: a copy of `rows`, showing `listField`, bound to `boundColumn`. An empty set
    // clears the list and the text.
    void setRowSource(const db::RecordSet& rows, const QString& listField,
                      const QString& boundColumn);
    // Runs `sql` on `connection` and fills the list from its rows.
    void fill(db::Connection& connection, const QString& sql, const QVariantList& params,
              const QString& listField, const QString& boundColumn);
    void clearRowSource();

    QString BoundText() const;
    void setBoundText(const QString& value);
    // The bound value as a whole number; 0 when nothing is chosen.
    qint64 boundId() const;
    bool hasChoice() const { return currentIndex() >= 0; }
    void clearChoice();
    // A field of the chosen row; a null value when nothing is chosen.
    QVariant selectedField(const QString& field) const;
    const db::RecordSet& rowSource() const { return rows_; }
    const QString& listField() const { return listField_; }
    const QString& boundColumn() const { return boundColumn_; }

    // Patient combos ask for their search list on Enter while their text is blank, others while
    // nothing is chosen.
    void setSearchWhenTextBlank(bool on) { searchWhenBlank_ = on; }
    // An optional look-up (a panel company, stored as 0 without one): Enter while nothing is
    // chosen and its text is blank moves on rather than asking for the search list; F1 asks.
    void setOptional(bool on) { optional_ = on; }
    // An Enter right after a name typed whole (its entry chosen by the typing, the search list
    // not needed): true, and that Enter is taken here, as the list's Enter would have taken the
    // choice: the entry shows whole and the focus stays, for the next Enter to move on. A window
    // rule that moves the focus on Enter asks first.
    bool takeTypedChoice();
    // Whether Enter now asks for the search list (one is connected), and asking for it.
    bool enterAsksForList() const;
    void askForList() { Q_EMIT searchRequested(); }
    // A name box: a typed text that names no item is kept when the combo loses the focus (a
    // new patient's name), instead of being emptied.
    void setFreeText(bool on) { freeText_ = on; }
    bool freeText() const { return freeText_; }
    // Whether the choice being made is the one a typed text makes as the combo is left (the
    // item it names or the first it starts): the user's own choice, as a pick in the list is.
    bool choosingTypedText() const { return choosingTyped_; }
    // Whether the last Enter leaves the focus on the combo: it opened a search list that closed
    // without a choice, or it took the entry the text typed named (an exact name, which opens no
    // list: that Enter is the one the list's choice would have taken, and the next moves on, as
    // after a choice in the list); asking clears it.
    bool takeListClosedWithoutChoice() { return std::exchange(listClosedEmpty_, false); }
    // Never narrower than its longest entry needs, up to a long name (a doctor's, a patient's,
    // an account's title of kNameChars characters), whenever its list is filled: its chosen
    // entry shows whole.
    static constexpr int kNameChars = 28;
    // The least width a window asks of the combo, wider than its entries need where they are
    // short (setMinimumWidth would fix it at that width, however long a name its list gets).
    void setLeastWidth(int width);
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void searchRequested();
    // The chosen row changed (by the user or by setBoundText).
    void choiceChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Whether the focus leaves for another window (not another control of the combo's form).
    bool leavesWindow(const QFocusEvent* event) const;
    // The text's start in view (a long title read from its beginning): on a choice not being
    // typed, and when the combo is left.
    void showTextStart(bool leaving);
    db::RecordSet rows_;
    QString listField_;
    QString boundColumn_;
    bool searchWhenBlank_ = false;
    bool optional_ = false;
    bool freeText_ = false;
    bool choosingTyped_ = false;
    bool listClosedEmpty_ = false;
    // Typed since the combo took the focus or its last Enter: a choice made by typing.
    bool typedSinceEnter_ = false;
    int leastWidth_ = 0;
    // The suggestions' list this combo watches for Enter: it goes with the box's completer, which
    // the box deletes after this combo is gone, so the watch ends first.
    QPointer<QWidget> suggestions_;
};

// Whether a stored value is the key `wanted` names: keys compare as whole numbers (exactly, beyond
// 2^53 too), other numbers as numbers, the rest as text without regard to case.
bool sameBoundValue(const QVariant& v, const QString& wanted);

} // namespace ui
