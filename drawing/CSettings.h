#pragma once
// The style record of a page object: line, fill, colours, opacities, raster
// operation, gradient point and an optional texture picture, which the
// record owns.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

struct struct_LEAD_Bitmap;

// Fill kinds.
enum : int {
    kFillHatch = 1,
    kFillSolid = 2,
    kFillGradient = 7,
    kFillRays = 8,
    kFillTexture = 9,
};

class CSettings : public CObject {
    DECLARE_SERIAL(CSettings)
public:
    CSettings() = default;
    // Copies deep-copy the texture.
    CSettings(const CSettings& other);
    CSettings(CSettings&& other) noexcept;
    CSettings& operator=(CSettings other);
    ~CSettings() override;

    // Compares line join up to raster operation; gradient point and texture
    // are not compared.
    BOOL operator!=(const CSettings& other) const;
    BOOL operator==(const CSettings& other) const { return !(*this != other); }

    // This record holds new values; it becomes the other record with only
    // the attributes of the group kept from the new values (group 0: takes
    // just the other's gradient point).
    void MergeGroup(CSettings other, int group);

    // version: the owner's format version when loading, ignored when storing.
    void Serialize(CArchive& ar, int version);
    void Serialize(CArchive& ar) override { Serialize(ar, 0); }
    // Old fill kinds 4, 5 and 6 (before version 6) as the gradients they became.
    static void ConvertOldFill(int& kind, int& style);

    int m_lineJoin = 0;  // 0 mitre, 1 round, 2 bevel
    int m_lineCap = 0;   // 0 flat, 1 square, 2 round
    int m_endArrow = 0;  // 0 none, 6-10 the heads at the end
    int m_startArrow = 0; // 0 none, 1-5 the heads at the start
    int m_dashStyle = 0; // 5 no outline, 6 relief
    int m_lineWidth = 0; // 1/100 mm
    COLORREF m_fillColor = 0x02000000;
    COLORREF m_secondColor = 0x02000000;
    COLORREF m_lineColor = 0x02000000;
    COLORREF m_shadowColor = 0;
    int m_fillOpacity = 255;
    int m_secondOpacity = 255;
    int m_fillKind = kFillSolid;
    int m_fillStyle = 0;     // variant of the fill kind
    int m_lineWidthPt = 0;   // line width / 35.71, truncated
    int m_fillParam = 100;   // passed to the gradient fill
    int m_rop = 13;          // binary raster operation; 13 copies the pen
    CPoint m_gradientPoint;  // in the object's coordinates
    struct_LEAD_Bitmap* m_pTexture = nullptr; // owned; fill kind 9
    // Takes pTexture (made with new) as the texture, freeing the former one.
    void TakeTexture(struct_LEAD_Bitmap* pTexture);

private:
    void CopyFields(const CSettings& other);
    void CopyTextureFrom(const CSettings& other);
    void FreeTexture();
    void WriteTexture(CArchive& ar) const;
    void ReadTexture(CArchive& ar);
};
