#pragma once
// The tree picture of a tree diagram: one 40-pixel row a node below the
// root (which is not drawn), its icon at 40 pixels a level, and an
// L-shaped connector from each parent's icon to each of its children below
// the first level.
#include "platform/afx/CString.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <vector>

class CArborescenceDraw;
class CDC;

// How the picture gets its icons, drawn at 32 x 32 with their top-left
// corner at (x, y).
class CTreeIconSource {
public:
    virtual ~CTreeIconSource() = default;
    // The icon of a plain file of that name (not read from the disk).
    virtual void DrawFileIcon(CDC* pDC, int x, int y, const CString& name) = 0;
    virtual void DrawFolderIcon(CDC* pDC, int x, int y) = 0;
};

// The desktop theme's icons; a file type without one shows the program's
// generic file icon, and folders the theme's folder icon or, without one, the
// program's generic folder icon.
CTreeIconSource& DesktopTreeIcons();

class CBranche {
public:
    CBranche() = default;
    virtual ~CBranche() = default;
    void Set(CString name, CBranche* pParent, int kind, CString extension);

    CString m_strName;      // without the extension while extensions are hidden
    CString m_strExtension; // the text after the last dot, hidden; else empty
    CBranche* m_pParent = nullptr;
    int m_nKind = 0; // 3 a file, else a folder
};

class CArborescence {
public:
    static constexpr int kRow = 40, kIcon = 32;

    explicit CArborescence(BOOL bHideExtensions, CTreeIconSource* pIcons = nullptr);
    virtual ~CArborescence() = default;

    // Node records from the diagram's branch records, then the width;
    // FALSE without records.
    BOOL Build(const CArborescenceDraw& diagram);
    void MeasureWidth();
    // The subtree of record index; index ends behind it.
    void MeasureBranch(int x, int& index);
    // Draws the subtree of record index, y moving below it and index
    // behind it.
    BOOL DrawBranch(CDC* pDC, int x, int& y, int& index);
    // White, m_nWidth x 40 per node below the root; null when that is
    // empty or the picture cannot be made.
    QImage RenderPicture();

    std::vector<CBranche> m_pBranches;
    int m_nBranches = 0;
    int m_nWidth = 0;
    BOOL m_bHideExtensions;

private:
    CTreeIconSource* m_pIcons;
};

// The picture the diagram's layout shows: a copy of the tree picture in
// one column (the only layout the diagram asks for).
QImage ArrangeTreePicture(int areaWidth, int areaHeight, const QImage& picture, int branches, int& columns);
