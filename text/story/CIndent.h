#pragma once
// CIndent: the label object of a paragraph (plain, bullet or number); a
// paragraph owns exactly one, through a std::unique_ptr, so the destructor
// is virtual. CNormalIndent is the plain label: no bullet, no number,
// nothing stored. The bullet and number labels are in text/labels/.
#include "text/story/CCharAttr.h"

#include <memory>

class CArchive;
class CDC;

class CIndent {
public:
    enum Kind : int { kNormal = 0, kBullet = 1, kNumber = 2 };

    virtual ~CIndent() = default;
    virtual int GetKind() const = 0;
    // The label's own dialog; 1 when accepted, else 2.
    virtual int Edit() { return 2; }
    virtual std::unique_ptr<CIndent> Clone() const = 0;
    // The fields after the kind (the owner reads and writes the kind).
    virtual void Load(CArchive& /*ar*/, int /*schema*/) {}
    virtual void Store(CArchive& /*ar*/) const {}
    // Draws the label of a paragraph's first line: x0, y0 the frame's
    // origin, origin the page origin to subtract, baseline from the line's
    // top, firstCellX the x of the line's first cell.
    virtual void Draw(int /*x0*/, int /*y0*/, CDC* /*pDC*/, double /*zoom*/, int /*originX*/, int /*originY*/,
                      int /*baseline*/, int /*firstCellX*/, BOOL /*ownColour*/) const
    {
    }
    // Measures the label for a paragraph whose first run has textFont.
    virtual void Measure(const LOGFONT& /*textFont*/) {}
    virtual int GetLabelIndent() const { return m_labelIndent; }
    COLORREF GetColor() const { return m_charAttr.m_color; }
    CCharAttr* GetCharAttr() { return &m_charAttr; }
    const CCharAttr* GetCharAttr() const { return &m_charAttr; }
    virtual int GetLabelWidth() const { return 0; }
    // Where layout puts the label, relative to the line's first cell.
    virtual void SetLabelOffset(int /*offset*/) {}
    void SetColor(COLORREF color) { m_charAttr.m_color = color; }
    virtual void StoreAsDefaults() {}

    // A new label of a stored kind; a kind outside 0-2 is a damaged record.
    static std::unique_ptr<CIndent> CreateOfKind(CArchive& ar, int kind);

    CCharAttr m_charAttr;
    int m_labelIndent = 0;
};

class CNormalIndent : public CIndent {
public:
    int GetKind() const override { return kNormal; }
    std::unique_ptr<CIndent> Clone() const override { return std::make_unique<CNormalIndent>(); }
};
