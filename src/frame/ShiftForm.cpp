/*
 * Builds a dialog that moves one record to a chosen parent and child, with the captions, row
 * sources, table names and the move itself all supplied by a Design. The constructor binds the
 * three combos and pairs the code box with the record's combo. From then on the combos hold the
 * state: checks() tests their choices, apply() passes their keys to the design's shift function,
 * and result() words the outcome from the code box and the record's text.
 */
#include "frame/ShiftForm.h"
#include "frame/SearchLists.h"

#include "frame/FormCycle.h"
#include "platform/db/Connection.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

ShiftForm::Design::Design() {
    background = QStringLiteral("formGraphicsMedium");
    // Alt+T is the menu bar's: the button takes Alt+R.
    runCaption = QStringLiteral("T&ransfer Data");
    // A shift names one record the window lists: it always matches.
    noMatch.clear();
}

ShiftForm::ShiftForm(Design design, QWidget* parent)
    : UtilityDialog(design, parent), shift_(std::move(design)) {
    // The parameter has been moved from by now, so everything below reads the design through
    // shift_.
    const Design& d = shift_;
    // Made in the tab order.
    dbc_Parent = ui::make<ui::DataCombo>(this, d.parent.name);
    frame::LookupField::bind(dbc_Parent, d.parent.rows);
    addRow(d.parent.caption, dbc_Parent, d.parent.label);
    dbc_Child = ui::make<ui::DataCombo>(this, d.child.name);
    frame::LookupField& child =
        frame::LookupField::bind(dbc_Child, d.child.rows)->follows(dbc_Parent, d.childFollows);
    // Whether or not the child is cleared here, childBelongs() tests the pair again before the
    // move.
    if (d.childClearedByParent)
        child.clearsOnParentChange();
    addRow(d.child.caption, dbc_Child, d.child.label);
    txt_PCode = ui::makeLine(this, "txt_PCode", 10);
    txt_PCode->setMaximumWidth(100);
    dbc_Record = ui::make<ui::DataCombo>(this, d.record.name);
    frame::LookupField::bind(dbc_Record, d.record.rows);
    auto* recordRow = new QHBoxLayout();
    recordRow->addWidget(txt_PCode);
    recordRow->addWidget(dbc_Record, 1);
    addRow(d.record.caption, recordRow, d.codeLabel);
    setInputOrder({dbc_Parent, dbc_Child, txt_PCode, dbc_Record});

    // The code box and the record's combo feed each other; only a record listed is chosen by code.
    ui::CodePairRules rules;
    rules.codeOfChoice = [this](const ui::DataCombo* combo) {
        return shift_.codeOfKey(combo->boundId());
    };
    // A key of 0 or less means no record and becomes an empty text, so "0" is never offered as a
    // key.
    rules.keyOfCode = [this](const QString& code) {
        const qint64 id = shift_.keyOfCode(code);
        return id > 0 ? QString::number(id) : QString();
    };
    rules.rewritesTypedCode = d.rewritesTypedCode;
    rules.enterTarget = cmd_Transfer;
    // The look-ups may throw on a database error, and Qt does not support exceptions leaving an
    // event handler, so work run through this guard reports the error instead.
    rules.guard = [this](const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& e) {
            formcycle::reportError(shift_.action, e);
        }
    };
    ui::CodeComboPair::pair(txt_PCode, dbc_Record, rules);
    connectLookupList(dbc_Record, d.record.rows);
    setActivationFocus(dbc_Record);
}

void ShiftForm::defaults() {
    // The lists are read again; a choice still listed (one the search list made before this
    // activation) is kept.
    frame::LookupField::refillAll(this);
    // Tested after the refill, since rereading the lists can drop the choice and leave a code with
    // no record beside it.
    if (!dbc_Record->hasChoice())
        txt_PCode->clear();
}

// A design without a child table skips the test. Table and column names cannot be bound as
// parameters, so they are placed in the text, while both keys are bound.
bool ShiftForm::childBelongs() {
    if (shift_.childTable.isEmpty())
        return true;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 = ?")
                            .arg(shift_.childTable, shift_.childKey, shift_.childFollows);
    return db::current().scalar(sql, {dbc_Child->boundId(), dbc_Parent->boundId()}, 0).toInt() > 0;
}

// The conditions read the combos when they are run, not when the list is built. The parent comes
// first because childBelongs() needs its key, and the child's own test short-circuits, so no query
// runs without a child.
QList<UtilityDialog::Check> ShiftForm::checks() {
    return {{[this] { return !dbc_Parent->hasChoice(); }, shift_.parent.refusal,
             ui::MessageIcon::Critical, dbc_Parent},
            {[this] { return !dbc_Child->hasChoice() || !childBelongs(); }, shift_.child.refusal,
             ui::MessageIcon::Critical, dbc_Child},
            {[this] { return !dbc_Record->hasChoice(); }, shift_.record.refusal,
             ui::MessageIcon::Critical, dbc_Record}};
}

// The keys go in the order record, parent, child. The 1 stands for the single record moved; a
// failure shows only as an exception from shift.
qint64 ShiftForm::apply(db::Connection& connection) {
    shift_.shift(connection, dbc_Record->boundId(), dbc_Parent->boundId(), dbc_Child->boundId());
    return 1;
}

QString ShiftForm::result() const {
    const QString crlf = QStringLiteral("\r\n");
    // Fifteen significant digits keep long codes out of exponent form: 1234567 stays "1234567",
    // where the default of six would give "1.23457e+06".
    const QString code = QString::number(ui::leadingNumber(txt_PCode->text()), 'g', 15);
    return shift_.shiftedOpening + crlf + QStringLiteral(" ") + crlf + shift_.shiftedOf +
           QStringLiteral(" [ ") + code + QStringLiteral("  -  ") +
           dbc_Record->currentText().trimmed() + QStringLiteral(" ] ") + QStringLiteral("  ") +
           crlf + QStringLiteral("  ") + crlf +
           QStringLiteral(" Have Been Successfully Shifted...");
}
