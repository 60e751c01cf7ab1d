/*
 * Lets a test play the user of a modal search list and prepares rows for the window tests.
 * answerList builds a handler that records the list as it opens, types into it, walks its rows and
 * then chooses one or cancels by keyboard, so the dialog's own key handling decides the result.
 * The record is written through the caller's pointer, and the rows go in through the shared
 * connection db::gConnection, which must be open first.
 */
#include "SearchFixtures.h"
#include "Keyboard.h"
#include "WorkingDay.h"

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/searchlist/SearchListDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace searchtest {

ui::ModalHandler answerList(ListSeen* seen, const QString& field, const QString& value,
                            const QString& typed) {
    // The strings are copied into the handler, but the record is held by pointer and must outlive
    // it. The count of lists shown adds up over several lists, while the other fields describe the
    // latest one.
    return [=](QDialog& d) {
        auto& dialog = dynamic_cast<searchlist::SearchListDialog&>(d);
        auto* model = dialog.model();
        ++seen->shown;
        seen->caption = dialog.windowTitle();
        seen->fontSize = dialog.font().pointSize();
        seen->size = dialog.size();
        seen->fields.clear();
        seen->headers.clear();
        seen->widths.clear();
        seen->hidden.clear();
        seen->returned.clear();
        for (int c = 0; c < model->columnCount(); ++c) {
            seen->fields << dialog.config().columns.at(c).field;
            seen->headers << model->headerData(c, Qt::Horizontal).toString();
            seen->widths << dialog.config().columns.at(c).width;
            seen->hidden << dialog.list()->isColumnHidden(c);
        }
        seen->startText = dialog.searchBox()->text();
        seen->startRows = dialog.visibleRows();
        if (!typed.isEmpty())
            testsupport::keyClicks(dialog.searchBox(), typed);
        int chosen = -1;
        // The walk goes on after a match, so the record holds the value of each row left after
        // typing. The first match wins.
        for (int r = 0; r < dialog.visibleRows(); ++r) {
            dialog.setCurrentRow(r);
            seen->returned << dialog.currentValue().toString();
            if (chosen < 0 && !field.isEmpty() &&
                dialog.fieldValue(r, field).toString().compare(value, Qt::CaseInsensitive) == 0)
                chosen = r;
        }
        if (chosen < 0) {
            testsupport::keyClick(dialog.searchBox(), Qt::Key_Escape);
            return static_cast<int>(QDialog::Rejected);
        }
        dialog.setCurrentRow(chosen);
        testsupport::keyClick(dialog.searchBox(), Qt::Key_Return);
        return dialog.result();
    };
}

void activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
}

void exec(const QString& sql, const QVariantList& params) {
    db::gConnection->execute(sql, params);
}

void addSessionsAndUnits() {
    // The last argument numbers the sessions 9, 10 and 11: 2023 - 2014 = 9.
    for (const int year : {2023, 2024, 2025})
        testsupport::addSession(*db::gConnection, QString::number(year), QDate(year, 1, 1),
                                QDate(year, 12, 31), year == 2025, year - 2014);
    const char* unit = "INSERT INTO gen_BusinessUnitsInfo (BusinessUnitID, BusinessUnitTitle, "
                       "Discontinue) VALUES (?, ?, ?)";
    exec(QLatin1String(unit), {2, "Annexe", 0});
    exec(QLatin1String(unit), {3, "Branch", 1});
}

} // namespace searchtest
