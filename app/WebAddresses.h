#pragma once
// The maker's web addresses, settings of the build (CMake cache entries
// PAVO_WEB_ADDRESS, PAVO_UPDATE_ADDRESS, PAVO_SUPPORT_ADDRESS). They are
// opened only as http or https URLs (platform/win/ShellOpen.h).
namespace WebAddresses {
const char* Maker();
const char* Update();
const char* Support();
// Whether an address is a real one to show: not empty and not on a domain
// kept for examples (example.org, .com, .net; .example, .invalid, .test,
// .localhost), the build's placeholder when no address was configured.
bool IsReal(const char* address);
} // namespace WebAddresses
