/*
 * Drives the transformation dialogs' shared behaviour: it records the selection's frame, previews
 * the result on the view and hands the final request to the view. Derived dialogs supply the
 * values, the figures to draw and the neutral test; this code turns them into polylines in
 * document units. The preview is drawn in an inverting raster mode, so the last drawing is kept
 * and drawn again to erase it. Erasing therefore has to come before anything that replaces the
 * stored drawing, clears the active flag or changes the document. Applying erases the preview,
 * sends the request, then takes the selection anew.
 */
#include "view/dialogs/CDlgTransform.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "widgets/ControlMessages.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "undo/TransformRequest.h"
#include "view/CTavixView.h"
#include "view/commands/CTransformDialogCommands.h"
#include "view/dialogs/CDlgTransformCopies.h"
#include "view/tools/CSelectTool.h"

#include <QGroupBox>
#include <algorithm>
#include <climits>
#include <QLayout>

IMPLEMENT_DYNAMIC(CDlgTransform, COwnDialog)

// The lower part that every transformation template shares: the centre
// group with the reference point, the copies group the panel goes into,
// the hide-panel toggle and the three buttons.
void AddTransformDialogFooter(CDialogTemplate& t, QBoxLayout* column, LPCTSTR centreTitle)
{
    auto* middle = new QHBoxLayout;
    auto* centre = t.GroupBox(CDlgTransform::IDC_CENTRE_GROUP, centreTitle);
    auto* inner = new QHBoxLayout(centre);
    // The custom controls are only placeholders here; OnInitDialog attaches the reference point
    // and toggle objects to them by subclassing.
    CWndWidget* point = t.Custom(CDlgTransform::IDC_REFPOINT, "WndRefPt", "");
    point->setFixedSize(t.DialogUnits(40, 32));
    inner->addWidget(point);
    middle->addWidget(centre, 0, Qt::AlignTop);
    auto* copies = t.GroupBox(CDlgTransform::IDC_COPIES_GROUP, "Copies");
    // The group owns this layout, which starts empty. OnInitDialog adds the copies panel to it,
    // and skips that step when the group has no layout.
    new QVBoxLayout(copies);
    middle->addWidget(copies);
    column->addLayout(middle);
    auto* toggleRow = new QHBoxLayout;
    CWndWidget* toggle = t.Custom(CDlgTransform::IDC_HIDE_PANEL, "WndHidePanel", "&Fermeture");
    toggle->setFixedSize(16, 9);
    toggleRow->addWidget(toggle);
    toggleRow->addStretch();
    column->addLayout(toggleRow);
    // The stretch absorbs spare height, which keeps the button row at the bottom when the groups
    // above are hidden.
    column->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(CDlgTransform::IDC_APPLY, "&Appliquer", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(CDlgTransform::IDC_CLOSE, "&Fermer"));
    buttons->addWidget(t.Button(CDlgTransform::IDC_REMOVE, "&Supprimer"));
    column->addLayout(buttons);
    t.SetLayout(column);
}

void CBoundBox::FromRect(const CRect& rc)
{
    // Points 0 and 2 must stay opposite corners, because Rect() rebuilds the rectangle from them.
    // The fifth point repeats the first so that a polyline through all five closes.
    m_points[0] = {rc.left, rc.top};
    m_points[1] = {rc.left, rc.bottom};
    m_points[2] = {rc.right, rc.bottom};
    m_points[3] = {rc.right, rc.top};
    m_points[4] = m_points[0];
}

// Apply has no entry here: the derived dialogs declare their own OnApply.
BEGIN_MESSAGE_MAP(CDlgTransform, COwnDialog)
    ON_COMMAND(IDC_CLOSE, OnClose)
    ON_COMMAND(IDC_REMOVE, OnRemoveTransforms)
    ON_MESSAGE(WM_HIDEPANELTOGGLED, OnTogglePanel)
END_MESSAGE_MAP()

CDlgTransform::CDlgTransform(UINT nIDTemplate) : COwnDialog(nIDTemplate, nullptr) {}

// Defined here rather than in the header because the unique_ptr needs the complete
// CDlgTransformCopies type to delete it, and the header only forward-declares it.
CDlgTransform::~CDlgTransform() = default;

CPoint CDlgTransform::CentreFromReference(const CRect& frame, int point)
{
    // Point 5, for example, gives column 2 and row 1: the middle of the right edge. With left 10
    // and right 21, a middle column gives x = 31 / 2 = 15.
    const int column = point % 3, row = point / 3;
    const int x = column == 0 ? frame.left : column == 1 ? (frame.left + frame.right) / 2 : frame.right;
    const int y = row == 0 ? frame.top : row == 1 ? (frame.top + frame.bottom) / 2 : frame.bottom;
    return CPoint(x, y);
}

CTmpGroup* CDlgTransform::Selection(CTavixView* view)
{
    return view && view->m_pCurrentPage ? view->m_pCurrentPage->GetSelectionGroup() : nullptr;
}

void CDlgTransform::ShowForSelection()
{
    // Creating the window runs OnInitDialog, so the copies panel and the reference point exist by
    // the time Refresh uses them.
    if (!GetSafeHwnd())
        Create(m_nIDTemplate, AfxGetMainWnd());
    Refresh();
    ShowWindow(SW_SHOW);
}

BOOL CDlgTransform::OnInitDialog()
{
    // Previews stay off until the controls are set up, as their change notifications would
    // otherwise draw from half-initialised state.
    m_bPreviewEnabled = 0;
    COwnDialog::OnInitDialog();
    m_pCopies = std::make_unique<CDlgTransformCopies>(this);
    m_pCopies->Create(IDD_TRANSFORM_COPIES, this);
    if (CWnd* group = GetDlgItem(IDC_COPIES_GROUP); group && group->m_hWnd->layout() && m_pCopies->m_hWnd)
        group->m_hWnd->layout()->addWidget(m_pCopies->m_hWnd);
    m_dOffsetH = m_dOffsetV = 0.0;
    m_nCopies = 0;
    CViewServices* app = ViewServices();
    // The factor and the unit name are read together so that the labels match the conversion of
    // the offsets.
    m_dUnitFactor = app ? app->UnitTable().GetCurrentFactor() : 0.01;
    const CString unit = app ? app->UnitTable().GetCurrentUnitName() : CString("mm");
    m_pCopies->SetDlgItemText(CDlgTransformCopies::IDC_UNIT_H, unit);
    m_pCopies->SetDlgItemText(CDlgTransformCopies::IDC_UNIT_V, unit);
    m_hidePanel.SubclassDlgItem(IDC_HIDE_PANEL, this);
    m_hidePanel.m_bHorizontal = FALSE;
    // The toggle lays the dialog out as it was when last closed.
    m_bCollapsed = !m_bCollapsed;
    // The handler inverts the flag again, so a stored 0 goes to 1 and back to 0. This reuses its
    // layout code without changing the remembered state, and needs the toggle already subclassed.
    SendMessage(WM_HIDEPANELTOGGLED, 0, 0);
    // The object outlives its window, so preview state from an earlier showing is cleared here; a
    // stale drawing would otherwise be "erased" onto a view that no longer shows it.
    m_bActive = 0;
    m_bPreviewDrawn = 0;
    m_bLastShown = false;
    m_drawn = {};
    // Index 4 is column 1, row 1: the centre of the frame.
    m_refPoint.m_nSelected = 4;
    m_refPoint.SubclassDlgItem(IDC_REFPOINT, this);
    m_bPreviewEnabled = 1;
    return TRUE;
}

LRESULT CDlgTransform::OnTogglePanel(WPARAM, LPARAM)
{
    m_bCollapsed = !m_bCollapsed;
    m_hidePanel.m_bOpen = !m_bCollapsed;
    for (int id : {IDC_CENTRE_GROUP, IDC_COPIES_GROUP}) {
        CWnd* part = GetDlgItem(id);
        if (!part)
            continue;
        // The hidden part gives its room up.
        QSizePolicy policy = part->m_hWnd->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        part->m_hWnd->setSizePolicy(policy);
        part->ShowWindow(m_bCollapsed ? SW_HIDE : SW_SHOW);
    }
    // The layout keeps the buttons at the bottom; the window takes the
    // height the shown part needs.
    if (QLayout* layout = m_hWnd->layout()) {
        // The size hint must be recomputed after the groups change visibility, or the window would
        // be resized to the previous arrangement's height.
        layout->invalidate();
        layout->activate();
        m_hWnd->resize(m_hWnd->width(), m_hWnd->sizeHint().height());
        (m_bCollapsed ? m_nCollapsedHeight : m_nFullHeight) = m_hWnd->height();
    }
    m_hidePanel.Invalidate(TRUE);
    return TRUE;
}

void CDlgTransform::FindUniformFillColor(CTmpGroup* group)
{
    bool found = false, differs = false;
    COLORREF common = 0;
    int mode = 0;
    // A std::function lets the lambda call itself for nested groups. Once two fills differ the
    // answer is settled, and the flag stops both the recursion and the loops.
    std::function<void(CDraw*)> visit = [&](CDraw* leaf) {
        if (differs)
            return;
        auto* compound = dynamic_cast<CComplexDraw*>(leaf);
        // Only a compound with several children that is not a line is opened; any other shape is
        // judged by its own settings.
        if (compound && compound->GetChildCount() > 1 && !leaf->IsLine()) {
            for (POSITION pos = compound->GetFirstChildPosition(nullptr); pos && !differs;)
                visit(compound->GetNextChild(&pos));
            return;
        }
        CSettings s;
        leaf->GetSettings(&s);
        if (!found) {
            found = true;
            common = s.m_fillColor;
            // Mode stays 1 only while every leaf has its line colour equal to its fill. Two red
            // fills, one with a black line, end at mode 0 and so at m_nColorMode 1; with both
            // lines red the result is 2.
            mode = s.m_lineColor == s.m_fillColor ? 1 : 0;
        } else if (s.m_fillColor != common) {
            differs = true;
        } else if (s.m_lineColor != s.m_fillColor) {
            mode = 0;
        }
    };
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos && !differs;)
        visit(group->GetNextChild(&pos));
    const bool uniform = found && !differs;
    m_nColorMode = uniform ? mode + 1 : 0;
    if (m_pCopies)
        m_pCopies->EnableGradient(uniform, common);
}

void CDlgTransform::Refresh()
{
    CTmpGroup* group = Selection(GetActiveTavixView());
    if (group && group->GetChildCount() > 0) {
        CRect rc;
        group->GetRect(&rc);
        m_box.FromRect(rc);
        m_bActive = 1;
        FindUniformFillColor(group);
    }
    if (m_pCopies)
        m_pCopies->Reset();
}

void CDlgTransform::WithoutPreview(const std::function<void()>& f)
{
    // The previous value is restored rather than set to 1, so a nested call does not switch
    // previews on inside an outer one.
    const int enabled = m_bPreviewEnabled;
    m_bPreviewEnabled = 0;
    f();
    m_bPreviewEnabled = enabled;
}

void CDlgTransform::RefreshFields(const std::function<void()>& setNeutral)
{
    WithoutPreview([&] {
        // The qualified call bypasses virtual dispatch, which would lead back into the derived
        // Refresh that this function serves.
        CDlgTransform::Refresh();
        setNeutral();
    });
    // Previews must be on before the erase below, since OnControlChanged returns early while they
    // are off.
    m_bPreviewEnabled = 1;
    // A preview at the neutral values lies on the selection, which its
    // change repaints: drawing it again would leave it on the view.
    if (m_bLastShown && !IsNeutral(m_last))
        OnControlChanged(1);
    m_bLastShown = false;
    EnableApply();
}

void CDlgTransform::EnableApply()
{
    CTmpGroup* group = Selection(GetActiveTavixView());
    const int bit = HandleBit();
    // A zero bit skips the mask test. With bit 8 and a handle mask of 3, 3 & 8 is 0 and both
    // buttons are disabled.
    const BOOL enable = group && group->GetChildCount() > 0 && (bit == 0 || (group->GetHandleMask() & bit));
    for (int id : {IDC_APPLY, IDC_REMOVE}) {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(enable);
    }
}

void CDlgTransform::ReadCopies()
{
    // Without a panel window the last values read are kept.
    if (!m_pCopies || !m_pCopies->GetSafeHwnd())
        return;
    m_nCopies = m_pCopies->GetCount();
    m_dOffsetH = m_pCopies->GetOffsetH();
    m_dOffsetV = m_pCopies->GetOffsetV();
}

// --- Preview ------------------------------------------------------------------

CDlgTransform::Drawn CDlgTransform::BuildPreview(CTavixView* view, const Params& p) const
{
    Drawn d;
    std::vector<POINT> source;
    std::vector<int> counts;
    CTavixDoc* doc = view->GetTavixDocument();
    if (doc && doc->m_bShowSkeleton) {
        // The outline the view shows while moving the selection, back in
        // document units and laid on the selection's frame (the shapes map
        // their outlines from their own origins).
        CSelectTool& tool = view->Tool<CSelectTool>();
        tool.BuildSelectionOutline(1);
        POINT least{INT_MAX, INT_MAX};
        for (const POINT& pt : tool.m_selOutline) {
            CPoint q;
            DeviceToDocPoint(q, pt.x, pt.y, view->m_zoom);
            least.x = std::min(least.x, q.x), least.y = std::min(least.y, q.y);
            source.push_back(q);
        }
        // With the frame's corner at (100, 100) and the outline's least point at (20, 30), every
        // point moves by (80, 70).
        const POINT corner = m_box.m_points[0];
        for (POINT& pt : source)
            pt.x += corner.x - least.x, pt.y += corner.y - least.y;
        counts = tool.m_selOutlineCounts;
    }
    Params shown = p;
    // Tells Figures which source is in use, so that a derived dialog can choose its figures
    // accordingly. An empty outline falls back to the five-point frame.
    shown.outline = !source.empty();
    if (source.empty()) {
        source.assign(m_box.m_points, m_box.m_points + 5);
        counts = {5};
    }
    // With a factor of 0.01, an offset of 2 becomes 200000 document units. The vertical offset is
    // negated because it counts upwards while document y grows downwards.
    const int stepX = RoundToInt(p.offsetH * 1000.0 / m_dUnitFactor);
    const int stepY = RoundToInt(-p.offsetV * 1000.0 / m_dUnitFactor);
    for (const Figure& f : Figures(shown)) {
        // Each figure starts from a fresh copy of the source, so operations do not accumulate from
        // one figure to the next.
        std::vector<POINT> pts = source;
        auto move = [&] {
            for (POINT& pt : pts)
                pt.x += f.steps * stepX, pt.y += f.steps * stepY;
        };
        // The order matters: an offset applied before a rotation is itself turned about the
        // centre, while one applied after keeps its direction. A figure with 3 steps of 200000
        // moves by 600000.
        if (f.offsetFirst)
            move();
        for (int i = 0; i < f.opCount; ++i) {
            CTransformator t;
            t.SetFromOperation(f.ops[i], FALSE);
            t.TransformPoints(pts.data(), int(pts.size()), TRUE);
        }
        if (!f.offsetFirst)
            move();
        d.points.insert(d.points.end(), pts.begin(), pts.end());
        d.counts.insert(d.counts.end(), counts.begin(), counts.end());
        ++d.figures;
    }
    AddAxis(d, p);
    return d;
}

void CDlgTransform::DrawPreview(CTavixView* view, CDC& dc, const Drawn& d) const
{
    // The shift is added in document units, before the zoom conversion. Erasing recomputes device
    // points from the same stored figures, so it covers the old pixels only if zoom, scroll and
    // selection offset are unchanged.
    const CSize shift = view->m_pCurrentPage->m_ptSelectionOffset - view->m_scrollOrigin;
    auto device = [&](POINT pt) {
        CPoint q;
        return POINT(DocToDevicePoint(q, pt.x + shift.cx, pt.y + shift.cy, view->m_zoom));
    };
    if (d.hasAxis) {
        CPen red(PS_SOLID, 2, RGB(255, 0, 0));
        CPen* old = dc.SelectObject(&red);
        const POINT axis[2] = {device(d.axis[0]), device(d.axis[1])};
        dc.Polyline(axis, 2);
        dc.SelectObject(old);
    }
    std::vector<POINT> line;
    size_t first = 0;
    for (const int n : d.counts) {
        // Counts divide the flat point list into consecutive runs: counts 5 and 5 use points 0 to
        // 4, then 5 to 9. A run that would pass the end of the list is skipped.
        if (n > 0 && first + size_t(n) <= d.points.size()) {
            line.clear();
            for (size_t i = first; i < first + size_t(n); ++i)
                line.push_back(device(d.points[i]));
            dc.Polyline(line.data(), n);
        }
        first += size_t(std::max(n, 0));
    }
}

void CDlgTransform::OnControlChanged(LPARAM code)
{
    CTavixView* view = GetActiveTavixView();
    CTmpGroup* group = Selection(view);
    // A non-null group also implies a view with a current page, which DrawPreview relies on.
    if (!m_bActive || !m_bPreviewEnabled || !group || group->GetChildCount() == 0 ||
        !PreviewAllowed(group->GetHandleMask()))
        return;
    std::unique_ptr<CDC> dc = view->CreateClientDC();
    if (!dc)
        return;
    // In this mode drawing the same line twice restores the pixels, so no repaint of the view is
    // needed to remove a preview.
    const int rop = dc->SetROP2(R2_NOTXORPEN);
    // The old figures must be redrawn before m_drawn is replaced below, otherwise nothing could
    // erase them.
    if (m_bPreviewDrawn && m_bLastShown)
        DrawPreview(view, *dc, m_drawn);
    else
        m_bPreviewDrawn = 1;
    if (code == 1) {
        m_bLastShown = false;
        m_drawn = {};
    } else {
        ReadCopies();
        m_last = CurrentValues();
        m_last.copies = m_nCopies;
        m_last.offsetH = m_dOffsetH;
        m_last.offsetV = m_dOffsetV;
        // The centre comes from the frame stored at the last refresh, whereas ApplyTransform
        // measures the group again.
        m_last.centre = CentreFromReference(m_box.Rect(), m_refPoint.m_nSelected);
        m_drawn = BuildPreview(view, m_last);
        m_bLastShown = true;
        DrawPreview(view, *dc, m_drawn);
    }
    dc->SetROP2(rop);
}

// --- Apply --------------------------------------------------------------------

bool CDlgTransform::CanApply(bool testMask)
{
    CTmpGroup* group = Selection(GetActiveTavixView());
    if (!group || group->GetChildCount() == 0 || group->IsClone())
        return false;
    // Passing false accepts any handle mask; an empty selection or a clone is refused either way.
    return !testMask || HandleBit() == 0 || (group->GetHandleMask() & HandleBit());
}

void CDlgTransform::ApplyTransform(double p1, int kind, double p2, int secondKind, int colorMode)
{
    // The preview is erased while the document still matches it. The group is used below without a
    // null check, so CanApply must have succeeded first.
    OnControlChanged(1);
    CTavixView* view = GetActiveTavixView();
    CTmpGroup* group = Selection(view);
    // The matching PopMouseState is in EndApply, so the two must stay paired on every path.
    view->PushMouseState();
    view->EndTextEditing();
    CRect frame;
    group->GetRect(&frame);
    const CPoint centre = CentreFromReference(frame, m_refPoint.m_nSelected);
    ReadCopies();
    TransformRequest r;
    r.value1 = p1;
    r.kind = kind;
    r.value2 = p2;
    r.secondKind = secondKind;
    r.centreX = centre.x;
    r.centreY = centre.y;
    r.copies = m_nCopies;
    // Same conversion and sign as in BuildPreview; the two must agree for the preview to show what
    // is applied.
    r.offset[0] = RoundToInt(m_dOffsetH * 1000.0 / m_dUnitFactor);
    r.offset[1] = RoundToInt(-m_dOffsetV * 1000.0 / m_dUnitFactor);
    r.colorFlag = colorMode;
    if (m_pCopies && m_pCopies->IsGradientEnabled()) {
        const COLORREF from = m_pCopies->m_sampleFrom.m_color, to = m_pCopies->m_sampleTo.m_color;
        r.firstColor[0] = GetRValue(from), r.firstColor[1] = GetGValue(from), r.firstColor[2] = GetBValue(from);
        r.lastColor[0] = GetRValue(to), r.lastColor[1] = GetGValue(to), r.lastColor[2] = GetBValue(to);
    } else {
        // A first component of -1 marks the request as having no gradient, a value no real colour
        // component can take.
        r.firstColor[0] = -1;
    }
    view->ApplyTransformator(r);
    EndApply(view);
}

void CDlgTransform::EndApply(CTavixView* view)
{
    // The dialog takes the selection anew, back at its neutral values.
    Refresh();
    m_bPreviewDrawn = 0;
    view->UpdateNow();
    view->PopMouseState();
}

// --- Closing and removing -----------------------------------------------------

void CDlgTransform::OnCancel()
{
    // Erasing needs m_bActive still set and the panel still alive, so it comes before both are
    // cleared. The window is then destroyed, as suits a modeless dialog, and ShowForSelection
    // creates it again.
    OnControlChanged(1);
    m_bActive = 0;
    m_bPreviewDrawn = 0;
    DestroyWindow();
}

BOOL CDlgTransform::DestroyWindow()
{
    // Releasing the panel first leaves the pointer null, which Refresh and ReadCopies test before
    // using it.
    if (m_pCopies) {
        m_pCopies->DestroyWindow();
        m_pCopies.reset();
    }
    return COwnDialog::DestroyWindow();
}

void CDlgTransform::OnClose() { OnCancel(); }

void CDlgTransform::OnRemoveTransforms()
{
    CTavixView* view = GetActiveTavixView();
    if (!view || !view->GetSingleSelection())
        return;
    // The dialog takes no mouse or keyboard input while the command runs, so no second click can
    // start it again.
    EnableWindow(FALSE);
    view->Commands<CTransformDialogCommands>().OnRemoveTransforms();
    EnableWindow(TRUE);
}
