// Shared main of the benchmark programs: an offscreen Qt application, as
// painting, fonts, image plug-ins and the program's windows need one.
//
// CSV output goes through a reporter of our own: the library's one aborts
// when a benchmark reports a counter the first one did not ("All counters
// must be present in each run"); ours keeps every run until the end and
// writes one column per counter any of them reports.
//
// PAVO_BENCH_SMOKE=1 runs every benchmark once with a token minimum time,
// for CI, which checks that each still runs and that its results are right,
// never its times (see BenchBudget.h).
#include "bench/BenchBudget.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

class UnionCsvReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override
    {
        PrintBasicContext(&GetErrorStream(), context);
        return true;
    }
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            m_runs.push_back(run);
            for (const auto& counter : run.counters)
                if (counter.first != "bytes_per_second" && counter.first != "items_per_second")
                    m_counters.insert(counter.first);
        }
    }
    void Finalize() override
    {
        std::ostream& out = GetOutputStream();
        out << "name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,"
               "label,error_occurred,error_message";
        for (const std::string& name : m_counters)
            out << ",\"" << Escaped(name) << "\"";
        out << '\n';
        out << std::setprecision(10);
        for (const Run& run : m_runs) {
            out << '"' << Escaped(run.benchmark_name()) << "\",";
            if (run.error_occurred) {
                // Empty iterations, times, unit, rates and label, then the error.
                out << std::string(7, ',') << "true,\"" << Escaped(run.error_message) << '"';
                out << std::string(m_counters.size(), ',') << '\n';
                continue;
            }
            out << run.iterations << ',' << run.GetAdjustedRealTime() << ','
                << run.GetAdjustedCPUTime() << ',' << benchmark::GetTimeUnitString(run.time_unit) << ',';
            for (const char* rate : {"bytes_per_second", "items_per_second"}) {
                const auto it = run.counters.find(rate);
                if (it != run.counters.end())
                    out << it->second.value;
                out << ',';
            }
            if (!run.report_label.empty())
                out << '"' << Escaped(run.report_label) << '"';
            out << ",,";
            for (const std::string& name : m_counters) {
                out << ',';
                const auto it = run.counters.find(name);
                if (it != run.counters.end())
                    out << it->second.value;
            }
            out << '\n';
        }
    }

private:
    static std::string Escaped(const std::string& text)
    {
        std::string out;
        for (const char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        return out;
    }
    std::vector<Run> m_runs;
    std::set<std::string> m_counters;
};

// Passes every report on to the display reporter and remembers whether a
// benchmark's own check failed (SkipWithError): the program then fails; in
// a smoke run only when a check of a result failed (bench::FailOutput).
class FailureWatch : public benchmark::BenchmarkReporter {
public:
    explicit FailureWatch(std::unique_ptr<benchmark::BenchmarkReporter> inner) : m_inner(std::move(inner)) {}
    bool ReportContext(const Context& context) override { return m_inner->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports)
            m_failed = m_failed || run.error_occurred;
        m_inner->ReportRuns(reports);
    }
    void Finalize() override { m_inner->Finalize(); }
    bool Failed() const { return m_failed; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> m_inner;
    bool m_failed = false;
};

// The display format FLAG=FORMAT names (taken out of ARGV, as the display
// reporter is made here), or "console".
std::string TakeFormatFlag(int& argc, char** argv, const char* flag)
{
    const std::string prefix = std::string(flag) + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            const std::string format = argv[i] + prefix.size();
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return format;
        }
    }
    return "console";
}

// Whether ARGV holds FLAG=csv; the flag is taken out, as our reporter
// replaces the library's.
bool TakeCsvFlag(int& argc, char** argv, const char* flag)
{
    const std::string wanted = std::string(flag) + "=csv";
    for (int i = 1; i < argc; ++i) {
        if (wanted == argv[i]) {
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    char smokeTime[] = "--benchmark_min_time=0.000001";
    if (bench::Smoke())
        args.push_back(smokeTime);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    const std::string format = TakeFormatFlag(count, args.data(), "--benchmark_format");
    const bool csvFile = TakeCsvFlag(count, args.data(), "--benchmark_out_format");
    benchmark::Initialize(&count, args.data());
    std::unique_ptr<benchmark::BenchmarkReporter> shown;
    if (format == "csv")
        shown = std::make_unique<UnionCsvReporter>();
    else if (format == "json")
        shown = std::make_unique<benchmark::JSONReporter>();
    else
        shown = std::make_unique<benchmark::ConsoleReporter>();
    FailureWatch display(std::move(shown));
    std::unique_ptr<benchmark::BenchmarkReporter> file;
    if (csvFile)
        file = std::make_unique<UnionCsvReporter>();
    if (file)
        benchmark::RunSpecifiedBenchmarks(&display, file.get());
    else
        benchmark::RunSpecifiedBenchmarks(&display);
    benchmark::Shutdown();
    if (display.Failed()) {
        std::fputs("A benchmark's check failed (see its error above).\n", stderr);
        // A smoke run times one iteration on a busy machine: its timing
        // checks are shown there, and judged in real runs only; a wrong
        // result fails it.
        const char* smoke = std::getenv("PAVO_BENCH_SMOKE");
        if (!smoke || std::strcmp(smoke, "1") != 0 || bench::WrongOutput())
            return 1;
    }
    return 0;
}
