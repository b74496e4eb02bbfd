// Figures with limits. Each is a count, or a ratio of two times from the same run, so that it holds on any computer.
//
//   const bench::Figure BLEND("blend_vs_pixman", 1.0, [] { return bench::Seconds(Blend) / bench::PixmanSeconds(); });
#pragma once

#include <functional>
#include <string>

namespace bench {

// Measured in a process of its own, so it may make a sandbox::Machine. Above the limit, the run fails.
struct Figure {
  Figure(std::string name, double limit, std::function<double()> measure);
};

// The best of several runs, in processor time. `prepare` runs before each and is not timed.
double Seconds(const std::function<void()>& work, const std::function<void()>& prepare = {});

// The yardstick: pixman's source-over of a translucent 1024x768 picture.
double PixmanSeconds();

}  // namespace bench
