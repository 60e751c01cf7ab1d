#pragma once

#include "TestDatabase.h"

#include <QDate>
#include <QList>
#include <QString>

#include <ostream>

// A fresh delivered database with products, their opening rows and inventory documents, and
// the three sequences through which a document window writes its stock rows: the save, the
// update and the delete, each as a window runs it inside its transaction.
class StockTest : public testsupport::DatabaseTest {
public:
    struct Line {
        qint64 product;
        double quantity;
        double rate;
    };
    // One stock row as the ledger holds it.
    struct StockRow {
        qint64 product;
        double in;
        double out;
        double inAmount;
        double outAmount;
        bool operator==(const StockRow&) const = default;
        friend void PrintTo(const StockRow& r, std::ostream* os) {
            *os << "{product " << r.product << ": in " << r.in << ", out " << r.out
                << ", in amount " << r.inAmount << ", out amount " << r.outAmount << "}";
        }
    };

protected:
    qint64 product(int code, const QString& title);
    void opening(int session, qint64 product, double quantity, const QVariant& amount);
    // A document header of `type` without lines.
    qint64 document(const QString& type, int session, int number,
                    const QDate& date = QDate(2024, 7, 1));
    qint64 line(qint64 salesId, const Line& l);

    // The save: the header with the next number of its kind, then each line followed by its
    // stock row (in or out by the kind, the amount quantity x rate).
    qint64 save(const QString& type, int session, const QList<Line>& lines,
                const QDate& date = QDate(2024, 7, 1));
    // The update: the document's stock rows cleared while its old lines still stand, the lines
    // replaced, each new line followed by its stock row.
    void update(qint64 salesId, const QString& type, int session, const QList<Line>& lines,
                const QDate& date = QDate(2024, 7, 1));
    // The delete: the stock rows, then the lines, then the header.
    void remove(qint64 salesId, const QString& type, int session);

    // Every stock row, in the order written.
    QList<StockRow> stockRows();

    static bool movesIn(const QString& type);
};
