/*
 * Shows the chart of accounts as a tree beside the fields of one account, and adds, edits and
 * deletes accounts. nav_ holds the record shown and its place in the browse set, the accounts that
 * are not discontinued; choosing a tree node moves nav_, and ShowRecord copies it to the fields.
 * mode_ decides what the shared buttons do and blocks the tree during entry. Saving and deleting
 * check first, write in one transaction, then move nav_, set the buttons, show the record and
 * rebuild the tree. That order matters, because the buttons depend on the count in nav_ and
 * ShowRecord then narrows them for the account shown.
 */
#include "ledger/frm_HirearichalChartofAccounts.h"

#include "frame/FormCycle.h"
#include "frame/LookupCatalogue.h"
#include "frame/SessionHold.h"
#include "frame/Settings.h"
#include "frame/StoredRecord.h"
#include "frame/WindowDress.h"
#include "frame/WindowKeys.h"
#include "ledger/AccountReferences.h"
#include "ledger/ChartOfAccountsReport.h"
#include "ledger/Lookups.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

using formcycle::conn;

// Discontinued accounts are left out here but still have tree nodes, which is why onNodeChosen
// treats them apart.
const QString kBrowseStatement =
    QStringLiteral(" SELECT *From   Accounts WHERE (Accounts.Discontinue=0) ");
const QString kSaveValidation = QStringLiteral("Save Validation");
const QString kRepetition = QStringLiteral("Repetation Discouraged");
const QString kAccountNoExists = QStringLiteral("Account No Already Exists");
const QString kDeleteTitle = QStringLiteral("Delete Confirmation");
const QString kEditTitle = QStringLiteral("Edit Confirmation");
constexpr int kKeyRole = Qt::UserRole;

// The account number a tree node stands for (its key is "<kind>:<number>").
QString nodeNumber(const QTreeWidgetItem* node) {
    // "D:101005" gives "101005". A key without a colon comes back whole, since indexOf gives -1
    // and the cut starts at 0.
    const QString key = node->data(0, kKeyRole).toString();
    return key.mid(key.indexOf(QLatin1Char(':')) + 1);
}

QString nodeText(const db::RecordSet& r) {
    return r.text(QStringLiteral("AccountNo")) + QStringLiteral(" - ") +
           r.text(QStringLiteral("AccountTitle"));
}

// Case and surrounding spaces do not count, so "detail " is a Detail account as well. Anything
// else, an empty nature included, is treated as a heading.
bool isDetail(const QString& nature) {
    return nature.trimmed().compare(QLatin1String("Detail"), Qt::CaseInsensitive) == 0;
}

} // namespace

frm_HirearichalChartofAccounts::frm_HirearichalChartofAccounts(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_HirearichalChartofAccounts"));
    setWindowTitle(QStringLiteral(" CHART OF ACCOUNTS"));
    // The window deletes itself once closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* outer = new QVBoxLayout(this);
    lbl_Caption = frame::makeCaptionLabel(this, QStringLiteral("CHART OF ACCOUNTS"));
    lbl_Caption->setAlignment(Qt::AlignCenter);
    outer->addWidget(lbl_Caption);

    auto* body = new QHBoxLayout();
    TV = ui::make<QTreeWidget>(this, "TV");
    TV->setHeaderHidden(true);
    TV->setColumnCount(1);
    TV->setMinimumWidth(360);
    body->addWidget(TV, 1);

    auto* right = new QVBoxLayout();
    auto* fields = ui::make<QFrame>(this, "fra_Fields");
    fields->setFrameShape(QFrame::StyledPanel);
    auto* form = new QFormLayout(fields);
    txt_AccountNo = ui::make<QLineEdit>(fields, "txt_AccountNo");
    // Together with the check for fewer than six in ValidateAccountFields this makes the number
    // exactly six digits; the pattern accepts shorter text so that it can be typed.
    txt_AccountNo->setMaxLength(6);
    // Six digits at most, typed or pasted.
    txt_AccountNo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), txt_AccountNo));
    txt_Title = ui::make<QLineEdit>(fields, "txt_Title");
    txt_Title->setMaxLength(100);
    Cbo_Type = ui::make<QComboBox>(fields, "Cbo_Type");
    Cbo_Type->setEditable(true); // shows any stored type
    Cbo_Type->addItems({QStringLiteral("CAPITAL"), QStringLiteral("LIABILITIES"),
                        QStringLiteral("ASSESTS"), QStringLiteral("REVENUES"),
                        QStringLiteral("EXPENSES")});
    Cbo_Type->setCurrentIndex(-1);
    Cbo_Nature = ui::make<QComboBox>(fields, "Cbo_Nature");
    Cbo_Nature->setEditable(true);
    Cbo_Nature->addItems({QStringLiteral("General"), QStringLiteral("Detail")});
    Cbo_Nature->setCurrentIndex(-1);
    dbc_Parent = ui::make<ui::DataCombo>(fields, "dbc_Parent");
    txt_Remarks = ui::make<QLineEdit>(fields, "txt_Remarks");
    txt_Remarks->setMaxLength(100);
    chk_Discontinoue =
        ui::make<QCheckBox>(fields, "chk_Discontinoue", QStringLiteral("Discontinue"));
    form->addRow(QStringLiteral("Account No :"), txt_AccountNo);
    form->addRow(QStringLiteral("Account Title :"), txt_Title);
    form->addRow(QStringLiteral("Account Type :"), Cbo_Type);
    form->addRow(QStringLiteral("Account Nature :"), Cbo_Nature);
    form->addRow(QStringLiteral("Parent Account :"), dbc_Parent);
    form->addRow(QStringLiteral("Remakrs :"), txt_Remarks);
    form->addRow(QString(), chk_Discontinoue);
    right->addWidget(fields);

    auto* buttons = new QHBoxLayout();
    cmd_New = formcycle::makeButton(this, "cmd_New", QStringLiteral("&New"));
    cmd_Edit = formcycle::makeButton(this, "cmd_Edit", QStringLiteral("&Edit"));
    cmd_Delete = formcycle::makeButton(this, "cmd_Delete", QStringLiteral("&Delete"));
    Cmd_Print = formcycle::makeButton(this, "Cmd_Print", QStringLiteral("&Print"));
    cmd_Close = formcycle::makeButton(this, "cmd_Close", QStringLiteral("&Close"));
    for (QPushButton* b : {cmd_New, cmd_Edit, cmd_Delete, Cmd_Print, cmd_Close})
        buttons->addWidget(b);
    right->addLayout(buttons);
    right->addStretch(1);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    stb_Message = ui::make<QStatusBar>(this, "stb_Message");
    stb_Message->setSizeGripEnabled(false);
    outer->addWidget(stb_Message);

    // This button is New, Save or Update depending on mode_, and onNew picks the action.
    connect(cmd_New, &QPushButton::clicked, this, &frm_HirearichalChartofAccounts::onNew);
    connect(cmd_Edit, &QPushButton::clicked, this, &frm_HirearichalChartofAccounts::EditAccount);
    connect(cmd_Delete, &QPushButton::clicked, this,
            &frm_HirearichalChartofAccounts::DeleteAccount);
    connect(cmd_Close, &QPushButton::clicked, this, &frm_HirearichalChartofAccounts::onClose);
    connect(Cmd_Print, &QPushButton::clicked, this,
            &frm_HirearichalChartofAccounts::PrintVoucherCOA);
    // Follows moves made with the keyboard as well; only the new node, the signal's first
    // argument, is used.
    connect(TV, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { onNodeChosen(node); });
    // Notes how many reads there had been at the press. If the click finds the same number,
    // nothing was read in between and the account is read even when it is the one shown; otherwise
    // the press has already led to a read. The exchange sets -1, so one press serves one click.
    connect(TV, &QTreeWidget::itemPressed, this, [this] { readsAtPress_ = reads_; });
    // A click on the account shown reads it again, with counters counted afresh.
    connect(TV, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        onNodeChosen(node, std::exchange(readsAtPress_, -1) == reads_);
    });

    // Only the three boxes have Enter handling (the number box on to the title, the others on to
    // the next stop) and select their text on entry; Enter elsewhere is the control's own.
    frame::applyKeys(this, {.tabOrder = {TV, txt_AccountNo, txt_Title, txt_Remarks, cmd_New,
                                         Cbo_Type, Cbo_Nature, dbc_Parent, chk_Discontinoue,
                                         cmd_Edit, cmd_Delete, Cmd_Print, cmd_Close},
                            .enter = {{.field = txt_AccountNo, .to = txt_Title},
                                      {.field = txt_Title},
                                      {.field = txt_Remarks}},
                            .selectOnFocus = true});

    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));

    // Read once for the life of the window; SetButtonState, ShowRecord and the print job use this
    // copy.
    rights_ =
        GetFormRights(QStringLiteral("mnuAccCOA"), login::LoginManager::instance().UserCode());
    // The statement, table and key column tell the navigation functions which set to move in and
    // count. The statement is set again before each move.
    nav_.base = db::Statement(kBrowseStatement);
    nav_.tableName = QStringLiteral("Accounts");
    nav_.keyColumn = QStringLiteral("AccountNo");
    resize(900, 560);
}

// ---- loading ---------------------------------------------------------------------------------

void frm_HirearichalChartofAccounts::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The chart is loaded at the first show; a window hidden and shown again keeps its state.
    if (ui::CenterOnFirstShow(this, activated_))
        LoadChart();
}

bool frm_HirearichalChartofAccounts::event(QEvent* e) {
    // An activation that comes from a closing message box is left out, since it would pull the
    // focus from the field a refusal has just pointed to.
    const bool fromMessageBox = ui::returnsFromMessageBox(this, e);
    if (e->type() == QEvent::WindowActivate && !fromMessageBox && activated_ && TV->isEnabled())
        TV->setFocus();
    return QWidget::event(e);
}

void frm_HirearichalChartofAccounts::LoadChart() {
    try {
        stb_Message->showMessage(
            QStringLiteral("Please Wait while loading Previously Feeded data..."));
        QCoreApplication::processEvents();
        // The parents are listed before ShowRecord, which picks the account's parent from that
        // list by number.
        FillParentAccounts();
        // Must come before SetButtonState, which allows Edit, Delete and Print only when nav_ has
        // counted some records.
        navigate(Move::Newest);
        SetButtonState(ModeBrowse);
        SetFieldState(FieldsBrowse);
        ShowRecord();
        BuildAccountTree();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading the chart of accounts"), e);
    }
}

// Called again after each save, because the saved account may be a heading that others can now be
// placed under, or one with a new title.
void frm_HirearichalChartofAccounts::FillParentAccounts() {
    frame::LookupField::bind(dbc_Parent, {.entry = frame::Lookup::GeneralAccounts})->fill();
}

// Builds the tree from three queries, parents before children: roots get keys with "1:", headings
// below them "G:", Detail accounts "D:". Root 100000, heading 101000 and account 101001 become
// "1:100000", "G:101000" and "D:101001", and each child finds its parent through the nodes already
// made.
void frm_HirearichalChartofAccounts::BuildAccountTree(qint64 saved) {
    // Clearing the tree and setting the current node would otherwise count as the user's choice
    // and read accounts; treeGuard_ says the same to onNodeChosen.
    const QSignalBlocker block(TV);
    treeGuard_ = true;
    // The first build starts collapsed with nothing chosen; only a rebuild restores what was open
    // and current.
    const bool rebuilt = TV->topLevelItemCount() > 0;
    // Open nodes are remembered by key, as the items themselves are deleted by clear(). An account
    // whose number or kind has changed has a new key and comes back collapsed.
    QSet<QString> open;
    for (QTreeWidgetItemIterator it(TV); *it; ++it)
        if ((*it)->isExpanded())
            open.insert((*it)->data(0, kKeyRole).toString());
    TV->clear();
    QHash<QString, QTreeWidgetItem*> nodes;
    const auto add = [&](const db::RecordSet& r, const QString& prefix, const QString& parentKey) {
        const QString key = prefix + r.text(QStringLiteral("AccountNo"));
        QTreeWidgetItem* parent = parentKey.isEmpty() ? nullptr : nodes.value(parentKey);
        // An account whose heading has no node of its kind (a Detail account under a root, a
        // missing parent) still gets a node, at the end of the top level.
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV);
        node->setText(0, nodeText(r));
        node->setData(0, kKeyRole, key);
        nodes.insert(key, node);
        return node;
    };
    db::RecordSet roots =
        conn().query(QStringLiteral("SELECT AccountNo, AccountTitle FROM Accounts WHERE "
                                    "AccountNature = 'General' AND ParentAccount = 0 "
                                    "ORDER BY AccountNo"));
    for (roots.moveFirst(); !roots.eof(); roots.moveNext())
        add(roots, QStringLiteral("1:"), QString());
    db::RecordSet heads =
        conn().query(QStringLiteral("SELECT AccountNo, AccountTitle, ParentAccount FROM Accounts "
                                    "WHERE AccountNature = 'General' "
                                    "AND ParentAccount <> 0 ORDER BY AccountNo"));
    // Looks for the parent among the roots only, so a heading below another "G:" heading goes to
    // the top level.
    for (heads.moveFirst(); !heads.eof(); heads.moveNext())
        add(heads, QStringLiteral("G:"),
            QStringLiteral("1:") + heads.text(QStringLiteral("ParentAccount")));
    db::RecordSet details =
        conn().query(QStringLiteral("SELECT AccountNo, AccountTitle, ParentAccount FROM Accounts "
                                    "WHERE AccountNature = 'Detail' "
                                    "ORDER BY AccountNo"));
    for (details.moveFirst(); !details.eof(); details.moveNext()) {
        QTreeWidgetItem* node =
            add(details, QStringLiteral("D:"),
                QStringLiteral("G:") + details.text(QStringLiteral("ParentAccount")));
        node->setForeground(0, QBrush(Qt::blue));
    }
    TV->collapseAll();
    if (rebuilt) {
        // Runs after the whole tree exists, because an item without children cannot usefully be
        // expanded.
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
            if (open.contains(it.key()))
                it.value()->setExpanded(true);
        // Marks the account already shown in the fields, so nothing needs to be read for it.
        if (QTreeWidgetItem* shown = nodeOf(nav_.currentKey))
            TV->setCurrentItem(shown);
        // An account number without a node scrolls nothing.
        if (QTreeWidgetItem* node = nodeOf(saved))
            TV->scrollToItem(node);
    }
    treeGuard_ = false;
}

void frm_HirearichalChartofAccounts::backToTree() {
    // The main window, disabled while the account was written, took the focus along: the keys
    // (Esc among them) go to the tree again, on the account shown.
    if (TV->isEnabled())
        TV->setFocus();
}

// Compares the number without the kind, so the caller need not know whether it is a root, a
// heading or a Detail account. Gives null when no node has the number.
QTreeWidgetItem* frm_HirearichalChartofAccounts::nodeOf(qint64 accountNo) const {
    const QString number = QString::number(accountNo);
    for (QTreeWidgetItemIterator it(TV); *it; ++it) {
        if (nodeNumber(*it) == number)
            return *it;
    }
    return nullptr;
}

// ---- showing ---------------------------------------------------------------------------------

void frm_HirearichalChartofAccounts::onNodeChosen(QTreeWidgetItem* node, bool again) {
    // A node made current without being chosen (the tree taking the focus) shows nothing.
    if (treeGuard_ || !node || !node->isSelected() || mode_ != ModeBrowse)
        return;
    // The number comes from the node's key, not its text, which also holds the title.
    const qint64 number = nodeNumber(node).toLongLong();
    if (number <= 0)
        return;
    // Skips a second read of the account already shown, unless a click asks for it.
    if (number == nav_.currentKey && !nav_.recordSet.isEmpty() && !again)
        return;
    try {
        // The tree gives no sign of a discontinued account, so the database is asked, which also
        // catches one discontinued since the tree was built.
        const QVariant discontinued = conn().scalar(
            QStringLiteral("SELECT Discontinue FROM Accounts WHERE AccountNo = ?"), {number});
        if (discontinued.toInt() == 1) {
            // Listed in the tree but not in the browse set: shown as it is, for reading, at no
            // place of the set, which is counted as it is now.
            nav_.base = db::Statement(kBrowseStatement);
            // Gives countNow a key to count with. The record, key and position are set after it
            // because the count fills in a position of its own; with position 0 the counter reads
            // 0 of the total.
            NavigateToKeyOnly(nav_, number);
            countNow();
            nav_.recordSet = conn().query(
                QStringLiteral("SELECT * FROM Accounts WHERE AccountNo = ?"), {number});
            nav_.currentKey = number;
            nav_.position = 0;
            // Makes ShowRecord close Edit and Delete for this account, and recount keep its
            // position at 0.
            outsideBrowseSet_ = true;
        } else {
            navigateTo(number);
        }
        ShowRecord();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the account"), e);
    }
}

// The place a move leads to is within the browse set, so the mark for a discontinued account is
// taken back.
void frm_HirearichalChartofAccounts::navigate(Move move) {
    nav_.base = db::Statement(kBrowseStatement);
    outsideBrowseSet_ = false;
    NavigateRecords(nav_, move);
    countNow();
}

void frm_HirearichalChartofAccounts::navigateTo(qint64 key) {
    nav_.base = db::Statement(kBrowseStatement);
    outsideBrowseSet_ = false;
    // Goes to one account by number; as in navigate, the count follows at once so that the counter
    // matches the record.
    NavigateToKey(nav_, key);
    countNow();
}

void frm_HirearichalChartofAccounts::countNow() {
    // Counts each read of a record, whichever way it came about; the click handler compares this
    // number with the one noted at the press.
    ++reads_;
    // A chart of a few thousand accounts is counted at once: the counter shows no count it does
    // not have.
    if (nav_.countPending) {
        const db::RecordSet rows = conn().query(PendingCount(nav_));
        TakeCount(nav_, nav_.base, nav_.currentKey, rows.integer(QStringLiteral("NavCount")),
                  rows.integer(QStringLiteral("NavPosition")));
    }
}

// Renews the count and position without reading the record again, for starting a new account and
// for Cancel. Unlike countNow it does not wait for a count to be pending, so accounts added
// elsewhere are included.
void frm_HirearichalChartofAccounts::recount() {
    // PendingCount counts the rows of the browse set and those up to the key shown (none when
    // the account shown is outside it).
    nav_.base = db::Statement(kBrowseStatement);
    const db::RecordSet rows = conn().query(PendingCount(nav_));
    nav_.recordCount = rows.integer(QStringLiteral("NavCount"));
    nav_.position =
        outsideBrowseSet_ || nav_.currentKey == 0 ? 0 : rows.integer(QStringLiteral("NavPosition"));
}

bool frm_HirearichalChartofAccounts::allowed(const char* right) const {
    return rights_.contains(QLatin1String(right));
}

// Sets the mode together with the captions and buttons that follow from it. In browsing it looks
// only at the user's rights and at whether there are records, so ShowRecord has to run afterwards
// to close Edit and Delete for a locked account.
void frm_HirearichalChartofAccounts::SetButtonState(int mode) {
    mode_ = mode;
    const bool browse = mode == ModeBrowse;
    cmd_New->setText(browse
                         ? QStringLiteral("&New")
                         : (mode == ModeNew ? QStringLiteral("&Save") : QStringLiteral("&Update")));
    cmd_Close->setText(browse ? QStringLiteral("&Close") : QStringLiteral("&Cancel"));
    cmd_Close->setEnabled(true);
    // While entering, only Save or Update and Cancel are open; the user's rights were asked when
    // the entry was started.
    if (!browse) {
        cmd_New->setEnabled(true);
        for (QPushButton* b : {Cmd_Print, cmd_Edit, cmd_Delete})
            b->setEnabled(false);
        return;
    }
    cmd_New->setEnabled(allowed("ADD NEW"));
    const bool any = nav_.recordCount > 0;
    cmd_Edit->setEnabled(any && allowed("EDIT"));
    cmd_Delete->setEnabled(any && allowed("DELETE"));
    Cmd_Print->setEnabled(any && allowed("PRINT"));
}

// FieldsEntry and FieldsBrowse open and close the fields, while FieldsClear empties three of them
// and leaves the rest, so a new account uses Entry and Clear together.
void frm_HirearichalChartofAccounts::SetFieldState(int state) {
    switch (state) {
    case FieldsEntry:
        for (QWidget* w : std::initializer_list<QWidget*>{txt_AccountNo, txt_Title, txt_Remarks})
            w->setEnabled(true);
        // A new account takes its type and parent from the heading shown, so these stay closed.
        // Cbo_Nature is not named here and keeps the closed state that browsing gave it.
        for (QWidget* w : std::initializer_list<QWidget*>{Cbo_Type, dbc_Parent, chk_Discontinoue})
            w->setEnabled(false);
        // Closed so that the chosen node stays the one the entry was started from.
        TV->setEnabled(false);
        break;
    case FieldsBrowse:
        for (QWidget* w :
             std::initializer_list<QWidget*>{txt_AccountNo, txt_Title, Cbo_Type, Cbo_Nature,
                                             dbc_Parent, txt_Remarks, chk_Discontinoue})
            w->setEnabled(false);
        TV->setEnabled(true);
        break;
    case FieldsClear:
        // The number, type, nature and parent are left as they were; NewAccount sets those that
        // must change and keeps the heading's type.
        txt_Title->clear();
        txt_Remarks->clear();
        chk_Discontinoue->setChecked(false);
        break;
    }
}

void frm_HirearichalChartofAccounts::ShowRecord() {
    // Shown for an empty set too; the fields then keep what they had.
    stb_Message->showMessage(QStringLiteral("Record(s) : %1/%2")
                                 .arg(static_cast<qint64>(nav_.position))
                                 .arg(static_cast<qint64>(nav_.recordCount)));
    const db::RecordSet& r = nav_.recordSet;
    if (r.isEmpty())
        return;
    if (mode_ == ModeBrowse) {
        // Accounts kept through their owner record are changed only there.
        const bool locked = r.flag(QStringLiteral("ThroughSystemOnly")) || outsideBrowseSet_;
        cmd_Edit->setEnabled(!locked && allowed("EDIT"));
        cmd_Delete->setEnabled(!locked && allowed("DELETE"));
    }
    txt_AccountNo->setText(r.text(QStringLiteral("AccountNo")));
    txt_Title->setText(r.text(QStringLiteral("AccountTitle")));
    // With no list entry chosen, the stored text is shown as it is, even if the list does not have
    // it.
    Cbo_Type->setCurrentIndex(-1);
    Cbo_Type->setEditText(r.text(QStringLiteral("AccountType")));
    Cbo_Nature->setCurrentIndex(-1);
    Cbo_Nature->setEditText(r.text(QStringLiteral("AccountNature")));
    // A null parent clears the choice; a number that is not among the listed headings, such as a
    // root's 0, is still passed on.
    if (r.isNull(QStringLiteral("ParentAccount")))
        dbc_Parent->clearChoice();
    else
        dbc_Parent->setBoundText(r.text(QStringLiteral("ParentAccount")));
    txt_Remarks->setText(r.text(QStringLiteral("Remarks")));
    chk_Discontinoue->setChecked(r.flag(QStringLiteral("Discontinue")));
    // Kept for NewAccount, which decides by it whether the next account is a Detail account or a
    // heading.
    shownLevel_ = ledger::GetAccountLevel(conn(), r.integer(QStringLiteral("AccountNo"))).toInt();
}

bool frm_HirearichalChartofAccounts::shownIsDetail() const {
    return !nav_.recordSet.isEmpty() &&
           isDetail(nav_.recordSet.text(QStringLiteral("AccountNature")));
}

// ---- new account -----------------------------------------------------------------------------

void frm_HirearichalChartofAccounts::onNew() {
    // Here mode_ alone tells New, Save and Update apart, never the button's caption.
    if (mode_ == ModeBrowse)
        NewAccount();
    else if (mode_ == ModeNew)
        SaveNewAccount();
    else
        SaveEditedAccount();
}

void frm_HirearichalChartofAccounts::NewAccount() {
    QTreeWidgetItem* node = TV->currentItem();
    // A new account goes under the heading shown, so a node must be selected and the record shown
    // must be a heading. A Detail account cannot have accounts below it.
    if (!node || !node->isSelected() || nav_.recordSet.isEmpty() || shownIsDetail()) {
        ui::msgCritical(QStringLiteral(
            "Please Select On A Valid General Account No From Given Account Tree View on "
            "Left Side..."));
        return;
    }
    try {
        const qint64 shown = nav_.currentKey;
        // Counted afresh because the number of the new record is shown below: with 41 accounts the
        // message reads "New Record:42/42", as one argument fills both places.
        recount();
        SetButtonState(ModeNew);
        SetFieldState(FieldsEntry);
        SetFieldState(FieldsClear);
        stb_Message->showMessage(
            QStringLiteral("New Record:%1/%1").arg(static_cast<qint64>(nav_.recordCount) + 1));
        // No choice here means that the heading shown has no listed parent, as is the case for a
        // root. The heading itself becomes the parent of the new account.
        if (!dbc_Parent->hasChoice()) {
            dbc_Parent->setBoundText(QString::number(shown));
            // The first heading under a root is proposed too (the root plus its step); a root
            // whose number gives no step proposes nothing, the box left empty to be typed.
            const int proposed = ledger::ProposedChildAccountNo(conn(), shown);
            txt_AccountNo->setText(proposed > 0 ? QString::number(proposed) : QString());
        } else if (shownLevel_ == 2) {
            dbc_Parent->setBoundText(QString::number(shown));
            txt_AccountNo->setText(QString::number(ledger::GetNextAccountNo(conn(), shown)));
        }
        // Follows the same level test, so under a second-level heading the nature is Detail and
        // elsewhere General; levelFor later turns it into the stored level.
        Cbo_Nature->setCurrentIndex(-1);
        Cbo_Nature->setEditText(shownLevel_ == 2 ? QStringLiteral("Detail")
                                                 : QStringLiteral("General"));
        txt_Title->setFocus();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("starting a new account"), e);
    }
}

// Stops at the first field that fails, so one message is shown at a time; both saves call it
// before they read any field. It looks at the fields alone, while clashes with other accounts are
// checked by the callers.
bool frm_HirearichalChartofAccounts::ValidateAccountFields() {
    // Returns false so that a check can refuse in one statement. The focus goes to the field only
    // if it is open, since type, nature and parent are closed during entry.
    const auto refuse = [](const QString& text, const QString& title, QWidget* field) {
        ui::msgInformation(text, title);
        if (field && field->isEnabled())
            field->setFocus();
        return false;
    };
    const QString number = txt_AccountNo->text().trimmed();
    bool whole = false;
    number.toLongLong(&whole);
    if (number.isEmpty() || !whole)
        return refuse(QStringLiteral(" Please Enter The Account No. "), kSaveValidation,
                      txt_AccountNo);
    // Tested on the cleaned text, the form in which the title is stored, so what cleaning leaves
    // empty is refused.
    if (formcycle::cleanText(txt_Title->text()).isEmpty())
        return refuse(QStringLiteral(" Please Enter The Account Name or Title... "),
                      kSaveValidation, txt_Title);
    if (Cbo_Type->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Select The Account Type... "), kSaveValidation,
                      Cbo_Type);
    if (Cbo_Nature->currentText().trimmed().isEmpty())
        return refuse(QStringLiteral(" Please Enter The Account Nature... "), kSaveValidation,
                      Cbo_Nature);
    if (!dbc_Parent->hasChoice())
        return refuse(QStringLiteral("Please Select a Valid Parent Account"), kRepetition,
                      dbc_Parent);
    // Five digits, such as 12345, are refused here; the box itself lets no more than six in.
    if (number.size() < 6)
        return refuse(QStringLiteral("Account No. Length Can't Be Less Than 6 Digits. "),
                      kSaveValidation, txt_AccountNo);
    return true;
}

// A Detail account is at level 3 whatever its parent. A heading is one below its parent, so under
// a level 1 root it gets 2; if the parent's level is not found it gets 1.
int frm_HirearichalChartofAccounts::levelFor(const QString& nature) const {
    if (isDetail(nature))
        return 3;
    const QVariant parentLevel =
        conn().scalar(QStringLiteral("SELECT AccountLevel FROM Accounts WHERE AccountNo = ?"),
                      {dbc_Parent->boundId()});
    return parentLevel.isNull() ? 1 : parentLevel.toInt() + 1;
}

// The account as the fields give it: Detail accounts take postings, headings are read-only.
ledger::NewAccount frm_HirearichalChartofAccounts::accountRow(qint64 number) const {
    const QString nature = formcycle::cleanText(Cbo_Nature->currentText());
    // Used for both saving and editing, so the two store an account by the same rules. levelFor
    // reads the database, and in both saves that happens inside the transaction.
    return {.number = number,
            .title = formcycle::cleanText(txt_Title->text()),
            .nature = nature,
            .parent = dbc_Parent->hasChoice() ? std::optional<qint64>(dbc_Parent->boundId())
                                              : std::nullopt,
            .level = levelFor(nature),
            .type = formcycle::cleanText(Cbo_Type->currentText()),
            .remarks = formcycle::cleanText(txt_Remarks->text()),
            .readOnly = !isDetail(nature),
            .discontinue = chk_Discontinoue->isChecked()};
}

// Checks first, so that a refusal leaves the entry open with the focus on the field at fault, and
// opens the transaction only after that.
void frm_HirearichalChartofAccounts::SaveNewAccount() {
    try {
        if (!ValidateAccountFields())
            return;
        const qint64 number = ui::leadingWhole(txt_AccountNo->text());
        if (ledger::AccountNumberTaken(conn(), number)) {
            ui::msgInformation(kAccountNoExists, kRepetition);
            txt_AccountNo->setFocus();
            return;
        }
        // Titles are compared without regard to case, so "Petty Cash" and "PETTY CASH" clash.
        // Discontinued accounts count as well, as the query does not leave them out.
        if (conn()
                .scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM Accounts WHERE UPPER(AccountTitle) = UPPER(?)"),
                        {formcycle::cleanText(txt_Title->text())}, 0)
                .toInt() > 0) {
            ui::msgInformation(QStringLiteral("Account Name or Title Already Exists"), kRepetition);
            txt_Title->setFocus();
            return;
        }
        {
            // The block ends the transaction and the busy state before the chart is read again.
            formcycle::MainWindowBusy busy;
            db::Transaction tx(conn(), db::Transaction::Save);
            // Its zero opening row goes into the current session.
            frame::HoldCurrentSession(conn(), gCurrentSessionID, frame::SessionWrite::NewRecord);
            // A number another workstation took since the check is refused as the check refuses it.
            ledger::OpenAccount(conn(), accountRow(number), gCurrentSessionID,
                                db::SaveRefused(kAccountNoExists, kRepetition, true));
            tx.commit();
        }
        // Brings the new count into nav_ before SetButtonState looks at it, and the new parents
        // are listed before ShowRecord needs them.
        navigate(Move::Newest);
        SetButtonState(ModeBrowse);
        QCoreApplication::processEvents();
        FillParentAccounts();
        ShowRecord();
        BuildAccountTree(number);
        // The window stays on the heading the account was made under, chosen in the tree and
        // shown in the fields, so that the next New adds the next account there (the highest
        // account of the chart, which the browse set moved to, would take it elsewhere).
        if (QTreeWidgetItem* made = nodeOf(number); made && made->parent()) {
            // An account placed at the top level of the tree has no parent node, and the window
            // then stays on the record the move above led to.
            if (const qint64 heading = nodeNumber(made->parent()).toLongLong(); heading > 0) {
                navigateTo(heading);
                ShowRecord();
            }
            // The heading has just been read and shown; marking it in the tree must not read it a
            // second time.
            const QSignalBlocker block(TV);
            treeGuard_ = true;
            TV->setCurrentItem(made->parent());
            TV->scrollToItem(made);
            treeGuard_ = false;
        }
        // Opens the tree again, without which backToTree would not set the focus.
        SetFieldState(FieldsBrowse);
        backToTree();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("saving the account"), e);
    }
}

// ---- edit ------------------------------------------------------------------------------------

void frm_HirearichalChartofAccounts::EditAccount() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."),
                           QStringLiteral("Out of Bound"));
        return;
    }
    if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Edit this Record..."), kEditTitle,
                         this, ui::MessageIcon::Information))
        return;
    // A null parent is tested by itself below, so that an account without a stored parent is not
    // taken for a root, whose parent is 0.
    const db::RecordSet& r = nav_.recordSet;
    // CheckAccountEditable: the roots come with the database and stay as they are.
    if (!isDetail(r.text(QStringLiteral("AccountNature"))) &&
        r.integer(QStringLiteral("ParentAccount")) == 0 &&
        !r.isNull(QStringLiteral("ParentAccount")) &&
        r.integer(QStringLiteral("AccountLevel")) == 1) {
        ui::msgInformation(
            QStringLiteral("This Account is Read Only. You Can't Edit this Record..."), kEditTitle);
        return;
    }
    SetButtonState(ModeEdit);
    SetFieldState(FieldsEntry);
    // FieldsEntry has opened the number; it is closed again for a heading, whose number the
    // accounts below it store as their parent. Only a Detail account can be renumbered.
    txt_AccountNo->setEnabled(shownIsDetail());
    txt_Title->setFocus();
}

void frm_HirearichalChartofAccounts::SaveEditedAccount() {
    try {
        if (!ValidateAccountFields())
            return;
        // key is the number the account is stored under, number the one typed. They are equal
        // unless the account is being renumbered, and each step below picks the one that fits.
        const qint64 key = nav_.currentKey;
        const qint64 number = ui::leadingWhole(txt_AccountNo->text());
        // Leaves out the account itself, so keeping the number is no clash.
        if (conn()
                .scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM Accounts WHERE AccountNo = ? AND AccountNo <> ?"),
                        {number, key}, 0)
                .toInt() > 0) {
            ui::msgInformation(kAccountNoExists, kRepetition);
            txt_AccountNo->setFocus();
            return;
        }
        // Leaves the account itself out here too, so that only the case of its title can be
        // changed.
        if (conn()
                .scalar(QStringLiteral(
                            "SELECT COUNT(*) FROM Accounts WHERE UPPER(AccountTitle) = UPPER(?) "
                            "AND AccountNo <> ?"),
                        {formcycle::cleanText(txt_Title->text()), key}, 0)
                .toInt() > 0) {
            ui::msgInformation(QStringLiteral("Accouunt Name or Title Already Exists"),
                               kRepetition);
            txt_Title->setFocus();
            return;
        }
        // References matter only when the number changes; a new title or remark is saved without
        // this check.
        if (number != key) {
            // Lines, openings and records that name the account keep its number.
            const QString refusal = ledger::AccountReferenceRefusal(
                conn(), key, nav_.recordSet.text(QStringLiteral("AccountTitle")));
            if (!refusal.isEmpty()) {
                ui::msgInformation(refusal, kSaveValidation);
                if (txt_AccountNo->isEnabled())
                    txt_AccountNo->setFocus();
                return;
            }
        }
        {
            formcycle::MainWindowBusy busy;
            db::Transaction tx(conn(), db::Transaction::Save);
            // An account without its opening row gets one in the current session.
            frame::HoldCurrentSession(conn(), gCurrentSessionID, frame::SessionWrite::NewRecord);
            // Held from here on, and refused when another workstation changed or deleted it
            // since it was shown.
            frame::takeStoredRow(conn(), QStringLiteral("Accounts"), QStringLiteral("AccountNo"),
                                 key, nav_.recordSet, false);
            const ledger::NewAccount a = accountRow(number);
            // The values stand in the order of the question marks in the statement below, with the
            // old number last for its WHERE. A missing parent is passed as a null of integer type.
            const QVariantList values{a.number,
                                      a.title,
                                      a.type,
                                      a.nature,
                                      a.parent ? QVariant(*a.parent)
                                               : QVariant(QMetaType(QMetaType::LongLong)),
                                      a.level,
                                      a.readOnly ? 1 : 0,
                                      a.discontinue ? 1 : 0,
                                      a.remarks,
                                      key};
            // No row updated means that the account is gone. Throwing leaves the block before the
            // commit, and the handler below notes that Cancel must read again.
            if (conn().execute(
                    QStringLiteral(
                        "UPDATE Accounts SET AccountNo = ?, AccountTitle = ?, AccountType = ?, "
                        "AccountNature = ?, ParentAccount = ?, AccountLevel = ?, ReadOnly = ?, "
                        "Discontinue = ?, Remarks = ? WHERE AccountNo = ?"),
                    values) == 0)
                throw db::RecordGone();
            // The account's zero opening rows follow its new number.
            if (number != key)
                conn().execute(
                    QStringLiteral("UPDATE SessionBalances SET AccountNo = ? WHERE AccountNo = ?"),
                    {number, key});
            // Comes after the renumbering on purpose: asked earlier, the new number would have no
            // row yet and the account would end up with two.
            if (conn()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM SessionBalances WHERE SessionID = "
                                           "? AND AccountNo = ?"),
                            {gCurrentSessionID, number}, 0)
                    .toInt() == 0)
                conn().execute(
                    QStringLiteral(
                        "INSERT INTO SessionBalances (SessionID, AccountNo, OpeningBal, DrAmount, "
                        "CrAmount) VALUES (?, ?, 0, 0, 0)"),
                    {gCurrentSessionID, number});
            tx.commit();
        }
        // Goes to the new number, since after a renumbering the old one is no longer there. The
        // parents are listed again before ShowRecord picks one.
        navigateTo(number);
        FillParentAccounts();
        SetButtonState(ModeBrowse);
        ShowRecord();
        BuildAccountTree(number);
        SetFieldState(FieldsBrowse);
        backToTree();
    } catch (const std::exception& e) {
        // Changed or deleted at another workstation meanwhile: Cancel shows it as stored now.
        reloadAtCancel_ = dynamic_cast<const db::RecordChanged*>(&e) != nullptr ||
                          dynamic_cast<const db::RecordGone*>(&e) != nullptr;
        formcycle::reportError(QStringLiteral("updating the account"), e);
    }
}

// ---- delete ----------------------------------------------------------------------------------

void frm_HirearichalChartofAccounts::DeleteAccount() {
    if (nav_.recordSet.isEmpty()) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."),
                           QStringLiteral("Out of Bound"));
        return;
    }
    // Copied because nav_ moves on after the delete, while the old key is still needed to find the
    // neighbour.
    const qint64 key = nav_.currentKey;
    try {
        // A reference into nav_, so it holds the deleted account only until navigate replaces the
        // record; the lambda below is not used after that.
        const db::RecordSet& r = nav_.recordSet;
        const bool general = !isDetail(r.text(QStringLiteral("AccountNature")));
        // CheckAccountDeletable; a protected root is kept as well. Asked before the question and
        // again inside the delete's transaction under the account's lock.
        const auto refusalNow = [&] {
            QString refusal = ledger::AccountReferenceRefusal(
                conn(), key, r.text(QStringLiteral("AccountTitle")), general);
            // Asked only when no reference already forbids the delete, so the message about
            // references comes first.
            if (refusal.isEmpty() && general && r.integer(QStringLiteral("ParentAccount")) == 0 &&
                r.integer(QStringLiteral("AccountLevel")) == 1 &&
                r.flag(QStringLiteral("ReadOnly")))
                refusal = QStringLiteral(
                    "Sorry... This Account No is Read Only.  And Cannot Be Deleted...");
            return refusal;
        };
        // Saves the user a question that would have to be answered with a refusal anyway.
        if (const QString refusal = refusalNow(); !refusal.isEmpty()) {
            ui::msgCritical(refusal, kDeleteTitle, this);
            return;
        }
        if (!ui::msgQuestion(QStringLiteral("Are you sure you want to Delete this Record..."),
                             kDeleteTitle, this, ui::MessageIcon::Critical, ui::MessageAnswer::No))
            return;
        {
            formcycle::MainWindowBusy busy;
            db::Transaction tx(conn(), db::Transaction::Save);
            // Compares the stored row with the one shown and holds it, so that the second check
            // below still applies when the rows are deleted.
            frame::takeStoredRow(conn(), QStringLiteral("Accounts"), QStringLiteral("AccountNo"),
                                 key, nav_.recordSet, true);
            // A voucher line or a record another workstation saved naming it since keeps it.
            if (const QString refusal = refusalNow(); !refusal.isEmpty())
                throw db::SaveRefused(refusal, kDeleteTitle, false);
            // Removes the openings of all sessions before the account they name. Both deletes are
            // in one transaction, so a failure of the second brings the openings back.
            conn().execute(QStringLiteral("DELETE FROM SessionBalances WHERE AccountNo = ?"),
                           {key});
            if (conn().execute(QStringLiteral("DELETE FROM Accounts WHERE AccountNo = ?"), {key}) ==
                0)
                throw db::RecordGone();
            tx.commit();
        }
        // An account outside the browse set has no neighbours in it, so the newest is shown.
        // Otherwise the move is chosen from the deleted key and the lowest and highest keys of the
        // set.
        if (outsideBrowseSet_)
            navigate(Move::Newest);
        else
            navigate(MoveAfterDelete(key, nav_.lowestKey, nav_.highestKey));
        // The count in nav_ is already the one after the delete, so deleting the last account
        // closes Edit, Delete and Print.
        SetButtonState(ModeBrowse);
        ShowRecord();
        BuildAccountTree();
        backToTree();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("deleting the account"), e);
    }
}

// ---- cancel, close, print, keys --------------------------------------------------------------

void frm_HirearichalChartofAccounts::onClose() {
    // The same button closes the window while browsing and cancels during entry; a cancel leaves
    // the window open.
    if (mode_ == ModeBrowse) {
        ui::closeChildWindow(this);
        return;
    }
    if (!ui::msgQuestion(QStringLiteral("Do you want to Cancel Current Operation"),
                         QStringLiteral("Cancel Confirmation"), this, ui::MessageIcon::Critical))
        return;
    try {
        // The exchange reads and clears the mark, so one failed save leads to one reload. In the
        // other case nav_ still holds the record as it was before the entry, and only the count is
        // renewed.
        if (std::exchange(reloadAtCancel_, false) && !outsideBrowseSet_)
            navigateTo(nav_.currentKey);
        else
            recount();
        SetButtonState(ModeBrowse);
        // Puts the stored values back over what was typed, and must follow SetButtonState, since
        // it closes Edit and Delete only while browsing.
        ShowRecord();
        SetFieldState(FieldsBrowse);
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("cancelling"), e);
    }
}

void frm_HirearichalChartofAccounts::closeEvent(QCloseEvent* event) {
    // Catches a close that does not come through the button, such as the one in the title bar,
    // while an account is being entered. Nothing more is done here when it is refused.
    if (formcycle::refuseCloseWhileEntering(event, mode_ != ModeBrowse, this, kSaveValidation))
        return;
    QWidget::closeEvent(event);
}

void frm_HirearichalChartofAccounts::PrintVoucherCOA() {
    report::PrintJob job = ledger::ChartOfAccountsJob();
    // The job carries the rights read at construction and the button to be disabled, so the print
    // routine needs nothing else from this window.
    job.rights = rights_;
    job.disable = {Cmd_Print};
    job.parent = this;
    report::RunPrintRoutine(job);
}
