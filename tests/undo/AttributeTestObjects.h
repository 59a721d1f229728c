#pragma once
// Test-only word-art tag, which stores the values the attribute tasks
// change in its record, so that the harness's page bytes show them; and a
// file list written from a root and its files.
#include "graphictext/wordart/CTag.h"
#include "platform/afx/CArchive.h"
#include "tables/CArborescenceTxt.h"
#include "text/CParchemin.h"
#include "text/CPhylactere.h"

#include <cstring>
#include <initializer_list>

namespace undo_test {

class CTestTag : public CTag {
    DECLARE_SERIAL(CTestTag)
public:
    void Serialize(CArchive& ar) override
    {
        CTag::Serialize(ar);
        if (ar.IsStoring()) {
            CString text;
            GetTagText(text);
            ar << text;
        }
    }
};

// A file list of the root's files, one a paragraph, its story made.
inline CArborescenceTxt* MakeTestFileList(std::initializer_list<const char*> files)
{
    auto* list = new CArborescenceTxt(0, 0, 1.0, 0, 0);
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    list->Create(nullptr, 0, 0, 8000000, 4000000, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
    SBranche root;
    root.m_nNumber = 1;
    root.m_nParent = 0;
    root.m_nKind = 1;
    root.m_strName = "racine";
    list->AddBranch(root);
    for (const char* name : files) {
        SBranche file;
        file.m_nNumber = list->GetCount() + 1;
        file.m_nParent = 1;
        file.m_nKind = 3;
        file.m_strName = name;
        list->AddBranch(file);
    }
    list->m_nLevel = 1;
    list->Rebuild();
    return list;
}

} // namespace undo_test
