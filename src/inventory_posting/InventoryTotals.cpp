/*
 * Declares the total boxes of an inventory document, ties them together with formulas and lays
 * them out in one row. Amounts run from the lines to the total, with the expense to the gross,
 * less the discount to the net, which in turn bounds the cash. One of the two declare methods has
 * to run before cells(), which looks the boxes up by name and reads the flag that tells an invoice
 * from a store document. For the cash party, a change of the net also writes the cash box.
 */
#include "inventory_posting/InventoryTotals.h"

#include "blocks/CodeBlock.h"
#include "frame/Formulas.h"
#include "frame/Settings.h"
#include "inventory_posting/InventoryDesign.h"
#include "inventory_posting/InventoryHeader.h"
#include "inventory_posting/PartFields.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormHelpers.h"

#include <QLineEdit>

namespace inventory_posting {

// Only references are kept, so the fields, the design and the header must outlive this object. No
// box exists until a declare method is called.
InventoryTotals::InventoryTotals(PartFields& fields, const InventoryDesign& design,
                                 const InventoryHeader& header)
    : fields_(fields), design_(design), kind_(design.kind()), header_(header) {}

void InventoryTotals::declareStoreTotals() {
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The number of items and the amount, each the sum of its lines.
    fields_.declare({{.input = Input::Amount,
                      .name = "txt_NetQty",
                      .caption = "Net Qty",
                      .cell = elsewhere,
                      .role = frame::Role::Computed,
                      .decimals = -1},
                     {.input = Input::Amount,
                      .name = "txt_TotalAmount",
                      .caption = "Total Amtount",
                      .cell = elsewhere,
                      .role = frame::Role::Computed,
                      .decimals = -1}});
    for (const char* name : {"txt_NetQty", "txt_TotalAmount"})
        ui::ShowsWhole(fields_.field<QLineEdit>(name), QStringLiteral("99999999.99"));
    // Here the item figure sums the quantities, while an invoice counts its lines under the same
    // box name: lines of 2 and 3 pieces give 5 here and 2 on an invoice.
    fields_.setFormulas({{.box = "txt_NetQty", .is = frame::linesTotal("Quantity")},
                         {.box = "txt_TotalAmount", .is = frame::linesTotal("Amount")}});
}

void InventoryTotals::declareInvoiceTotals() {
    // Makes cells() add the five boxes that a store document does not declare; asking for their
    // cells there would name undeclared fields.
    invoice_ = true;
    using frame::FieldKind;
    using frame::Input;
    const frame::Place elsewhere{.elsewhere = true};
    // The totals: the number of lines, the running total of their amounts, the expense, the
    // gross, the discount, the net and the cash received, at most the net. The computed ones are
    // written as shown; the total is never read back.
    const auto total = [elsewhere](const char* name, const char* column, const QString& caption,
                                   bool computed) {
        // Only the boxes built here name a stored column. The line count, the total and the net
        // have none; the print works its net out again from GrossAmount less SpecialDiscount.
        return frame::FieldSpec{.input = Input::Amount,
                                .name = name,
                                .column = column,
                                .caption = caption,
                                .cell = elsewhere,
                                .save = FieldKind::Number,
                                .role = computed ? frame::Role::Locked : frame::Role::Entered,
                                .decimals = -1};
    };
    fields_.declare(
        {{.input = Input::Amount,
          .name = "txt_NetQty",
          .caption = kind_.itemsCaption,
          .cell = elsewhere,
          .role = frame::Role::Computed,
          .decimals = -1},
         {.input = Input::Amount,
          .name = "txt_TotalAmount",
          .caption = kind_.totalCaption,
          .cell = elsewhere,
          .role = frame::Role::Computed,
          .decimals = -1},
         total("txt_Expense", "Expense", QStringLiteral("Expense"), false),
         total("txt_GrossAmount", "GrossAmount", kind_.grossCaption, true),
         total("txt_SpecicalDisc", "SpecialDiscount", QStringLiteral("D&iscount"), false),
         {.input = Input::Amount,
          .name = "txt_NetAmount",
          .caption = "Net Amount",
          .cell = elsewhere,
          .role = frame::Role::Computed,
          .decimals = -1},
         total("txt_CashPaid", "CashReceived", kind_.cashCaption, false)});
    for (const char* name : {"txt_NetQty", "txt_TotalAmount", "txt_Expense", "txt_GrossAmount",
                             "txt_SpecicalDisc", "txt_NetAmount", "txt_CashPaid"}) {
        auto* box = fields_.field<QLineEdit>(name);
        ui::ShowsWhole(box, QStringLiteral("99999999.99"));
        // With the maximum equal to the minimum the width is fixed, so a wider window does not
        // stretch the box.
        box->setMaximumWidth(box->minimumWidth());
    }
    // What may be typed into the boxes the user fills; the window's own figures (a 10-digit gross,
    // the cash following the net, a stored discount) are shown whole whatever their length. The
    // discount takes six characters, as every inventory document takes it; the expense any
    // number, up to the largest amount stored.
    ui::TypingLimit(fields_.field<QLineEdit>("txt_SpecicalDisc"), 6);
    ui::TypingLimit(fields_.field<QLineEdit>("txt_CashPaid"), 9);
    using frame::amount;
    // Lines of 100 and 50.25 with an expense of 10 and a discount of 5.25 give a total of 150.25,
    // a gross of 160.25 and a net of 155, so the cash may be at most 155. Without lines the gross
    // and the net are zero even if an expense is entered. The cash has an upper bound but no
    // formula of its own, which leaves it open to typing.
    fields_.setFormulas({{.box = "txt_NetQty", .is = frame::linesCount()},
                         {.box = "txt_TotalAmount", .is = frame::linesTotal("Amount")},
                         {.box = "txt_GrossAmount",
                          .is = (amount("txt_TotalAmount") + amount("txt_Expense")).rounded(2),
                          .zeroWithoutLines = true},
                         {.box = "txt_NetAmount",
                          .is = (amount("txt_GrossAmount") - amount("txt_SpecicalDisc")).rounded(2),
                          .zeroWithoutLines = true},
                         {.box = "txt_CashPaid", .upTo = amount("txt_NetAmount")}});
    // The net box must already be declared, as field() throws for a name it cannot find. A kind
    // with its own parties gets no connection, so its cash is not filled from the net.
    if (design_.parties() != InventoryDesign::Parties::Own)
        connect(fields_.field<QLineEdit>("txt_NetAmount"), &QLineEdit::textChanged, this,
                [this] { cashFollowsNet(); });
}

frame::Row InventoryTotals::cells(const frame::Row& changeDue) const {
    using frame::Cell;
    frame::Row totalCells{Cell::space(), fields_.cell("txt_NetQty").above(),
                          fields_.cell("txt_TotalAmount").above()};
    if (invoice_)
        totalCells << fields_.cell("txt_Expense").above() << fields_.cell("txt_GrossAmount").above()
                   << fields_.cell("txt_SpecicalDisc").above()
                   << fields_.cell("txt_NetAmount").above() << fields_.cell("txt_CashPaid").above();
    if (design_.printPlace() == InventoryDesign::PrintPlace::AutoPrintWithTotals)
        totalCells << frame::Cell(frame::Slot::AutoPrint);
    // The change due comes last, after the auto print slot where the design puts that among the
    // totals.
    return totalCells + changeDue;
}

void InventoryTotals::cashFollowsNet() {
    const blocks::CodeBlock* party = header_.party();
    // A stored document being browsed keeps the cash it was saved with. The test for key 0 keeps a
    // document with no party chosen from matching a cash party id of 0. The header's party must be
    // declared before the net can change during entry, since it is used here without a null test.
    if (!fields_.entering() || party->key() == 0 || party->key() != design_.cashPartyId())
        return;
    const double net = fields_.field<ui::AmountBox>("txt_NetAmount")->value();
    // A net going from 155 to 120 sets the cash to 120, replacing what was typed. A net of zero or
    // less writes nothing here.
    if (net > 0)
        fields_.field<ui::AmountBox>("txt_CashPaid")->setValue(net);
}

} // namespace inventory_posting
