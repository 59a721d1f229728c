/*
 * Records each strip's address from construction to destruction, so IsAlive can look a pointer up
 * without dereferencing a strip that may be gone.
 */
#include "document/CPageTabsLink.h"

#include <unordered_set>

namespace {

std::unordered_set<const CPageTabsLink*>& LiveStrips()
{
    static std::unordered_set<const CPageTabsLink*> strips;
    return strips;
}

} // namespace

CPageTabsLink::CPageTabsLink() { LiveStrips().insert(this); }

CPageTabsLink::~CPageTabsLink() { LiveStrips().erase(this); }

bool CPageTabsLink::IsAlive(const CPageTabsLink* pTabs) { return pTabs && LiveStrips().count(pTabs) > 0; }
