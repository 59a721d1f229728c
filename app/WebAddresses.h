#pragma once
// The maker's web pages: machine-wide settings (section [Settings] of the
// machine profile), empty until an install names them. They are opened
// only as http or https URLs (platform/win/ShellOpen.h).
#include "platform/afx/CString.h"

#include <utility>
#include <vector>

namespace WebAddresses {

enum class Page { Maker, Update, Support };

// The page's key in the machine settings.
const char* Key(Page page);
// The page's address as the settings give it, trimmed; empty when none.
CString Address(Page page);
// Which setting to fill, in French, for a page without an address.
CString MissingMessage(Page page);
// The page opened in the browser with the query; without a web address
// the user is told which setting to fill, and nothing opens.
bool Open(Page page, const std::vector<std::pair<CString, CString>>& query);

} // namespace WebAddresses
