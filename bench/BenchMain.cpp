/*
 * Runs the benchmarks the command line selects through GoalReport, with the log's stderr echo
 * turned off first.
 */
#include <benchmark/benchmark.h>

#include "GoalReport.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}
