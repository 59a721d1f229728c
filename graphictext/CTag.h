#pragma once
// CTag: a word-art object: its style record and index, creation by style
// index (composites re-create one for another keyboard language) and the
// initialisation from a text.
#include "drawing/CComplexDraw.h"

// What a word-art object was made with.
struct CTagStyleRecord {
    int values[3] = {0, 0, 0};
    CString fontName; // up to 255 characters
    BYTE charset = 0;
    COLORREF fill = 0, second = 0, line = 0, shadow = 0;
    int extra = 0;
};

class CTag : public CComplexDraw {
    DECLARE_DYNAMIC(CTag)

public:
    static constexpr int kStyleCount = 22;

    explicit CTag(int styleIndex = 0) : m_nStyleIndex(styleIndex) {}

    BOOL IsTag() override;
    int GetRequiredFormatLevel() override;

    // -- Operations that word-art objects add. --
    virtual int GetStyleIndex();
    // Builds the object from a text in a character set and font, with the
    // record's values.
    virtual void InitFromText(const CString& text, BYTE charset, const CString& font,
                              const CTagStyleRecord& record);

    // -- Not virtual. --
    void GetStyleRecord(CTagStyleRecord* pRecord) const { *pRecord = m_record; }
    const CString& GetText() const { return m_strText; }
    // The tag's text; TRUE when it is not empty.
    BOOL GetTagText(CString* pText) const;
    // Replaces the tag's text.
    void SetTagText(CString text);
    // A new object of the style's class; null for an index above 21.
    static CTag* CreateFromStyle(int styleIndex);

    CTagStyleRecord m_record;

protected:
    int m_nStyleIndex;
    CString m_strText;
};
