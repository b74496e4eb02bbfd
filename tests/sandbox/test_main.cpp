// Runs each test in a process of its own, so that the driver's globals are fresh and a crash fails one test only.
//
//   --jobs=N      tests at a time (4 unless SANDBOX_JOBS is set)
//   --no-fork     run in this process, for a debugger; give a --gtest_filter that selects one test
//   --verbose     show the output of passing tests too
//   --timeout=S   seconds of processor time after which a test counts as hung
#include <fnmatch.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sandbox/host/fail.h"

namespace {

// A test that waits instead of working would never use up its processor time. The clock on the wall stops it too, late
// enough that a host busy with other work does not.
constexpr unsigned WALL_CLOCK_FACTOR = 10;

struct Options {
  size_t jobs = 4;
  unsigned timeout = 120;
  bool fork = true;
  bool verbose = false;
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  if (const char* jobs = std::getenv("SANDBOX_JOBS")) options.jobs = std::stoul(jobs);
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::string value = argument.substr(argument.find('=') + 1);
    if (argument == "--jobs" && i + 1 < argc) {
      options.jobs = std::stoul(argv[++i]);
    } else if (argument.starts_with("--jobs=")) {
      options.jobs = std::stoul(value);
    } else if (argument.starts_with("--timeout=")) {
      options.timeout = static_cast<unsigned>(std::stoul(value));
    } else if (argument == "--no-fork") {
      options.fork = false;
    } else if (argument == "--verbose") {
      options.verbose = true;
    } else if (argument == "--help") {
      std::puts("\nSandbox options: --jobs=N --timeout=SECONDS --no-fork --verbose");
      std::exit(0);
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      std::exit(2);
    }
  }
  options.jobs = std::max<size_t>(options.jobs, 1);
  return options;
}

bool MatchesAny(const std::string& patterns, const std::string& name) {
  std::istringstream list(patterns);
  for (std::string pattern; std::getline(list, pattern, ':');) {
    if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> SelectTests(const std::string& filter) {
  const size_t dash = filter.find('-');
  const std::string wanted = dash == 0 || filter.empty() ? "*" : filter.substr(0, dash);
  std::string unwanted = dash == std::string::npos ? "" : filter.substr(dash + 1);
  if (!GTEST_FLAG_GET(also_run_disabled_tests)) unwanted += ":*DISABLED_*";

  std::vector<std::string> names;
  const testing::UnitTest& all = *testing::UnitTest::GetInstance();
  for (int s = 0; s < all.total_test_suite_count(); ++s) {
    const testing::TestSuite& suite = *all.GetTestSuite(s);
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string name = std::string(suite.name()) + "." + suite.GetTestInfo(t)->name();
      if (MatchesAny(wanted, name) && !MatchesAny(unwanted, name)) names.push_back(name);
    }
  }
  return names;
}

// The framework's list of traces keeps its capacity, which would later look like a leak of the driver's.
template <int DEPTH>
void GrowTraceList() {
  SCOPED_TRACE("");
  if constexpr (DEPTH > 0) GrowTraceList<DEPTH - 1>();
}

int RunHere() {
  GrowTraceList<8>();
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
  return result;
}

// In place of the usual printer, whose banners would be repeated for every test.
class FailurePrinter : public testing::EmptyTestEventListener {
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.passed()) return;
    std::printf("%s:%d: %s\n", result.file_name() ? result.file_name() : "", result.line_number(), result.message());
    std::fflush(stdout);
  }
};

// The limit is on processor time, so that a host busy with other work does not make a test look hung. Copies of the
// process that a test makes (the fault rig's trials) inherit the limit and count their own time.
void LimitTime(unsigned timeout) {
  std::signal(SIGXCPU, [](int) { sandbox::Fail("hang: the test is out of processor time"); });
  std::signal(SIGALRM, [](int) { sandbox::Fail("hang: the test is out of time"); });
  const rlimit limit{.rlim_cur = timeout, .rlim_max = RLIM_INFINITY};
  setrlimit(RLIMIT_CPU, &limit);
  alarm(timeout * WALL_CLOCK_FACTOR);
}

[[noreturn]] void RunChild(const std::string& name, int log, unsigned timeout) {
  dup2(log, STDOUT_FILENO);
  dup2(log, STDERR_FILENO);
  LimitTime(timeout);
  testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
  delete listeners.Release(listeners.default_result_printer());
  listeners.Append(new FailurePrinter);
  GTEST_FLAG_SET(filter, name);
  _exit(RunHere());
}

void PrintLog(int log) {
  char buffer[4096];
  lseek(log, 0, SEEK_SET);
  for (ssize_t size; (size = read(log, buffer, sizeof buffer)) > 0;) {
    std::fwrite(buffer, 1, static_cast<size_t>(size), stdout);
  }
}

// Gives the names of the tests that failed.
std::vector<std::string> RunForked(const std::vector<std::string>& names, const Options& options) {
  struct Child {
    std::string name;
    int log;
  };
  std::map<pid_t, Child> children;
  std::vector<std::string> failed;
  for (auto next = names.begin(); next != names.end() || !children.empty();) {
    if (next != names.end() && children.size() < options.jobs) {
      std::fflush(nullptr);
      const int log = memfd_create("log", 0);
      const pid_t pid = log < 0 ? -1 : fork();
      if (pid < 0) sandbox::Fail("cannot start a process for %s", next->c_str());
      if (pid == 0) RunChild(*next, log, options.timeout);
      children[pid] = {*next++, log};
      continue;
    }
    int status = 0;
    const auto ended = children.extract(wait(&status));
    if (!ended) continue;
    const Child& child = ended.mapped();
    if (status != 0) failed.push_back(child.name);
    if (status != 0 || options.verbose) {
      std::printf("--- %s %s\n", status == 0 ? "passed" : "FAILED", child.name.c_str());
      PrintLog(child.log);
    }
    close(child.log);
  }
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const Options options = ParseOptions(argc, argv);
  if (!options.fork || GTEST_FLAG_GET(list_tests)) return RunHere();

  const std::vector<std::string> names = SelectTests(GTEST_FLAG_GET(filter));
  const std::vector<std::string> failed = RunForked(names, options);
  for (const std::string& name : failed) std::printf("FAILED %s\n", name.c_str());
  std::printf("%zu passed, %zu failed\n", names.size() - failed.size(), failed.size());
  return failed.empty() ? 0 : 1;
}
