#pragma once

// Two workstations at one record, the other's edit open first: this workstation's Edit and Update
// with nothing changed writes nothing, its audit columns included, so the other's Update then goes
// through with its change and its own stamp.
#include "Keyboard.h"
#include "OtherWorkstation.h"
#include "TestDatabase.h"
#include "WindowDriving.h"

#include "frame/DataForm.h"
#include "frame/StoredRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/MessageBox.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>

#include <functional>

namespace testsupport {

struct UntouchedUpdate {
    std::function<DataForm*()> open;       // the window, on db::gConnection
    std::function<void(DataForm*)> change; // the other workstation's change, in its edit
    QString table;                         // where the record is stored, under its key column
    QString keyColumn;
    qint64 key = 0;
};

// A change of the other workstation: `text` typed into the window's field named `field`.
inline std::function<void(DataForm*)> typedInto(const char* field, const QString& text) {
    return [field, text](DataForm* w) {
        testsupport::keyClicks(w->findChild<QWidget*>(QLatin1String(field)), text);
    };
}

// The record's stored columns, each as one text.
inline QStringList storedColumns(db::Connection& c, const UntouchedUpdate& u) {
    const db::RecordSet row =
        c.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(u.table, u.keyColumn), {u.key});
    QStringList out;
    for (int i = 0; i < row.fieldCount(); ++i)
        out << row.fieldName(i) + QStringLiteral(" = ") + frame::storedText(row.value(i));
    return out;
}

inline void expectAnUntouchedUpdateWritesNothing(db::Connection& c, ui::ScriptedMessages& messages,
                                                 const UntouchedUpdate& u) {
    db::Connection otherConnection;
    ASSERT_TRUE(otherConnection.open(c.settings())) << otherConnection.lastError().toStdString();
    // Another workstation of the same user.
    logOnAsTheCasesUser(otherConnection);
    const auto at = [&](db::Connection& which, const std::function<void()>& act) {
        db::gConnection = &which;
        act();
        db::gConnection = &c;
    };
    const auto edit = [&](DataForm* f) {
        f->ShowKey(u.key);
        ASSERT_EQ(f->navigation().currentKey, u.key);
        messages.answerYes();
        QTest::mouseClick(f->cmd_Edit, Qt::LeftButton);
        ASSERT_EQ(f->FormMode(), DataForm::ModeEdit) << messages.lastText().toStdString();
    };
    DataForm* other = nullptr;
    DataForm* mine = nullptr;
    // Both windows go with the case, however it ends.
    const auto closeBoth = qScopeGuard([&] {
        delete static_cast<QWidget*>(mine);
        if (other) {
            db::gConnection = &otherConnection;
            delete static_cast<QWidget*>(other);
            db::gConnection = &c;
        }
    });
    at(otherConnection, [&] {
        other = u.open();
        edit(other);
    });
    mine = u.open();
    edit(mine);
    const QStringList before = storedColumns(c, u);
    messages.clear();
    QTest::mouseClick(mine->cmd_New, Qt::LeftButton);
    EXPECT_EQ(mine->FormMode(), DataForm::ModeBrowse) << messages.lastText().toStdString();
    EXPECT_EQ(storedColumns(c, u), before);
    EXPECT_FALSE(messages.texts().contains(kChangedElsewhere));
    at(otherConnection, [&] {
        u.change(other);
        QTest::mouseClick(other->cmd_New, Qt::LeftButton);
        EXPECT_EQ(other->FormMode(), DataForm::ModeBrowse) << messages.lastText().toStdString();
        delete static_cast<QWidget*>(other);
        other = nullptr;
    });
    EXPECT_FALSE(messages.texts().contains(kChangedElsewhere));
    EXPECT_NE(storedColumns(c, u), before);
}

} // namespace testsupport
