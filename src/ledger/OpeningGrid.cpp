/*
 * Lays out the controls of an opening grid window in one vertical layout and asks the questions
 * that start and abandon its edit. OpeningGridWindow calls LayOutOpeningGrid in its constructor,
 * copies the returned pointers and connects the signals itself. The struct holds plain pointers
 * and deletes nothing. The two Confirm functions keep no state: they return the user's answer, and
 * the caller changes the mode.
 */
#include "ledger/OpeningGrid.h"

#include "frame/FormCycle.h"
#include "frame/FormLayout.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormHelpers.h"
#include "platform/ui/Make.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ledger {

OpeningGrid LayOutOpeningGrid(QWidget* window, QLabel* headline, const OpeningGridTexts& texts) {
    OpeningGrid g;
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(headline);

    auto* top = new QHBoxLayout();
    auto* sessionLabel = new QLabel(QStringLiteral("Session :"), window);
    g.dbc_Session = ui::make<ui::DataCombo>(window, "dbc_Session");
    g.dbc_Session->setMinimumWidth(ui::twipsToPixels(3500));
    sessionLabel->setBuddy(g.dbc_Session);
    g.Chk_OrderBy = ui::make<QCheckBox>(window, "Chk_OrderBy", QLatin1String(texts.orderBy));
    top->addWidget(sessionLabel);
    top->addWidget(g.dbc_Session);
    top->addSpacing(20);
    top->addWidget(g.Chk_OrderBy);
    top->addStretch(1);
    layout->addLayout(top);

    g.Grid = ui::make<ui::FlexGrid>(window, "Grid");
    g.Grid->setWordWrap(true);
    // Qt's own cell editing is off; cells open for typing through the ui::CellEditor that
    // OpeningGridWindow::makeCellEditor puts on this grid, which checks the mode first.
    g.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    g.Grid->verticalHeader()->setVisible(false);
    // The grid alone has a stretch factor in this layout, so it takes the extra height when the
    // window grows.
    layout->addWidget(g.Grid, 1);

    auto* totals = new QHBoxLayout();
    g.firstTotal = ui::make<QLineEdit>(window, texts.firstTotal);
    g.secondTotal = ui::make<QLineEdit>(window, texts.secondTotal);
    totals->addStretch(1);
    // Each caption is paired with its box, so both totals get the same alignment, width and order.
    // A disabled box takes no typing but still shows the text that code sets.
    for (auto [caption, box] : {std::pair{texts.firstCaption, g.firstTotal},
                                std::pair{texts.secondCaption, g.secondTotal}}) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setFixedWidth(ui::twipsToPixels(1700));
        box->setEnabled(false);
        totals->addWidget(new QLabel(QLatin1String(caption), window));
        totals->addWidget(box);
    }
    layout->addLayout(totals);

    auto* buttons = new QHBoxLayout();
    g.cmd_Edit = formcycle::makeButton(window, "cmd_Edit", QStringLiteral("&Edit"));
    g.cmd_New = formcycle::makeButton(window, "cmd_New", QLatin1String(texts.newCaption));
    g.cmd_Print = formcycle::makeButton(window, "cmd_Print", QStringLiteral("&Print"));
    g.cmd_Close = formcycle::makeButton(window, "cmd_Close", QStringLiteral("&Close"));
    // Edit and New (Update) lie on the same spot: New is shown only while editing.
    auto* sameSpot = new QGridLayout();
    sameSpot->addWidget(g.cmd_Edit, 0, 0);
    sameSpot->addWidget(g.cmd_New, 0, 0);
    // The explicit hide is needed: a child not hidden by itself would appear over Edit as soon as
    // the window is shown.
    g.cmd_New->hide();
    buttons->addStretch(1);
    buttons->addLayout(sameSpot);
    buttons->addWidget(g.cmd_Print);
    buttons->addWidget(g.cmd_Close);
    layout->addLayout(buttons);

    g.stb_Message = ui::make<QStatusBar>(window, "stb_Message");
    g.stb_Message->setSizeGripEnabled(false);
    layout->addWidget(g.stb_Message);

    // From the session, which keeps its place.
    frame::chainTabOrder(g.dbc_Session, {g.Chk_OrderBy, g.Grid, g.cmd_Edit, g.cmd_New, g.cmd_Print,
                                         g.cmd_Close, g.firstTotal, g.secondTotal});
    return g;
}

bool ConfirmOpeningEdit(bool hasRecord, QWidget* window) {
    // Without a record no question is asked; the false returned is the same as a No, so the caller
    // needs one test.
    if (!hasRecord) {
        ui::msgInformation(QStringLiteral("Please Select The Proper Record."),
                           QStringLiteral("Edit Validation"), window);
        return false;
    }
    return ui::msgQuestion(QStringLiteral("Are you sure you want to Edit this Record..."),
                           QString(), window, ui::MessageIcon::Information);
}

// With No as the default, pressing Enter at once keeps the edit going.
bool ConfirmOpeningCancel(QWidget* window) {
    return ui::msgQuestion(QStringLiteral("Cancel the Current Voucher???"),
                           QStringLiteral("Voucher Cancellation"), window,
                           ui::MessageIcon::Question, ui::MessageAnswer::No);
}

} // namespace ledger
