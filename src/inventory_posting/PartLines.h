#pragma once

#include "frame/DocumentForm.h"
#include "frame/LineModel.h"

namespace inventory_posting {

// The window's lines as a part of the inventory design fills them: the line model, a line added
// or removed as the window's own steps do it (the grid and the totals following), and the entry
// row: its fields, its line added as Add Entry adds it, a line taken back into it.
class PartLines {
public:
    virtual ~PartLines() = default;

    virtual frame::LineModel& model() const = 0;
    virtual void add(frame::Line line) = 0;
    virtual void remove(int line) = 0;
    virtual void setEntries(QList<frame::LineEntry> entries) = 0;
    virtual void addEntry() = 0;
    virtual void takeBack(int line) = 0;
};

} // namespace inventory_posting
