#pragma once

// The ratio line every benchmark here prints after Google Benchmark's table.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace gamebench {

// Prints the usual table, then one line "ratio NAME: X" per pair of (measured, floor) benchmarks: the
// measured run's mean real time as a multiple of its floor's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string name;
        std::string measured;
        std::string floor;
    };
    // Without colour, so the ratio lines stay plain text for scripts.
    explicit RatioReporter(std::vector<Pair> pairs)
        : ConsoleReporter(OO_Tabular), m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean") {
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Pair& p : m_pairs) {
            const double measured = m_times[p.measured];
            const double floor = m_times[p.floor];
            if (measured > 0 && floor > 0) {
                std::printf("ratio %s: %.3f\n", p.name.c_str(), measured / floor);
            }
        }
        std::fflush(stdout);
    }

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_times;
};

} // namespace gamebench
