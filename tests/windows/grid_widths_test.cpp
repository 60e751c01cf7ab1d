// The widths of the grid columns whose figure is settled: the sessions list's dates as the list
// is laid out, and the columns kept wider so that the values a clerk types show whole at the
// laptop's screen (the widths under them cut a rate of 99999.99, the caption "Quantity", a long
// account or test title and a seven-digit charge number).
#include "ProgramFixture.h"

#include "platform/ui/FormHelpers.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

namespace {

class GridWidths : public testsupport::ProgramTest {};

// The column of `view` whose caption is `caption`; -1 when it has none.
int columnCaptioned(const QAbstractItemView* view, const QString& caption) {
    const QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        const bool header = model->headerData(c, Qt::Horizontal).toString() == caption;
        // A grid whose captions stand in its first row.
        const bool firstRow =
            model->rowCount() > 0 && model->index(0, c).data().toString() == caption;
        if (header || firstRow)
            return c;
    }
    return -1;
}

TEST_F(GridWidths, EachColumnHasItsWidth) {
    struct Width {
        const char* window;
        const char* grid;
        const char* caption;
        int twips;
    };
    const Width widths[] = {
        {"frm_SessionClosing", "Grid", "Date From", 1200},
        {"frm_SessionClosing", "Grid", "Date To", 1200},
        {"frm_SalesPending", "Grid", "Rate", 900},                 // 855 cuts 99999.99
        {"frm_StockOpening", "Grid", "Quantity", 900},             // 850 cuts its caption
        {"frm_JournalVoucherBank", "Grid", "Account Title", 2850}, // 2700 cuts a long title
        {"frm_HospitalServices", "Grid", "#", 840},                // 600 cuts 2100001
        {"frm_PatientsTestDetail", "Grid", "C.Rs", 900},           // 450 cuts a rate of 1500
        {"frm_PatientsTestDetail", "Grid", "T.Rs", 900},
        {"frm_PatientsTestDetail", "Grid", "Test Title", 2800}, // 1815 cuts a long title
    };
    for (const Width& w : widths) {
        SCOPED_TRACE(std::string(w.window) + " " + w.caption);
        QWidget* window = main_->ShowChildWindow(QString::fromLatin1(w.window));
        ASSERT_NE(window, nullptr) << messages().texts().join(QStringLiteral(" | ")).toStdString();
        settle();
        const auto* grid = window->findChild<QAbstractItemView*>(QLatin1String(w.grid));
        ASSERT_NE(grid, nullptr);
        const int c = columnCaptioned(grid, QString::fromLatin1(w.caption));
        ASSERT_GE(c, 0);
        const auto* table = qobject_cast<const QTableView*>(grid);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->columnWidth(c), ui::twipsToPixels(w.twips));
    }
}

} // namespace
