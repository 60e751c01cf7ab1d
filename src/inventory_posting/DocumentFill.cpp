#include "inventory_posting/DocumentFill.h"

#include "blocks/CodeBlock.h"
#include "inventory_posting/InventoryDocumentForm.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <utility>

namespace inventory_posting {

DocumentFill::DocumentFill(InventoryDocumentForm& window) : w_(window), kind_(window.kind()) {}

void DocumentFill::FillFromDocument() {
    if (!w_.txt_SVNo || w_.FormMode() == DataForm::ModeBrowse)
        return;
    const auto refuse = [this](const QString& text) {
        ui::msgInformation(text);
        if (w_.txt_SVNo->isEnabled())
            w_.txt_SVNo->setFocus();
    };
    const double typed = ui::leadingNumber(w_.txt_SVNo->text());
    if (typed <= 0) {
        refuse(QStringLiteral("Invalid Voucher No..."));
        return;
    }
    w_.guarded(QStringLiteral("filling the document"), [&] {
        db::Connection& c = db::current();
        // Numbers are whole: a number with a fraction is no document's.
        db::RecordSet from =
            typed != std::floor(typed)
                ? db::RecordSet()
                : c.query(QStringLiteral(
                              "SELECT SalesID, SessionID, BusinessUnitID, PartyID, CustomerName, "
                              "Expense, "
                              "GrossAmount, SpecialDiscount, CashReceived FROM data_SalesInfo "
                              "WHERE SalesVNo = ? AND Type = ? AND SessionID = ? ORDER BY SalesID"),
                          {qint64(typed), kind_.fillsFrom, w_.sessionId()});
        if (from.isEmpty()) {
            refuse(QStringLiteral("Sorry.. Voucher No Not Found..."));
            return;
        }
        from.moveFirst();
        // The header, as the other document holds it (an empty column empties its field); the
        // date, the remarks and the number stay this document's.
        w_.dbc_Session->setBoundText(from.text(QStringLiteral("SessionID")));
        if (w_.dbc_BusinessUnit) {
            if (from.isNull(QStringLiteral("BusinessUnitID")))
                w_.dbc_BusinessUnit->clearChoice();
            else
                w_.dbc_BusinessUnit->setBoundText(from.text(QStringLiteral("BusinessUnitID")));
        }
        w_.party()->show(from.integer(QStringLiteral("PartyID")));
        // With the patient's id box the customer is the id, his name and balance following it.
        (w_.txt_PID ? w_.txt_PID : w_.txt_CustomerName)
            ->setText(from.text(QStringLiteral("CustomerName")));
        for (const auto& [box, column] :
             {std::pair{"txt_Expense", "Expense"}, std::pair{"txt_GrossAmount", "GrossAmount"},
              std::pair{"txt_SpecicalDisc", "SpecialDiscount"},
              std::pair{"txt_CashPaid", "CashReceived"}}) {
            auto* amount = w_.field<ui::AmountBox>(box);
            if (from.isNull(QLatin1String(column)))
                amount->clearValue();
            else
                amount->setValue(from.number(QLatin1String(column)));
        }
        // Its lines in place of every line shown, each at its own quantity and rate.
        fillLinesFrom(c, from.integer(QStringLiteral("SalesID")));
        if (w_.cmd_New->isEnabled())
            w_.cmd_New->setFocus();
    });
}

int DocumentFill::fillLinesFrom(db::Connection& c, qint64 salesId) {
    const db::RecordSet rows = c.query(
        QStringLiteral(
            "SELECT d.ProductID, g.ProductCode, g.ProductTitle, d.Remarks, d.Quantity, d.UnitRate "
            "FROM data_SalesDetail d INNER JOIN gen_ProductsInfo g ON g.ProductID = d.ProductID "
            "WHERE d.SalesID = ? ORDER BY d.SalesDetailID"),
        {salesId});
    w_.lines()->clear();
    const QString rate = kind_.rateBoxes.value(0).column;
    const bool remarked = kind_.hasRemarks();
    db::RecordSet row = rows;
    for (row.moveFirst(); !row.eof(); row.moveNext()) {
        frame::Line line =
            w_.lines()->blank({{"ProductID", row.integer(QStringLiteral("ProductID"))},
                               {"ProductCode", row.text(QStringLiteral("ProductCode"))},
                               {"ProductTitle", row.text(QStringLiteral("ProductTitle"))},
                               {"Quantity", row.number(QStringLiteral("Quantity"))}});
        if (remarked)
            line.set(QStringLiteral("Remarks"), row.text(QStringLiteral("Remarks")));
        line.set(rate, row.number(QStringLiteral("UnitRate")));
        line.set(QStringLiteral("Amount"),
                 row.number(QStringLiteral("Quantity")) * row.number(QStringLiteral("UnitRate")));
        w_.addLine(line);
    }
    return int(w_.lines()->count());
}

int DocumentFill::fillFromPending(db::Connection& c, qint64 salesId) {
    // The lines shown go first, and the totals with them, whether or not the invoice has any.
    while (w_.lines()->count() > 0)
        w_.deleteLine(int(w_.lines()->count()) - 1);
    const int count = salesId > 0 ? fillLinesFrom(c, salesId) : 0;
    if (count > 0 && w_.txt_ProductCode->isEnabled())
        w_.txt_ProductCode->setFocus();
    return count;
}

void DocumentFill::fillFromPackage(const db::RecordSet& rows) {
    // Every line entered so far gives way to the package's, which pass no line check.
    w_.lines()->clear();
    db::RecordSet each = rows;
    for (each.moveFirst(); !each.eof(); each.moveNext())
        w_.addLine(w_.lines()->fromRow(each));
    if (w_.txt_ProductCode->isEnabled())
        w_.txt_ProductCode->setFocus();
}

} // namespace inventory_posting
