/*
 * Holds a barcode's value and type, stores and loads them, and keeps its rectangle in step with
 * recorded transformations. EAN values live as digit values with the check digit last, while Code
 * 128 keeps its text and has the symbols encoded from it again on loading. A value arrives either
 * directly through SetValue or from the merge source, which UpdateFields looks up through the page
 * and document and passes to ApplyMergeRecord. The rectangle can be worked out again at any time
 * from the base rectangle and the transformation list.
 */
#include "tables/CBarCode.h"

#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTransfItem.h"
#include "drawing/CTransformator.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CBarCode, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// Digits without the check digit, so the element vector holds one more: 13 or 8. Code 128 would
// also get 7 here, so callers rule it out first.
int DigitCount(int type) { return type == CBarCode::kEan13 ? 12 : 7; }

// The field reference of a merge barcode's name: what follows the first
// '@', or the whole name.
CString FieldReference(const CString& name)
{
    const int at = name.Find('@');
    return at >= 0 ? name.Mid(at + 1) : name;
}

// The number between "<<" and ">>" as C's atoi reads it.
int ReferenceNumber(const CString& reference)
{
    // The caller has already found "<<". A reference "<<12>>" gives 12, and one with no leading
    // digits between the marks gives 0.
    const int open = reference.Find("<<");
    CString number = reference.Mid(open + 2);
    const int close = number.Find(">>");
    if (close >= 0)
        number = number.Left(close);
    return std::atoi(number.GetString());
}

// An empty text passes, so callers test the length as well.
bool AllDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

CBarCode::CBarCode() { m_nHandleMask = 1; }

void CBarCode::Create(const CRect& rect, int type)
{
    SetRect(rect);
    // Later transformations leave this rectangle alone; TransformGeometry starts from it.
    m_rcBase = rect;
    m_nRotation = 0;
    m_bShowNumber = 1;
    m_nType = type;
    m_elements.clear();
    if (type == kEan13 || type == kEan8) {
        // All zeros is already a consistent number, since its check digit is 0 too.
        m_elements.assign(size_t(DigitCount(type) + 1), 0);
        return;
    }
    m_strText.Empty();
    m_nSymbols = EncodeCode128(m_strText, m_elements, m_strReadable);
}

void CBarCode::SetValue(CString text, int type)
{
    // Emptied before encoding because a failed Code 128 encoding leaves the vector as it finds it;
    // old symbols would otherwise outlive their text.
    m_elements.clear();
    m_nType = type;
    if (type == kCode128) {
        m_strText = std::move(text);
        m_nSymbols = EncodeCode128(m_strText, m_elements, m_strReadable);
        return;
    }
    if (type != kEan13 && type != kEan8)
        return;
    // A text that is not the digits the type needs (a field-bound barcode's
    // previous text after a change of type) becomes zeros, drawn red.
    const int count = DigitCount(type);
    // A check digit supplied with the text is cut off here and computed afresh below.
    const CString digits = text.Left(count);
    m_elements.assign(size_t(count + 1), 0);
    if (digits.GetLength() == count && AllDigits(digits))
        for (int i = 0; i < count; ++i)
            m_elements[size_t(i)] = BYTE(digits[i] - '0');
    m_elements[size_t(count)] = BYTE(ComputeCheckDigit(m_elements.data(), type));
}

CString CBarCode::GetText() const
{
    if (m_nType == kCode128)
        return m_strText;
    // A newly constructed barcode is EAN-13 with no elements yet; the size test keeps the loop
    // below from reading past the end.
    if ((m_nType != kEan13 && m_nType != kEan8) || m_elements.size() < size_t(DigitCount(m_nType)))
        return CString();
    CString text;
    for (int i = 0; i < DigitCount(m_nType); ++i)
        text += char('0' + m_elements[size_t(i)]);
    return text;
}

// The weights 1 and 3 alternate so that the last digit before the check digit weighs 3 in both
// types, which is why the two loops start differently. For 123456789012 the sum is 26 + 3 * 22 =
// 92, giving 8; for the EAN-8 digits 1234567 it is 3 * 16 + 12 = 60, giving 0.
int CBarCode::ComputeCheckDigit(const BYTE* digits, int type)
{
    int sum = 0;
    if (type == kEan13) {
        for (int i = 0; i < 12; ++i)
            sum += digits[i] * (i % 2 ? 3 : 1);
    } else {
        for (int i = 0; i < 7; ++i)
            sum += digits[i] * (i % 2 ? 1 : 3);
    }
    return sum % 10 ? 10 - sum % 10 : 0;
}

void CBarCode::Serialize(CArchive& ar)
{
    CSimpleDraw::Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_nType);
        ar << LONG(m_rcBase.left) << LONG(m_rcBase.top) << LONG(m_rcBase.right) << LONG(m_rcBase.bottom);
        ar << LONG(m_bShowNumber);
        if (m_nType == kEan13 || m_nType == kEan8) {
            std::vector<BYTE> digits = m_elements;
            // Padding a copy gives the record its fixed 13 or 8 bytes, which loading counts on,
            // even when no value was set.
            digits.resize(size_t(DigitCount(m_nType) + 1), 0);
            ar.Write(digits.data(), UINT(digits.size()));
        } else {
            ar << m_strText;
        }
        ar << LONG(m_nRotation);
        return;
    }
    // Records older than the type field are EAN-13.
    LONG type = kEan13;
    if (GetFormatVersion() > 6)
        ar >> type;
    LONG l, t, r, b, show;
    ar >> l >> t >> r >> b >> show;
    // Tested before the type selects the branch and the byte count below.
    if (type < kEan13 || type > kEan8)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nType = int(type);
    m_rcBase = CRect(l, t, r, b);
    m_bShowNumber = int(show);
    m_elements.clear();
    m_strText.Empty();
    m_strReadable.Empty();
    m_nSymbols = 0;
    if (m_nType == kCode128) {
        ar >> m_strText;
        // The symbols are not in the record. A text that cannot be encoded does not stop the load;
        // it leaves a negative count.
        m_nSymbols = EncodeCode128(m_strText, m_elements, m_strReadable);
    } else {
        m_elements.assign(size_t(DigitCount(m_nType) + 1), 0);
        if (ar.Read(m_elements.data(), UINT(m_elements.size())) != UINT(m_elements.size()))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        // A digit above 9 would index past the pattern tables.
        for (BYTE digit : m_elements)
            if (digit > 9)
                AfxThrowArchiveException(CArchiveException::badIndex);
    }
    LONG rotation;
    ar >> rotation;
    if (rotation < 0 || rotation > 3)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_nRotation = int(rotation);
}

void CBarCode::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL)
{
    // A barcode turns only through its own rotation.
    if (op.m_kind == kTransformRotate || op.m_kind == kTransformReflect || op.m_kind == kTransformSlantX ||
        op.m_kind == kTransformSlantY)
        return;
    // New items go to the head, so the list runs from newest to oldest. The kinds turned away
    // above are never recorded here.
    if (bRecord)
        m_transforms.AddHead(
            new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c, op.m_kind, bAboutCentre));
    const CTransformator t(op);
    // Two opposite corners are enough because turning and slanting kinds have already returned, so
    // the sides stay parallel to the axes.
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    t.TransformPoints(corners, 2, bAboutCentre);
    SetRect(CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
}

void CBarCode::TransformGeometry(BOOL, BOOL)
{
    POINT corners[2] = {{m_rcBase.left, m_rcBase.top}, {m_rcBase.right, m_rcBase.bottom}};
    // The tail holds the oldest item. Order matters: doubling and then moving by 10 takes 5 to 20,
    // the reverse takes it to 30.
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        CTransformator t;
        t.SetFromParams(pItem->m_kind, pItem->m_a, pItem->m_center.x, pItem->m_center.y, pItem->m_b, 0.0);
        t.TransformPoints(corners, 2, pItem->m_bAboutCenter);
    }
    SetRect(CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
}

CDraw* CBarCode::Clone()
{
    auto* pCopy = new CBarCode;
    CopyTo(pCopy);
    // The list and the base rectangle must travel together, or TransformGeometry would give the
    // copy a different rectangle.
    pCopy->CopyTransforms(m_transforms);
    pCopy->m_rcBase = m_rcBase;
    pCopy->m_bShowNumber = m_bShowNumber;
    pCopy->m_elements = m_elements;
    if (m_nType != kEan13 && m_nType != kEan8) {
        pCopy->m_nSymbols = m_nSymbols;
        pCopy->m_strText = m_strText;
        pCopy->m_strReadable = m_strReadable;
    }
    pCopy->m_nRotation = m_nRotation;
    pCopy->m_nType = m_nType;
    return pCopy;
}

void CBarCode::GetTypeName(CString& name) { name.LoadString(IDS_BARCODE); }

int CBarCode::HasFields() { return !m_strName.IsEmpty() && BYTE(m_strName[0]) == kFieldMark ? 1 : 0; }

BOOL CBarCode::UpdateFields()
{
    if (!HasFields())
        return FALSE;
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    // With no page, document or source the call is still made with null, which replaces the value:
    // empty text for Code 128, zeros for EAN.
    ApplyMergeRecord(pDoc ? pDoc->GetMergeSource() : nullptr, nullptr);
    return TRUE;
}

void CBarCode::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*)
{
    if (!HasFields())
        return;
    const CString reference = FieldReference(m_strName);
    CString value;
    if (pSource && reference == "Code") {
        value = pSource->GetFieldText("Code");
    } else if (pSource && reference.Find("<<") >= 0) {
        // A number naming no field of the source gives no value.
        const int n = ReferenceNumber(reference);
        // Field n is read from entry 20 + n, so "<<3>>" reads entry 23. The array's own size is
        // tested too, as it may be shorter than the field count suggests.
        const int entry = 20 + n;
        if (n >= 0 && n < pSource->GetFieldCount() && entry < pSource->m_arrDisplay.GetSize())
            value = pSource->m_arrDisplay[entry];
    }
    if (m_nType == kCode128) {
        SetValue(value, kCode128);
        return;
    }
    if (m_nType != kEan13 && m_nType != kEan8)
        return;
    const int count = DigitCount(m_nType);
    // EAN-13 accepts 12 or 13 digits and EAN-8 accepts 7 or 8. The replacement zeros include a
    // check digit of 0, so they pass the comparison below.
    if ((value.GetLength() != count && value.GetLength() != count + 1) || !AllDigits(value))
        value = CString('0', count + 1);
    m_elements.assign(size_t(count + 1), 0);
    for (int i = 0; i < count; ++i)
        m_elements[size_t(i)] = BYTE(value[i] - '0');
    // As EAN-13, 1234567890128 is kept because its check digit is 8, while 1234567890127 ends as
    // thirteen zeros.
    const int check = ComputeCheckDigit(m_elements.data(), m_nType);
    // A stated check digit that is wrong makes the whole number zeros.
    if (value.GetLength() == count + 1 && value[count] - '0' != check)
        m_elements.assign(size_t(count + 1), 0);
    else
        m_elements[size_t(count)] = BYTE(check);
}

void CBarCode::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_BARCODE))
        return;
    const CPage* pPage = GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    if (pDoc && pDoc->HasMergeLink()) {
        // The new item is placed relative to the old one, so the old one can be deleted only
        // afterwards.
        menu.InsertItemBefore(ID_OBJECT_PROPERTIES_ALT, ID_INSERT_MERGE_FIELD, ObjectMenuText(IDS_LINK_TO_FIELD));
        menu.DeleteItem(ID_OBJECT_PROPERTIES_ALT);
    }
    TrackObjectMenu(menu, {100, 564, 620, 725, 555}, pWnd, point);
}
