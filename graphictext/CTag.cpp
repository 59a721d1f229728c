/*
 * Holds a word-art object's text, style index and style record, and creates objects for style
 * indexes 0 to 21.
 */
#include "graphictext/CTag.h"

IMPLEMENT_DYNAMIC(CTag, CComplexDraw)

BOOL CTag::IsTag() { return TRUE; }
int CTag::GetRequiredFormatLevel() { return 9; }
int CTag::GetStyleIndex() { return m_nStyleIndex; }

void CTag::InitFromText(const CString& text, BYTE charset, const CString& font,
                        const CTagStyleRecord& record)
{
    m_strText = text;
    m_record = record;
    // Set after the record is copied, so the charset and font arguments win over the record's own.
    m_record.charset = charset;
    m_record.fontName = font;
}

BOOL CTag::GetTagText(CString* pText) const
{
    *pText = m_strText;
    return !m_strText.IsEmpty();
}

void CTag::SetTagText(CString text) { m_strText = std::move(text); }

CTag* CTag::CreateFromStyle(int styleIndex)
{
    if (styleIndex < 0 || styleIndex >= kStyleCount)
        return nullptr;
    return new CTag(styleIndex);
}
