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
#include <ctime>
#include <filesystem>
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

// The id of the CTest run a result belongs to, kept in the template's folder: the template's test,
// which every CTest run of the tests starts with, gives each run a new one (beginCTestRun).
std::string runIdPath() {
    return std::string(MEDIVANE_TEST_TEMPLATE_DIR) + "/run-id";
}

// The id the file `path` holds (--medivane-run-id, the template's by default).
std::string currentRunId(const std::string& path) {
    std::ifstream in(path.empty() ? runIdPath() : path);
    std::string id;
    if (!(in >> id))
        id = "alone";
    return id;
}

// The seed the cases run shuffled by (MEDIVANE_SHUFFLE_SEED, 1 to 99999); 0: in their order.
int shuffleSeed() {
    const char* text = std::getenv("MEDIVANE_SHUFFLE_SEED");
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long seed = std::strtol(text, &end, 10);
    return *end == '\0' && seed >= 1 && seed <= 99999 ? static_cast<int>(seed) : -1;
}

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
        if (timesFile_.empty())
            return;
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
    // Shuffled, the cases run in an order of the seed's: a case that holds only after another
    // (a state of the process one left) fails, and the same seed gives the same order again.
    if (const int seed = shuffleSeed(); seed > 0) {
        GTEST_FLAG_SET(shuffle, true);
        GTEST_FLAG_SET(random_seed, seed);
    }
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

// The last `lines` lines of a file, for a failure's account.
std::string tailOf(const std::string& path, size_t lines) {
    std::ifstream in(path);
    std::vector<std::string> all;
    std::string line;
    while (std::getline(in, line))
        all.push_back(line);
    std::string out;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i)
        out += "    " + all[i] + '\n';
    return out;
}

// The name of the CTest test that runs these cases: the program's, with its share.
std::string ctestName(const char* program, int shard, int shards) {
    std::string name = program;
    if (const size_t slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (shards > 1)
        name += '_' + std::to_string(shard) + "of" + std::to_string(shards);
    return name;
}

// The parent: runs the cases in children until each has left its result in the folder of this
// CTest run, then names every case that failed or did not end normally, with the end of what it
// wrote. Returns 1 when one did, or the cases leaked memory: the program's own test fails then,
// whichever way it was started.
int supervise(int argc, char** argv, const std::string& dir, int shard, int shards,
              const std::string& timesPath, const std::string& onlyCase,
              const std::string& runIdFile) {
    std::vector<Case> mine;
    {
        std::vector<Case> all;
        for (Case& c : allCases())
            if (!disabled(c.name) && (onlyCase.empty() || c.name == onlyCase))
                all.push_back(std::move(c));
        if (!onlyCase.empty() && all.empty()) {
            std::fprintf(stderr, "The program has no case %s.\n", onlyCase.c_str());
            return 2;
        }
        mine =
            onlyCase.empty() ? casesOfShard(all, shard, shards, measuredSeconds(timesPath)) : all;
    }
    const int seed = shuffleSeed();
    if (seed < 0) {
        std::fprintf(stderr, "MEDIVANE_SHUFFLE_SEED takes a number from 1 to 99999, not %s\n",
                     std::getenv("MEDIVANE_SHUFFLE_SEED"));
        return 2;
    }
    // Each CTest run's results in a folder of its own: a case's test reads only what this run
    // found (cmake/test-case.sh). The folders of earlier runs go.
    const std::string id = currentRunId(runIdFile);
    const std::string runDir = dir + "/run-" + id;
    std::error_code error;
    std::filesystem::create_directories(runDir, error);
    if (error) {
        std::fprintf(stderr, "Cannot make the results folder %s: %s\n", runDir.c_str(),
                     error.message().c_str());
        return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_directory() && entry.path().filename().string().rfind("run-", 0) == 0 &&
            entry.path().filename() != "run-" + id)
            std::filesystem::remove_all(entry.path(), error);
    // The seconds of the cases of a whole share, for the times file of the program's folder.
    const std::string timesFile = onlyCase.empty() ? dir + "/times-" + std::to_string(shard) +
                                                         "of" + std::to_string(shards) + ".txt"
                                                   : std::string();
    if (!timesFile.empty())
        ::unlink(timesFile.c_str());
    for (const Case& c : mine) {
        const std::string base = runDir + '/' + c.stem;
        ::unlink((base + ".running").c_str());
        for (const char* status : kStatuses)
            ::unlink((base + '.' + status).c_str());
    }
    if (seed > 0)
        std::printf("The cases run shuffled by the seed %d.\n", seed);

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
            runChild(argc, argv, runDir, timesFile, remaining);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kOwnLeaksExitCode)
            leaked = true;

        std::vector<Case> left;
        for (const Case& c : remaining) {
            const std::string base = runDir + '/' + c.stem;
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
                const std::string base = runDir + '/' + c.stem;
                appendLine(base + ".crashed", "The test program ended before this case ran: " +
                                                  describeEnd(status) + '.');
                ++crashed;
            }
            break;
        }
        remaining = std::move(left);
    }
    std::vector<std::string> failures;
    for (const Case& c : mine)
        for (const char* status : {"failed", "crashed"})
            if (const std::string file = runDir + '/' + c.stem + '.' + status; exists(file))
                failures.push_back(c.name + " (" + status + "):\n" + tailOf(file, 30));
    std::printf("%zu cases run, %zu of them failed, %d of them did not end normally.\n",
                mine.size(), failures.size() - static_cast<size_t>(crashed), crashed);
    for (const std::string& f : failures)
        std::printf("[  FAILED  ] %s", f.c_str());
    if (!failures.empty() && seed > 0 && onlyCase.empty())
        std::printf("They ran shuffled by the seed %d: MEDIVANE_SHUFFLE_SEED=%d ctest -R '^%s$' "
                    "runs them in the same order again.\n",
                    seed, seed, ctestName(argv[0], shard, shards).c_str());
    if (leaked)
        std::printf("The cases left memory that the program's own code allocated unreachable (the "
                    "leaks above).\n");
    return failures.empty() && !leaked ? 0 : 1;
}

} // namespace

void beginCTestRun() {
    // Unique enough for the runs of one build folder: the time to the nanosecond and the process.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const std::string id = std::to_string(now.tv_sec) + '-' + std::to_string(now.tv_nsec) + '-' +
                           std::to_string(::getpid());
    std::filesystem::create_directories(MEDIVANE_TEST_TEMPLATE_DIR);
    const std::string part = runIdPath() + ".part";
    {
        std::ofstream out(part, std::ios::trunc);
        out << id << '\n';
    }
    std::rename(part.c_str(), runIdPath().c_str());
}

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
    return supervise(argc, argv, dir, shard, shards, optionValue(argc, argv, "--medivane-times"),
                     optionValue(argc, argv, "--medivane-case"),
                     optionValue(argc, argv, "--medivane-run-id"));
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
