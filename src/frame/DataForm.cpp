#include "frame/DataForm.h"

#include "frame/DeleteGuard.h"
#include "frame/FormCycle.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "frame/WindowKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/RowStream.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/report/PrintRoutine.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A record step that lost its connection, the record shown before kept.
const QString kRecordNotRead = QStringLiteral(
    "The Connection To The Server Was Lost: The Record Could Not Be Read. Please Try Again.");

// The window's own lists (those outside the look-up catalogue, which fillCombos fills) as the
// user left them, put back after they are filled again: the entry chosen, or a text typed into a
// name box. Their signals wait meanwhile, so nothing that follows a choice runs for a list that
// ends as it was.
class OwnListsKept {
public:
    explicit OwnListsKept(const QWidget* window) {
        for (QComboBox* list : window->findChildren<QComboBox*>()) {
            const auto* data = qobject_cast<const ui::DataCombo*>(list);
            if (data && frame::LookupField::of(data))
                continue;
            lists_.push_back(
                Kept{list, list->currentText(), list->currentIndex(), QSignalBlocker(list)});
        }
    }
    ~OwnListsKept() {
        for (Kept& k : lists_) {
            if (!k.list)
                continue;
            const int at = k.index >= 0 ? k.list->findText(k.text, Qt::MatchExactly) : -1;
            if (at >= 0)
                k.list->setCurrentIndex(at);
            else if (k.list->isEditable())
                k.list->setEditText(k.text);
            else if (k.index < 0)
                k.list->setCurrentIndex(-1);
        }
    }
    OwnListsKept(const OwnListsKept&) = delete;
    OwnListsKept& operator=(const OwnListsKept&) = delete;

private:
    struct Kept {
        QPointer<QComboBox> list;
        QString text;
        int index;
        QSignalBlocker blocker;
    };
    std::vector<Kept> lists_;
};

} // namespace

QList<DataForm::Prerequisite> DataForm::PatientDocumentPrerequisites() {
    return {QStringLiteral("SessionInfo"),
            QStringLiteral("DailyBalances"),
            {QStringLiteral("gen_PartiesInfo"),
             QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")}};
}

bool DataForm::canTakeFocus(const QWidget* w) {
    return w && w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus;
}

DataForm::DataForm(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), flow_(options_.tableName, options_.keyColumn) {
    setAttribute(Qt::WA_DeleteOnClose);
    nav_.tableName = options_.tableName;
    nav_.keyColumn = options_.keyColumn;
    rights_ = options_.menuKey.isEmpty()
                  ? frame::kEveryRight
                  : GetFormRights(options_.menuKey, login::LoginManager::instance().UserCode());
    const auto word = [this](const char* w) { return rights_.contains(QLatin1String(w)); };
    rightFlags_ = (word("ADD NEW") ? RightAddNew : 0) | (word("EDIT") ? RightEdit : 0) |
                  (word("DELETE") ? RightDelete : 0) | (word("PRINT") ? RightPrint : 0);
    ui::KeyboardRules::install(this);
    createButtons();
    createPrintControls();
    // Rows another window or workstation added are offered when the user comes back.
    frame::LookupField::refillOnReturn(this, [this] {
        if (loaded_)
            guarded(QStringLiteral("reading the lists"), [this] { fillAllCombosKeeping(); });
    });
}

frame::LookupField& DataForm::lookUp(ui::DataCombo* combo, frame::LookupSource source) {
    return *frame::LookupField::bind(combo, std::move(source));
}

DataForm::~DataForm() = default;

void DataForm::createButtons() {
    // The captions of the data windows' buttons; Close and New change theirs with the mode.
    struct Button {
        QPushButton** member;
        const char* name;
        const char* caption;
        void (DataForm::*action)();
        bool made;
    };
    const bool moves = options_.navigationButtons;
    const Button buttons[] = {
        {&cmd_First, "cmd_First", "&First", &DataForm::MoveFirst, moves},
        {&cmd_Previous, "cmd_Previous", "Pre&vious", &DataForm::MovePrevious, moves},
        {&cmd_Next, "cmd_Next", "Ne&xt", &DataForm::MoveNext, moves},
        {&cmd_Last, "cmd_Last", "&Last", &DataForm::MoveLast, moves},
        {&cmd_New, "cmd_New", "&New", &DataForm::New, true},
        {&cmd_Edit, "cmd_Edit", "&Edit", &DataForm::Edit, true},
        {&cmd_Delete, "cmd_Delete", "&Delete", &DataForm::Delete, true},
        {&cmd_Search, "cmd_Search", "Searc&h", &DataForm::Search, options_.searchButton},
        {&cmd_Print, "cmd_Print", "&Print", &DataForm::Print, options_.print.button},
        {&cmd_Close, "cmd_Close", "&Close", &DataForm::Close, true},
    };
    for (const Button& b : buttons) {
        if (!b.made)
            continue;
        *b.member = formcycle::makeButton(this, b.name, QString::fromLatin1(b.caption));
        connect(*b.member, &QPushButton::clicked, this,
                [this, action = b.action] { (this->*action)(); });
    }
    stb_Message = ui::make<QStatusBar>(this, "stb_Message");
    stb_Message->setSizeGripEnabled(false);
}

void DataForm::createPrintControls() {
    if (!options_.print.styles.isEmpty()) {
        Cbo_PrintStyle = ui::make<QComboBox>(this, "Cbo_PrintStyle");
        // The styles come at the first activation, after the window is first shown.
        Cbo_PrintStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    if (options_.print.autoPrint)
        chk_AutoPrint = ui::make<QCheckBox>(this, "chk_AutoPrint", QStringLiteral("Auto Print"));
}

QWidget* DataForm::buttonRow() {
    if (buttonRow_)
        return buttonRow_;
    // The moves on the left, the commands on the right, in the tab order.
    buttonRow_ = ui::make<QWidget>(this, "fra_Buttons");
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
        if (b)
            row->addWidget(b);
    row->addStretch(1);
    for (QPushButton* b : {cmd_New, cmd_Edit, cmd_Delete, cmd_Search, cmd_Print, cmd_Close})
        if (b)
            row->addWidget(b);
    return buttonRow_;
}

frame::SlotParts DataForm::layerSlot(frame::Slot slot) {
    switch (slot) {
    case frame::Slot::Buttons: {
        QList<QWidget*> stops;
        for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last, cmd_New, cmd_Edit,
                               cmd_Delete, cmd_Search, cmd_Print, cmd_Close})
            if (b)
                stops << b;
        return {buttonRow(), QString(), nullptr, stops};
    }
    case frame::Slot::PrintStyle:
        return {Cbo_PrintStyle, QString(), nullptr, {}};
    case frame::Slot::AutoPrint:
        return {chk_AutoPrint, QString(), nullptr, {}};
    default:
        return {};
    }
}

QList<QWidget*> DataForm::arrangeTail(QBoxLayout* outer, const QList<frame::Slot>& placed) {
    // The print style and Auto Print on a row of their own, then the buttons, where the
    // description did not place them.
    QList<QWidget*> tail;
    auto* printRow = new QHBoxLayout();
    for (frame::Slot s : {frame::Slot::PrintStyle, frame::Slot::AutoPrint}) {
        QWidget* w = DataForm::layerSlot(s).widget;
        if (w && !placed.contains(s) && !layout_.hides(s)) {
            printRow->addWidget(w);
            tail << w;
        }
    }
    if (printRow->count() > 0) {
        printRow->addStretch(1);
        outer->addLayout(printRow);
    } else {
        delete printRow;
    }
    if (!placed.contains(frame::Slot::Buttons)) {
        outer->addWidget(buttonRow());
        tail += DataForm::layerSlot(frame::Slot::Buttons).stops;
    }
    return tail;
}

QList<QWidget*> DataForm::layerArrange(QWidget* entry, const QList<frame::Slot>& placed) {
    // A data window of its own kind: the heading, the entry area, the print controls and the
    // buttons the description left out, the status bar.
    auto* outer = new QVBoxLayout(this);
    if (!layout_.heading.isEmpty())
        outer->addWidget(frame::makeCaptionLabel(this, layout_.heading));
    outer->addWidget(entry);
    outer->addStretch(1);
    const QList<QWidget*> tail = arrangeTail(outer, placed);
    outer->addWidget(stb_Message);
    return tail;
}

void DataForm::describe(frame::Layout layout) {
    layout_ = std::move(layout);
    described_ = true;
    // A window of declared fields alone: they are its rows.
    if (layout_.rows.isEmpty())
        layout_.rows = declared_.rows();
    layerComplete(layout_);
    for (frame::Slot s : layout_.hidden)
        if (QWidget* w = layerSlot(s).widget)
            w->hide();
    // The entry area: the description's rows in a frame.
    auto* entry = new QFrame(this);
    entry_ = entry;
    entry->setObjectName(layout_.frameName.isEmpty() ? layerFrameName() : layout_.frameName);
    entry->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(entry);
    frame::FormBuilder builder(this, [this](frame::Slot s) {
        if (layout_.hides(s))
            return frame::SlotParts{};
        return layerSlot(s);
    });
    builder.build(grid, layout_.rows);
    QList<QWidget*> order = builder.order();
    order += layerArrange(entry, builder.placed());
    tabOrder_ = frame::withTabExceptions(order, layout_.tabAfter);
    frame::chainTabOrder(this, tabOrder_);
    applyEnterRules(builder.enterRules());
}

void DataForm::applyEnterRules(const QList<frame::FormBuilder::EnterRule>& rules) {
    for (const frame::FormBuilder::EnterRule& r : rules) {
        if (!r.field)
            continue;
        if (r.save)
            frame::enterGoesTo(r.field, [this] { return static_cast<QWidget*>(cmd_New); });
        else
            frame::enterGoesTo(r.field, [target = r.target] { return target.control(); });
    }
}

void DataForm::setFields(const QList<frame::Field>& fields) {
    fields_.append(fields);
}

void DataForm::declare(const QList<frame::FieldSpec>& fields) {
    const QList<frame::Field> declared = declared_.declare(this, fields);
    fields_.append(declared);
    for (const frame::Field& f : declared) {
        if (f.parent)
            if (auto* combo = qobject_cast<ui::DataCombo*>(f.widget))
                layerParentDeclared(combo);
    }
}

QWidget* DataForm::namedControl(const char* name) const {
    if (QWidget* w = declared_.widget(QLatin1String(name)))
        return w;
    return findChild<QWidget*>(QLatin1String(name));
}

void DataForm::setFormulas(QList<frame::Formula> formulas) {
    formulas_.set(this, std::move(formulas), [this] { return mode_ != ModeBrowse; });
}

void DataForm::tablesWritten() {
    QStringList tables{options_.tableName, options_.document.lineTable};
    for (const frame::FieldGroup* g : std::as_const(groups_))
        tables += g->tables();
    frame::LookupModel::tablesWritten(tables);
}

QWidget* DataForm::firstEntryField() const {
    // The first field of the tab order that is entered and can take the focus now.
    for (QWidget* w : tabOrder_) {
        const frame::Field* f = fields_.fieldOf(w);
        if (f && f->entry() && canTakeFocus(w))
            return w;
    }
    for (const frame::Field& f : fields_.fields())
        if (f.entry() && canTakeFocus(f.widget))
            return f.widget;
    return nullptr;
}

void DataForm::focusOn(const frame::FocusTarget& target, QWidget* fallback) {
    for (QWidget* w : {target.control(), fallback, static_cast<QWidget*>(cmd_New),
                       static_cast<QWidget*>(cmd_Close)}) {
        if (canTakeFocus(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

db::Statement DataForm::baseStatement() const {
    return db::Statement(QStringLiteral("SELECT * FROM ") + options_.tableName);
}

std::optional<report::PrintJob> DataForm::printJob() {
    return std::nullopt;
}

// ---- loading ----------------------------------------------------------------------------------

void DataForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!described_)
        describe({});
    watchChildFrame();
    if (!ui::CenterOnFirstShow(this, activated_))
        return;
    firstActivation();
}

void DataForm::fillAllCombos(bool first) {
    if (first)
        frame::LookupField::fillAll(this);
    else
        frame::LookupField::refillAll(this);
    restartPrintStyle();
    fillCombos();
}

void DataForm::restartPrintStyle() {
    if (options_.print.styleRestartsAtFill && Cbo_PrintStyle && Cbo_PrintStyle->count() > 0)
        Cbo_PrintStyle->setCurrentIndex(
            qBound(0, options_.print.styleStart, Cbo_PrintStyle->count() - 1));
}

void DataForm::fillAllCombosKeeping() {
    frame::LookupField::refillAll(this);
    const OwnListsKept kept(this);
    restartPrintStyle();
    fillCombos();
}

void DataForm::firstActivation() {
    guarded(QStringLiteral("loading the records"), [this] {
        // Whether each parent table holds a row, in one statement read with the look-up lists;
        // the first without one closes the window.
        const frame::LookupField::Round round;
        QStringList exists;
        for (const Prerequisite& p : options_.prerequisites)
            // Names of the program's own tables, never typed text.
            exists << QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM %1) THEN 1 ELSE 0 END")
                          .arg(p.table);
        const QList<db::Statement> prerequisites =
            exists.isEmpty() ? QList<db::Statement>{}
                             : QList<db::Statement>{db::Statement(
                                   QStringLiteral("SELECT ") + exists.join(QStringLiteral(", ")))};
        const QList<db::RecordSet> read = frame::LookupField::readWith(this, prerequisites);
        for (int i = 0; i < options_.prerequisites.size(); ++i) {
            if (read.constFirst().value(i).toInt() == 0) {
                ui::msgInformation(options_.prerequisites.at(i).message);
                QMetaObject::invokeMethod(
                    this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
                return;
            }
        }
        stb_Message->showMessage(options_.loadingText);
        QCoreApplication::processEvents();
        // FillCombo: the print styles and Auto Print, the pattern's lists, the window's.
        if (Cbo_PrintStyle) {
            Cbo_PrintStyle->clear();
            Cbo_PrintStyle->addItems(options_.print.styles);
            Cbo_PrintStyle->setCurrentIndex(
                qBound(-1, options_.print.styleStart, int(Cbo_PrintStyle->count()) - 1));
        }
        if (chk_AutoPrint)
            chk_AutoPrint->setChecked(options_.print.autoPrintDefault);
        fillAllCombos(true);
        layerLoaded();
        browseNewest();
        loaded_ = true;
        layerOpened();
        focusOn(layout_.focus.activation);
    });
}

bool DataForm::event(QEvent* e) {
    const bool fromMessageBox = ui::returnsFromMessageBox(this, e);
    // A child behind the active one hears of the main window's activations too: only the window
    // the user works in takes them.
    if (e->type() == QEvent::WindowDeactivate && isActiveChild())
        leaving();
    if (e->type() == QEvent::WindowActivate && isActiveChild())
        arriving(fromMessageBox);
    return QWidget::event(e);
}

void DataForm::watchChildFrame() {
    // Switching between the main window's children activates their frames, not their windows.
    QMdiSubWindow* sub = ui::childFrame(this);
    if (!sub || sub == watchedFrame_)
        return;
    watchedFrame_ = sub;
    ui::watchFrameActivation(sub, this, [this](bool active) {
        if (active)
            arriving(false);
        else
            leaving();
    });
}

void DataForm::leaving() {
    if (away_ != Away::None)
        return;
    // Left for a modal list of its own: back from it the focus returns to the control that
    // opened it.
    if (QApplication::activeModalWidget() && !ui::messageBoxOpen())
        away_ = Away::Modal;
    lastFocus_ = focusWidget();
}

void DataForm::arriving(bool fromMessageBox) {
    if (!loaded_)
        return;
    bool answered = false;
    if (mode_ == ModeBrowse) {
        if (const std::optional<qint64> key = takeSearchAnswer()) {
            ShowKey(*key);
            answered = true;
        }
    }
    if (away_ != Away::None && !answered) {
        // Back to the control that opened the window closed, unless a modal list's answer moved
        // the focus on in this window already (the window's own focus control tells: the
        // application's is none until the activation is done).
        QWidget* now = focusWidget();
        if ((away_ == Away::Child || !now || !isAncestorOf(now)) && canTakeFocus(lastFocus_))
            lastFocus_->setFocus(Qt::ActiveWindowFocusReason);
    } else if (!fromMessageBox && (mode_ == ModeBrowse || layout_.focus.activationWhileEntering)) {
        // Back from a message box the focus stays where the window put it (a refused field); an
        // entry under way keeps its field unless the description says otherwise.
        focusOn(layout_.focus.activation);
    }
    away_ = Away::None;
}

void DataForm::keyPressEvent(QKeyEvent* event) {
    // Reaches the window when the control with the focus has no use for the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (cmd_Close->isEnabled())
            cmd_Close->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- states -----------------------------------------------------------------------------------

void DataForm::SetButtonState(int mode) {
    if (mode != ModeEdit)
        editStart_.reset();
    if (mode == ModeBrowse)
        flow_.entryLeft();
    mode_ = mode;
    const bool browse = mode == ModeBrowse;
    const bool any = anyRecord();
    cmd_New->setText(browse
                         ? QStringLiteral("&New")
                         : (mode == ModeNew ? QStringLiteral("&Save") : QStringLiteral("&Update")));
    // An entry started can be stored: Update needs only the right to edit, unless the window
    // keeps New's browse state for Update too. A window without new records has no New.
    const bool asWhileBrowsing = browse || (mode == ModeEdit && options_.updateNeedsAddNew);
    cmd_New->setEnabled(!asWhileBrowsing || ((!browse || options_.newRecords) && may(RightAddNew)));
    cmd_Edit->setEnabled(browse && any && may(RightEdit));
    cmd_Delete->setEnabled(browse && any && may(RightDelete));
    cmd_Close->setText(browse ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
    cmd_Close->setEnabled(true);
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
        if (b)
            b->setEnabled(browse && any);
    if (cmd_Search)
        cmd_Search->setEnabled(options_.searchEnabled && browse &&
                               (any || options_.searchWhenEmpty));
    if (cmd_Print)
        cmd_Print->setEnabled(printEnabled());
    if (chk_AutoPrint)
        chk_AutoPrint->setEnabled(autoPrintOpen());
    layerButtons(mode);
}

void DataForm::SetFieldState(int state) {
    switch (state) {
    case FieldsEntry:
    case FieldsBrowse:
        fields_.enable(state == FieldsEntry);
        frame::FieldTable(declared_.computed()).enable(false);
        if (Cbo_PrintStyle)
            Cbo_PrintStyle->setEnabled(state == FieldsBrowse || options_.print.styleAlwaysOpen ||
                                       options_.print.openWhileEntering);
        for (frame::FieldGroup* g : std::as_const(groups_))
            g->enable(state == FieldsEntry, mode_ == ModeNew);
        enableFields(state == FieldsEntry);
        break;
    case FieldsClear:
        fields_.clear(keptOnClear_ + declared_.kept());
        frame::FieldTable(declared_.computed()).clear();
        if (Cbo_PrintStyle && options_.print.styleAfterClear >= 0 &&
            options_.print.styleAfterClear < Cbo_PrintStyle->count())
            Cbo_PrintStyle->setCurrentIndex(options_.print.styleAfterClear);
        for (frame::FieldGroup* g : std::as_const(groups_))
            g->clear();
        break;
    }
    layerFields(state);
    // After the layer too (a document's entry row and lines), so what the window sets stays.
    if (state == FieldsClear)
        clearRecord();
}

QVariant DataForm::storedValue(const QWidget* field) const {
    const frame::Field* f = fields_.fieldOf(field);
    if (!f)
        throw std::logic_error("no field " + field->objectName().toStdString() +
                               " in the field table");
    return frame::FieldTable::value(*f);
}

void DataForm::showCounter() {
    // A count not yet known shows none, only what is so; it is read beside the window.
    if (nav_.countPending) {
        stb_Message->clearMessage();
        countBeside();
        return;
    }
    stb_Message->showMessage(options_.counterText.arg(nav_.position).arg(nav_.recordCount));
}

void DataForm::ShowRecord() {
    SetFieldState(FieldsClear);
    showCounter();
    const db::RecordSet record = nav_.recordSet.clone();
    if (record.isEmpty())
        return;
    fields_.show(record);
    for (frame::FieldGroup* g : std::as_const(groups_))
        g->show(record);
    layerShow(record);
}

void DataForm::prepareMove() {
    nav_.base = baseStatement();
    // What the blocks show of the record and the layer's lines come with it.
    nav_.shown.clear();
    for (const frame::FieldGroup* g : std::as_const(groups_))
        nav_.shown += g->shownColumns();
    nav_.lines = layerLines();
}

void DataForm::navigate(Move move) {
    prepareMove();
    NavigateRecords(nav_, move);
    flow_.recordRead();
}

void DataForm::navigateTo(qint64 key, bool quiet) {
    prepareMove();
    NavigateToKey(nav_, key, quiet);
    flow_.recordRead();
}

void DataForm::browseNewest() {
    navigate(Move::Newest);
    SetButtonState(ModeBrowse);
    SetFieldState(FieldsBrowse);
    ShowRecord();
    layerBrowsing();
}

void DataForm::reloadRecords() {
    guarded(QStringLiteral("reading the records"), [this] { browseNewest(); });
}

void DataForm::countBeside() {
    // One count at a time: one for a record since left is followed by the next when it ends.
    if (!nav_.countPending || counting_)
        return;
    const db::Statement count = PendingCount(nav_);
    const qint64 key = nav_.currentKey;
    const db::Statement base = nav_.base;
    // On a connection of its own while the window is used; where there is none to be had
    // (inside a transaction, a database in memory) here and now.
    std::shared_ptr<db::RowStream> stream = db::RowStream::start(db::current(), count);
    if (!stream || !stream->opened()) {
        const db::RecordSet rows = db::current().query(count);
        if (TakeCount(nav_, base, key, rows.integer(QStringLiteral("NavCount")),
                      rows.integer(QStringLiteral("NavPosition"))))
            showCounter();
        return;
    }
    counting_ = std::move(stream);
    auto* poll = new QTimer(this);
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll, base, key] {
        if (!counting_ || !nav_.countPending) {
            poll->deleteLater();
            return;
        }
        if (!counting_->isComplete())
            return;
        poll->deleteLater();
        takeCounted(base, key);
    });
    poll->start();
}

void DataForm::takeCounted(const db::Statement& base, qint64 key) {
    const std::shared_ptr<db::RowStream> stream = std::move(counting_);
    if (!stream)
        return;
    stream->waitForEnd();
    std::vector<std::shared_ptr<const db::RowStream::Batch>> batches;
    stream->takeBatches(batches);
    const int count = stream->fieldIndex(QStringLiteral("NavCount"));
    const int position = stream->fieldIndex(QStringLiteral("NavPosition"));
    if (!stream->error().isEmpty() || batches.empty() || batches.front()->isEmpty() || count < 0 ||
        position < 0) {
        // Not read beside the window: counted here.
        guarded(QStringLiteral("counting the records"), [&] {
            const db::RecordSet rows = db::current().query(PendingCount(nav_));
            if (TakeCount(nav_, base, key, rows.integer(QStringLiteral("NavCount")),
                          rows.integer(QStringLiteral("NavPosition"))))
                showCounter();
        });
        return;
    }
    const QVector<QVariant>& row = *batches.front();
    if (TakeCount(nav_, base, key, row.at(count).toLongLong(), row.at(position).toLongLong())) {
        if (mode_ == ModeBrowse)
            showCounter();
        return;
    }
    // Counted for a record since left: the one shown now is counted in turn.
    countBeside();
}

void DataForm::settleCount() {
    // The count in hand, or one for a record since left and then the one shown now.
    for (int tries = 0; tries < 3 && nav_.countPending; ++tries) {
        countBeside();
        if (!counting_)
            return;
        takeCounted(nav_.base, nav_.currentKey);
    }
}

bool DataForm::guarded(const QString& action, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        // A transaction was rolled back by its guard; the window keeps its mode and entries.
        formcycle::reportError(action, e);
        return false;
    }
}

// ---- moves ------------------------------------------------------------------------------------

void DataForm::moveTo(Move move) {
    if (mode_ != ModeBrowse)
        return;
    stepTo([&] { navigate(move); });
}

void DataForm::ShowKey(qint64 key) {
    if (mode_ != ModeBrowse)
        return;
    stepTo([&] {
        if (options_.choiceOutsideShowsNone) {
            prepareMove();
            NavigateToKeyOnly(nav_, key);
        } else {
            navigateTo(key);
        }
        // The counts may have changed since (a record another workstation stored).
        SetButtonState(ModeBrowse);
    });
}

void DataForm::stepTo(const std::function<void()>& find) {
    const NavigationState before = nav_;
    bool showing = false;
    guarded(QStringLiteral("reading the record"), [&] {
        try {
            find();
            showing = true;
            ShowRecord();
            layerRecordShown();
        } catch (const db::DbError& e) {
            if (!e.isConnectionLost())
                throw;
            // Nothing of the step is shown: the record before it, as it was read then.
            nav_ = before;
            SetButtonState(ModeBrowse);
            if (showing)
                showReadRecordOrNone();
            throw db::SaveRefused(kRecordNotRead, QString(), true);
        }
    });
}

void DataForm::showReadRecordOrNone() {
    try {
        ShowRecord();
        layerRecordShown();
    } catch (const db::DbError& e) {
        if (!e.isConnectionLost())
            throw;
        // Not even that could be read again: no record shown, so nothing half shown is edited.
        nav_.recordSet = db::RecordSet();
        nav_.currentKey = nav_.position = 0;
        ShowRecord();
    }
}

// ---- New, Edit, save ----------------------------------------------------------------------------

void DataForm::New() {
    if (mode_ != ModeBrowse) {
        save();
        return;
    }
    if (!options_.newRecords || refuseNew())
        return;
    guarded(QStringLiteral("starting a new record"), [this] {
        // Started in the current session, also after another workstation started the next one.
        if (layerEntersSession())
            frame::FollowCurrentSession(db::current());
        SetButtonState(ModeNew);
        SetFieldState(FieldsEntry);
        SetFieldState(FieldsClear);
        settleCount();
        stb_Message->showMessage(options_.newCounterText.arg(nav_.recordCount + 1));
        takeCodes(db::current());
        layerStartNew();
        for (frame::FieldGroup* g : std::as_const(groups_))
            g->startNew(db::current());
        startNew();
        layerBrowsing();
        focusOn(layout_.focus.afterNew, firstEntryField());
    });
}

void DataForm::Edit() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."),
                           options_.noRecordTitle);
        return;
    }
    // The right and the record's lock are asked again here: a button state is no proof of them.
    if (!may(RightEdit) || layerRecordLocked())
        return;
    if (refuseEdit() || refuseClosedSession(false))
        return;
    const Question& q = options_.editQuestion;
    if (!ui::msgQuestion(q.text, q.title, this, q.icon, q.preset))
        return;
    // The record as the clerk sees it before anything of the edit: an Update that leaves it so
    // writes nothing.
    const frame::EntryImage shown = entryImage();
    SetButtonState(ModeEdit);
    editStart_ = shown;
    SetFieldState(FieldsEntry);
    layerStartEdit();
    proposeMissingCodes();
    startEdit();
    layerEditStarted();
    layerBrowsing();
    focusOn(layout_.focus.afterEdit, firstEntryField());
}

qint64 DataForm::nextCode(db::Connection& c, const frame::Field& f) const {
    const QVariant max =
        c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(f.column, options_.tableName));
    return max.isNull() ? 1 : max.toLongLong() + 1;
}

void DataForm::takeCodes(db::Connection& c) {
    for (const frame::Field& f : fields_.fields())
        if (f.code)
            frame::FieldTable::setValue(f, nextCode(c, f));
}

// A record stored without a code (none, or 0) cannot be told by it: Edit proposes the next one,
// and the update takes it again under the lock and writes it. A stored code never changes.
void DataForm::proposeMissingCodes() {
    if (!options_.codeGivenAtEdit)
        return;
    for (const frame::Field& f : fields_.fields())
        if (f.code && frame::FieldTable::value(f).toLongLong() <= 0)
            frame::FieldTable::setValue(f, nextCode(db::current(), f));
}

void DataForm::writeMissingCodes(db::Connection& c, qint64 key) {
    if (!options_.codeGivenAtEdit)
        return;
    for (const frame::Field& f : fields_.fields()) {
        if (!f.code)
            continue;
        const QString select = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                   .arg(f.column, options_.tableName, options_.keyColumn);
        if (c.scalar(select, {key}).toLongLong() > 0)
            continue;
        const qint64 next = nextCode(c, f);
        c.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                      .arg(options_.tableName, f.column, options_.keyColumn),
                  {next, key});
        frame::FieldTable::setValue(f, next);
    }
}

QList<frame::Check> DataForm::saveChecks() {
    return layerChecks();
}

bool DataForm::runNamedCheck(frame::Check::Named named) {
    switch (named) {
    case frame::Check::RequiredFields:
        return fields_.checkRequired();
    case frame::Check::UniqueValues:
        // Asked here for the window's order; asked again inside the save's transaction.
        return fields_.checkUnique(db::current(), options_.tableName, options_.keyColumn,
                                   mode_ == ModeNew ? 0 : nav_.currentKey, options_.duplicateTitle);
    default:
        return layerCheck(named);
    }
}

bool DataForm::passChecks(const QList<frame::Check>& checks) {
    for (const frame::Check& c : checks)
        if (c.isNamed() ? !runNamedCheck(c.named()) : !c.run())
            return false;
    return true;
}

qint64 DataForm::insertRecord(db::Connection& c) {
    const db::Statement s = fields_.insertStatement(options_.tableName, options_.audit, c);
    return c.insertReturningId(s.sql, s.params, options_.keyColumn);
}

void DataForm::updateRecord(db::Connection& c, qint64 key) {
    updateRecordAs(c, key, fields_);
}

void DataForm::updateRecordAs(db::Connection& c, qint64 key, const frame::FieldTable& fields) {
    const db::Statement s =
        fields.updateStatement(options_.tableName, options_.keyColumn, key, options_.audit, c);
    if (c.execute(s.sql, s.params) == 0)
        throw db::RecordGone();
}

void DataForm::deleteRecord(db::Connection& c, qint64 key) {
    if (c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                      .arg(options_.tableName, options_.keyColumn),
                  {key}) == 0)
        throw db::RecordGone();
}

void DataForm::prepareWrite(db::Connection& c, bool adding) {
    // The masters first, right after the document's number series: nothing is written naming one
    // another workstation deleted since the window listed it.
    frame::HoldNamedMasters(c, namedMasters(adding));
    beforeWrite(c, adding);
    for (frame::FieldGroup* g : std::as_const(groups_))
        g->write(c, adding);
}

qint64 DataForm::layerWrite(db::Connection& c, bool adding) {
    prepareWrite(c, adding);
    if (!adding) {
        updateRecord(c, nav_.currentKey);
        writeMissingCodes(c, nav_.currentKey);
        afterWrite(c, nav_.currentKey, false);
        return nav_.currentKey;
    }
    // The code shown since New was a proposal: the one stored is taken here, under the lock.
    takeCodes(c);
    const qint64 key = insertRecord(c);
    afterWrite(c, key, true);
    return key;
}

void DataForm::layerDeleteAt(db::Connection& c, qint64 key) {
    beforeDelete(c, key);
    deleteRecord(c, key);
}

frame::EntryImage DataForm::entryImage() const {
    return frame::EntryImage::of(this, {Cbo_PrintStyle, chk_AutoPrint});
}

bool DataForm::untouched() const {
    // A locked field writes back what it shows: one showing a value where the record holds none
    // (a NULL flag shown unticked) is written as ever.
    return editStart_ && *editStart_ == entryImage() && fields_.lockedAsIn(nav_.recordSet) &&
           shownAsStored();
}

std::optional<qint64> DataForm::layerSession(bool adding) const {
    if (adding && options_.newRecordsInSession)
        return gCurrentSessionID;
    return std::nullopt;
}

bool DataForm::refuseClosedSession(bool deleting) {
    const std::optional<qint64> session = layerSession(false);
    if (!session)
        return false;
    QString why;
    if (!guarded(QStringLiteral("reading the session"), [&] {
            why = frame::SessionRefusal(db::current(), *session,
                                        deleting ? frame::SessionWrite::Delete
                                                 : frame::SessionWrite::Change);
        }))
        return true;
    if (why.isEmpty())
        return false;
    ui::msgInformation(why, frame::kClosedSessionTitle);
    return true;
}

frame::SaveFlow::Steps DataForm::flowSteps() {
    return {.session = [this](bool adding) { return layerSession(adding); },
            .newDocument = !options_.newRecordsInSession,
            .checks = [this] { return passChecks(saveChecks()); },
            .lockFirst = [this](db::Connection& c, qint64 key) { lockBeforeRecord(c, key); },
            .restAsShown = [this](db::Connection& c, qint64 key) { return layerUnchanged(c, key); },
            .uniqueValues = fields_.hasUniqueOrCode(),
            .repeated =
                [this](db::Connection& c, qint64 key) {
                    return fields_.firstRepeated(c, options_.tableName, options_.keyColumn, key);
                },
            .write = [this](db::Connection& c, bool adding) { return layerWrite(c, adding); },
            .guard =
                [this](db::Connection& c, qint64 key) {
                    if (const frame::DeleteGuardResult refusal = deleteGuard(c, key))
                        frame::throwRefusal(*refusal);
                },
            .remove = [this](db::Connection& c, qint64 key) { layerDeleteAt(c, key); }};
}

void DataForm::save() {
    const bool adding = mode_ == ModeNew;
    // The right is asked again at the write: a button state is no proof of it.
    if (!may(adding ? RightAddNew : RightEdit) || (!adding && layerRecordLocked()))
        return;
    if (!adding && options_.updateNeedsAddNew && !may(RightAddNew))
        return;
    guarded(adding ? QStringLiteral("saving the record") : QStringLiteral("updating the record"),
            [&] {
                frame::SaveFlow::Saved saved;
                try {
                    saved = flow_.save(
                        {.adding = adding,
                         .key = nav_.currentKey,
                         .shown = &nav_.recordSet,
                         .untouched = !adding && untouched(),
                         .retryOnDuplicate = options_.retryOnDuplicate,
                         .disablesMainWindow = options_.disablesMainWindow &&
                                               (adding || options_.updateDisablesMainWindow)},
                        flowSteps());
                } catch (const frame::MasterGone& gone) {
                    masterGone(gone);
                    return;
                }
                if (saved.end == frame::SaveFlow::Saved::End::Repeated)
                    // Refused after the transaction ended, so no other workstation waits on the
                    // message.
                    frame::FieldTable::refuseRepeated(*saved.repeated, options_.duplicateTitle);
                else if (saved.end == frame::SaveFlow::Saved::End::Stored)
                    showSaved(saved, adding);
            });
}

void DataForm::masterGone(const frame::MasterGone& gone) {
    // Rolled back already: the words, then the list without the row, nothing chosen in it, and
    // the clerk on it to choose another.
    ui::msgInformation(gone.message(), gone.title(), this);
    if (auto* combo = qobject_cast<ui::DataCombo*>(gone.field())) {
        if (frame::LookupField* lookup = frame::LookupField::of(combo))
            lookup->reread();
        combo->clearChoice();
    }
    if (QWidget* field = gone.field(); field && canTakeFocus(field))
        field->setFocus(Qt::OtherFocusReason);
}

bool DataForm::chosen(const ui::DataCombo* combo) const {
    const frame::Field* f = fields_.fieldOf(combo);
    return f ? !frame::FieldTable::isEmpty(*f) : combo->hasChoice();
}

QList<frame::NamedMaster> DataForm::namedMasters(bool adding) const {
    QList<frame::NamedMaster> out;
    const db::RecordSet& stored = storedRecord().isEmpty() ? nav_.recordSet : storedRecord();
    for (const frame::Field& f : fields_.fields()) {
        if (f.showOnly ||
            (f.kind != frame::FieldKind::Lookup && f.kind != frame::FieldKind::LookupOrZero))
            continue;
        const std::optional<frame::MasterOf> master = frame::masterOf(f.widget);
        if (!master)
            continue;
        const QVariant value = frame::FieldTable::value(f);
        bool whole = false;
        const qint64 key = value.toLongLong(&whole);
        if (value.isNull() || !whole || key == 0)
            continue;
        // Named by the record already: its own delete guard counts the record.
        if (!adding && stored.hasField(f.column) && !stored.isNull(f.column) &&
            stored.value(f.column).toLongLong() == key)
            continue;
        out << frame::NamedMaster{master->table.table,
                                  master->table.key,
                                  key,
                                  master->noun,
                                  qobject_cast<const ui::DataCombo*>(f.widget)->currentText(),
                                  f.widget};
    }
    return out;
}

bool DataForm::readSaved(qint64 key) {
    for (int tries = 0; tries < 2; ++tries) {
        try {
            navigateTo(key, true);
            return tries == 0;
        } catch (const db::DbError& e) {
            if (!e.isConnectionLost())
                throw;
            // Stored, and then the connection lost: read once more on the connection opened
            // again.
        }
    }
    // Not even then: the entry is left all the same, never saved twice, and no record is shown
    // until a move reads one (Last reaches the one saved).
    nav_.recordSet = db::RecordSet();
    nav_.currentKey = nav_.position = 0;
    nav_.highestKey = std::max(nav_.highestKey, key);
    return false;
}

void DataForm::showSaved(const frame::SaveFlow::Saved& saved, bool adding) {
    if (!saved.untouched)
        tablesWritten();
    // The record just written, by its key: never another workstation's newer one. Saved as a kind
    // the window does not list, its nearest record of the list.
    const bool lost = !readSaved(saved.key) || saved.landedAtLostCommit;
    SetButtonState(ModeBrowse);
    SetFieldState(FieldsBrowse);
    if (options_.reloadCombosAfterSave)
        fillAllCombos(false);
    ShowRecord();
    layerBrowsing();
    layerSaved(adding);
    this->saved(adding);
    if (lost)
        ui::msgInformation(frame::SaveFlow::savedDespiteLoss());
    focusOn(
        adding ? layout_.focus.afterSave
               : (layout_.focus.afterUpdate ? layout_.focus.afterUpdate : layout_.focus.afterSave));
    // Printing right after a save needs the right to print (or shows the report instead).
    if (chk_AutoPrint && chk_AutoPrint->isChecked() && (adding || options_.print.afterUpdate) &&
        (may(RightPrint) || !options_.print.autoPrintNeedsRight))
        runPrint();
}

// ---- Print ------------------------------------------------------------------------------------

void DataForm::Search() {
    openOwnWindow(focusWidget(), [this] { openSearch(); });
}

void DataForm::Print() {
    // The right is asked again here: a button state is no proof of it.
    if (may(RightPrint))
        runPrint();
}

void DataForm::runPrint() {
    std::optional<report::PrintJob> job = printJob();
    if (!job)
        return;
    // Print is switched off meanwhile: the control that printed is taken before it is.
    QWidget* opener = focusWidget();
    if (cmd_Print)
        cmd_Print->setEnabled(false);
    job->rights = rightsText();
    for (QWidget* w : {static_cast<QWidget*>(cmd_Print), static_cast<QWidget*>(chk_AutoPrint)})
        if (w)
            job->disable << w;
    if (chk_AutoPrint)
        job->autoPrint = chk_AutoPrint->isChecked();
    if (!job->parent)
        job->parent = this;
    openOwnWindow(opener, [&] { report::RunPrintRoutine(*job); });
    if (cmd_Print)
        cmd_Print->setEnabled(printEnabled());
    if (chk_AutoPrint)
        chk_AutoPrint->setEnabled(autoPrintOpen());
    // Printed at once: the focus the disabled button passed on comes back.
    if (away_ == Away::None && opener && QApplication::focusWidget() != opener &&
        canTakeFocus(opener) && isActiveChild())
        opener->setFocus(Qt::OtherFocusReason);
}

void DataForm::openOwnWindow(QWidget* opener, const std::function<void()>& open) {
    // A window of its own (the report viewer, the search window) opened from a control: back
    // from it the focus returns to that control.
    lastFocus_ = opener;
    away_ = Away::Child;
    open();
    // Nothing opened over this window (printed at once, nothing to show): nothing to come back
    // from.
    if (isActiveWindow() && isActiveChild())
        away_ = Away::None;
}

bool DataForm::isActiveChild() const {
    return ui::isActiveChild(this);
}

bool DataForm::autoPrintOpen() const {
    if (mode_ != ModeBrowse)
        return options_.print.openWhileEntering;
    return anyRecord() || !options_.print.autoPrintNeedsRecord;
}

bool DataForm::printEnabled() const {
    return may(RightPrint) &&
           (options_.print.inEveryMode || (mode_ == ModeBrowse && !nav_.recordSet.isEmpty()));
}

// ---- Delete, Cancel, Close ----------------------------------------------------------------------

void DataForm::Delete() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."),
                           options_.noRecordTitle);
        return;
    }
    if (!may(RightDelete) || layerRecordLocked() || refuseClosedSession(true))
        return;
    const qint64 key = nav_.currentKey;
    guarded(QStringLiteral("deleting the record"), [&] {
        if (options_.fixedRecords && options_.fixedRecords->is(key)) {
            ui::msgCritical(options_.fixedRecords->message, QStringLiteral("Delete Confirmation"),
                            this);
            return;
        }
        // Asked here, before the question, and again under the record's lock in the delete's
        // transaction (flowSteps' guard).
        if (const frame::DeleteGuardResult refusal = deleteGuard(db::current(), key)) {
            if (refusal->notice)
                ui::msgInformation(refusal->message, refusal->title, this);
            else
                ui::msgCritical(refusal->message, refusal->title, this);
            return;
        }
        if (refuseDelete(key))
            return;
        if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Delete this Record..."),
                             QStringLiteral("Delete Confirmation"), this, ui::MessageIcon::Critical,
                             ui::MessageAnswer::No))
            return;
        bool landed = false;
        try {
            landed = flow_.remove(key, nav_.recordSet, flowSteps(),
                                  options_.disablesMainWindow && options_.deleteDisablesMainWindow);
        } catch (const db::RecordGone& gone) {
            // Another workstation deleted it meanwhile: nothing is deleted here.
            ui::msgInformation(gone.message());
            browseNewest();
            return;
        } catch (const db::RecordChanged& changed) {
            // Another workstation changed it meanwhile: nothing is deleted, and the record is
            // shown as it is stored now.
            ui::msgInformation(changed.message());
            navigateTo(key, true);
            SetButtonState(ModeBrowse);
            ShowRecord();
            layerBrowsing();
            return;
        }
        tablesWritten();
        navigate(MoveAfterDelete(key, nav_.lowestKey, nav_.highestKey));
        SetButtonState(ModeBrowse);
        ShowRecord();
        layerBrowsing();
        if (landed)
            ui::msgInformation(frame::SaveFlow::deletedDespiteLoss());
    });
}

frame::DeleteGuardResult DataForm::deleteGuard(db::Connection& c, qint64 key) {
    if (options_.checkReferences)
        if (frame::DeleteGuardResult r =
                frame::ReferencesRefusal(c, options_.tableName, options_.keyColumn, key))
            return r;
    for (const Options::UsedIn& u : options_.usedIn)
        if (frame::DeleteGuardResult r = frame::UsedInRefusal(c, u.table, u.column, key, u.message))
            return r;
    return std::nullopt;
}

void DataForm::Close() {
    if (mode_ == ModeBrowse) {
        ui::closeChildWindow(this);
        return;
    }
    if (closeHandled())
        return;
    const Question& q = options_.cancelQuestion;
    if (!q.text.isEmpty() && !ui::msgQuestion(q.text, q.title, this, q.icon, q.preset))
        return;
    if (options_.cancelShowsNewest) {
        guarded(QStringLiteral("cancelling"), [this] {
            if (options_.cancelReloadsCombos) {
                stb_Message->showMessage(options_.loadingText);
                QCoreApplication::processEvents();
                fillAllCombos(true);
            }
            browseNewest();
        });
    } else {
        // Back to the record shown before New or Edit, as it is stored: read again when an edit
        // found it changed or gone meanwhile (its nearest record then).
        const bool reload = flow_.readAgainAtCancel();
        if (!guarded(QStringLiteral("cancelling"), [&] {
                if (reload)
                    navigateTo(nav_.currentKey, true);
            }))
            return;
        SetButtonState(ModeBrowse);
        SetFieldState(FieldsBrowse);
        ShowRecord();
        layerBrowsing();
    }
    focusOn(layout_.focus.afterCancel, layerCancelFocus());
}

void DataForm::closeEvent(QCloseEvent* event) {
    if (formcycle::refuseCloseWhileEntering(event, mode_ != ModeBrowse, this,
                                            options_.openEntryTitle))
        return;
    QWidget::closeEvent(event);
}
