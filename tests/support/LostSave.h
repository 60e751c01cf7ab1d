#pragma once

// A document window saving while its connection is lost at the COMMIT, in each of the ways the
// user must be told apart: the window says whether the document was saved, shows the one stored
// and never stores it twice. PostgreSQL only: SQLite is embedded, nothing to lose there.
#include "LostConnectionProxy.h"
#include "TestDatabase.h"

#include "frame/DataForm.h"
#include "ledger/LedgerCheck.h"

#include <QPushButton>
#include <QTest>

#include <functional>

namespace testsupport {

struct LostSaveDocument {
    std::function<DataForm*()> open; // the window, on db::gConnection
    std::function<void(DataForm*)> enter; // New and a document typed in
    QString table;                   // where the document is stored, under its key column
    QString keyColumn;
    int vouchersEach = 1;            // vouchers stored with each document (itself, or its postings)
};

inline void expectLostSavesTold(db::Connection& c, ui::ScriptedMessages& messages, const LostSaveDocument& d) {
    using Cut = LostConnectionProxy::Cut;
    const QString saved = QStringLiteral("The Connection To The Server Was Lost, But The Record Was Saved.");
    const QString notSaved =
        QStringLiteral("The Connection To The Server Was Lost: The Record Was Not Saved. Please Save Again.");
    const QString notKnown = QStringLiteral(
        "The Connection To The Server Was Lost And Could Not Be Restored: Whether The Record Was Saved Is Not "
        "Known. Save Again Once The Server Is Back: A Record Saved Is Not Saved Twice.");
    const struct {
        const char* name;
        Cut cut;
        bool serverAway; // the server cannot be reached again until the user saves once more
        bool committed;
    } cases[] = {
        {"the answer of a committed COMMIT lost", Cut::AfterCommit, false, true},
        {"the COMMIT lost on its way", Cut::BeforeCommit, false, false},
        {"committed, the server away until the next Save", Cut::AfterCommit, true, true},
        {"not committed, the server away until the next Save", Cut::BeforeCommit, true, false},
    };
    const auto count = [&](const QString& table) {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, 0).toInt();
    };
    const auto save = [](DataForm* f) { QTest::mouseClick(f->cmd_New, Qt::LeftButton); };
    int documents = count(d.table);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LostConnectionProxy proxy(c.settings());
        auto window = proxy.open(k.serverAway ? 1 : 20);
        db::gConnection = window.get();
        DataForm* f = d.open();
        d.enter(f);
        messages.clear();
        proxy.cutAtNextCommit(k.cut);
        proxy.refuseConnections(k.serverAway);
        save(f);
        EXPECT_EQ(proxy.cuts(), 1);
        if (k.serverAway) {
            // Nothing to show yet: the entry stays, and Save asks the server first.
            EXPECT_EQ(messages.lastText(), notKnown);
            EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
            EXPECT_EQ(count(d.table), documents + (k.committed ? 1 : 0));
            proxy.refuseConnections(false);
            messages.clear();
            save(f);
        } else if (!k.committed) {
            EXPECT_EQ(messages.lastText(), notSaved);
            EXPECT_EQ(f->FormMode(), DataForm::ModeNew);
            EXPECT_EQ(count(d.table), documents);
            messages.clear();
            save(f); // the entry kept is saved on the next try
        }
        // Stored once, shown, and Save no longer offered.
        EXPECT_EQ(messages.texts().contains(saved), k.committed);
        EXPECT_EQ(f->FormMode(), DataForm::ModeBrowse) << messages.lastText().toStdString();
        EXPECT_EQ(f->cmd_New->text(), QStringLiteral("&New"));
        EXPECT_EQ(count(d.table), ++documents);
        EXPECT_EQ(f->navigation().currentKey,
                  c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.keyColumn, d.table)).toLongLong());
        EXPECT_EQ(count(QStringLiteral("Voucher")), documents * d.vouchersEach);
        EXPECT_EQ(ledger::CheckLedger(c), QStringList{});
        delete static_cast<QWidget*>(f); // before its connection goes
        db::gConnection = &c;
    }
}

} // namespace testsupport
