#pragma once

#include "frame/DocumentForm.h"
#include "frame/FieldGroup.h"
#include "frame/FormLayout.h"
#include "frame/LookupCatalogue.h"
#include "frame/SaveChecks.h"
#include "platform/ui/CodeComboPair.h"
#include "platform/ui/MessageBox.h"

#include <QObject>

#include <functional>

class DataForm;
class QLabel;
class QLineEdit;

namespace ui {
class DataCombo;
}

namespace blocks {

// What a code names: the table of the rows, the key the combo binds, the title it shows, and how
// a typed code finds its row (`rules`: the code to the key and back, as the code look-ups answer
// them) and whether any row of that code exists, in use or not (`known`).
struct CodeTable {
    QString table{};
    QString key{};
    QString title{};
    // The column of a row's code, as `rules` give it for a choice; empty: the key is the code.
    QString code{};
    ui::CodePairRules rules{};
    std::function<bool(db::Connection&, const QString& code)> known{};
};

// A code box and its look-up combo that feed each other, the caption beside them that shows the
// chosen row's figure (an account's or a party's balance, a product's stock in hand), F1 lists
// in both (the box's list starts with the code typed), Enter in the box on to the combo while
// nothing is chosen, else on, and the check of the choice ("not found", or a row no longer in
// use). It stands in a window's header (with `column`: the record's key shown, the box and the
// combo open as `pick` says) or in a document's line-entry row (its entries feed the line's
// columns). The pattern is the patient block's: the window makes it with its options, keeps the
// controls as its members, places its cells and lists its check. Every member of the options has
// its initializer, so a window names only what it sets; `Accounts`, `Parties` and `Products`
// fill in what a kind of row brings.
class CodeBlock : public QObject, public frame::FieldGroup {
    Q_OBJECT
public:
    // When a header block's box and combo are open: while entering, at New only, or never.
    enum class Pick { Entering, AtNew, Never };

    struct Options {
        // The controls' object names (the window's members) and the caption's first text.
        const char* box = "txt_Code";
        const char* combo = "dbc_Title";
        const char* caption = nullptr; // nullptr: no caption
        QString captionText{};
        int codeLength = 10;
        // The combo's rows (an entry of the catalogue, narrowed) and its first choice. F1 opens
        // the entry's lists: in the box the one by code, in the combo the one by title.
        frame::LookupSource rows{};
        frame::LookupField::Start start = frame::LookupField::Start::Nothing;
        CodeTable table{};
        // The caption's figure for the chosen key; empty: the caption shows nothing of its own.
        std::function<QString(db::Connection&, qint64 key)> figure{};
        // Only a choice made in the combo (or its list) shows the figure, never one a typed code
        // made (a party's balance on an invoice).
        bool figureWhenPicked = false;
        // Where Enter in the box, and a choice from either list, moves on once a row is chosen.
        frame::FocusTarget next{};
        // The combo only shows the row of the code typed (a patient's name beside his number in a
        // line): it is never open, and every change of the box, typed or not, is followed.
        bool namesOnly = false;
        // A header block: the record's column the block shows, when it is open, and whether New
        // keeps the row shown (clearing leaves the block as it is).
        QString column{};
        Pick pick = Pick::Entering;
        bool kept = false;
        // The box takes digits only; false: any text, read by its leading number ("12a" is 12).
        bool digitsOnly = true;
        // The check: nothing chosen gives `missing`; the code of a row out of the combo's list
        // (no longer in use, or of another kind) gives `discontinued` (empty: `missing` too). With
        // `optional` an empty code (or 0) passes; with `anyKnown` a code of any row passes, listed
        // or not (a patient's number).
        QString missing{};
        QString discontinued{};
        QString title{};
        ui::MessageIcon icon = ui::MessageIcon::Information;
        bool optional = false;
        bool anyKnown = false;
    };

    // Makes the controls (children of `window`) and, for a header block, joins the window's
    // steps.
    CodeBlock(DataForm* window, Options options);

    QLineEdit* box() const { return box_; }
    ui::DataCombo* combo() const { return combo_; }
    QLabel* caption() const { return caption_; }

    // A row chosen, or the record's row the block keeps (below).
    bool chosen() const;
    // The chosen row's key; 0 without a choice. A header block showing a record's row that its
    // list no longer offers (a discontinued party of an old invoice) keeps that row's key while
    // the code shown stays as it is: an update keeps what the record named, and New or a code
    // typed forgets it.
    qint64 key() const;
    // Shows the row of this key: its code in the box, the row chosen (a row out of the list
    // shows its title without a choice); nothing for a key no row has. 0: nothing shown.
    void show(qint64 key);
    // The caption's figure for a row's key (a product's stock in hand), chosen or not.
    QString figureOf(qint64 key) const;

    // The cells: the box under its caption (Enter moves on as above), the combo, the caption.
    frame::Cell codeCell(const QString& caption) const;
    frame::Cell comboCell(const QString& caption) const;
    frame::Cell captionCell() const;
    // The line-entry fields: the box feeding `codeColumn` (none when empty), the combo feeding
    // the key column and its title to `titleColumn` (none when empty). A names-only combo feeds
    // nothing: the box's code is the key.
    QList<frame::LineEntry> entries(const QString& keyColumn, const QString& titleColumn = {},
                                    const QString& codeColumn = {}) const;
    // The check of the options' messages.
    frame::Check check() const;

    // frame::FieldGroup (a header block)
    void show(const db::RecordSet& record) override;
    // The title and code of the record's row, read with the record where the table tells the
    // code (or the key is the code).
    QStringList shownColumns() const override;
    void clear() override;
    void enable(bool entering, bool adding) override;
    void startNew(db::Connection& c) override { Q_UNUSED(c); }
    // The window writes the key; the block holds the row it names against another workstation's
    // delete (a new record's, or one the edit chose anew) and refuses the save in words when the
    // row was deleted since it was listed.
    void write(db::Connection& c, bool adding) override;

private:
    // The names of the shown columns in the record.
    QString shownTitle() const;
    QString shownCode() const;
    // The row of `key` shown as show(key) shows it, its title and code known (`title` null: no
    // row of that key).
    void showKnown(qint64 key, const QVariant& title, const QString& code);
    void chosenChanged();
    void showFigure();
    void moveOn();
    QString keyOfCode(const QString& code) const;
    bool knownCode(const QString& code) const;
    void guarded(const std::function<void()>& work) const;

    DataForm* window_;
    Options options_;
    QLineEdit* box_ = nullptr;
    ui::DataCombo* combo_ = nullptr;
    QLabel* caption_ = nullptr;
    ui::CodeComboPair* pair_ = nullptr;
    bool picking_ = false; // a choice from the combo's own list is being taken
    // The record's key as shown (0: none), and the key kept for a row out of the list with the
    // code the box showed for it.
    qint64 shownKey_ = 0;
    qint64 keptKey_ = 0;
    QString keptCode_;
};

// What a kind of rows brings to a block: the entry its combo lists and F1 opens (unless the
// window narrows rows of its own), its table and code rules, and its figure.
struct CodeKind {
    frame::Lookup entry = frame::Lookup::None;
    CodeTable table{};
    std::function<QString(db::Connection&, qint64 key)> figure{};
};
// The options with what the kind brings, the window's own choices kept (its rows and figure).
CodeBlock::Options OfKind(CodeBlock::Options options, CodeKind kind);

// The kinds of rows a block names, each with its table, code rules, lists and figure; the
// options given name the controls and what differs (the rows narrowed, the messages, `next`).
// Accounts: the detail accounts by number, the figure the account's balance in the current
// session (a plain number, "0" for none).
CodeBlock::Options Accounts(CodeBlock::Options options);
// The headings of the chart (General accounts without a parent), the first chosen, picked for a
// new record only: the root a party type's or a staff group's account stands under.
CodeBlock::Options ChartRoots(CodeBlock::Options options);
// Parties: by their codes, the figure the party's ledger balance in the current session.
CodeBlock::Options Parties(CodeBlock::Options options);
// Products: by their codes, the figure the stock in hand over the whole current session (empty
// for a product without any).
CodeBlock::Options Products(CodeBlock::Options options);

} // namespace blocks
