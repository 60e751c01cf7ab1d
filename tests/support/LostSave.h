#pragma once

// A document window saving while its connection is lost at the COMMIT, in each of the ways the
// user must be told apart: the window says whether the document was saved, shows the one stored
// and never stores it twice. PostgreSQL only: SQLite is embedded, nothing to lose there.
#include "AtNextCommit.h"
#include "KeptWarnings.h"
#include "LostConnectionProxy.h"
#include "OtherWorkstation.h"
#include "OwnPostgresServer.h"
#include "TestDatabase.h"

#include "frame/DataForm.h"
#include "ledger/LedgerCheck.h"
#include "platform/db/Transaction.h"

#include <QElapsedTimer>
#include <QList>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace testsupport {

struct LostSaveDocument {
    std::function<DataForm*()> open;      // the window, on db::gConnection
    std::function<void(DataForm*)> enter; // New and a document typed in
    QString table;                        // where the document is stored, under its key column
    QString keyColumn;
    int vouchersEach = 1; // vouchers stored with each document (itself, or its postings)
};

// One case of a lost save: the window on its own connection through a proxy, the document typed
// in; what is stored, counted on the test's connection `c`.
class LostSaveCase {
public:
    static QString saved() {
        return QStringLiteral("The Connection To The Server Was Lost, But The Record Was Saved.");
    }
    static QString notSaved() {
        return QStringLiteral(
            "The Connection To The Server Was Lost: The Record Was Not Saved. Please Save Again.");
    }
    // Lost before the COMMIT: nothing reached the database.
    static QString nothingSaved() {
        return QStringLiteral(
            "The Connection To The Server Was Lost: Nothing Was Saved. Please Try Again.");
    }
    static QString notRead() {
        return QStringLiteral("The Connection To The Server Was Lost: The Record Could Not Be "
                              "Read. Please Try Again.");
    }
    static QString notKnown() {
        return QStringLiteral("The Connection To The Server Was Lost And Could Not Be Restored: "
                              "Whether The Record Was "
                              "Saved Is Not Known. Save Again Once The Server Is Back: A Record "
                              "Saved Is Not Saved Twice.");
    }

    LostSaveCase(db::Connection& c, ui::ScriptedMessages& messages, const LostSaveDocument& d,
                 int timeoutSeconds)
        : c_(c), messages_(messages), d_(d), proxy(c.settings()),
          window(proxy.open(timeoutSeconds)) {
        // The window's connection logged on as the case's user, as the program's is.
        logOnAsTheCasesUser(*window);
        before_ = count(d.table);
        db::gConnection = window.get();
        form = d.open();
        d.enter(form);
        messages.clear();
    }
    ~LostSaveCase() {
        delete static_cast<QWidget*>(form); // before its connection goes
        db::gConnection = &c_;
    }
    LostSaveCase(const LostSaveCase&) = delete;
    LostSaveCase& operator=(const LostSaveCase&) = delete;

    int count(const QString& table) {
        return c_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, 0).toInt();
    }
    void save() { QTest::mouseClick(form->cmd_New, Qt::LeftButton); }
    // One document saved first on the same connection, its COMMIT kept, and the next one typed
    // in: the case's save is then the server session's second.
    void saveOnceFirst() {
        save();
        EXPECT_EQ(form->FormMode(), DataForm::ModeBrowse) << messages_.lastText().toStdString();
        before_ = count(d_.table);
        d_.enter(form);
        messages_.clear();
    }
    // Told `told`, as the save's refusal (a critical box), the entry kept, the document stored
    // when `landed`; then saved again.
    void expectKeptAndSaveAgain(const QString& told, bool landed = false) {
        EXPECT_EQ(messages_.lastText(), told);
        if (!messages_.messages().isEmpty()) {
            EXPECT_EQ(messages_.messages().last().icon, ui::MessageIcon::Critical);
        }
        EXPECT_EQ(form->FormMode(), DataForm::ModeNew);
        EXPECT_EQ(count(d_.table), before_ + (landed ? 1 : 0));
        messages_.clear();
        save();
    }
    // Stored once, shown, and Save no longer offered; "saved" told when it landed at the lost
    // COMMIT. Every document of the table is the test's, each with its vouchers.
    void expectStoredOnce(bool toldSaved) {
        EXPECT_EQ(messages_.texts().contains(saved()), toldSaved)
            << messages_.lastText().toStdString();
        EXPECT_EQ(form->FormMode(), DataForm::ModeBrowse) << messages_.lastText().toStdString();
        EXPECT_EQ(form->cmd_New->text(), QStringLiteral("&New"));
        EXPECT_EQ(count(d_.table), before_ + 1);
        EXPECT_EQ(form->navigation().currentKey,
                  c_.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(d_.keyColumn, d_.table))
                      .toLongLong());
        EXPECT_EQ(count(QStringLiteral("Voucher")), (before_ + 1) * d_.vouchersEach);
        EXPECT_EQ(ledger::CheckLedger(c_), QStringList{});
    }

private:
    db::Connection& c_;
    ui::ScriptedMessages& messages_;
    const LostSaveDocument& d_;
    int before_ = 0;

public:
    LostConnectionProxy proxy;
    std::unique_ptr<db::Connection> window;
    DataForm* form = nullptr;
};

inline void expectLostSavesTold(db::Connection& c, ui::ScriptedMessages& messages,
                                const LostSaveDocument& d) {
    using Cut = LostConnectionProxy::Cut;
    const struct {
        const char* name;
        Cut cut;
        bool serverAway; // the server cannot be reached again until the user saves once more
        bool committed;
        bool second = false; // the session's second save: its first one's token is there
    } cases[] = {
        {"the answer of a committed COMMIT lost", Cut::AfterCommit, false, true},
        {"the COMMIT lost on its way", Cut::BeforeCommit, false, false},
        {"committed, the server away until the next Save", Cut::AfterCommit, true, true},
        {"not committed, the server away until the next Save", Cut::BeforeCommit, true, false},
        {"a session's second save, committed", Cut::AfterCommit, false, true, true},
        {"a session's second save, not committed", Cut::BeforeCommit, false, false, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LostSaveCase t(c, messages, d, k.serverAway ? 1 : 20);
        if (k.second)
            t.saveOnceFirst();
        t.proxy.cutAtNextCommit(k.cut);
        t.proxy.refuseConnections(k.serverAway);
        t.save();
        EXPECT_EQ(t.proxy.cuts(), 1);
        if (k.serverAway) {
            // Nothing to show yet: the entry stays, and Save asks the server first.
            t.proxy.refuseConnections(false);
            t.expectKeptAndSaveAgain(LostSaveCase::notKnown(), k.committed);
        } else if (!k.committed) {
            t.expectKeptAndSaveAgain(LostSaveCase::notSaved());
        }
        t.expectStoredOnce(k.committed);
    }
}

// The connection lost at every other moment of a save: before it began, at its first write before
// the write reached the server, while the write ran, and at the first statement of the session's
// second save. Each is told "nothing was saved" with the entry kept, the next Save stores the
// document once, and no driver's text is printed on the way (the statements the lost session had
// prepared are let go of without a word).
inline void expectLostConnectionsToldNothingSaved(db::Connection& c, ui::ScriptedMessages& messages,
                                                  const LostSaveDocument& d) {
    using Cut = LostConnectionProxy::Cut;
    const QByteArray insert = "INSERT INTO " + d.table.toUtf8() + " ";
    const struct {
        const char* name;
        Cut cut;
        QByteArray at;
        bool second = false;
    } cases[] = {
        {"before the save began", Cut::BeforeStatement, "BEGIN"},
        {"at the first write, before it reached the server", Cut::BeforeStatement, insert},
        {"while the first write ran", Cut::InsideStatement, insert},
        {"at the first statement of the session's second save", Cut::BeforeStatement, "", true},
        {"while the first statement of the session's second save ran", Cut::InsideStatement, "",
         true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LostSaveCase t(c, messages, d, 20);
        if (k.second)
            t.saveOnceFirst();
        const KeptWarnings printed;
        t.proxy.cutAtNextStatement(k.cut, k.at);
        t.save();
        EXPECT_EQ(t.proxy.cuts(), 1);
        t.expectKeptAndSaveAgain(LostSaveCase::nothingSaved());
        t.expectStoredOnce(false);
        EXPECT_EQ(printed.lines(), QStringList{});
    }
}

// The connection lost right after the COMMIT, as the saved document is read to be shown: told that
// it was saved, the entry left (never saved twice), and the document read on the connection opened
// again; with the server away meanwhile, none shown until a move reads it (Last).
inline void expectALostReadAfterTheSaveToldSaved(db::Connection& c, ui::ScriptedMessages& messages,
                                                 const LostSaveDocument& d) {
    for (const bool serverAway : {false, true}) {
        SCOPED_TRACE(serverAway ? "the server away" : "the server there");
        LostSaveCase t(c, messages, d, 1);
        const int before = t.count(d.table);
        // Every record step's statement names its counts; the one reading a record by its key is
        // first prepared there.
        t.proxy.cutAtNextStatement(LostConnectionProxy::Cut::BeforeStatement, "NavFound");
        t.proxy.refuseConnections(serverAway);
        const KeptWarnings printed;
        t.save();
        EXPECT_EQ(t.proxy.cuts(), 1);
        EXPECT_EQ(messages.texts(), QStringList{LostSaveCase::saved()});
        EXPECT_EQ(t.form->FormMode(), DataForm::ModeBrowse);
        EXPECT_EQ(t.count(d.table), before + 1);
        const qint64 saved =
            c.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(d.keyColumn, d.table))
                .toLongLong();
        EXPECT_EQ(t.form->navigation().currentKey, serverAway ? 0 : saved);
        t.proxy.refuseConnections(false);
        messages.clear();
        t.form->MoveLast();
        EXPECT_EQ(messages.texts(), QStringList{});
        EXPECT_EQ(t.form->navigation().currentKey, saved);
        EXPECT_EQ(printed.lines(), QStringList{});
    }
}

// A record step (Previous) whose connection is lost: told that the record could not be read, the
// window stays on the record it showed, and the next step moves on.
inline void expectALostRecordStepToldAndStays(db::Connection& c, ui::ScriptedMessages& messages,
                                              const LostSaveDocument& d) {
    using Cut = LostConnectionProxy::Cut;
    for (const Cut cut : {Cut::BeforeStatement, Cut::InsideStatement}) {
        SCOPED_TRACE(static_cast<int>(cut));
        LostSaveCase t(c, messages, d, 20);
        t.saveOnceFirst();
        t.save();
        ASSERT_EQ(t.form->FormMode(), DataForm::ModeBrowse) << messages.lastText().toStdString();
        const qint64 shown = t.form->navigation().currentKey;
        const qint64 position = t.form->navigation().position;
        messages.clear();
        const KeptWarnings printed;
        t.proxy.cutAtNextStatement(cut);
        t.form->MovePrevious();
        EXPECT_EQ(t.proxy.cuts(), 1);
        EXPECT_EQ(messages.texts(), QStringList{LostSaveCase::notRead()});
        EXPECT_EQ(t.form->navigation().currentKey, shown);
        EXPECT_EQ(t.form->navigation().position, position);
        EXPECT_EQ(t.form->navigation().recordSet.integer(d.keyColumn), shown);
        messages.clear();
        t.form->MovePrevious();
        EXPECT_EQ(messages.texts(), QStringList{});
        EXPECT_LT(t.form->navigation().currentKey, shown);
        EXPECT_EQ(printed.lines(), QStringList{});
    }
}

// A delete whose connection is lost as it locks the record, and at its COMMIT on the way: told
// that the record was not deleted, the record still stored and shown, and the next Delete removes
// it; lost with the answer of its committed COMMIT: told that it was deleted, and it is gone.
inline void expectALostDeleteToldNotDeleted(db::Connection& c, ui::ScriptedMessages& messages,
                                            const LostSaveDocument& d) {
    using Cut = LostConnectionProxy::Cut;
    const struct {
        const char* name;
        bool atCommit;
        Cut cut;
        bool deleted;
    } cases[] = {
        {"as it locks the record", false, Cut::InsideStatement, false},
        {"the COMMIT lost on its way", true, Cut::BeforeCommit, false},
        {"the answer of a committed COMMIT lost", true, Cut::AfterCommit, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LostSaveCase t(c, messages, d, 20);
        t.save();
        ASSERT_EQ(t.form->FormMode(), DataForm::ModeBrowse) << messages.lastText().toStdString();
        const qint64 shown = t.form->navigation().currentKey;
        const int stored = t.count(d.table);
        messages.clear();
        const KeptWarnings printed;
        if (k.atCommit)
            t.proxy.cutAtNextCommit(k.cut);
        else
            t.proxy.cutAtNextStatement(k.cut, "FOR UPDATE");
        messages.answerYes();
        t.form->Delete();
        EXPECT_EQ(t.proxy.cuts(), 1);
        if (k.deleted) {
            EXPECT_EQ(messages.lastText(), QStringLiteral("The Connection To The Server Was Lost, "
                                                          "But The Record Was Deleted."));
            EXPECT_EQ(t.count(d.table), stored - 1);
            EXPECT_NE(t.form->navigation().currentKey, shown);
        } else {
            EXPECT_EQ(messages.lastText(), QStringLiteral("The Connection To The Server Was Lost: "
                                                          "The Record Was Not Deleted."));
            EXPECT_EQ(t.count(d.table), stored);
            EXPECT_EQ(t.form->navigation().currentKey, shown);
            messages.clear();
            messages.answerYes();
            t.form->Delete();
            EXPECT_EQ(t.count(d.table), stored - 1) << messages.lastText().toStdString();
        }
        EXPECT_EQ(printed.lines(), QStringList{});
    }
}

// The window's server session ended after the save's last statement and before its COMMIT (its
// server process terminated): told "not saved" with nothing stored and the entry kept, and the
// next Save of the same window goes through, stored once.
inline void expectASessionEndedBeforeItsCommitToldNotSaved(db::Connection& c,
                                                           ui::ScriptedMessages& messages,
                                                           const LostSaveDocument& d) {
    LostSaveCase t(c, messages, d, 20);
    const int pid = t.window->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    QString problem;
    {
        const AtNextCommit end(*t.window, [&] {
            db::Connection look;
            if (!look.open(c.settings()))
                throw db::DbError(look.lastError(), QString());
            look.scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
            if (!awaitUpTo20s([&] {
                    return look.scalar(QStringLiteral(
                                           "SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                       {pid}, 0)
                               .toInt() == 0;
                }))
                problem = QStringLiteral("the session did not end");
        });
        t.save();
        EXPECT_FALSE(end.waiting());
    }
    EXPECT_EQ(problem, QString());
    t.expectKeptAndSaveAgain(LostSaveCase::notSaved());
    t.expectStoredOnce(false);
}

// The same with the server crashed and started again between the lost COMMIT and the look-up:
// `c` is a connection to a database of `server`. A crash loses what no commit wrote, and the
// restarted server hands the numbers of the transactions it lost to the next ones: a save whose
// COMMIT never arrived is not there, whichever transaction now carries its number, and the look-up
// answers at once; a save committed before the crash is there.
inline void expectLostSavesToldAcrossRestart(OwnPostgresServer& server, db::Connection& c,
                                             ui::ScriptedMessages& messages,
                                             const LostSaveDocument& d) {
    using Cut = LostConnectionProxy::Cut;
    const struct {
        const char* name;
        Cut cut;
        bool otherWrites; // another workstation saves after the restart, before the look-up
        bool committed;
    } cases[] = {
        {"not committed, its transaction's number taken by another workstation",
         Cut::BeforeCommitServerWaits, true, false},
        {"not committed, nothing else written", Cut::BeforeCommitServerWaits, false, false},
        {"committed before the crash", Cut::AfterCommit, true, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LostSaveCase t(c, messages, d, 20);
        const int backend = t.window->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        const QString logBefore =
            c.scalar(QStringLiteral("SELECT pg_current_wal_lsn()::text")).toString();
        // At the cut, in the proxy's thread: the open transaction's number and how far the log
        // was written, then the crash, then the other workstation's saves up to that number.
        qint64 lost = 0;
        QString logAtCrash;
        QList<qint64> others;
        QString problem;
        t.proxy.onCut([&] {
            try {
                db::Connection look;
                if (!look.open(c.settings()))
                    throw db::DbError(look.lastError(), QString());
                lost = look.scalar(QStringLiteral("SELECT backend_xid::text::bigint FROM "
                                                  "pg_stat_activity WHERE pid = ?"),
                                   {backend}, 0)
                           .toLongLong();
                logAtCrash =
                    look.scalar(QStringLiteral("SELECT pg_current_wal_lsn()::text")).toString();
                look.close();
                server.crashAndRestart();
                if (!k.otherWrites)
                    return;
                // Its transactions as the owner's, so that no log-on of its own takes the lost
                // transaction's number first.
                db::Connection other;
                db::ConnectionSettings owner = c.settings();
                owner.user = ownerRole();
                if (!other.open(owner))
                    throw db::DbError(other.lastError(), QString());
                while (others.size() < 50 && (others.isEmpty() || others.last() < lost)) {
                    db::Transaction tx(other);
                    other.execute(QStringLiteral(
                        "INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('Other workstation')"));
                    others << other.scalar(QStringLiteral("SELECT txid_current()")).toLongLong();
                    tx.commit();
                }
            } catch (const std::exception& e) {
                problem = QString::fromUtf8(e.what());
            }
        });
        t.proxy.cutAtNextCommit(k.cut);
        QElapsedTimer took;
        took.start();
        t.save();
        EXPECT_LT(took.elapsed(), 10000);
        EXPECT_EQ(problem.toStdString(), "");
        c.reopen();              // the test's own connection went with the server
        closeSetUpConnections(); // and so did the owner's the set-up wrote through
        EXPECT_EQ(t.proxy.cuts(), 1);
        if (!k.committed) {
            // The case as described: nothing of the save reached the log, and its number went to
            // another transaction after the restart.
            EXPECT_GT(lost, 0);
            EXPECT_EQ(logAtCrash, logBefore);
            if (k.otherWrites) {
                EXPECT_TRUE(others.contains(lost))
                    << lost << " not among " << others.size() << " others";
            }
            t.expectKeptAndSaveAgain(LostSaveCase::notSaved());
        }
        t.expectStoredOnce(k.committed);
    }
}

} // namespace testsupport
