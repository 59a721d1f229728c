// A composite transformed, copied and converted as a whole: each operation
// walks the children with their offsets and calls the children's own forms,
// so groups, decorated shapes, masked pictures and pages share one code.
#include "drawing/CComplexDraw.h"

#include "document/CAppState.h"
#include "drawing/KeyboardCharset.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/wordart/CTag.h"
#include "figures/CFigure.h"
#include "platform/win/CWaitCursor.h"
#include "text/CTextRect.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The busy cursor for the scope, except in full-screen display and while
// the address book is open.
class BusyCursor {
public:
    BusyCursor()
    {
        if (!AppViewSuspended())
            m_wait.emplace();
    }

private:
    std::optional<CWaitCursor> m_wait;
};

// What a child becomes in a conversion: a copy of a figure, else its own
// conversion; null when it cannot be converted.
CDraw* FigureOf(CDraw* pChild)
{
    return pChild->IsFigure() ? pChild->Clone() : pChild->ConvertToFigure();
}

CFigure* AsFigure(CDraw* pObject)
{
    return pObject && pObject->IsKindOf(RUNTIME_CLASS(CFigure)) ? static_cast<CFigure*>(pObject)
                                                                : nullptr;
}

} // namespace

// -- Transformation --

void CComplexDraw::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    const CTransformator t(op);
    const BusyCursor busy;
    const bool suspended = AppViewSuspended() != FALSE;
    const bool translation = op.m_kind == kTransformTranslate;
    if (bRecord) {
        m_transforms.AddHead(new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c,
                                             op.m_kind, bAboutCentre));
    }
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild || !r.hasCurrent)
            continue;
        // A text written in a figure stays where it is.
        if (m_nComplexType == kComplexTextInFigure && r.pChild->IsTextRect())
            continue;
        t.TransformPoints(&r.current, 1, bAboutCentre);
        if (translation)
            continue;
        const BOOL relayout = r.pChild->IsTTChar() && GetTextKind() != 0 ? FALSE : bRelayout;
        // Each child gets its own copy: shapes hand their mapped centre back.
        COperation childOp(op);
        r.pChild->Transform(childOp, FALSE, bRecord, relayout);
        if (!suspended)
            r.pChild->SetManagerMark(kManagerLook);
    }
    if (m_nComplexType == kComplexPage || translation)
        return;
    t.TransformPoints(&m_settings.m_gradientPoint, 1, bAboutCentre);
    RecalcBounds(0, 0, 0);
    if (!suspended)
        m_nManagerMark = kManagerLook;
}

// -- Copy --

BOOL CComplexDraw::HoldsWholeTextChain(CTextRect* pFrame)
{
    if (!pFrame || pFrame->IsPhylactere() || pFrame->IsCell())
        return FALSE;
    const int n = pFrame->GetChainFrameCount();
    if (n <= 0)
        return FALSE;
    std::vector<bool> marked(size_t(n), false);
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* pChild = m_records.GetNext(pos).pChild;
        CTextRect* pOther = pChild ? AsTextFrame(pChild) : nullptr;
        if (!pOther || !pOther->SharesStoryWith(*pFrame))
            continue;
        const int k = pOther->GetChainNumber();
        if (k >= 0 && k < n)
            marked[size_t(k)] = true;
    }
    return std::all_of(marked.begin(), marked.end(), [](bool b) { return b; });
}

// The copy of one child: a clone's source instead of the clone, a whole
// text chain as one new chain, anything else its own copy.
CDraw* CComplexDraw::CopyChild(CDraw* pChild)
{
    if (pChild->IsClone() == 1) {
        // A clone whose source holds it, or whose source's copy comes back
        // to it, would copy itself for ever; it is left out.
        static std::vector<const CDraw*> s_copying;
        CDraw* pSource = static_cast<CClone*>(pChild)->GetSource();
        if (!pSource || pSource->IsOrContains(pChild) ||
            std::find(s_copying.begin(), s_copying.end(), pSource) != s_copying.end())
            return nullptr;
        s_copying.push_back(pSource);
        CDraw* pCopy = nullptr;
        try {
            pCopy = pSource->Clone();
        } catch (...) {
            s_copying.pop_back();
            throw;
        }
        s_copying.pop_back();
        return pCopy;
    }
    CTextRect* pFrame = AsTextFrame(pChild);
    if (pFrame && !pFrame->IsCell() && HoldsWholeTextChain(pFrame))
        return pFrame->Duplicate();
    return pChild->Clone();
}

CDraw* CComplexDraw::Clone()
{
    auto* pCopy = new CComplexDraw;
    CopyTo(pCopy);
    pCopy->m_nComplexType = m_nComplexType;
    CopyChildrenInto(pCopy, [this](CDraw* pChild) { return CopyChild(pChild); });
    // Every chain was copied whole: no cloned story may wait for a copy.
    for (POSITION pos = m_records.GetHeadPosition(); pos;)
        if (CTextRect* pFrame = AsTextFrame(m_records.GetNext(pos).pChild))
            pFrame->ClearPendingStory();
    pCopy->CopyTransforms(m_transforms);
    pCopy->SetGroupTransform(m_groupTransform);
    pCopy->SetSettingsKeepPoint(m_settings);
    pCopy->SetParent(m_pParent);
    if (m_nComplexType != kComplexPage && HasExtrusion())
        pCopy->BuildExtrusion(&m_extrusion);
    return pCopy;
}

// -- File format level --

int CComplexDraw::GetRequiredFormatLevel()
{
    if (!IsPage() && !(GetChildCount() > 1 && HasSeveralChildren()))
        return 0;
    int level = 0;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            level = std::max(level, p->GetRequiredFormatLevel());
    }
    return level;
}

// -- Conversion into a figure --

void CComplexDraw::FinishConversion(CDraw* pResult)
{
    if (m_settings.m_fillKind == kFillGradient)
        pResult->ApplySettings(m_settings, 14, TRUE);
    if (HasExtrusion())
        pResult->BuildExtrusion(&m_extrusion);
}

CDraw* CComplexDraw::ConvertToFigure()
{
    const BusyCursor busy;
    CFigure* pResult = nullptr;
    CPoint first;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        const ChildRecord& r = m_records.GetNext(pos);
        if (!r.pChild)
            continue;
        if (r.pChild->HasClones(FALSE)) {
            delete pResult;
            return nullptr;
        }
        CDraw* pFigure = FigureOf(r.pChild);
        if (!pFigure) {
            delete pResult;
            return nullptr;
        }
        if (!pResult) {
            // A group of figures is a figure too but cannot take parts in.
            pResult = AsFigure(pFigure);
            if (!pResult) {
                delete pFigure;
                return ConvertToFigureGroup();
            }
            first = r.current;
            continue;
        }
        CFigure* pPart = AsFigure(pFigure);
        const BOOL appended = pPart && pResult->AppendFigure(*pPart, r.current.x - first.x,
                                                             r.current.y - first.y);
        delete pFigure;
        if (!appended) {
            delete pResult;
            return ConvertToFigureGroup();
        }
    }
    if (!pResult)
        return nullptr;
    FinishConversion(pResult);
    return pResult;
}

CDraw* CComplexDraw::ConvertToFigureGroup()
{
    const BusyCursor busy;
    auto* pGroup = new CComplexDraw;
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        const ChildRecord& r = m_records.GetPrev(pos);
        if (!r.pChild)
            continue;
        CDraw* pFigure = r.pChild->HasClones(FALSE) ? nullptr : FigureOf(r.pChild);
        if (!pFigure) {
            delete pGroup;
            return nullptr;
        }
        pFigure->SetParent(pGroup);
        const POINT at = r.current;
        pGroup->AddOffsetsHead(&at);
        pGroup->AddChildHead(at.x, at.y, pFigure);
    }
    FinishConversion(pGroup);
    return pGroup;
}

// -- Clones --

BOOL CComplexDraw::HasClones(BOOL bThisOnly)
{
    if (bThisOnly)
        return CDraw::HasClones(FALSE);
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (p && p->HasClones(TRUE))
            return TRUE;
    }
    return CDraw::HasClones(TRUE);
}

BOOL CComplexDraw::IsClone()
{
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        CDraw* p = m_records.GetNext(pos).pChild;
        if (p && p->IsClone() != 0)
            return 2;
    }
    return 0;
}

// -- Word art for another keyboard language --

void CComplexDraw::ApplyTextStyle(int languageId)
{
    const BYTE charset = CharsetFromLangId(languageId);
    // Replacing a child changes the list: walk a snapshot.
    std::vector<CDraw*> children;
    for (POSITION pos = m_records.GetHeadPosition(); pos;) {
        if (CDraw* p = m_records.GetNext(pos).pChild)
            children.push_back(p);
    }
    for (CDraw* pChild : children) {
        if (!pChild->IsTag()) {
            if (pChild->IsComplex()) {
                if (CComplexDraw* pComplex = AsComplex(pChild))
                    pComplex->ApplyTextStyle(languageId);
            }
            continue;
        }
        if (!pChild->IsKindOf(RUNTIME_CLASS(CTag)))
            continue;
        auto* pOld = static_cast<CTag*>(pChild);
        STagStyle record;
        pOld->GetStyleRecord(record);
        if (record.charSet == charset)
            return;
        ReplaceTag(pOld, record, charset);
    }
}

BOOL CComplexDraw::ReplaceTag(CTag* pOld, const STagStyle& record, BYTE charset)
{
    CPage* pPage = GetPage();
    CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    CTag* pNew = CTag::CreateFromStyle(pOld->GetStyleIndex());
    if (!pNew)
        return FALSE;
    if (!pDoc) {
        delete pNew;
        return FALSE;
    }
    const CString font = AppState().GetFontSubstitute(record.faceName, "Arial");
    CString text;
    pOld->GetTagText(text);
    // The new text keeps the old one's size.
    const CTTBlock* pOldText = pOld->GetPrivateText();
    pNew->InitFromText(text, charset, font, record,
                       pOldText && pOldText->m_dTypingSize > 0 ? pOldText->m_dTypingSize : CTag::kDefaultSize);
    pNew->RecalcBounds(0, 0, TRUE);
    pDoc->ReplaceObject(pOld, pNew);
    return TRUE;
}
