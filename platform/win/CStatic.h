#pragma once
// The static control (text, frame or a self-drawn picture place).
#include "platform/win/CWnd.h"

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};
