// Mail merge into a text frame: 10,000 records, each put into a copy of a
// frame of five merge fields whose too-wide lines are then shrunk, within 2 s.
#include "bench/BenchBudget.h"
#include "data/CMergeDataSource.h"
#include "document/MergeOptions.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kRecords = 10000;
constexpr int kFields = 5;

std::unique_ptr<CTextRect> FieldFrame()
{
    auto frame = std::make_unique<CTextRect>();
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    frame->Create(nullptr, 0, 0, 6000000, 3000000, 0, 0xFFFFFF, lf, 0, nullptr, 0, 0);
    CNewBlock& story = *frame->GetBlock();
    for (int k = 0; k < kFields; ++k) {
        story.InsertField(CMergeDataSource::kReservedValues + k, 15, TRUE);
        story.SplitParagraph(TRUE);
    }
    return frame;
}

void BM_MergeTenThousandRecordsWithFitting(benchmark::State& state)
{
    const std::unique_ptr<CTextRect> model = FieldFrame();
    CMergeDataSource source;
    source.m_arrDisplay.SetSize(CMergeDataSource::kReservedValues + kFields);
    MergeOptions options;
    options.fitParagraphs = 1;
    options.fitIndependently = 1;
    options.minFontSize = 6;
    for (auto _ : state) {
        const Budget budget(state, 2000.0);
        for (int r = 0; r < kRecords; ++r) {
            // Every fifth record has a line too long for the frame.
            for (int k = 0; k < kFields; ++k)
                source.m_arrDisplay[CMergeDataSource::kReservedValues + k] =
                    CString(std::string(r % 5 == 0 && k == 2 ? 90 : 12, char('a' + (r + k) % 26)).c_str());
            std::unique_ptr<CDraw> copy(model->Clone());
            auto* frame = static_cast<CTextRect*>(copy.get());
            frame->ApplyMergeRecord(&source, &options);
            benchmark::DoNotOptimize(frame->GetBlock()->m_paragraphCount);
        }
    }
}
BENCHMARK(BM_MergeTenThousandRecordsWithFitting)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
