#pragma once
// SANE, opened at the first look for a scanner.
#include "platform/win/LateLibrary.h"

#include <sane/sane.h>

struct SaneApi {
    PAVO_LATE_FUNCTION(sane_init);
    PAVO_LATE_FUNCTION(sane_exit);
    PAVO_LATE_FUNCTION(sane_get_devices);
    PAVO_LATE_FUNCTION(sane_open);
    PAVO_LATE_FUNCTION(sane_close);
    PAVO_LATE_FUNCTION(sane_cancel);
    PAVO_LATE_FUNCTION(sane_get_option_descriptor);
    PAVO_LATE_FUNCTION(sane_control_option);
    PAVO_LATE_FUNCTION(sane_get_parameters);
    PAVO_LATE_FUNCTION(sane_start);
    PAVO_LATE_FUNCTION(sane_read);
};

// Null when the library cannot be used; the user is told once, when tell
// is set.
const SaneApi* SaneLibrary(bool tell = true);
// The table, once SaneLibrary() has given it.
inline const SaneApi& Sane() { return *SaneLibrary(); }
