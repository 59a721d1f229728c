#pragma once
// The interactive tab ruler: CDlgDefTabsInteract (dialog 1561), an untitled
// strip just above the selected text frame, holding a CMiniRuler as wide as
// the frame's visible part at the view's zoom. The ruler shows the
// paragraph's first-line, left and right indents and its tab stops, all
// moved with the mouse: a click adds a stop (Shift right, Ctrl centred, the
// right button decimal), a click on a stop removes it, a drag moves it, a
// right click turns its alignment. "&Editer" opens the tab list on the same
// stops. The view applies the result on OK as one paragraph change.
#include "platform/win/CDialog.h"
#include "text/story/CTab.h"
#include "text/story/Vector.h"

constexpr UINT IDD_DEF_TABS_INTERACT = 1561;

class CMiniRuler : public CWnd {
    DECLARE_DYNAMIC(CMiniRuler)
public:
    static constexpr int kHeight = 24;
    enum State : int {
        kDragging = 0x01,
        kFirstLineCursor = 0x02,
        kDragLeft = 0x04,
        kDragRight = 0x08,
        kDragFirstLine = 0x10,
        kLeftChanged = 0x20,
        kRightChanged = 0x40,
        kFirstLineChanged = 0x80,
        kDragTab = 0x200,
    };

    // zoom: pixels per 1000 document units; unitFactor: the shown unit's f.
    void SetScale(double zoom, double unitFactor);
    // rect: the ruler's extent (left, 0, right, 24); lengths in document units.
    void SetValues(const CRect& rect, int leftCut, const Vector<CTab>& tabs, unsigned tabCount, int defaultTab,
                   int firstLine, int left, int right, int frameWidth);
    // The stops always; each indent only when it was moved (else untouched).
    void GetValues(unsigned& tabCount, Vector<CTab>& tabs, int& defaultTab, int& firstLine, int& left,
                   int& right) const;
    void SetTabs(unsigned tabCount, const Vector<CTab>& tabs, int defaultTab);

    int XOf(int length) const;
    int LengthOf(int x) const;
    double TickStep() const { return tickStep; }
    int TickPixels() const { return tickPixels; }
    int Width() const { return m_width; }
    int State() const { return state; }
    // The position static beside the ruler: the mouse position, shown as it moves.
    void SetPositionStatic(CWnd* pStatic) { m_pPosition = pStatic; }

    // Mouse, in ruler pixels; public so that the dialog's tests can drive it.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);

    int frameWidth = 0;
    int firstLineX = 0;
    int rightX = 0;
    int leftX = 0;
    int tickPixels = 4;
    int state = 0;
    double zoom = 1.0;
    double unitFactor = 0.01;
    int defaultTab = 0;
    int leftCut = 0;
    double tickStep = 1.0;
    int lastMouseX = 0;
    int pressX = 0;
    int dragTabX = 0;
    int dragTabAlign = 0;
    int dragTabLeader = 0; // bits 16-31 of the dragged stop: a moved stop keeps its leader
    unsigned tabCount = 0;
    Vector<CTab> tabs;

protected:
    afx_msg void OnPaint();
    void Draw(CDC* pDC) const;
    void EndDrags();
    void ShowPosition(int x);
    void Repaint(int x);
    int StopNear(int x, int distance) const;
    void InsertStop(int position, int kind);

    int m_width = 0;
    BOOL m_bPressed = FALSE; // a press on the ruler that no drag off it has ended
    CWnd* m_pPosition = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CDlgDefTabsInteract : public CDialog {
    DECLARE_DYNAMIC(CDlgDefTabsInteract)
public:
    static constexpr int IDC_EDIT = 523, IDC_POSITION = 1538, IDC_RULER = 520;

    explicit CDlgDefTabsInteract(CWnd* pParent = nullptr);

    // frame: the frame's rectangle on screen, already clamped to the view.
    void SetValues(const CRect& frame, int leftCut, double zoom, const Vector<CTab>& tabs, unsigned tabCount,
                   int defaultTab, int firstLine, int left, int right, int frameWidth);
    void GetValues(unsigned& tabCount, Vector<CTab>& tabs, int& defaultTab, int& firstLine, int& left,
                   int& right) const
    {
        m_ruler.GetValues(tabCount, tabs, defaultTab, firstLine, left, right);
    }
    CMiniRuler& GetRuler() { return m_ruler; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnEdit();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    CRect m_frame;
    int m_defaultTab = 0;
    BOOL m_bMoving = FALSE;
    int m_moveY = 0;
    CMiniRuler m_ruler;

    DECLARE_MESSAGE_MAP()
};
