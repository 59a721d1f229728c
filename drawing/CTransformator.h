#pragma once
// Affine transformations of page objects: the request (COperation), the
// 2x2 matrix with centre and translation that carries it out
// (CTransformator), and the archived point of the composites' offset lists
// (COwnPoint). Angles are radians; coordinates are document units.
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"

// Kinds of transformation, as recorded in the transformation list.
enum : int {
    kTransformRotate = 1,
    kTransformSlantX = 2,
    kTransformSlantY = 3,
    kTransformScaleX = 4,
    kTransformScale = 6,
    kTransformReflect = 7,
    kTransformTranslate = 8,
    kTransformAxisScale = 9,
    kTransformDeform = 10,
};

// A transformation request: kind, three parameters and a centre. Never
// archived.
class COperation : public CObject {
public:
    COperation() = default;
    COperation(int kind, double a, int cx, int cy, double b = 0.0, double c = 0.0);
    COperation(const COperation& other);
    COperation& operator=(const COperation& other);

    void Set(int kind, double a, int cx, int cy, double b = 0.0, double c = 0.0);

    int m_kind = 0;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    CPoint m_center;
};

class CTransfItem;
// The operation that replays a recorded transformation.
COperation OperationOf(const CTransfItem& item);

class CTransformator : public CObject {
    DECLARE_SERIAL(CTransformator)
public:
    CTransformator() = default;
    // Rotations by multiples of a right angle get exact 0 and +-1.
    explicit CTransformator(const COperation& op);
    CTransformator(const CTransformator& other);
    CTransformator& operator=(const CTransformator& other);

    void Set(CTransformator other);
    // As the constructor, without rotation snapping; the slant-free flag is
    // only ever cleared.
    void SetFromParams(int kind, double a, int cx, int cy, double b, double c);
    // compose: the operation is applied after the current matrix.
    void SetFromOperation(const COperation& op, BOOL compose);
    // Keeps the translation.
    void SetIdentity();

    // p -> M(p - c) + c + t with aboutCentre, p -> Mp + t without.
    void TransformPoints(POINT* points, int count, BOOL aboutCentre) const;
    // The inverse about the same centre; a singular matrix gives its
    // adjugate.
    void Invert();
    // The other applied first, then this one, each about its centre; the
    // product is about the origin.
    CTransformator Multiply(const CTransformator& other) const;
    // The matrix alone: what turns directions and sizes.
    CTransformator Linear() const;
    // The matrices alone multiplied (the other first): the group
    // transformations that turn an object's directions and sizes.
    CTransformator LinearProduct(const CTransformator& other) const;

    // Compares the four coefficients only.
    BOOL operator!=(const CTransformator& other) const;

    void Serialize(CArchive& ar) override;

    BOOL m_bNoSlant = TRUE;
    CPoint m_center;
    CPoint m_translation;
    double m_m11 = 1.0;
    double m_m12 = 0.0;
    double m_m21 = 0.0;
    double m_m22 = 1.0;

private:
    void Build(int kind, double a, int cx, int cy, double b, double c, bool snapRotation);
};

// A point that lists of objects can hold and archive.
class COwnPoint : public CObject {
    DECLARE_SERIAL(COwnPoint)
public:
    COwnPoint() = default;
    COwnPoint(int x_, int y_) : x(x_), y(y_) {}

    void Serialize(CArchive& ar) override;

    LONG x = 0;
    LONG y = 0;
};
