#pragma once

#include "TestDatabase.h"

#include <QDate>
#include <QString>

// A fresh delivered database with the few rows a ledger test needs: sessions, accounts with
// their opening rows, voucher headers, inventory documents and stock rows.
class LedgerTest : public testsupport::DatabaseTest {
protected:
    int addSession(const QString& title, const QDate& from, const QDate& to, bool current);
    // A Detail account (level 3) unless `nature` says "General".
    void addAccount(qint64 accountNo, qint64 parent,
                    const QString& nature = QStringLiteral("Detail"), int level = 3);
    void setOpening(int sessionId, qint64 accountNo, double openingBal);
    qint64 addVoucher(const QString& voucherNo, int sessionId,
                      const QDate& date = QDate(2024, 7, 1), bool readOnly = true);
    qint64 addSalesDocument(int sessionId, const QString& remarks = QString());
    void addSalesLine(qint64 salesId, qint64 productId, double quantity, double unitRate);
    void addOpeningStock(int sessionId, qint64 productId, double quantity, double rate);
    void addStockIn(int sessionId, qint64 productId, double quantity, double unitCost,
                    qint64 documentId = 0);

    int count(const QString& sql, const QVariantList& params = {});
    // The balance of `accountNo` at the end of session 2 as the windows read it, each way: the
    // balance, the trial balance over the session and the current balances' view.
    void expectSessionBalance(qint64 accountNo, double expected);

    // Two sessions, 2023 - 2024 (closed) and 2024 - 2025 (current).
    void SetUp() override;
    int session1 = 0;
    int session2 = 0;
};
