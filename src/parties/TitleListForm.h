#pragma once

#include "frame/MasterDataForm.h"

// The design the regions and the shifts share: a title, remarks and a discontinue flag that only
// delivered data sets, with a list of every record by key. Each window gives its names and
// messages; the regions window adds its own delete check.
class TitleListForm : public MasterDataForm {
    Q_OBJECT
public:
    struct Design {
        const char* windowName; // the class name, also the object name
        QString table;
        QString keyColumn;
        QString titleColumn;
        QString menuKey;
        QString windowCaption; // the window's title bar
        QString heading;       // lbl_Caption
        QString titleLabel;    // the label of txt_Name
        QString keyCaption;    // the hidden key column's caption
        QString titleCaption;  // the title column's caption
        int titleWidth = 0;    // in twips
        QString emptyTitle;    // the refusal of an empty title
        QString repeatedTitle; // the refusal of a title another record has
    };

protected:
    TitleListForm(const Design& design, QWidget* parent);

private:
    static Options options(const Design& design);
};
