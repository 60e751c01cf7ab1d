/*
 * Turns reports described as data into working windows: the descriptions sit in one table by name,
 * and a ReportWindow is made from an entry when the window registry opens it. The window keeps its
 * own copy of the description, builds the filter controls from it in list order and holds them in
 * controls_, where index i belongs to spec_.filters[i]. Controls come first, then the links
 * between look-ups, then the toggled hooks, because a link or a hook may name any other filter.
 * Statement, criteria, title, layout, parameters and subreports are then worked out from the
 * description and what the controls hold at that moment.
 */
#include "frame/ReportRegistry.h"
#include "frame/SearchLists.h"

#include "frame/ReportPieces.h"
#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace frame {

namespace {

// The table is built on the first call, so a registration that runs while static objects are still
// being set up finds it ready.
QHash<QString, ReportSpec>& reports() {
    static QHash<QString, ReportSpec> r;
    return r;
}

using Filter = ReportSpec::Filter;

// An editable list that knows whether its entry was picked from the list (the drop-down, the
// arrow keys, the wheel) or its text typed: typed text that matches an entry picks nothing,
// even once the combo has chosen that entry at the end of the editing.
class PickList : public QComboBox {
public:
    // The order of the connections below matters, since Qt runs the slots of a signal in the order
    // they were connected. finishing_ turns true, then the combo's own handler (connected inside
    // setLineEdit) may choose the matching entry, then finishing_ turns false. The index change in
    // between is thereby known not to be the user's pick.
    explicit PickList(QWidget* parent) : QComboBox(parent) {
        auto* edit = new QLineEdit(this);
        // Before the combo's own handler, which chooses the entry the typed text matches.
        connect(edit, &QLineEdit::editingFinished, this, [this] { finishing_ = true; });
        setLineEdit(edit);
        connect(edit, &QLineEdit::editingFinished, this, [this] { finishing_ = false; });
        setInsertPolicy(QComboBox::NoInsert);
        // The combo's default completer would fill in an entry's text while the user types his
        // own.
        setCompleter(nullptr);
        // textEdited comes from the user's editing alone, not from text the combo sets itself when
        // an entry is chosen.
        connect(edit, &QLineEdit::textEdited, this, [this] { typed_ = true; });
        // Any index change outside the end of an editing counts as a pick: arrow keys, the wheel,
        // or code that sets the index.
        connect(this, &QComboBox::currentIndexChanged, this, [this] {
            if (!finishing_)
                typed_ = false;
        });
    }
    // With "Night" typed and an entry "Night" at index 2, currentIndex() may become 2 once the
    // editing ends, yet this still gives -1.
    int picked() const { return typed_ ? -1 : currentIndex(); }

protected:
    // Opening the list ends the typed state by itself: picking the entry that is already current
    // changes no index, so the currentIndexChanged handler would not run for it.
    void showPopup() override {
        typed_ = false;
        QComboBox::showPopup();
    }

private:
    bool typed_ = false;
    bool finishing_ = false;
};

} // namespace

// A second registration under the same name replaces the description. The window maker captures
// the name alone and looks the description up when the window opens, so it uses the one registered
// last.
void RegisterReport(const ReportSpec& spec) {
    reports().insert(spec.name, spec);
    const QString name = spec.name;
    RegisterWindow(name, [name] { return new ReportWindow(reports().value(name)); });
}

// The pointer leads into the table itself: a later RegisterReport may move or replace the entry,
// so use it at once and do not keep it.
const ReportSpec* FindReport(const QString& name) {
    const auto it = reports().constFind(name);
    return it == reports().constEnd() ? nullptr : &it.value();
}

// Works in three passes over the filters: make the controls, bind the look-ups, hook up the
// toggles. The passes must stay apart, because a look-up's parent or a hook's target may stand
// later in the list than the filter that names it.
ReportWindow::ReportWindow(const ReportSpec& spec, QWidget* parent)
    : ReportFilterForm(parent), spec_(spec) {
    setObjectName(spec_.name);
    setWindowTitle(spec_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    if (!spec_.heading.isEmpty())
        setCaption(spec_.heading);
    // Show is the window's answer to Enter.
    cmd_Show->setDefault(true);
    cmd_Show->setAutoDefault(true);

    QStringList styles;
    for (const ReportSpec::Style& s : std::as_const(spec_.styles))
        styles << s.caption;
    bool datesPlaced = false;
    bool stylesPlaced = false;
    setFilterRows(spec_.filterRows);
    for (int i = 0; i < spec_.filters.size(); ++i) {
        const Filter& f = spec_.filters[i];
        placeAfterButtons(f.afterButtons);
        if (f.kind == Filter::Dates) {
            addDatePickers(spec_.datesMayBeEmpty, spec_.fromCaption, spec_.toCaption);
            datesPlaced = true;
        } else if (f.kind == Filter::Style) {
            addStyleList(styles, f.caption.isEmpty() ? QStringLiteral("Style") : f.caption);
            stylesPlaced = true;
        }
        // Appended for every filter, nullptr included, to keep the indexes of controls_ and
        // spec_.filters equal. makeControl also takes its own index from controls_.size(), so
        // nothing else may be appended here.
        controls_ << makeControl(f);
    }
    // Without a Dates filter the pickers stand after the filters, and only when a date column
    // needs them.
    if (!datesPlaced && !spec_.dateColumn.isEmpty())
        addDatePickers(spec_.datesMayBeEmpty, spec_.fromCaption, spec_.toCaption);
    // The last filter may have asked for a place after the buttons; the style list added next must
    // not inherit it.
    placeAfterButtons(false);
    if (!stylesPlaced && !styles.isEmpty())
        addStyleList(styles);
    finishFilters();
    // activated answers the user's choice and not setCurrentIndex, so a style set by code, as in
    // itemChosen, does not start the period again through styleChosen.
    if (Cbo_Style)
        connect(Cbo_Style, &QComboBox::activated, this, [this] { styleChosen(); });

    for (int i = 0; i < spec_.filters.size(); ++i) {
        const Filter& f = spec_.filters[i];
        if (f.kind == Filter::List && !f.itemStyles.isEmpty())
            connect(static_cast<QComboBox*>(controls_[i]), &QComboBox::activated, this,
                    [this, i] { itemChosen(i); });
        if (f.kind != Filter::Lookup)
            continue;
        // Filled with no choice; a parent's choice clears it and narrows its rows.
        LookupField& field =
            *LookupField::bind(static_cast<ui::DataCombo*>(controls_[i]), f.source);
        field
            .startWith(f.start == Filter::FirstRow ? LookupField::Start::FirstRow
                                                   : LookupField::Start::Nothing)
            .clearsOnParentChange();
        if (f.keepsListWhenEmpty)
            field.keepsListWhenEmpty();
        // A parent name that belongs to no look-up combo is passed over, and the list is then not
        // narrowed by it.
        for (const ReportSpec::Parent& p : f.dependsOn)
            if (auto* parent = qobject_cast<ui::DataCombo*>(filterControl(p.filter)))
                field.follows(parent, p.column, p.clearedRefills);
    }
    // Runs last because a hook may call clearFilter or enableFilter on any filter, and those find
    // their target in the finished controls_.
    for (int i = 0; i < spec_.filters.size(); ++i) {
        const Filter& f = spec_.filters[i];
        auto* button = qobject_cast<QAbstractButton*>(controls_[i]);
        if (!f.toggled || !button)
            continue;
        const bool option = f.kind == Filter::Option;
        // Choosing another option fires toggled twice, false on the old button and true on the new
        // one; for options the false call is dropped, so a hook runs once per choice. The index is
        // captured rather than the filter, and the hook is read from the window's own copy.
        connect(button, &QAbstractButton::toggled, this, [this, i, option](bool on) {
            if (on || !option)
                spec_.filters[i].toggled(*this, on);
        });
        // The first option was checked in makeControl, before this connection existed, so its hook
        // has to be called by hand. A check box ticked later by FillCombo reaches its hook through
        // the signal.
        if (button->isChecked())
            f.toggled(*this, true);
    }
}

// Makes and places the control of one filter and returns it for controls_, which at this point
// holds just the filters before it. The kinds handled in the first switch return early, so `width`
// has no effect on them.
QWidget* ReportWindow::makeControl(const Filter& f) {
    switch (f.kind) {
    case Filter::Session: {
        ui::DataCombo* sessions =
            addSessionCombo(f.caption.isEmpty() ? QStringLiteral("Session") : f.caption);
        if (f.start == Filter::Unchosen)
            LookupField::of(sessions)->startWith(LookupField::Start::Nothing);
        return sessions;
    }
    case Filter::BusinessUnit:
        return addBusinessUnitCombo(f.caption.isEmpty() ? QStringLiteral("Business Unit")
                                                        : f.caption);
    case Filter::Decimals:
        return f.caption.isEmpty() ? addDecimalList() : addDecimalList(f.caption);
    // The constructor has already placed these; the nullptr holds their index, and code that walks
    // controls_ must expect it.
    case Filter::Dates:
    case Filter::Style:
        return nullptr;
    default:
        break;
    }
    QWidget* control = nullptr;
    if (f.kind == Filter::Lookup) {
        const int i = int(controls_.size());
        // Looks one filter ahead, because the first look-up of a pair has to be put in a shared
        // place before the second exists. With filters 3 and 4 and `beside` set on 4, filter 3
        // makes the place and filter 4 joins it.
        const bool followedBeside = i + 1 < spec_.filters.size() && spec_.filters[i + 1].beside;
        ui::DataCombo* combo = nullptr;
        if (f.beside || followedBeside) {
            // Two look-ups in one place: the first makes the place, the second joins it.
            combo = ui::make<ui::DataCombo>(fra_Filters, f.name.toLatin1().constData());
            if (followedBeside) {
                auto* place = new QWidget(fra_Filters);
                auto* row = new QHBoxLayout(place);
                row->setContentsMargins(0, 0, 0, 0);
                row->addWidget(combo);
                addFilter(f.caption, place);
            } else {
                // Adding the first look-up to the row made the place its parent, so the place is
                // found through it. This needs the filter just before to be the look-up that made
                // the place.
                auto* row = static_cast<QHBoxLayout*>(controls_.last()->parentWidget()->layout());
                combo->setParent(controls_.last()->parentWidget());
                // The stretch of 1 gives the second look-up the row's spare width.
                row->addWidget(combo, 1);
            }
        } else if (f.codeBox.isEmpty()) {
            combo = addLookupCombo(f.name, f.caption);
        } else {
            combo = addLookupCombo(f.name, f.caption, f.codeBox, f.codeRules);
            if (f.maxLength > 0)
                if (auto* box = findChild<QLineEdit*>(f.codeBox))
                    box->setMaxLength(f.maxLength);
        }
        connectLookupList(combo, f.source);
        if (f.keepsTypedText)
            combo->setFreeText(true);
        control = combo;
    } else if (f.kind == Filter::Number) {
        auto* box = ui::make<QLineEdit>(this, f.name.toLatin1().constData());
        box->setProperty("numeric", true);
        if (f.numericKeys)
            ui::NumericKeyFilter(box);
        if (f.maxLength > 0)
            box->setMaxLength(f.maxLength);
        addFilter(f.caption, box);
        control = box;
    } else if (f.kind == Filter::List) {
        QComboBox* list = nullptr;
        if (f.editable) {
            // Made as a PickList so that chosenItem can tell a picked entry from a typed one. The
            // object name must be set by hand here, since indexOf finds controls by it.
            list = new PickList(fra_Filters);
            list->setObjectName(f.name);
        } else {
            list = ui::make<QComboBox>(fra_Filters, f.name.toLatin1().constData());
        }
        list->addItems(f.items);
        if (f.picksOnly)
            takesNoTypedKeys(list);
        addFilter(f.caption, list);
        control = list;
    } else if (f.kind == Filter::Check) {
        auto* check = ui::make<QCheckBox>(fra_Filters, f.name.toLatin1().constData(), f.text);
        addFilter(f.caption, check);
        control = check;
    } else if (f.kind == Filter::Option) {
        // Options listed together are one choice, side by side in one place; the first of them
        // is chosen.
        const int i = int(controls_.size());
        // An Option starts a new group unless the filter before it is one too. For Check, Option,
        // Option the group starts at index 1 and index 2 joins it; a Check between two options
        // would split them into two separate choices.
        const bool first = i == 0 || spec_.filters[i - 1].kind != Filter::Option;
        QWidget* place = nullptr;
        if (first) {
            // Replaces the pointer to an earlier group, not the group: the window owns each of
            // them as its parent.
            options_ = new QButtonGroup(this);
            place = new QWidget(fra_Filters);
            auto* row = new QHBoxLayout(place);
            row->setContentsMargins(0, 0, 0, 0);
            addFilter(f.caption, place);
        } else {
            // The option before this one stands in the shared place, so its parent is the place to
            // join.
            place = controls_.last()->parentWidget();
        }
        auto* option = ui::make<QRadioButton>(place, f.name.toLatin1().constData(), f.text);
        static_cast<QHBoxLayout*>(place->layout())->addWidget(option);
        options_->addButton(option);
        // Runs before any toggled hook is connected, so no hook is called from here.
        option->setChecked(first);
        control = option;
    }
    // Never narrower than the control asks for itself: a look-up list as wide as its longest
    // name, however long a name it lists later.
    if (auto* combo = qobject_cast<ui::DataCombo*>(control); combo && f.width > 0)
        combo->setLeastWidth(f.width);
    else if (f.width > 0)
        control->setMinimumWidth(std::max(f.width, control->minimumSizeHint().width()));
    return control;
}

// Compares the controls' object names, not the names in the description, because session, unit and
// decimals controls carry names of their own. The nullptr places are skipped, and of two equal
// names the first wins.
int ReportWindow::indexOf(const QString& name) const {
    for (int i = 0; i < controls_.size(); ++i)
        if (controls_[i] && controls_[i]->objectName() == name)
            return i;
    return -1;
}

// The search starts with the control itself and climbs its parents; a null control gives nullptr.
const ReportWindow* ReportWindow::of(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget())
        if (const auto* window = qobject_cast<const ReportWindow*>(w))
            return window;
    return nullptr;
}

QWidget* ReportWindow::filterControl(const QString& name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : controls_[i];
}

// ---- what the builders read ------------------------------------------------------------------

std::optional<qint64> ReportWindow::chosenKey(const QString& filter) const {
    // An unknown name, or a filter that is no look-up combo, fails the cast and reads as no
    // choice.
    const auto* combo = qobject_cast<const ui::DataCombo*>(filterControl(filter));
    if (combo && combo->hasChoice())
        return combo->boundId();
    return std::nullopt;
}

QString ReportWindow::shownText(const QString& name) const {
    const QWidget* w = filterControl(name);
    // Falls back to any child of that name, which reaches controls that are not filters
    // themselves, such as a code box.
    if (!w)
        w = findChild<QWidget*>(name);
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return box->text();
    return {};
}

int ReportWindow::chosenItem(const QString& filter) const {
    const QWidget* control = filterControl(filter);
    // Asked first, since a PickList is also a QComboBox and its plain index would count typed text
    // that matches an entry. PickList has no Q_OBJECT, so qobject_cast could not single it out;
    // hence dynamic_cast.
    if (const auto* pick = dynamic_cast<const PickList*>(control))
        return pick->picked();
    const auto* list = qobject_cast<const QComboBox*>(control);
    return list ? list->currentIndex() : -1;
}

bool ReportWindow::isChecked(const QString& filter) const {
    // QAbstractButton covers both check boxes and option buttons.
    const auto* check = qobject_cast<const QAbstractButton*>(filterControl(filter));
    return check && check->isChecked();
}

int ReportWindow::style() const {
    // A list with nothing chosen has index -1, which is raised to 0, so callers may use the result
    // as an index without testing for a negative.
    return Cbo_Style ? qMax(0, Cbo_Style->currentIndex()) : 0;
}

void ReportWindow::addChosenKey(Statement& s, const QString& filter, const QString& clause) const {
    if (const std::optional<qint64> key = chosenKey(filter))
        s.add(clause, {*key});
}

QString ReportWindow::chosenPart(const QString& filter, const QString& label) const {
    return chosenKey(filter) ? label + shownText(filter) : QString();
}

// Unticking a check fires its own toggled hook, so one clearing can set off another; hooks that
// clear each other must come to rest. Options and the other kinds are left alone.
void ReportWindow::clearFilter(const QString& filter) {
    QWidget* control = filterControl(filter);
    if (auto* combo = qobject_cast<ui::DataCombo*>(control))
        combo->clearChoice();
    else if (auto* check = qobject_cast<QCheckBox*>(control))
        check->setChecked(false);
}

// Disabling does not clear: chosenKey, isSet and the clauses go on reading a disabled filter. A
// hook that means to drop the choice has to call clearFilter as well.
void ReportWindow::enableFilter(const QString& filter, bool enabled) {
    if (QWidget* control = filterControl(filter))
        control->setEnabled(enabled);
}

// Decides both whether a required filter lets Show proceed and whether a criterion is named. The
// nullptr places fail every cast and count as not set.
bool ReportWindow::isSet(int i) const {
    if (const auto* combo = qobject_cast<const ui::DataCombo*>(controls_[i]))
        return combo->hasChoice();
    // A number of 0 counts as not set, like an empty box.
    if (const auto* box = qobject_cast<const QLineEdit*>(controls_[i]))
        return ui::leadingWhole(box->text()) > 0;
    if (const auto* check = qobject_cast<const QAbstractButton*>(controls_[i]))
        return check->isChecked();
    // A list of fixed entries is set on any entry but its first (its "every" entry).
    if (const auto* list = qobject_cast<const QComboBox*>(controls_[i]))
        return list->currentIndex() > 0;
    return false;
}

// ---- lists ----------------------------------------------------------------------------------

void ReportWindow::FillCombo() {
    // The base fills first, so that the starting choices below have the last word.
    ReportFilterForm::FillCombo();
    for (int i = 0; i < spec_.filters.size(); ++i) {
        const Filter& f = spec_.filters[i];
        // Setting the index by code raises no activated signal, so the entry's style in
        // `itemStyles` is not applied here.
        if (f.kind == Filter::List)
            static_cast<QComboBox*>(controls_[i])->setCurrentIndex(f.item);
        else if (f.kind == Filter::Check)
            static_cast<QCheckBox*>(controls_[i])->setChecked(f.ticked);
        else if (f.kind == Filter::BusinessUnit && f.start == Filter::WorkstationUnit &&
                 dbc_BusinessUnit)
            dbc_BusinessUnit->setBoundText(QString::number(gMyBusinessUnitID));
    }
}

// Applies the style tied to the entry the user picked. `itemStyles` may be shorter than `items`:
// with styles {0, 2}, picking the third entry (index 2) changes neither style nor period.
void ReportWindow::itemChosen(int i) {
    const Filter& f = spec_.filters[i];
    const int item = static_cast<QComboBox*>(controls_[i])->currentIndex();
    if (item < 0 || item >= f.itemStyles.size())
        return;
    if (Cbo_Style)
        Cbo_Style->setCurrentIndex(f.itemStyles[item]);
    if (dtp_From)
        dtp_From->setDate(defaultFromDate());
}

// Starts the period again for a style that asks for it; a report without pickers has none to
// start.
void ReportWindow::styleChosen() {
    const ReportSpec::Style* s = currentStyle();
    if (!s || s->period == ReportSpec::Style::Period::Kept || !dtp_From)
        return;
    const QDate from =
        s->period == ReportSpec::Style::Period::FromDailyDate ? gDailyDate : gSessionFrom;
    dtp_From->setDate(from);
    // To is set after From because a change of From may itself move To. Should From be day 10 and
    // the working date day 7, PeriodEnd gives day 10, a period of one day.
    if (dtp_To)
        dtp_To->setDate(frame::PeriodEnd(from, gDailyDate));
}

QWidget* ReportWindow::mainFilter() const {
    if (spec_.focus.isEmpty())
        return nullptr;
    if (QWidget* w = filterControl(spec_.focus))
        return w;
    // `focus` may name a code box, which is a child of the window but no filter.
    return findChild<QWidget*>(spec_.focus);
}

// With `fromDaysBack` 7, From is a week before gDailyDate; 0 gives gDailyDate itself, and the
// default of -1 the session's start.
QDate ReportWindow::defaultFromDate() const {
    return spec_.fromDaysBack >= 0 ? gDailyDate.addDays(-spec_.fromDaysBack) : gSessionFrom;
}

QDate ReportWindow::openingToDate() const {
    return gDailyDate.addDays(spec_.toDaysAhead);
}

// When several settings are given, `opensOnWorkingDate` wins over `fromFirstWorkingDate`, and that
// over the default From.
QDate ReportWindow::openingFromDate() const {
    if (spec_.opensOnWorkingDate)
        return gDailyDate;
    return spec_.fromFirstWorkingDate ? gFirstWorkingDate : defaultFromDate();
}

// ---- the report -----------------------------------------------------------------------------

ReportFilterForm::Statement ReportWindow::BuildStatement() const {
    return spec_.statement ? spec_.statement(*this) : ReportFilterForm::BuildStatement();
}

// A list from the description's own function is passed on as it is, even when empty; the base's
// pieces are used where no function is set.
QVector<ReportFilterForm::Statement> ReportWindow::BuildStatementPieces() const {
    return spec_.pieces ? spec_.pieces(*this) : ReportFilterForm::BuildStatementPieces();
}

std::optional<db::RecordSet> ReportWindow::BuildRows() const {
    // No value means that the report has no rows builder, which is different from a builder that
    // found no rows.
    if (!spec_.rows)
        return std::nullopt;
    return spec_.rows(*this);
}

// Adds the clauses in the order of the filters, so their parameters follow the same order as the
// "?" marks. The casts rely on makeControl having made the control type that belongs to each kind;
// a new kind with a clause needs its branch in both places.
void ReportWindow::addClauses(Statement& s) const {
    for (int i = 0; i < spec_.filters.size(); ++i) {
        const Filter& f = spec_.filters[i];
        if (f.column.isEmpty())
            continue;
        if (f.kind == Filter::Number)
            addNumberClause(s, f.column, static_cast<const QLineEdit*>(controls_[i]));
        else if (f.kind == Filter::Session || f.kind == Filter::BusinessUnit ||
                 f.kind == Filter::Lookup)
            addKeyClause(s, f.column, static_cast<const ui::DataCombo*>(controls_[i]));
    }
}

// Tests each criterion in a fixed order: its styles, then a computed text, then a bare label, then
// a filter's value. A criterion with `text` ignores its filter and label, so the function must
// supply the whole part.
QStringList ReportWindow::criteriaParts() const {
    QStringList parts;
    for (const ReportSpec::Criterion& c : spec_.criteria) {
        if (!c.styles.isEmpty() && !c.styles.contains(style()))
            continue;
        if (c.text) {
            if (const QString part = c.text(*this); !part.isEmpty())
                parts << part;
            continue;
        }
        if (c.filter.isEmpty()) {
            parts << c.label;
            continue;
        }
        // A name that matches no filter leaves the part out, just as an unset filter does.
        const int i = indexOf(c.filter);
        if (i < 0 || !isSet(i))
            continue;
        QString part = c.label;
        if (const auto* combo = qobject_cast<const ui::DataCombo*>(controls_[i]);
            combo && c.withKey)
            part += combo->BoundText() + QStringLiteral(" - ");
        // With label " Shift: ", `withKey`, key 3, shown text "Night" and suffix ";" the part
        // reads " Shift: 3 - Night;".
        parts << part + shownText(c.filter) + c.suffix;
    }
    return parts;
}

// Stops at the first filter that fails, in list order, so the user sees one message at a time.
bool ReportWindow::checkFilters() {
    for (int i = 0; i < spec_.filters.size(); ++i) {
        const Filter& f = spec_.filters[i];
        // Tested apart from the rest because a Dates filter has no control in controls_; the
        // general test below would pass over it.
        if (f.kind == Filter::Dates && !f.required.isEmpty() && !fromDate().isValid()) {
            ui::msgInformation(f.required);
            dtp_From->setFocus();
            return false;
        }
        if (f.required.isEmpty() || !controls_[i] || isSet(i) ||
            (!f.requiredStyles.isEmpty() && !f.requiredStyles.contains(style())))
            continue;
        ui::msgInformation(spec_.filters[i].required);
        // A disabled control cannot take the focus, but the refusal stands all the same.
        if (controls_[i]->isEnabled())
            controls_[i]->setFocus();
        return false;
    }
    return true;
}

// nullptr for a report without styles: style() gives 0 there, and 0 is not below a size of 0. The
// callers then fall back to the report's own values.
const ReportSpec::Style* ReportWindow::currentStyle() const {
    const int i = style();
    return i < spec_.styles.size() ? &spec_.styles[i] : nullptr;
}

// The computed title comes first, then the style's, then the report's; an empty one hands over to
// the next.
QString ReportWindow::ReportTitle() const {
    if (spec_.titleOf)
        if (const QString title = spec_.titleOf(*this); !title.isEmpty())
            return title;
    const ReportSpec::Style* s = currentStyle();
    return s && !s->title.isEmpty() ? s->title : spec_.title;
}

report::ReportObject ReportWindow::layout() const {
    QString name;
    if (spec_.layoutOf)
        name = spec_.layoutOf(*this);
    if (name.isEmpty()) {
        const ReportSpec::Style* s = currentStyle();
        // Unlike the title, a style's layout does not fall back to the report's: once there is a
        // current style, its name is used as it stands.
        name = s ? s->layout : spec_.layout;
    }
    return report::ReportLibrary::instance().open(name);
}

int ReportWindow::zoomPercent() const {
    // A zoom of 0 or less hands over to the next source: the computed one, the style's, then the
    // report's.
    if (spec_.zoomOf)
        if (const int zoom = spec_.zoomOf(*this); zoom > 0)
            return zoom;
    const ReportSpec::Style* s = currentStyle();
    return s && s->zoom > 0 ? s->zoom : spec_.zoom;
}

QVector<report::PrintJob::Subreport> ReportWindow::subreports() const {
    QVector<report::PrintJob::Subreport> out;
    const ReportSpec::Style* s = currentStyle();
    // One call reads the rows of all the style's subreports, matched to them by position, so the
    // function must return them in the order of `subreports`. value() gives a default record set
    // where the list is too short.
    if (s && s->subreportRows) {
        const QList<db::RecordSet> rows = s->subreportRows(*this);
        for (qsizetype i = 0; i < s->subreports.size(); ++i)
            out.push_back({s->subreports[i].name,
                           QString(),
                           {},
                           fieldValues(s->subreports[i].parameters),
                           rows.value(i)});
        return out;
    }
    // A current style's subreports replace the report's altogether, even when the style lists
    // none.
    for (const ReportSpec::Style::Subreport& sub : s ? s->subreports : spec_.subreports) {
        if (sub.rows) {
            out.push_back({sub.name, QString(), {}, fieldValues(sub.parameters), sub.rows(*this)});
            continue;
        }
        // A subreport without `rows` must have a `statement`: calling an unset std::function
        // throws.
        const db::Statement statement = sub.statement(*this);
        out.push_back(
            {sub.name, statement.sql, statement.params, fieldValues(sub.parameters), std::nullopt});
    }
    return out;
}

QVariantList ReportWindow::parameters() const {
    const ReportSpec::Style* s = currentStyle();
    // A style's parameter list replaces the report's as a whole; the two are not merged, so it
    // must name every field its layout expects.
    return fieldValues(s && !s->parameters.isEmpty() ? s->parameters : spec_.parameters);
}

// Each parameter adds exactly one value, because the layout takes them by position. For
// {CompanyName, Criteria, Decimals} with the third decimals entry chosen, the last value is 2. A
// new kind needs a case here, or the values after it would move up one place.
QVariantList ReportWindow::fieldValues(const QList<ReportSpec::Parameter>& fields) const {
    QVariantList values;
    for (const ReportSpec::Parameter& p : fields) {
        switch (p.kind) {
        case ReportSpec::Parameter::CompanyName:
            values << gCompanyName;
            break;
        case ReportSpec::Parameter::Criteria:
            values << CriteriaText();
            break;
        case ReportSpec::Parameter::LetterHeadFooter:
            values << gLetterHeadFooter;
            break;
        case ReportSpec::Parameter::Decimals:
            values << (cbo_Decimal ? cbo_Decimal->currentIndex() : 0);
            break;
        case ReportSpec::Parameter::Value:
            values << p.value;
            break;
        case ReportSpec::Parameter::Computed:
            // An unset function still yields a null value, which keeps the later fields in their
            // places.
            values << (p.compute ? p.compute(*this) : QVariant());
            break;
        }
    }
    return values;
}

} // namespace frame
