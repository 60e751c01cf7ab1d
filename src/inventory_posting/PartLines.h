#pragma once

#include "frame/LineModel.h"

namespace inventory_posting {

// The window's lines as a part of the inventory design fills them: the line model, and a line
// added or removed as the window's own steps do it (the grid and the totals following).
class PartLines {
public:
    virtual ~PartLines() = default;

    virtual frame::LineModel& model() const = 0;
    virtual void add(frame::Line line) = 0;
    virtual void remove(int line) = 0;
};

} // namespace inventory_posting
