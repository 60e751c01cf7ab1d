#include "frame/DataForm.h"

#include "frame/DeleteGuard.h"
#include "frame/FormCycle.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>

namespace {

const QString kAllRights = QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = ui::make<QPushButton>(parent, name, caption);
    b->setAutoDefault(false);
    return b;
}

// Enter in one field goes to a chosen control (the last field of a window to its Save button),
// or to the one a rule picks at the key press.
class EnterTarget : public QObject {
public:
    EnterTarget(QWidget* field, std::function<QWidget*()> target) : QObject(field), target_(std::move(target)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(event)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                QWidget* target = target_();
                if (target && target->isEnabled())
                    target->setFocus();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QWidget*()> target_;
};

} // namespace

void DataForm::setEnterTarget(QWidget* field, QWidget* target) {
    new EnterTarget(field, [target] { return target; });
}

void DataForm::setEnterTarget(QWidget* field, std::function<QWidget*()> target) {
    new EnterTarget(field, std::move(target));
}

void DataForm::setFieldsFrame(QWidget* frame) { fieldsFrame_ = frame; }

DataForm::Prerequisite::Prerequisite(const QString& table) : table(table) {
    static const QHash<QString, QString> messages{
        {QStringLiteral("sessioninfo"),
         QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session.")},
        {QStringLiteral("dailybalances"),
         QStringLiteral("No Accounting Date is Strarted. Please First Strart A New Date.")},
        {QStringLiteral("gen_businessunitsinfo"),
         QStringLiteral("No Business Unit is Defined. Please First Make At least one Business Unit.")},
        {QStringLiteral("gen_storeinfo"), QStringLiteral("No Store is Defined. Please First Make At least one Store.")},
        {QStringLiteral("gen_partiesinfo"),
         QStringLiteral("No Party is Defined. Please First Make At least One Party.")},
        {QStringLiteral("accounts"),
         QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")},
        {QStringLiteral("employees"),
         QStringLiteral("No Salesman is Defined. Please First Make At least One Salesman.")},
        {QStringLiteral("gen_productsinfo"),
         QStringLiteral("No Product is Defined. Please First Make At least One Product.")},
    };
    message = messages.value(table.toLower());
}

void DataForm::Options::asDocument() {
    navigationButtons = true;
    searchButton = true;
    loadingText = QStringLiteral("Please wait while loading Products Information");
    counterText = QStringLiteral("Record:%1/%2");
    newCounterText = QStringLiteral("Record:%1/%1");
    noRecordTitle = QStringLiteral("Edit Validation");
    editQuestion = {QStringLiteral("Are you sure you want to Edit this Record..."), QString(),
                    ui::MessageIcon::Information, ui::MessageAnswer::Yes};
    cancelQuestion = {QStringLiteral("Cancel the Current Voucher???"), QStringLiteral("Voucher Cancellation"),
                      ui::MessageIcon::Question, ui::MessageAnswer::No};
    cancelShowsNewest = false;
    duplicateTitle = QStringLiteral("Repetation Discouraged");
}

DataForm::DataForm(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setAttribute(Qt::WA_DeleteOnClose);
    nav_.tableName = options_.tableName;
    nav_.keyColumn = options_.keyColumn;
    rights_ = options_.menuKey.isEmpty() ? kAllRights
                                         : GetFormRights(options_.menuKey, login::LoginManager::instance().UserCode());
    const auto word = [this](const char* w) { return rights_.contains(QLatin1String(w)); };
    rightFlags_ = (word("ADD NEW") ? RightAddNew : 0) | (word("EDIT") ? RightEdit : 0) |
                  (word("DELETE") ? RightDelete : 0) | (word("PRINT") ? RightPrint : 0);
    ui::KeyboardRules::install(this);
}

DataForm::~DataForm() = default;

void DataForm::createButtons() {
    // Made where the layer calls this: the focus chain follows the order of making.
    struct Button {
        QPushButton** member;
        const char* name;
        const char* caption;
        void (DataForm::*action)();
        bool made;
    };
    const Button buttons[] = {
        {&cmd_First, "cmd_First", "|<", &DataForm::MoveFirst, options_.navigationButtons},
        {&cmd_Previous, "cmd_Previous", "<", &DataForm::MovePrevious, options_.navigationButtons},
        {&cmd_Next, "cmd_Next", ">", &DataForm::MoveNext, options_.navigationButtons},
        {&cmd_Last, "cmd_Last", ">|", &DataForm::MoveLast, options_.navigationButtons},
        {&cmd_Search, "cmd_Search", "Searc&h", &DataForm::openSearch, options_.searchButton},
        {&cmd_New, "cmd_New", "&New", &DataForm::New, true},
        {&cmd_Edit, "cmd_Edit", "&Edit", &DataForm::Edit, true},
        {&cmd_Delete, "cmd_Delete", "&Delete", &DataForm::Delete, true},
        {&cmd_Close, "cmd_Close", "&Close", &DataForm::Close, true},
    };
    for (const Button& b : buttons) {
        if (!b.made)
            continue;
        *b.member = button(this, b.name, QString::fromLatin1(b.caption));
        connect(*b.member, &QPushButton::clicked, this, [this, action = b.action] { (this->*action)(); });
    }
    stb_Message = ui::make<QStatusBar>(this, "stb_Message");
    stb_Message->setSizeGripEnabled(false);
}

void DataForm::setFields(const QList<frame::Field>& fields) { fields_.append(fields); }

QWidget* DataForm::firstEntryWidget() const {
    // The field made first (the focus chain follows the order of making) that is entered.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        const frame::Field* f = fields_.fieldOf(w);
        if (f && f->entry())
            return w;
    }
    return nullptr;
}

db::Statement DataForm::baseStatement() const {
    return db::Statement(QStringLiteral("SELECT * FROM ") + options_.tableName);
}

// ---- loading ----------------------------------------------------------------------------------

void DataForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!ui::CenterOnFirstShow(this, activated_))
        return;
    orderFocusChain();
    for (qsizetype i = 1; i < focusOrder_.size(); ++i)
        QWidget::setTabOrder(focusOrder_[i - 1], focusOrder_[i]);
    firstActivation();
}

void DataForm::orderFocusChain() {
    if (!fieldsFrame_)
        return;
    // The window makes its fields after the pattern made the buttons and the list, and the
    // focus chain (the tab order, which Enter follows) is the order of making: the fields are
    // moved in front of the buttons, so Enter on the last field goes on to them. Each field is
    // put after the one before it, starting from the fields' frame (a tab stop only while the
    // chain is rearranged), since moving a widget forward is the move Qt performs reliably.
    QList<QWidget*> fields;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (fieldsFrame_->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !fields.contains(w))
            fields << w;
    const Qt::FocusPolicy framePolicy = fieldsFrame_->focusPolicy();
    fieldsFrame_->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = fieldsFrame_;
    for (QWidget* w : std::as_const(fields)) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    fieldsFrame_->setFocusPolicy(framePolicy);
}

void DataForm::firstActivation() {
    guarded(QStringLiteral("loading the records"), [this] {
        for (const Prerequisite& p : options_.prerequisites) {
            const int count =
                db::current().scalar(QStringLiteral("Select Count(*) As RecCount From %1").arg(p.table), {}, 0).toInt();
            if (count == 0) {
                ui::msgInformation(p.message);
                QMetaObject::invokeMethod(this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
                return;
            }
        }
        stb_Message->showMessage(options_.loadingText);
        QCoreApplication::processEvents();
        fillCombos();
        layerLoaded();
        browseNewest();
        loaded_ = true;
        layerOpened();
    });
}

bool DataForm::event(QEvent* e) {
    const bool fromMessageBox = ui::returnsFromMessageBox(this, e);
    if (e->type() == QEvent::WindowActivate && loaded_) {
        if (mode_ == ModeBrowse) {
            if (const std::optional<qint64> key = takeSearchAnswer())
                ShowKey(*key);
        }
        if (!fromMessageBox && cmd_New->isEnabled())
            cmd_New->setFocus();
    }
    return QWidget::event(e);
}

// ---- states -----------------------------------------------------------------------------------

void DataForm::SetButtonState(int mode) {
    mode_ = mode;
    const bool browse = mode == ModeBrowse;
    const bool any = anyRecord();
    cmd_New->setText(browse ? QStringLiteral("&New")
                            : (mode == ModeNew ? QStringLiteral("&Save") : QStringLiteral("&Update")));
    // An entry started can always be stored: Update needs only the right to edit.
    cmd_New->setEnabled(!browse || may(RightAddNew));
    cmd_Edit->setEnabled(browse && any && may(RightEdit));
    cmd_Delete->setEnabled(browse && any && may(RightDelete));
    cmd_Close->setText(browse ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
    cmd_Close->setEnabled(true);
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last, cmd_Search})
        if (b)
            b->setEnabled(browse && any);
    layerButtons(mode);
}

void DataForm::SetFieldState(int state) {
    switch (state) {
    case FieldsEntry:
    case FieldsBrowse:
        fields_.enable(state == FieldsEntry);
        enableFields(state == FieldsEntry);
        break;
    case FieldsClear:
        fields_.clear(keptOnClear_);
        clearRecord();
        break;
    }
    layerFields(state);
}

void DataForm::showCounter() {
    stb_Message->showMessage(options_.counterText.arg(nav_.position).arg(nav_.recordCount));
}

void DataForm::ShowRecord() {
    SetFieldState(FieldsClear);
    showCounter();
    const db::RecordSet record = nav_.recordSet.clone();
    if (record.isEmpty())
        return;
    fields_.show(record);
    layerShow(record);
}

void DataForm::navigate(Move move) {
    nav_.base = baseStatement();
    NavigateRecords(nav_, move);
}

void DataForm::navigateTo(qint64 key) {
    nav_.base = baseStatement();
    NavigateToKey(nav_, key);
}

void DataForm::browseNewest() {
    navigate(Move::Newest);
    SetButtonState(ModeBrowse);
    SetFieldState(FieldsBrowse);
    ShowRecord();
    layerBrowsing();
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
    guarded(QStringLiteral("reading the record"), [&] {
        navigate(move);
        ShowRecord();
        layerRecordShown();
    });
}

void DataForm::ShowKey(qint64 key) {
    if (mode_ != ModeBrowse)
        return;
    guarded(QStringLiteral("reading the record"), [&] {
        navigateTo(key);
        ShowRecord();
        layerRecordShown();
    });
}

// ---- New, Edit, save ----------------------------------------------------------------------------

void DataForm::New() {
    if (mode_ != ModeBrowse) {
        save();
        return;
    }
    guarded(QStringLiteral("starting a new record"), [this] {
        SetButtonState(ModeNew);
        SetFieldState(FieldsEntry);
        SetFieldState(FieldsClear);
        stb_Message->showMessage(options_.newCounterText.arg(nav_.recordCount + 1));
        takeCodes(db::current());
        layerStartNew();
        if (QWidget* w = firstField())
            w->setFocus();
    });
}

void DataForm::Edit() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."), options_.noRecordTitle);
        return;
    }
    // The right and the record's lock are asked again here: a button state is no proof of them.
    if (!may(RightEdit) || layerRecordLocked())
        return;
    if (refuseEdit())
        return;
    const Question& q = options_.editQuestion;
    if (!ui::msgQuestion(q.text, q.title, this, q.icon, q.preset))
        return;
    SetButtonState(ModeEdit);
    SetFieldState(FieldsEntry);
    layerStartEdit();
    if (QWidget* w = firstField())
        w->setFocus();
}

void DataForm::takeCodes(db::Connection& c) {
    for (const frame::Field& f : fields_.fields()) {
        if (!f.code)
            continue;
        const QVariant max = c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(f.column, options_.tableName));
        frame::FieldTable::setValue(f, max.isNull() ? 1 : max.toLongLong() + 1);
    }
}

bool DataForm::layerSaveCheck() {
    // The unique values are counted inside the save's transaction.
    return validateFirst() && fields_.checkRequired() && validate();
}

qint64 DataForm::insertRecord(db::Connection& c) {
    const db::Statement s = fields_.insertStatement(options_.tableName, options_.audit, c);
    return c.insertReturningId(s.sql, s.params, options_.keyColumn);
}

void DataForm::updateRecord(db::Connection& c, qint64 key) {
    const db::Statement s = fields_.updateStatement(options_.tableName, options_.keyColumn, key, options_.audit, c);
    c.execute(s.sql, s.params);
}

void DataForm::deleteRecord(db::Connection& c, qint64 key) {
    c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(options_.tableName, options_.keyColumn), {key});
}

qint64 DataForm::layerWrite(db::Connection& c, bool adding) {
    if (!adding) {
        updateRecord(c, nav_.currentKey);
        return nav_.currentKey;
    }
    // The code shown since New was a proposal: the one stored is taken here, under the lock.
    takeCodes(c);
    const qint64 key = insertRecord(c);
    afterInsert(c, key);
    return key;
}

bool DataForm::stillExists(db::Connection& c, qint64 key) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(options_.tableName, options_.keyColumn),
                    {key}, 0)
               .toInt() > 0;
}

void DataForm::save() {
    const bool adding = mode_ == ModeNew;
    // The right is asked again at the write: a button state is no proof of it.
    if (!may(adding ? RightAddNew : RightEdit) || (!adding && layerRecordLocked()))
        return;
    guarded(adding ? QStringLiteral("saving the record") : QStringLiteral("updating the record"), [&] {
        if (!layerSaveCheck())
            return;
        qint64 key = 0;
        const frame::Field* repeated = nullptr;
        const auto write = [&] {
            formcycle::MainWindowBusy busy;
            db::Connection& c = db::current();
            db::Transaction tx(c);
            if (!adding && !stillExists(c, nav_.currentKey))
                return false;
            // Two workstations saving one title, or taking the next code, at the same moment:
            // the second waits here until the first has committed, then sees what it stored.
            if (fields_.hasUniqueOrCode())
                frame::LockUniqueValuesAndCodes(c, options_.tableName);
            repeated = fields_.firstRepeated(c, options_.tableName, options_.keyColumn, adding ? 0 : nav_.currentKey);
            if (repeated)
                return false;
            key = layerWrite(c, adding);
            tx.commit();
            return true;
        };
        bool written = false;
        try {
            written = write();
        } catch (const db::DbError& e) {
            // The guard rolled back; a number another workstation stored meanwhile is taken again.
            if (!adding || !retryOnDuplicate() || !e.isUniqueViolation())
                throw;
            written = write();
        }
        if (repeated) {
            // Refused after the transaction ended, so no other workstation waits on the message.
            frame::FieldTable::refuseRepeated(*repeated, options_.duplicateTitle);
            return;
        }
        if (!written) {
            // Another workstation deleted the record meanwhile: nothing is written.
            ui::msgInformation(QStringLiteral("This Record No Longer Exists."));
            browseNewest();
            return;
        }
        // The record just written, by its key: never another workstation's newer one.
        navigateTo(key);
        SetButtonState(ModeBrowse);
        SetFieldState(FieldsBrowse);
        ShowRecord();
        layerBrowsing();
        layerSaved(adding);
    });
}

// ---- Delete, Cancel, Close ----------------------------------------------------------------------

void DataForm::Delete() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."), options_.noRecordTitle);
        return;
    }
    if (!may(RightDelete) || layerRecordLocked())
        return;
    const qint64 key = nav_.currentKey;
    guarded(QStringLiteral("deleting the record"), [&] {
        if (options_.checkReferences && CheckReferences(options_.tableName, options_.keyColumn, key))
            return;
        if (refuseDelete(key))
            return;
        if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Delete this Record..."),
                             QStringLiteral("Delete Confirmation"), this, ui::MessageIcon::Critical,
                             ui::MessageAnswer::No))
            return;
        bool existed = true;
        {
            formcycle::MainWindowBusy busy;
            db::Connection& c = db::current();
            db::Transaction tx(c);
            existed = stillExists(c, key);
            if (existed) {
                layerDeleteAt(c, key);
                tx.commit();
            }
        }
        if (!existed) {
            // Another workstation deleted it meanwhile.
            ui::msgInformation(QStringLiteral("This Record No Longer Exists."));
            browseNewest();
            return;
        }
        navigate(MoveAfterDelete(key, nav_.lowestKey, nav_.highestKey));
        SetButtonState(ModeBrowse);
        ShowRecord();
        layerBrowsing();
    });
}

bool DataForm::refuseWhenUsed(const QString& table, const QString& column, qint64 key, const QString& message) {
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, column);
    if (db::current().scalar(sql, {key}, 0).toInt() == 0)
        return false;
    ui::msgCritical(message, QStringLiteral("Delete Confirmation"), this);
    return true;
}

void DataForm::Close() {
    if (mode_ == ModeBrowse) {
        ui::closeChildWindow(this);
        return;
    }
    const Question& q = options_.cancelQuestion;
    if (!ui::msgQuestion(q.text, q.title, this, q.icon, q.preset))
        return;
    if (options_.cancelShowsNewest) {
        guarded(QStringLiteral("cancelling"), [this] {
            if (options_.cancelReloadsCombos) {
                stb_Message->showMessage(options_.loadingText);
                QCoreApplication::processEvents();
                fillCombos();
            }
            browseNewest();
            layerCancelled();
        });
        return;
    }
    // Back to the record shown before New or Edit, as it is stored.
    SetButtonState(ModeBrowse);
    SetFieldState(FieldsBrowse);
    ShowRecord();
    layerBrowsing();
    cmd_New->setFocus();
}

void DataForm::closeEvent(QCloseEvent* event) {
    if (mode_ != ModeBrowse) {
        ui::msgInformation(QStringLiteral("Current Entry Must be Save or Cancel ? "), options_.openEntryTitle);
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
