// The tests' own runs, as a developer and CI start them: CTest over a program whose cases pass,
// fail, skip and crash (the probe, tests/probe), its tests made as every test program's, in a
// CTest folder of their own. No way of running them reports a failing case as passed: the
// program's test fails naming its failed and crashed cases, each case's test tells how its case
// ended, a case's test alone runs its case, and shuffled by a seed the cases run in that seed's
// order, the same again.
#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

struct CTestRun {
    int code = -1;
    QString out;
};

class CTestRuns : public ::testing::Test {
protected:
    void SetUp() override {
        // What is tested is CTest and the program's runs, the same on both engines.
        if (testsupport::usingPostgres())
            GTEST_SKIP() << "the runs of the cases are the same on both engines";
        ASSERT_TRUE(folder_.isValid());
        QFile file(folder_.filePath(QStringLiteral("CTestTestfile.cmake")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArrayLiteral("include(\"" MEDIVANE_PROBE_TESTS "\")\n"));
    }

    // A CTest run of the probe's tests with `arguments`, as the build's own CTest runs them: its
    // run id new, as the template's test makes it at every run's start.
    CTestRun ctest(const QStringList& arguments, const QString& seed = QString()) {
        QFile id(QStringLiteral(MEDIVANE_PROBE_RUN_ID));
        EXPECT_TRUE(id.open(QIODevice::WriteOnly | QIODevice::Truncate));
        id.write(QUuid::createUuid().toByteArray(QUuid::Id128) + '\n');
        id.close();
        QProcess p;
        p.setWorkingDirectory(folder_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("MEDIVANE_SHUFFLE_SEED"));
        if (!seed.isEmpty())
            env.insert(QStringLiteral("MEDIVANE_SHUFFLE_SEED"), seed);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(MEDIVANE_CTEST),
                QStringList{QStringLiteral("--output-on-failure")} + arguments);
        EXPECT_TRUE(p.waitForFinished(300000));
        CTestRun run;
        run.out = QString::fromLocal8Bit(p.readAll());
        run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return run;
    }

    // How CTest reported the test `name`: "Passed", "Failed", "Skipped", ... (empty when it ran
    // no such test).
    static QString verdict(const CTestRun& run, const QString& name) {
        const QRegularExpression line(
            QStringLiteral("Test +#\\d+: %1 \\.+ *\\**([A-Za-z ]+?) +[\\d.]+ sec")
                .arg(QRegularExpression::escape(name)));
        const QRegularExpressionMatch m = line.match(run.out);
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    }

    // The cases in the order the last run of the whole program ran them (its times file).
    static QStringList order() {
        QFile times(QStringLiteral(MEDIVANE_PROBE_RESULTS "/times-1of1.txt"));
        EXPECT_TRUE(times.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList names;
        for (const QString& line : QString::fromUtf8(times.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                names << line.section(QLatin1Char(' '), 1);
        return names;
    }

    QTemporaryDir folder_;
};

TEST_F(CTestRuns, TheProgramsTestFailsNamingTheCasesThatFailedOrCrashed) {
    const CTestRun run = ctest({QStringLiteral("-R"), QStringLiteral("^medivane_probe$")});
    EXPECT_NE(run.code, 0) << run.out.toStdString();
    EXPECT_EQ(verdict(run, QStringLiteral("medivane_probe")), QStringLiteral("Failed"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("[  FAILED  ] Probe.Fails (failed)")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("The probe's own failure.")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("[  FAILED  ] Probe.Crashes (crashed)")));
    for (const char* passed : {"Probe.Passes", "Probe.Skips", "ProbeMore.PassesToo"})
        EXPECT_FALSE(
            run.out.contains(QStringLiteral("[  FAILED  ] %1 (").arg(QLatin1String(passed))))
            << passed;
}

TEST_F(CTestRuns, TheWholeRunTellsHowEachCaseEnded) {
    const CTestRun run = ctest({});
    EXPECT_NE(run.code, 0);
    const struct {
        const char* test;
        const char* verdict;
    } expected[] = {{"medivane_probe", "Failed"},        {"Probe.Passes", "Passed"},
                    {"Probe.Fails", "Failed"},           {"Probe.Skips", "Skipped"},
                    {"Probe.Crashes", "Failed"},         {"ProbeMore.PassesToo", "Passed"},
                    {"ProbeMore.PassesAsWell", "Passed"}};
    for (const auto& e : expected)
        EXPECT_EQ(verdict(run, QLatin1String(e.test)), QLatin1String(e.verdict))
            << e.test << "\n"
            << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("The probe's own failure.")));
}

// `ctest -R Suite.Case`: the program's run is not part of the CTest run; the case runs alone.
TEST_F(CTestRuns, ACasesTestAloneRunsItsCase) {
    for (const auto& [name, verdictWanted, failing] :
         {std::tuple{"Probe.Passes", "Passed", false}, std::tuple{"Probe.Fails", "Failed", true},
          std::tuple{"Probe.Crashes", "Failed", true}}) {
        SCOPED_TRACE(name);
        const CTestRun run =
            ctest({QStringLiteral("-R"), QStringLiteral("^%1$").arg(QLatin1String(name))});
        EXPECT_EQ(run.code != 0, failing) << run.out.toStdString();
        EXPECT_EQ(verdict(run, QLatin1String(name)), QLatin1String(verdictWanted))
            << run.out.toStdString();
        EXPECT_EQ(verdict(run, QStringLiteral("medivane_probe")), QString())
            << "the program's run is not asked for";
    }
}

TEST_F(CTestRuns, ShuffledByASeedTheCasesRunInItsOrderAgain) {
    const QStringList declared{QStringLiteral("Probe.Passes"), QStringLiteral("Probe.Fails"),
                               QStringLiteral("Probe.Skips"), QStringLiteral("ProbeMore.PassesToo"),
                               QStringLiteral("ProbeMore.PassesAsWell")};
    ctest({QStringLiteral("-R"), QStringLiteral("^medivane_probe$")});
    EXPECT_EQ(order(), declared) << "unshuffled, in the program's order";
    bool anotherOrder = false;
    for (const QString& seed : {QStringLiteral("7"), QStringLiteral("4242")}) {
        SCOPED_TRACE(seed.toStdString());
        const CTestRun first =
            ctest({QStringLiteral("-R"), QStringLiteral("^medivane_probe$")}, seed);
        EXPECT_TRUE(first.out.contains(QStringLiteral("shuffled by the seed %1").arg(seed)))
            << first.out.toStdString();
        const QStringList once = order();
        ctest({QStringLiteral("-R"), QStringLiteral("^medivane_probe$")}, seed);
        EXPECT_EQ(order(), once);
        QStringList sorted = once;
        sorted.sort();
        QStringList all = declared;
        all.sort();
        EXPECT_EQ(sorted, all);
        anotherOrder = anotherOrder || once != declared;
    }
    EXPECT_TRUE(anotherOrder);
}

} // namespace
