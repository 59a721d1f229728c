#include "platform/win/CStatic.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
