#pragma once
// CArborescenceDraw: a file-list or tree diagram: its file items' names
// and texts and the hiding of their extensions.
#include "drawing/CComplexDraw.h"
#include "platform/afx/CString.h"

#include <vector>

class CArborescenceDraw : public CComplexDraw {
    DECLARE_DYNAMIC(CArborescenceDraw)

public:
    CArborescenceDraw() = default;

    BOOL IsTreeDiagram() override { return TRUE; }

    // A file item shown with its whole name, or without its extension
    // while extensions are hidden.
    void AddFileItem(const CString& name);
    int GetFileItemCount() const { return int(m_items.size()); }
    const CString& GetFileItemText(int index) const { return m_items.at(index).text; }
    BOOL HidesExtensions() const { return m_bHideExtensions; }
    // Toggles the flag and rewrites every file item's text.
    void ToggleHideExtensions();

    // The name without its extension; a leading dot is not an extension.
    static CString WithoutExtension(const CString& name);

private:
    struct FileItem {
        CString name;
        CString text;
    };
    CString TextOf(const CString& name) const;

    std::vector<FileItem> m_items;
    BOOL m_bHideExtensions = FALSE;
};
