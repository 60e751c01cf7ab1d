#include "bill_grid/NewestLinesInView.h"

#include "frame/LineModel.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace bill_grid {

NewestLinesInView::NewestLinesInView(frame::LineGrid* grid, int most)
    : QObject(grid), grid_(grid), most_(most) {
    connect(grid->model(), &QAbstractItemModel::rowsInserted, this, &NewestLinesInView::place);
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { scrolled_ = false; });
    connect(grid->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { scrolled_ = true; });
    viewport_ = grid->viewport();
    viewport_->installEventFilter(this);
}

int NewestLinesInView::linesInView() const {
    const int row = grid_->verticalHeader()->defaultSectionSize();
    return row > 0 ? grid_->viewport()->height() / row : 0;
}

void NewestLinesInView::place() {
    scrolled_ = false;
    // A grid not laid out yet shows nothing whole: its first layout places it.
    const int back = std::min(most_, linesInView());
    if (back > 0)
        grid_->setFirstVisibleRow(grid_->rows() - back);
}

bool NewestLinesInView::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's own pointer, not the grid's: the viewport still sends events while the grid
    // around it is being destroyed, when the grid may no longer be asked anything.
    if (event->type() == QEvent::Resize && watched == viewport_ && !scrolled_)
        place();
    return QObject::eventFilter(watched, event);
}

} // namespace bill_grid
