#pragma once
// CTTField: graphic text that shows one field of the current record of the
// document's data source. Embedded in a block it stands for one character
// (code 15); its own text is never edited in place.
#include "graphictext/CTTFixedText.h"

class CTTField : public CTTFixedText {
    DECLARE_SERIAL(CTTField)

public:
    explicit CTTField(int fieldIndex = -1) : m_nFieldIndex(fieldIndex) {}

    // The block part, then the field index (32-bit signed).
    void Serialize(CArchive& ar) override;
    void CopyTo(CDraw* pTarget) override;
    int GetTextKind() override { return 2; }
    int HasFields() override { return TRUE; }
    // The graphic-text menu without "Texte vertical"; inside a text also
    // without the deformation's change and the circle.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The value of the field for the current record, when the document has
    // a data source holding that field.
    BOOL UpdateFields() override;
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions) override;

    // The display value of field index in pSource; empty for an index the
    // source does not hold, -1 included.
    static CString ValueOf(const CMergeDataSource* pSource, int index);

    // The field's cell box inside its parent text, in a character's corner
    // order (bottom-left, top-left, top-right, bottom-right): the left
    // corners of its first character's cell box, the right ones of its last
    // child's moved by that child's offset. Kept in m_ptBox.
    const POINT* GetCharBox();

    int m_nFieldIndex; // 0-based, in the data source's fields
    POINT m_ptBox[4] = {};
};
