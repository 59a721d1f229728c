#pragma once
// SANE, opened at the first look for a scanner.
#include "platform/win/LateLibrary.h"

#include <sane/sane.h>

#define PAVO_SANE_FUNCTIONS(F) \
    F(sane_init) F(sane_exit) F(sane_get_devices) F(sane_open) F(sane_close) F(sane_cancel) \
    F(sane_get_option_descriptor) F(sane_control_option) F(sane_get_parameters) F(sane_start) F(sane_read)

struct SaneApi {
    PAVO_SANE_FUNCTIONS(PAVO_LATE_MEMBER)
};

// Null when the library cannot be used; the user is told once, when tell
// is set.
const SaneApi* SaneLibrary(bool tell = true);
// The table, once SaneLibrary() has given it.
inline const SaneApi& Sane() { return *SaneLibrary(); }
