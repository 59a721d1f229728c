#pragma once
// Merge fixtures: an object that keeps the record it was given, and a source
// of numbered records.
#include "data/CMergeDataSource.h"
#include "drawing/CDraw.h"
#include "tests/data/MergeTestUtil.h"
#include "tests/document/DocumentFixtures.h"

#include <memory>

namespace document_test {

// An object that keeps the merge record it was given; copies keep it too.
class Mark : public CDraw {
public:
    explicit Mark(const char* name = "")
    {
        m_rect = CRect(0, 0, 20 * kMm, 20 * kMm);
        SetInternalName(name);
    }
    CDraw* Clone() override
    {
        auto* p = new Mark;
        p->SetInternalName(GetInternalName());
        p->m_record = m_record;
        p->m_nLockLevel = m_nLockLevel;
        return p;
    }
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*) override { m_record = pSource->m_nCurrent; }
    int m_record = 0;
};

// A merge source of n selected records in a scratch SQLite file.
inline std::unique_ptr<CMergeDataSource> Records(const merge_test::MergeScene& scene, int n)
{
    CString sql = "CREATE TABLE T (Nom TEXT);";
    for (int i = 1; i <= n; ++i)
        sql.AppendFormat("INSERT INTO T VALUES ('R%d');", i);
    auto source = merge_test::Opened(scene.Database("r.sqlite", sql), "T", "");
    if (source)
        source->SelectAllRecords();
    return source;
}

} // namespace document_test
