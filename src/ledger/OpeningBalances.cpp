/*
 * Gives the opening balance windows their setup and teardown, their entry check, their amount text
 * and their print job. The functions keep no state between calls. The print function only
 * describes the job, with its query, values and layout, and leaves running it to the caller.
 */
#include "ledger/OpeningBalances.h"

#include "frame/FormCycle.h"
#include "frame/Settings.h"
#include "frame/WindowDress.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportLibrary.h"
#include "platform/ui/DateText.h"
#include "platform/ui/MessageBox.h"

#include <QLabel>
#include <QLocale>

namespace ledger {

QLabel* SetUpOpeningWindow(QWidget* window, const QString& name, const QString& caption,
                           const QString& pictureKey, const QString& headline) {
    window->setObjectName(name);
    // Qt deletes the window once its close is accepted, so it must be allocated with new, and a
    // plain pointer kept to it dangles afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(caption);
    frame::setDesktopBackground(window, pictureKey);
    QLabel* label = frame::makeCaptionLabel(window, headline);
    return label;
}

void DetachFromWindow(QObject* window, std::initializer_list<QObject*> controls) {
    for (QObject* control : controls) {
        // Drops every connection from the control to this window, whatever the signal; those to
        // other receivers stay. The list must hold no null pointer.
        control->disconnect(window);
        control->removeEventFilter(window);
    }
}

bool CheckOpeningPrerequisites() {
    db::Connection& c = formcycle::conn();
    // Sessions are checked before accounts, so a database lacking both shows just the first
    // message.
    if (c.scalar(QStringLiteral("Select Count(*) As RecCount From SessionInfo"), {}, 0).toInt() ==
        0) {
        ui::msgInformation(QStringLiteral(
            "No Accounting Session is Strarted. Please First Strart A New Session."));
        return false;
    }
    if (c.scalar(QStringLiteral("Select Count(*) As RecCount From Accounts"), {}, 0).toInt() == 0) {
        ui::msgInformation(
            QStringLiteral("No Accounts is  Defined. Please First Make At least One Account."));
        return false;
    }
    return true;
}

QString PlainAmount(double value) {
    // Four fixed decimals are written, then trimmed: 2500.75 goes from "2500.7500" to "2500.75".
    // For 1500 the loop stops at the point, so "1500.0000" becomes "1500." and then "1500",
    // keeping the zeros of the whole part.
    QString text = QString::number(value, 'f', 4);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool IsAmountText(const QString& text, bool allowMinus) {
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // isDigit also accepts the digits of other scripts; the bound keeps to ASCII 0 to 9.
        if (c.isDigit() && c.unicode() < 128)
            continue;
        // A second point fails this test and falls through to the refusal, so "1.2.3" is rejected.
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c == QLatin1Char('-') && allowMinus && i == 0)
            continue;
        return false;
    }
    return true;
}

QString ShortDate(const QDate& date) {
    return ui::formatDate(date);
}

report::PrintJob OpeningBalancesPrintJob(qint64 sessionId, bool orderByAccountNo,
                                         const QString& sessionTitle, const QString& dateLine,
                                         QWidget* parent) {
    report::PrintJob job;
    // The outer joins keep a balance even when its account or session row is missing; its title is
    // then Null.
    job.sql = QStringLiteral(
        "SELECT SessionBalances.AccountNo, Accounts.AccountTitle, SessionBalances.OpeningBal, "
        "0 AS Debit, 0 AS Credit "
        "FROM SessionBalances "
        "LEFT OUTER JOIN SessionInfo ON SessionBalances.SessionID = SessionInfo.SessionID "
        "LEFT OUTER JOIN Accounts ON SessionBalances.AccountNo = Accounts.AccountNo "
        "WHERE SessionBalances.OpeningBal <> 0");
    // The condition must be added before the ORDER BY below. Without it, an account appears once
    // for each session in which its balance is not zero.
    if (sessionId > 0) {
        job.sql += QStringLiteral(" AND SessionBalances.SessionID = ?");
        job.params << sessionId;
    }
    // Titles can repeat, so the account number settles their order.
    job.sql += orderByAccountNo
                   ? QStringLiteral(" ORDER BY Accounts.AccountNo")
                   : QStringLiteral(" ORDER BY Accounts.AccountTitle, Accounts.AccountNo");
    // The layout is opened when this function is called, not while the job is being built.
    job.layout = [] {
        return report::ReportLibrary::instance().open(QStringLiteral("BalancesList"));
    };
    job.title = QStringLiteral("Opening Balances Of ") + sessionTitle;
    job.parameters = {gCompanyName, dateLine, gLetterHeadFooter, 2};
    job.parent = parent;
    return job;
}

} // namespace ledger
