/*
 * Gives a picture transparency by shape, evenly or by picked colour, and shows each setting on the
 * document at once as a task on its undo stack. InitFromPicture has to succeed before the dialog
 * is shown; it keeps an untouched copy for reading colours and finds the picture on the screen.
 * m_nApplied counts the trial tasks: Reapply replaces them, PickAt adds to them, and Fold turns
 * them into one undo step on OK or Apply. The pipette and zone modes capture the mouse, so clicks
 * on buttons then reach the dialog's own mouse handlers, which find the control by position.
 */
#include "view/dialogs/CDlgTransparence.h"

#include "view/CViewServices.h"
#include "platform/win/CWinApp.h"
#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/DocUnits.h"
#include "pictures/CTvxBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "resources/CursorIds.h"
#include "undo/CPictureTasks.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/dialogs/PictureDialogGeometry.h"
#include "view/dialogs/PictureDialogImages.h"

#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <algorithm>

namespace {

using DTransparency = CDlgTransparence;

constexpr DWORD kHelpTransparency = 98546;

const bool registeredTransparency = CDialogTemplate::Register(DTransparency::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Transparence");
    auto* grid = new QGridLayout;
    // The order is fixed: the position of a label is the shape number, as OnShapeChanged computes
    // it from the button's id, and it is handed to the task as such.
    const char* shapes[] = {"&Rectangulaire", "&Elliptique", "&Translucide", "&Couleur"};
    // WS_GROUP on the first button alone makes the four one group, in which checking one clears
    // the others.
    for (int i = 0; i < 4; ++i)
        grid->addWidget(t.RadioButton(DTransparency::IDC_SHAPE_FIRST + i, shapes[i],
                                      BS_AUTORADIOBUTTON | (i ? 0 : WS_GROUP)),
                        i, 0);
    auto* level = new QHBoxLayout;
    level->addWidget(t.Static(DTransparency::IDC_LEVEL_LABEL, "(%)"));
    // WS_GROUP here closes the group of radio buttons before it.
    level->addWidget(t.Edit(DTransparency::IDC_LEVEL, ES_NUMBER | WS_BORDER | WS_TABSTOP | WS_GROUP));
    level->addWidget(t.UpDown(DTransparency::IDC_LEVEL_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT));
    grid->addLayout(level, 0, 1);

    // Most of these controls serve the colour shape or need a step to act on. They start disabled
    // and are enabled by OnInitDialog, OnShapeChanged or EnableSteps. The widget is returned so
    // that the call fits inside addWidget.
    auto disabled = [](QWidget* w) {
        w->setEnabled(false);
        return w;
    };
    auto* pipette = new QHBoxLayout;
    pipette->addWidget(disabled(t.CheckBox(DTransparency::IDC_PIPETTE, "&Pipette")));
    pipette->addWidget(disabled(t.CheckBox(DTransparency::IDC_ADJACENT, Utf8("Pixels ad&jacents"))));
    grid->addLayout(pipette, 1, 1);
    auto* tolerance = new QHBoxLayout;
    tolerance->addWidget(disabled(t.Static(DTransparency::IDC_TOLERANCE_LABEL, Utf8("Tolérance : "))));
    tolerance->addWidget(disabled(t.Slider(DTransparency::IDC_TOLERANCE)));
    grid->addLayout(tolerance, 2, 1);
    auto* steps = new QHBoxLayout;
    steps->addWidget(disabled(t.Button(DTransparency::IDC_UNDO_PREVIOUS, Utf8("A&nnuler préc."))));
    steps->addWidget(disabled(t.Button(DTransparency::IDC_RESET, Utf8("Ré&initialiser"))));
    steps->addWidget(disabled(t.Button(DTransparency::IDC_APPLY, "Appliquer")));
    grid->addLayout(steps, 3, 1);
    auto* zone = new QHBoxLayout;
    zone->addWidget(disabled(t.CheckBox(DTransparency::IDC_ZONE, Utf8("Délimiter une &zone"))));
    zone->addWidget(disabled(t.Button(DTransparency::IDC_DELETE_ZONE, "S&upprimer")));
    zone->addWidget(t.Button(DTransparency::IDC_ZOOM_IN, "&+"));
    zone->addWidget(t.Button(DTransparency::IDC_ZOOM_OUT, "&-"));
    zone->addWidget(t.Button(DTransparency::IDC_HELP_BUTTON, ""));
    grid->addLayout(zone, 4, 0, 1, 2);
    grid->addWidget(t.CheckBox(DTransparency::IDC_KEEP, Utf8("C&onserver la transparence actuelle")), 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(DTransparency::IDC_REMOVE, "&Supprimer la transparence"));
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    grid->addLayout(buttons, 6, 0, 1, 2);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgTransparence, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, CDlgTransparence::IDC_SHAPE_FIRST, CDlgTransparence::IDC_SHAPE_LAST, OnShapeChanged)
    ON_EN_CHANGE(CDlgTransparence::IDC_LEVEL, OnLevelChanged)
    ON_BN_CLICKED(CDlgTransparence::IDC_KEEP, OnOption)
    ON_BN_CLICKED(CDlgTransparence::IDC_ADJACENT, OnOption)
    ON_BN_CLICKED(CDlgTransparence::IDC_PIPETTE, OnPipette)
    ON_BN_CLICKED(CDlgTransparence::IDC_ZONE, OnZone)
    ON_BN_CLICKED(CDlgTransparence::IDC_DELETE_ZONE, OnDeleteZone)
    ON_BN_CLICKED(CDlgTransparence::IDC_UNDO_PREVIOUS, OnUndoPrevious)
    ON_BN_CLICKED(CDlgTransparence::IDC_RESET, OnReset)
    ON_BN_CLICKED(CDlgTransparence::IDC_APPLY, OnApply)
    ON_BN_CLICKED(CDlgTransparence::IDC_ZOOM_IN, OnZoomIn)
    ON_BN_CLICKED(CDlgTransparence::IDC_ZOOM_OUT, OnZoomOut)
    ON_BN_CLICKED(CDlgTransparence::IDC_REMOVE, OnRemoveTransparency)
    ON_BN_CLICKED(CDlgTransparence::IDC_HELP_BUTTON, OnHelpButton)
    ON_WM_HSCROLL()
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_TOLERANCE, OnToleranceReleasedCapture)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgTransparence::CDlgTransparence(CTavixView* pView, CTavixDoc* pDoc, CWnd* pParent)
    : CDialog(IDD, pParent), m_pView(pView), m_pDoc(pDoc)
{
}

CDlgTransparence::~CDlgTransparence() = default;

// Returns FALSE for a null picture or a clone of another type, and the dialog then has nothing to
// work on. The copy stays free of the trial steps, so PickAt reads the colours as they were before
// them.
BOOL CDlgTransparence::InitFromPicture(CTvxBmp* pPicture)
{
    m_pPicture = pPicture;
    m_pCopy.reset(pPicture ? pPicture->Clone() : nullptr);
    auto* copy = dynamic_cast<CTvxBmp*>(m_pCopy.get());
    if (!copy)
        return FALSE;
    ComputePictureRect();
    // Decides later whether the keep and remove controls are shown and whether a first trial is
    // made on opening.
    m_bHadAlpha = pPicture->m_dib.GetTransparency(nullptr, nullptr) == CDIB::kAlphaMask;
    if (m_bHadAlpha) {
        struct_LEAD_Bitmap inverted;
        // A second call, now with a bitmap to receive the mask, from which shape and level are
        // read back so that the dialog opens on the picture's present settings.
        copy->m_dib.GetTransparency(&inverted, nullptr);
        picture_dialogs::ReadBackMask(L_BitmapToImage(&inverted), &m_nShape, &m_nLevel);
    }
    return TRUE;
}

void CDlgTransparence::ComputePictureRect()
{
    auto* copy = dynamic_cast<CTvxBmp*>(m_pCopy.get());
    if (!copy || !m_pView)
        return;
    // In screen coordinates, like m_rcZone and the mouse points it is compared with; it has to be
    // computed again after a zoom.
    m_rcPicture = DocToScreen(copy->GetCornerBounds());
}

// Goes from the picture's own coordinates to the page by the child offset, then by scroll origin
// and zoom to the client area, and last to the screen. ScreenToDoc undoes these steps in reverse,
// so the two must be changed together.
CRect CDlgTransparence::DocToScreen(const CRect& doc) const
{
    CPoint offset(0, 0);
    if (CPage* page = m_pView->GetCurrentPage())
        page->GetChildOffset(&offset, m_pPicture);
    const CPoint origin = m_pView->GetScrollOrigin();
    CRect device;
    DocToDeviceRect(device, doc.left + offset.x - origin.x, doc.top + offset.y - origin.y,
                    doc.right + offset.x - origin.x, doc.bottom + offset.y - origin.y, m_pView->GetZoom());
    device.NormalizeRect();
    m_pView->ClientToScreen(&device);
    return device;
}

CRect CDlgTransparence::ScreenToDoc(const CRect& screen) const
{
    CRect client = screen;
    m_pView->ScreenToClient(&client);
    CRect doc = DeviceToDocRect(client, m_pView->GetZoom());
    CPoint offset(0, 0);
    if (CPage* page = m_pView->GetCurrentPage())
        page->GetChildOffset(&offset, m_pPicture);
    const CPoint origin = m_pView->GetScrollOrigin();
    // The opposite shift of DocToScreen: with an origin of 100 and an offset of 30, that one moves
    // by -70 and this one by 70.
    doc.OffsetRect(origin.x - offset.x, origin.y - offset.y);
    return doc;
}

BOOL CDlgTransparence::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spin.SubclassDlgItem(IDC_LEVEL_SPIN, this);
    m_spin.SetBuddy(GetDlgItem(IDC_LEVEL));
    m_spin.SetRange32(0, 100);
    m_spin.SetPos(m_nLevel);
    // The change this raises has no effect yet, as Reapply returns until m_bInitialised is set
    // further down.
    SetDlgItemInt(IDC_LEVEL, UINT(m_nLevel));
    CheckRadioButton(IDC_SHAPE_FIRST, IDC_SHAPE_LAST, IDC_SHAPE_FIRST + m_nShape);
    picture_dialogs::SetButtonBitmap(this, IDC_PIPETTE, picture_dialogs::kPipetteBitmap);
    picture_dialogs::SetButtonBitmap(this, IDC_ZOOM_IN, picture_dialogs::kZoomInBitmap);
    picture_dialogs::SetButtonBitmap(this, IDC_ZOOM_OUT, picture_dialogs::kZoomOutBitmap);
    picture_dialogs::SetButtonBitmap(this, IDC_HELP_BUTTON, picture_dialogs::kHelpBitmap);
    m_tolerance.SubclassDlgItem(IDC_TOLERANCE, this);
    m_tolerance.SetRange(0, 127);
    m_tolerance.SetPos(m_nTolerance);
    CheckDlgButton(IDC_ADJACENT, m_bAdjacent ? BST_CHECKED : BST_UNCHECKED);
    // Keeping the present transparency is proposed only for a picture that has some; for others
    // the box is hidden and unchecked.
    m_bKeep = m_bHadAlpha;
    CheckDlgButton(IDC_KEEP, m_bKeep ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_REMOVE)->ShowWindow(m_bHadAlpha ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_KEEP)->ShowWindow(m_bHadAlpha ? SW_SHOW : SW_HIDE);
    const bool colour = m_nShape == kColour;
    for (int id : {IDC_LEVEL_LABEL, IDC_LEVEL, IDC_LEVEL_SPIN})
        GetDlgItem(id)->EnableWindow(!colour);
    for (int id : {IDC_ADJACENT, IDC_PIPETTE, IDC_TOLERANCE, IDC_TOLERANCE_LABEL, IDC_ZONE})
        GetDlgItem(id)->EnableWindow(colour);

    // Beside the picture, inside the work area, at its own size.
    CRect window;
    GetWindowRect(&window);
    const QPoint centre((m_rcPicture.left + m_rcPicture.right) / 2, (m_rcPicture.top + m_rcPicture.bottom) / 2);
    // Null when the middle of the picture lies on no screen, for instance when it is scrolled far
    // out; the primary screen is used then.
    QScreen* screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // QRect::right() and bottom() name the last pixel inside, while a CRect ends one past it:
        // a 1920 wide screen at 0 gives 1919, hence the added 1.
        const CRect work(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
        const CPoint at = picture_dialogs::PlaceBeside(m_rcPicture, window.Size(), work);
        MoveWindow(at.x, at.y, window.Width(), window.Height());
    }
    // From here on the handlers may create tasks, as the controls now hold their start values.
    m_bInitialised = TRUE;
    // A picture without a mask shows the default shape at once. One that has a mask stays as it is
    // until a setting is changed.
    if (!m_bHadAlpha)
        Reapply();
    return TRUE;
}

// Relies on the last m_nApplied tasks of the stack being this dialog's own; a wrong count would
// undo the user's earlier work.
void CDlgTransparence::UndoStep()
{
    if (m_nApplied <= 0 || !m_pDoc)
        return;
    m_pDoc->m_taskStack.UndoAndDiscardLast();
    --m_nApplied;
}

void CDlgTransparence::Reapply()
{
    if (!m_bInitialised || !m_pDoc)
        return;
    CWaitCursor wait;
    bool stepsRemain = false;
    // For a shape, all the trials are taken back. For a colour only the last one is, because each
    // pick is a step of its own.
    while (m_nApplied > 0) {
        UndoStep();
        if (m_nShape == kColour) {
            stepsRemain = m_nApplied > 0; // earlier picks stay
            break;
        }
    }
    m_nLevel = std::clamp(int(GetDlgItemInt(IDC_LEVEL, nullptr, FALSE)), 0, 100);
    m_bAdjacent = IsDlgButtonChecked(IDC_ADJACENT) ? 1 : 0;
    // When earlier picks remain, the new mask has to add to them whatever the box says, or
    // changing the tolerance would lose them.
    const int keep = m_nShape == kColour && stepsRemain ? 1 : (IsDlgButtonChecked(IDC_KEEP) ? 1 : 0);
    int value = m_nLevel;
    // The uniform shape takes 0 to 254 instead of a percentage, rounded to the nearest: 50 gives
    // 127, 33 gives 84 and 100 gives 254.
    if (m_nShape == kUniform)
        value = int(m_nLevel * 254 / 100.0 + 0.5);
    else if (m_nShape == kColour) {
        // (-1, -1) stands for no colour picked yet. The old trial is already undone at this point,
        // so a change to the colour shape shows the picture without it and waits for a pick.
        if (m_ptPicked.x == -1 && m_ptPicked.y == -1)
            return;
        value = m_nTolerance;
    }
    m_pDoc->m_taskStack.AddTask(
        new CTransparentDIBTask(m_pDoc, m_nShape, value, m_ptPicked.x, m_ptPicked.y, m_bAdjacent, keep));
    ++m_nApplied;
}

void CDlgTransparence::EnableSteps(BOOL bEnable)
{
    for (int id : {IDC_APPLY, IDC_RESET, IDC_UNDO_PREVIOUS})
        GetDlgItem(id)->EnableWindow(bEnable);
}

void CDlgTransparence::OnShapeChanged(UINT id)
{
    const int shape = int(id) - IDC_SHAPE_FIRST;
    if (shape == m_nShape)
        return;
    // Set before Reapply runs: on leaving the colour shape, its loop then sees another shape and
    // takes back all the picks, not just the last.
    m_nShape = shape;
    const bool colour = shape == kColour;
    for (int c : {IDC_LEVEL_LABEL, IDC_LEVEL, IDC_LEVEL_SPIN})
        GetDlgItem(c)->EnableWindow(!colour);
    for (int c : {IDC_ADJACENT, IDC_PIPETTE, IDC_TOLERANCE, IDC_TOLERANCE_LABEL, IDC_ZONE})
        GetDlgItem(c)->EnableWindow(colour);
    // The zone limits colour picking, so it does not outlive a change of shape.
    ClearZone();
    if (!colour) {
        EnableSteps(FALSE);
        m_ptPicked = CPoint(-1, -1);
    }
    Reapply();
}

void CDlgTransparence::OnLevelChanged()
{
    // A value typed beyond the range is brought into it.
    const int typed = int(GetDlgItemInt(IDC_LEVEL, nullptr, FALSE));
    if (typed > 100) {
        SetDlgItemInt(IDC_LEVEL, 100);
        return; // the change of text reapplies
    }
    Reapply();
}

// Reapply reads both boxes itself, so the new state needs no handling here.
void CDlgTransparence::OnOption() { Reapply(); }

void CDlgTransparence::OnToleranceReleasedCapture(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The trackbar took the capture for its drag; the pipette needs it back to see the next click
    // on the picture.
    if (m_bPipette)
        SetCapture();
}

void CDlgTransparence::OnHScroll(UINT, UINT, CScrollBar*)
{
    // Scroll messages can repeat a position, at the end of a drag for example; undoing and redoing
    // the task for those would only cost time.
    if (m_nShape != kColour || m_tolerance.GetPos() == m_nTolerance)
        return;
    m_nTolerance = m_tolerance.GetPos();
    Reapply();
}

void CDlgTransparence::PickAt(CPoint screen)
{
    auto* copy = dynamic_cast<CTvxBmp*>(m_pCopy.get());
    // An empty rectangle has to be refused because its width and height are divisors below.
    if (!copy || !m_pDoc || m_rcPicture.IsRectEmpty())
        return;
    const CPoint p(screen.x - m_rcPicture.left, screen.y - m_rcPicture.top);
    const int sw = m_rcPicture.Width(), sh = m_rcPicture.Height();
    const CRect bounds = copy->GetCornerBounds();
    // Scales the screen position to the picture's own coordinates: with 400 units shown over 200
    // pixels, pixel 50 becomes 100, plus the left edge. The division in doubles keeps the
    // fraction.
    m_ptPicked = CPoint(int(double(bounds.Width()) / sw * p.x) + bounds.left,
                        int(double(bounds.Height()) / sh * p.y) + bounds.top);
    struct_LEAD_Bitmap display;
    // The colour is looked up only to tint the pipette button; the task gets the position, not the
    // colour.
    copy->m_dib.GetBitmap(&display, CDIB::kDisplay);
    if (display.Flags.Allocated) {
        const CPoint pixel = picture_dialogs::PixelUnder(p, sw, sh, display.Width, display.Height);
        const QImage image = L_BitmapToImage(&display);
        const QRgb c = image.pixel(pixel.x, pixel.y);
        m_crPicked = RGB(qRed(c), qGreen(c), qBlue(c));
    }
    picture_dialogs::SetButtonBitmap(this, IDC_PIPETTE, picture_dialogs::kPipetteBitmap, m_crPicked);
    // The first pick follows the box. Later ones always keep what is there, so that several
    // colours add up; no earlier step is undone here, unlike in Reapply.
    const int keep = m_nApplied > 0 ? 1 : (IsDlgButtonChecked(IDC_KEEP) ? 1 : 0);
    m_pDoc->m_taskStack.AddTask(
        new CTransparentDIBTask(m_pDoc, kColour, m_nTolerance, m_ptPicked.x, m_ptPicked.y, m_bAdjacent, keep));
    EnableSteps(TRUE);
    ++m_nApplied;
}

void CDlgTransparence::OnPipette()
{
    m_bPipette = IsDlgButtonChecked(IDC_PIPETTE);
    if (m_bPipette) {
        // The zone mode must be left before SetCapture, because LeaveZone releases the capture
        // both modes use.
        if (m_bZoneMode)
            LeaveZone();
        SetCapture();
        SetCursor(LoadProgramCursor(kCursorPipette));
        GetDlgItem(IDC_RESET)->EnableWindow(FALSE);
    } else {
        ReleaseCapture();
        SetCursor(nullptr);
        GetDlgItem(IDC_RESET)->EnableWindow(m_nApplied > 0);
    }
}

// Needed beside OnPipette because a click on the box does not reach it while the dialog holds the
// capture: the check mark has to be cleared from code.
void CDlgTransparence::LeavePipette()
{
    CheckDlgButton(IDC_PIPETTE, BST_UNCHECKED);
    m_bPipette = FALSE;
    ReleaseCapture();
    SetCursor(nullptr);
    GetDlgItem(IDC_TOLERANCE_LABEL)->EnableWindow(TRUE);
    GetDlgItem(IDC_TOLERANCE)->EnableWindow(TRUE);
    GetDlgItem(IDC_RESET)->EnableWindow(m_nApplied > 0);
}

void CDlgTransparence::OnZone()
{
    m_bZoneMode = IsDlgButtonChecked(IDC_ZONE);
    if (m_bZoneMode) {
        if (m_bPipette)
            LeavePipette();
        SetCapture();
        SetCursor(LoadProgramCursor(kCursorPipette));
        // A first zone is the middle half of the picture: 400 by 200 is reduced by 100 and 50 on
        // each side to 200 by 100. An existing zone is taken up again as it was.
        if (m_rcZone.IsRectEmpty()) {
            m_rcZone = m_rcPicture;
            m_rcZone.DeflateRect(m_rcPicture.Width() / 4, m_rcPicture.Height() / 4);
        }
        SetZoneOnPicture();
    } else {
        ReleaseCapture();
        SetCursor(nullptr);
        GetDlgItem(IDC_DELETE_ZONE)->EnableWindow(TRUE);
    }
}

// Ends the editing only: m_rcZone stays and goes on limiting where the pipette can pick.
void CDlgTransparence::LeaveZone()
{
    CheckDlgButton(IDC_ZONE, BST_UNCHECKED);
    m_bZoneMode = FALSE;
    m_nZoneDrag = 0;
    ReleaseCapture();
    SetCursor(nullptr);
    GetDlgItem(IDC_DELETE_ZONE)->EnableWindow(TRUE);
}

void CDlgTransparence::SetZoneOnPicture()
{
    if (!m_pPicture || !m_pView)
        return;
    // The picture stores its selection in its own coordinates, so the screen rectangle is
    // converted first. Only the area of the picture is redrawn, not the whole view.
    CRect doc = ScreenToDoc(m_rcZone);
    m_pPicture->SetImageSelection(&doc);
    CRect client = m_rcPicture;
    m_pView->ScreenToClient(&client);
    m_pView->InvalidateDeviceRect(client, FALSE);
}

void CDlgTransparence::ClearZone()
{
    // With an empty zone, picking is open to the whole picture again.
    m_rcZone.SetRectEmpty();
    if (m_pPicture)
        m_pPicture->SetImageSelection(nullptr);
    if (m_pView && !m_rcPicture.IsRectEmpty()) {
        CRect client = m_rcPicture;
        m_pView->ScreenToClient(&client);
        m_pView->InvalidateDeviceRect(client, FALSE);
    }
}

void CDlgTransparence::OnDeleteZone()
{
    GetDlgItem(IDC_DELETE_ZONE)->EnableWindow(FALSE);
    ClearZone();
}

void CDlgTransparence::OnUndoPrevious()
{
    UndoStep();
    EnableSteps(m_nApplied > 0);
}

void CDlgTransparence::OnReset()
{
    // UndoStep does not lower the count without a document, but the count only grows where there
    // is one, so the loop ends.
    while (m_nApplied > 0)
        UndoStep();
    EnableSteps(FALSE);
}

// Replaces the trial steps by one task holding the final mask, so that a single undo takes back
// the whole work of the dialog.
void CDlgTransparence::Fold()
{
    if (m_nApplied <= 0 || !m_pDoc || !m_pPicture)
        return;
    struct_LEAD_Bitmap inverted, mask;
    // The mask must be read and copied before the undo loop, which takes it off the picture again.
    if (m_pPicture->m_dib.GetTransparency(&inverted, nullptr) != CDIB::kAlphaMask || !inverted.Flags.Allocated ||
        L_CopyBitmap(&mask, &inverted) != SUCCESS)
        return; // nothing to fold: the steps stay as they are
    // GetTransparency delivers the mask inverted; it is turned back before it goes to the task.
    L_InvertBitmap(&mask);
    while (m_nApplied > 0)
        UndoStep();
    m_pDoc->m_taskStack.AddTask(new CAlphaDIBTask(m_pDoc, &mask, IsDlgButtonChecked(IDC_KEEP) ? 1 : 0));
    // Freed right after the task is created, so the task must not rely on this bitmap later.
    L_FreeBitmap(&mask);
    // The folded task is left out of the count, so later undo steps in the dialog do not reach it.
    m_nApplied = 0;
}

void CDlgTransparence::OnApply()
{
    Fold();
    // Taken again after the fold, so that the next picks read their colours from the picture as it
    // now is.
    m_pCopy.reset(m_pPicture ? m_pPicture->Clone() : nullptr);
    EnableSteps(FALSE);
    GetDlgItem(IDC_REMOVE)->ShowWindow(SW_SHOW);
    GetDlgItem(IDC_KEEP)->ShowWindow(SW_SHOW);
}

void CDlgTransparence::OnOK()
{
    if (m_bPipette || m_bZoneMode)
        ReleaseCapture();
    m_pCopy.reset();
    // Has to run before EndDialog, since it still reads the keep box.
    Fold();
    EndDialog(IDOK);
}

void CDlgTransparence::OnCancel()
{
    if (m_bPipette || m_bZoneMode)
        ReleaseCapture();
    m_pCopy.reset();
    if (m_pPicture)
        m_pPicture->SetImageSelection(nullptr);
    if (m_nApplied == 0 && m_pView && !m_rcPicture.IsRectEmpty()) {
        CRect client = m_rcPicture;
        m_pView->ScreenToClient(&client);
        m_pView->InvalidateDeviceRect(client, FALSE);
    }
    EndDialog(IDCANCEL);
}

void CDlgTransparence::OnRemoveTransparency()
{
    // The trials go first, so that the removal acts on the picture as it was and is the one step
    // left to undo.
    while (m_nApplied > 0)
        UndoStep();
    if (m_pDoc)
        m_pDoc->m_taskStack.AddTask(new CTransparentDIBTask(m_pDoc, -1, 0, -1, -1, 0, 0));
    if (m_bPipette || m_bZoneMode)
        ReleaseCapture();
    m_pCopy.reset();
    EndDialog(IDOK);
}

void CDlgTransparence::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpTransparency);
}

void CDlgTransparence::Zoom(BOOL bIn)
{
    if (!m_pView)
        return;
    // The zone is in screen coordinates, which a zoom makes stale. It is converted with the old
    // zoom before the view changes and back with the new one after; an empty zone stays empty.
    const CRect zoneDoc = m_rcZone.IsRectEmpty() ? CRect() : ScreenToDoc(m_rcZone);
    m_pView->ZoomByStep(bIn);
    ComputePictureRect();
    if (!zoneDoc.IsRectEmpty())
        m_rcZone = DocToScreen(zoneDoc);
}

void CDlgTransparence::OnZoomIn() { Zoom(TRUE); }

void CDlgTransparence::OnZoomOut() { Zoom(FALSE); }

// Stands in for the usual routing of clicks while the mouse is captured. Returns the first listed
// control under the point, or 0; hidden ones are passed over, disabled ones are not.
int CDlgTransparence::ControlAt(CPoint screen) const
{
    for (int id : {IDC_PIPETTE, IDC_ZONE, IDOK, IDCANCEL, IDC_ADJACENT, IDC_UNDO_PREVIOUS, IDC_RESET, IDC_ZOOM_IN,
                   IDC_ZOOM_OUT, IDC_TOLERANCE}) {
        CWnd* control = GetDlgItem(id);
        if (!control || !control->IsWindowVisible())
            continue;
        CRect rc;
        control->GetWindowRect(&rc);
        if (rc.PtInRect(screen))
            return id;
    }
    return 0;
}

void CDlgTransparence::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonDown(nFlags, point);
    CPoint screen = point;
    // The point comes in client coordinates, while the zone, the picture and the control
    // rectangles are kept on the screen.
    ClientToScreen(&screen);
    if (m_bPipette && ControlAt(screen) == IDC_TOLERANCE) {
        // The trackbar takes the press (and the mouse) as its own; its release gives the mouse back.
        ReleaseCapture();
        CPoint client = screen;
        m_tolerance.ScreenToClient(&client);
        m_tolerance.TakePress(client);
        return;
    }
    if (!m_bZoneMode)
        return;
    // Sets up the drag for OnMouseMove: m_nZoneDrag is positive for the edges being sized, -1 when
    // the whole zone moves and 0 when the press starts nothing, as on a control.
    m_ptDragStart = m_ptDragLast = screen;
    if (ControlAt(screen))
        m_nZoneDrag = 0;
    else if (const int edges = picture_dialogs::ZoneHandleAt(m_rcZone, screen))
        m_nZoneDrag = edges;
    else
        m_nZoneDrag = m_rcZone.PtInRect(screen) ? -1 : 0;
}

void CDlgTransparence::OnMouseMove(UINT nFlags, CPoint point)
{
    CDialog::OnMouseMove(nFlags, point);
    CPoint screen = point;
    ClientToScreen(&screen);
    if (m_bPipette) {
        const CRect& area = m_rcZone.IsRectEmpty() ? m_rcPicture : m_rcZone;
        // Normal cursor over the controls, pipette where a click would pick, and another cursor
        // elsewhere. The area is the zone if there is one, as in OnLButtonUp.
        SetCursor(ControlAt(screen)     ? nullptr
                  : area.PtInRect(screen) ? LoadProgramCursor(kCursorPipette)
                                          : LoadProgramCursor(kCursorOffPicture));
        return;
    }
    if (!m_bZoneMode || !(nFlags & MK_LBUTTON) || m_nZoneDrag == 0)
        return;
    // Sizing works from the mouse position. Moving gets the distance since the last message and
    // the one since the press, so m_ptDragLast may only be updated afterwards.
    if (m_nZoneDrag > 0)
        m_rcZone = picture_dialogs::SizedZone(m_rcZone, m_nZoneDrag, screen, m_rcPicture);
    else
        m_rcZone = picture_dialogs::MovedZone(m_rcZone, PointDiff(screen, m_ptDragLast), PointDiff(screen, m_ptDragStart),
                                              (nFlags & MK_SHIFT) != 0, m_rcPicture);
    m_ptDragLast = screen;
    SetZoneOnPicture();
}

void CDlgTransparence::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonUp(nFlags, point);
    CPoint screen = point;
    ClientToScreen(&screen);
    const int control = ControlAt(screen);
    if (m_bZoneMode) {
        m_nZoneDrag = 0;
        // The captured click did not reach the button, so its effect is carried out here. Controls
        // not listed do nothing in this mode.
        switch (control) {
        case IDC_ZONE: LeaveZone(); break;
        case IDC_PIPETTE:
            LeaveZone();
            // The box is checked from code first because OnPipette takes the new mode from its
            // state.
            CheckDlgButton(IDC_PIPETTE, BST_CHECKED);
            OnPipette();
            break;
        case IDOK: OnOK(); break;
        case IDCANCEL: OnCancel(); break;
        default: break;
        }
        return;
    }
    if (!m_bPipette)
        return;
    switch (control) {
    case IDC_PIPETTE: LeavePipette(); break;
    case IDOK: OnOK(); break;
    case IDCANCEL: OnCancel(); break;
    case IDC_ADJACENT:
        // The box did not see the click, so it is toggled by hand before Reapply reads it.
        CheckDlgButton(IDC_ADJACENT, IsDlgButtonChecked(IDC_ADJACENT) ? BST_UNCHECKED : BST_CHECKED);
        Reapply();
        break;
    case IDC_UNDO_PREVIOUS: OnUndoPrevious(); break;
    case IDC_RESET: OnReset(); break;
    case IDC_ZOOM_IN: OnZoomIn(); break;
    case IDC_ZOOM_OUT: OnZoomOut(); break;
    // Already handled at the press; the case keeps a release over the slider from counting as a
    // pick when the dialog covers the picture.
    case IDC_TOLERANCE: break;
    default: {
        const CRect& area = m_rcZone.IsRectEmpty() ? m_rcPicture : m_rcZone;
        // Clicks outside the zone, or outside the picture when there is no zone, are ignored and
        // the pipette stays active; it also stays active after a pick, so several colours can be
        // taken in a row.
        if (area.PtInRect(screen))
            PickAt(screen);
        break;
    }
    }
}
