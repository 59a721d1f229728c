// The text frame's record in documents, what is rebuilt after reading it,
// and the frame that replaces a word-wrapped graphic-text block.
#include "text/CTextRect.h"

#include "drawing/CClone.h"
#include "drawing/CSurface.h"
#include "platform/afx/CArchive.h"
#include "text/CFontCaract.h"
#include "text/WordWrapSource.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// The border and fill are built from the frame's width and height, which
// no page exceeds (five metres). A cell's corners are places in its table,
// which may run longer than any page: they are held to ten metres, so that
// an offset on the page added to one still fits an int. Anything beyond is
// damage.
constexpr double kLongestPage = 500000000;
constexpr double kFarthestCorner = 1000000000;

bool Within(double v, double limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

} // namespace

bool CTextRect::RectCanBeStored(const CRect& rc)
{
    if (!Within(rc.left, kFarthestCorner) || !Within(rc.top, kFarthestCorner) ||
        !Within(rc.right, kFarthestCorner) || !Within(rc.bottom, kFarthestCorner))
        return false;
    return std::llabs((long long)rc.right - rc.left) <= (long long)kLongestPage &&
           std::llabs((long long)rc.bottom - rc.top) <= (long long)kLongestPage;
}

namespace {

bool ExtrusionFits(const CExtrusionParams& p)
{
    return Within(p.dx, kLongestPage) && Within(p.dy, kLongestPage) && Within(p.scale, 1000.0);
}

} // namespace

void CTextRect::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CDraw::Serialize(ar);
        ar << DWORD(m_nFrameIndex) << DWORD(m_nContinuationMark);
        ar << static_cast<const CObject*>(m_story.get());
        ar << DWORD(m_creationRect.left) << DWORD(m_creationRect.top) << DWORD(m_creationRect.right)
           << DWORD(m_creationRect.bottom);
        if (OldFormatLevel(ar) > 2)
            return; // the 3.x record ends here
        ar << BYTE(m_nVerticalJustification) << DWORD(m_nMargin);
        return;
    }
    CDraw::Serialize(ar);
    if (!RectCanBeStored(m_rect))
        ThrowArchiveBadFormat(ar);
    const int v = m_nFormatVersion;
    DWORD frameIndex = 0, mark = 0;
    ar >> frameIndex >> mark;
    if (frameIndex >= CNewBlock::kMaxFrames)
        ThrowArchiveBadFormat(ar);
    m_nFrameIndex = int(frameIndex);
    m_nContinuationMark = mark;
    m_story.reset();
    const bool madeStory = ReadStory(ar);
    m_nEditMode = GetEditState();
    if (v >= 5) {
        DWORD l, t, r, b;
        ar >> l >> t >> r >> b;
        m_creationRect.SetRect(int(l), int(t), int(r), int(b));
    } else {
        m_creationRect = m_rect;
    }
    if (v >= 9) {
        BYTE justification = 0;
        DWORD margin = 0;
        ar >> justification >> margin;
        if (justification > 3)
            ThrowArchiveBadFormat(ar);
        m_nVerticalJustification = justification;
        m_nMargin = int(margin);
    }
    m_caretPos = CPoint(0, 0);
    m_nCaretHeight = 0;
    if (v >= 9) {
        if (m_settings.m_lineWidth > 0)
            ApplyBorder(nullptr);
        if (m_settings.m_fillKind != 0)
            BuildBackground(m_settings);
        if (m_extrusion.type != -1) {
            if (!ExtrusionFits(m_extrusion))
                ThrowArchiveBadFormat(ar);
            BuildExtrusion(&m_extrusion);
        }
    } else {
        // Older frames have no fill; their shadow becomes a type-5 extrusion.
        m_settings.m_fillKind = 0;
        if (m_nColorMark == 255 || m_settings.m_fillStyle == 256) {
            float dx = 0, dy = 0;
            ar >> dx >> dy;
            m_extrusion.dx = dx;
            m_extrusion.dy = dy;
            m_extrusion.type = 5;
            if (!ExtrusionFits(m_extrusion))
                ThrowArchiveBadFormat(ar);
            BuildExtrusion(&m_extrusion);
            m_nColorMark = 0;
            m_settings.m_fillStyle = 0;
        }
    }
    // Text in a face that was not installed is laid out in its substitute,
    // by the frame that read the story: every frame of the chain has its
    // size by then.
    if (madeStory && m_story->m_bFontsSubstituted) {
        m_story->m_bFontsSubstituted = FALSE;
        m_story->MeasureAndReflowAll();
    }
}

bool CTextRect::ReadStory(CArchive& ar)
{
    auto* pStory = static_cast<CNewBlock*>(ar.ReadObject(RUNTIME_CLASS(CNewBlock)));
    if (!pStory)
        ThrowArchiveBadFormat(ar);
    if (!ar.LastReadWasNew()) {
        // A later frame of the chain, read inside the story's record: the
        // frame that made the story hands it over.
        if (!ar.IsBeingRead(pStory))
            ThrowArchiveBadFormat(ar);
        m_pWaitingStory = pStory;
        return false;
    }
    m_story.reset(pStory);
    if (!m_story->CheckOwners(this))
        ThrowArchiveBadFormat(ar);
    for (CTextRect* pOwner : m_story->GetUnplacedOwners()) {
        pOwner->m_pWaitingStory = nullptr;
        pOwner->m_story = m_story;
    }
    return true;
}

BOOL CTextRect::IsWaitingForStory(const CNewBlock* pStory) const
{
    return pStory && m_pWaitingStory == pStory;
}

void CTextRect::TakeFromStory()
{
    if (m_story)
        m_story->TakeUnplacedOwner(this);
}

CTextRect::CTextRect(CDraw* pBlock) : CTextRect()
{
    CTextRectWithBlock(pBlock);
}

void CTextRect::CTextRectWithBlock(CDraw* pBlock)
{
    SetParent(pBlock->GetParent());
    RECT rc;
    pBlock->GetRect(&rc);
    m_rect = rc;
    m_creationRect = m_rect;
    // The block's clones show the frame from now on.
    for (POSITION pos; pBlock->GetFirstClonePosition(pos), pos;) {
        CClone* pClone = pBlock->GetNextClone(pos);
        pBlock->RemoveClone(pClone);
        pClone->SetSource(this);
        AddClone(pClone);
    }
    m_nHandleMask = 1;
    m_nEditMode = 0;
    m_nFrameIndex = 0;
    m_nContinuationMark = 0;
    m_story = std::make_shared<CNewBlock>(this);
    m_story->SetFrameSize(0, m_rect.Width(), m_rect.Height());
    // No caret: a frame made while a document is read is not being edited.
    auto* pSource = dynamic_cast<CWordWrapSource*>(pBlock);
    if (!pSource) {
        m_story->InitEmptyText();
        return;
    }
    LOGFONT lf = pSource->GetWrapFont();
    lf.lfHeight /= 10;
    lf.lfWidth = lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfOutPrecision = 4;
    lf.lfClipPrecision = 0x30;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0;
    m_story->SetBaseFormat(pSource->GetWrapTextColor(), 0x02FF0000, lf, 0, 0, FALSE);

    const int count = pSource->GetGlyphCount();
    if (count > 0 && pSource->GetGlyph(0).code == '\t') {
        // Text that starts with a tab takes the look of its first letter.
        for (int i = 0; i < count; ++i) {
            const CWordWrapSource::Glyph g = pSource->GetGlyph(i);
            if (g.code == 0 || g.code == '\t')
                continue;
            const CString face(g.font.lfFaceName, int(strnlen(g.font.lfFaceName, LF_FACESIZE)));
            m_story->SetPendingFont(g.font.lfWeight != 400, g.font.lfItalic, g.font.lfUnderline,
                                    CFontCaract(face, g.font.lfCharSet), int(g.size + 0.5), 0, nullptr);
            m_story->SetPendingColor(g.color);
            break;
        }
    }
    int s1 = 0, s2 = 0, s3 = 100, s4 = 0;
    pSource->GetWrapSpacing(s1, s2, s3, s4);
    m_story->SetTypingDefaultTab(s4);
    const int extra = int((long long)(s3 - 100) * pSource->GetWrapCharHeight() / 100);
    m_story->m_typingParAttr.m_alignment = pSource->GetWrapAlignment();
    m_story->InitEmptyText();
    const CParAttr& a = m_story->m_typingParAttr;
    m_story->SetParagraphDistances(a.m_firstLineIndent, a.m_leftIndent, a.m_rightIndent, a.m_spaceBefore,
                                   s1 + extra, extra);
    for (int i = 0; i < count; ++i) {
        const CWordWrapSource::Glyph g = pSource->GetGlyph(i);
        if (g.code != 0)
            TypeGlyph(g);
    }
    m_story->ReflowAll();
    m_hCaretWindow = nullptr;
}

void CTextRect::TypeGlyph(const CWordWrapSource::Glyph& g)
{
    if (g.code == '\t') {
        m_story->InsertChar(g.code, FALSE); // in the look of the text around it
        return;
    }
    CCharAttr attr = m_story->m_typingCharAttr;
    LOGFONT& lf = attr.m_logFont;
    std::memcpy(lf.lfFaceName, g.font.lfFaceName, LF_FACESIZE);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    lf.lfCharSet = g.font.lfCharSet;
    lf.lfWeight = g.font.lfWeight == 400 ? 400 : 700;
    lf.lfItalic = g.font.lfItalic;
    lf.lfUnderline = g.font.lfUnderline;
    lf.lfHeight = int(g.size + 0.5);
    attr.m_color = g.color;
    m_story->SetTypingCharAttr(attr);
    if (g.code == 13)
        m_story->SplitParagraph(FALSE);
    else
        m_story->InsertChar(g.code, FALSE);
}
