// Painting figures: a page of 1,000 filled figures of twelve cubic segments
// each, drawn into a 1920 x 1080 window at 100 %, must fit in a frame of a
// 60 Hz screen (16 ms) once flattened; the first paint after a zoom change,
// which flattens every figure again and rebuilds its fill and lines, must
// take under 50 ms. Reshaping a figure of 2,000 points: a press (the point
// and segment searches) and a drag step with its XOR feedback each within
// a frame (16 ms).
#include "document/CPage.h"
#include "figures/CFigure.h"
#include "platform/gdi/CDC.h"
#include "bench/BenchBudget.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kZoom = 96.0 / 2540.0; // 100 % on a 96 dpi screen

// A closed blob of twelve cubic segments about 4 mm across.
std::vector<POINT> Blob()
{
    std::vector<POINT> points;
    constexpr double kPi = 3.14159265358979323846;
    for (int k = 0; k < 12; ++k) {
        const double a0 = 2 * kPi * k / 12, a1 = 2 * kPi * (k + 1) / 12;
        const double r0 = k % 2 ? 200000 : 160000, r1 = k % 2 ? 160000 : 200000;
        auto at = [](double r, double a) {
            return POINT{LONG(std::lround(r * std::cos(a))), LONG(std::lround(r * std::sin(a)))};
        };
        if (k == 0)
            points.push_back(at(r0, a0));
        points.push_back(at(r0 * 1.1, a0 + (a1 - a0) / 3));
        points.push_back(at(r1 * 1.1, a1 - (a1 - a0) / 3));
        points.push_back(at(r1, a1));
    }
    points.back() = points.front();
    return points;
}

std::unique_ptr<CPage> BuildPage()
{
    auto page = std::make_unique<CPage>();
    const std::vector<POINT> blob = Blob();
    CSettings style;
    style.m_fillKind = kFillSolid;
    for (int i = 0; i < 1000; ++i) {
        const int x = (i % 40) * 520000 + 250000, y = (i / 40) * 1150000 + 250000;
        style.m_fillColor = RGB(i % 256, (i * 7) % 256, 128);
        auto* figure = new CFigure;
        figure->BuildFromBezier(blob.data(), int(blob.size()), style, 0, 0, 1, 0, -1, {0, 0}, TRUE,
                                kZoom, 0, 0, 0);
        figure->SetFigureMode(0);
        const POINT at{page->m_ptPosition.x + x, page->m_ptPosition.y + y};
        page->AddOffsetsTail(&at);
        page->AddChildTail(at.x, at.y, figure);
        figure->SetParent(page.get());
    }
    return page;
}

// Argument 0: the same zoom every time; 1: a new zoom every time.
void BM_FigurePageDraw(benchmark::State& state)
{
    const auto page = BuildPage();
    QImage window(1920, 1080, QImage::Format_RGB32);
    window.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&window);
    const CPoint scroll = page->m_ptPosition;
    const bool newZoom = state.range(0) == 1;
    // The window's first paint sets up the painter: not part of a frame.
    const RECT first{scroll.x, scroll.y, scroll.x + int(1920 * 1000 / kZoom),
                     scroll.y + int(1080 * 1000 / kZoom)};
    page->Draw(&dc, kZoom, scroll.x, scroll.y, first, nullptr, 1);
    dc.GetImage();
    int64_t runs = 0;
    bench::Samples samples;
    for (auto _ : state) {
        // Alternating between two zooms a hundredth apart flattens each time.
        const double zoom = newZoom && runs % 2 ? kZoom * 1.01 : kZoom;
        const RECT clip{scroll.x, scroll.y, scroll.x + int(1920 * 1000 / zoom),
                        scroll.y + int(1080 * 1000 / zoom)};
        const auto start = std::chrono::steady_clock::now();
        page->Draw(&dc, zoom, scroll.x, scroll.y, clip, nullptr, 1);
        dc.GetImage();
        samples.Add(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++runs;
    }
    const double budget = newZoom ? 50.0 : 16.0;
    state.counters["median_ms"] = samples.Shown();
    if (samples.Over(budget))
        state.SkipWithError(("the figures take longer than their budget: " + std::to_string(samples.Median()) + " ms").c_str());
}
BENCHMARK(BM_FigurePageDraw)->Arg(0)->Arg(1)->Iterations(bench::Iterations(40))->Unit(benchmark::kMillisecond);

// One closed part of 666 cubic segments round a 20 cm circle: 1,999 points.
std::unique_ptr<CFigure> ReshapedFigure()
{
    std::vector<POINT> points;
    constexpr double kPi = 3.14159265358979323846;
    constexpr int kSegments = 666;
    auto at = [](double a, double r) {
        return POINT{LONG(std::lround(r * std::cos(a))) + 12000000,
                     LONG(std::lround(r * std::sin(a))) + 12000000};
    };
    for (int k = 0; k < kSegments; ++k) {
        const double a0 = 2 * kPi * k / kSegments, a1 = 2 * kPi * (k + 1) / kSegments;
        if (k == 0)
            points.push_back(at(a0, 10000000));
        points.push_back(at(a0 + (a1 - a0) / 3, 10100000));
        points.push_back(at(a1 - (a1 - a0) / 3, 10100000));
        points.push_back(at(a1, 10000000));
    }
    points.back() = points.front();
    auto figure = std::make_unique<CFigure>();
    figure->BuildFromBezier(points.data(), int(points.size()), CSettings(), 0, 0, 1, 0, -1, {0, 0},
                            TRUE, kZoom, 0, 0, 0);
    figure->SetFigureMode(1);
    return figure;
}

// Argument 0: a press 9 pixels outside the outline, beyond every point's
// handle (every point and segment searched, the nearest curves sampled,
// an insertion point picked); 1: a drag step of a selected point.
void BM_FigureReshape(benchmark::State& state)
{
    auto figure = ReshapedFigure();
    QImage window(1920, 1080, QImage::Format_RGB32);
    window.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&window);
    figure->DrawReshapeFeedback(0, 0, &dc, kZoom, 0, 0);
    const bool drag = state.range(0) == 1;
    if (drag)
        figure->SelectPoint(999, 0, 0, &dc, kZoom, 0, 0, nullptr);
    int64_t step = 0;
    for (auto _ : state) {
        Budget budget(state, 16.0);
        if (drag) {
            POINT delta{step % 2 ? -26 : 26, step % 2 ? 26 : -26};
            figure->MoveSelectedPoints(delta, 1, 0, 0, &dc, kZoom, 0, 0, FALSE);
        } else {
            const int x = 12000000 - 10250000, y = 12000000;
            if (figure->FindPointAt(x, y, 0, 0, kZoom, 0, 0) < 0 &&
                !figure->PickInsertionPoint(x, y, 0, 0, kZoom, 0, 0, &dc))
                figure->DeselectAllPoints(&dc);
        }
        dc.GetImage();
        ++step;
    }
    if (!drag && figure->GetReshapeState() != 9)
        bench::FailOutput(state, "the press picked no insertion point");
}
BENCHMARK(BM_FigureReshape)->Arg(0)->Arg(1)->Iterations(bench::Iterations(50))->Unit(benchmark::kMillisecond);

} // namespace
