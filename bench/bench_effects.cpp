// The effects the program computes itself, each on a 12-megapixel picture
// (budget 1.5 s single-threaded a run): they run again on every load, edit
// and undo of a picture with effects.
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"
#include "platform/imaging/effects/LeadEffects.h"

#include "bench/BenchBudget.h"
#include "bench/BenchPictures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_Effect(benchmark::State& state)
{
    SEffet e;
    e.m_nType = int(state.range(0));
    e.m_nParam1 = 1;
    e.m_nParam3 = e.m_nType >= 39 ? (40u << 24) | 60u : 50;
    e.m_nParam4 = e.m_nType >= 39 ? 3 : 40;
    e.m_nParam5 = e.m_nType == 35 ? 0xFFFF00 : 5;
    e.m_nParam6 = e.m_nType == 35 ? 0x0000FF : 30;
    for (auto _ : state) {
        state.PauseTiming();
        CDIB dib;
        L_BitmapFromImage(&dib.m_bmpOriginal, gradientPhoto());
        L_CopyBitmap(&dib.m_bmpResult, &dib.m_bmpOriginal);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        {
            Budget budget(state, 1500);
            dib.ApplyComputedEffect(e);
        }
        state.counters["ms"] = double(clock.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(BM_Effect)
    ->ArgName("kind")
    ->Arg(11)->Arg(25)->Arg(26)->Arg(27)->Arg(28)->Arg(29)->Arg(30)->Arg(31)->Arg(35)->Arg(39)->Arg(40)->Arg(41)->Arg(42)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(bench::kJudgedIterations));

// The page curls (cylinder 37, cone 38) with their page's defaults, budget
// 0.5 s for the cylinder and 1.5 s for the cone, with the effect threads.
void BM_PageCurl(benchmark::State& state)
{
    SEffet e;
    e.m_nType = int(state.range(0));
    e.m_nParam3 = 50;
    e.m_nParam4 = 20;
    for (auto _ : state) {
        state.PauseTiming();
        CDIB dib;
        L_BitmapFromImage(&dib.m_bmpOriginal, gradientPhoto());
        L_CopyBitmap(&dib.m_bmpResult, &dib.m_bmpOriginal);
        dib.m_effects.push_back(new SEffet(e));
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        {
            Budget budget(state, e.m_nType == 37 ? 500 : 1500);
            if (e.m_nType == 37)
                dib.CurlPageCylinder(0);
            else
                dib.CurlPageCone(0);
        }
        state.counters["ms"] = double(clock.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(BM_PageCurl)->ArgName("kind")->Arg(37)->Arg(38)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

// A transparency fading in over the edge (shape 0 rectangle, 1 ellipse) at
// 50 %: 750 rings on the photo, budget 1 s.
void BM_ShapeTransparency(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CDIB dib;
        L_BitmapFromImage(&dib.m_bmpOriginal, gradientPhoto());
        dib.ApplyEffects();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        {
            Budget budget(state, 1000);
            dib.SetShapeTransparency(50, int(state.range(0)), FALSE);
        }
        state.counters["ms"] = double(clock.nsecsElapsed()) / 1e6;
    }
}
BENCHMARK(BM_ShapeTransparency)->ArgName("shape")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace

namespace {

// The kit's operations that have a near match in ImageMagick's convert,
// timed against it in the same run: ours must stay within twice its time.
// convert reads the photo from its own memory-mapped cache (.mpc) and
// writes nothing (null:), and the time it takes for that alone is taken
// off, so that only the operation counts.
enum KitOperation { kBlur, kSharpen, kEmboss, kGrey };

const char* ConvertArguments(int op)
{
    switch (op) {
    case kBlur: return "-blur 0x3";
    case kSharpen: return "-sharpen 0x1";
    case kEmboss: return "-emboss 1";
    default: return "-colorspace Gray";
    }
}

void RunOurs(int op, struct_LEAD_Bitmap* b)
{
    switch (op) {
    case kBlur: L_AverageBitmap(b, 5); break;
    case kSharpen: L_FilterBitmap(b, FLT_SHARPEN); break;
    case kEmboss: L_EmbossBitmap(b, 4500, 100); break;
    default: L_GrayScaleBitmap(b); break;
    }
}

// The photo in convert's cache, made once; empty without convert.
const QString& PhotoCache()
{
    static QTemporaryDir dir;
    static const QString cache = [] {
        const QString png = dir.filePath("photo.png"), mpc = dir.filePath("photo.mpc");
        if (!gradientPhoto().save(png) || QProcess::execute("convert", {png, mpc}) != 0)
            return QString();
        return mpc;
    }();
    return cache;
}

double ConvertMs(const QStringList& arguments)
{
    QElapsedTimer clock;
    clock.start();
    if (QProcess::execute("convert", arguments) != 0)
        return -1;
    return double(clock.nsecsElapsed()) / 1e6;
}

void BM_KitAgainstConvert(benchmark::State& state)
{
    const int op = int(state.range(0));
    const QString& cache = PhotoCache();
    if (cache.isEmpty()) {
        bench::FailOutput(state, "ImageMagick's convert is missing");
        return;
    }
    bench::Samples ratios;
    for (auto _ : state) {
        state.PauseTiming();
        struct_LEAD_Bitmap b;
        L_BitmapFromImage(&b, gradientPhoto());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        RunOurs(op, &b);
        const double ours = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        L_FreeBitmap(&b);
        const double read = ConvertMs({cache, "null:"});
        QStringList arguments{cache};
        arguments += QString::fromLatin1(ConvertArguments(op)).split(' ');
        arguments += "null:";
        const double theirs = ConvertMs(arguments) - read;
        state.ResumeTiming();
        state.counters["ours_ms"] = ours;
        state.counters["convert_ms"] = theirs;
        if (theirs > 0)
            ratios.Add(ours / theirs);
    }
    if (ratios.Over(2))
        state.SkipWithError("more than twice convert's time");
}
BENCHMARK(BM_KitAgainstConvert)
    ->ArgName("op") // 0 blur, 1 sharpen, 2 emboss, 3 greyscale
    ->Arg(kBlur)->Arg(kSharpen)->Arg(kEmboss)->Arg(kGrey)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Iterations(bench::kJudgedIterations));

} // namespace
