#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report with, at its end, a short table of the performance goals: each goal, what
// this run measured for it, and the ratio of the two, so a run shows at a glance what holds.
class GoalReport : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Measured {
        double realTime = 0.0;  // per iteration, in the run's own time unit
        benchmark::TimeUnit unit = benchmark::kNanosecond;
        std::map<std::string, double> counters;
    };
    // Real time of the named run in `unit`; false when the run was not part of this one.
    bool Time(const std::string& name, benchmark::TimeUnit unit, double& out) const;
    bool Counter(const std::string& name, const std::string& counter, double& out) const;

    std::map<std::string, Measured> runs_;
};
