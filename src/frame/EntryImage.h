#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

namespace frame {

// What a window shows the clerk in its entry controls, as one value: every text box's text, every
// list's choice, every check box's mark, every date, and every grid's cells (a document's lines, a
// list beside them, a check list's marks). Two images of one window are equal when the clerk sees
// the same entry: an Update whose image is still the one its Edit started from changes nothing.
// The controls `left` are no part of it (the print controls).
class EntryImage {
public:
    EntryImage() = default;
    static EntryImage of(const QWidget* window, const QList<const QWidget*>& left = {});

    bool operator==(const EntryImage& other) const { return values_ == other.values_; }
    bool operator!=(const EntryImage& other) const { return !(*this == other); }

private:
    QVariantList values_;
};

} // namespace frame
