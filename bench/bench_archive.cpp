// A 20 MB archive of many small objects written and read back through the
// gzip stream, against zlib alone writing and reading the same bytes: the
// difference is the archive's own cost (tags, object map, buffering,
// creation of the objects read).
#include "bench/BenchBudget.h"
#include "document/CGzipFile.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CList.h"
#include "platform/afx/CMemFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <zlib.h>

// A small page object: a rectangle, a colour, a scale and a short name.
class CBenchItem : public CObject {
    DECLARE_SERIAL(CBenchItem)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_left << m_top << m_right << m_bottom << m_colour << m_scale << m_name;
        } else {
            ar >> m_left >> m_top >> m_right >> m_bottom >> m_colour >> m_scale >> m_name;
        }
    }
    LONG m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    DWORD m_colour = 0;
    double m_scale = 1.0;
    CString m_name;
};
IMPLEMENT_SERIAL(CBenchItem, CObject, VERSIONABLE_SCHEMA | 10)

namespace {

// Freed objects stay in the process between iterations, so the figures
// measure the archive and zlib rather than the kernel zeroing fresh pages.
const bool kKeepFreedMemory = [] {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    return true;
}();

constexpr int kObjects = 500000; // about 20 MB of archive

CObList& Items()
{
    static CObList items;
    if (items.IsEmpty()) {
        for (int i = 0; i < kObjects; ++i) {
            auto* item = new CBenchItem;
            item->m_left = i * 100;
            item->m_top = i % 977 * 250;
            item->m_right = item->m_left + 2100000;
            item->m_bottom = item->m_top + 990000;
            item->m_colour = DWORD(i * 2654435761u) & 0xFFFFFF;
            item->m_scale = 1.0 + (i % 13) / 8.0;
            item->m_name.Format("Objet %d", i);
            items.AddTail(item);
            if (i % 10 == 0)
                items.AddTail(item); // some objects appear twice, as clones do
        }
    }
    return items;
}

// The archive's bytes, for zlib alone.
const std::string& ArchiveBytes()
{
    static const std::string bytes = [] {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        Items().Serialize(ar);
        ar.Close();
        const auto n = size_t(file.GetLength());
        BYTE* data = file.Detach();
        std::string out(reinterpret_cast<char*>(data), n);
        std::free(data);
        return out;
    }();
    return bytes;
}

void FreeAll(CObList& list)
{
    CObject* last = nullptr;
    while (!list.IsEmpty()) {
        CObject* pOb = list.RemoveHead();
        if (pOb != last) // a repeat follows its first appearance
            delete pOb;
        last = pOb;
    }
}

void BM_ArchiveThroughGzip(benchmark::State& state)
{
    QTemporaryDir dir;
    const CString path = CString::FromUtf8((dir.path() + "/bench.qvs").toStdString());
    ArchiveBytes(); // builds the objects outside the timing
    for (auto _ : state) {
        CGzipFile out;
        out.Open(path, CFile::modeCreate | CFile::modeReadWrite);
        CArchive store(&out, CArchive::store);
        Items().Serialize(store);
        store.Close();
        out.Close();

        CGzipFile in;
        in.Open(path, CFile::modeRead);
        CArchive load(&in, CArchive::load);
        CObList read;
        read.Serialize(load);
        load.Close();
        in.Close();
        state.PauseTiming();
        FreeAll(read);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(ArchiveBytes().size()) * 2);
    state.counters["MB"] = double(ArchiveBytes().size()) / 1e6;
}

void BM_ZlibAloneSameBytes(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/bench.gz").toStdString();
    const std::string& bytes = ArchiveBytes();
    std::string back(bytes.size(), '\0');
    constexpr size_t kChunk = 4096; // as the archive's buffer hands them over
    for (auto _ : state) {
        gzFile out = gzopen(path.c_str(), "wb");
        for (size_t at = 0; at < bytes.size(); at += kChunk)
            gzwrite(out, bytes.data() + at, unsigned(std::min(kChunk, bytes.size() - at)));
        gzclose(out);

        gzFile in = gzopen(path.c_str(), "rb");
        for (size_t at = 0; at < back.size(); at += kChunk)
            gzread(in, back.data() + at, unsigned(std::min(kChunk, back.size() - at)));
        gzclose(in);
        benchmark::DoNotOptimize(back.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()) * 2);
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

} // namespace

BENCHMARK(BM_ArchiveThroughGzip)->Unit(benchmark::kMillisecond)->MinTime(bench::MinTime(3));
BENCHMARK(BM_ZlibAloneSameBytes)->Unit(benchmark::kMillisecond)->MinTime(bench::MinTime(3));
