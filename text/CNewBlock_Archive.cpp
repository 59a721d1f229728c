// The story's record in documents: its frames (each with the text frame
// that shows it), its paragraphs and the select-all flag. A story read from
// a file is checked whole before it is used: every later operation relies
// on lengths, runs and lines agreeing.
#include "text/CNewBlock.h"

#include "platform/afx/CArchive.h"
#include "text/CTextRect.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CNewBlock, CObject, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr int kCurrentStorySchema = 10;

// Each paragraph's cells, counted over the lines, make its length and end
// in its end mark (the only one it holds); lines name existing paragraphs
// in order.
bool LayoutMatchesParagraphs(const std::vector<std::unique_ptr<CBlock>>& frames,
                             const std::vector<std::unique_ptr<CParagraph>>& paragraphs)
{
    std::vector<unsigned> cells(paragraphs.size(), 0);
    unsigned last = 0;
    const CTextLine* pLastLine = nullptr;
    for (const auto& frame : frames) {
        for (unsigned l = 0; l < frame->m_lineCount; ++l) {
            const CTextLine& line = *frame->m_lines[l];
            if (line.m_paragraph >= paragraphs.size() || line.m_paragraph < last)
                return false;
            if (pLastLine && line.m_paragraph != last &&
                pLastLine->GetCell(pLastLine->m_cellCount - 1).m_ch != CCharNewText::kParagraphEnd)
                return false; // a paragraph that ends without its mark
            last = line.m_paragraph;
            for (unsigned c = 0; c < line.m_cellCount; ++c) {
                const bool isMark = line.GetCell(c).m_ch == CCharNewText::kParagraphEnd;
                const bool isLast = c + 1 == line.m_cellCount;
                if (isMark && !isLast)
                    return false;
                ++cells[line.m_paragraph];
            }
            pLastLine = &line;
        }
    }
    if (!pLastLine || pLastLine->GetCell(pLastLine->m_cellCount - 1).m_ch != CCharNewText::kParagraphEnd)
        return false;
    for (size_t p = 0; p < paragraphs.size(); ++p)
        if (cells[p] != paragraphs[p]->m_length)
            return false;
    return true;
}

} // namespace

void CNewBlock::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CNewBlock::Store(CArchive& ar)
{
    MergeAllRuns();
    ar << DWORD(m_frameCount);
    for (unsigned i = 0; i < m_frameCount; ++i) {
        ar << static_cast<const CObject*>(m_frames[i]->m_owner);
        ar << static_cast<const CObject*>(this);
        m_frames[i]->Store(ar);
    }
    ar << DWORD(m_paragraphCount);
    for (unsigned i = 0; i < m_paragraphCount; ++i)
        m_paragraphs[i]->Store(ar);
    ar << DWORD(m_selectAll);
}

void CNewBlock::Load(CArchive& ar)
{
    const UINT stored = ar.GetObjectSchema();
    const int s = stored == UINT(-1) ? kCurrentStorySchema : int(WORD(stored));
    CCharAttr::TakeSubstitutedFlag();

    DWORD frameCount = 0;
    ar >> frameCount;
    if (frameCount == 0 || frameCount > kMaxFrames)
        ThrowArchiveBadFormat(ar);
    // Frames and paragraphs are read before the story takes them, each
    // count ending at the end of the bytes rather than in a large block.
    std::vector<std::unique_ptr<CBlock>> frames;
    for (DWORD i = 0; i < frameCount; ++i) {
        auto frame = std::make_unique<CBlock>(unsigned(i), nullptr, this);
        CObject* pOwner = ar.ReadObject(RUNTIME_CLASS(CTextRect));
        if (!pOwner)
            ThrowArchiveBadFormat(ar);
        if (ar.LastReadWasNew()) {
            // A later frame of the chain, written here in full: the story
            // keeps it until its page or group takes it.
            m_unplacedOwners.push_back(static_cast<CTextRect*>(pOwner));
        } else if (!ar.IsBeingRead(pOwner)) {
            ThrowArchiveBadFormat(ar); // a frame read before this story
        }
        frame->m_owner = static_cast<CTextRect*>(pOwner);
        if (ar.ReadObject(RUNTIME_CLASS(CNewBlock)) != this)
            ThrowArchiveBadFormat(ar);
        frame->Load(ar);
        if (frame->m_frameIndex != i)
            ThrowArchiveBadFormat(ar);
        frames.push_back(std::move(frame));
    }
    DWORD paragraphCount = 0;
    ar >> paragraphCount;
    if (paragraphCount == 0 || paragraphCount > kMaxParagraphs)
        ThrowArchiveBadFormat(ar);
    std::vector<std::unique_ptr<CParagraph>> paragraphs;
    for (DWORD i = 0; i < paragraphCount; ++i) {
        auto paragraph = std::make_unique<CParagraph>();
        paragraph->Load(ar, s);
        paragraphs.push_back(std::move(paragraph));
    }
    DWORD selectAll = 0;
    if (s > 4)
        ar >> selectAll;
    if (!LayoutMatchesParagraphs(frames, paragraphs))
        ThrowArchiveBadFormat(ar);

    for (unsigned i = 0; i < m_frameCount; ++i)
        delete std::exchange(m_frames[i], nullptr);
    DeleteParagraphs();
    m_frames.RemoveAll();
    m_frames.SetSize(std::max(unsigned(frameCount), 3u));
    for (DWORD i = 0; i < frameCount; ++i)
        m_frames[i] = frames[i].release();
    m_frameCount = frameCount;
    m_paragraphs.RemoveAll();
    m_paragraphs.SetSize(std::max(unsigned(paragraphCount), 5u));
    for (DWORD i = 0; i < paragraphCount; ++i)
        m_paragraphs[i] = paragraphs[i].release();
    m_paragraphCount = paragraphCount;
    m_typingCharAttr = m_paragraphs[0]->m_runs[0];
    m_typingParAttr = m_paragraphs[0]->m_parAttr;
    m_caret.Set(this, 0, 0, 0, 0, 0);
    m_selectAll = selectAll ? TRUE : FALSE;
    m_caretPoint = CPoint(0, 0);
    m_bFontsSubstituted = CCharAttr::TakeSubstitutedFlag();
}

BOOL CNewBlock::CheckOwners(const CTextRect* pReader) const
{
    for (unsigned i = 0; i < m_frameCount; ++i) {
        const CTextRect* pOwner = m_frames[i]->m_owner;
        if (!pOwner || pOwner->GetChainNumber() != int(i))
            return FALSE;
        if (pOwner != pReader && !pOwner->IsWaitingForStory(this))
            return FALSE;
    }
    return pReader->GetChainNumber() < int(m_frameCount) &&
           m_frames[unsigned(pReader->GetChainNumber())]->m_owner == pReader;
}

BOOL CNewBlock::TakeUnplacedOwner(const CTextRect* pOwner)
{
    auto it = std::find(m_unplacedOwners.begin(), m_unplacedOwners.end(), pOwner);
    if (it == m_unplacedOwners.end())
        return FALSE;
    m_unplacedOwners.erase(it);
    return TRUE;
}

void CNewBlock::DeleteUnplacedOwners()
{
    // Moved out first: each frame deleted may ask again.
    std::vector<CTextRect*> owners = std::move(m_unplacedOwners);
    m_unplacedOwners.clear();
    for (CTextRect* pOwner : owners) {
        for (unsigned i = 0; i < m_frameCount; ++i)
            if (m_frames[i]->m_owner == pOwner)
                m_frames[i]->m_owner = nullptr;
        delete pOwner;
    }
}
