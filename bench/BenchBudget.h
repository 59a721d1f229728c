#pragma once
// Budgets judged on the steady state: each iteration's time is kept, and at
// the end of a trial the median of its iterations after the first (the
// warm-up) is held against the budget. A trial of fewer than kSteadyRuns
// measured iterations is never judged (a single cold run, or the smoke run
// that only checks that a benchmark still runs).
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <source_location>
#include <string>
#include <tuple>
#include <vector>

namespace bench {

constexpr int kSteadyRuns = 5;
// Iterations a trial needs to be judged: the warm-up and kSteadyRuns.
constexpr int kJudgedIterations = kSteadyRuns + 1;

// True when the program runs once to show that it still works (CI sets
// PAVO_BENCH_SMOKE=1): iteration counts drop to one and no budget is judged.
inline bool Smoke()
{
    const char* v = std::getenv("PAVO_BENCH_SMOKE");
    return v && *v && std::strcmp(v, "0") != 0;
}

// A fixed iteration count, one in a smoke run.
inline benchmark::IterationCount Iterations(benchmark::IterationCount n) { return Smoke() ? 1 : n; }
// A minimum time in seconds, a token one in a smoke run.
inline double MinTime(double seconds) { return Smoke() ? 1e-6 : seconds; }

// Keeps the memory a freed heap held mapped for the rest of the process,
// for the linearity checks. glibc gives the top of the heap back to the
// system once more than its trim threshold lies free there (64 MB here,
// after the threshold has followed the largest block freed), and on this
// machine a page touched again after that costs 23 to 48 us, under 0.1 us
// for one still mapped: the large side of a pair grew the heap beyond what
// the small side left and paid that for every page, the small side never.
// With the heap kept, both sides after the warm-up pair run on pages
// already touched, and the ratio is the code's. Blocks up to 32 MB (glibc's
// own upper bound for its moving mmap threshold) come from the heap too.
inline void KeepFreedHeapMapped()
{
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

// The process's minor page faults so far (pages touched for the first time
// since they were mapped).
inline long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Set when a benchmark's result is wrong or missing (a file not written, a
// page missing, an operation that failed, a missing input or tool, memory
// allocated where none may be): unlike a measurement of time or memory,
// which a loaded machine can fail, that fails the program in a smoke run
// too. Like SkipWithError, it ends the benchmark's loop but does not return.
inline bool& WrongOutput()
{
    static bool wrong = false;
    return wrong;
}

inline void FailOutput(benchmark::State& state, const char* message)
{
    WrongOutput() = true;
    state.SkipWithError(message);
}

// The median of the samples after the first; 0 when there are fewer than
// kSteadyRuns of them.
inline double SteadyMedian(std::vector<double> samples)
{
    if (samples.size() < size_t(kSteadyRuns) + 1)
        return 0;
    samples.erase(samples.begin());
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

// Whether a trial has enough iterations to judge a budget on.
inline bool Judged(const std::vector<double>& samples)
{
    return !Smoke() && samples.size() >= size_t(kSteadyRuns) + 1;
}

// One value an iteration (a time, a ratio), for a check after the loop on
// the steady state.
class Samples {
public:
    double Add(double value)
    {
        m_values.push_back(value);
        return value;
    }
    bool Judged() const { return bench::Judged(m_values); }
    double Median() const { return SteadyMedian(m_values); }
    // Over its budget: false when there are too few iterations to judge.
    bool Over(double budget) const { return Judged() && Median() > budget; }
    // The median when judged, else the last value (for the counters).
    double Shown() const { return Judged() ? Median() : (m_values.empty() ? 0 : m_values.back()); }

private:
    std::vector<double> m_values;
};

} // namespace bench

class Budget {
public:
    Budget(benchmark::State& state, double ms,
           std::source_location where = std::source_location::current())
        : m_state(state), m_ms(ms), m_key(&state, where.line(), state.max_iterations)
    {
        m_clock.start();
    }
    ~Budget()
    {
        auto& samples = Samples()[m_key];
        samples.push_back(double(m_clock.nsecsElapsed()) / 1e6);
        if (benchmark::IterationCount(samples.size()) < m_state.max_iterations)
            return;
        // The trial's last iteration: judge its steady state.
        const double median = bench::SteadyMedian(samples);
        const bool judged = bench::Judged(samples);
        Samples().erase(m_key);
        if (judged && median > m_ms) {
            static std::string message;
            message = "over its budget: median " + std::to_string(median) + " ms against " +
                      std::to_string(m_ms) + " ms";
            m_state.SkipWithError(message.c_str());
        }
    }
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

private:
    using Key = std::tuple<const benchmark::State*, unsigned, benchmark::IterationCount>;
    static std::map<Key, std::vector<double>>& Samples()
    {
        static std::map<Key, std::vector<double>> samples;
        return samples;
    }
    benchmark::State& m_state;
    double m_ms;
    Key m_key;
    QElapsedTimer m_clock;
};
