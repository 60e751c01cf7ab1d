/*
 * Lists the current session's sales documents in one paid state and writes the opposite state for
 * the rows the clerk marks. The grid has two layouts: a row per bill, or a row per party that
 * stands for several bills. LoadBillGrid fills it and remembers what it showed in shownBills_ or
 * countedBills_; a click changes the status text alone. UpdateBillStatus then locks the marked
 * documents, compares them with what was remembered and writes them in one transaction.
 * loadedZero_ and loadedPaid_ hold the state the grid was laid out for, and the saving code goes
 * by them.
 */
#include "party_reports/frm_PartyBillPaid.h"

#include "frame/FormCycle.h"
#include "frame/FormLayout.h"
#include "frame/Settings.h"
#include "inventory_master/DocumentKinds.h"
#include "ledger/OpeningBalances.h"
#include "parties/PartyFilterPanel.h"
#include "party_reports/PartyBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Rights.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DateText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"
#include "search/mod_Search.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QStatusBar>

namespace {

using formcycle::conn;
using formcycle::makeButton;

// The rights of this menu item decide in the constructor whether the update button is enabled.
const QString kBillPaidKey = QStringLiteral("mnuPartyBillPaidinfo");
// These two texts are data as well as display: ToggleStatus and UpdateBillStatus compare the
// grid's cells with them to learn which rows are marked, so the cells must hold exactly these
// words.
const QString kPaid = QStringLiteral("Paid");
const QString kUnpaid = QStringLiteral("Un Paid");

// The grid scrolls so that its last 26 rows are in view once it has more than 27.
constexpr int kBillRowsInView = 26;

} // namespace

// Builds and wires the controls but leaves the sector and party combos unfilled; activate() fills
// them when the window is first shown.
frm_PartyBillPaid::frm_PartyBillPaid(QWidget* parent) : GridToolWindow(parent) {
    lbl_Caption = ledger::SetUpOpeningWindow(
        this, QStringLiteral("frm_PartyBillPaid"), QStringLiteral(" Parties Bill Paid Information"),
        QStringLiteral("formGraphicsLarge"), QStringLiteral("Parties Bill Paid Information"));
    dbc_Sector = ui::make<ui::DataCombo>(this, "dbc_Sector");
    dbc_Party = ui::make<ui::DataCombo>(this, "dbc_Party");
    dbc_Sector->setMinimumWidth(ui::twipsToPixels(3000));
    dbc_Party->setMinimumWidth(ui::twipsToPixels(4200));
    Chk_PaidBills =
        ui::make<QCheckBox>(this, "Chk_PaidBills", QStringLiteral("Load &Paid Bills Only"));
    Chk_ShowZero =
        ui::make<QCheckBox>(this, "Chk_ShowZero", QStringLiteral("Show &Zero Balance Parties"));
    // Takes effect at the next load. With it ticked, an unpaid list arrives with each row already
    // reading "Paid", so an update sets them all paid except those the clerk clicks back.
    Chk_ChangeBillStatus = ui::make<QCheckBox>(
        this, "Chk_ChangeBillStatus", QStringLiteral("Change Bill Status Column in &Grid"));
    Grid = ui::make<ui::FlexGrid>(this, "Grid");
    // Cells are not typed into; the status text changes through ToggleStatus, which keeps it to
    // the two words the update looks for.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(true);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Hidden until ShowData is first asked for data and passes its sector check.
    Grid->setVisible(false);

    cmd_ShowReport = makeButton(this, "cmd_ShowReport", QStringLiteral("Sho&w Data"));
    Cmd_Update = makeButton(this, "Cmd_Update", QStringLiteral("&Update Bills"));
    cmd_Close = makeButton(this, "cmd_Close", QStringLiteral("&Close"));

    // Only a user who may edit the menu item's records writes the flags.
    Cmd_Update->setEnabled(GetFormRights(kBillPaidKey, login::LoginManager::instance().UserCode())
                               .contains(QLatin1String("EDIT")));

    // The chosen sector narrows the list; no sector: parties of every sector.
    search::ConnectSearchList(dbc_Party,
                              {.entry = frame::Lookup::Parties,
                               .listWhere = {frame::partiesOfEverySide()},
                               .listFollows = {.control = QStringLiteral("dbc_Sector"),
                                               .column = QStringLiteral("SectorID")}},
                              [this] { ShowData(); });
    // The old party may not belong to the new sector, so its text is cleared before the list is
    // read again. Errors are caught here because an exception must not leave a Qt slot.
    connect(dbc_Sector, &ui::DataCombo::choiceChanged, this, [this] {
        try {
            dbc_Party->setEditText(QString());
            PopulateParties();
        } catch (const std::exception& e) {
            formcycle::reportError(QStringLiteral("loading the parties"), e);
        }
    });
    // A grid loaded in one mode or paid state is not written in another: a change empties it.
    for (QCheckBox* box : {Chk_PaidBills, Chk_ShowZero})
        connect(box, &QCheckBox::toggled, this, [this] { SetBillGridColumns(); });
    connect(cmd_ShowReport, &QPushButton::clicked, this, [this] { ShowData(); });
    connect(Cmd_Update, &QPushButton::clicked, this, [this] { UpdateBillStatus(); });
    connect(cmd_Close, &QPushButton::clicked, this, [this] { ui::closeChildWindow(this); });
    // The signal counts data rows from 0, while textMatrix has the heading as row 0, so a click on
    // the first bill arrives as 0 and is passed on as 1. The column needs no shift.
    connect(Grid, &QTableWidget::cellClicked, this,
            [this](int row, int column) { ToggleStatus(row + 1, column); });

    // Enter moves on from the filters; in the party combo without a party it opens the search.
    using frame::Cell;
    // Builds the Enter entry of a field that has no condition for moving on; the party combo has
    // its own entry because it does have one.
    const auto next = [](QWidget* field) { return frame::Keys::Enter{.field = field}; };
    describe({.rows = {{Cell("&Sector :", dbc_Sector).named("Label7"),
                        Cell("Party &Name :", dbc_Party).named("Label2")},
                       {{"", Chk_PaidBills}, {"", Chk_ShowZero}},
                       {{"", Chk_ChangeBillStatus}}},
              .buttons = {cmd_ShowReport, Cmd_Update, cmd_Close},
              .keys = {.enter = {next(dbc_Sector),
                                 {.field = dbc_Party,
                                  .passesWhen = [this] { return !dbc_Party->hasChoice(); }},
                                 next(Chk_PaidBills),
                                 next(Chk_ShowZero),
                                 next(Chk_ChangeBillStatus)}}});

    // Needed before any load: besides the headings, this sets loadedZero_ and loadedPaid_, which
    // statusColumn() and the update read.
    SetBillGridColumns();
    resize(ui::twipsToPixels(11400), ui::twipsToPixels(7600));
}

frm_PartyBillPaid::~frm_PartyBillPaid() {
    ledger::DetachFromWindow(
        this, {Grid, dbc_Sector, dbc_Party, Chk_PaidBills, Chk_ShowZero, Chk_ChangeBillStatus});
}

// The first show runs the full activation, which fills the combos. Later activations arrive
// through event() and leave the combos and the grid as they are.
void frm_PartyBillPaid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (ui::CenterOnFirstShow(this, activated_))
        activate(true);
}

// A window is activated again when a message box over it closes, and activate() can itself open
// one, so such a return is passed over instead of repeating the checks. Before the first show has
// set activated_, nothing is done here either.
bool frm_PartyBillPaid::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !ui::returnsFromMessageBox(this, e) && activated_)
        activate(false);
    return QWidget::event(e);
}

// Checks the tables in the order listed and stops at the first that has no rows, showing its
// message and closing the window. False tells activate() to do nothing more.
bool frm_PartyBillPaid::prerequisitesMet() {
    // The table names are fixed texts of this array, so they can be put into the SQL directly; a
    // table name cannot be a bound value.
    const std::pair<const char*, const char*> needed[] = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"vw_PartiesInfo", "No Partys is  Defined. Please First Make At least One Party."}};
    for (const auto& [table, message] : needed) {
        if (conn()
                .scalar(
                    QStringLiteral("Select Count(*) As RecCount From %1").arg(QLatin1String(table)),
                    {}, 0)
                .toInt() == 0) {
            ui::msgInformation(QLatin1String(message), QString(), this);
            // Queued, so that the window closes after the show or activation event now being
            // handled has returned, not in the middle of it.
            QMetaObject::invokeMethod(
                this, [this] { ui::closeChildWindow(this); }, Qt::QueuedConnection);
            return false;
        }
    }
    return true;
}

// The prerequisites are checked at each activation, the lists read at the first one alone. After a
// failed read the focus still goes to the party combo; after a missing prerequisite it does not,
// since the window is closing.
void frm_PartyBillPaid::activate(bool first) {
    try {
        if (!prerequisitesMet())
            return;
        if (first) {
            {
                // Choosing the first sector would signal choiceChanged and read the parties there.
                // With the signal held back they are read once, by the call below.
                const QSignalBlocker block(dbc_Sector);
                PopulateSectors();
            }
            PopulateParties();
            StatusBar1->showMessage(QStringLiteral("Partys Bills Paid Information..."));
        }
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading the sectors and parties"), e);
    }
    focusParty();
}

void frm_PartyBillPaid::focusParty() {
    if (dbc_Party->isEnabled())
        dbc_Party->setFocus();
}

void frm_PartyBillPaid::PopulateSectors() {
    dbc_Sector->fill(
        conn(),
        QStringLiteral("Select SectorID, SectorTitle from gen_SectorInfo WHERE Discontinue = 0 "
                       " Order By SectorTitle "),
        {}, QStringLiteral("SectorTitle"), QStringLiteral("SectorID"));
    // The alphabetically first sector is chosen.
    if (dbc_Sector->count() > 0)
        dbc_Sector->setCurrentIndex(0);
}

// Offers the parties that are not discontinued, narrowed to the chosen sector if there is one. It
// ends with no party chosen, which LoadBillGrid takes as no limit to a single party.
void frm_PartyBillPaid::PopulateParties() {
    db::Statement s(
        QStringLiteral("Select Partyid, PartyTitle from vw_PartiesInfo WHERE Discontinue = 0 "));
    if (dbc_Sector->hasChoice())
        s.add(QStringLiteral(" And SectorID = ?"), {dbc_Sector->boundId()});
    s.add(QStringLiteral(" Order By PartyTitle "));
    dbc_Party->setRowSource(conn().query(s), QStringLiteral("PartyTitle"),
                            QStringLiteral("Partyid"));
    dbc_Party->clearChoice();
}

// Other methods rely on these positions by number: column 0 is the id of the bill or party that
// the update reads back, LoadBillGrid fills the columns from the left in this order, and the
// refusal messages take the bill number from column 2 or the party name from column 3. A column
// added or moved here must be followed there.
void frm_PartyBillPaid::SetBillGridColumns() {
    if (Chk_ShowZero->isChecked())
        ui::SetGridColumns(Grid, {QStringLiteral("ID"), 0, 1, QStringLiteral("Sector"), 3000, 1,
                                  QStringLiteral("PartyID"), 0, 1, QStringLiteral("Party Name"),
                                  5000, 1, QStringLiteral("No Of Bills"), 1000, 4,
                                  QStringLiteral("Bill Status"), 1000, 4});
    else
        ui::SetGridColumns(
            Grid, {QStringLiteral("ID"),          0,    1, QStringLiteral("Date"),     1200, 4,
                   QStringLiteral("V.No"),        1100, 4, QStringLiteral("PartyID"),  0,    1,
                   QStringLiteral("Party Name"),  4000, 1, QStringLiteral("Remarks"),  2000, 1,
                   QStringLiteral("Net Bill"),    800,  7, QStringLiteral("Cash Rec"), 0,    1,
                   QStringLiteral("Bill Status"), 1000, 4});
    // Copied from the boxes because the rows must be read later by the state they were loaded in,
    // not by whatever the boxes say at that time.
    loadedZero_ = Chk_ShowZero->isChecked();
    loadedPaid_ = Chk_PaidBills->isChecked();
}

// The status is the last column of either layout: index 5 of the six party columns, index 8 of the
// nine bill columns.
int frm_PartyBillPaid::statusColumn() const {
    return loadedZero_ ? 5 : 8;
}

// The list of bills needs a sector, even when a party is chosen; the list by party may run over
// all sectors.
void frm_PartyBillPaid::ShowData() {
    if (!Chk_ShowZero->isChecked() && !dbc_Sector->hasChoice()) {
        ui::msgInformation(
            QStringLiteral("Please Select A Valid Sector To View its Parties Bills Status..."),
            QString(), this);
        if (dbc_Sector->isEnabled())
            dbc_Sector->setFocus();
        return;
    }
    Grid->setVisible(true);
    try {
        LoadBillGrid();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the bills"), e);
    }
}

// Fills zeroParties_ for the filter in LoadBillGrid. With a party chosen it stays empty, because
// that party's id is the filter instead; empty without a chosen party means that none qualifies,
// and LoadBillGrid then reads nothing.
void frm_PartyBillPaid::LoadZeroBalanceParties() {
    zeroParties_.clear();
    if (dbc_Party->hasChoice())
        return;
    // The balance at the end of the working date within the current session.
    party_reports::PartyBalanceQuery q;
    q.sessionId = static_cast<int>(gCurrentSessionID);
    // The same day at both ends makes the period the single working date.
    q.from = gDailyDate;
    q.to = gDailyDate;
    q.columns = QStringLiteral("vw_PartiesInfo.PartyID");
    const qint64 sector = dbc_Sector->hasChoice() ? dbc_Sector->boundId() : 0;
    // The sector is captured by value, so the condition uses the one read here. Without a chosen
    // sector it is 0 and no condition is added.
    q.conditions = [sector](db::Statement& s) {
        if (sector > 0)
            s.add(QStringLiteral(" AND vw_PartiesInfo.SectorID = ?"), {sector});
    };
    q.onlyZeroBalances = true;
    q.orderBy = QStringLiteral("vw_PartiesInfo.AccountNo");
    db::RecordSet rows = conn().query(party_reports::PartyBalancesSql(conn(), q));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        zeroParties_ << rows.value(QStringLiteral("PartyID")).toLongLong();
}

void frm_PartyBillPaid::LoadBillGrid() {
    // The grid is laid out afresh for the boxes as they are now, which it then shows.
    SetBillGridColumns();
    // Both are emptied whatever the layout, so that a read that fails or finds nothing leaves no
    // bills of an earlier list to compare with.
    shownBills_.clear();
    countedBills_.clear();
    const bool zero = loadedZero_;
    const int paid = loadedPaid_ ? 1 : 0;
    if (zero)
        LoadZeroBalanceParties();
    db::Statement s;
    if (zero) {
        s.add(QStringLiteral("SELECT ps.SectorTitle, data_SalesInfo.PartyID, "
                             "vw_PartiesInfo.PartyTitle, COUNT(data_SalesInfo.Paid) AS NoOfBills"));
    } else {
        // Each bill's number with its kind's prefix.
        s.add(QStringLiteral("SELECT data_SalesInfo.SalesID, data_SalesInfo.SalesDate, "));
        s.add(inventory_master::DocumentNumberSql(QStringLiteral("data_SalesInfo")));
        s.add(QStringLiteral(
            " AS SalesVNo, data_SalesInfo.PartyID, vw_PartiesInfo.PartyTitle, "
            "data_SalesInfo.Remarks, "
            "data_SalesInfo.GrossAmount - data_SalesInfo.SpecialDiscount AS NetAmount, "
            "data_SalesInfo.CashReceived, data_SalesInfo.Paid"));
    }
    // The party join comes first because the sector join below and the sector filter both use
    // vw_PartiesInfo. The pieces are added in the order of the finished SQL, which also keeps the
    // bound values in step with their question marks.
    s.add(QStringLiteral(" FROM data_SalesInfo") +
          parties::PartyFilterPanel::documentParty(QStringLiteral("data_SalesInfo.PartyID")));
    if (zero)
        s.add(QStringLiteral(
            " LEFT OUTER JOIN gen_SectorInfo ps ON ps.SectorID = vw_PartiesInfo.SectorID"));
    s.add(QStringLiteral(" WHERE data_SalesInfo.SalesID > 0 AND data_SalesInfo.Paid = ? "
                         "AND data_SalesInfo.SessionID = ?"),
          {paid, gCurrentSessionID});
    // The stock vouchers are no party's bills: a party's row counts and marks its bills alone.
    if (zero)
        s.addNotIn(QStringLiteral("data_SalesInfo.Type"), inventory_master::StoreDocumentTypes());
    if (dbc_Sector->hasChoice())
        s.add(QStringLiteral(" AND vw_PartiesInfo.SectorID = ?"), {dbc_Sector->boundId()});
    if (dbc_Party->hasChoice()) {
        s.add(QStringLiteral(" AND data_SalesInfo.PartyID = ?"), {dbc_Party->boundId()});
    } else if (zero) {
        // No party qualifies: nothing is read, and no number of an earlier list shown.
        if (zeroParties_.isEmpty()) {
            // The grid keeps its headings alone, so a following update finds no rows and says so.
            StatusBar1->clearMessage();
            return;
        }
        // One question mark for each id: three parties give "IN (?,?,?)" with three bound values.
        QStringList marks;
        QVariantList ids;
        for (const qint64 id : zeroParties_) {
            marks << QStringLiteral("?");
            ids << id;
        }
        s.add(QStringLiteral(" AND data_SalesInfo.PartyID IN (") + marks.join(QLatin1Char(',')) +
                  QStringLiteral(")"),
              ids);
    }
    s.add(zero ? QStringLiteral(" GROUP BY ps.SectorTitle, data_SalesInfo.PartyID, "
                                "vw_PartiesInfo.PartyTitle ORDER BY vw_PartiesInfo.PartyTitle")
               : QStringLiteral(" ORDER BY vw_PartiesInfo.PartyTitle, data_SalesInfo.SalesVNo"));
    db::RecordSet rows = conn().query(s);
    // A paid list reads "Paid" whether or not the change box is ticked. An unpaid list reads "Un
    // Paid", or "Paid" with the box ticked, which marks its rows for the update from the start.
    const QString status = loadedPaid_ || Chk_ChangeBillStatus->isChecked() ? kPaid : kUnpaid;
    // The field at each place goes into the grid column of the same index, and the status column
    // follows the last of them. PartyID stands twice in the party layout: first as the row's key
    // in column 0, then in its own column.
    const QStringList columns =
        zero ? QStringList{"PartyID", "SectorTitle", "PartyID", "PartyTitle", "NoOfBills"}
             : QStringList{"SalesID",    "SalesDate", "SalesVNo",  "PartyID",
                           "PartyTitle", "Remarks",   "NetAmount", "CashReceived"};
    {
        const QSignalBlocker block(Grid);
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            // The heading counts as a row, so the old row count is the new row's index: with the
            // heading alone rows() is 1, the grid grows to 2 and the first record goes into row 1.
            const int r = Grid->rows();
            Grid->setRows(r + 1);
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant v = rows.value(columns[c]);
                Grid->setTextMatrix(r, c,
                                    columns[c] == QLatin1String("SalesDate") && !v.isNull()
                                        ? ui::formatDate(rows.date(columns[c]))
                                        : ui::plainValue(v));
            }
            Grid->setTextMatrix(r, statusColumn(), status);
            // The values are kept as read, since the cells hold them as formatted text.
            // lockedDocumentsOf compares these with the stored ones before a save.
            if (!zero)
                shownBills_.insert(rows.integer(QStringLiteral("SalesID")),
                                   {rows.date(QStringLiteral("SalesDate")),
                                    rows.integer(QStringLiteral("PartyID")),
                                    rows.text(QStringLiteral("Remarks")),
                                    rows.number(QStringLiteral("NetAmount")),
                                    rows.number(QStringLiteral("CashReceived"))});
        }
    }
    // Has to follow the filling, as it takes the parties from column 0 of the rows.
    if (zero)
        loadCountedDocuments();
    // With 40 bills rows() is 41, so row 15 goes to the top and rows 15 to 40, the last 26, are in
    // view.
    if (Grid->rows() > kBillRowsInView + 1)
        Grid->setTopRow(Grid->rows() - kBillRowsInView);
    ui::ShowFoundCount(StatusBar1, Grid->rows() - 1);
    QCoreApplication::processEvents();
}

namespace {

// The bills of the current session of a party in the state `paid`, the stock vouchers left out,
// as the zero-balance grid counts them: one statement for every party given.
db::Statement partyBillsStatement(const QList<qint64>& parties, int paid) {
    QVariantList ids;
    for (const qint64 id : parties)
        ids << id;
    db::Statement s(QStringLiteral("SELECT SalesID, PartyID FROM data_SalesInfo WHERE SalesID > 0 "
                                   "AND Paid = ? AND SessionID = ?"),
                    {paid, gCurrentSessionID});
    // This exclusion, the paid state and the session must stay the same as in LoadBillGrid's
    // query, or a party's row would stand for other bills than those it was listed for.
    s.addNotIn(QStringLiteral("Type"), inventory_master::StoreDocumentTypes());
    s.addIn(QStringLiteral("PartyID"), ids);
    // The order is part of the comparison: lockedDocumentsOf tests two lists of a party for
    // equality, and the same ids in another order would count as a change.
    s.add(QStringLiteral(" ORDER BY SalesID"));
    return s;
}

// A party without matching bills gets no entry, so value() gives the callers an empty list for it.
QHash<qint64, QList<qint64>> billsByParty(const db::Statement& s) {
    QHash<qint64, QList<qint64>> bills;
    for (db::RecordSet rows = conn().query(s); !rows.eof(); rows.moveNext())
        bills[rows.integer(QStringLiteral("PartyID"))] << rows.integer(QStringLiteral("SalesID"));
    return bills;
}

// The name is the party's title when party is true, otherwise the bill's number as the grid shows
// it.
QString changedBills(const QString& named, bool party) {
    return (party ? QStringLiteral("The Bills Of [ %1 ] Were Changed On Another Workstation Since "
                                   "They Were Shown, So Your Change Was Not Saved. They Are Shown "
                                   "Now As They Are Stored: Please Enter Your Change Once More.")
                  : QStringLiteral("The Bill [ %1 ] Was Changed On Another Workstation Since It "
                                   "Was Shown, So Your Change Was Not Saved. It Is Shown Now As It "
                                   "Is Stored: Please Enter Your Change Once More."))
        .arg(named.trimmed());
}

} // namespace

// Remembers which bills each party row stands for, so that the update writes exactly those.
// Without rows it returns before building a statement that would have no party ids.
void frm_PartyBillPaid::loadCountedDocuments() {
    QList<qint64> parties;
    for (int r = 1; r < Grid->rows(); ++r)
        parties << Grid->textMatrix(r, 0).toLongLong();
    if (parties.isEmpty())
        return;
    // This is a second read after the grouped one, and a bill saved between the two would make
    // that count differ from the ids remembered here.
    countedBills_ = billsByParty(partyBillsStatement(parties, loadedPaid_ ? 1 : 0));
    // The count each row shows is that of the documents it covers.
    for (int r = 1; r < Grid->rows(); ++r)
        Grid->setTextMatrix(
            r, 4, QString::number(countedBills_.value(Grid->textMatrix(r, 0).toLongLong()).size()));
}

// Gives the ids of the documents the marked rows stand for, locked and found unchanged, or throws
// SaveRefused at the first row that differs, which refuses the whole save. Call it inside the
// transaction that writes them, so that nothing can change between the comparison and the update.
QList<qint64> frm_PartyBillPaid::lockedDocumentsOf(const QList<int>& rows) {
    QList<qint64> documents;
    for (const int r : rows) {
        const qint64 id = Grid->textMatrix(r, 0).toLongLong();
        // A bill's row stands for its own id, a party's row for all the ids counted when it was
        // loaded.
        documents += loadedZero_ ? countedBills_.value(id) : QList<qint64>{id};
    }
    // The documents' locks first, ids ascending, as a document's edit takes its own: another
    // workstation's save of one of them waits, and one that came first is found.
    const db::RecordSet stored = db::lockStoredRows(
        conn(), QStringLiteral("data_SalesInfo"), QStringLiteral("SalesID"), documents,
        QStringLiteral("SalesID, SalesDate, PartyID, Remarks, GrossAmount - SpecialDiscount AS "
                       "NetAmount, CashReceived, Paid"));
    if (loadedZero_) {
        // Read after the locks: a bill another workstation saved, paid or unpaid since is found.
        QList<qint64> parties;
        for (const int r : rows)
            parties << Grid->textMatrix(r, 0).toLongLong();
        const QHash<qint64, QList<qint64>> now =
            parties.isEmpty() ? QHash<qint64, QList<qint64>>()
                              : billsByParty(partyBillsStatement(parties, loadedPaid_ ? 1 : 0));
        // A party's row shows no more of its bills than their number, so their ids alone are
        // compared. If bills 5 and 8 were counted and 8 has been paid elsewhere, the list is now 5
        // alone and the save is refused; a new bill 9 would refuse it too.
        for (const int r : rows) {
            const qint64 party = Grid->textMatrix(r, 0).toLongLong();
            if (now.value(party) != countedBills_.value(party))
                throw db::SaveRefused(changedBills(Grid->textMatrix(r, 3), true),
                                      db::SaveRefused::Notice);
        }
        return documents;
    }
    // Each document as stored now, in the loaded state, against the row that showed it.
    QHash<qint64, ShownBill> now;
    // A document whose paid state has changed is left out here, and a deleted one is not among the
    // stored rows; either is then missing from the lookup below and refuses the save.
    for (db::RecordSet row = stored; !row.eof(); row.moveNext())
        if (row.integer(QStringLiteral("Paid")) == (loadedPaid_ ? 1 : 0))
            now.insert(row.integer(QStringLiteral("SalesID")),
                       {row.date(QStringLiteral("SalesDate")),
                        row.integer(QStringLiteral("PartyID")), row.text(QStringLiteral("Remarks")),
                        row.number(QStringLiteral("NetAmount")),
                        row.number(QStringLiteral("CashReceived"))});
    for (const int r : rows) {
        const qint64 id = Grid->textMatrix(r, 0).toLongLong();
        const ShownBill was = shownBills_.value(id);
        const auto is = now.constFind(id);
        // The missing entry is tested first, because the iterator may not be read at the end. The
        // two amounts go through sameStoredFigure instead of a plain comparison; date, party and
        // remarks must match exactly.
        if (is == now.cend() || is->date != was.date || is->party != was.party ||
            is->remarks != was.remarks || !db::sameStoredFigure(is->net, was.net) ||
            !db::sameStoredFigure(is->cash, was.cash))
            throw db::SaveRefused(changedBills(Grid->textMatrix(r, 2), false),
                                  db::SaveRefused::Notice);
    }
    return documents;
}

// Changes the text of the cell and nothing stored; the mark is saved by UpdateBillStatus. Clicks
// outside the status column or the data rows are ignored.
void frm_PartyBillPaid::ToggleStatus(int row, int column) {
    if (row < 1 || row >= Grid->rows() || column != statusColumn())
        return;
    const QString text = Grid->textMatrix(row, column);
    if (text == kPaid)
        Grid->setTextMatrix(row, column, kUnpaid);
    else if (text == kUnpaid)
        Grid->setTextMatrix(row, column, kPaid);
}

// Saves the marked rows all together or not at all, then loads the grid again. A grid with its
// heading alone has nothing to save and ends here with a message.
void frm_PartyBillPaid::UpdateBillStatus() {
    if (Grid->rows() <= 1) {
        ui::msgInformation(QStringLiteral("Sorry, No Data Found to update..."), QString(), this);
        focusParty();
        return;
    }
    if (!ui::msgQuestion(
            QStringLiteral("Are you sure you want to update selected Bills information..."),
            QString(), this, ui::MessageIcon::Information)) {
        focusParty();
        return;
    }
    // The grid shows paid documents: a row cleared to "Un Paid" is set unpaid; it shows unpaid
    // ones: a row reading "Paid" is set paid. A party's row covers exactly the documents it
    // counted: its bills of the current session in the state they were loaded with.
    const QString written = loadedPaid_ ? kUnpaid : kPaid;
    // From a paid list the rows now reading "Un Paid" are gathered and get 0; from an unpaid list
    // those reading "Paid" get 1. Rows still in their loaded state are not touched.
    const int newFlag = loadedPaid_ ? 0 : 1;
    QList<int> rows;
    for (int r = 1; r < Grid->rows(); ++r)
        if (Grid->textMatrix(r, statusColumn()).trimmed() == written)
            rows << r;
    try {
        // Opened before the documents are locked, so that the locks, the comparison and the update
        // belong to one transaction.
        db::Transaction tx(conn(), db::Transaction::Save);
        const QList<qint64> documents = lockedDocumentsOf(rows);
        // Without a marked row there are no ids and the update is skipped. The ids are the sole
        // limit on the rows it writes, so it must not run without them.
        if (!documents.isEmpty()) {
            QVariantList ids;
            for (const qint64 id : documents)
                ids << id;
            db::Statement s(QStringLiteral("UPDATE data_SalesInfo SET Paid = ? WHERE 1 = 1"),
                            {newFlag});
            s.addIn(QStringLiteral("SalesID"), ids);
            conn().execute(s.sql, s.params);
        }
        tx.commit();
    } catch (const db::SaveRefused& refused) {
        // Handled apart from other errors because the rows on screen are out of date: the grid is
        // loaded again, which drops the clerk's marks.
        formcycle::reportError(QStringLiteral("updating the bills"), refused);
        // Shown again as stored, for the clerk to mark once more.
        try {
            LoadBillGrid();
        } catch (const std::exception& e) {
            formcycle::reportError(QStringLiteral("reading the bills"), e);
        }
        return;
    } catch (const std::exception& e) {
        // The grid stays as it is after any other failure, so the clerk's marks are still there
        // for another try.
        formcycle::reportError(QStringLiteral("updating the bills"), e);
        return;
    }
    ui::msgInformation(
        QStringLiteral("Parties Selected Bills Infomration has been successfully updated...."),
        QString(), this);
    // The rows just written no longer match the state the list is read for, so they drop out of
    // it. The reload has its own handler because the save is already committed: a failure here is
    // reported as one of reading, not of updating.
    try {
        LoadBillGrid();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("reading the bills"), e);
    }
}
