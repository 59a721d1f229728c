#pragma once
// CArborescenceCpx: the tree diagram on the page: the tree picture as its
// back child and one graphic-text label per entry beside its icon.
#include "drawing/CComplexDraw.h"
#include "tables/CArborescenceDraw.h"

#include <QByteArray>
#include <QImage>
#include <vector>

class CFontCaract;
class CTTCell;
class CTreeIconSource;

class CArborescenceCpx : public CComplexDraw, public CArborescenceDraw {
    DECLARE_SERIAL(CArborescenceCpx)

public:
    // Document units of one 40-pixel row of the picture at 150 pixels per
    // inch: the labels stand this far apart.
    static constexpr int kRowUnits = 677333;
    // The tallest picture made, in pixels: beyond it the diagram is refused
    // rather than shown without its picture.
    static constexpr int kMaxPictureHeight = 32000;

    CArborescenceCpx();
    using CArborescenceDraw::CopyTo;
    using CComplexDraw::CopyTo;

    void Serialize(CArchive& ar) override;
    CDraw* Clone() override;
    void GetTypeName(CString& name) override;
    BOOL IsTreeDiagram() override { return TRUE; }
    BOOL CanReshape() override { return FALSE; }
    int GetRequiredFormatLevel() override { return 9; }
    BOOL HasSeveralChildren() override { return FALSE; }
    BOOL CanWrapText() override { return FALSE; }
    void UpdateStyleBar() override;
    // Menu 688, 33370 checked while extensions are hidden.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // Its own lock only: the picture child is locked so that clicks reach
    // the labels, which must not lock the diagram.
    int GetLockLevel() override { return m_nLockLevel == kLockLocked ? kLockLocked : kLockFree; }

    // Flips the flag and renames the labels: hiding keeps a label's text up
    // to its last full stop; showing adds the entry's own extension back.
    void ToggleHideExtensions() override;

    // The kept tree picture made again from the entries (none when there
    // are no entries or the picture would be too large).
    void Rebuild() override;
    // A packed-DIB copy of the kept picture; empty when there is none.
    QByteArray MakePicture();
    // The picture child and the labels at the zoom; FALSE, nothing built,
    // for an empty picture.
    BOOL BuildNodes(const QByteArray& picture, double zoom);
    // Whether the entries make a picture the diagram can show.
    BOOL HasPicture() const { return !m_picture.isNull(); }
    const QImage& GetPicture() const { return m_picture; }

    // The label of the entry index + 1; a diagram made without its label
    // list (older records) counts its text children in order.
    CTTCell* GetNodeCell(int index);
    // Every label takes the format (mask bits: 1 bold, 2 face, 4 italic, 8
    // size, 16 underline); nothing with the root alone.
    void SetNodesCharFormat(const CFontCaract* pFont, double size, BOOL bold, BYTE italic, BYTE underline,
                            UINT mask);
    // The current text of every label, in entry order.
    void GetNames(std::vector<CString>& names) override;
    CTTCell* GetNodeCellAt(int index) const
    {
        return index >= 0 && index < int(m_nodes.size()) ? m_nodes[size_t(index)] : nullptr;
    }
    int GetNodeCount() const { return int(m_nodes.size()); }

    // Cuts the entries into at most parts new diagrams of about equal size,
    // a cut falling only before an entry at depth level or less; each part
    // starts with the chain of folders above its first entry. The caller
    // owns the parts.
    void Split(int parts, int level, std::vector<CArborescenceCpx*>& out, double zoom);

    // Icons for pictures made after the call (tests); null restores the
    // desktop's.
    static void SetIconSource(CTreeIconSource* pIcons);

private:
    void PlaceNodes(int x, int& y, int& index);

    std::vector<CTTCell*> m_nodes; // the labels, children of the diagram
    QImage m_picture;
};
