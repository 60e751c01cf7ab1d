#include "frame/SearchLists.h"

#include "frame/SharedLookups.h"
#include "platform/db/Connection.h"
#include "platform/searchlist/SearchList.h"
#include "platform/ui/DataCombo.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace frame {

namespace {

// Runs a launcher for the box the user is in: its list starts with what was typed there, on the
// entry the box suggested for it.
void showFromBox(const QString& typed, const std::function<void()>& launcher,
                 const QString& suggested = QString()) {
    searchListControl().setStartText(typed.trimmed());
    searchListControl().setStartChoice(suggested);
    launcher();
    // A launcher that showed no list leaves nothing for the next one.
    searchListControl().setStartText(QString());
    searchListControl().setStartChoice(QString());
}

// The entry a look-up combo suggests for its typed text, as its completion does: the first of
// its list that starts with the text (without regard to case); empty when none does.
QString suggestedEntry(const ui::DataCombo* combo, const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(t, Qt::CaseInsensitive))
            return combo->itemText(i);
    return {};
}

// What the user typed in a look-up combo: its text, unless that is the chosen entry's own
// (then the user asks for another entry, and the list starts with every row).
QString typedText(const ui::DataCombo* combo) {
    if (combo->hasChoice() && combo->itemText(combo->currentIndex()) == combo->currentText())
        return {};
    return combo->currentText();
}

// Consumes F1 (and Enter while the text is blank, when asked) in a code box.
class CodeBoxSearch : public QObject {
public:
    CodeBoxSearch(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank,
                  std::function<void()> afterList)
        : QObject(box), box_(box), launcher_(std::move(launcher)), enterWhenBlank_(enterWhenBlank),
          afterList_(std::move(afterList)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (key != Qt::Key_F1 && !(enter && enterWhenBlank_ && box_->text().trimmed().isEmpty()))
            return false;
        showFromBox(box_->text(), launcher_);
        takeListChoice(box_);
        if (afterList_)
            afterList_();
        return true;
    }

private:
    QLineEdit* box_;
    std::function<void()> launcher_;
    bool enterWhenBlank_;
    std::function<void()> afterList_;
};

QString selectedText() {
    return KeyText(searchListControl().SelectedValue());
}

// The look-up named `name` in the window of `from`: the nearest one among the widgets around it.
const ui::DataCombo* lookupNear(const QWidget* from, const QString& name) {
    for (const QWidget* w = from ? from->parentWidget() : nullptr; w; w = w->parentWidget())
        if (const auto* found = w->findChild<const ui::DataCombo*>(name))
            return found;
    return nullptr;
}

// The narrowing a source's list takes from the look-up it follows, as it is now.
QList<LookupNarrowing> followed(const QWidget* from, const LookupSource& source) {
    if (source.listFollows.control.isEmpty())
        return {};
    const ui::DataCombo* parent = lookupNear(from, source.listFollows.control);
    if (!parent || !parent->hasChoice())
        return {};
    return {{source.listFollows.column, parent->boundId()}};
}

} // namespace

searchlist::SearchList& searchListControl() {
    static searchlist::SearchList list;
    return list;
}

void showList(const LookupList& l) {
    searchlist::SearchList& list = searchListControl();
    list.setActiveConnection(db::gConnection);
    list.ListFont().setPointSize(l.fontSize);
    list.setListCaption(l.caption);
    list.setListHeight(10500);
    list.setListWidth(14750);
    list.setListSQL(l.statement.sql, l.statement.params);
    for (const ListColumn& c : l.columns)
        list.AddColumn(c.field, c.header, c.width);
    list.setReturnField(l.returnField);
    list.setSearchField(l.searchField);
    list.setSortField(l.sortField);
    list.setSearchMode(2);
    list.ShowList();
}

bool showLookupList(const LookupSource& source, ListKind kind,
                    const QList<LookupNarrowing>& narrowing) {
    const std::optional<LookupList> list = lookupList(source, kind, narrowing);
    if (!list)
        return false;
    showList(*list);
    return true;
}

bool takeListChoice(ui::DataCombo* combo) {
    const QString value = selectedText();
    if (!combo || value.isEmpty())
        return false;
    const bool had = combo->hasChoice();
    const QString key = combo->BoundText();
    const QString text = combo->currentText();
    combo->setBoundText(value);
    // A row added since the combo's list was read (in another window, at another workstation):
    // the list is read again, so the choice lands in it.
    if (!combo->hasChoice()) {
        if (LookupField* field = LookupField::of(combo)) {
            field->reread();
            combo->setBoundText(value);
        }
    }
    if (combo->hasChoice())
        return true;
    // A choice the combo does not list, even so, leaves it as it was.
    if (had) {
        combo->setBoundText(key);
    } else {
        combo->clearChoice();
        combo->setEditText(text);
    }
    return false;
}

bool takeListChoice(QLineEdit* box) {
    const QString value = selectedText();
    if (!box || value.isEmpty())
        return false;
    box->setText(value);
    return true;
}

void connectSearchList(ui::DataCombo* combo, std::function<void()> launcher, bool blankEnter,
                       std::function<void()> afterList) {
    combo->setSearchWhenTextBlank(blankEnter);
    QObject::connect(combo, &ui::DataCombo::searchRequested, combo,
                     [combo, launcher = std::move(launcher), afterList = std::move(afterList)] {
                         const QString typed = typedText(combo);
                         showFromBox(typed, launcher, suggestedEntry(combo, typed));
                         takeListChoice(combo);
                         if (afterList)
                             afterList();
                     });
}

void connectSearchList(QLineEdit* box, std::function<void()> launcher, bool enterWhenBlank,
                       std::function<void()> afterList) {
    new CodeBoxSearch(box, std::move(launcher), enterWhenBlank, std::move(afterList));
}

bool connectLookupList(ui::DataCombo* combo, const LookupSource& source,
                       std::function<void()> afterList) {
    const std::optional<LookupList> list = lookupList(source);
    if (!list)
        return false;
    connectSearchList(
        combo,
        [combo, source] { showLookupList(source, ListKind::Titles, followed(combo, source)); },
        list->blankEnter, std::move(afterList));
    return true;
}

bool connectLookupList(QLineEdit* box, const LookupSource& source, ListKind kind,
                       bool enterWhenBlank, std::function<void()> afterList) {
    if (!lookupList(source, kind))
        return false;
    connectSearchList(
        box, [box, source, kind] { showLookupList(source, kind, followed(box, source)); },
        enterWhenBlank, std::move(afterList));
    return true;
}

} // namespace frame
