#pragma once

#include "frame/LookupCatalogue.h"
#include "frame/UtilityDialog.h"

#include <QDate>

#include <functional>

class QComboBox;
class QLineEdit;

namespace ui {
class DataCombo;
class NullableDateBox;
} // namespace ui

namespace utilities {

// Enter in `from` takes the focus to `to`: the run button after a dialog's last input, which the
// dialog's keys would not reach, as its buttons were made before its inputs.
void EnterGoesTo(QWidget* from, QWidget* to);

// A utility dialog that moves what one master record (a Detail account, a product) holds to
// another: a session (the current ones, the newest chosen), the From and To records each by its
// number or code beside its title combo with its search list (a number with a fraction names
// none), and two dates that may be cleared.
// Every activation reads the lists again and sets the session and the dates back (From the
// session start, To the working date). A change of From sets To: cleared with it, pulled up to a
// later From, else the working date. The records chosen must differ. A dialog supplies its
// record, its texts and its statements.
class TransferDialog : public UtilityDialog {
    Q_OBJECT
public:
    struct Record {
        QString fromCaption; // "A/c No From :"
        QString toCaption;
        frame::LookupSource rows; // the records offered, bound to their key, and their search list
        // The key of the record a typed number or code names (0: none), and a record's code.
        std::function<qint64(const QString& code)> keyOfCode;
        std::function<QString(qint64 key)> codeOfKey;
        QString fromRefusal;
        QString toRefusal;
        QString sameRefusal;
        QString questionOf;    // " Of Account No  "
        QString questionTo;    // " To Account No  "
        QString resultOpening; // " All The Accounts Transactions In Given Criteria....."
        QString resultOf;      // " Of  Account No  "
        // The side of the lines to move, Cbo_DrOrCr: every side, debits or credits.
        bool entryTypes = false;
    };

    ui::DataCombo* dbc_Session = nullptr;
    QLineEdit* txt_AccountNo = nullptr;
    ui::DataCombo* dbc_AccountTitle = nullptr;
    QLineEdit* txt_AccountNoTo = nullptr;
    ui::DataCombo* dbc_AccountTitleTo = nullptr;
    ui::NullableDateBox* dtp_From = nullptr;
    ui::NullableDateBox* dtp_To = nullptr;
    QComboBox* Cbo_DrOrCr = nullptr; // with entry types only

protected:
    TransferDialog(Design design, Record record, QWidget* parent);

    void defaults() override;
    QList<Check> checks() override;
    QString question() const override;
    QString result() const override;
    QString resultTitle() const override { return QStringLiteral("Transfer Data Confirmation"); }

    qint64 fromKey() const;
    qint64 toKey() const;
    // The session and date conditions on a table's session and date columns, each beginning with
    // " AND ", their values added to `values`: the chosen session (none chosen: every session);
    // From to To (both days whole), the From day alone when To is cleared, no date limit when
    // From is cleared.
    QString criteria(const QString& sessionColumn, const QString& dateColumn,
                     QVariantList& values) const;

private:
    QString named(const QLineEdit* box, const ui::DataCombo* combo) const;

    Record record_;
};

} // namespace utilities
