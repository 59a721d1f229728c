// Merge references of graphic text: a block named 0xB5, an optional line
// mode and "@" shows what its small template gives for the current record.
#include "graphictext/CTTBlock.h"

#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"

#include <cctype>

namespace {

// Index 0 reads the display entry in slot 20, index 3 the one in slot 23. A negative index gives
// empty text, so the -1 of MrgIndexAfter simply shows nothing.
CString MrgDisplay(const CMergeDataSource* pSource, int index)
{
    const int entry = 20 + index;
    if (!pSource || index < 0 || entry >= pSource->m_arrDisplay.GetSize())
        return CString();
    return pSource->m_arrDisplay[entry];
}

CString MrgFieldByName(const CMergeDataSource* pSource, const CString& name)
{
    return pSource ? pSource->GetFieldText(name) : CString();
}

// The number after "<<" up to ">>"; -1 when there is none.
int MrgIndexAfter(const CString& text)
{
    const int at = text.Find("<<");
    if (at < 0)
        return -1;
    int n = 0, digits = 0;
    // Nine digits at most keep the value inside an int. The scan ends at the first character that
    // is no digit, so "<<12>>" gives 12.
    for (int i = at + 2; i < text.GetLength() && std::isdigit(BYTE(text[i])) && digits < 9; ++i, ++digits)
        n = n * 10 + (text[i] - '0');
    return digits ? n : -1;
}

CString MrgQuoted(const CString& token)
{
    // The caller has seen the opening quote at 0. For "abc" in quotes the closing one is at 4 and
    // Mid(1, 3) gives abc; an unclosed token keeps everything after its opening quote.
    const int close = token.Find('"', 1);
    return close < 0 ? token.Mid(1) : token.Mid(1, close - 1);
}

// Records 1 to 26 are A to Z, then AA, AB and on.
CString MrgLetters(int record)
{
    CString letters;
    // There is no zero digit, hence the n - 1. Record 28 gives B from 27 % 26 = 1, then n = 27 /
    // 26 = 1 gives A in front: "AB". Record 0 gives empty text.
    for (int n = record; n > 0; n = (n - 1) / 26)
        letters.Insert(0, char('A' + (n - 1) % 26));
    return letters;
}

CString MrgNumber(int n)
{
    CString text;
    text.Format("%d", n);
    return text;
}

// Breaks the value at a space near 1/parts of its length.
int MrgBreakAt(const CString& text, int from, int parts)
{
    const CString part = text.Mid(from);
    const int p = part.Find(' ');
    if (p < 0)
        return -1;
    const int length = part.GetLength();
    // A first space at or past the share is taken as it is; otherwise the last space up to the
    // share wins. "one two three four" has 18 characters, so with 2 parts the limit is 9 and the
    // break falls on the space at 7, not at 3.
    if (p >= length / parts)
        return from + p;
    int last = -1;
    for (int i = 0; i < length / parts + 1 && i < length; ++i)
        if (part[i] == ' ')
            last = i;
    return last < 0 ? -1 : from + last;
}

} // namespace

CString CTTBlock::EvaluateMergeName(const CString& name, const CMergeDataSource* pSource)
{
    // What stands between the first "@" and a following "&" is the template. "<<" is looked for
    // first, then "#", then "+"; a template with none of them is one field name.
    const int at = name.Find('@');
    CString t = at < 0 ? name : name.Mid(at + 1);
    if (const int amp = t.Find('&'); amp >= 0)
        t = t.Left(amp);
    const int record = pSource ? pSource->m_nCurrent : 0;
    CString v;
    if (t.Find("<<") >= 0) {
        for (int plus; (plus = t.Find('+')) >= 0;) {
            const CString token = t.Left(plus);
            t = t.Mid(plus + 1);
            if (!token.IsEmpty() && token[0] == '"')
                v += MrgQuoted(token);
            else if (token.Find("<<") >= 0)
                v += MrgDisplay(pSource, MrgIndexAfter(token));
            else if (token.Find('#') >= 0)
                v += MrgNumber(record);
            else
                v += MrgFieldByName(pSource, token);
        }
        if (t.Find("<<") >= 0)
            v += MrgDisplay(pSource, MrgIndexAfter(t));
        if (const int star = t.Find('*'); star >= 0) {
            // Only the digits present count, at most three.
            int count = 0;
            for (int i = star + 1; i < t.GetLength() && i <= star + 3 && std::isdigit(BYTE(t[i])); ++i)
                count = count * 10 + (t[i] - '0');
            const int length = v.GetLength();
            int k = 0;
            // Finds the fewest extra copies that make the count: with 4 characters and a count of
            // 12, 5 and 10 fall short and 15 does not, so k is 2.
            while ((k + 1) * (length + 1) < count)
                ++k;
            const CString copy = v + " - ";
            for (int i = 0; i < k; ++i)
                v += copy;
        }
    } else if (const int hash = t.Find('#'); hash >= 0) {
        // A "#" at the very end has no next character; the zero then selects the plain number.
        const char next = hash + 1 < t.GetLength() ? t[hash + 1] : '\0';
        if (next == '/')
            v.Format("%d/%d", record, pSource ? pSource->m_nRecords : 0);
        else if (next == 'A')
            v = MrgLetters(record);
        else
            v = MrgNumber(record);
    } else if (t.Find('+') >= 0) {
        for (int plus; (plus = t.Find('+')) >= 0;) {
            const CString token = t.Left(plus);
            t = t.Mid(plus + 1);
            v += !token.IsEmpty() && token[0] == '"' ? MrgQuoted(token) : MrgFieldByName(pSource, token);
        }
    } else {
        v = MrgFieldByName(pSource, t);
    }

    if (v.IsEmpty())
        return v;
    const int parts = name.Find("L3@") >= 0 ? 3 : name.Find("L2@") >= 0 ? 2 : 1;
    if (parts == 1)
        return v;
    // The second break is looked for in the text without the first one. A break replaces a space,
    // so positions in both strings stay the same.
    const CString measured = v;
    const int p = MrgBreakAt(measured, 0, parts);
    if (p < 0)
        return v;
    v.SetAt(p, '\r');
    if (parts == 3) {
        // What follows the first break is about two thirds of the text, so halving it gives three
        // similar lines.
        const int q = MrgBreakAt(measured, p + 1, 2);
        if (q >= 0)
            v.SetAt(q, '\r');
    }
    return v;
}

void CTTBlock::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions)
{
    if (m_strName.IsEmpty() || BYTE(m_strName[0]) != kFieldMark) {
        // The fields take their values and become plain characters.
        CComplexDraw::ApplyMergeRecord(pSource, pOptions);
        // Code 15 stands for an embedded child. One call flattens all embedded blocks, so the
        // search ends at the first.
        for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
            if (GetCodeAt(pos) == 15) {
                FlattenEmbeddedBlocks();
                m_posCaret = FirstTextPos();
                Relayout();
                break;
            }
        return;
    }
    // SetText turns live updating on again when it is done. The bounds are taken first because
    // SetText measures the gradient point's relative place against them.
    m_bLiveUpdate = FALSE;
    RecalcBounds(0, 0, 0);
    // Data-source text is taken as it stands: "C:\new" keeps its backslash.
    SetText(EvaluateMergeName(m_strName, pSource), TRUE);
}

BOOL CTTBlock::UpdateFields()
{
    if (!m_strName.IsEmpty() && BYTE(m_strName[0]) == kFieldMark) {
        // Without a data source the text stays as it is.
        const CPage* pPage = GetPage();
        CMergeDataSource* pSource = pPage && pPage->m_pDocument ? pPage->m_pDocument->GetMergeSource() : nullptr;
        if (pSource)
            ApplyMergeRecord(pSource, nullptr);
        // Tells whether there is text besides the end marker, not whether the text changed.
        return GetChildCount() > 1;
    }
    const BOOL changed = CComplexDraw::UpdateFields();
    if (changed) {
        // A field's new value changes the place of what follows it.
        InvalidateInView(FALSE);
        // The block is invalidated on both sides of the layout, for the area the text leaves and
        // the area it takes.
        Relayout();
        InvalidateInView(FALSE);
    }
    return changed;
}
