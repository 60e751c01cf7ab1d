#include "stock/StockWindows.h"

#include "frame/FormCycle.h"
#include "platform/db/Connection.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MessageBox.h"

#include <QEvent>
#include <QPointer>

namespace stock {

bool StockPrerequisitesMet(QWidget* window) {
    const std::pair<const char*, const char*> needed[] = {
        {"SessionInfo", "No Accounting Session is Strarted. Please First Strart A New Session."},
        {"DailyBalances", "No Accounting Date is Strarted. Please First Strart A New Date."},
        {"gen_ProductsInfo", "No Products is  Defined. Please First Make At least One Product."}};
    for (const auto& [table, message] : needed) {
        if (formcycle::conn().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)), {}, 0).toInt() ==
            0) {
            ui::msgInformation(QLatin1String(message), QString(), window);
            QMetaObject::invokeMethod(window, [window] { ui::closeChildWindow(window); }, Qt::QueuedConnection);
            return false;
        }
    }
    return true;
}

QString CategoryProductCriteria(const ui::DataCombo* category, const ui::DataCombo* product, const QDate& asOn) {
    QString text;
    if (category->hasChoice())
        text += QStringLiteral("Category : ") + category->currentText();
    if (product->hasChoice()) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QStringLiteral("Product Name : ") + product->currentText();
    }
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    return text + QStringLiteral(" As On Date : ") + asOn.toString(QStringLiteral("dd-MMM-yyyy"));
}

void RunFirstActivation(QWidget* window, const std::function<void()>& load, const std::function<void()>& focus) {
    try {
        if (!StockPrerequisitesMet(window))
            return;
        load();
    } catch (const std::exception& e) {
        formcycle::reportError(QStringLiteral("loading the products"), e);
    }
    focus();
}

void RefocusOnActivate(QWidget* window, QEvent* e, bool activated, const std::function<void()>& focus) {
    const bool fromMessageBox = ui::returnsFromMessageBox(window, e);
    if (e->type() == QEvent::WindowActivate && !fromMessageBox && activated)
        focus();
}

void FocusIfEnabled(QWidget* target) {
    if (target->isEnabled())
        target->setFocus();
}

} // namespace stock
