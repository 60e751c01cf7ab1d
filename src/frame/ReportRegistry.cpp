#include "frame/ReportRegistry.h"

#include "frame/Settings.h"
#include "frame/WindowRegistry.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>

namespace frame {

namespace {

QHash<QString, ReportSpec>& reports() {
    static QHash<QString, ReportSpec> r;
    return r;
}

} // namespace

void RegisterReport(const ReportSpec& spec) {
    reports().insert(spec.name, spec);
    const QString name = spec.name;
    RegisterWindow(name, [name] { return new ReportWindow(reports().value(name)); });
}

const ReportSpec* FindReport(const QString& name) {
    const auto it = reports().constFind(name);
    return it == reports().constEnd() ? nullptr : &it.value();
}

ReportWindow::ReportWindow(const ReportSpec& spec, QWidget* parent) : ReportFilterForm(parent), spec_(spec) {
    setObjectName(spec_.name);
    setWindowTitle(spec_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    for (const ReportSpec::Filter& f : std::as_const(spec_.filters)) {
        QWidget* control = nullptr;
        switch (f.kind) {
        case ReportSpec::Filter::Session:
            control = addSessionCombo();
            break;
        case ReportSpec::Filter::BusinessUnit:
            control = addBusinessUnitCombo();
            break;
        case ReportSpec::Filter::Lookup:
            control = addLookupCombo(f.name, f.caption);
            break;
        case ReportSpec::Filter::Number: {
            auto* box = ui::make<QLineEdit>(this, f.name.toLatin1().constData());
            box->setProperty("numeric", true);
            addFilter(f.caption, box);
            control = box;
            break;
        }
        case ReportSpec::Filter::Decimals:
            control = addDecimalList();
            break;
        }
        controls_ << control;
    }
    if (!spec_.dateColumn.isEmpty())
        addDatePickers(spec_.datesMayBeEmpty);
    if (!spec_.styles.isEmpty())
        addStyleList(spec_.styles);
}

QWidget* ReportWindow::filterControl(const QString& name) const {
    for (int i = 0; i < spec_.filters.size(); ++i)
        if (spec_.filters[i].name == name)
            return controls_[i];
    return nullptr;
}

bool ReportWindow::isSet(int i) const {
    if (const auto* combo = qobject_cast<const ui::DataCombo*>(controls_[i]))
        return combo->hasChoice();
    if (const auto* box = qobject_cast<const QLineEdit*>(controls_[i]))
        return box->text().trimmed().toLongLong() > 0;
    return false;
}

QString ReportWindow::shownValue(int i) const {
    if (const auto* combo = qobject_cast<const QComboBox*>(controls_[i]))
        return combo->currentText();
    if (const auto* box = qobject_cast<const QLineEdit*>(controls_[i]))
        return box->text().trimmed();
    return {};
}

void ReportWindow::FillCombo() {
    ReportFilterForm::FillCombo();
    for (int i = 0; i < spec_.filters.size(); ++i) {
        const ReportSpec::Filter& f = spec_.filters[i];
        if (f.kind != ReportSpec::Filter::Lookup)
            continue;
        auto* combo = static_cast<ui::DataCombo*>(controls_[i]);
        combo->fill(db::current(), f.list, {}, f.listField, f.boundColumn);
        combo->clearChoice();
    }
}

void ReportWindow::addClauses(Statement& s) const {
    for (int i = 0; i < spec_.filters.size(); ++i) {
        const ReportSpec::Filter& f = spec_.filters[i];
        if (f.column.isEmpty())
            continue;
        if (f.kind == ReportSpec::Filter::Number)
            addNumberClause(s, f.column, static_cast<const QLineEdit*>(controls_[i]));
        else if (f.kind != ReportSpec::Filter::Decimals)
            addKeyClause(s, f.column, static_cast<const ui::DataCombo*>(controls_[i]));
    }
}

QStringList ReportWindow::criteriaParts() const {
    QStringList parts;
    for (int i = 0; i < spec_.filters.size(); ++i)
        if (!spec_.filters[i].criteria.isEmpty() && isSet(i))
            parts << spec_.filters[i].criteria + shownValue(i);
    return parts;
}

bool ReportWindow::checkFilters() {
    for (int i = 0; i < spec_.filters.size(); ++i) {
        if (spec_.filters[i].required.isEmpty() || isSet(i))
            continue;
        ui::msgInformation(spec_.filters[i].required);
        if (controls_[i]->isEnabled())
            controls_[i]->setFocus();
        return false;
    }
    return true;
}

report::ReportObject ReportWindow::layout() const {
    QString name = spec_.layout;
    if (Cbo_Style && Cbo_Style->currentIndex() >= 0 && Cbo_Style->currentIndex() < spec_.styleLayouts.size())
        name = spec_.styleLayouts[Cbo_Style->currentIndex()];
    return report::ReportLibrary::instance().open(name);
}

QVariantList ReportWindow::parameters() const {
    QVariantList values;
    for (const ReportSpec::Parameter& p : std::as_const(spec_.parameters)) {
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
        }
    }
    return values;
}

} // namespace frame
