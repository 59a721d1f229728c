#include "tables/CArborescenceTxt.h"

#include "drawing/CTransformator.h"
#include "text/layout/CBlock.h"

IMPLEMENT_SERIAL(CArborescenceTxt, CTextRect, VERSIONABLE_SCHEMA | 10)

namespace {

// The folder dialog's mark of its "Fichiers seuls" choice.
constexpr char kFilesOnlyMark = '?';

bool FileListMarked(const CString& name) { return !name.IsEmpty() && name[0] == kFilesOnlyMark; }

} // namespace

CArborescenceTxt::CArborescenceTxt()
{
    m_nMode = kFileList;
    m_nColumns = -1;
}

CArborescenceTxt::CArborescenceTxt(int x, int y, double zoom, int scrollX, int scrollY)
    : CTextRect(x, y, zoom, scrollX, scrollY)
{
    m_nMode = kFileList;
    m_nColumns = -1;
}

void CArborescenceTxt::WriteBranch(CString& out, int depth, int& index) const
{
    const int self = index++;
    const SBranche& entry = GetBranch(self);
    if (depth >= m_nLevel) {
        for (int t = depth - m_nLevel; t > 0; --t)
            out += '\t';
        CString name = entry.m_strName;
        // Only the root keeps the mark; it is never written then.
        if (self > 0 && FileListMarked(name))
            name = name.Mid(1);
        if (entry.m_nKind == 3 && HidesExtensions())
            name = WithoutExtension(name);
        // A name read from the disk may hold control codes: they would
        // break the paragraphs or forge fields.
        for (int i = 0; i < name.GetLength(); ++i)
            if (BYTE(name[i]) >= 32)
                out += name[i];
        if (self != GetCount() - 1)
            out += '\r';
    }
    while (index < GetCount() && GetBranch(index).m_nParent == entry.m_nNumber) {
        const SBranche& child = GetBranch(index);
        const int childDepth = FileListMarked(child.m_strName) ? (child.m_nKind == 3 ? 0 : -1) : depth + 1;
        WriteBranch(out, childDepth, index);
    }
}

CString CArborescenceTxt::MakeText() const
{
    CString text;
    if (GetCount() == 0)
        return text;
    int index = 0;
    WriteBranch(text, FileListMarked(GetBranch(0).m_strName) ? -1 : 0, index);
    // Records the walk did not reach (a list not in pre-order) are left out.
    return text;
}

void CArborescenceTxt::Rebuild()
{
    CNewBlock* story = GetBlock();
    if (!story || story->GetParagraphCount() == 0)
        return;
    const CString text = MakeText();
    for (int i = 0; i < text.GetLength(); ++i) {
        const BYTE ch = BYTE(text[i]);
        if (ch == '\r')
            story->SplitParagraph(FALSE);
        else
            story->InsertChar(ch, FALSE);
    }
    story->UpdateCaret();
    story->ReflowAll();
    SetEditState(0);
    const CBlock& frame = *story->m_frames[unsigned(GetChainNumber())];
    const int width = m_rect.Width(), height = m_rect.Height();
    const int textWidth = frame.GetContentWidth(FALSE), textHeight = frame.GetTextHeight();
    // An empty text leaves the frame as it is rather than flat.
    if (width <= 0 || height <= 0 || textWidth <= 0 || textHeight <= 0)
        return;
    Transform(COperation(kTransformScale, double(textWidth) / width * 1.01, m_rect.left, m_rect.top,
                         double(textHeight) / height),
              TRUE, TRUE, TRUE);
}

void CArborescenceTxt::ToggleHideExtensions()
{
    SetHideExtensions(!HidesExtensions());
    if (GetCount() > 0 && GetBlock())
        SetText(MakeText());
}

CDraw* CArborescenceTxt::Clone()
{
    auto* pCopy = new CArborescenceTxt;
    CloneFrameInto(pCopy);
    pCopy->m_nLevel = m_nLevel;
    return pCopy;
}
