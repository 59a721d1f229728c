#pragma once
// The shadow and extrusion parameters that every page object carries.
#include "platform/afx/CObject.h"

class CExtrusionParams : public CObject {
public:
    CExtrusionParams() = default;
    CExtrusionParams(double dx_, double dy_, double scale_, int fixedPoint_, int type_)
        : dx(dx_), dy(dy_), scale(scale_), fixedPoint(fixedPoint_), type(type_)
    {
    }
    // Field by field: Set takes its record by value, so it cannot serve the
    // copy constructor.
    CExtrusionParams(const CExtrusionParams& other)
        : CObject(), dx(other.dx), dy(other.dy), scale(other.scale), fixedPoint(other.fixedPoint),
          type(other.type)
    {
    }
    CExtrusionParams& operator=(const CExtrusionParams& other)
    {
        Set(other);
        return *this;
    }

    void Set(CExtrusionParams other)
    {
        dx = other.dx;
        dy = other.dy;
        scale = other.scale;
        fixedPoint = other.fixedPoint;
        type = other.type;
    }

    double dx = 0.0;    // offset, or the slant angle of an oblique shadow
    double dy = 0.0;
    double scale = 1.0; // of the moved outline
    int fixedPoint = 4; // 0-8 on the 3 x 3 grid of the bounds; 4 the centre
    int type = 1;       // -1 none; page objects start at -1
};
