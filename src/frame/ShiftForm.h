#pragma once

#include "frame/LookupCatalogue.h"
#include "frame/UtilityDialog.h"

#include <functional>

class QLineEdit;

namespace ui {
class DataCombo;
}

// The utility windows that move one record under another parent and child (a party to another
// area and sector, a product to another group and category): two target combos, the record's code
// box feeding its combo, the checks on every activation, the record's search list, and a Transfer
// that asks, rewrites the record's two columns in one transaction with the main window disabled,
// says so once committed and closes the window. Each window is a design: its names, lists,
// statement and texts.
class ShiftForm : public UtilityDialog {
    Q_OBJECT
public:
    struct Pick {
        const char* label = ""; // the caption label's object name
        QString caption;
        const char* name = ""; // the combo's object name
        frame::LookupSource rows;
        QString refusal; // Transfer without a choice in it
    };
    // The dialog's names, texts, gates and size (the menu key is the one whose right to edit the
    // Transfer button follows), and the shift's own.
    struct Design : UtilityDialog::Design {
        Design();
        Pick parent;
        Pick child;
        QString childFollows; // the child rows' column of the parent's key
        // Every change of the parent empties the child's choice.
        bool childClearedByParent = false;
        // When set, a child chosen that does not belong to the parent chosen (a list read before
        // another workstation moved it) is refused with the child's refusal: its table and key.
        QString childTable;
        QString childKey;
        Pick record; // the record to move; its code box is txt_PCode
        const char* codeLabel = "";
        // The record's key for a typed code (0: none), and the code of a record.
        std::function<qint64(const QString& code)> keyOfCode;
        std::function<QString(qint64 key)> codeOfKey;
        // The code box shows the chosen record's own code even when a typed code chose it.
        bool rewritesTypedCode = false;
        QString question;
        // The one write: the record's two columns.
        std::function<void(db::Connection&, qint64 record, qint64 parent, qint64 child)> shift;
        // The success message's opening and the word before the record: " [ code  -  title ] ".
        QString shiftedOpening;
        QString shiftedOf;
    };

    ui::DataCombo* dbc_Parent = nullptr;
    ui::DataCombo* dbc_Child = nullptr;
    QLineEdit* txt_PCode = nullptr;
    ui::DataCombo* dbc_Record = nullptr;

protected:
    ShiftForm(Design design, QWidget* parent);

    // Every activation: the three lists filled again.
    void defaults() override;
    QList<Check> checks() override;
    QString question() const override { return shift_.question; }
    qint64 apply(db::Connection& connection) override;
    QString result() const override;
    QString resultTitle() const override { return QStringLiteral("Shifting Data Confirmation"); }

private:
    bool childBelongs();

    Design shift_;
};
