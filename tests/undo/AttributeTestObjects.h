#pragma once
// Test-only word-art tag, speech bubble and file-list diagram:
// each stores the values the attribute tasks change in its record, so that
// the harness's page bytes show them.
#include "graphictext/wordart/CTag.h"
#include "platform/afx/CArchive.h"
#include "tables/CArborescenceDraw.h"
#include "text/CParchemin.h"
#include "text/CPhylactere.h"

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

class CTestFileList : public CArborescenceDraw {
    DECLARE_SERIAL(CTestFileList)
public:
    void Serialize(CArchive& ar) override
    {
        CArborescenceDraw::Serialize(ar);
        if (ar.IsStoring())
            for (int i = 0; i < GetFileItemCount(); ++i)
                ar << GetFileItemText(i);
    }
};

} // namespace undo_test
