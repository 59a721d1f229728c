#pragma once
// CBarCode: a barcode on the page, EAN-13, EAN-8 or Code 128. It keeps the
// values to encode (EAN digits with their check digit, or the Code 128 text
// with the symbols the encoder made of it), whether the number is shown, a
// rotation by quarter turns and its rectangle before any recorded
// transformation. Drawing is in CBarCode_Draw.cpp, the Code 128 encoder in
// CBarCode_Code128.cpp.
#include "drawing/CDraw.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

#include <vector>

class CBarCode : public CSimpleDraw {
    DECLARE_SERIAL(CBarCode)

public:
    enum Type { kEan13 = 0, kCode128 = 1, kEan8 = 2 };
    // Start, data symbols, check and stop: at most 1024 symbols a text.
    static constexpr int kMaxSymbols = 1024;

    CBarCode();

    // -- Overrides, in slot order. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    // Rotations, reflections and slants leave a barcode as it is; scalings
    // and moves apply to its rectangle.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    void GetTypeName(CString& name) override;
    // The rectangle rebuilt from the base rectangle and the recorded
    // transformations, oldest first.
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    BOOL IsBarCode() override { return TRUE; }
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL CanInsertField() override { return TRUE; }
    int HasFields() override;
    BOOL UpdateFields() override;
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions) override;

    // -- Its own operations. --
    // A new barcode of the type in the rectangle: zero digits for EAN, the
    // empty text for Code 128; the number shown, no rotation.
    void Create(const CRect& rect, int type);
    // Replaces the value and the type. EAN takes the first 12 (EAN-13) or 7
    // (EAN-8) characters as digits and adds the check digit; a text too
    // short or holding another character gives all zeros. Code 128 encodes
    // the text. Any other type leaves no value.
    void SetValue(CString text, int type);
    // The value as text: the EAN digits without the check digit, or the
    // Code 128 text.
    CString GetText() const;
    // The modulo-10 check digit of the first 12 (EAN-13, type 0) or 7 (any
    // other type) digit values.
    static int ComputeCheckDigit(const BYTE* digits, int type);
    // The Code 128 symbols of a text (start, data, check, stop) and its
    // readable text. On success the symbols are replaced and their count
    // (at least 3) answered; on failure, minus one more than the number of
    // data symbols encoded, the symbols untouched and the readable text
    // holding what was encoded before the failing place.
    static int EncodeCode128(CString text, std::vector<BYTE>& symbols, CString& readable);
    // The bar and space widths of a symbol, in modules, from the left: six
    // digits, seven for the stop (106).
    static const char* Code128Widths(int value);

    int GetType() const { return m_nType; }
    // The EAN digits with the check digit last, or the Code 128 symbols;
    // empty when a Code 128 text could not be encoded.
    const std::vector<BYTE>& GetElements() const { return m_elements; }
    const CString& GetReadableText() const { return m_strReadable; }
    int GetSymbolCount() const { return m_nSymbols; }
    const CRect& GetBaseRect() const { return m_rcBase; }

    int m_bShowNumber = 1;
    int m_nRotation = 0; // 0 to 3: 0, 90, 180, 270 degrees counter-clockwise

private:
    std::vector<BYTE> m_elements;
    CString m_strText;     // Code 128: the text with its escapes
    CString m_strReadable; // Code 128: the text under the bars
    int m_nSymbols = 0;    // Code 128: negative when the text is not encodable
    CRect m_rcBase;
    int m_nType = kEan13;
};
