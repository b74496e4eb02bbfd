// Prints a "name value" line for each figure, or for those whose names hold one of the arguments. Any --benchmark_*
// argument runs the Google Benchmark timings instead, which have no limits and serve profiling.
#include "bench/bench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pixman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "sandbox/pool.h"

// Profilers count the timed work only: callgrind run with --collect-atstart=no, and perf given the same FIFO with
// `perf record --control=fifo:PATH -D -1` and BENCH_PERF_CONTROL=PATH.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace bench {
namespace {

constexpr int MIN_RUNS = 5, MAX_RUNS = 1000;
constexpr double TIME_BUDGET = 0.3;
constexpr int WIDTH = 1024, HEIGHT = 768;

struct Entry {
  std::string name;
  double limit;
  std::function<double()> measure;
};

std::vector<Entry>& Figures() {
  static std::vector<Entry> figures;
  return figures;
}

double Now() {
  timespec time;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

void TellPerf(const char* command) {
  static const int control = [] {
    const char* path = std::getenv("BENCH_PERF_CONTROL");
    return path ? open(path, O_WRONLY) : -1;
  }();
  if (control >= 0 && write(control, command, std::strlen(command)) < 0) std::perror("BENCH_PERF_CONTROL");
}

bool Holds(const Entry& figure) {
  if (fork() == 0) {
    const double value = figure.measure();
    std::printf("%s %.4g\n", figure.name.c_str(), value);
    std::fflush(stdout);
    _exit(value <= figure.limit ? 0 : 1);
  }
  int status = -1;
  wait(&status);
  if (status != 0) std::fprintf(stderr, "FAILED %s: its limit is %g\n", figure.name.c_str(), figure.limit);
  return status == 0;
}

}  // namespace

Figure::Figure(std::string name, double limit, std::function<double()> measure) {
  Figures().push_back({std::move(name), limit, std::move(measure)});
}

double Seconds(const std::function<void()>& work, const std::function<void()>& prepare) {
  const double end = Now() + TIME_BUDGET;
  double best = 0;
  for (int run = 0; run < MIN_RUNS || (run < MAX_RUNS && Now() < end); ++run) {
    if (prepare) prepare();
    TellPerf("enable\n");
    CALLGRIND_TOGGLE_COLLECT;
    const double start = Now();
    work();
    const double time = Now() - start;
    CALLGRIND_TOGGLE_COLLECT;
    TellPerf("disable\n");
    best = run == 0 ? time : std::min(best, time);
  }
  return best;
}

double PixmanSeconds() {
  const sandbox::HostMemory host;
  // No pixel is opaque or clear, so there is nothing to skip.
  std::vector<uint32_t> source(WIDTH * HEIGHT, 0x80402010), screen(WIDTH * HEIGHT, 0xFF203040);
  pixman_image_t* from = pixman_image_create_bits(PIXMAN_a8r8g8b8, WIDTH, HEIGHT, source.data(), WIDTH * 4);
  pixman_image_t* to = pixman_image_create_bits(PIXMAN_a8r8g8b8, WIDTH, HEIGHT, screen.data(), WIDTH * 4);
  const double seconds =
      Seconds([&] { pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, 0, 0, 0, 0, 0, 0, WIDTH, HEIGHT); });
  pixman_image_unref(from);
  pixman_image_unref(to);
  return seconds;
}

}  // namespace bench

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (std::ranges::any_of(arguments, [](const std::string& it) { return it.starts_with("--benchmark_"); })) {
    benchmark::Initialize(&argc, argv);
    return benchmark::RunSpecifiedBenchmarks() > 0 ? 0 : 1;
  }
  bool allHold = true;
  for (const bench::Entry& figure : bench::Figures()) {
    const auto selects = [&](const std::string& word) { return figure.name.find(word) != std::string::npos; };
    if (arguments.empty() || std::ranges::any_of(arguments, selects)) allHold &= bench::Holds(figure);
  }
  return allHold ? 0 : 1;
}
