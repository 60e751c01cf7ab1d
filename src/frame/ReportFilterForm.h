#pragma once

#include "platform/db/Statement.h"
#include "platform/report/PrintRoutine.h"
#include "platform/ui/CodeComboPair.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>
#include <QWidget>

#include <optional>
#include <utility>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace report {
class ReportObject;
class ReportViewer;
} // namespace report
namespace ui {
class DataCombo;
class NullableDateBox;
} // namespace ui

// The pattern of every report window: a frame of filters at the top, the buttons Show and
// Close, and an embedded report viewer filling the rest of the window. Show turns the filters
// into one SELECT with its values bound, runs it, fills a layout of the report library with the
// rows, the window's title and its parameter fields, and shows it in the embedded viewer. A
// window derives from it and gives its filters, statement, layout and parameter positions.
class ReportFilterForm : public QWidget {
    Q_OBJECT
public:
    ~ReportFilterForm() override;

    QLabel* lbl_Caption = nullptr; // the heading, where a window has one (setCaption)
    QFrame* fra_Filters = nullptr;
    QPushButton* cmd_Show = nullptr;
    QPushButton* cmd_Close = nullptr;
    report::ReportViewer* CRViewer = nullptr;

    // The common filters; a window creates the ones it has (nullptr otherwise).
    ui::DataCombo* dbc_Session = nullptr;
    ui::DataCombo* dbc_BusinessUnit = nullptr;
    ui::NullableDateBox* dtp_From = nullptr;
    ui::NullableDateBox* dtp_To = nullptr;
    QComboBox* cbo_Decimal = nullptr;
    QComboBox* Cbo_Style = nullptr;

    // What the filters that are set say, as the layout prints it: the window's parts joined
    // with ", ", the date part last.
    QString CriteriaText() const;
    // The date part of it: `fromLabel` From `toLabel` To, or the single-date label and From when
    // To is empty or the same day; empty without a From unless the window names an empty period
    // (the single-date label alone).
    QString PeriodText() const;
    // Appends a part to a criteria text, after ", " once the text holds something; an empty part
    // adds nothing.
    static void appendCriterion(QString& text, const QString& part);

    // The dates of the pickers; a null date when the picker is empty. While the statement of a
    // piece of the period is built (BuildStatementsByDays), the piece's dates.
    QDate fromDate() const;
    QDate toDate() const;
    // The From and To of the whole period, also while a piece of it is built: what a piece counts
    // from (a running balance over the period), what the period's reads ahead cover.
    QDate periodFromDate() const;
    QDate periodToDate() const;
    // Empties a picker that may be left empty (the From picker empties To with it).
    void clearDate(ui::NullableDateBox* picker);

    // The statement Show runs and the values bound to it: by default the base, the where
    // keyword, the window's clauses, the date clause and the order. A window whose statement is
    // not one SELECT with clauses (a union of document kinds) builds the whole of it instead.
    using Statement = db::Statement;
    virtual Statement BuildStatement() const;
    // The statement of a window whose rows come in date order first (inDateOrder), as the
    // statements of pieces of its period one after the other: a day, then two, four ... days,
    // so that a listing of years shows its first page once its first days are read. Empty when
    // the window's rows are not in date order or its period has no two dates.
    QVector<Statement> BuildStatementsByDays() const;
    // The statements Show reads one after the other in place of the statement, the first page
    // shown once the first is read: by default the pieces of the period (BuildStatementsByDays);
    // a window whose rows come in another order (by account) gives its own. Their rows one after
    // the other are the statement's. Empty: the statement is read whole.
    virtual QVector<Statement> BuildStatementPieces() const { return BuildStatementsByDays(); }
    // The rows of a window that computes them itself rather than through one statement (the
    // account balances, through the ledger's own functions over its totals); by default none, and
    // Show runs the statement.
    virtual std::optional<db::RecordSet> BuildRows() const { return std::nullopt; }

    // cmd_Show: refused filters, the statement, the report in the embedded viewer.
    void ShowReport();

protected:
    explicit ReportFilterForm(QWidget* parent = nullptr);

    // The heading label lbl_Caption above the filters.
    void setCaption(const QString& text);

    // The filters: each is put in the filter frame at the next place, with its caption.
    ui::DataCombo* addSessionCombo(const QString& caption = QStringLiteral("Session"));
    ui::DataCombo* addBusinessUnitCombo(const QString& caption = QStringLiteral("Business Unit"));
    // A look-up combo with a code box beside it (`codeBox` empty for records without codes).
    // `rules` say how code and choice feed each other; Enter goes on to Show unless they say.
    ui::DataCombo* addLookupCombo(const QString& name, const QString& caption,
                                  const QString& codeBox = QString(), ui::CodePairRules rules = {});
    // The From and To pickers; `mayBeEmpty` lets the user empty them.
    void addDatePickers(bool mayBeEmpty = false,
                        const QString& fromCaption = QStringLiteral("From"),
                        const QString& toCaption = QStringLiteral("To"));
    QComboBox* addDecimalList(const QString& caption = QStringLiteral("Decimals"));
    QComboBox* addStyleList(const QStringList& styles,
                            const QString& caption = QStringLiteral("Style"));
    // Any other control of the window, with its caption; the caption's label.
    QLabel* addFilter(const QString& caption, QWidget* control);
    // The filters stand in `rows` rows, filled column by column, with Show and Close in the
    // column after them (one to a row), and those added after placeAfterButtons to the right of
    // the buttons. By default the filters stand three to a row with the buttons on their right.
    // Called before the first filter.
    void setFilterRows(int rows) { filterRows_ = rows; }
    // The controls added from now on come after Show and Close in the tab order (with
    // setFilterRows they also stand to the right of the buttons).
    void placeAfterButtons(bool after) { afterButtons_ = after; }
    // Once every filter is added: the buttons and what stands after them laid out, and the tab
    // order the filters', Show, Close, then those after the buttons (a window with none of these
    // keeps the order its controls were made in).
    void finishFilters();

    // What a window gives.
    virtual QString ReportTitle() const = 0;
    // The column list and FROM part.
    virtual QString baseStatement() const = 0;
    // " where 0=0" as a rule.
    virtual QString whereKeyword() const { return QStringLiteral(" where 0=0"); }
    // The window's clauses, in its order, each with its values bound; the date clause follows.
    virtual void addClauses(Statement& statement) const { Q_UNUSED(statement); }
    // The date column the pickers filter; empty for no date clause.
    virtual QString dateColumn() const { return QString(); }
    virtual QString orderBy() const { return QString(); }
    // Whether the statement's rows come ordered by their date first and hold nothing but the
    // period's rows (no opening row, no sums over the period), so that pieces of the period
    // read one after the other give the same rows in the same order.
    virtual bool inDateOrder() const { return false; }
    // The layout the style list (and kind lists) select: a new report object each time.
    virtual report::ReportObject layout() const = 0;
    // The parameter fields from position 1 (1 is the company name).
    virtual QVariantList parameters() const = 0;
    // The window's parts of the criteria text, in order.
    virtual QStringList criteriaParts() const { return {}; }
    // The date label used when From and To are the same day.
    virtual QString singleDateLabel() const { return QStringLiteral(" Date :"); }
    // The labels of a period of two days: " From: " From " To " To.
    virtual QString fromLabel() const { return QStringLiteral(" From: "); }
    virtual QString toLabel() const { return QStringLiteral(" To "); }
    // Whether an empty From is still named: the single-date label with nothing after it.
    virtual bool namesEmptyPeriod() const { return false; }
    // Required filters: a missing one shows its message, takes the focus and returns false.
    virtual bool checkFilters() { return true; }
    // Fills the combos and lists and sets their defaults; the base fills the common ones.
    virtual void FillCombo();
    // The window's main filter, focused on the first activation when it is enabled.
    virtual QWidget* mainFilter() const { return nullptr; }
    // Whether the main filter takes the focus again each time the user comes back to the window.
    virtual bool focusOnEveryActivation() const { return false; }
    // Whether a change of From moves To by the From/To rule; false: To stays.
    virtual bool fromChangeMovesTo() const { return true; }
    virtual int zoomPercent() const { return 100; }
    // The subreports of the layout with their own rows and parameter fields, built when Show runs.
    virtual QVector<report::PrintJob::Subreport> subreports() const { return {}; }
    virtual bool refuseEmpty() const { return true; }
    // The layout's bottom margin in twips; unset: the layout's own.
    virtual std::optional<int> bottomMargin() const { return std::nullopt; }
    // Where From starts; by default gSessionFrom (To starts on gDailyDate).
    virtual QDate defaultFromDate() const;
    // Where From starts at the first activation; by default where it starts again.
    virtual QDate openingFromDate() const { return defaultFromDate(); }
    // Where To starts at the first activation; by default on gDailyDate.
    virtual QDate openingToDate() const;
    // The entry of the style list chosen on the first activation.
    virtual int defaultStyle() const { return 0; }
    // The entry of the decimals list chosen on the first activation.
    virtual int defaultDecimals() const { return 0; }
    // Whether a From after the working date ends the period on From itself; false: To goes back
    // to the working date unless From is after To (the period is then empty until To is set).
    virtual bool fromPastWorkingDateMovesTo() const { return true; }
    // A list only ever picked from: a typed letter chooses nothing (the style list's rule).
    void takesNoTypedKeys(QComboBox* list);

    // Helpers for clauses: a chosen combo's key, a whole number above 0.
    static void addKeyClause(Statement& s, const QString& column, const ui::DataCombo* combo);
    static void addNumberClause(Statement& s, const QString& column, const QLineEdit* box);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void firstActivation();
    void setDefaultDates(const QDate& from, const QDate& to);
    void focusMainFilter();
    void onSessionChosen();
    void onFromChanged();
    void setStatus(const QString& text);
    bool isEmpty(const ui::NullableDateBox* picker) const;

    QGridLayout* filters_ = nullptr;
    // The piece of the period BuildStatementsByDays builds a statement for: fromDate() and
    // toDate() give it meanwhile.
    mutable std::optional<std::pair<QDate, QDate>> piece_;
    QList<QObject*> pickedOnly_; // the lists besides the style list that take no typed key
    int nextFilter_ = 0;
    int filterRows_ = 0;               // setFilterRows; 0: three filters to a row
    bool afterButtons_ = false;        // placeAfterButtons
    QList<QWidget*> tabBeforeButtons_; // the filters' controls as added, before Show
    QList<QWidget*> tabAfterButtons_;  // those after Close (placeAfterButtons)
    QList<QWidget*> beyondButtons_;    // with filterRows_: the controls right of the buttons
    QVBoxLayout* buttons_ = nullptr;   // Show and Close, right of the filters by default
    bool activated_ = false;
    bool showing_ = false;
    bool datesMayBeEmpty_ = false;
    bool settingDates_ = false;
};
