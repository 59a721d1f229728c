#pragma once
// The static control (text, frame, icon or a self-drawn picture place).
#include "platform/win/CWnd.h"

// The system's message icons, for LoadIcon(nullptr, ...).
constexpr UINT IDI_HAND = 32513;
constexpr UINT IDI_QUESTION = 32514;
constexpr UINT IDI_EXCLAMATION = 32515;
constexpr UINT IDI_ASTERISK = 32516;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // Shows the icon in place of the text; answers the previous one.
    HICON SetIcon(HICON hIcon);

private:
    HICON m_hIcon = nullptr;
};

// One of the system's message icons (hInstance null), null otherwise.
HICON LoadIcon(HINSTANCE hInstance, UINT nIconName);
