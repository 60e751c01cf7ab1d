#include "frame/DocumentForm.h"

#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

using formcycle::conn;
using formcycle::MainWindowBusy;
using formcycle::makeButton;

const QString kAllRights = QStringLiteral("ALLOWED, ADD NEW, EDIT, DELETE, PRINT");
const QString kSavingValidation = QStringLiteral("Saving Validation");
const QString kDateMissing = QStringLiteral("Date Missing");

QString prerequisiteMessage(const QString& table) {
    static const QHash<QString, QString> messages{
        {QStringLiteral("sessioninfo"),
         QStringLiteral("No Accounting Session is Strarted. Please First Strart A New Session.")},
        {QStringLiteral("dailybalances"),
         QStringLiteral("No Accounting Date is Strarted. Please First Strart A New Date.")},
        {QStringLiteral("gen_businessunitsinfo"),
         QStringLiteral("No Business Unit is Defined. Please First Make At least one Business Unit.")},
        {QStringLiteral("gen_storeinfo"),
         QStringLiteral("No Store is Defined. Please First Make At least one Store.")},
        {QStringLiteral("gen_partiesinfo"),
         QStringLiteral("No Party is Defined. Please First Make At least One Party.")},
        {QStringLiteral("accounts"),
         QStringLiteral("No Account No is  Defined. Please First Make At least One Account.")},
        {QStringLiteral("employees"),
         QStringLiteral("No Salesman is Defined. Please First Make At least One Salesman.")},
        {QStringLiteral("gen_productsinfo"),
         QStringLiteral("No Product is Defined. Please First Make At least One Product.")},
    };
    return messages.value(table.toLower());
}

// A stable 32-bit code of a name (the same on every workstation and run).
qint32 nameCode(const QString& name) {
    quint32 h = 2166136261u;
    for (const char ch : name.toLower().toUtf8()) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return static_cast<qint32>(h);
}

} // namespace

void LockDocumentNumbers(db::Connection& c, const QString& table, const QString& kind, qint64 sessionId) {
    if (c.engine() == db::Engine::PostgreSQL) {
        // Held until the transaction ends; other savers of the kind and session wait here.
        c.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS INTEGER), CAST(? AS INTEGER))"),
                 {nameCode(table + QLatin1Char('/') + kind), static_cast<qint32>(sessionId)});
    } else {
        // A write that changes nothing still takes the database's write lock for the rest of the
        // transaction, so the highest number is read by one writer at a time.
        c.execute(QStringLiteral("UPDATE %1 SET SessionID = SessionID WHERE 1 = 0").arg(table));
    }
}

DocumentForm::DocumentForm(const Options& options, QWidget* parent)
    : QWidget(parent), options_(options) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // Header: number with Go, session, date, then the window's own fields.
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("fra_Header"));
    header->setFrameShape(QFrame::StyledPanel);
    ui::KeepDisabledFieldsReadable(header);
    headerLayout_ = new QFormLayout(header);
    auto* numberRow = new QHBoxLayout();
    txt_Code = new QLineEdit(options_.numberPrefix, header);
    txt_Code->setObjectName(QStringLiteral("txt_Code"));
    txt_Code->setVisible(false);
    txt_VNo = new QLineEdit(header);
    txt_VNo->setObjectName(QStringLiteral("txt_VNo"));
    txt_VNo->setProperty("numeric", true);
    cmd_GO = makeButton(header, "cmd_GO", QStringLiteral("&Go"));
    numberRow->addWidget(txt_Code);
    numberRow->addWidget(txt_VNo, 1);
    numberRow->addWidget(cmd_GO);
    headerLayout_->addRow(QStringLiteral("V.No."), numberRow);
    dbc_Session = new ui::DataCombo(header);
    dbc_Session->setObjectName(QStringLiteral("dbc_Session"));
    headerLayout_->addRow(QStringLiteral("Session"), dbc_Session);
    dtp_Date = new ui::DateBox(header);
    dtp_Date->setObjectName(QStringLiteral("dtp_Date"));
    headerLayout_->addRow(QStringLiteral("Date"), dtp_Date);
    layout->addWidget(header);

    if (options_.hasLines) {
        entryFrame_ = new QFrame(this);
        entryFrame_->setObjectName(QStringLiteral("fra_Entry"));
        ui::KeepDisabledFieldsReadable(entryFrame_);
        entryLayout_ = new QHBoxLayout(entryFrame_);
        entryLayout_->setContentsMargins(0, 0, 0, 0);
        cmd_AddEntry = makeButton(entryFrame_, "cmd_AddEntry", QStringLiteral("&Add "));
        cmd_ClearEntry = makeButton(entryFrame_, "cmd_ClearEntry", QStringLiteral("Clea&r "));
        entryLayout_->addStretch(0);
        entryLayout_->addWidget(cmd_AddEntry);
        entryLayout_->addWidget(cmd_ClearEntry);
        layout->addWidget(entryFrame_);
        Grid = new ui::FlexGrid(this);
        Grid->setObjectName(QStringLiteral("Grid"));
        Grid->setWordWrap(true);
        layout->addWidget(Grid, 1);
        connect(cmd_AddEntry, &QPushButton::clicked, this, &DocumentForm::AddEntry);
        connect(cmd_ClearEntry, &QPushButton::clicked, this, &DocumentForm::ClearEntry);
        connect(Grid, &QTableWidget::cellDoubleClicked, this,
                [this](int row, int) { gridDoubleClicked(row + 1); });
    }

    auto* printRow = new QHBoxLayout();
    Cbo_PrintStyle = new QComboBox(this);
    Cbo_PrintStyle->setObjectName(QStringLiteral("Cbo_PrintStyle"));
    chk_AutoPrint = new QCheckBox(QStringLiteral("Auto Print"), this);
    chk_AutoPrint->setObjectName(QStringLiteral("chk_AutoPrint"));
    printRow->addWidget(Cbo_PrintStyle);
    printRow->addWidget(chk_AutoPrint);
    printRow->addStretch(1);
    layout->addLayout(printRow);

    auto* buttons = new QHBoxLayout();
    cmd_First = makeButton(this, "cmd_First", QStringLiteral("|<"));
    cmd_Previous = makeButton(this, "cmd_Previous", QStringLiteral("<"));
    cmd_Next = makeButton(this, "cmd_Next", QStringLiteral(">"));
    cmd_Last = makeButton(this, "cmd_Last", QStringLiteral(">|"));
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last})
        buttons->addWidget(b);
    buttons->addStretch(1);
    cmd_Search = makeButton(this, "cmd_Search", QStringLiteral("Searc&h"));
    cmd_Print = makeButton(this, "cmd_Print", QStringLiteral("&Print"));
    cmd_New = makeButton(this, "cmd_New", QStringLiteral("&New"));
    cmd_Edit = makeButton(this, "cmd_Edit", QStringLiteral("&Edit"));
    cmd_Delete = makeButton(this, "cmd_Delete", QStringLiteral("&Delete"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    for (QPushButton* b : {cmd_Search, cmd_Print, cmd_New, cmd_Edit, cmd_Delete, cmd_Close})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    stb_Message = new QStatusBar(this);
    stb_Message->setObjectName(QStringLiteral("stb_Message"));
    stb_Message->setSizeGripEnabled(false);
    layout->addWidget(stb_Message);

    connect(cmd_New, &QPushButton::clicked, this, &DocumentForm::New);
    connect(cmd_Edit, &QPushButton::clicked, this, &DocumentForm::Edit);
    connect(cmd_Delete, &QPushButton::clicked, this, &DocumentForm::Delete);
    connect(cmd_Close, &QPushButton::clicked, this, &DocumentForm::Close);
    connect(cmd_GO, &QPushButton::clicked, this, &DocumentForm::Go);
    connect(cmd_Print, &QPushButton::clicked, this, &DocumentForm::Print);
    connect(cmd_Search, &QPushButton::clicked, this, [this] { openSearch(); });
    connect(cmd_First, &QPushButton::clicked, this, &DocumentForm::MoveFirst);
    connect(cmd_Previous, &QPushButton::clicked, this, &DocumentForm::MovePrevious);
    connect(cmd_Next, &QPushButton::clicked, this, &DocumentForm::MoveNext);
    connect(cmd_Last, &QPushButton::clicked, this, &DocumentForm::MoveLast);

    nav_.tableName = options_.tableName;
    nav_.keyColumn = options_.keyColumn;
    rights_ = options_.menuKey.isEmpty()
                  ? kAllRights
                  : GetFormRights(options_.menuKey, login::LoginManager::instance().UserCode());
    ui::KeyboardRules::install(this);
}

DocumentForm::~DocumentForm() = default;

QString DocumentForm::cleanText(const QString& text) {
    return formcycle::cleanText(text);
}

qint64 DocumentForm::number() const {
    bool ok = false;
    const qint64 n = txt_VNo->text().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString DocumentForm::defaultRemarks() const { return options_.remarksPrefix + txt_VNo->text().trimmed(); }

qint64 DocumentForm::sessionId() const { return dbc_Session->boundId(); }

DocumentPosting* DocumentForm::posting() {
    if (!posting_)
        posting_ = createPosting();
    return posting_.get();
}

void DocumentForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    if (Grid) {
        ui::SetGridColumns(Grid, gridLayout());
        Grid->horizontalHeader()->setMinimumHeight(qRound(Grid->horizontalHeader()->sizeHint().height() * 1.3));
    }
    ui::CenterForm(this, ui::mainWindow());
    firstActivation();
}

bool DocumentForm::event(QEvent* e) {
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

void DocumentForm::firstActivation() {
    try {
        for (const QString& table : options_.prerequisites) {
            const int count =
                conn().scalar(QStringLiteral("Select Count(*) As RecCount From %1").arg(table), {}, 0).toInt();
            if (count == 0) {
                ui::msgInformation(prerequisiteMessage(table));
                QMetaObject::invokeMethod(this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
                return;
            }
        }
        stb_Message->showMessage(QStringLiteral("Please wait while loading Products Information"));
        QCoreApplication::processEvents();
        // FillCombo: print styles, auto print, the current session, then the window's combos.
        Cbo_PrintStyle->clear();
        Cbo_PrintStyle->addItems(options_.printStyles);
        Cbo_PrintStyle->setCurrentIndex(qBound(0, options_.printStyleStart, Cbo_PrintStyle->count() - 1));
        chk_AutoPrint->setChecked(options_.autoPrintDefault);
        dbc_Session->fill(conn(),
                          QStringLiteral("SELECT  SessionID, SessionTitle FROM  SessionInfo WHERE "
                                         "(CurrentSession = 1) ORDER BY SessionID DESC "),
                          {}, QStringLiteral("SessionTitle"), QStringLiteral("SessionID"));
        if (dbc_Session->count() > 0)
            dbc_Session->setCurrentIndex(0);
        fillCombos();
        navigate(NavNewest);
        SetFieldState(FieldsBrowse);
        SetButtonState(ModeBrowse);
        ShowRecord();
        placeGrid();
        loaded_ = true;
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading the documents"), e);
    }
}

void DocumentForm::navigate(qint64 move) {
    nav_.baseStatement = baseStatement(sessionId());
    NavigateRecords(nav_, move);
}

void DocumentForm::SetButtonState(int mode) {
    mode_ = mode;
    const bool browse = mode == ModeBrowse;
    const bool any = nav_.recordCount > 0;
    const auto may = [this](const char* word) { return rights_.contains(QLatin1String(word)); };
    cmd_New->setText(browse ? QStringLiteral("&New")
                            : (mode == ModeNew ? QStringLiteral("&Save") : QStringLiteral("&Update")));
    cmd_New->setEnabled(mode == ModeEdit || may("ADD NEW"));
    cmd_Edit->setEnabled(browse && any && may("EDIT"));
    cmd_Delete->setEnabled(browse && any && may("DELETE"));
    cmd_Close->setText(browse ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
    cmd_Close->setEnabled(true);
    for (QPushButton* b : {cmd_First, cmd_Previous, cmd_Next, cmd_Last, cmd_Search})
        b->setEnabled(browse && any);
    cmd_Print->setEnabled(browse && !nav_.recordSet.isEmpty() && may("PRINT"));
    chk_AutoPrint->setEnabled(browse);
}

void DocumentForm::SetFieldState(int state) {
    switch (state) {
    case FieldsEntry:
        enableFields(true);
        dtp_Date->setEnabled(true);
        dbc_Session->setEnabled(false); // a document keeps the session it was started in
        txt_VNo->setEnabled(false);
        cmd_GO->setEnabled(false);
        Cbo_PrintStyle->setEnabled(false);
        enableEntry(true);
        if (cmd_AddEntry) {
            cmd_AddEntry->setEnabled(true);
            cmd_ClearEntry->setEnabled(true);
        }
        break;
    case FieldsBrowse:
        enableFields(false);
        dtp_Date->setEnabled(false);
        dbc_Session->setEnabled(true);
        txt_VNo->setEnabled(true);
        cmd_GO->setEnabled(true);
        Cbo_PrintStyle->setEnabled(true);
        enableEntry(false);
        if (cmd_AddEntry) {
            cmd_AddEntry->setEnabled(false);
            cmd_ClearEntry->setEnabled(false);
        }
        break;
    case FieldsClear:
        clearFields();
        clearEntry();
        txt_VNo->clear();
        dtp_Date->setDate(gDailyDate);
        if (Grid)
            Grid->setRows(1);
        if (options_.printStyleAfterClear >= 0 && options_.printStyleAfterClear < Cbo_PrintStyle->count())
            Cbo_PrintStyle->setCurrentIndex(options_.printStyleAfterClear);
        break;
    }
}

void DocumentForm::ShowRecord() {
    SetFieldState(FieldsClear);
    stb_Message->showMessage(QStringLiteral("Record:%1/%2")
                                 .arg(static_cast<qint64>(nav_.position))
                                 .arg(static_cast<qint64>(nav_.recordCount)));
    db::RecordSet record = nav_.recordSet.clone();
    if (record.isEmpty())
        return;
    if (!options_.dateColumn.isEmpty())
        dtp_Date->setDate(record.date(options_.dateColumn));
    showFields(record);
    loadLines(nav_.currentKey);
    recomputeTotals();

    if (mode_ != ModeBrowse)
        return;
    // The edit lock: the first rule that matches decides.
    bool mayEdit = rights_.contains(QLatin1String("EDIT"));
    bool mayDelete = rights_.contains(QLatin1String("DELETE"));
    if (!options_.readOnlyColumn.isEmpty() && record.flag(options_.readOnlyColumn)) {
        mayEdit = mayDelete = false;
    } else if (!gModifyBackDateVouchers && !options_.dateColumn.isEmpty() &&
               record.date(options_.dateColumn) != gDailyDate) {
        mayEdit = mayDelete = false;
    }
    cmd_Edit->setEnabled(mayEdit);
    cmd_Delete->setEnabled(mayDelete);
}

void DocumentForm::placeGrid() {
    // While browsing the grid takes the line-entry row's place; while entering it sits below it.
    const bool browse = mode_ == ModeBrowse;
    if (entryFrame_)
        entryFrame_->setVisible(!browse);
    if (Grid && Grid->rows() >= (browse ? options_.browseRows : options_.entryRows)) {
        Grid->scrollToBottom();
    }
}

void DocumentForm::ShowKey(qint64 key) {
    if (mode_ != ModeBrowse)
        return;
    try {
        navigate(key);
        ShowRecord();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the document"), e);
    }
}

void DocumentForm::MoveFirst() { ShowKey(NavFirst); }
void DocumentForm::MovePrevious() { ShowKey(NavPrevious); }
void DocumentForm::MoveNext() { ShowKey(NavNext); }
void DocumentForm::MoveLast() { ShowKey(NavLast); }

void DocumentForm::Go() {
    if (mode_ != ModeBrowse)
        return;
    const qint64 n = number();
    if (n <= 0) {
        ui::msgInformation(QStringLiteral("Invalid Voucher No..."));
        txt_VNo->setFocus();
        return;
    }
    try {
        const qint64 key = findNumber(conn(), sessionId(), n);
        if (key == 0) {
            ui::msgInformation(QStringLiteral("Sorry.. Voucher No Not Found..."));
            txt_VNo->setFocus();
            return;
        }
        navigate(key);
        ShowRecord();
        cmd_New->setFocus();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("finding the document"), e);
    }
}

void DocumentForm::Print() {
    std::optional<report::PrintJob> job = printJob();
    if (!job)
        return;
    cmd_Print->setEnabled(false);
    job->rights = rights_;
    job->disable << cmd_Print << chk_AutoPrint;
    if (!job->parent)
        job->parent = this;
    report::RunPrintRoutine(*job);
    cmd_Print->setEnabled(mode_ == ModeBrowse && !nav_.recordSet.isEmpty() &&
                          rights_.contains(QLatin1String("PRINT")));
}

void DocumentForm::New() {
    if (mode_ != ModeBrowse) {
        save();
        return;
    }
    try {
        SetButtonState(ModeNew);
        SetFieldState(FieldsEntry);
        SetFieldState(FieldsClear);
        dbc_Session->setBoundText(QString::number(gCurrentSessionID));
        txt_Code->setText(options_.numberPrefix);
        // A proposal: the save takes the number again inside its transaction.
        txt_VNo->setText(QString::number(nextNumber(conn(), gCurrentSessionID)));
        const qint64 next = static_cast<qint64>(nav_.recordCount) + 1;
        stb_Message->showMessage(QStringLiteral("Record:%1/%1").arg(next));
        dtp_Date->setDate(options_.newOnToday ? QDate::currentDate() : gDailyDate);
        startNew();
        placeGrid();
        if (QWidget* f = firstField())
            f->setFocus();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("starting a new document"), e);
    }
}

void DocumentForm::Edit() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."), QStringLiteral("Edit Validation"));
        return;
    }
    if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Edit this Record..."), QString(), this,
                         ui::MessageIcon::Information))
        return;
    SetButtonState(ModeEdit);
    SetFieldState(FieldsEntry);
    clearEntry();
    placeGrid();
    if (QWidget* f = firstField())
        f->setFocus();
}

bool DocumentForm::saveCheck() {
    const auto refuse = [](const QString& text, const QString& title, QWidget* focus) {
        ui::msgInformation(text, title);
        if (focus && focus->isEnabled())
            focus->setFocus();
        return false;
    };
    if (!dbc_Session->hasChoice())
        return refuse(QStringLiteral("Please Select The Session"), kSavingValidation, dbc_Session);
    if (!validate())
        return false;
    const QDate date = dtp_Date->date();
    if (options_.dateLimit == DateUpToSessionEnd && date > gSessionTo)
        return refuse(QStringLiteral("Entry Date Can't Greater then Current Session End Date..."), kDateMissing,
                      dtp_Date);
    if (options_.dateLimit == DateUpToDailyDate && date > gDailyDate)
        return refuse(QStringLiteral("Entry Date Can't Greater then Current Date..."), kDateMissing, dtp_Date);
    if (date < gSessionFrom)
        return refuse(QStringLiteral("Entry Date Can't Less Than Current Session Start Date..."), kDateMissing,
                      dtp_Date);
    if (number() <= 0)
        return refuse(QStringLiteral("Invalid or Missing V.No."), kSavingValidation, txt_VNo);
    if (Grid && Grid->rows() < 2)
        return refuse(QStringLiteral("Sorry, Empty Detail Of Voucher Not Allowed...."), kSavingValidation,
                      firstEntryField());
    return true;
}

void DocumentForm::save() {
    const bool adding = mode_ == ModeNew;
    try {
        if (!saveCheck())
            return;
        {
            MainWindowBusy busy;
            db::Transaction tx(conn());
            qint64 key = nav_.currentKey;
            if (adding) {
                // Taken again under the numbering lock: the number stored is never one another
                // workstation stored meanwhile.
                LockDocumentNumbers(conn(), options_.tableName, options_.numberPrefix + options_.remarksPrefix,
                                    sessionId());
                txt_VNo->setText(QString::number(nextNumber(conn(), sessionId())));
                key = insertDocument(conn(), number());
            } else {
                const int exists =
                    conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                      .arg(options_.tableName, options_.keyColumn),
                                  {key}, 0)
                        .toInt();
                if (exists == 0) {
                    tx.rollback();
                    ui::msgInformation(QStringLiteral("This Record No Longer Exists."));
                    SetButtonState(ModeBrowse);
                    SetFieldState(FieldsBrowse);
                    navigate(NavNewest);
                    SetButtonState(ModeBrowse);
                    ShowRecord();
                    placeGrid();
                    return;
                }
                updateDocument(conn(), key);
                deleteLines(conn(), key);
            }
            insertLines(conn(), key);
            if (DocumentPosting* p = posting()) {
                const bool posted = adding ? p->AddVoucher(conn(), key) : p->UpdateVoucher(conn(), key);
                if (!posted) {
                    tx.rollback();
                    ui::msgCritical(adding ? QStringLiteral("Error Found Posting %1 Account Voucher Transaction....")
                                                 .arg(options_.postingAddKind)
                                           : QStringLiteral("Error Found Updating %1 Account Voucher Transaction....")
                                                 .arg(options_.postingUpdateKind));
                    return;
                }
            }
            tx.commit();
        }
        if (adding)
            navigate(NavNewest);
        else
            nav_.recordSet.requery();
        SetButtonState(ModeBrowse);
        SetFieldState(FieldsBrowse);
        ShowRecord();
        placeGrid();
        // Printing right after a save needs the right to print.
        if (chk_AutoPrint->isChecked() && (adding || options_.printAfterUpdate) &&
            rights_.contains(QLatin1String("PRINT")))
            Print();
    } catch (const std::exception& e) {
        formcycle::reportError(adding ? QStringLiteral("saving the document") : QStringLiteral("updating the document"),
                               e);
    }
}

void DocumentForm::Delete() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."), QStringLiteral("Edit Validation"));
        return;
    }
    const qint64 key = nav_.currentKey;
    try {
        if (refuseDelete(key))
            return;
        if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Delete this Record..."),
                             QStringLiteral("Delete Confirmation"), this, ui::MessageIcon::Critical,
                             ui::MessageAnswer::No))
            return;
        {
            MainWindowBusy busy;
            db::Transaction tx(conn());
            if (DocumentPosting* p = posting(); p && !p->DeleteVoucher(conn(), key)) {
                tx.rollback();
                ui::msgCritical(
                    QStringLiteral("Can't Delte %1 Related Account Voucher...").arg(options_.postingDeleteKind));
                return;
            }
            deleteLines(conn(), key);
            deleteDocument(conn(), key);
            tx.commit();
        }
        navigate(formcycle::moveAfterDelete(key, nav_.lowestKey, nav_.highestKey));
        SetButtonState(ModeBrowse);
        ShowRecord();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("deleting the document"), e);
    }
}

void DocumentForm::Close() {
    if (mode_ == ModeBrowse) {
        ui::closeChildWindow(this);
        return;
    }
    if (!ui::msgQuestion(QStringLiteral("Cancel the Current Voucher???"), QStringLiteral("Voucher Cancellation"), this,
                         ui::MessageIcon::Question, ui::MessageAnswer::No))
        return;
    SetButtonState(ModeBrowse);
    SetFieldState(FieldsBrowse);
    ShowRecord();
    placeGrid();
    cmd_New->setFocus();
}

void DocumentForm::closeEvent(QCloseEvent* event) {
    if (mode_ != ModeBrowse) {
        ui::msgInformation(QStringLiteral("Current Entry Must be Save or Cancel ? "));
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void DocumentForm::AddEntry() {
    if (!Grid || mode_ == ModeBrowse)
        return;
    if (!checkLine())
        return;
    appendLine();
    if (Grid->rows() > 14) {
        Grid->scrollToBottom();
    }
    recomputeTotals();
    ClearEntry();
}

void DocumentForm::ClearEntry() {
    clearEntry();
    if (QWidget* f = firstEntryField())
        f->setFocus();
}

void DocumentForm::gridDoubleClicked(int row) {
    if (mode_ == ModeBrowse)
        return;
    if (!entryEmpty()) {
        ui::msgInformation(QStringLiteral("First Clear the above entry...."));
        return;
    }
    if (row < 1 || row >= Grid->rows())
        return;
    lineToEntry(row);
    if (Grid->rows() <= 2)
        Grid->setRows(1);
    else
        Grid->removeItem(row);
    recomputeTotals();
    if (QWidget* f = firstEntryField())
        f->setFocus();
}
