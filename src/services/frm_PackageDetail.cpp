/*
 * Edits the product lines of one package, stored in PackagesDetail, while the Packages row itself
 * is left unwritten. The package chosen in the combo, not the record key handed to the overrides,
 * decides which lines are loaded, deleted and inserted, and package() supplies that id to them.
 * While browsing, a new choice reloads the lines; while editing, the combo is locked and a click
 * on a grid line takes that line back for entry. A save needs a chosen package that still exists
 * in the database.
 */
#include "services/frm_PackageDetail.h"

#include "blocks/CodeBlock.h"
#include "frame/LookupCatalogue.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>

namespace {

// Lines in view at once: while browsing, and while a package is edited under the entry row.
constexpr int kContentsBrowseLines = 14;
// Both counts feed the grid's height as well as the row options below, so a change here moves the
// two together.
constexpr int kContentsEntryLines = 12;

DocumentForm::Options packageDetailOptions() {
    // The document windows' lines, with the master windows' texts and questions.
    const DataForm::Options master;
    DocumentForm::Options o = DocumentForm::Options::forDocument();
    o.tableName = QStringLiteral("Packages");
    o.keyColumn = QStringLiteral("PackageID");
    o.menuKey = QStringLiteral("mnuPackageDetail");
    o.prerequisites = {
        {QStringLiteral("Packages"),
         QStringLiteral("No Group is Defined. Please First Make At least One Group.")}};
    // Together with deletable being off below, this limits the window to the lines of packages
    // that already exist.
    o.newRecords = false;
    o.navigationButtons = false;
    o.searchButton = false;
    o.searchWhenEmpty = false;
    o.print = {};
    o.loadingText = master.loadingText;
    o.counterText = master.counterText;
    o.noRecordTitle = master.noRecordTitle;
    o.editQuestion = master.editQuestion;
    o.cancelQuestion = master.cancelQuestion;
    o.cancelShowsNewest = true;
    o.openEntryTitle = master.openEntryTitle;
    o.retryOnDuplicate = false;
    DataForm::Options::Document& d = o.document;
    d.deletable = false;
    d.backDateLock = false;
    d.lineTable = QStringLiteral("PackagesDetail");
    d.lineKeyColumn = QStringLiteral("PackageID");
    using frame::LineKind;
    d.lineOrder = QStringLiteral("d.PackageDetailID");
    // A product that no longer exists shows without its code and title.
    const frame::LineShows product{.entry = frame::Lookup::Products,
                                   .key = QStringLiteral("ProductID")};
    d.lines = {{.name = QStringLiteral("ProductID"),
                .caption = QStringLiteral("ID"),
                .kind = LineKind::Key},
               {.name = QStringLiteral("ProductCode"),
                .caption = QStringLiteral("Code"),
                .width = 900,
                .align = 4,
                .shows = {.entry = product.entry, .key = product.key, .column = "ProductCode"}},
               {.name = QStringLiteral("ProductTitle"),
                .caption = QStringLiteral("Raw Material Item Name"),
                .width = 6200,
                .shows = product},
               {.name = QStringLiteral("Qty"),
                .caption = QStringLiteral("Qty Used"),
                .width = 1750,
                .align = 4,
                .kind = LineKind::Quantity,
                .decimals = 4,
                .plain = true}};
    // A longer list opens on its last lines.
    d.browseRows = kContentsBrowseLines + 2;
    // Keeps the same excess of two over the lines in view as browsing does: 12 + 2 = 14 here, 14 +
    // 2 = 16 there.
    d.entryRows = kContentsEntryLines + 2;
    return o;
}

} // namespace

// The order of the steps matters: the quantity box must exist before the product block names it as
// its next field, and the block must exist before its entries and cells are handed on.
frm_PackageDetail::frm_PackageDetail(QWidget* parent)
    : DocumentForm(packageDetailOptions(), parent) {
    setObjectName(QStringLiteral("frm_PackageDetail"));
    setWindowTitle(QStringLiteral(" Packages Information"));
    dbc_Group = ui::make<ui::DataCombo>(this, "dbc_Group");
    // The packages in use by name, the first shown.
    lookUp(dbc_Group, {.entry = frame::Lookup::Packages});
    // Any decimals: the quantity shown is the one stored.
    txt_QtyUsed = ui::makeAmount(this, "txt_QtyUsed", 10, -1);
    // The product of a line by its code or its name.
    item_ = new blocks::CodeBlock(
        this, blocks::Products({.box = "txt_Code",
                                .combo = "dbc_Item",
                                .codeLength = 9,
                                .next = txt_QtyUsed,
                                .missing = QStringLiteral(" Product Title is Missing"),
                                .icon = ui::MessageIcon::Critical}));
    txt_Code = item_->box();
    dbc_Item = item_->combo();

    // The column names given here must match the names in the options' line list, since they tie
    // each entry field to its grid column. The block covers the three product columns and the
    // quantity is added after them.
    QList<frame::LineEntry> entries = item_->entries(
        QStringLiteral("ProductID"), QStringLiteral("ProductTitle"), QStringLiteral("ProductCode"));
    entries << frame::LineEntry{.column = QStringLiteral("Qty"), .field = txt_QtyUsed};
    setLineEntries(entries);
    using frame::Cell;
    using frame::Slot;
    describe(
        {.heading = QStringLiteral("Packages Information"),
         .rows = {{{"Package Name :", dbc_Group}}, {Cell(Slot::LineEntry)}, {Cell(Slot::Lines)}},
         .lineEntry = {item_->codeCell(QStringLiteral("Code")),
                       item_->comboCell(QStringLiteral("Item Name :")),
                       {"Qty Used", txt_QtyUsed}},
         .hidden = {Slot::Number, Slot::Session, Slot::Date},
         .focus = {.activation = dbc_Group,
                   .afterEdit = txt_Code,
                   .afterSave = dbc_Group,
                   .afterCancel = dbc_Group}});

    // Choosing another package while browsing shows its lines.
    connect(dbc_Group, &ui::DataCombo::choiceChanged, this, [this] {
        // Reloads only for a real choice made while browsing. A choice signalled before the window
        // has loaded, or one that leaves the combo empty, is ignored.
        if (FormMode() == ModeBrowse && loaded() && dbc_Group->hasChoice())
            reloadRecords();
    });
    connect(Grid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { lineClicked(index.row()); });

    // gridHeight() reads this minimum height, so it has to be set before the grid's height is
    // fixed below.
    Grid->horizontalHeader()->setMinimumHeight(
        qRound(Grid->horizontalHeader()->sizeHint().height() * 1.5));
    Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Grid->setFixedHeight(gridHeight(kContentsBrowseLines));
    frame::setDesktopBackground(this, QStringLiteral("reportGraphics"));
    resize(720, 560);
}

// Height that shows exactly the given number of lines: header, rows and the frame at top and
// bottom. With a header of 30, rows of 24 and a frame of 1, 14 lines give 30 + 336 + 2 = 368 and
// 12 lines give 320.
int frm_PackageDetail::gridHeight(int lines) const {
    return Grid->horizontalHeader()->minimumHeight() +
           lines * Grid->verticalHeader()->defaultSectionSize() + 2 * Grid->frameWidth();
}

// The condition 0=0 holds for every row, so all packages are selected and a further condition can
// be joined on with AND.
db::Statement frm_PackageDetail::baseStatement() const {
    return db::Statement(QStringLiteral("SELECT * FROM Packages WHERE 0=0"));
}

// Returns 0 when no package is chosen. loadLines tests for that itself; insertLines and
// deleteLines do not, and rely on the save checks having required a choice.
qint64 frm_PackageDetail::package() const {
    return dbc_Group->hasChoice() ? dbc_Group->boundId() : 0;
}

// The lock on the combo also protects the stored data: package() is read again when the lines are
// written, so a choice changed during editing would put them under another package.
void frm_PackageDetail::enableFields(bool entering) {
    // The package is chosen while browsing and kept while its lines are edited; the entry row
    // takes the room over the lines.
    dbc_Group->setEnabled(!entering);
    Grid->setFixedHeight(gridHeight(entering ? kContentsEntryLines : kContentsBrowseLines));
}

QList<frame::Check> frm_PackageDetail::saveChecks() {
    return {{dbc_Group->hasChoice(), QStringLiteral("Please Select a Valid Group"), dbc_Group,
             QStringLiteral("Repetation Discouraged")}};
}

// Runs the same test whether or not a record is being added. A count of 0 throws, so that no lines
// are written for a package that is gone.
void frm_PackageDetail::beforeWrite(db::Connection& c, bool adding) {
    Q_UNUSED(adding);
    // Another workstation may have deleted the package meanwhile.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Packages WHERE PackageID = ?"), {package()},
                 0)
            .toInt() == 0)
        throw db::RecordGone();
}

void frm_PackageDetail::updateRecord(db::Connection& c, qint64 key) {
    // The package itself is kept in the packages window: only its lines are written here.
    Q_UNUSED(c);
    Q_UNUSED(key);
}

// With no package chosen the base loader is not called at all, so no lines are read.
void frm_PackageDetail::loadLines(db::Connection& c, qint64 key) {
    // The lines of the package chosen by name.
    Q_UNUSED(key);
    if (package() != 0)
        DocumentForm::loadLines(c, package());
}

// Must use the same id as deleteLines. If one of them went by the key and the other by the combo,
// a save could clear one package's lines and add the new ones to another.
void frm_PackageDetail::insertLines(db::Connection& c, qint64 key) {
    Q_UNUSED(key);
    DocumentForm::insertLines(c, package());
}

void frm_PackageDetail::deleteLines(db::Connection& c, qint64 key) {
    Q_UNUSED(key);
    DocumentForm::deleteLines(c, package());
}

// A line needs a product, a quantity above zero and a product not yet in the grid. find() gives a
// negative result when the product is absent, so a match on the first line, index 0, counts as a
// duplicate too.
QList<frame::Check> frm_PackageDetail::lineChecks() {
    using frame::Check;
    return {
        item_->check(),
        Check{txt_QtyUsed->value() > 0, QStringLiteral("Product Quantity is Missing"), txt_QtyUsed}
            .emptied(),
        {lines()->find(QStringLiteral("ProductID"), dbc_Item->boundId()) < 0,
         QStringLiteral("This Product has Been Already Entered..."), dbc_Item}};
}

// Takes the clicked line out of the grid for correction, in edit mode only; while browsing a click
// changes nothing.
void frm_PackageDetail::lineClicked(int line) {
    if (FormMode() != ModeEdit)
        return;
    // Once a line is gone the next one moves up under the pointer, and the second click of a
    // double click would take that one as well. With an interval of 400 ms, a click 150 ms after a
    // removal is ignored. The validity test comes first because the timer has no start until a
    // line has been taken.
    if (lastTakeBack_.isValid() && lastTakeBack_.elapsed() < QApplication::doubleClickInterval())
        return;
    // The count shows whether a line really left the grid: going from 5 to 4 starts the timer,
    // while staying at 5 leaves it alone, so the next click is not held back.
    const int before = lines()->count();
    takeLineBack(line);
    if (lines()->count() < before)
        lastTakeBack_.start();
}
