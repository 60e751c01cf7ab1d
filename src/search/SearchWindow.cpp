/*
 * Runs the cycle the search windows share: the filters make a query, its records fill the grid,
 * and the row chosen leaves its key in gSelectedId and closes the window. Each kind supplies the
 * query, the cells, the key column and the hooks called along the way. load and unload each take
 * effect once, and between them the calling control is disabled. SearchCaller opens a window,
 * deletes it when done, and hands the chosen id out once, even after the window has closed.
 */
#include "search/SearchWindow.h"

#include "frame/FormLayout.h"
#include "frame/SharedLookups.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/SearchEnvironment.h"
#include "search/mod_Search.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace search {

SearchWindow::SearchWindow(QWidget* parent) : QWidget(parent) {
    lbl_Caption = ui::make<QLabel>(this, "lbl_Caption");
    QFont heading = lbl_Caption->font();
    heading.setPointSize(heading.pointSize() + 5);
    heading.setBold(true);
    lbl_Caption->setFont(heading);
    lbl_Caption->setAlignment(Qt::AlignCenter);
    setCaption(QStringLiteral(" Search Window -")); // until the kind gives its own

    cmd_Show = ui::make<QPushButton>(this, "cmd_Show", QStringLiteral("Sho&w"));
    cmd_Show->setDefault(true);
    cmd_Clear = ui::make<QPushButton>(this, "cmd_Clear", QStringLiteral("C&lear"));
    Cmd_Cancel = ui::make<QPushButton>(this, "Cmd_Cancel", QStringLiteral("&Cancel"));
    for (QPushButton* b : {cmd_Show, cmd_Clear, Cmd_Cancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
    }

    Grid = ui::make<ui::FlexGrid>(this, "Grid");
    Grid->setWordWrap(true);

    StatusBar1 = ui::make<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    statusPanel_ = ui::make<QLabel>(StatusBar1, "StatusBar1_Panel1");
    StatusBar1->addWidget(statusPanel_, 1);

    filters_ = new QGridLayout();
    filters_->setHorizontalSpacing(8);
    filters_->setVerticalSpacing(6);
    // Columns 1 and 3 hold the filter controls (see addFilter), so they share the spare width and
    // the labels keep their own.
    filters_->setColumnStretch(1, 1);
    filters_->setColumnStretch(3, 1);
    auto* buttons = new QVBoxLayout();
    buttons->addWidget(cmd_Show);
    buttons->addWidget(cmd_Clear);
    buttons->addWidget(Cmd_Cancel);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout();
    top->addLayout(filters_, 1);
    top->addSpacing(12);
    top->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 0);
    layout->addWidget(lbl_Caption);
    layout->addLayout(top);
    layout->addWidget(Grid, 1);
    layout->addWidget(StatusBar1);

    connect(cmd_Show, &QPushButton::clicked, this, &SearchWindow::Show);
    connect(cmd_Clear, &QPushButton::clicked, this, &SearchWindow::Clear);
    connect(Cmd_Cancel, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    connect(Grid, &QTableWidget::cellClicked, this, [this] { chooseRow(); });
}

// A window destroyed without being closed still enables its caller's control again here; after a
// close, unload returns at once.
SearchWindow::~SearchWindow() {
    unload();
}

QString SearchWindow::statusText() const {
    return statusPanel_->text();
}

void SearchWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
    lbl_Caption->setText(caption);
}

void SearchWindow::setBackground(const QString& imageKey) {
    frame::setDesktopBackground(this, imageKey);
}

void SearchWindow::layoutGrid(const QVariantList& layout, int headerTwips) {
    ui::SetGridColumns(Grid, layout);
    styleGrid(headerTwips);
}

void SearchWindow::styleGrid(int headerTwips) {
    Grid->verticalHeader()->setMinimumSectionSize(ui::twipsToPixels(250));
    // The larger of the two wins: 250 twips are about 17 pixels at 96 dpi, so a font 15 pixels
    // high makes the rows 21.
    Grid->verticalHeader()->setDefaultSectionSize(
        qMax(ui::twipsToPixels(250), Grid->fontMetrics().height() + 6));
    Grid->horizontalHeader()->setFixedHeight(ui::twipsToPixels(headerTwips));
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter |
                                                  Qt::Alignment(Qt::TextWordWrap));
}

// Row 0 is the header, so one row means an empty list, and chooseRow refuses that row.
void SearchWindow::emptyList() {
    Grid->setRows(1);
}

void SearchWindow::setStatus(const QString& text) {
    statusPanel_->setText(text);
}

// Besides connecting the launcher, remembers the combo and its kind, from which
// comboSearchesOnEnter decides whether Enter opens the search.
void SearchWindow::connectComboSearch(ui::DataCombo* combo, std::function<void()> launcher,
                                      bool patientCombo) {
    ConnectSearchList(combo, std::move(launcher), patientCombo);
    searchCombos_.insert(combo, patientCombo);
}

bool SearchWindow::comboSearchesOnEnter(ui::DataCombo* combo) const {
    const auto it = searchCombos_.constFind(combo);
    if (it == searchCombos_.constEnd())
        return false;
    // A patient combo searches only while its text is blank, so typed text is left to the rest of
    // the Enter handling; another combo searches whenever nothing is chosen, whatever was typed.
    return it.value() ? combo->currentText().trimmed().isEmpty() : !combo->hasChoice();
}

// A changed date empties the list, since its rows answered the former dates. Emptying From empties
// To as well, but not the other way round.
void SearchWindow::useDateFilters(FilterDateBox* from, FilterDateBox* to) {
    dtp_From = from;
    dtp_To = to;
    connect(dtp_From, &FilterDateBox::valueChanged, this, [this] {
        emptyList();
        if (dtp_From->isEmpty())
            dtp_To->setEmpty();
    });
    connect(dtp_To, &FilterDateBox::valueChanged, this, [this] { emptyList(); });
}

// Without a From date there is no condition at all, whatever To holds. The SQL and its values are
// appended together, so a caller has to add its other conditions to both in the same order, or the
// values meet the wrong placeholders.
void SearchWindow::addDateCondition(QString* sql, QVariantList* params,
                                    const QString& column) const {
    if (!dtp_From || dtp_From->isEmpty())
        return;
    db::Statement s;
    s.addWholeDays(column, dtp_From->value(), dtp_To->value());
    *sql += s.sql;
    *params += s.params;
}

void SearchWindow::pairCodeBox(QLineEdit* box, ui::DataCombo* combo,
                               std::function<QString(const ui::DataCombo*)> codeOfChoice,
                               std::function<QString(const QString&)> keyOfCode, bool comboAlways) {
    ui::CodePairRules rules;
    rules.codeOfChoice = std::move(codeOfChoice);
    rules.keyOfCode = std::move(keyOfCode);
    rules.followEveryChoice = comboAlways;
    // The look-ups run while the user types or chooses, with no caller to catch a database error,
    // so the guard shows it as a message.
    rules.guard = [](const std::function<void()>& work) { reportingErrors(work); };
    ui::CodeComboPair::pair(box, combo, std::move(rules));
}

// False tells eventFilter that the control has no code pair, and that it must move the focus
// itself.
bool SearchWindow::enterIn(QWidget* control) {
    ui::CodeComboPair* pair = ui::CodeComboPair::of(qobject_cast<QLineEdit*>(control));
    if (!pair)
        return false;
    pair->enter(cmd_Show);
    return true;
}

void SearchWindow::setFocusOrder(std::initializer_list<QWidget*> controls) {
    // From the first control, which keeps its place.
    const QList<QWidget*> order(controls);
    if (!order.isEmpty())
        frame::chainTabOrder(order.first(), order.mid(1));
}

// Needs useDateFilters to have run, as both date boxes are used unchecked. With daysBack 7 and a
// working date of 15 March, the filters open on 8 to 15 March.
void SearchWindow::setOpeningFilters(int daysBack) {
    for (FilterDateBox* d : {dtp_From, dtp_To})
        d->setOpeningDate(dailyDate());
    dtp_From->setValue(dailyDate().addDays(-daysBack));
    dtp_To->setValue(dailyDate());
    FillCombo();
    // Events queued while the combos filled are handled first, so "Ready" appears after them.
    QCoreApplication::processEvents();
    setStatus(QStringLiteral("Ready"));
}

QWidget* SearchWindow::sideBySide(QWidget* narrow, QWidget* wide) {
    auto* pair = new QWidget(this);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(narrow);
    layout->addWidget(wide, 1);
    return pair;
}

// A filter column takes two grid columns: column 0 uses 0 for its label and 1 for its control,
// column 1 uses 2 and 3.
void SearchWindow::addFilter(int row, int column, const QString& label, QWidget* control) {
    auto* caption = new QLabel(label, this);
    caption->setBuddy(control);
    filters_->addWidget(caption, row, column * 2, Qt::AlignRight | Qt::AlignVCenter);
    filters_->addWidget(control, row, column * 2 + 1);
}

void SearchWindow::fillCombo(ui::DataCombo* combo, const QString& sql, const QVariantList& params,
                             const QString& listField, const QString& boundColumn,
                             bool chooseFirst) {
    // After a failed query the row source is cleared before the count below is looked at, so no
    // first row is chosen from an earlier fill.
    if (!reportingErrors([&] { combo->fill(db::current(), sql, params, listField, boundColumn); }))
        combo->clearRowSource();
    if (chooseFirst && combo->count() > 0)
        combo->setCurrentIndex(0);
}

// Catches DbError alone; any other exception passes through. The result lets the caller stop or
// tidy up after the message has been shown.
bool SearchWindow::reportingErrors(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message());
        return false;
    }
}

void SearchWindow::fillLookup(ui::DataCombo* combo, const frame::LookupSource& source,
                              frame::LookupField::Start start) {
    frame::LookupField* field = frame::LookupField::bind(combo, source);
    field->startWith(start);
    if (!reportingErrors([&] { field->fill(); }))
        combo->clearRowSource();
}

// A column the query does not return reads as empty text, just like Null, so a caller need not
// check for it first.
QString SearchWindow::fieldText(const db::RecordSet& rs, const QString& field) {
    if (!rs.hasField(field))
        return {};
    const QVariant v = rs.value(field);
    return v.isNull() ? QString() : v.toString();
}

QString SearchWindow::dateText(const db::RecordSet& rs, const QString& field) {
    const QDate d = rs.hasField(field) ? rs.date(field) : QDate();
    return d.isValid() ? ui::formatDate(d) : QString();
}

// Call it once all controls exist: findChildren sees only those already made, and a control added
// later would miss the key handling.
void SearchWindow::finishSetup(QWidget* firstFocus) {
    ui::KeyboardRules::install(this);
    // Installed after the keyboard rules, so the window's own key handling runs first.
    installEventFilter(this);
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children)
        w->installEventFilter(this);
    // Combos take their width from the layout, not from their longest item.
    for (ui::DataCombo* combo : findChildren<ui::DataCombo*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
    }
    firstFocus->setFocus();
}

// Keys and focus often belong to an inner widget, such as the line edit of a combo or a date box.
// Following the focus proxies and then looking at the parent gives the control that the key rules
// compare with.
QWidget* SearchWindow::owningControl(QWidget* widget) {
    QWidget* control = widget;
    while (control && control->focusProxy())
        control = control->focusProxy();
    if (!control)
        return nullptr;
    if (auto* p = qobject_cast<QAbstractSpinBox*>(control->parentWidget()))
        return p;
    if (auto* p = qobject_cast<QComboBox*>(control->parentWidget()))
        return p;
    return control;
}

void SearchWindow::load() {
    if (loaded_)
        return;
    // Set before loadKind, so that a show event arriving while it runs does not load the window a
    // second time.
    loaded_ = true;
    gExists = true;
    loadKind();
    if (gCallingObject)
        gCallingObject->setEnabled(false);
    firstActivated_ = false;
    ui::CenterForm(this, ui::mainWindow());
}

// Does nothing for a window never loaded, and runs once although both the close and the destructor
// call it. The signal comes last, when the caller's control is already enabled; SearchCaller
// copies the chosen id on it.
void SearchWindow::unload() {
    if (!loaded_ || unloaded_)
        return;
    unloaded_ = true;
    gExists = false;
    if (gCallingObject)
        gCallingObject->setEnabled(true);
    Q_EMIT unloaded();
}

void SearchWindow::showEvent(QShowEvent* event) {
    load();
    QWidget::showEvent(event);
}

void SearchWindow::closeEvent(QCloseEvent* event) {
    unload();
    QWidget::closeEvent(event);
}

bool SearchWindow::event(QEvent* event) {
    // Activations before load or after unload are ignored. On the first one both hooks run,
    // firstActivation before everyActivation, and a database error in the former does not keep the
    // latter from running.
    if (event->type() == QEvent::WindowActivate && loaded_ && !unloaded_) {
        if (!firstActivated_) {
            reportingErrors([this] { firstActivation(); });
            firstActivated_ = true;
        }
        everyActivation();
    }
    return QWidget::event(event);
}

void SearchWindow::Show() {
    QString sql;
    QVariantList params;
    if (!buildQuery(&sql, &params))
        return;
    // The record set is replaced only when the query succeeds, so after an error the rows still
    // listed belong to the records still held.
    if (!reportingErrors([&] { gCurrentRs = db::current().query(sql, params); }))
        return;
    emptyList();
    const int n = gCurrentRs.recordCount();
    setStatus(QString::number(n) + QStringLiteral(" Items Found."));
    // One row more than the records, for the header: 3 records make 4 rows, the records in rows 1
    // to 3.
    Grid->setRows(n + 1);
    int row = 1;
    for (gCurrentRs.moveFirst(); !gCurrentRs.eof(); gCurrentRs.moveNext(), ++row) {
        const QStringList cells = rowCells(gCurrentRs);
        // Cells beyond the grid's columns are dropped, and missing ones leave their columns
        // unfilled.
        for (int c = 0; c < cells.size() && c < Grid->cols(); ++c)
            Grid->setTextMatrix(row, c, cells.at(c));
    }
    gCurrentRs.moveFirst();
    if (n > 0)
        Grid->setRow(1);
    else
        afterEmptyShow();
    // Through eventFilter this focus also ends Show's turn as the default button, so the next
    // Enter chooses a row.
    Grid->setFocus();
}

void SearchWindow::Clear() {
    // The record set is kept, but with the header alone left in the grid no row of it can be
    // chosen.
    emptyList();
    clearFilters();
    setStatus(QStringLiteral("Ready..."));
}

// Relies on each kind putting the record's key in the first cell, since the key is read back from
// column 0 of the grid. The id has to be set before the window closes, because closing unloads it
// and SearchCaller takes its copy then. The record set is placed on the chosen record before
// afterChoice, which can read its fields.
void SearchWindow::chooseRow() {
    const int row = Grid->row();
    if (row < 1 || row >= Grid->rows())
        return;
    gCurrentRs.moveFirst();
    const double key = Grid->textMatrix(row, 0).trimmed().toDouble();
    gSelectedId = key;
    gCurrentRs.find(keyColumn(), key);
    afterChoice();
    ui::closeChildWindow(this);
}

// Decides what a key does, the first match winning. In the grid, Enter or Space chooses the row.
// Elsewhere Enter clicks a focused button, opens a combo's search, runs Show while that is the
// default, follows a code pair, or moves to the next control, in that order. Escape cancels where
// the kind allows it. Returning true keeps the key from the control itself.
bool SearchWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == Grid && showIsDefault_) {
        showIsDefault_ = false;
        cmd_Show->setDefault(false);
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Runs for every key pressed in the From box, before the key is handled; a party already
    // chosen is kept.
    if (partyOnDateKey_ && dtp_From && owningControl(qobject_cast<QWidget*>(watched)) == dtp_From &&
        !partyOnDateKey_->hasChoice())
        partyOnDateKey_->clearChoice();
    auto* target = qobject_cast<QWidget*>(watched);
    // A key that reaches the window itself is judged by the widget that has the focus.
    QWidget* control = owningControl(target == this ? QApplication::focusWidget() : target);
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts too; Enter
    // with Shift, Ctrl or Alt does not.
    const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                       (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (control == Grid && (enter || key->key() == Qt::Key_Space)) {
        chooseRow();
        return true;
    }
    if (enter) {
        if (auto* button = qobject_cast<QPushButton*>(control)) {
            button->click();
            return true;
        }
        // Comes before the test for Show, so a combo waiting for a search opens it even while Show
        // is the default.
        if (auto* combo = qobject_cast<ui::DataCombo*>(control);
            combo && comboSearchesOnEnter(combo)) {
            Q_EMIT combo->searchRequested();
            return true;
        }
        if (showIsDefault_) {
            cmd_Show->click();
            return true;
        }
        if (!enterIn(control)) {
            // Move on from the last widget of the control (a combo's line edit follows the
            // combo in the focus chain), so the focus leaves the control itself.
            QWidget* from = control;
            while (from->nextInFocusChain() && control->isAncestorOf(from->nextInFocusChain()))
                from = from->nextInFocusChain();
            ui::MoveToNextControl(this, ui::IsTabStopControl(from) ? from : control);
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape && escCancels()) {
        Cmd_Cancel->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

SearchCaller::~SearchCaller() {
    release();
}

void SearchCaller::release() {
    // Disconnected first, because deleting a window that is still open unloads it, and its signal
    // would store an id from a search being dropped.
    QObject::disconnect(unloadConnection_);
    if (!window_)
        return;
    SearchWindow* old = window_;
    window_ = nullptr;
    // The MDI frame owns the window inside it, so deleting the frame deletes both; a window
    // without a frame is deleted directly.
    if (QMdiSubWindow* frame = ui::childFrame(old))
        delete frame;
    else
        delete old;
}

void SearchCaller::start(SearchWindow* window, qint32 kind) {
    release();
    selectedId_ = QVariant();
    window_ = window;
    // The caller and the kind must be set before the window is shown, since showing runs load,
    // which disables the caller.
    window->gCallingObject = caller_;
    window->gSelectedSearchWindow = kind;
    // Copies the id at unload, so that takeSelectedId can still give it once the window is gone.
    unloadConnection_ = QObject::connect(window, &SearchWindow::unloaded, window,
                                         [this, window] { selectedId_ = window->gSelectedId; });
    openedName_ = window->windowName();
    ui::showChildWindow(window);
    name_ = openedName_;
}

// Gives nothing until a valid id is there, and a call made too early spoils nothing: the name
// stays, so a later call can succeed. Handing the id out clears the name, and further calls give
// nothing until the next start.
std::optional<qint32> SearchCaller::takeSelectedId() {
    if (name_.isEmpty() || name_ != openedName_)
        return std::nullopt;
    const QVariant id = window_ ? window_->gSelectedId : selectedId_;
    if (!id.isValid())
        return std::nullopt;
    name_.clear();
    return static_cast<qint32>(qRound64(id.toDouble()));
}

} // namespace search
