#pragma once
// CArborescenceDraw: a file-list or tree diagram: its branch records (the
// folder tree, in pre-order), its file items' names and texts, the hiding
// of their extensions and the graphic-text cells of its nodes.
#include "drawing/CComplexDraw.h"
#include "platform/afx/CString.h"

#include <vector>

class CFontCaract;
class CTTCell;

// One node of the folder tree as the folder dialog gives it.
struct SBranche {
    int m_nNumber = 0;  // own number, from 1
    int m_nParent = 0;  // the parent's number, 0 for none
    int m_nKind = 0;    // 1 the root folder, 2 a folder, 3 a file
    CString m_strName;
    SBranche& operator=(const SBranche& other);
};

class CArborescenceDraw : public CComplexDraw {
    DECLARE_DYNAMIC(CArborescenceDraw)

public:
    CArborescenceDraw() = default;

    BOOL IsTreeDiagram() override { return TRUE; }
    // Menu 688, 33370 checked while extensions are hidden.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;

    // A file item shown with its whole name, or without its extension
    // while extensions are hidden.
    void AddFileItem(const CString& name);
    int GetFileItemCount() const { return int(m_items.size()); }
    const CString& GetFileItemText(int index) const { return m_items.at(index).text; }
    BOOL HidesExtensions() const { return m_bHideExtensions; }
    void SetHideExtensions(BOOL bHide) { m_bHideExtensions = bHide; }
    // What the folder dialog gathers for it: 0 a tree diagram, 1 a file
    // list, 2 an audio list.
    virtual int GetMode() const { return 0; }
    // The object's content made again from its entries.
    virtual void Rebuild() {}
    // Toggles the flag and rewrites every file item's text.
    virtual void ToggleHideExtensions();

    // The name without its extension; a leading dot is not an extension.
    static CString WithoutExtension(const CString& name);

    // -- Branch records, in pre-order: the first is the root. --
    void SetBranches(const std::vector<SBranche>& branches) { m_branches = branches; }
    void AddBranch(const SBranche& branch) { m_branches.push_back(branch); }
    void ClearBranches() { m_branches.clear(); }
    const std::vector<SBranche>& GetBranches() const { return m_branches; }
    int GetCount() const { return int(m_branches.size()); }
    const SBranche& GetBranch(int index) const { return m_branches.at(size_t(index)); }
    // 0 for a record without a parent, else its parent's depth + 1; a
    // parent number that names no earlier record counts as none.
    int GetDepth(int index) const;
    // The greatest depth over the records; 0 without any.
    int GetMaxDepth() const;

    // -- Node cells: the diagram's graphic-text cells, in node order (the
    // root has none). --
    virtual CTTCell* GetNodeCell(int index);
    // Every node cell takes the format (mask bits: 1 bold, 2 face, 4
    // italic, 8 size, 16 underline); nothing with the root alone.
    void SetNodesCharFormat(const CFontCaract* pFont, double size, BOOL bold, BYTE italic, BYTE underline,
                            UINT mask);

private:
    struct FileItem {
        CString name;
        CString text;
    };
    CString TextOf(const CString& name) const;

    std::vector<FileItem> m_items;
    std::vector<SBranche> m_branches;
    BOOL m_bHideExtensions = FALSE;
};
