#pragma once

#include "frame/MasterDataForm.h"

#include <QSize>

// The design the product classification windows share (groups, categories, brand companies,
// units, unit categories, stores): the list beside the fields as the way to a record, a title
// unique over the whole table without regard to case and stored cleaned, remarks, a Discontinue
// box shown or kept hidden, an optional parent combo that narrows the list and the navigation
// and gives a new record its parent, a code proposed at New and taken again by the save, the
// window's own in-use test after the delete rules, and the list's scroll rules. Each window is a
// design: its fields, statements, texts and numbers.
class ClassListForm : public MasterDataForm {
    Q_OBJECT
public:
    // A delete refused while a row of `table` names the record in `column`.
    struct InUse {
        QString table;
        QString column;
        QString message;
    };
    struct Design {
        const char* windowName = ""; // the class name, also the object name
        QString table;
        QString keyColumn;
        QString menuKey;    // the rights the write buttons follow; empty: every user's
        QString caption;    // the title bar
        QString heading;    // lbl_Caption
        QString background; // the main window's picture behind the window
        QList<Prerequisite> prerequisites;
        // The fields, in the order they are checked (their rows by `cell`); a field placed
        // `elsewhere` is kept without being shown.
        QList<frame::FieldSpec> fields;
        // The field New and Edit put the focus on.
        const char* titleField = "txt_Title";
        // The refusal of a code that is no number above 0 (txt_Code), asked before the other
        // checks; empty: the code is checked, if at all, among the required fields.
        QString codeRefusal;
        // The navigation's records and the list's rows, each a SELECT ending " WHERE 0 = 0" to
        // which the parent's restriction is added; the list's columns are the grid's, in order.
        QString records;
        QString listed;
        QString listOrder;
        // The column the parent combo (the field declared with Role::Parent) restricts, named
        // with its table; empty: no parent.
        QString parentColumn;
        QList<ListColumn> list;
        // A refill with more than this many records shows the last ones (0: not scrolled).
        int listTail = 0;
        Options::Master::Scroll saveScroll;
        // After a save the list's last row is current with its record shown; after an update too.
        bool landAfterSave = true;
        bool landAfterUpdate = false;
        // False: the keyboard moves the list's row without showing its record; a click shows it.
        bool rowChangeShowsRecord = true;
        // A confirmed Cancel fills the parent combo again and chooses its first entry.
        bool cancelReloadsParent = false;
        bool checkReferences = true;
        InUse inUse;
        QString noRecordTitle = QStringLiteral("Out of Bound");
        QSize size;
    };

    // The design of a class that products name by key (the brand companies, the product groups):
    // gen_<noun>Info keyed by <noun>ID, a whole-number code, the Discontinue box (shown, or kept
    // unseen and written back as stored), a title unique over the table and the remarks, listed
    // by title, their texts naming the noun; a delete refused while a product names the record.
    // The window sets what is its own: its menu item, captions, list tail and size.
    static Design codedTitleDesign(const char* windowName, const QString& noun,
                                   bool showsDiscontinue);

protected:
    ClassListForm(const Design& design, QWidget* parent);

    db::Statement baseStatement() const override;
    db::Statement listStatement() const override;
    QList<frame::Check> saveChecks() override;
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;

private:
    static Options options(const Design& design);
    // `select` restricted to the parent chosen. With no parent to choose from (every one
    // discontinued) nothing is listed; a parent the user emptied lists every record.
    db::Statement underParent(const QString& select) const;

    Design design_;
};
