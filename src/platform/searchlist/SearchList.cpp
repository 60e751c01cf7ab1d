/*
 * Gathers the settings for a pick list, runs a new modal dialog on them at each showing, and keeps
 * the chosen value.
 */
#include "platform/searchlist/SearchList.h"

#include "platform/db/Connection.h"
#include "platform/searchlist/SearchListDialog.h"
#include "platform/ui/ChildWindows.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Modal.h"

namespace searchlist {

SearchList::SearchList() = default;

void SearchList::setListSQL(const QString& sql, const QVariantList& params) {
    config_.sql = sql;
    config_.params = params;
    config_.columns.clear();
}

void SearchList::AddColumn(const QString& field, const QString& caption, int width) {
    config_.columns.push_back({field, caption, width});
}

void SearchList::ShowList() {
    selected_ = QVariant();
    SearchListDialog dialog(config_, ui::mainWindow());
    // The dialog already holds its own copy of the configuration, so these one-use texts are spent
    // even when the query fails.
    config_.searchText.clear();
    config_.startChoice.clear();
    try {
        dialog.loadFirstRows();
    } catch (const db::DbError& e) {
        ui::msgCritical(e.message());
        return;
    }
    // The closed dialog still exists here, so its current row can be read.
    if (ui::execModal(dialog) == QDialog::Accepted)
        selected_ = dialog.currentValue();
}

} // namespace searchlist
