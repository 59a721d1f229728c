#pragma once
// Resource ids of the controls library: its dialog templates, their
// controls, its strings and its private message.
#include "platform/win/WinTypes.h"

constexpr UINT IDD_MONTHCAL = 139;         // the month calendar pop-up
constexpr UINT IDD_PREVIEW_TEMPLATE = 140; // the preview column of the file dialogs

constexpr int IDC_MONTHCALENDAR1 = 18500;
constexpr int IDC_PREVIEW = 18501; // "&Preview"
constexpr int IDC_IMAGE = 18502;   // the picture static
constexpr int IDC_INFO = 18503;    // "&Info", always hidden
constexpr int IDC_STC32 = 1119;    // the standard controls' place

constexpr UINT IDS_PICTURE_FILTER = 18001; // "All images|*.emf;*.wmf;..."
constexpr UINT IDS_SELECT_PICTURE = 18002; // "Select a Picture"

// To the notify window of an integer edit: its value may have changed.
constexpr UINT WM_INTEDIT_CHANGED = WM_USER + 260; // 1284
