#include "inventory_posting/InventoryHeader.h"

#include "blocks/CodeBlock.h"
#include "frame/Settings.h"
#include "inventory_posting/InventoryDesign.h"

#include <QLabel>
#include <QLineEdit>

namespace inventory_posting {

namespace {

using Parties = InventoryDesign::Parties;

// A party's ShowIn of a side: 1 the purchase side, 2 the sales side.
int showInOf(InventoryKind::PartySide side) {
    return side == InventoryKind::PartySide::Purchase ? 1 : 2;
}
int otherSideShowIn(InventoryKind::PartySide side) {
    return side == InventoryKind::PartySide::Purchase ? 2 : 1;
}

// The document's own parties: never the workstation's cash party, or for a counter kind only it.
QList<frame::LookupNarrowing> partyNarrowing(const InventoryDesign& design) {
    const int leftOut = otherSideShowIn(design.kind().partySide);
    switch (design.parties()) {
    case Parties::CashPartyOnly:
        return {{QStringLiteral("PartyID"), design.cashPartyId()}};
    case Parties::WithCashParty:
        return {{QStringLiteral("ShowIn"), leftOut, true}};
    case Parties::Own:
        break;
    }
    return {{QStringLiteral("ShowIn"), leftOut, true},
            {QStringLiteral("PartyID"), design.cashPartyId(), true}};
}

// The search lists' narrowing to the parties of the side and of both sides (ShowIn 0).
QList<frame::LookupNarrowing> partySides(InventoryKind::PartySide side) {
    return {{.column = QStringLiteral("ShowIn"), .anyOf = {0, showInOf(side)}}};
}

} // namespace

// The party condition of the kind's documents, its value bound.
void addPartyCondition(db::Statement& s, const InventoryDesign& design) {
    if (design.parties() == Parties::WithCashParty)
        return;
    s.add(design.parties() == Parties::CashPartyOnly ? QStringLiteral(" AND PartyID = ?")
                                                     : QStringLiteral(" AND PartyID <> ?"),
          {design.cashPartyId()});
}

InventoryHeader::InventoryHeader(PartFields& fields, const InventoryDesign& design)
    : fields_(fields), design_(design), kind_(design.kind()) {}

void InventoryHeader::declare(bool withParty) {
    using frame::FieldKind;
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    if (withParty)
        declareParty();
    fields_.declare({{.name = "txt_Remarks",
                      .length = 100,
                      .column = "Remarks",
                      .caption = "Remarks",
                      .cell = elsewhere,
                      .save = FieldKind::Text}});
    fields_.proposeRemarksIn(remarks());
    // The number to fill from stays through a clear unless the kind empties it (clearRecord);
    // New empties it.
    if (!kind_.fillsFrom.isEmpty())
        fields_.declare({{.input = design_.fillNumberDigitsOnly() ? Input::Number : Input::Line,
                          .name = "txt_SVNo",
                          .length = 10,
                          .cell = elsewhere,
                          .kept = true}});
}

void InventoryHeader::declareParty() {
    using frame::FieldKind;
    const frame::Place elsewhere{.elsewhere = true};
    // With the patient's id box the name is his, looked up, and the id is what is stored.
    using Customer = InventoryDesign::Customer;
    if (design_.customer() != Customer::Typed)
        fields_.declare(
            {{.name = "txt_CustomerName",
              .length = 100,
              .caption = kind_.customerCaption,
              .cell = elsewhere,
              .role = design_.customer() == Customer::PatientOrTyped ? frame::Role::Entered
                                                                     : frame::Role::Computed}});
    else
        fields_.declare({{.name = "txt_CustomerName",
                          .length = 100,
                          .column = "CustomerName",
                          .caption = kind_.customerCaption,
                          .cell = elsewhere,
                          .save = FieldKind::Text}});
    // The customer by code, list or F1; the balance of a party picked in the combo.
    using Figure = InventoryDesign::PartyFigure;
    party_ = new blocks::CodeBlock(
        fields_.owner(),
        blocks::Parties({.box = "txt_PartyCode",
                         .combo = "dbc_Party",
                         // The counter's lbl_Balance is the change due, not the party's balance.
                         .caption = design_.partyFigure() == Figure::None ? nullptr : "lbl_Balance",
                         .captionText = QStringLiteral("Balance"),
                         .codeLength = 6,
                         .rows = {.entry = frame::Lookup::Parties,
                                  .where = partyNarrowing(design_),
                                  .listWhere = partySides(kind_.partySide)},
                         .start = frame::LookupField::Start::FirstRow,
                         // No balance: a figure of nothing.
                         .figure = design_.partyFigure() == Figure::Blank
                                       ? [](db::Connection&, qint64) { return QString(); }
                                       : std::function<QString(db::Connection&, qint64)>(),
                         .figureWhenPicked = true,
                         // On to the field after the party: the customer's name where
                         // it follows, else the remarks.
                         .next = [this, toName = design_.customerAfterParty()]() -> QWidget* {
                             return toName ? customerName() : remarks();
                         },
                         .column = QStringLiteral("PartyID"),
                         .pick = design_.parties() == Parties::CashPartyOnly
                                     ? blocks::CodeBlock::Pick::Never
                                     : blocks::CodeBlock::Pick::Entering,
                         .missing = kind_.messages.partyMissing,
                         .title = kind_.messages.savingTitle}));
}

HeaderCells InventoryHeader::cells() {
    using frame::Cell;
    const auto above = [this](const char* name) { return fields_.cell(name).above(); };
    const auto absent = [] { return Cell::space(); };
    HeaderCells cells{.code = party_ ? party_->codeCell(QStringLiteral("Code")).above() : absent(),
                      .party = party_ ? party_->comboCell(QStringLiteral("Party Name")).above()
                                      : absent(),
                      .figure = party_ ? party_->captionCell() : absent(),
                      .customer = customerName() ? above("txt_CustomerName") : absent(),
                      .remarks = above("txt_Remarks"),
                      .remarksBox = remarks(),
                      .own = above};
    if (QLineEdit* number = fillNumber())
        cells.fillNumber = Cell(kind_.fillNumberCaption, number).above();
    return cells;
}

} // namespace inventory_posting
