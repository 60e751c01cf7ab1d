/*
 * Turns a Design, the plain description of one window, into a working master data form. The
 * constructor translates the design into the base class's options, declares its fields and then
 * finds the controls by name. Afterwards the overrides read design_: the navigation's SELECT and
 * the list's both pass through underParent, so one parent choice narrows them alike, while saving
 * and deleting add the design's tests to the shared ones.
 */
#include "inventory_master/ClassListForm.h"

#include "frame/WindowDress.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"

#include <QLineEdit>

// The noun becomes part of table and column names in the SQL text, where nothing can be bound, so
// it has to be a plain identifier: "Group" gives gen_GroupInfo, GroupID, GroupCode and GroupTitle.
ClassListForm::Design ClassListForm::codedTitleDesign(const char* windowName, const QString& noun,
                                                      bool showsDiscontinue) {
    using frame::Input;
    using frame::Role;
    const QString table = QStringLiteral("gen_%1Info").arg(noun);
    const QString key = noun + QStringLiteral("ID");
    const QString code = noun + QStringLiteral("Code");
    const QString title = noun + QStringLiteral("Title");
    Design d;
    d.windowName = windowName;
    d.table = table;
    d.keyColumn = key;
    d.background = QStringLiteral("formGraphicsLarge2");
    // A new record tests its title; an update its code, then its title.
    frame::FieldSpec discontinue{.input = Input::Check,
                                 .name = "chk_Discontinoue",
                                 .column = "Discontinue",
                                 .caption = "Discontinue"};
    if (!showsDiscontinue) {
        // A new record is not discontinued; an update writes the stored flag back.
        discontinue.cell = {.elsewhere = true};
        discontinue.role = Role::Locked;
    }
    d.fields = {{.input = Input::Whole,
                 .name = "txt_Code",
                 .column = code,
                 .caption = noun + QStringLiteral(" Code :"),
                 .role = Role::Code},
                discontinue,
                {.name = "txt_Title",
                 .length = 50,
                 .column = title,
                 .caption = noun + QStringLiteral(" Title :"),
                 .required = QStringLiteral(" Please Enter The %1 Title ").arg(noun),
                 .unique = noun + QStringLiteral(" Name or Title Already Exists")},
                {.input = Input::Remarks,
                 .name = "txt_Remarks",
                 .length = 100,
                 .column = "Remarks",
                 .caption = "Remarks :",
                 .lines = 3}};
    d.codeRefusal = QStringLiteral(" Please Enter The %1 Code ").arg(noun);
    // The condition that always holds lets underParent append " AND ..." without asking whether a
    // WHERE is there already.
    d.records = QStringLiteral("SELECT %1, %2, %3, Remarks, Discontinue FROM %4 WHERE 0 = 0")
                    .arg(key, code, title, table);
    d.listed = QStringLiteral("SELECT %1, %2, Remarks FROM %3 WHERE 0 = 0").arg(key, title, table);
    d.listOrder = title;
    d.list = {{key, noun + QStringLiteral(" ID ")},
              {title, noun + QStringLiteral(" Name "), 6100},
              {QStringLiteral("Remarks"), QStringLiteral("Remarks ")}};
    d.saveScroll = {6, 5};
    // Products name the record in a column called like its own key, so one name serves both
    // tables.
    d.inUse = {QStringLiteral("gen_ProductsInfo"), key,
               QStringLiteral("This %1 is Used in Products Information...").arg(noun)};
    d.noRecordTitle = QStringLiteral("Edit Validation");
    return d;
}

// Static because it runs in the constructor's initializer list, before design_ exists; it may read
// the design passed in and nothing of the object.
MasterDataForm::Options ClassListForm::options(const Design& d) {
    Options o;
    o.tableName = d.table;
    o.keyColumn = d.keyColumn;
    o.menuKey = d.menuKey;
    o.prerequisites = d.prerequisites;
    o.noRecordTitle = d.noRecordTitle;
    o.checkReferences = d.checkReferences;
    o.cancelReloadsCombos = d.cancelReloadsParent;
    // A code or a title another workstation stored meanwhile without the window's lock is
    // refused by its unique index: the save is tried once more and then says so.
    o.retryOnDuplicate = true;
    o.master.list = d.list;
    o.master.listBeside = true;
    o.master.listTail = d.listTail;
    o.master.saveScroll = d.saveScroll;
    o.master.landAfterSave = d.landAfterSave;
    o.master.landAfterUpdate = d.landAfterUpdate;
    o.master.rowChangeShowsRecord = d.rowChangeShowsRecord;
    return o;
}

ClassListForm::ClassListForm(const Design& design, QWidget* parent)
    : MasterDataForm(options(design), parent), design_(design) {
    setObjectName(QLatin1String(design.windowName));
    setWindowTitle(design.caption);
    // The controls are looked up by these names below, so the declaration has to come first.
    declare(design.fields);
    // Every activation puts the focus on New, also while a record is entered (New reads Save).
    QWidget* title = field(design.titleField);
    describe({.heading = design.heading,
              .focus = {.afterNew = title, .afterEdit = title, .activationWhileEntering = true}});
    // A box the window keeps without showing it (a flag only delivered data sets).
    for (const frame::FieldSpec& f : design.fields)
        if (f.cell.elsewhere)
            field(f.name)->hide();
    frame::setDesktopBackground(this, design.background);
    resize(design.size);
}

// The column goes into the text and the parent's id is bound: with id 5 chosen, the statement
// gains " AND <parentColumn> = ?" and the value 5. A design without a parent column, or a window
// without a parent combo, gets its SELECT back unchanged.
db::Statement ClassListForm::underParent(const QString& select) const {
    db::Statement s(select);
    const ui::DataCombo* parent = parentFilter();
    if (design_.parentColumn.isEmpty() || !parent)
        return s;
    if (parent->hasChoice())
        return s.add(QStringLiteral(" AND ") + design_.parentColumn + QStringLiteral(" = ?"),
                     {parent->boundId()});
    // A condition that never holds keeps the statement valid, so the caller still gets its
    // columns, with no rows, and can append an ORDER BY.
    if (parent->count() == 0)
        return s.add(QStringLiteral(" AND 1 = 0"));
    return s;
}

db::Statement ClassListForm::baseStatement() const {
    return underParent(design_.records);
}

db::Statement ClassListForm::listStatement() const {
    // The order is added last, since a restriction appended after ORDER BY would not be valid SQL.
    return underParent(design_.listed).add(QStringLiteral(" ORDER BY ") + design_.listOrder);
}

QList<frame::Check> ClassListForm::saveChecks() {
    QList<frame::Check> checks;
    if (!design_.codeRefusal.isEmpty()) {
        auto* code = field<QLineEdit>("txt_Code");
        // The box is read when the check runs, not when the list is built; a result of 0 is
        // refused like a negative one.
        checks << frame::Check([code] { return ui::leadingWhole(code->text()) > 0; },
                               design_.codeRefusal, code, QStringLiteral("Save Validation"));
    }
    checks << frame::Check::RequiredFields;
    return checks;
}

frame::DeleteGuardResult ClassListForm::deleteGuard(db::Connection& c, qint64 key) {
    // A refusal of the shared delete rules comes first and is returned as it is; the design's own
    // table is asked only when they let the record go.
    if (frame::DeleteGuardResult r = MasterDataForm::deleteGuard(c, key))
        return r;
    return frame::UsedInRefusal(c, design_.inUse.table, design_.inUse.column, key,
                                design_.inUse.message);
}
