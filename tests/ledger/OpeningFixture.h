#pragma once

#include "LedgerFixture.h"

#include "platform/ui/Modal.h"

#include <QString>
#include <QStringList>

class QWidget;

// The opening balance windows' tests: the ledger fixture's two sessions (2024 - 2025 current),
// the settings globals those windows read, a few named Detail accounts, and the windows shown
// offscreen and active.
class OpeningTest : public LedgerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A Detail account under the cash heading, or a General one when `general`.
    void addNamedAccount(qint64 accountNo, const QString& title, bool discontinued = false,
                         bool general = false);
    // A SessionBalances row as a writer stored it.
    void addBalance(int sessionId, qint64 accountNo, double openingBal, double drAmount,
                    double crAmount);

    struct Stored {
        bool exists = false;
        double openingBal = 0;
        double drAmount = 0;
        double crAmount = 0;
    };
    Stored stored(int sessionId, qint64 accountNo);

    // Alpha Bank 110002, Beta Store 110003 and Gamma Fund 110004, Detail accounts without rows.
    void addTestAccounts();

    // Shows a window and makes it the active one.
    static void activate(QWidget* window);
    template <typename Window> static Window* openWindow() {
        auto* w = new Window();
        activate(w);
        return w;
    }
    // Answers the next search list by choosing the row whose `field` reads `value` (nothing
    // chosen when there is none).
    static ui::ModalHandler chooseInList(const QString& field, const QString& value);
    // The report viewer windows open now, newest last; their report's text.
    static QStringList shownReports();
    static void closeReportViewers();
};
