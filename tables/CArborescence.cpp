/*
 * Turns a diagram's flat branch records into an image of a file tree. Build copies the records
 * into nodes linked by parent pointers and measures the width; RenderPicture then sizes the bitmap
 * and lets DrawBranch fill it, so Build has to run first. Measuring and drawing walk the records
 * alike: one index moves forward through a parent-before-child list, and a subtree ends at the
 * first record whose parent is another node. Icons come from a replaceable source, by default the
 * desktop theme.
 */
#include "tables/CArborescence.h"

#include "platform/gdi/CDC.h"
#include "platform/win/ShellIcons.h"
#include "tables/CArborescenceDraw.h"

#include <QPainter>

namespace {

// Pixel limit of a tree picture: a list of some 10000 files.
constexpr qint64 kTreeMaxPixels = 64LL * 1024 * 1024;

class DesktopIcons : public CTreeIconSource {
public:
    void DrawFileIcon(CDC* pDC, int x, int y, const CString& name) override
    {
        QIcon icon = ThemeFileIcon(name.ToQString());
        if (icon.isNull())
            icon = QIcon(QStringLiteral(":/pavonel/generic-file.svg"));
        Draw(pDC, x, y, icon);
    }
    void DrawFolderIcon(CDC* pDC, int x, int y) override
    {
        // The theme is asked for the folder icon once, as it is the same for each folder, while
        // file icons depend on the name.
        if (!m_bFolderLooked) {
            m_folder = ThemeFolderIcon();
            if (m_folder.isNull())
                m_folder = QIcon(QStringLiteral(":/pavonel/generic-folder.svg"));
            m_bFolderLooked = true;
        }
        Draw(pDC, x, y, m_folder);
    }

private:
    static void Draw(CDC* pDC, int x, int y, const QIcon& icon)
    {
        const QImage image = icon.pixmap(CArborescence::kIcon, CArborescence::kIcon).toImage();
        if (!image.isNull())
            pDC->DrawImage(x, y, CArborescence::kIcon, CArborescence::kIcon, image, image.rect());
    }
    QIcon m_folder;
    bool m_bFolderLooked = false;
};

} // namespace

CTreeIconSource& DesktopTreeIcons()
{
    // Built on first use and kept until the program ends, so trees may hold its address without
    // owning it.
    static DesktopIcons icons;
    return icons;
}

void CBranche::Set(CString name, CBranche* pParent, int kind, CString extension)
{
    m_strName = name;
    m_pParent = pParent;
    m_nKind = kind;
    m_strExtension = extension;
}

CArborescence::CArborescence(BOOL bHideExtensions, CTreeIconSource* pIcons)
    : m_bHideExtensions(bHideExtensions), m_pIcons(pIcons ? pIcons : &DesktopTreeIcons())
{
}

BOOL CArborescence::Build(const CArborescenceDraw& diagram)
{
    m_nBranches = diagram.GetCount();
    // Sized in full before the loop takes element addresses; growing the vector later would leave
    // the parent pointers dangling.
    m_pBranches.assign(size_t(m_nBranches), CBranche());
    for (int i = 0; i < m_nBranches; ++i) {
        const SBranche& b = diagram.GetBranch(i);
        // Parents come first in the records; any other number is none.
        const int parent = b.m_nParent - 1;
        CBranche* pParent = parent >= 0 && parent < i ? &m_pBranches[size_t(parent)] : nullptr;
        CString name = b.m_strName, extension;
        // Only files are cut, and at the last dot: "a.tar.gz" becomes "a.tar" with extension "gz",
        // while a folder "v1.2" keeps its name.
        const int dot = name.ReverseFind('.');
        if (m_bHideExtensions && b.m_nKind == 3 && dot >= 0) {
            extension = name.Mid(dot + 1);
            name = name.Left(dot);
        }
        m_pBranches[size_t(i)].Set(name, pParent, b.m_nKind, extension);
    }
    MeasureWidth();
    return m_nBranches > 0;
}

void CArborescence::MeasureWidth()
{
    m_nWidth = 0;
    int index = 0;
    if (m_nBranches > 0)
        MeasureBranch(0, index);
}

// The width is the deepest level times 40: root, folder, file gives x = 0, 40, 80. Each call
// advances index by at least one, so the walk ends.
void CArborescence::MeasureBranch(int x, int& index)
{
    const int s = index;
    if (m_pBranches[size_t(s)].m_pParent) {
        x += kRow;
        m_nWidth = std::max(m_nWidth, x);
    }
    index = s + 1;
    while (index < m_nBranches && m_pBranches[size_t(index)].m_pParent == &m_pBranches[size_t(s)])
        MeasureBranch(x, index);
}

BOOL CArborescence::DrawBranch(CDC* pDC, int x, int& y, int& index)
{
    const int s = index, x0 = x, y0 = y;
    const CBranche& branch = m_pBranches[size_t(s)];
    if (branch.m_pParent) {
        if (branch.m_nKind == 3) {
            // Hidden extensions are put back to find the type; a name
            // without one is looked up with its dot.
            const CString name = m_bHideExtensions ? branch.m_strName + "." + branch.m_strExtension : branch.m_strName;
            m_pIcons->DrawFileIcon(pDC, x, y, name);
        } else {
            m_pIcons->DrawFolderIcon(pDC, x, y);
        }
        x += kRow;
        y += kRow;
    }
    index = s + 1;
    while (index < m_nBranches && m_pBranches[size_t(index)].m_pParent == &branch) {
        if (branch.m_pParent) {
            // Each record since s took one row, so index - s rows separate this child from its
            // parent: with s = 1 and index = 4, the line turns at y0 + 136, the middle of the
            // child's icon. It must be worked out before the recursion moves index.
            const int row = y0 + kRow * (index - s) + kIcon / 2;
            pDC->MoveTo(x0 + kIcon / 2, y0 + kIcon);
            pDC->LineTo(x0 + kIcon / 2, row);
            pDC->LineTo(x0 + kRow, row);
        }
        if (!DrawBranch(pDC, x, y, index))
            return FALSE;
    }
    return TRUE;
}

QImage CArborescence::RenderPicture()
{
    // The undrawn root takes no row, so a root alone gives height 0 and a null picture. The 64-bit
    // product cannot wrap before the limit check; at 160 pixels wide, 10485 rows still pass.
    const qint64 height = qint64(kRow) * (m_nBranches - 1);
    if (m_nWidth <= 0 || height <= 0 || qint64(m_nWidth) * height > kTreeMaxPixels)
        return QImage();
    QImage picture(m_nWidth, int(height), QImage::Format_RGB32);
    if (picture.isNull())
        return QImage();
    picture.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&picture);
    int x = 0, y = 0, index = 0;
    const BOOL drawn = DrawBranch(&dc, x, y, index);
    dc.AttachImage(nullptr);
    // A 24-bit picture, as the diagram keeps it.
    return drawn ? picture.convertToFormat(QImage::Format_RGB888) : QImage();
}

QImage ArrangeTreePicture(int, int, const QImage& picture, int, int& columns)
{
    columns = 1;
    return picture.copy();
}
