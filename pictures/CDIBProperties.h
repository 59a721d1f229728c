#pragma once
// The four colour adjustments of a picture.
#include "platform/afx/CObject.h"

class CDIBProperties : public CObject {
public:
    CDIBProperties() = default;

    int m_brightness = 0;
    int m_contrast = 0;
    int m_saturation = 0;
    int m_hue = 0;
};
