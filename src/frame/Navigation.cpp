#include "frame/Navigation.h"

#include "frame/FormCycle.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

namespace {

using formcycle::conn;

QString number(double v) { return QString::number(static_cast<qint64>(v)); }

const QString kAlias = QStringLiteral(" NavBase");

// Opens the base statement restricted to one key condition.
db::RecordSet openWith(const NavigationState& s, bool hasWhere, const QString& condition) {
    const QString sql = s.baseStatement + (hasWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) +
                        condition;
    return conn().query(sql);
}

} // namespace

bool GetWhereClause(const QString& statement, QString& whereText) {
    const QString upper = statement.toUpper();
    for (qsizetype i = upper.indexOf(QLatin1String(" WHERE ")); i >= 0;
         i = upper.indexOf(QLatin1String(" WHERE "), i + 1)) {
        const QStringView rest = QStringView(statement).mid(i);
        if (rest.count(QLatin1Char('(')) == rest.count(QLatin1Char(')'))) {
            whereText = statement.mid(i);
            return true;
        }
    }
    return false;
}

void NavigateRecords(NavigationState& s, qint64 move) {
    QString where;
    const bool hasWhere = GetWhereClause(s.baseStatement, where);
    const QString T = s.tableName;
    const QString K = s.keyColumn;
    const QString TK = T + QLatin1Char('.') + K;

    QString condition;
    switch (move) {
    case NavNewest:
        condition = QStringLiteral("%1=(Select Max(%2) From %3%4)").arg(TK, K, T, hasWhere ? where : QString());
        break;
    case NavFirst:
        condition = TK + QLatin1Char('=') + number(s.lowestKey);
        break;
    case NavLast:
        condition = TK + QLatin1Char('=') + number(s.highestKey);
        break;
    case NavNext:
        if (!(s.currentKey < s.highestKey)) {
            ui::msgInformation(QStringLiteral("You are at the Last Record..."));
            return;
        }
        condition = QStringLiteral("%1=(Select MIN(%2) From %3%4%2>%5)")
                        .arg(TK, K, T,
                             hasWhere ? where + QStringLiteral(" AND ") : QStringLiteral(" Where "),
                             QString::number(s.currentKey));
        break;
    case NavPrevious:
        if (!(s.currentKey > s.lowestKey)) {
            ui::msgInformation(QStringLiteral("You are at the First Record..."));
            return;
        }
        condition = QStringLiteral("%1=(Select MAX(%2) From %3%4%2<%5)")
                        .arg(TK, K, T,
                             hasWhere ? where + QStringLiteral(" AND ") : QStringLiteral(" Where "),
                             QString::number(s.currentKey));
        break;
    default:
        condition = TK + QLatin1Char('=') + QString::number(move);
        break;
    }

    s.position = 0;
    s.highestKey = 0;
    s.lowestKey = 0;
    s.currentKey = 0;
    s.totalCount = conn()
                       .scalar(QStringLiteral("Select Count(*) as RecCount From %1%2")
                                   .arg(T, hasWhere ? where : QString()),
                               {}, 0)
                       .toDouble();
    s.recordCount =
        conn().scalar(QStringLiteral("Select Count(*) as RecCount From (%1)%2").arg(s.baseStatement, kAlias), {}, 0)
            .toDouble();
    s.recordSet = openWith(s, hasWhere, condition);
    if (s.recordCount <= 0)
        return;

    s.highestKey = conn()
                       .scalar(QStringLiteral("Select MAX(%1) as MxID From (%2)%3").arg(K, s.baseStatement, kAlias), {}, 0)
                       .toDouble();
    s.lowestKey = conn()
                      .scalar(QStringLiteral("Select MIN(%1) as MnID From (%2)%3").arg(K, s.baseStatement, kAlias), {}, 0)
                      .toDouble();

    if (s.recordSet.isEmpty()) {
        // The record asked for has gone (deleted elsewhere, or a key outside the set): show the
        // nearest one rather than a stale key.
        ui::msgInformation(QStringLiteral("The Record No Longer Exists."));
        qint64 wanted = move;
        if (move == NavFirst || move == NavNext)
            wanted = static_cast<qint64>(s.lowestKey);
        else if (move == NavLast || move == NavPrevious || move == NavNewest)
            wanted = static_cast<qint64>(s.highestKey);
        QVariant nearest = conn().scalar(
            QStringLiteral("Select MAX(%1) From (%2)%3 Where %1 <= %4")
                .arg(K, s.baseStatement, kAlias, QString::number(wanted)));
        if (nearest.isNull())
            nearest = conn().scalar(QStringLiteral("Select MIN(%1) From (%2)%3 Where %1 >= %4")
                                        .arg(K, s.baseStatement, kAlias, QString::number(wanted)));
        if (nearest.isNull())
            return;
        s.recordSet = openWith(s, hasWhere, TK + QLatin1Char('=') + QString::number(nearest.toLongLong()));
        if (s.recordSet.isEmpty())
            return;
    }
    s.currentKey = s.recordSet.integer(K);
    s.position = conn()
                     .scalar(QStringLiteral("Select Count(*) as RecCount From (%1)%2 Where %3<=%4")
                                 .arg(s.baseStatement, kAlias, K, QString::number(s.currentKey)),
                             {}, 0)
                     .toDouble();
}
