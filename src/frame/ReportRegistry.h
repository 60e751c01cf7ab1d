#pragma once

#include "frame/ReportFilterForm.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLineEdit;

namespace frame {

// One report window as data: its filters, statement, layout, title and parameter fields. A
// report registered this way opens from the menu as a ReportWindow; no class is written for it.
struct ReportSpec {
    // A filter of the filter frame and the clause it adds while it is set.
    struct Filter {
        enum Kind {
            Session,      // dbc_Session (all sessions, newest chosen): " And (column = ?)"
            BusinessUnit, // dbc_BusinessUnit (units in use, none chosen): " And (column = ?)"
            Lookup,       // a look-up combo filled by `list`: " And (column = ?)" with its key
            Number,       // a numeric box: " AND column = ?" when above 0
            Decimals,     // cbo_Decimal: the decimals the layout prints (no clause)
        };
        Filter(Kind kind, QString column = {}, QString name = {}, QString caption = {}, QString list = {},
               QString listField = {}, QString boundColumn = {}, QString criteria = {}, QString required = {})
            : kind(kind), column(std::move(column)), name(std::move(name)), caption(std::move(caption)),
              list(std::move(list)), listField(std::move(listField)), boundColumn(std::move(boundColumn)),
              criteria(std::move(criteria)), required(std::move(required)) {}
        Kind kind = Session;
        QString column;  // the column the clause compares; empty: no clause
        QString name;    // the control's name (Lookup, Number)
        QString caption; // its caption in the filter frame
        // Lookup: the list's query (key and title), title and key columns.
        QString list;
        QString listField;
        QString boundColumn;
        // The criteria text's part while the filter is set: this label + the value shown.
        QString criteria;
        // The refusal of Show while the filter is not set; empty: optional.
        QString required;
    };

    // What a parameter field carries, by position from 1.
    struct Parameter {
        enum Kind { CompanyName, Criteria, LetterHeadFooter, Decimals, Value };
        Parameter(Kind kind, QVariant value = {}) : kind(kind), value(std::move(value)) {}
        Kind kind = CompanyName;
        QVariant value; // Value: this fixed value
    };

    QString name;    // the window's name, as the menu and the dispatcher know it
    QString caption; // the window's caption
    QString title;   // the report's title
    // The layout (reports/rpt_<layout>.json); with styles, one layout per style, in order.
    QString layout;
    QStringList styles;
    QStringList styleLayouts;
    // The statement: the column list and FROM part, the where keyword, the order.
    QString select;
    QString where = QStringLiteral(" where 0=0");
    QString orderBy;
    // The date column of the From / To pickers; empty: no pickers.
    QString dateColumn;
    bool datesMayBeEmpty = false;
    bool datesStartOnDailyDate = false;
    QString singleDateLabel = QStringLiteral(" Date :");
    QList<Filter> filters;
    QList<Parameter> parameters;
    int zoom = 100;
    bool refuseEmpty = true;
};

// Registers a report window made from its data, under the spec's name, with the window registry.
void RegisterReport(const ReportSpec& spec);
// The spec of a registered report; nullptr when there is none.
const ReportSpec* FindReport(const QString& name);

// The report window a ReportSpec describes, on the report window pattern.
class ReportWindow : public ReportFilterForm {
    Q_OBJECT
public:
    explicit ReportWindow(const ReportSpec& spec, QWidget* parent = nullptr);

    const ReportSpec& spec() const { return spec_; }
    // The control of a Lookup or Number filter, by its name.
    QWidget* filterControl(const QString& name) const;

protected:
    QString ReportTitle() const override { return spec_.title; }
    QString baseStatement() const override { return spec_.select; }
    QString whereKeyword() const override { return spec_.where; }
    void addClauses(Statement& statement) const override;
    QString dateColumn() const override { return spec_.dateColumn; }
    QString orderBy() const override { return spec_.orderBy; }
    report::ReportObject layout() const override;
    QVariantList parameters() const override;
    QStringList criteriaParts() const override;
    QString singleDateLabel() const override { return spec_.singleDateLabel; }
    bool checkFilters() override;
    void FillCombo() override;
    int zoomPercent() const override { return spec_.zoom; }
    bool refuseEmpty() const override { return spec_.refuseEmpty; }
    bool datesStartOnDailyDate() const override { return spec_.datesStartOnDailyDate; }

private:
    // Whether a filter is set, and the value it shows.
    bool isSet(int filter) const;
    QString shownValue(int filter) const;

    ReportSpec spec_;
    QList<QWidget*> controls_; // one per filter
};

} // namespace frame
