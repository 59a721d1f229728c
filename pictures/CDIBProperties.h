#pragma once
// The four colour adjustments of a picture, 0 meaning no change; stored by
// their picture, not by themselves.
#include "platform/afx/CObject.h"

class CDIBProperties : public CObject {
public:
    CDIBProperties() = default;
    CDIBProperties(const CDIBProperties& o) : CObject() { *this = o; }
    CDIBProperties& operator=(const CDIBProperties& o)
    {
        Set(o.m_nBrightness, o.m_nContrast, o.m_nSaturation, o.m_nHue);
        return *this;
    }
    void Set(int brightness, int contrast, int saturation, int hue)
    {
        m_nBrightness = brightness;
        m_nContrast = contrast;
        m_nSaturation = saturation;
        m_nHue = hue;
    }
    bool IsIdentity() const { return !m_nBrightness && !m_nContrast && !m_nSaturation && !m_nHue; }

    int m_nBrightness = 0; // "Luminosité"
    int m_nContrast = 0;   // "Contraste"
    int m_nSaturation = 0; // "Saturation"
    int m_nHue = 0;        // "Teinte"
};
