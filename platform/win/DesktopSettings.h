#pragma once
// The desktop's own settings as its settings daemon publishes them on the
// X server (the XSETTINGS convention: the owner of "_XSETTINGS_S<screen>"
// holds them in its "_XSETTINGS_SETTINGS" property). Qt 6.4 reads none of
// them for the caret, so a user who turned the caret's blinking off would
// otherwise still see it blink here.
#include <QByteArray>

#include <optional>

// The integer setting `name` in a raw _XSETTINGS_SETTINGS property; nothing
// when absent, of another type, or when the data is cut short.
std::optional<int> XSettingsInteger(const QByteArray& property, const char* name);

// The integer setting `name` of the running desktop (nothing without an X
// server, a settings daemon or the setting). Read once per process.
std::optional<int> DesktopIntegerSetting(const char* name);
