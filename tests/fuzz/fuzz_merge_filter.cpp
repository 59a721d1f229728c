// Feeds arbitrary text to the reader of merge filter clauses, as a damaged
// document's link would hold. A clause it accepts renders back to the same
// text, and the query built from it prepares and runs on a table of those
// fields; a refused one names what it refused.
// Seeds: tests/data/fuzz/merge-filter
// Weight: 3
// Sources: data/merge/MergeFilter.cpp
#include "data/merge/MergeFilter.h"
#include "platform/db/DbStaging.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    static const std::vector<CString> fields = {"Nom", "Ville", "Note", "a]b", "Actif"};
    const CString text(std::string_view(reinterpret_cast<const char*>(data), size));
    MergeFilter filter;
    CString refused;
    if (!MergeFilter::Parse(text, fields, filter, refused)) {
        if (refused.IsEmpty())
            std::abort();
        return 0;
    }
    MergeFilter again;
    if (!MergeFilter::Parse(filter.Render(), fields, again, refused) || again.Render() != filter.Render())
        std::abort();
    DbTable table;
    for (const CString& f : fields)
        table.columns.push_back({f, VT_BSTR});
    table.rows = {{CDbVariant("a"), CDbVariant::Null(), CDbVariant(3), CDbVariant("x%"), CDbVariant(1)}};
    CDbStaging db;
    CString error;
    if (!db.OpenMemory(error) || !db.Stage("t", table, error))
        std::abort();
    std::string where, order;
    std::vector<CDbVariant> params;
    filter.BuildSql(where, order, params);
    std::vector<long long> ids;
    if (!db.Select("t", where, order, params, ids, error))
        std::abort();
    return 0;
}
