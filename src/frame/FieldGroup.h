#pragma once

#include <QStringList>

namespace db {
class Connection;
class RecordSet;
} // namespace db

namespace frame {

// A block of fields that several data windows share (the patient block): the window's pattern
// takes it through each step of the record, after the window's field table and before the
// window's own hook of the step, so a window holds none of the block's code.
class FieldGroup {
public:
    virtual ~FieldGroup() = default;

    // The record shown (its fields already shown by the field table).
    virtual void show(const db::RecordSet& record) = 0;
    // What the block shows of the record besides the record's own columns, read with the record
    // in the statement that opens it (select-list expressions over the record's row, named `r`,
    // each named as show() reads it back); none by default, and show() reads what it needs.
    virtual QStringList shownColumns() const { return {}; }
    virtual void clear() = 0;
    // Opened for an entry (`adding`: a new record) or closed for browsing.
    virtual void enable(bool entering, bool adding) = 0;
    // The start of New, after the pattern's own.
    virtual void startNew(db::Connection& c) = 0;
    // Inside the save's transaction, before the record is inserted or updated (after the
    // window's beforeWrite): a refusal throws db::SaveRefused.
    virtual void write(db::Connection& c, bool adding) = 0;
    // The tables `write` may change besides the window's own (the patient register), whose
    // look-up lists are read again after the save.
    virtual QStringList tables() const { return {}; }

protected:
    FieldGroup() = default;
    FieldGroup(const FieldGroup&) = default;
    FieldGroup& operator=(const FieldGroup&) = default;
};

} // namespace frame
