// Amounts exact to the ten-thousandth on both engines: SQLite's sums are the program's exact ones
// (platform/db/ExactSums.h), and no statement or view compares an expression that adds or
// subtracts amounts without rounding it to the four decimals kept.
#include "TestDatabase.h"
#include "WorkstationLocale.h"

#include "platform/db/RecordSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ExactAmounts : public testsupport::DatabaseTest {
protected:
    // The amounts of `values` as the rows (n, x) of a table named in the statements by "%1",
    // numbered from 1, each bound and taken as an amount (on SQLite a fraction is then a binary
    // double, as in every amount column of the schema); an empty text is Null.
    void rows(const QStringList& values) {
        amounts_ = db::Statement(QStringLiteral("("));
        for (int i = 0; i < values.size(); ++i)
            amounts_.add(QStringLiteral("%1SELECT %2 AS n, CAST(? AS NUMERIC(19,4)) AS x")
                             .arg(i == 0 ? QString() : QStringLiteral(" UNION ALL "))
                             .arg(i + 1),
                         {values[i].isEmpty() ? QVariant() : QVariant(values[i].toDouble())});
        amounts_.add(QStringLiteral(") t"));
    }
    db::RecordSet query(const QString& sql) {
        return conn().query(QString(sql).replace(QStringLiteral("%1"), amounts_.sql),
                            amounts_.params);
    }
    QVariant value(const QString& sql) {
        return conn().scalar(QString(sql).replace(QStringLiteral("%1"), amounts_.sql),
                             amounts_.params, QVariant());
    }

    db::Statement amounts_;
};

TEST_F(ExactAmounts, SumsAreExactToTheTenThousandth) {
    // The table of cents that do not add up in binary, with a run of a window sum.
    rows({"0.10", "0.20", "-0.30", "100.10", "200.20", "-300.30", "", "0.0001"});
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(x) FROM %1 WHERE n <= 3")).toDouble(), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(x) FROM %1 WHERE n IN (4, 5)")).toDouble(), 300.3);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(x) FROM %1")).toDouble(), 0.0001);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 HAVING SUM(x) <> 0.0001")), QVariant());
    // Two totals equal in decimals are equal: their difference is 0, and neither is the larger.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(CASE WHEN n IN (1, 2) THEN x ELSE 0 END) - "
                                   "SUM(CASE WHEN n = 3 THEN -x ELSE 0 END) FROM %1"))
                  .toDouble(),
              0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT AVG(x) FROM %1 WHERE n IN (1, 2)")).toDouble(), 0.15);
    // A running total steps exactly, and a window over the last two rows takes the first out.
    auto running =
        query(QStringLiteral("SELECT n, SUM(x) OVER (ORDER BY n) AS r, SUM(x) OVER (ORDER BY n "
                             "ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) AS w FROM %1 ORDER BY n"));
    const QList<double> runningTotals{0.1, 0.3, 0, 100.1, 300.3, 0, 0, 0.0001};
    const QList<double> pairs{0.1, 0.3, -0.1, 99.8, 300.3, -100.1, -300.3, 0.0001};
    for (int i = 0; i < runningTotals.size(); ++i, running.moveNext()) {
        EXPECT_EQ(running.number(QStringLiteral("r")), runningTotals[i]) << "row " << i + 1;
        EXPECT_EQ(running.number(QStringLiteral("w")), pairs[i]) << "row " << i + 1;
    }
}

TEST_F(ExactAmounts, SumsKeepTheirTypesAndEmptyResults) {
    rows({"5", "7", ""});
    // Integers alone sum to an integer (the ledger's ten-thousandths among them); nothing to add
    // gives Null.
    const QVariant whole = value(QStringLiteral("SELECT SUM(CAST(x AS INTEGER)) FROM %1"));
    EXPECT_EQ(whole.toLongLong(), 12);
    EXPECT_TRUE(value(QStringLiteral("SELECT SUM(x) FROM %1 WHERE n > 5")).isNull());
    if (conn().engine() != db::Engine::SQLite)
        return;
    EXPECT_EQ(whole.typeId(), QMetaType::LongLong);
    EXPECT_EQ(value(QStringLiteral("SELECT TOTAL(x) FROM %1 WHERE n > 5")), QVariant(0.0));
    // An integer sum beyond 64 bits is refused, as SQLite's own sum refuses it.
    EXPECT_THROW(conn().scalar(QStringLiteral("SELECT SUM(v) FROM (SELECT 9223372036854775807 AS "
                                              "v UNION ALL SELECT 1) q"),
                               {}, {}),
                 db::DbError);
}

// A total of more ten-thousandths than a double holds whole is read back from its decimals, the
// same on a workstation whose language writes decimals after a comma.
TEST_F(ExactAmounts, ALargeTotalReadsTheSameInAnyLanguage) {
    testsupport::WorkstationLocale german("de_DE.UTF-8");
    ASSERT_TRUE(german.ok());
    rows({"999999999999.25", "0.25", "-0.0001"});
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(x) FROM %1 WHERE n <= 2")).toDouble(),
              999999999999.5);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(x) FROM %1")).toDouble(), 999999999999.4999);
}

// ---- the statements and views -------------------------------------------------------------------

// The text of a C++ file's string literals, a run of literals that follow one another (with only
// blanks, a closing bracket or QStringLiteral( between) joined as the statement they make, each
// with the line it starts on.
struct Literal {
    int line = 0;
    QString text;
    QString before{}; // the C++ text between the run before and this one
};

QList<Literal> literalRuns(const QString& source) {
    QList<Literal> out;
    static const QRegularExpression joiner(
        QStringLiteral(R"(^[\s)]*(QStringLiteral\(|QLatin1String\()?\s*$)"));
    int line = 1;
    qsizetype lastEnd = -1;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == QLatin1Char('\n')) {
            ++line;
        } else if (source.mid(i, 2) == QLatin1String("//")) {
            const qsizetype end = source.indexOf(QLatin1Char('\n'), i);
            i = (end < 0 ? source.size() : end) - 1;
        } else if (source.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i);
            line += static_cast<int>(source.mid(i, end - i).count(QLatin1Char('\n')));
            i = end + 1;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < source.size() && source[j] != QLatin1Char('\''))
                j += source[j] == QLatin1Char('\\') ? 2 : 1;
            i = j;
        } else if (c == QLatin1Char('"')) {
            if (i > 0 && source[i - 1] == QLatin1Char('R')) {
                // A raw literal: the program's SQL is never one; skipped whole.
                const qsizetype end = source.indexOf(QLatin1String(")\""), i);
                line += static_cast<int>(source.mid(i, end - i).count(QLatin1Char('\n')));
                i = end + 1;
                lastEnd = -1;
                continue;
            }
            qsizetype j = i + 1;
            QString text;
            while (j < source.size() && source[j] != QLatin1Char('"')) {
                if (source[j] == QLatin1Char('\\')) {
                    text += source.mid(j, 2);
                    j += 2;
                    continue;
                }
                text += source[j++];
            }
            const qsizetype from = lastEnd >= 0 ? lastEnd : 0;
            const QString between = source.mid(from, i - from);
            if (lastEnd >= 0 && joiner.match(between).hasMatch())
                out.last().text += text;
            else
                out.append({line, text, between.right(120)});
            lastEnd = j + 1;
            i = j;
        }
    }
    return out;
}

// The runs of a file with a piece named before them put in front: a run that starts with a
// comparison (`piece + " <> 0"`) compares the text of the string the file named `piece`
// (`const QString piece = QStringLiteral("...")`), so the comparison is judged whole.
QList<Literal> withNamedPieces(QList<Literal> runs) {
    static const QRegularExpression definition(
        QStringLiteral(R"((\w+)\s*=\s*(QStringLiteral\(|QLatin1String\()?\s*$)"));
    static const QRegularExpression use(
        QStringLiteral(R"((\w+)\s*\+\s*(QStringLiteral\(|QLatin1String\()?\s*$)"));
    static const QRegularExpression comparesFirst(QStringLiteral(R"(^\s*(<>|!=|<=|>=|<|>|=))"));
    QHash<QString, QString> named;
    for (Literal& run : runs) {
        if (const auto d = definition.match(run.before); d.hasMatch())
            named.insert(d.captured(1), run.text);
        else if (const auto u = use.match(run.before); u.hasMatch() &&
                                                       named.contains(u.captured(1)) &&
                                                       comparesFirst.match(run.text).hasMatch())
            run.text = named.value(u.captured(1)) + run.text;
    }
    return runs;
}

// The statements of a schema file, its comments and its PostgreSQL function bodies left out
// (the log-on's functions, which hold no amount).
QStringList schemaStatements(QString text) {
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    static const QRegularExpression body(QStringLiteral(R"(\$\$.*?\$\$)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    text.remove(comment);
    text.remove(body);
    return text.split(QStringLiteral(";\n"));
}

const QRegularExpression& boundaryWord() {
    static const QRegularExpression w(
        QStringLiteral(R"(^(AND|OR|WHERE|ON|WHEN|THEN|ELSE|HAVING|CASE|END|SELECT|NOT|IN|)"
                       R"(BETWEEN|AS|SET|IF|WHILE|LOOP)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return w;
}

bool wordStart(const QString& s, qsizetype i) {
    return i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == QLatin1Char('_'));
}

// The operand of a comparison: from the operator back (`back`) or on to the nearest boundary: an
// unmatched bracket, a comma, or a word that begins or ends a condition. `startsAList` tells that
// it began right after SET or a comma: an assignment, no comparison.
QString operand(const QString& s, qsizetype at, bool back, bool* startsAList = nullptr) {
    int depth = 0;
    if (back) {
        qsizetype j = at - 1;
        for (; j >= 0; --j) {
            const QChar ch = s[j];
            if (ch == QLatin1Char(')'))
                ++depth;
            else if (ch == QLatin1Char('(') && depth-- == 0)
                break;
            else if (ch == QLatin1Char(',') && depth == 0)
                break;
            else if (depth == 0 && wordStart(s, j)) {
                const auto m = boundaryWord().match(s.mid(j, 8));
                if (m.hasMatch()) {
                    if (startsAList)
                        *startsAList =
                            m.captured(1).compare(QLatin1String("SET"), Qt::CaseInsensitive) == 0;
                    return s.mid(j + m.capturedLength(), at - j - m.capturedLength());
                }
            }
        }
        if (startsAList)
            *startsAList = j >= 0 && s[j] == QLatin1Char(',');
        return s.mid(j + 1, at - j - 1);
    }
    qsizetype j = at;
    for (; j < s.size(); ++j) {
        const QChar ch = s[j];
        if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')') && depth-- == 0)
            break;
        else if (ch == QLatin1Char(',') && depth == 0)
            break;
        else if (depth == 0 && j > at && wordStart(s, j) &&
                 boundaryWord().match(s.mid(j, 8)).hasMatch())
            break;
    }
    return s.mid(at, j - at);
}

// Whether an operand adds or subtracts outside ROUND(...): its texts, a date's INTERVAL and a
// planner's `+ 0` (which adds nothing) left aside.
bool addsOrSubtracts(QString e) {
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    static const QRegularExpression round(QStringLiteral(R"(\bROUND\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression planner(QStringLiteral(R"(\+\s*0\b(?!\.))"));
    static const QRegularExpression interval(QStringLiteral(R"(\bINTERVAL\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression binary(QStringLiteral(R"([\w)\]?]\s*[-+]\s*[\w(?])"));
    e.replace(quoted, QStringLiteral("S"));
    for (auto m = round.match(e); m.hasMatch(); m = round.match(e)) {
        int depth = 0;
        qsizetype k = m.capturedEnd() - 1;
        for (; k < e.size(); ++k) {
            if (e[k] == QLatin1Char('('))
                ++depth;
            else if (e[k] == QLatin1Char(')') && --depth == 0)
                break;
        }
        e = e.left(m.capturedStart()) + QStringLiteral("R") + e.mid(k + 1);
    }
    e.remove(planner);
    return !interval.match(e).hasMatch() && binary.match(e).hasMatch();
}

// Every comparison in `sql` one of whose sides adds or subtracts outside ROUND: "left op right".
QStringList unroundedComparisons(const QString& sql) {
    static const QRegularExpression comparison(
        QStringLiteral(R"((<>|!=|<=|>=|(?<![<>!=:])=(?![=>])|<(?![>=])|(?<![<\-])>(?!=)))"));
    QStringList out;
    for (auto it = comparison.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        bool assignment = false;
        const QString left = operand(sql, m.capturedStart(), true, &assignment);
        const QString right = operand(sql, m.capturedEnd(), false);
        if (assignment && m.captured(1) == QLatin1String("="))
            continue;
        if (addsOrSubtracts(left) || addsOrSubtracts(right))
            out << (left.simplified() + QLatin1Char(' ') + m.captured(1) + QLatin1Char(' ') +
                    right.simplified());
    }
    return out;
}

bool looksLikeSql(const QString& text) {
    static const QRegularExpression words(
        QStringLiteral(R"(\b(SELECT|WHERE|HAVING|CASE WHEN|JOIN|AND|ON)\b|<>)"));
    return words.match(text).hasMatch();
}

TEST(ExactAmountStatements, TheCheckFindsAnUnroundedComparison) {
    // The forms it must find, and the forms it leaves alone.
    EXPECT_EQ(
        unroundedComparisons(QStringLiteral("SELECT 1 FROM t WHERE a + b - c <> 0 AND x = 1")),
        QStringList{QStringLiteral("a + b - c <> 0")});
    EXPECT_EQ(unroundedComparisons(
                  QStringLiteral("HAVING SUM(d) - SUM(c) <> 0 OR CASE WHEN p < g - s THEN 1 END")),
              (QStringList{QStringLiteral("SUM(d) - SUM(c) <> 0"), QStringLiteral("p < g - s")}));
    EXPECT_TRUE(unroundedComparisons(
                    QStringLiteral("WHERE ROUND(a + b - c, 4) <> 0 AND m.Month + 0 >= ? AND "
                                   "d < now() - INTERVAL '5 minutes' AND x.Type = 'A-B'"))
                    .isEmpty());
    EXPECT_TRUE(
        unroundedComparisons(
            QStringLiteral("UPDATE t SET Debit = Debit + ?, Credit = Credit + ? WHERE k = ?"))
            .isEmpty());
    // A comparison made of a piece the file named before.
    const QList<Literal> runs = withNamedPieces(
        literalRuns(QStringLiteral("const QString owed = QStringLiteral(\" AND (g - d - c)\");\n"
                                   "s.add(owed + QStringLiteral(\" <> 0\"));\n")));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(unroundedComparisons(runs[1].text), QStringList{QStringLiteral("(g - d - c) <> 0")});
}

TEST(ExactAmountStatements, NoStatementOrViewComparesUnroundedArithmetic) {
    QStringList found;
    const QString root = QStringLiteral(MEDIVANE_SOURCE_DIR);
    QDirIterator sources(root + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
    int statements = 0;
    while (sources.hasNext()) {
        const QString path = sources.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const Literal& l : withNamedPieces(literalRuns(QString::fromUtf8(f.readAll())))) {
            if (!looksLikeSql(l.text))
                continue;
            ++statements;
            for (const QString& c : unroundedComparisons(l.text))
                found << QStringLiteral("%1:%2: %3")
                             .arg(QDir(root).relativeFilePath(path))
                             .arg(l.line)
                             .arg(c);
        }
    }
    QDir schema(root + QStringLiteral("/database/schema"));
    for (const QString& name : schema.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile f(schema.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        for (const QString& statement : schemaStatements(QString::fromUtf8(f.readAll()))) {
            ++statements;
            for (const QString& c : unroundedComparisons(statement))
                found << QStringLiteral("database/schema/%1: %2").arg(name, c);
        }
    }
    EXPECT_GT(statements, 500);
    EXPECT_TRUE(found.isEmpty())
        << "Amounts added or subtracted and then compared are binary on SQLite; compare "
           "ROUND(expression, 4):\n"
        << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
