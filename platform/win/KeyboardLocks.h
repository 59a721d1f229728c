#pragma once
// The lock keys (caps, num, scroll) as the display server reports them.
// The X server tells them through its keyboard extension; other platforms
// (Wayland, offscreen) cannot, and every lock then reads as unknown.
#include "platform/win/WinTypes.h"

#include <functional>
#include <optional>

// VK_CAPITAL, VK_NUMLOCK or VK_SCROLL: whether the lock is on; nothing
// when the platform cannot tell or for another key.
std::optional<bool> KeyboardLockState(UINT nVirtKey);
// Replaces the display server as the source of lock states (tests); an
// empty function restores it.
void SetKeyboardLockSource(std::function<std::optional<bool>(UINT nVirtKey)> source);
