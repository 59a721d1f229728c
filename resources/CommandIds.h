#pragma once
// Command ids shared by the menus, tool bars and the windows that handle them.
#include "platform/afx/AfxTypes.h"

// File and application.
constexpr UINT ID_FILE_NEW_ON_PAPER = 33285, ID_FILE_NEW_FROM_TEMPLATE = 33334, ID_FILE_OPEN_COMPATIBLE = 33300;
constexpr UINT ID_CLOSE_ALL = 33002, ID_PREFERENCES = 32773, ID_PRINTER_CALIBRATION = 32800;
constexpr UINT ID_WEB_UPDATE = 746, ID_WEB_SUPPORT = 747;
constexpr UINT ID_FULL_SCREEN = 33249;

// Editing modes.
constexpr UINT ID_MODE_SELECTION = 51191;
