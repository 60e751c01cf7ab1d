#pragma once

#include <QObject>

namespace frame {
class LineGrid;
} // namespace frame

namespace bill_grid {

// Keeps the newest line of a line grid in view: every line appended (typed, loaded or read)
// places the grid so that, once the lines are more than it shows whole, the last of them stands
// at its foot, as far back as `most` lines (a grid showing more scrolls no further than a grid of
// `most` lines would). A grid laid out anew (its height changed) is placed again, unless the user
// scrolled it since.
class NewestLinesInView : public QObject {
    Q_OBJECT
public:
    NewestLinesInView(frame::LineGrid* grid, int most);

    // The lines the grid shows whole, as it stands now.
    int linesInView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    frame::LineGrid* grid_;
    QObject* viewport_ = nullptr;
    int most_;
    bool scrolled_ = false;
};

} // namespace bill_grid
