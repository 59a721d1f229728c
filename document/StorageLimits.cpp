/*
 * Walks the pages in order and the parts of each object, depth first, to find the first text
 * rectangle whose size cannot be stored, and words the result for a message.
 */
#include "document/StorageLimits.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "text/CTextRect.h"

namespace {

bool PartsCanBeStored(CDraw* pObject)
{
    // A composite passes or fails by its parts: one oversized text rectangle, however deep, marks
    // the page's whole object.
    if (pObject->IsTextRect() && !CTextRect::RectCanBeStored(pObject->Rect()))
        return false;
    auto* pComposite = dynamic_cast<CComplexDraw*>(pObject);
    if (!pComposite)
        return true;
    for (POSITION pos = pComposite->GetFirstChildPosition(nullptr); pos;)
        if (CDraw* pChild = pComposite->GetNextChild(&pos); pChild && !PartsCanBeStored(pChild))
            return false;
    return true;
}

} // namespace

OversizedObject FindOversizedObject(CTavixDoc& doc)
{
    for (POSITION pagePos = doc.m_pages.GetHeadPosition(); pagePos;) {
        CPage* pPage = doc.m_pages.GetNext(pagePos);
        for (POSITION pos = pPage->GetFirstChildPosition(nullptr); pos;)
            if (CDraw* pObject = pPage->GetNextChild(&pos); pObject && !PartsCanBeStored(pObject))
                return {pPage, pObject};
    }
    return {};
}

// Both pointers must be set, so test the result of FindOversizedObject before calling.
CString DescribeOversizedObject(const OversizedObject& found)
{
    CString kind;
    found.pObject->GetTypeName(kind);
    CString text;
    // The sources are UTF-8, the program's strings its code page.
    text.Format(CString::FromUtf8("« %s » (page « %s »)"), kind.GetString(), found.pPage->GetName());
    return text;
}
