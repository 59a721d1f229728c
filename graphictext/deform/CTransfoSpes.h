#pragma once
// Base of the deformations of graphic text (text on a curve, a circle, a
// cylinder, ...). A transformation-list element of kind 10 owns at most one.
//
// Parameters travel as a handle list: points in block coordinates, some
// entries carrying a flag word or a number scaled by 100000 instead.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

class CTTBlock;

// The archived type codes of the deformation classes; kTransfoSpesNone
// marks a block without one.
enum : DWORD {
    kTransfoSpesNone = 32843,
    kTransfoSpesCourbe = 32865,
    kTransfoSpesCercle = 32866,
    kTransfoSpesBezier = 32867,
    kTransfoSpesCylindre = 32868,
    kTransfoSpesLibre = 32869,
    kTransfoSpesPerspective = 32870,
    kTransfoSpesSphere = 32871,
    kTransfoSpesSpirale = 32872,
    kTransfoSpesCercle2 = 32873,
};

// The record generation this program writes (the page objects' schema).
constexpr int kTransfoSpesGeneration = 10;

// The last entry of a path's handle list.
constexpr int kHandleSentinel = 1000000000;

class CTransfoSpes : public CObject {
    DECLARE_DYNAMIC(CTransfoSpes)
public:
    BOOL IsProjected() const { return m_bProjected; }
    BOOL IsCurved() const { return m_bCurved; }
    BOOL IsVertical() const { return m_bVertical; }
    virtual BOOL IsEnvelope() const { return FALSE; }
    // Stores the text bounds, then Recalc.
    virtual void SetRect(int left, int top, int right, int bottom);
    CRect GetRect() const { return m_rcText; }
    virtual void SetDefaults() {}
    // Some kinds write the list back in its normalised form.
    virtual void SetHandles(POINT* /*handles*/) {}
    // Writes the handle list, returns its number of entries.
    virtual int GetHandles(POINT* /*out*/) const { return 0; }
    virtual BYTE GetPerspectiveSide() const { return 0; }
    virtual void SetPerspectiveSide(signed char /*side*/) {}
    // Maps the points in place: each is taken as p + (dx, dy) into the
    // deformation and given back minus (dx, dy). whole asks a path to map
    // every point on its own even when its letters are placed rigidly.
    virtual void MapPoints(POINT* /*points*/, int /*count*/, int /*dx*/, int /*dy*/, BOOL /*whole*/) {}
    // Whether a handle may go to (x, y): dragging 0 for a click that hit no
    // handle (TRUE grabs handle 0 there), 1 with the dragged index.
    virtual BOOL CanPlaceHandle(int /*x*/, int /*y*/, BOOL dragging, int /*index*/) { return dragging; }
    virtual DWORD GetTypeCode() const = 0;
    // The record; version is the generation when loading, 0 when storing.
    using CObject::Serialize;
    virtual void Serialize(CArchive& ar, int version) = 0;
    // Called before the owner's alignment changes to newAlignment, while the
    // owner still holds the old one.
    virtual void AdjustForAlignment(int /*newAlignment*/) {}
    // A new deformation of the same kind, owner, rectangle and handles, owned
    // by the caller; the offset is not copied.
    virtual CTransfoSpes* Clone() const = 0;
    void SetOffset(int x, int y) { m_ptOffset = CPoint(x, y); }
    CPoint GetOffset() const { return m_ptOffset; }
    virtual void Recalc() {}

    CTTBlock* GetOwner() const { return m_pOwner; }
    void SetOwner(CTTBlock* pOwner) { m_pOwner = pOwner; }

    // A new default deformation of the class that the type code names, or
    // null when the code names none (or that class is not linked).
    static CTransfoSpes* CreateFromTypeCode(DWORD code);

    // The family's rounding: v + 0.5 truncated toward zero; Trunc without
    // the half. Both saturate at the int range.
    static int Round(double v);
    static int Trunc(double v);

protected:
    explicit CTransfoSpes(CTTBlock* pOwner = nullptr) : m_pOwner(pOwner) {}

    // The base part of every record.
    void SerializeBase(CArchive& ar, int version);
    // Record fields: a FLOAT or DOUBLE that is not finite is the archive's
    // bad-format error.
    static float ReadFiniteFloat(CArchive& ar);
    // A value that the record holds as a FLOAT, held so in memory too, so
    // that a deformation read back is the one that was saved.
    static double AsStoredFloat(double v);
    static double ReadFiniteDouble(CArchive& ar);
    static DWORD ReadDword(CArchive& ar);
    static void WritePoint(CArchive& ar, CPoint pt);
    static CPoint ReadPoint(CArchive& ar);
    // The owner's character count and alignment; a deformation without an
    // owner counts one character, left-aligned.
    int OwnerCount() const;
    int OwnerAlignment() const;
    // How far the text's reference point moves when the owner's alignment
    // becomes newAlignment (0 for no move).
    int AlignmentShift(int newAlignment) const;
    // A handle list read into a new object of the same kind (the common clone).
    CTransfoSpes* CopyInto(CTransfoSpes* pCopy) const;

    CTTBlock* m_pOwner = nullptr; // not owned
    CRect m_rcText{0, 0, 0, 0};
    BOOL m_bProjected = TRUE;
    BOOL m_bCurved = TRUE;
    BOOL m_bVertical = FALSE;
    CPoint m_ptOffset{0, 0};
};

