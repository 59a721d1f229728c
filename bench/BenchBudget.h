#pragma once
// Fails the benchmark when one run took longer than its budget.
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

class Budget {
public:
    Budget(benchmark::State& state, double ms) : m_state(state), m_ms(ms) { m_clock.start(); }
    ~Budget()
    {
        if (m_clock.nsecsElapsed() / 1e6 > m_ms)
            m_state.SkipWithError("over its budget");
    }
    Budget(const Budget&) = delete;
    Budget& operator=(const Budget&) = delete;

private:
    benchmark::State& m_state;
    double m_ms;
    QElapsedTimer m_clock;
};
