#pragma once
// BrowseForFolder: the window system's folder dialog, titled by a string id
// (0 for none), starting at `path`. On a choice `path` holds the folder,
// ending with "/"; when the user cancels it comes back empty.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CWnd;

void BrowseForFolder(CString& path, CWnd* pOwner, UINT nTitleId);
