#pragma once

#include "frame/DocumentForm.h"
#include "platform/ui/AmountBox.h"

#include <QElapsedTimer>

class QLineEdit;

namespace blocks {
class CodeBlock;
}

// The products of a treatment package with their quantities: the package chosen by name, its
// lines edited and replaced as a whole. The window neither creates nor deletes packages; the
// sales windows put a package's products on an invoice from these lines.
class frm_PackageDetail : public DocumentForm {
    Q_OBJECT
public:
    explicit frm_PackageDetail(QWidget* parent = nullptr);

    ui::DataCombo* dbc_Group = nullptr;
    QLineEdit* txt_Code = nullptr;
    ui::DataCombo* dbc_Item = nullptr;
    ui::AmountBox* txt_QtyUsed = nullptr;

protected:
    // Every package: the window's counter counts them all, whichever is chosen.
    db::Statement baseStatement() const override;
    void enableFields(bool entering) override;
    QList<frame::Check> saveChecks() override;
    void beforeWrite(db::Connection& c, bool adding) override;
    void updateRecord(db::Connection& c, qint64 key) override;
    void loadLines(db::Connection& c, qint64 key) override;
    bool linesReadByMoves() const override { return false; }
    void insertLines(db::Connection& c, qint64 key) override;
    void deleteLines(db::Connection& c, qint64 key) override;
    QList<frame::Check> lineChecks() override;
    // Lines are taken back by a click (below), not by a double click.
    void lineChosen(int line) override { Q_UNUSED(line); }

private:
    // The package whose lines are shown and written: the one chosen by name (the records the
    // window moves through are all packages, for its counter only).
    qint64 package() const;
    void lineClicked(int line);
    // The grid's height for this many lines under its caption row.
    int gridHeight(int lines) const;

    blocks::CodeBlock* item_ = nullptr;
    // A click that follows the one that took a line back as part of a double click takes none.
    QElapsedTimer lastTakeBack_;
};
