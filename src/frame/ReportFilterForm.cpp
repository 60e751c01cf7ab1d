/*
 * Lays out a report window's filters, buttons and viewer, and turns what the filters hold into a
 * print job. A derived window adds its filters and then calls finishFilters; the first show fills
 * the combos and sets the opening dates. ShowReport asks checkFilters, collects rows or
 * statements, title and parameters through the virtual methods, and hands them to RunPrintRoutine.
 * Two members change what other methods do meanwhile: piece_ makes fromDate and toDate answer for
 * a part of the period, and settingDates_ keeps dates set by code from starting the From/To rule.
 */
#include "frame/ReportFilterForm.h"

#include "frame/FormLayout.h"
#include "frame/LookupCatalogue.h"
#include "frame/ReportPieces.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/report/PrintRoutine.h"
#include "platform/report/ReportObject.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Filters per row of the filter frame (caption and control each).
constexpr int kFiltersPerRow = 3;

} // namespace

ReportFilterForm::ReportFilterForm(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    fra_Filters = ui::make<QFrame>(this, "fra_Filters");
    fra_Filters->setFrameShape(QFrame::StyledPanel);
    auto* top = new QHBoxLayout(fra_Filters);
    filters_ = new QGridLayout;
    top->addLayout(filters_, 1);
    buttons_ = new QVBoxLayout;
    cmd_Show = ui::make<QPushButton>(fra_Filters, "cmd_Show", QStringLiteral("Sho&w"));
    cmd_Close = ui::make<QPushButton>(fra_Filters, "cmd_Close", QStringLiteral("&Close"));
    buttons_->addWidget(cmd_Show);
    buttons_->addWidget(cmd_Close);
    // The stretch takes the spare height below the buttons, so they stay at the top of the frame
    // however tall the filters grow.
    buttons_->addStretch();
    top->addLayout(buttons_);
    layout->addWidget(fra_Filters);

    CRViewer = ui::make<report::ReportViewer>(this, "CRViewer");
    layout->addWidget(CRViewer, 1);
    // A report shown takes Ctrl+P and Ctrl+S from the main menu; the filters claim the letters
    // an Alt key would give the viewer's buttons.
    CRViewer->ownPrintKeys(this, false);

    connect(cmd_Show, &QPushButton::clicked, this, &ReportFilterForm::ShowReport);
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });

    frame::setDesktopBackground(fra_Filters, QStringLiteral("reportGraphics"));
    ui::KeyboardRules::install(this);
    // Rows another window or workstation added are offered when the user comes back.
    frame::LookupField::refillOnReturn(this, [this] {
        // Until the first show there is nothing to refill: firstActivation does the first filling.
        if (!activated_)
            return;
        // A failed refill is reported and goes no further, so the main filter can still take the
        // focus below.
        try {
            frame::LookupField::refillAll(this);
        } catch (const db::DbError& e) {
            ui::msgCritical(e.message(), QString(), this);
        }
        if (focusOnEveryActivation())
            focusMainFilter();
    });
    // Room for a page of the report beside the filters.
    resize(980, 700);
}

ReportFilterForm::~ReportFilterForm() = default;

// ---- filters --------------------------------------------------------------------------------

QLabel* ReportFilterForm::addFilter(const QString& caption, QWidget* control) {
    auto* label = new QLabel(caption, fra_Filters);
    label->setBuddy(control);
    control->setParent(fra_Filters);
    (afterButtons_ ? tabAfterButtons_ : tabBeforeButtons_) << control;
    // These controls take no place in the grid yet and do not count in nextFilter_: the buttons'
    // column is known only once every filter is added. finishFilters places them, so a window that
    // uses both setFilterRows and placeAfterButtons has to call it.
    if (filterRows_ > 0 && afterButtons_) {
        label->setVisible(!caption.isEmpty());
        beyondButtons_ << label << control;
        return label;
    }
    // With filterRows_ 2, filters 0, 1 and 2 land at row 0 column 0, row 1 column 0 and row 0
    // column 2: down first, then right. With filterRows_ 0 they go three to a row, so filter 4
    // lands at row 1, column 2. Columns are doubled because each filter takes a cell for its
    // caption and one for its control.
    const int row = filterRows_ > 0 ? nextFilter_ % filterRows_ : nextFilter_ / kFiltersPerRow;
    const int col =
        (filterRows_ > 0 ? nextFilter_ / filterRows_ : nextFilter_ % kFiltersPerRow) * 2;
    ++nextFilter_;
    filters_->addWidget(label, row, col, Qt::AlignRight | Qt::AlignVCenter);
    filters_->addWidget(control, row, col + 1);
    filters_->setColumnStretch(col + 1, 1);
    return label;
}

namespace {

// The controls Tab stops at in a filter's place, in their order: the control itself, or the
// controls of a place holding several (a code box and its combo, options side by side).
QList<QWidget*> tabStopsOf(QWidget* control) {
    // A plain container, such as the pair of code box and combo, takes no focus itself; the
    // controls inside it are looked up instead.
    if (control->focusPolicy() != Qt::NoFocus)
        return {control};
    QList<QWidget*> stops;
    // The focus chain is a ring, so the walk ends when it comes back to the control it started
    // from. It meets the inner controls in tab order, which is why the setTabOrder call in
    // addLookupCombo decides that the code box comes before its combo here too.
    for (QWidget* w = control->nextInFocusChain(); w && w != control; w = w->nextInFocusChain())
        if (control->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !stops.contains(w))
            stops << w;
    return stops;
}

} // namespace

void ReportFilterForm::finishFilters() {
    if (filterRows_ > 0) {
        // The first column after the filters, with a last column that is only partly filled
        // counted as whole: 5 filters in 2 rows give (5 + 1) / 2 = 3 columns of filters, so the
        // buttons stand in grid column 6.
        const int col = ((nextFilter_ + filterRows_ - 1) / filterRows_) * 2;
        // The buttons leave their own layout before they enter the grid, since a widget belongs to
        // one layout at a time.
        buttons_->removeWidget(cmd_Show);
        buttons_->removeWidget(cmd_Close);
        filters_->addWidget(cmd_Show, 0, col);
        filters_->addWidget(cmd_Close, std::min(1, filterRows_ - 1), col);
        // The list alternates caption and control. With the buttons in column 6, the first caption
        // goes to column 7 and its control to column 8, each centred over the height of all filter
        // rows.
        for (int i = 0; i < beyondButtons_.size(); ++i)
            filters_->addWidget(beyondButtons_[i], 0, col + 1 + i, filterRows_, 1,
                                Qt::AlignVCenter);
    } else if (tabAfterButtons_.isEmpty()) {
        return;
    }
    QList<QWidget*> order;
    for (QWidget* control : std::as_const(tabBeforeButtons_))
        order << tabStopsOf(control);
    order << cmd_Show << cmd_Close;
    for (QWidget* control : std::as_const(tabAfterButtons_))
        order << tabStopsOf(control);
    frame::chainTabOrder(this, order);
}

void ReportFilterForm::setCaption(const QString& text) {
    if (!lbl_Caption) {
        lbl_Caption = frame::makeCaptionLabel(this, text);
        lbl_Caption->setAlignment(Qt::AlignCenter);
        // QWidget::layout() is named in full because this class has its own layout(), which makes
        // a report object. The cast relies on the constructor having installed a QVBoxLayout;
        // place 0 puts the heading above the filter frame.
        static_cast<QVBoxLayout*>(QWidget::layout())->insertWidget(0, lbl_Caption);
    }
    lbl_Caption->setText(text);
}

ui::DataCombo* ReportFilterForm::addSessionCombo(const QString& caption) {
    dbc_Session = ui::make<ui::DataCombo>(fra_Filters, "dbc_Session");
    frame::LookupField::bind(dbc_Session, {.entry = frame::Lookup::Sessions});
    addFilter(caption, dbc_Session);
    // Only the user's choice moves the dates; a session set by code leaves them alone.
    connect(dbc_Session, &ui::DataCombo::choiceChanged, this, [this] {
        if (QApplication::focusWidget() == dbc_Session)
            onSessionChosen();
    });
    // The activated signal comes from the user's action alone, so it needs no test of the focus. A
    // pick that also raises choiceChanged runs onSessionChosen twice, which sets the same dates
    // again.
    connect(dbc_Session, &QComboBox::activated, this, &ReportFilterForm::onSessionChosen);
    return dbc_Session;
}

ui::DataCombo* ReportFilterForm::addBusinessUnitCombo(const QString& caption) {
    dbc_BusinessUnit = ui::make<ui::DataCombo>(fra_Filters, "dbc_BusinessUnit");
    frame::LookupField::bind(dbc_BusinessUnit, {.entry = frame::Lookup::BusinessUnitsByTitle})
        ->startWith(frame::LookupField::Start::Nothing);
    addFilter(caption, dbc_BusinessUnit);
    return dbc_BusinessUnit;
}

ui::DataCombo* ReportFilterForm::addLookupCombo(const QString& name, const QString& caption,
                                                const QString& codeBox, ui::CodePairRules rules) {
    auto* combo = new ui::DataCombo(fra_Filters);
    combo->setObjectName(name);
    // Without a code box the combo is the whole filter, and the rules are not used.
    if (codeBox.isEmpty()) {
        addFilter(caption, combo);
        return combo;
    }
    auto* box = new QLineEdit(fra_Filters);
    box->setObjectName(codeBox);
    box->setMaximumWidth(90);
    ui::ShowsWhole(box, QStringLiteral("99999999")); // an account number of eight digits
    auto* pair = new QWidget(fra_Filters);
    auto* h = new QHBoxLayout(pair);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box);
    h->addWidget(combo, 1);
    // The caption's mnemonic goes to the code box, where a clerk types the code; Tab takes the
    // box before the combo, in the order they stand.
    QWidget::setTabOrder(box, combo);
    addFilter(caption, pair)->setBuddy(box);

    // The code is the combo's bound value: typed codes choose the record, a choice shows its code.
    if (!rules.enterTarget)
        rules.enterTarget = cmd_Show;
    ui::CodeComboPair::pair(box, combo, std::move(rules));
    return combo;
}

void ReportFilterForm::addDatePickers(bool mayBeEmpty, const QString& fromCaption,
                                      const QString& toCaption) {
    datesMayBeEmpty_ = mayBeEmpty;
    dtp_From = ui::make<ui::NullableDateBox>(fra_Filters, "dtp_From");
    dtp_To = ui::make<ui::NullableDateBox>(fra_Filters, "dtp_To");
    for (ui::NullableDateBox* d : {dtp_From, dtp_To}) {
        d->setNullable(mayBeEmpty);
        d->setOpeningDate(gDailyDate);
    }
    addFilter(fromCaption, dtp_From);
    addFilter(toCaption, dtp_To);
    // Connected last, when both pickers exist. The two are created together, and onFromChanged,
    // setDefaultDates and onSessionChosen rely on that: they use dtp_To after testing dtp_From at
    // most.
    connect(dtp_From, &QDateEdit::dateChanged, this, &ReportFilterForm::onFromChanged);
}

QComboBox* ReportFilterForm::addDecimalList(const QString& caption) {
    cbo_Decimal = ui::make<QComboBox>(fra_Filters, "cbo_Decimal");
    // Each entry's text equals its index, so a defaultDecimals of 2 chooses the entry "2".
    // Inserting or reordering entries would break that.
    cbo_Decimal->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    addFilter(caption, cbo_Decimal);
    return cbo_Decimal;
}

QComboBox* ReportFilterForm::addStyleList(const QStringList& styles, const QString& caption) {
    Cbo_Style = ui::make<QComboBox>(fra_Filters, "Cbo_Style");
    Cbo_Style->addItems(styles);
    // The style is only ever picked from the list: a typed letter chooses none.
    Cbo_Style->installEventFilter(this);
    addFilter(caption, Cbo_Style);
    return Cbo_Style;
}

void ReportFilterForm::takesNoTypedKeys(QComboBox* list) {
    pickedOnly_ << list;
    list->installEventFilter(this);
}

void ReportFilterForm::FillCombo() {
    frame::LookupField::fillAll(this);
}

bool ReportFilterForm::eventFilter(QObject* watched, QEvent* event) {
    if (((watched == Cbo_Style && Cbo_Style) || pickedOnly_.contains(watched)) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only keys that give a printable character are swallowed, Space among them. Arrows, Enter
        // and Tab give none and still reach the list, and combinations with Alt or Ctrl pass so
        // that mnemonics and shortcuts keep working.
        if (!text.isEmpty() && text.at(0).isPrint() &&
            !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- dates ----------------------------------------------------------------------------------

bool ReportFilterForm::isEmpty(const ui::NullableDateBox* picker) const {
    // A picker the window never created counts as empty, so callers need no null test of their
    // own.
    return !picker || picker->isEmpty();
}

QDate ReportFilterForm::fromDate() const {
    // BuildStatement takes its dates from here and from toDate, so the same code builds the
    // statement of the whole period and that of each piece. Code that needs the whole period in
    // both cases asks periodFromDate and periodToDate.
    if (piece_)
        return piece_->first;
    return dtp_From ? dtp_From->value() : QDate();
}

QDate ReportFilterForm::periodFromDate() const {
    return dtp_From ? dtp_From->value() : QDate();
}

QDate ReportFilterForm::periodToDate() const {
    return dtp_To ? dtp_To->value() : QDate();
}

QDate ReportFilterForm::toDate() const {
    if (piece_)
        return piece_->second;
    return dtp_To ? dtp_To->value() : QDate();
}

QVector<ReportFilterForm::Statement> ReportFilterForm::BuildStatementsByDays() const {
    if (!inDateOrder())
        return {};
    // Divided while piece_ is still unset, so that fromDate and toDate give the whole period here.
    const QVector<std::pair<QDate, QDate>> days = frame::PeriodInDoublingDays(fromDate(), toDate());
    QVector<Statement> pieces;
    // Clears piece_ on every way out, also when BuildStatement throws. Left set, it would make
    // fromDate and toDate answer with the last piece instead of the pickers, for the criteria text
    // and the next report alike.
    struct Restore {
        std::optional<std::pair<QDate, QDate>>& piece;
        ~Restore() { piece.reset(); }
    } restore{piece_};
    for (const auto& d : days) {
        piece_ = d;
        pieces.push_back(BuildStatement());
    }
    return pieces;
}

void ReportFilterForm::clearDate(ui::NullableDateBox* picker) {
    if (picker)
        picker->setEmpty();
}

QDate ReportFilterForm::defaultFromDate() const {
    return gSessionFrom;
}
QDate ReportFilterForm::openingToDate() const {
    return gDailyDate;
}

void ReportFilterForm::setDefaultDates(const QDate& from, const QDate& to) {
    if (!dtp_From)
        return;
    // Setting From raises dateChanged; the flag keeps onFromChanged from moving To in answer to
    // it.
    settingDates_ = true;
    dtp_From->setDate(from);
    dtp_To->setEnabled(true);
    // A session that starts after the working date (the next one, opened by a session closing)
    // gives a period of its first day, never one that ends before it starts and shows nothing.
    dtp_To->setDate(frame::PeriodEnd(from, to));
    settingDates_ = false;
}

void ReportFilterForm::onSessionChosen() {
    if (!dtp_From)
        return;
    // With the session cleared, the dates go back to defaultFromDate and gDailyDate, not to
    // openingFromDate and openingToDate, which serve the first activation only.
    if (!dbc_Session->hasChoice()) {
        setDefaultDates(defaultFromDate(), gDailyDate);
        return;
    }
    try {
        const db::RecordSet rs = db::current().query(
            QStringLiteral("SELECT SessionFrom, SessionTo FROM SessionInfo WHERE SessionID = ?"),
            {dbc_Session->boundId()});
        // A session without a row leaves the dates as they are.
        if (rs.isEmpty())
            return;
        settingDates_ = true;
        dtp_From->setDate(rs.date(QStringLiteral("SessionFrom")));
        dtp_To->setEnabled(true);
        dtp_To->setDate(rs.date(QStringLiteral("SessionTo")));
        settingDates_ = false;
    } catch (const db::DbError& e) {
        // An error thrown after the flag was set would otherwise leave it set, and onFromChanged
        // would ignore every later change of From.
        settingDates_ = false;
        ui::msgCritical(e.message(), QString(), this);
    }
}

void ReportFilterForm::onFromChanged() {
    if (settingDates_ || !fromChangeMovesTo())
        return;
    settingDates_ = true;
    if (isEmpty(dtp_From)) {
        clearDate(dtp_To);
    } else {
        dtp_To->setEnabled(true);
        // A From after To, or after the working date, ends the period on From itself, so the
        // rule never leaves a period that ends before it starts.
        const QDate from = dtp_From->date();
        const QDate to = toDate();
        // With gDailyDate on 10 March and To on 8 March, a From of 5 March moves To to 10 March,
        // while a From of 9 or 12 March moves To to that same day. An empty To is not compared, so
        // then only the working date decides.
        if ((to.isValid() && from > to) || (from > gDailyDate && fromPastWorkingDateMovesTo()))
            dtp_To->setDate(from);
        else
            dtp_To->setDate(gDailyDate);
    }
    settingDates_ = false;
}

// ---- criteria and statement -----------------------------------------------------------------

QString ReportFilterForm::PeriodText() const {
    const QDate from = fromDate();
    if (!from.isValid())
        return namesEmptyPeriod() ? singleDateLabel() : QString();
    const QDate to = toDate();
    // The labels bring their own spaces, so nothing is put between them and the dates. By default
    // 1 to 5 March reads " From: ", the first date, " To " and the second; an empty To or the same
    // day reads " Date :" and one date.
    if (to.isValid() && to != from)
        return fromLabel() + ui::formatDate(from) + toLabel() + ui::formatDate(to);
    return singleDateLabel() + ui::formatDate(from);
}

void ReportFilterForm::appendCriterion(QString& text, const QString& part) {
    if (part.isEmpty())
        return;
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    text += part;
}

QString ReportFilterForm::CriteriaText() const {
    QString text;
    for (const QString& part : criteriaParts())
        appendCriterion(text, part);
    appendCriterion(text, PeriodText());
    return text;
}

void ReportFilterForm::addKeyClause(Statement& s, const QString& column,
                                    const ui::DataCombo* combo) {
    // Without a choice no clause is added, so the report covers all records. The column goes into
    // the SQL text as it stands and has to be a name written in the code; only the key is bound.
    if (combo && combo->hasChoice())
        s.add(QStringLiteral(" And (") + column + QStringLiteral(" = ?)"), {combo->boundId()});
}

void ReportFilterForm::addNumberClause(Statement& s, const QString& column, const QLineEdit* box) {
    if (!box)
        return;
    const qint64 n = ui::leadingWhole(box->text());
    // An empty box, or a text that gives no number above 0, leaves the report unrestricted instead
    // of searching for 0.
    if (n > 0)
        s.add(QStringLiteral(" AND ") + column + QStringLiteral(" = ?"), {n});
}

ReportFilterForm::Statement ReportFilterForm::BuildStatement() const {
    // The usual where keyword ends in a condition that is always true, so each clause, the first
    // included, can begin with "And" and any of them may be missing. Values are bound by position,
    // so clauses have to be added in the order their question marks stand in the text.
    Statement s(baseStatement() + whereKeyword());
    addClauses(s);
    if (const QString column = dateColumn(); !column.isEmpty())
        s.addWholeDays(column, fromDate(), toDate());
    if (const QString order = orderBy(); !order.isEmpty())
        s.add(QStringLiteral(" ") + order);
    return s;
}

// ---- Show -----------------------------------------------------------------------------------

void ReportFilterForm::setStatus(const QString& text) {
    frame::setStatusPanel(text);
}

void ReportFilterForm::ShowReport() {
    if (showing_)
        return;
    // Checked before showing_ is set and the button disabled, so a refused filter can return with
    // nothing to put back.
    if (!checkFilters())
        return;
    showing_ = true;
    // Disabled while the report is made, Show hands the focus on to Close: it comes back, so that
    // a second Enter shows the report again and never closes the window.
    const QPointer<QWidget> focused = focusWidget();
    const bool showFocused = focused == cmd_Show;
    cmd_Show->setEnabled(false);
    // Has to run on each way out once showing_ is set, or Show would stay disabled. The focus is
    // taken back only when Show had it and it now rests on Close or nowhere; if it has moved
    // elsewhere, such as into the viewer, it stays there.
    const auto showDone = [&] {
        cmd_Show->setEnabled(true);
        showing_ = false;
        if (showFocused && isVisible() && (!focusWidget() || focusWidget() == cmd_Close))
            cmd_Show->setFocus(Qt::OtherFocusReason);
    };
    report::PrintJob job;
    try {
        // What the build's parts each ask for is read once.
        const db::Connection::ReadsOnce once(db::current());
        // Rows the window computed itself take the place of the statement: BuildStatement and
        // BuildStatementPieces are then not called at all.
        if (std::optional<db::RecordSet> rows = BuildRows()) {
            job.rows = std::move(rows);
        } else {
            const Statement s = BuildStatement();
            job.sql = s.sql;
            job.params = s.params;
            job.pieces = BuildStatementPieces();
        }
        job.title = ReportTitle();
        job.parameters = parameters();
        job.subreports = subreports();
    } catch (const std::exception& e) {
        ui::msgCritical(QString::fromUtf8(e.what()), QString(), this);
        showDone();
        return;
    }
    // Handed over as a function, so the print routine makes the layout itself when it comes to
    // need one.
    job.layout = [this] { return layout(); };
    // The viewer prints and saves as PDF for a user whose rights on the window hold PRINT.
    job.readRights = [name = objectName()] { return frame::windowRights(name); };
    job.viewer = CRViewer;
    job.zoomPercent = zoomPercent();
    job.refuseEmpty = refuseEmpty();
    job.bottomMargin = bottomMargin();
    job.status = [this](const QString& text) { setStatus(text); };
    job.parent = this;
    report::RunPrintRoutine(job);
    showDone();
}

// ---- window events --------------------------------------------------------------------------

void ReportFilterForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The filling waits for the first show because FillCombo and the methods giving the opening
    // values are virtual: called from this class's constructor, they would not reach the derived
    // window's versions.
    if (ui::CenterOnFirstShow(this, activated_))
        firstActivation();
}

void ReportFilterForm::firstActivation() {
    // The lists are filled first, since the defaults below choose among their entries. When the
    // reading fails, the user gets the message and the window still opens with its dates set.
    try {
        FillCombo();
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message(), QString(), this);
    }
    QCoreApplication::processEvents();
    setDefaultDates(openingFromDate(), openingToDate());
    if (cbo_Decimal)
        cbo_Decimal->setCurrentIndex(qBound(0, defaultDecimals(), cbo_Decimal->count() - 1));
    // The default is held within the list: 5 with three entries chooses index 2. An empty list is
    // left out because its upper bound would be -1, below the lower one.
    if (Cbo_Style && Cbo_Style->count() > 0)
        Cbo_Style->setCurrentIndex(qBound(0, defaultStyle(), Cbo_Style->count() - 1));
    focusMainFilter();
}

void ReportFilterForm::focusMainFilter() {
    if (QWidget* w = mainFilter(); w && w->isEnabled())
        w->setFocus();
}

void ReportFilterForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The layout keeps the viewer filling the window below the filters.
    if (CRViewer)
        CRViewer->Zoom(1);
}

void ReportFilterForm::closeEvent(QCloseEvent* event) {
    // An empty report object takes the place of the report shown.
    CRViewer->SetReportSource(report::ReportObject());
    // The status panel is not part of this window, so the text of its last report would stay there
    // after closing; today's date replaces it.
    frame::setStatusPanel(
        ui::formatDate(QDate::currentDate(), QStringLiteral("dddd, dd MMMM, yyyy")));
    QWidget::closeEvent(event);
}
