/*
 * Keeps the figures of every successful run under its full benchmark name while the console output
 * goes on as usual, then sets them against fixed goals at the end. Finalize looks the runs up by
 * exact name, turns them into rows and prints these as a table. A goal whose benchmark was
 * filtered out or failed still gets its row, marked as not measured.
 */
#include "GoalReport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Seconds in one `unit`, the common base through which Time converts between units.
double Multiplier(benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1.0;
    }
    return 1.0;
}

// One row: the goal as text, the measured figure, and how far from the goal it stands (measured
// over the bound for a ceiling, the bound over measured for a floor: at most 1 means it holds).
struct Row {
    std::string goal;
    bool known = false;
    double measured = 0.0;
    double bound = 0.0;
    bool ceiling = true;
    const char* unit = "";
};

// A row whose figure is `top` / `bottom` (one cost set against another), known when both were
// measured and `bottom` is not zero.
Row RatioRow(std::string goal, bool measured, double top, double bottom, double bound) {
    Row row{std::move(goal)};
    // Testing `bottom` here keeps the division below from running on zero.
    row.known = measured && bottom > 0;
    row.measured = row.known ? top / bottom : 0;
    row.bound = bound;
    row.unit = "x";
    return row;
}

void Print(const Row& row) {
    // Leaves before the ratio is formed: an unknown row may hold a measured figure of 0, which a
    // floor would divide by.
    if (!row.known) {
        std::printf("%-58s %14s\n", row.goal.c_str(), "not measured");
        return;
    }
    // Both directions end up with 1 as the limit: 4 us under a ceiling of 5 gives 0.8, and a speed
    // of 1,250 over a floor of 1,000 gives 0.8 too.
    double ratio = row.ceiling ? row.measured / row.bound : row.bound / row.measured;
    std::printf("%-58s %11.3g %-3s %6.2f %s\n", row.goal.c_str(), row.measured, row.unit, ratio,
                ratio <= 1.0 ? "holds" : "misses");
}

}  // namespace

void GoalReport::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregates such as means and failed runs are left out, so a lookup finds only real
        // measurements. A later run of the same name replaces the earlier one.
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        Measured m;
        m.realTime = run.GetAdjustedRealTime();
        m.unit = run.time_unit;
        for (const auto& [name, counter] : run.counters)
            m.counters[name] = counter.value;
        runs_[run.benchmark_name()] = m;
    }
}

// Leaves `out` untouched when it returns false. A run of 2,500 ns asked for in microseconds gives
// 2500 * 1e-9 / 1e-6 = 2.5.
bool GoalReport::Time(const std::string& name, benchmark::TimeUnit unit, double& out) const {
    auto it = runs_.find(name);
    if (it == runs_.end()) return false;
    out = it->second.realTime * Multiplier(it->second.unit) / Multiplier(unit);
    return true;
}

bool GoalReport::Counter(const std::string& name, const std::string& counter, double& out) const {
    auto it = runs_.find(name);
    if (it == runs_.end() || !it->second.counters.contains(counter)) return false;
    out = it->second.counters.at(counter);
    return true;
}

void GoalReport::Finalize() {
    std::vector<Row> rows;

    Row idle{"idle frame of a level on the draw screen <= 5 us"};
    // The library appends the iteration count and "manual_time" to the name, so this string must
    // follow the benchmark's registration: a changed count there makes the lookup miss and the row
    // read "not measured".
    idle.known =
        Time("BM_IdleFrame/iterations:5/manual_time", benchmark::kMicrosecond, idle.measured);
    idle.bound = 5.0;
    idle.unit = "us";
    rows.push_back(idle);

    double small = 0, large = 0;
    const std::string prefix = "BM_AddPointToLine/points:";
    // "asleep:0" picks the runs whose line body was not first stepped to sleep. The figure
    // compared is the counter, which includes the physics update, and not the run's own time,
    // which stops before it.
    const std::string suffix = "/asleep:0/iterations:4096/manual_time";
    bool found = Counter(prefix + "100" + suffix, "inSimulation", small) &&
                 Counter(prefix + "10000" + suffix, "inSimulation", large);
    rows.push_back(
        RatioRow("line point at 10,000 / at 100 points, awake, <= 1.3x", found, large, small, 1.3));

    // Box2D alone making the same fixtures: what the engine cannot go below.
    const std::string rawPrefix = "BM_AddPointRawBox2D/points:";
    const std::string rawSuffix = "/iterations:4096/manual_time";
    found = Time(rawPrefix + "100" + rawSuffix, benchmark::kNanosecond, small) &&
            Time(rawPrefix + "10000" + rawSuffix, benchmark::kNanosecond, large);
    rows.push_back(
        RatioRow("  raw Box2D, the same fixtures: 10,000 / 100", found, large, small, 1.3));

    // `small` and `large` are shared by several rows. After a failed lookup they may still hold an
    // earlier row's figures, which does no harm because RatioRow ignores them when `found` is
    // false.
    found = Time("BM_DestroyLine/points:100/finished:1", benchmark::kMillisecond, small) &&
            Time("BM_DestroyLine/points:10000/finished:1", benchmark::kMillisecond, large);
    // Dividing by the point counts compares cost per point: 0.1 ms for 100 points and 12 ms for
    // 10,000 are 0.001 and 0.0012 ms each, a ratio of 1.2, which holds.
    rows.push_back(RatioRow("destroying a line: per point at 10,000 / at 100 <= 1.3x", found,
                            large / 10000, small / 100, 1.3));

    found = Time("BM_DestroyLineRawBox2D/points:100", benchmark::kMillisecond, small) &&
            Time("BM_DestroyLineRawBox2D/points:10000", benchmark::kMillisecond, large);
    rows.push_back(RatioRow("  raw Box2D, the same body: per point 10,000 / 100", found,
                            large / 10000, small / 100, 1.3));

    Row attempt{"slowest level attempt >= 1,000x real time"};
    attempt.ceiling = false;
    attempt.bound = 1000;
    attempt.unit = "x";
    Row attemptRaw{"  that attempt: engine / raw Box2D (the limit is 1x)"};
    attemptRaw.bound = 1.0;
    attemptRaw.unit = "x";
    // Box2D's steps alone: the speed the attempt would have if the engine cost nothing.
    Row attemptLimit{"  that attempt with the engine at no cost (Box2D alone)"};
    attemptLimit.ceiling = false;
    attemptLimit.bound = 1000;
    attemptLimit.unit = "x";
    const std::string attemptPrefix = "BM_LevelAttempt/";
    for (const auto& [name, m] : runs_) {
        // rfind with position 0 matches only at the start of the name, which makes it a prefix
        // test.
        if (name.rfind(attemptPrefix, 0) != 0 || !m.counters.contains("sim_per_wall")) continue;
        double speed = m.counters.at("sim_per_wall");
        // Keeps the lowest speed seen so far. The first attempt is taken whatever its speed, and
        // on a tie the earlier name in map order stays.
        if (attempt.known && speed >= attempt.measured) continue;
        attempt.measured = speed;
        attempt.known = true;
        std::string level = name.substr(attemptPrefix.size());
        // Cuts off what the library appended: "level-3/iterations:5/manual_time" becomes
        // "level-3".
        level = level.substr(0, level.find('/'));
        attempt.goal = "slowest level attempt (" + level + ") >= 1,000x real time";
        // Both companion rows are rewritten with each slower attempt, even to unknown, so all
        // three rows describe the same level. The benchmark reports 0 for these counters when it
        // saw no stepping time, which counts as not measured here.
        attemptRaw.known =
            m.counters.contains("engine_per_box2d") && m.counters.at("engine_per_box2d") > 0;
        attemptRaw.measured = attemptRaw.known ? m.counters.at("engine_per_box2d") : 0;
        attemptLimit.known =
            m.counters.contains("sim_per_box2d") && m.counters.at("sim_per_box2d") > 0;
        attemptLimit.measured = attemptLimit.known ? m.counters.at("sim_per_box2d") : 0;
    }
    rows.push_back(attempt);
    rows.push_back(attemptRaw);
    rows.push_back(attemptLimit);

    double engine = 0, raw = 0;
    found = Time("BM_PhysicsStepEngine", benchmark::kMicrosecond, engine) &&
            Time("BM_PhysicsStepRawBox2D", benchmark::kMicrosecond, raw);
    rows.push_back(
        RatioRow("physics step: engine / raw Box2D (the limit is 1x)", found, engine, raw, 1.0));

    Row start{"headless start to WAITDRAW <= 40 ms"};
    start.known =
        Time("BM_HeadlessStart/iterations:15/manual_time", benchmark::kMillisecond, start.measured);
    start.bound = 40.0;
    start.unit = "ms";
    rows.push_back(start);

    Row frame{"software frame at 1080 x 1920 <= 5 ms"};
    frame.known = Time("BM_SoftwareFrame1080x1920", benchmark::kMillisecond, frame.measured);
    frame.bound = 5.0;
    frame.unit = "ms";
    rows.push_back(frame);

    std::printf("\n%-58s %14s %6s\n", "goal", "measured", "ratio");
    for (const Row& row : rows)
        Print(row);
    ConsoleReporter::Finalize();
}
