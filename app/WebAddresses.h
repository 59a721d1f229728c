#pragma once
// The maker's web addresses, settings of the build (CMake cache entries
// PAVO_WEB_ADDRESS, PAVO_UPDATE_ADDRESS, PAVO_SUPPORT_ADDRESS). They are
// opened only as http or https URLs (platform/win/ShellOpen.h).
namespace WebAddresses {
const char* Maker();
const char* Update();
const char* Support();
} // namespace WebAddresses
