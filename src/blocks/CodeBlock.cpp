#include "blocks/CodeBlock.h"

#include "frame/DataForm.h"
#include "frame/NamedMasters.h"
#include "frame/Settings.h"
#include "frame/SharedLookups.h"
#include "inventory_master/mod_Inv.h"
#include "ledger/Lookups.h"
#include "ledger/OpeningBalances.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "search/mod_Search.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace blocks {

CodeBlock::CodeBlock(DataForm* window, Options options)
    : QObject(window), window_(window), options_(std::move(options)) {
    box_ = ui::makeLine(window, options_.box, options_.codeLength);
    box_->setAlignment(Qt::AlignCenter);
    if (options_.digitsOnly)
        ui::NumericKeyFilter(box_);
    combo_ = ui::make<ui::DataCombo>(window, options_.combo);
    frame::LookupField::bind(combo_, options_.rows)->startWith(options_.start);
    if (options_.caption)
        caption_ = ui::make<QLabel>(window, options_.caption, options_.captionText);

    if (options_.namesOnly) {
        // The name of whatever number the box holds, typed or set; the combo is never open.
        combo_->setEnabled(false);
        connect(box_, &QLineEdit::textChanged, this, [this](const QString& text) {
            guarded([&] {
                const QString key = keyOfCode(text);
                if (key.isEmpty())
                    combo_->clearChoice();
                else
                    combo_->setBoundText(key);
            });
        });
    } else {
        ui::CodePairRules rules = options_.table.rules;
        rules.guard = [this](const std::function<void()>& work) { guarded(work); };
        // While browsing the box shows what the record holds, whatever the combo lists.
        rules.active = [this] { return window_->entering(); };
        pair_ = ui::CodeComboPair::pair(box_, combo_, rules);
        // An edit of the box is a code typed, with the focus elsewhere too (a pasted code).
        connect(box_, &QLineEdit::textEdited, this, [this] {
            if (!box_->hasFocus())
                pair_->takeCode();
        });
    }
    connect(combo_, &ui::DataCombo::choiceChanged, this, &CodeBlock::chosenChanged);

    // F1 in the box: the list by code, starting with the code typed; its choice is taken as a
    // typed code. In the combo: the list by title (also Enter while nothing is chosen).
    search::ConnectSearchList(box_, options_.rows, frame::ListKind::Codes, false, [this] {
        if (pair_)
            pair_->takeCode();
        moveOn();
    });
    if (!options_.namesOnly && frame::lookupList(options_.rows))
        search::ConnectSearchList(
            combo_, [rows = options_.rows] { search::ShowSearchList(rows); }, false,
            [this] {
                if (!combo_->hasChoice())
                    return;
                {
                    const QScopedValueRollback<bool> picking(picking_, true);
                    showFigure();
                }
                moveOn();
            });
    if (!options_.column.isEmpty())
        window->addGroup(this);
}

void CodeBlock::guarded(const std::function<void()>& work) const {
    window_->guarded(QStringLiteral("looking up the code"), work);
}

bool CodeBlock::chosen() const {
    return key() != 0;
}

qint64 CodeBlock::key() const {
    if (combo_->hasChoice())
        return combo_->boundId();
    return keptKey_ > 0 && box_->text() == keptCode_ ? keptKey_ : 0;
}

void CodeBlock::write(db::Connection& c, bool adding) {
    const qint64 named = key();
    if (named <= 0 || (!adding && named == shownKey_) || options_.table.table.isEmpty())
        return;
    frame::HoldNamedMasters(
        c, {{options_.table.table, options_.table.key, named,
             frame::lookupNoun(options_.rows.entry), combo_->currentText(), combo_}});
}

QString CodeBlock::keyOfCode(const QString& code) const {
    if (code.trimmed().isEmpty())
        return {};
    const QString key = options_.table.rules.keyOfCode
                            ? options_.table.rules.keyOfCode(code.trimmed())
                            : code.trimmed();
    return key == QLatin1String("0") ? QString() : key;
}

bool CodeBlock::knownCode(const QString& code) const {
    if (code.trimmed().isEmpty() || !options_.table.known)
        return false;
    bool known = false;
    guarded([&] { known = options_.table.known(db::current(), code.trimmed()); });
    return known;
}

void CodeBlock::moveOn() {
    QWidget* next = combo_->hasChoice() ? options_.next.control() : static_cast<QWidget*>(combo_);
    if (next && next->isEnabled() && next->isVisible())
        next->setFocus(Qt::TabFocusReason);
}

void CodeBlock::chosenChanged() {
    if (!caption_)
        return;
    if (!combo_->hasChoice()) {
        caption_->clear();
        return;
    }
    showFigure();
}

void CodeBlock::showFigure() {
    if (!caption_ || !options_.figure || !combo_->hasChoice())
        return;
    // A choice the user made in the combo (a pick, its list, or a title he typed there and left);
    // with `figureWhenPicked` nothing else.
    if (options_.figureWhenPicked && !picking_ && !combo_->hasFocus() &&
        !combo_->choosingTypedText()) {
        caption_->clear();
        return;
    }
    caption_->setText(figureOf(combo_->boundId()));
}

QString CodeBlock::figureOf(qint64 key) const {
    QString figure;
    if (options_.figure)
        guarded([&] { figure = options_.figure(db::current(), key); });
    return figure;
}

void CodeBlock::show(qint64 key) {
    if (key <= 0) {
        clear();
        return;
    }
    guarded([&] {
        const CodeTable& t = options_.table;
        combo_->setBoundText(QString::number(key));
        db::Connection& c = db::current();
        const db::RecordSet row = c.query(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.title, t.table, t.key), {key});
        if (row.isEmpty())
            return;
        // A row the combo no longer lists shows its title without a choice.
        if (!combo_->hasChoice())
            combo_->setEditText(row.text(t.title));
        const QString code = t.rules.codeOfChoice && combo_->hasChoice()
                                 ? t.rules.codeOfChoice(combo_)
                                 : QString::number(key);
        if (box_->text() != code && (combo_->hasChoice() || !t.rules.codeOfChoice))
            box_->setText(code);
    });
}

// ---- layout, entries and the check
// ---------------------------------------------------------------

frame::Cell CodeBlock::codeCell(const QString& caption) const {
    frame::Cell cell = caption.isEmpty() ? frame::Cell(box_) : frame::Cell(caption, box_);
    return cell.enterTo([this]() -> QWidget* {
        return combo_->hasChoice() || options_.namesOnly ? options_.next.control()
                                                         : static_cast<QWidget*>(combo_);
    });
}

frame::Cell CodeBlock::comboCell(const QString& caption) const {
    return caption.isEmpty() ? frame::Cell(combo_) : frame::Cell(caption, combo_);
}

frame::Cell CodeBlock::captionCell() const {
    return frame::Cell(caption_);
}

QList<frame::LineEntry> CodeBlock::entries(const QString& keyColumn, const QString& titleColumn,
                                           const QString& codeColumn) const {
    QList<frame::LineEntry> out;
    if (options_.namesOnly)
        return {{.column = keyColumn, .field = box_}};
    if (!codeColumn.isEmpty())
        out << frame::LineEntry{.column = codeColumn, .field = box_};
    else
        out << frame::LineEntry{.column = keyColumn, .field = box_};
    // The combo's key is the line's (the last field of a column gives its value).
    out << frame::LineEntry{.column = keyColumn, .field = combo_};
    if (!titleColumn.isEmpty())
        out << frame::LineEntry{.column = titleColumn, .field = combo_};
    return out;
}

frame::Check CodeBlock::check() const {
    // A check that reads what is typed when it is reached.
    const auto passes = [this] {
        const QString code = box_->text().trimmed();
        if (options_.optional && ui::leadingWhole(code) == 0)
            return true;
        if (options_.anyKnown)
            return knownCode(code);
        return chosen();
    };
    QWidget* focus = options_.namesOnly || options_.anyKnown ? static_cast<QWidget*>(box_) : combo_;
    // A code of a row out of the list gets the message of that case.
    const bool outOfList = !options_.discontinued.isEmpty() && !chosen() && knownCode(box_->text());
    return frame::Check(passes, outOfList ? options_.discontinued : options_.missing, focus,
                        options_.title)
        .icon(options_.icon);
}

// ---- a header block's steps
// -------------------------------------------------------------------------

void CodeBlock::show(const db::RecordSet& record) {
    shownKey_ = keptKey_ = 0;
    keptCode_.clear();
    if (!record.hasField(options_.column) || record.isNull(options_.column)) {
        combo_->clearChoice();
        combo_->setEditText(QString());
        return;
    }
    const qint64 key = record.integer(options_.column);
    if (key > 0 && record.hasField(shownTitle()))
        showKnown(key, record.value(shownTitle()),
                  record.hasField(shownCode()) ? KeyText(record.value(shownCode()))
                                               : QString::number(key));
    else
        show(key);
    shownKey_ = key;
    // A row the list no longer offers, kept while its code stays as shown.
    if (key > 0 && !combo_->hasChoice()) {
        keptKey_ = key;
        keptCode_ = box_->text();
    }
}

QString CodeBlock::shownTitle() const {
    return QStringLiteral("NavShown_%1_Title").arg(options_.column);
}

QString CodeBlock::shownCode() const {
    return QStringLiteral("NavShown_%1_Code").arg(options_.column);
}

QStringList CodeBlock::shownColumns() const {
    const CodeTable& t = options_.table;
    // A code the rules work out otherwise than from a column is read as show(key) reads it.
    if (options_.column.isEmpty() || t.table.isEmpty() || t.title.isEmpty() ||
        (t.code.isEmpty() && t.rules.codeOfChoice))
        return {};
    // Names of the program's own tables and columns, never typed text.
    const auto of = [&](const QString& column, const QString& name) {
        return QStringLiteral("(SELECT s.%1 FROM %2 s WHERE s.%3 = r.%4) AS %5")
            .arg(column, t.table, t.key, options_.column, name);
    };
    QStringList shown{of(t.title, shownTitle())};
    if (!t.code.isEmpty())
        shown << of(t.code, shownCode());
    return shown;
}

void CodeBlock::showKnown(qint64 key, const QVariant& title, const QString& code) {
    combo_->setBoundText(QString::number(key));
    if (title.isNull())
        return;
    // A row the combo no longer lists shows its title without a choice.
    if (!combo_->hasChoice())
        combo_->setEditText(title.toString());
    const CodeTable& t = options_.table;
    const QString shown = t.rules.codeOfChoice && combo_->hasChoice() ? code : QString::number(key);
    if (box_->text() != shown && (combo_->hasChoice() || !t.rules.codeOfChoice))
        box_->setText(shown);
}

void CodeBlock::clear() {
    // A row out of the list is never carried over to a new record.
    shownKey_ = keptKey_ = 0;
    keptCode_.clear();
    if (options_.kept)
        return;
    box_->clear();
    combo_->clearChoice();
    combo_->setEditText(QString());
    if (caption_)
        caption_->clear();
}

void CodeBlock::enable(bool entering, bool adding) {
    const bool open =
        entering && (options_.pick == Pick::Entering || (options_.pick == Pick::AtNew && adding));
    box_->setEnabled(open);
    combo_->setEnabled(open && !options_.namesOnly);
}

// ---- the kinds
// ----------------------------------------------------------------------------------------

CodeBlock::Options OfKind(CodeBlock::Options o, CodeKind kind) {
    if (o.rows.entry == frame::Lookup::None && o.rows.statement.isEmpty())
        o.rows.entry = kind.entry;
    kind.table.rules.rewritesTypedCode =
        kind.table.rules.rewritesTypedCode || o.table.rules.rewritesTypedCode;
    o.table = std::move(kind.table);
    if (!o.figure)
        o.figure = std::move(kind.figure);
    return o;
}

namespace {

// An account's balance in the current session over all its dates, as a plain number ("0" for none).
QString sessionBalance(db::Connection& c, qint64 account) {
    return ledger::PlainAmount(
        ledger::GetAccountBalance(c, account, gDailyDate, static_cast<int>(gCurrentSessionID), true)
            .value_or(0));
}

} // namespace

CodeBlock::Options Accounts(CodeBlock::Options o) {
    // The lists offer what the combo does: headings or detail accounts, under the parent the
    // rows are narrowed to.
    const frame::Lookup entry =
        o.rows.entry == frame::Lookup::None ? frame::Lookup::DetailAccounts : o.rows.entry;
    QVariantList parents;
    for (const frame::LookupNarrowing& n : std::as_const(o.rows.where))
        if (n.column.compare(QLatin1String("ParentAccount"), Qt::CaseInsensitive) == 0 &&
            !n.differs)
            parents << n.value.toLongLong();
    if (!parents.isEmpty())
        o.rows.listWhere << frame::LookupNarrowing{.column = QStringLiteral("ParentAccount"),
                                                   .anyOf = parents};
    // The number is the key: a typed number chooses its account when one has it.
    ui::CodePairRules rules;
    rules.keyOfCode = [](const QString& code) {
        return ledger::GetAccountNoText(db::current(), ui::leadingWhole(code));
    };
    return OfKind(std::move(o), {.entry = entry,
                                 .table = {.table = QStringLiteral("Accounts"),
                                           .key = QStringLiteral("AccountNo"),
                                           .title = QStringLiteral("AccountTitle"),
                                           .rules = rules,
                                           .known =
                                               [](db::Connection& c, const QString& code) {
                                                   return ledger::AccountExists(c, code) > 0;
                                               }},
                                 .figure = sessionBalance});
}

CodeBlock::Options ChartRoots(CodeBlock::Options o) {
    o.rows = {.entry = frame::Lookup::GeneralAccounts,
              .where = {{QStringLiteral("ParentAccount"), 0}}};
    o.start = frame::LookupField::Start::FirstRow;
    o.pick = CodeBlock::Pick::AtNew;
    return Accounts(std::move(o));
}

CodeBlock::Options Parties(CodeBlock::Options o) {
    const bool rewrites = o.table.rules.rewritesTypedCode;
    return OfKind(
        std::move(o),
        {.entry = frame::Lookup::Parties,
         .table = {.table = QStringLiteral("gen_PartiesInfo"),
                   .key = QStringLiteral("PartyID"),
                   .title = QStringLiteral("PartyTitle"),
                   .code = QStringLiteral("PartyCode"),
                   .rules = PartyCodeRules(rewrites),
                   .known = [](db::Connection&,
                               const QString& code) { return GetPartyIDByCode(code) > 0; }},
         // A party's code is its ledger account's number: the balance of that account.
         .figure = [](db::Connection& c, qint64 party) {
             return sessionBalance(c, ui::leadingWhole(GetPartyCodeByID(party)));
         }});
}

CodeBlock::Options Products(CodeBlock::Options o) {
    return OfKind(std::move(o),
                  {.entry = frame::Lookup::Products,
                   .table = {.table = QStringLiteral("gen_ProductsInfo"),
                             .key = QStringLiteral("ProductID"),
                             .title = QStringLiteral("ProductTitle"),
                             .code = QStringLiteral("ProductCode"),
                             .rules = ProductCodeRules(),
                             .known =
                                 [](db::Connection&, const QString& code) {
                                     bool ok = false;
                                     const int n = code.toInt(&ok);
                                     return ok && GetProductIDByCode(n) > 0;
                                 }},
                   // The stock in hand over the whole current session.
                   .figure = [](db::Connection& c, qint64 product) {
                       const std::optional<double> stock = inventory_master::GetOpeningStockQty(
                           c, static_cast<int>(gCurrentSessionID), product, gDailyDate, true);
                       return stock ? ui::plainNumber(*stock) : QString();
                   }});
}

} // namespace blocks
