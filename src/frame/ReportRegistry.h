#pragma once

#include "frame/LookupCatalogue.h"
#include "frame/ReportFilterForm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;

namespace frame {

class ReportWindow;

// One report window as data: its filters, statement, layouts, titles, criteria text and
// parameter fields. A report registered this way opens from the menu as a ReportWindow; no class
// is written for it. Every member has a default, so a description names only what it sets,
// in the order the members are declared:
//     {.kind = F::Lookup, .name = "dbc_Shift", .caption = "Shift :", .source = shifts}
// (Members of class type default to {}, so such a list compiles without missing-member warnings.)
struct ReportSpec {
    // A filter whose choice narrows a look-up's list: " AND column = ?" with the parent's key.
    // Choosing the parent clears the look-up's choice and code box and fills its list again.
    struct Parent {
        QString filter{}; // the parent filter's name
        QString column{};
        // Whether clearing the parent's choice fills the list again too; false: the list stays
        // as the last parent chosen left it.
        bool clearedRefills = true;
    };

    // A control of the filter frame, placed in the order of the list.
    struct Filter {
        enum Kind {
            Session,      // dbc_Session (all sessions, newest chosen): " And (column = ?)"
            BusinessUnit, // dbc_BusinessUnit (units in use, none chosen): " And (column = ?)"
            Lookup,       // a look-up combo filled from `source`: " And (column = ?)" with its key
            Number,       // a numeric box: " AND column = ?" when above 0
            Decimals,     // cbo_Decimal: the decimals the layout prints (no clause)
            List,         // a list of fixed `items` (no clause: the statement builder reads it)
            Check,        // a check box showing `text` (no clause)
            Option,       // an option button showing `text`, one of the options listed together;
                          // the first of them chosen (no clause)
            Dates,        // where the From and To pickers stand (by default after the filters)
            Style,        // where the style list stands (by default last), under `caption` if given
        };
        Kind kind = Lookup;
        QString name{};    // the control's name (Session, BusinessUnit, Decimals: their own)
        QString caption{}; // its caption in the filter frame; Session, BusinessUnit: a default
        QString column{};  // the column its clause compares; empty: no clause
        // Lookup: its rows (an entry of the look-up catalogue: {.entry = Lookup::Shifts}), the
        // filters that narrow them, a code box beside it with the rules by which code and choice
        // feed each other; F1 opens the search list of its source.
        LookupSource source{};
        QList<Parent> dependsOn{};
        QString codeBox{};
        ui::CodePairRules codeRules{};
        // List: its entries, the one chosen first, and the style each entry chooses when the
        // user picks it (the period then starts again); empty: the style stays.
        QStringList items{};
        int item = 0;
        QList<int> itemStyles{};
        // List: the user may also type a text of his own (nothing chosen first: item -1). The
        // entry counts as chosen only when picked from the drop-down, not when typed text
        // happens to match it; shownText gives the text either way.
        bool editable = false;
        QString text{};      // Check, Option: its text
        bool ticked = false; // Check: ticked at the first activation
        // The refusal of Show while the filter is not set (Dates: while From is empty); empty:
        // optional.
        QString required{};
        QList<int> requiredStyles{}; // the styles in which it is required; empty: every style
        int width = 0;               // the control's least width; 0: as the frame gives it
        // Lookup: text typed that names no row stays in the box (it is read as typed, it chooses
        // nothing).
        bool keepsTypedText = false;
        bool beside = false; // in the place of the filter before it, to its right
        // After Show and Close in the tab order (with `filterRows`, also to their right).
        bool afterButtons = false;
        // The choice the first activation makes: none, the first row of a look-up, or (the
        // business unit) this workstation's unit when it is listed.
        // Unchosen: none even where the list would choose one of its own (the session list).
        enum Start { NoChoice, FirstRow, WorkstationUnit, Unchosen };
        Start start = NoChoice;
        // List: only ever picked from the list, a typed letter chooses nothing.
        bool picksOnly = false;
        // Number: the key filter of the number boxes (a key that leaves no number is refused),
        // and the most characters it takes (0: no limit); Lookup: the most its code box takes.
        bool numericKeys = false;
        int maxLength = 0;
        // Lookup: a fill that reads no row leaves the list as it was.
        bool keepsListWhenEmpty = false;
        // Check: what ticking (true) or unticking it does to the other filters; Option: what
        // choosing it does (called with true). Code's changes count too, and a ticked check or
        // the chosen option applies it once when the window is made (its opening state).
        std::function<void(ReportWindow&, bool)> toggled{};
    };

    // What the statement, title and layout builders read: the window with its filters.
    using StatementBuilder = std::function<db::Statement(const ReportWindow&)>;
    // Rows a report computes itself instead of running one statement (the account balances read
    // through the ledger's own functions over its totals).
    using RowsBuilder = std::function<db::RecordSet(const ReportWindow&)>;
    using TextBuilder = std::function<QString(const ReportWindow&)>;

    // A part of the criteria text while its filter is set: the label and the value shown
    // (`withKey`: the label, the chosen key, " - " and the value shown), then the suffix.
    // A part that belongs to no filter (the user's name) is computed by `text`; an empty answer
    // leaves it out. Without a filter or `text`, the label alone, always (in the styles listed): a
    // fixed opening of the text.
    struct Criterion {
        QString filter{};
        QString label{};
        bool withKey = false;
        // The styles whose criteria name it (the styles that apply the filter); empty: every style.
        QList<int> styles{};
        QString suffix{};
        TextBuilder text{};
    };

    // What a parameter field carries, by position from 1.
    struct Parameter {
        enum Kind { CompanyName, Criteria, LetterHeadFooter, Decimals, Value, Computed };
        using Compute = std::function<QVariant(const ReportWindow&)>;
        Parameter(Kind kind, QVariant value = {}) : kind(kind), value(std::move(value)) {}
        // A value the window computes from its filters when Show runs, before the statement
        // (an opening balance).
        Parameter(Compute compute) : kind(Computed), compute(std::move(compute)) {}
        Kind kind = CompanyName;
        QVariant value;  // Value: this fixed value
        Compute compute; // Computed: how the value is found
    };

    // An entry of the style list: its layout (reports/rpt_<layout>.json), and where they differ
    // from the report's, its title and parameter fields.
    struct Style {
        // A subreport of the style's layout (as the layout names it, "rpt_Assests.rpt"), with
        // its own rows and parameter fields.
        struct Subreport {
            QString name{};
            std::function<db::Statement(const ReportWindow&)> statement{};
            QList<Parameter> parameters{};
            RowsBuilder rows{}; // instead of the statement
        };
        QString caption{};
        QString layout{};
        QString title{};
        QList<Parameter> parameters{};
        QList<Subreport> subreports{};
        // The rows of every subreport at once, in their order, instead of each one's own: for
        // subreports that read the same balances.
        std::function<QList<db::RecordSet>(const ReportWindow&)> subreportRows{};
        int zoom = 0; // the wide-screen zoom of this style; 0: the report's
        // The user's choice of this style starts the period again, To on gDailyDate and From on
        // the working date or the session's start; Kept: the dates stay as they are.
        enum class Period { Kept, FromDailyDate, FromSessionStart };
        Period period = Period::Kept;
    };

    QString name{};    // the window's name, as the menu and the dispatcher know it
    QString caption{}; // the window's caption
    QString heading{}; // the heading above the filters (lbl_Caption); empty: none
    QString title{};   // the report's title
    QString layout{};  // the layout without a style list
    QList<Style> styles{};
    int defaultStyle = 0; // the entry of the style list chosen on the first activation
    // The statement: the column list and FROM part, the where keyword, the filters' clauses in
    // their order, the date clause and the order; or, where it is not one SELECT with clauses
    // (it depends on a style or a list), the builder's.
    QString select{};
    QString where = QStringLiteral(" where 0=0");
    QString orderBy{};
    StatementBuilder statement{};
    // Whether the builder's rows come ordered by their date first and hold the period's rows
    // alone (ReportFilterForm::inDateOrder): a long period is then read a few days at a time,
    // its first page shown once its first days are read.
    bool inDateOrder = false;
    // The statement as pieces read one after the other, whose rows one after the other are the
    // statement's, so that the first page shows once the first piece is read (a ledger of many
    // accounts read a few accounts at a time); unset or empty: the statement whole, or by days.
    std::function<QVector<db::Statement>(const ReportWindow&)> pieces{};
    RowsBuilder rows{}; // instead of the statement
    // A title or layout computed from the filters (a date in the title, a layout a setting
    // chooses); an empty answer leaves the style's or the report's.
    TextBuilder titleOf{};
    TextBuilder layoutOf{};
    // The date column of the From / To pickers; empty: no date clause (a Dates filter still
    // shows the pickers, for the criteria text or the builder).
    QString dateColumn{};
    bool datesMayBeEmpty = false;
    // From starts this many days before gDailyDate; below 0: on gSessionFrom.
    int fromDaysBack = -1;
    // The first activation starts To this many days after gDailyDate.
    int toDaysAhead = 0;
    // The first activation starts From on the first voucher date (gFirstWorkingDate) instead.
    bool fromFirstWorkingDate = false;
    QString fromCaption = QStringLiteral("From");
    QString toCaption = QStringLiteral("To");
    QString singleDateLabel = QStringLiteral(" Date :");
    // The labels of a period of two days in the criteria text, and whether an empty From is
    // named there (the single-date label with nothing after it).
    QString fromLabel = QStringLiteral(" From: ");
    QString toLabel = QStringLiteral(" To ");
    bool namesEmptyPeriod = false;
    QList<Filter> filters{};
    // Above 0: the filters stand in that many rows, column by column, Show and Close in the
    // column after them (ReportFilterForm::setFilterRows); 0: three to a row.
    int filterRows = 0;
    QList<Criterion> criteria{};
    QList<Parameter> parameters{};
    QString focus{}; // the control focused on the first activation (a filter or a code box)
    // Whether the focus goes there again each time the user comes back to the window.
    bool focusEveryActivation = false;
    // Whether a change of From moves To (the frame's rule); false: To stays as it is.
    bool fromMovesTo = true;
    int zoom = 100;
    bool refuseEmpty = true;
    // The layout's bottom margin in twips; unset: the layout's own.
    std::optional<int> bottomMargin{};
    // The entry of the style list chosen on the first activation, computed then (a setting
    // names it); by default `defaultStyle`.
    std::function<int()> defaultStyleOf{};
    // The subreports of a report without a style list (with one: each style's own).
    QList<Style::Subreport> subreports{};
    // The entry of the decimals list chosen on the first activation.
    int decimals = 0;
    // Whether a From after the working date ends the period on From itself; false: To goes back
    // to the working date unless From is after To.
    bool fromPastWorkingDateMovesTo = true;
    // The first activation starts From on gDailyDate, while a session left unchosen still starts
    // it where `fromDaysBack` says.
    bool opensOnWorkingDate = false;
    // The wide-screen zoom computed from the filters (a variant of its own); 0 or unset: the
    // style's or the report's.
    std::function<int(const ReportWindow&)> zoomOf{};
};

// Registers a report window made from its data, under the description's name, with the window
// registry.
void RegisterReport(const ReportSpec& spec);
// The description of a registered report; nullptr when there is none.
const ReportSpec* FindReport(const QString& name);

// The report window a ReportSpec describes, on the report window pattern.
class ReportWindow : public ReportFilterForm {
    Q_OBJECT
public:
    explicit ReportWindow(const ReportSpec& spec, QWidget* parent = nullptr);

    const ReportSpec& spec() const { return spec_; }
    // The control of a filter, by its name; nullptr when there is none.
    QWidget* filterControl(const QString& name) const;
    // The report window a filter's control stands in (what a search list opened from one of its
    // filters reads the other filters through); nullptr outside one.
    static const ReportWindow* of(const QWidget* control);

    // What the builders read. The key a look-up (or the session, the unit) has chosen.
    std::optional<qint64> chosenKey(const QString& filter) const;
    // The text a named control shows: a box, a list's entry, a look-up's choice.
    QString shownText(const QString& name) const;
    // The entry a List filter has chosen; -1 for none (an editable list: none unless the entry
    // was picked from the drop-down).
    int chosenItem(const QString& filter) const;
    bool isChecked(const QString& filter) const;
    // The entry of the style list; 0 without one.
    int style() const;
    // Adds `clause` (one "?") with the key a look-up has chosen; nothing without a choice.
    void addChosenKey(Statement& statement, const QString& filter, const QString& clause) const;
    // `label` and the text a look-up shows while it has a choice; empty without one.
    QString chosenPart(const QString& filter, const QString& label) const;
    // What a filter's `toggled` does to another: a look-up loses its choice and text, a check is
    // unticked; and a filter's control enabled or disabled.
    void clearFilter(const QString& filter);
    void enableFilter(const QString& filter, bool enabled);

    Statement BuildStatement() const override;
    QVector<Statement> BuildStatementPieces() const override;
    std::optional<db::RecordSet> BuildRows() const override;

protected:
    QString ReportTitle() const override;
    QString baseStatement() const override { return spec_.select; }
    QString whereKeyword() const override { return spec_.where; }
    void addClauses(Statement& statement) const override;
    QString dateColumn() const override { return spec_.dateColumn; }
    QString orderBy() const override { return spec_.orderBy; }
    bool inDateOrder() const override { return spec_.inDateOrder; }
    report::ReportObject layout() const override;
    QVariantList parameters() const override;
    QVariantList fieldValues(const QList<ReportSpec::Parameter>& fields) const;
    QStringList criteriaParts() const override;
    QString singleDateLabel() const override { return spec_.singleDateLabel; }
    QString fromLabel() const override { return spec_.fromLabel; }
    QString toLabel() const override { return spec_.toLabel; }
    bool namesEmptyPeriod() const override { return spec_.namesEmptyPeriod; }
    QDate openingToDate() const override;
    bool checkFilters() override;
    void FillCombo() override;
    QWidget* mainFilter() const override;
    bool focusOnEveryActivation() const override { return spec_.focusEveryActivation; }
    bool fromChangeMovesTo() const override { return spec_.fromMovesTo; }
    int zoomPercent() const override;
    QVector<report::PrintJob::Subreport> subreports() const override;
    bool refuseEmpty() const override { return spec_.refuseEmpty; }
    std::optional<int> bottomMargin() const override { return spec_.bottomMargin; }
    QDate defaultFromDate() const override;
    QDate openingFromDate() const override;
    int defaultStyle() const override {
        return spec_.defaultStyleOf ? spec_.defaultStyleOf() : spec_.defaultStyle;
    }
    int defaultDecimals() const override { return spec_.decimals; }
    bool fromPastWorkingDateMovesTo() const override { return spec_.fromPastWorkingDateMovesTo; }

private:
    QWidget* makeControl(const ReportSpec::Filter& filter);
    void itemChosen(int filter);
    void styleChosen();
    int indexOf(const QString& filter) const;
    // Whether a filter is set, and the value it shows.
    bool isSet(int filter) const;
    const ReportSpec::Style* currentStyle() const;

    ReportSpec spec_;
    QList<QWidget*> controls_;        // one per filter; nullptr for the Dates and Style places
    QButtonGroup* options_ = nullptr; // the option buttons listed last together
};

} // namespace frame
