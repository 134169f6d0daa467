// Benchmarks compare against a baseline measured in the same run. Register pairs with AddRatio; RunWithRatios
// runs every benchmark, then prints each measured/baseline ratio of real time per iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.run_type == Run::RT_Iteration) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto it = times_.find(name);
    return it == times_.end() ? 0 : it->second;
  }

 private:
  std::map<std::string, double> times_;
};

inline std::vector<std::pair<std::string, std::string>>& Ratios() {
  static std::vector<std::pair<std::string, std::string>> r;
  return r;
}

inline void AddRatio(std::string measured, std::string baseline) { Ratios().emplace_back(std::move(measured), std::move(baseline)); }

inline int RunWithRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\n%-48s %-40s %8s\n", "measured", "baseline", "ratio");
  for (auto& [m, b] : Ratios()) {
    double tm = rep.Time(m), tb = rep.Time(b);
    if (tm > 0 && tb > 0) std::printf("%-48s %-40s %8.2fx\n", m.c_str(), b.c_str(), tm / tb);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
