#include "CaseRunner.h"

#include "Leaks.h"

#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/ui/FocusStyle.h"
#include "platform/ui/ProgramStyle.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// As long as one case may run before it counts as hanging.
constexpr unsigned kCaseSeconds = 300;

const char* const kStatuses[] = {"passed", "failed", "skipped", "crashed"};

// How a child of a sanitizer build ends when the program's own code leaked memory.
constexpr int kOwnLeaksExitCode = 3;

struct Case {
    std::string name; // Suite.Case
    std::string stem; // the name as a file name ('/' of parameterised names becomes '~')
};

std::string optionValue(int argc, char** argv, const char* option) {
    const size_t n = std::strlen(option);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, n) == 0 && argv[i][n] == '=')
            return argv[i] + n + 1;
    return {};
}

bool hasOption(int argc, char** argv, const char* option) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

bool disabled(const std::string& name) {
    return name.rfind("DISABLED_", 0) == 0 || name.find(".DISABLED_") != std::string::npos;
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            Case c;
            c.name = std::string(suite.name()) + '.' + suite.GetTestInfo(j)->name();
            c.stem = c.name;
            for (char& ch : c.stem)
                if (ch == '/')
                    ch = '~';
            cases.push_back(std::move(c));
        }
    }
    return cases;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool hasResult(const std::string& base) {
    for (const char* status : kStatuses)
        if (exists(base + '.' + status))
            return true;
    return false;
}

void appendLine(const std::string& path, const std::string& line) {
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "\n%s\n", line.c_str());
        std::fclose(f);
    }
}

std::string describeEnd(int status) {
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGALRM)
            return "it ran longer than " + std::to_string(kCaseSeconds) + " s and was stopped";
        return std::string("signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    return "exit code " + std::to_string(WEXITSTATUS(status));
}

void flushAll() {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

// In the child: while a case runs, its standard output and error go to <case>.running, which
// becomes <case>.<status> when it ends; an alarm ends a case that hangs.
//
// Each case's time is appended to `timesFile` as "<seconds> <case>", the form the times file of
// a program's folder takes (see casesOfShard()).
class CaseFiles : public ::testing::EmptyTestEventListener {
public:
    CaseFiles(std::string dir, std::string timesFile)
        : dir_(std::move(dir)), timesFile_(std::move(timesFile)) {}

    void OnTestStart(const ::testing::TestInfo& info) override {
        flushAll();
        base_ = dir_ + '/' + stemOf(info);
        const int fd = ::open((base_ + ".running").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return;
        out_ = ::dup(1);
        err_ = ::dup(2);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::close(fd);
        ::alarm(kCaseSeconds);
    }

    void OnTestEnd(const ::testing::TestInfo& info) override {
        ::alarm(0);
        flushAll();
        if (out_ < 0)
            return;
        ::dup2(out_, 1);
        ::dup2(err_, 2);
        ::close(out_);
        ::close(err_);
        out_ = err_ = -1;
        const ::testing::TestResult& r = *info.result();
        const char* status = r.Skipped() ? "skipped" : r.Passed() ? "passed" : "failed";
        std::rename((base_ + ".running").c_str(), (base_ + '.' + status).c_str());
        if (FILE* f = std::fopen(timesFile_.c_str(), "a")) {
            std::fprintf(f, "%.1f %s.%s\n", double(r.elapsed_time()) / 1000.0,
                         info.test_suite_name(), info.name());
            std::fclose(f);
        }
    }

private:
    static std::string stemOf(const ::testing::TestInfo& info) {
        std::string s = std::string(info.test_suite_name()) + '.' + info.name();
        for (char& ch : s)
            if (ch == '/')
                ch = '~';
        return s;
    }

    std::string dir_;
    std::string timesFile_;
    std::string base_;
    int out_ = -1;
    int err_ = -1;
};

[[noreturn]] void runChild(int argc, char** argv, const std::string& dir,
                           const std::string& timesFile, const std::vector<Case>& cases) {
    std::string filter;
    for (const Case& c : cases) {
        if (!filter.empty())
            filter += ':';
        filter += c.name;
    }
    GTEST_FLAG_SET(filter, filter);
    // The run shares the cases out itself (--medivane-shard): GoogleTest's shard variables, set
    // for whatever started it, would leave some of this child's cases unrun.
    ::unsetenv("GTEST_TOTAL_SHARDS");
    ::unsetenv("GTEST_SHARD_INDEX");
    ::testing::UnitTest::GetInstance()->listeners().Append(new CaseFiles(dir, timesFile));
    const int code = runTests(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    // Once every case has run and the application is gone, what is left unreachable was leaked.
    const bool noOwnLeaks = checkOwnLeaksNow();
    flushAll();
    std::_Exit(noOwnLeaks ? code : kOwnLeaksExitCode);
#else
    flushAll();
    std::exit(code);
#endif
}

// The seconds each case took when last measured, from a file of "<seconds> <case>" lines (the
// lines a run appends to its times file); empty when there is none.
std::map<std::string, double> measuredSeconds(const std::string& path) {
    std::map<std::string, double> seconds;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        double s = 0;
        std::string name;
        if (fields >> s >> name)
            seconds[name] = s;
    }
    return seconds;
}

// The cases the shard `shard` of `shards` runs. Without measured times, every `shards`-th case
// from the `shard`-th. With them, the shards take about equal time: the longest case first, each
// case to the shard with the least time so far; a case not measured yet counts as long as the
// median of those measured. Every shard computes the same split from the same list and file.
std::vector<Case> casesOfShard(const std::vector<Case>& all, int shard, int shards,
                               const std::map<std::string, double>& seconds) {
    std::vector<Case> mine;
    if (seconds.empty()) {
        for (size_t i = 0; i < all.size(); ++i)
            if (static_cast<int>(i % static_cast<size_t>(shards)) == shard - 1)
                mine.push_back(all[i]);
        return mine;
    }
    std::vector<double> known;
    for (const auto& [name, s] : seconds)
        known.push_back(s);
    std::nth_element(known.begin(), known.begin() + known.size() / 2, known.end());
    const double median = known[known.size() / 2];
    std::vector<double> weight(all.size());
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const auto at = seconds.find(all[i].name);
        weight[i] = at == seconds.end() ? median : at->second;
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return weight[a] > weight[b]; });
    std::vector<double> load(static_cast<size_t>(shards), 0.0);
    std::vector<bool> taken(all.size(), false);
    for (size_t i : order) {
        const size_t least =
            static_cast<size_t>(std::min_element(load.begin(), load.end()) - load.begin());
        load[least] += weight[i];
        if (static_cast<int>(least) == shard - 1)
            taken[i] = true;
    }
    // In the program's own order, as a run of all cases has them.
    for (size_t i = 0; i < all.size(); ++i)
        if (taken[i])
            mine.push_back(all[i]);
    return mine;
}

// The parent: runs the cases in children until each has left its result.
int supervise(int argc, char** argv, const std::string& dir, int shard, int shards,
              const std::string& timesPath) {
    std::vector<Case> mine;
    {
        std::vector<Case> all;
        for (Case& c : allCases())
            if (!disabled(c.name))
                all.push_back(std::move(c));
        mine = casesOfShard(all, shard, shards, measuredSeconds(timesPath));
    }
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "Cannot make the results folder %s: %s\n", dir.c_str(),
                     std::strerror(errno));
        return 2;
    }
    const std::string timesFile =
        dir + "/times-" + std::to_string(shard) + "of" + std::to_string(shards) + ".txt";
    ::unlink(timesFile.c_str());
    for (const Case& c : mine) {
        const std::string base = dir + '/' + c.stem;
        ::unlink((base + ".running").c_str());
        for (const char* status : kStatuses)
            ::unlink((base + '.' + status).c_str());
    }

    std::vector<Case> remaining = mine;
    int crashed = 0;
    bool leaked = false;
    while (!remaining.empty()) {
        flushAll();
        const pid_t pid = ::fork();
        if (pid < 0) {
            std::perror("fork");
            return 2;
        }
        if (pid == 0)
            runChild(argc, argv, dir, timesFile, remaining);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kOwnLeaksExitCode)
            leaked = true;

        std::vector<Case> left;
        for (const Case& c : remaining) {
            const std::string base = dir + '/' + c.stem;
            if (exists(base + ".running")) {
                std::rename((base + ".running").c_str(), (base + ".crashed").c_str());
                appendLine(base + ".crashed",
                           "The test program ended during this case: " + describeEnd(status) + '.');
                std::printf("[ CRASHED  ] %s: %s\n", c.name.c_str(), describeEnd(status).c_str());
                ++crashed;
            } else if (!hasResult(base)) {
                left.push_back(c);
            }
        }
        if (left.size() == remaining.size() || clean) {
            // The child ran no further case (it failed before the first), or it ended
            // normally without reaching these: they get that as their result.
            for (const Case& c : left) {
                const std::string base = dir + '/' + c.stem;
                appendLine(base + ".crashed", "The test program ended before this case ran: " +
                                                  describeEnd(status) + '.');
                ++crashed;
            }
            break;
        }
        remaining = std::move(left);
    }
    std::printf("%zu cases run, %d of them did not end normally.\n", mine.size(), crashed);
    if (leaked) {
        std::printf("The cases left memory that the program's own code allocated unreachable (the "
                    "leaks above).\n");
        return 1;
    }
    return 0;
}

} // namespace

int runCTestRole(int argc, char** argv) {
    if (hasOption(argc, argv, "--medivane-list")) {
        for (const Case& c : allCases())
            std::printf("%s\n", c.name.c_str());
        return 0;
    }
    const std::string dir = optionValue(argc, argv, "--medivane-run");
    if (dir.empty())
        return -1;
    int shard = 1;
    int shards = 1;
    const std::string shardText = optionValue(argc, argv, "--medivane-shard");
    if (!shardText.empty() && (std::sscanf(shardText.c_str(), "%d/%d", &shard, &shards) != 2 ||
                               shards < 1 || shard < 1 || shard > shards)) {
        std::fprintf(stderr, "--medivane-shard takes I/N with 1 <= I <= N, not %s\n",
                     shardText.c_str());
        return 2;
    }
    return supervise(argc, argv, dir, shard, shards, optionValue(argc, argv, "--medivane-times"));
}

int runTests(int argc, char** argv) {
    // Every test program hashes the passwords it sets at Argon2id's minimum cost: at the
    // program's own cost each hash takes a large block of fresh memory and a good part of a
    // second on a busy machine. A hash names its cost, so verifying works either way.
    login::UseMinimumHashCostForTests();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Hospital"));
    // The windows look as in the program.
    ui::ApplyFocusStyle(app);
    ui::ApplyProgramStyle(app);
    // As in the program: the login component lives inside the application's lifetime.
    login::LoginManager loginManager;
    return RUN_ALL_TESTS();
}

} // namespace testsupport
