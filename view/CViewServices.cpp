/*
 * Keeps the single services pointer that the view's lookups go through, null until installed.
 */
#include "view/CViewServices.h"

namespace {
CViewServices* g_services = nullptr;
}

CViewServices* ViewServices() { return g_services; }

void SetViewServices(CViewServices* pServices) { g_services = pServices; }

CTavixView* GetActiveTavixView() { return g_services ? g_services->GetActiveTavixView() : nullptr; }
