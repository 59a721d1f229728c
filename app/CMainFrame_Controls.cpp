// The controls laid over the main frame's bars (the zoom combo, the style
// bars' font and size combos, the drawing bar's boxes, the selection bar's
// swatches, the mail-merge bar's record box) and the style bars' font list.
#include "app/CMainFrame.h"

#include "view/dialogs/color/CColorsBar.h"
#include "app/CTavixApp.h"
#include "widgets/ColorBitmaps.h"
#include "data/CMergeDataSource.h"
#include "document/CTavixDoc.h"
#include "drawing/KeyboardCharset.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/KeyboardLayout.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"
#include "view/tools/DrawTools.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>

namespace {

constexpr UINT ID_RECORD_BOX = ID_MERGE_RECORD_BOX, ID_RECORD_COUNT = ID_MERGE_RECORD_COUNT;
// The six swatches take consecutive ids from here, 33220 to 33225.
constexpr UINT ID_FIRST_SWATCH = 33220;

// The drawing bar's boxes with their labels: label id, width, text; box id,
// width, first number, last number, selected item.
struct DrawingBoxPlace {
    UINT labelId;
    int labelWidth;
    UINT labelText;
    UINT boxId;
    int boxWidth;
};
// The row order is shared with m_drawingLabels, m_drawingBoxes and the selected[] array in
// CreateBarControls; a row moved here must move there too.
constexpr DrawingBoxPlace kDrawingBoxes[] = {
    {51343, 45, IDS_SIDES_LABEL, 51342, 40},
    {51344, 30, IDS_RATIO_LABEL, 51345, 65},
    {51346, 50, IDS_CORNER_LABEL, 51347, 40},
};

// Enumeration callback for EnumerateFonts. It keeps TrueType faces of the wanted character set
// plus the symbol ones, whatever the set asked for. param points to a pair on the caller's stack,
// which is good because the enumeration ends before the caller returns. A non-zero result asks for
// the next font.
int AddFontEntry(const LOGFONT* lf, const TEXTMETRIC*, DWORD type, LPARAM param)
{
    auto* request = reinterpret_cast<std::pair<FontList*, BYTE>*>(param);
    if (type == TRUETYPE_FONTTYPE && (lf->lfCharSet == SYMBOL_CHARSET || lf->lfCharSet == request->second))
        request->first->Insert(lf->lfFaceName, lf->lfCharSet);
    return 1;
}

// A button of the bar becomes a place of that width; the place's rectangle.
CRect MakePlace(CToolBar& bar, int index, UINT nID, int width)
{
    // For a separator the last argument is its width in pixels, which is how a button becomes an
    // empty place. The rectangle has to be read after this, since the new width changes the
    // layout.
    bar.SetButtonInfo(index, nID, TBBS_SEPARATOR, width);
    CRect rc;
    bar.GetItemRect(index, &rc);
    return rc;
}

BOOL MakeLabel(CStatic& label, CToolBar& bar, const CRect& rc, UINT nID, const CString& text)
{
    auto* widget = new QLabel(text.ToQString(), bar.m_hWnd);
    widget->setGeometry(rc.left, rc.top, rc.Width(), rc.Height());
    widget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    WndProps::SetControl(widget, int(nID), WC_STATIC, WS_CHILD | WS_VISIBLE);
    // Until Attach succeeds the label has no wrapper, so on failure the widget is deleted here and
    // the caller gets FALSE.
    if (!label.Attach(widget)) {
        delete widget;
        return FALSE;
    }
    widget->show();
    return TRUE;
}

// Takes charge of the widget either way: on success the combo holds it, on failure it is deleted.
// After FALSE the caller must not touch it; a null widget also gives FALSE.
BOOL AttachCombo(CComboBox& combo, QComboBox* widget)
{
    if (!widget)
        return FALSE;
    if (!combo.Attach(widget)) {
        delete widget;
        return FALSE;
    }
    return TRUE;
}

// The format must hold exactly one int conversion, as n is the one argument passed.
CString Formatted(const char* format, int n)
{
    CString text;
    text.Format(format, n);
    return text;
}

} // namespace

void CMainFrame::ShowZoom(double viewZoom) { m_wndZoomCombo.ShowZoom(viewZoom, ScreenPixelsPerHundredthMm()); }

// Runs once from CreateToolBars, after the bars exist and m_textStyleBars is filled. The controls
// are laid over places made in the bars, so a change to a bar's resource that moves its buttons
// must be matched by the fixed positions used here.
void CMainFrame::CreateBarControls()
{
    m_wndZoomCombo.CreateOnBar(m_wndToolBar);

    // The font list must be ready before the loop below, which copies it into each style bar. Its
    // character set follows the keyboard language.
    EnumerateFonts(CharsetFromLangId(GetKeyboardLanguageId()));
    for (size_t i = 0; i < m_textStyleBars.size(); ++i) {
        CNouvelleBar& bar = *m_textStyleBars[i];
        StyleBarControls& controls = m_styleControls[i];
        // The font place is position 1 and the size place position 2 in all four style bars, so
        // their resources must keep those two slots.
        CRect rc = MakePlace(bar, 1, ID_FONT_COMBO, 220);
        rc.top = 1;
        controls.font.Create(WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, rc, &bar, ID_FONT_COMBO);
        // Each bar gets the fonts in list order, so a combo index is also an index into
        // m_styleFonts. SelectFontInStyleBars tries that shortcut first.
        for (int f = 0; f < m_styleFonts.GetSize(); ++f)
            controls.font.AddFont(&m_styleFonts.GetAt(f));
        controls.font.SetCurSel(0);
        rc = MakePlace(bar, 2, ID_SIZE_COMBO, 60);
        rc.top = 1;
        if (AttachCombo(controls.size, MakeBarCombo(&bar, rc, ID_SIZE_COMBO, true))) {
            // All four bars get the same sizes in the same order; SetStyleBarFontSize looks a size
            // up in one combo and applies the index to the rest.
            for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
                controls.size.AddString(Formatted("%d", size));
            controls.size.SetCurSel(0);
        }
    }

    const DrawToolOptions& options = CurrentDrawToolOptions();
    // Same order as kDrawingBoxes. The options hold item indexes, not the numbers shown.
    const int selected[] = {options.sidesIndex, options.ratioIndex, options.cornerIndex};
    for (size_t i = 0; i < std::size(kDrawingBoxes); ++i) {
        const DrawingBoxPlace& d = kDrawingBoxes[i];
        // Unlike the style bars, the places here are found by command id, so their positions in
        // the drawing bar may change.
        CRect rc = MakePlace(m_wndDrawingBar, m_wndDrawingBar.CommandToIndex(d.labelId), d.labelId, d.labelWidth);
        CString text;
        text.LoadString(d.labelText);
        MakeLabel(m_drawingLabels[i], m_wndDrawingBar, rc, d.labelId, text);
        rc = MakePlace(m_wndDrawingBar, m_wndDrawingBar.CommandToIndex(d.boxId), d.boxId, d.boxWidth);
        rc.top = 1;
        CMyComboBox& box = m_drawingBoxes[i];
        // A box that can't be made is left out and the next one is still tried.
        if (!AttachCombo(box, MakeBarCombo(&m_wndDrawingBar, rc, d.boxId, false)))
            continue;
        if (d.boxId == 51345) {
            CString regular;
            regular.LoadString(IDS_REGULAR);
            box.AddString(regular);
            // Item 0 is the regular ratio, so index 3 stands for 30%. The minus flag pads on the
            // right to three characters, which turns 10 into "10 %".
            for (int percent = 10; percent <= 90; percent += 10)
                box.AddString(Formatted("%-03d%%", percent));
        } else {
            // The list starts at 3, so index 5 means 8. The box 51342 runs to 99 and the other to
            // 98; a one-digit number gets a trailing space from the format.
            for (int n = 3; n <= (d.boxId == 51342 ? 99 : 98); ++n)
                box.AddString(Formatted("%-02d", n));
        }
        // The stored index can be selected only after the items have been added.
        box.SetCurSel(selected[i]);
    }

    CColorsBar& colors = GetColorsBar();
    for (int i = 0; i < 6; ++i) {
        CRect rc;
        // The swatches lie over the buttons at positions 4 to 9, so either resource of the
        // selection bar must have its colour buttons there.
        m_wndSelectionBar.GetItemRect(4 + i, &rc);
        if (m_swatches[size_t(i)].Create(rc, &m_wndSelectionBar, ID_FIRST_SWATCH + UINT(i),
                                          IDB_COLOR_BUTTON_BAR + UINT(i), colors.GetSwatchColor(i))) {
            // The button under the swatch takes the clicks.
            m_swatches[size_t(i)].m_hWnd->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The colours bar is told of a swatch only when it was created, so it isn't handed one
            // without a window.
            colors.AttachSwatch(i, &m_swatches[size_t(i)]);
        }
    }

    CRect rc = MakePlace(m_wndMergeBar, 6, ID_RECORD_BOX, 40);
    // The box is inset by 3 pixels at top and bottom: a place 24 high gives a box 18 high.
    m_wndRecord.CreateOnBar(&m_wndMergeBar, CRect(rc.left, rc.top + 3, rc.right, rc.bottom - 3), ID_RECORD_BOX);
    rc = MakePlace(m_wndMergeBar, 7, ID_RECORD_COUNT, 40);
    // The count starts empty; ShowRecordPosition fills it once there is a record count.
    MakeLabel(m_wndRecordCount, m_wndMergeBar, CRect(rc.left, rc.top + 3, rc.right, rc.bottom - 3),
              ID_RECORD_COUNT, CString());

    // A new keyboard layout brings the faces of its character set.
    if (QInputMethod* input = QGuiApplication::inputMethod())
        QObject::connect(input, &QInputMethod::localeChanged, m_hWnd, [this] { RebuildFontList(); });
}

// --- The font list ---------------------------------------------------------------

void CMainFrame::EnumerateFonts(BYTE charSet)
{
    // The index holds positions in the list, so both are emptied together. SelectFontInStyleBars
    // rebuilds the index the next time it finds it empty.
    m_styleFonts.RemoveAll();
    m_styleFontIndex.clear();
    CDC dc;
    dc.CreateScreenIC();
    LOGFONT lf;
    // DEFAULT_CHARSET asks for fonts of all character sets; AddFontEntry does the choosing.
    lf.lfCharSet = DEFAULT_CHARSET;
    std::pair<FontList*, BYTE> request(&m_styleFonts, charSet);
    dc.EnumFontFamiliesEx(&lf, AddFontEntry, reinterpret_cast<LPARAM>(&request), 0);
}

void CMainFrame::RebuildFontList() { RebuildFontList(CharsetFromLangId(GetKeyboardLanguageId())); }

// Replaces the list and refills the four combos, keeping the chosen face where it is still listed.
// When it is gone, item 0 is selected.
void CMainFrame::RebuildFontList(BYTE charSet)
{
    CString kept;
    for (StyleBarControls& controls : m_styleControls) {
        // Each bar with a selection overwrites the one before, so the last such bar decides the
        // face that is kept.
        if (const FontList::Entry* font = controls.font.GetFont(controls.font.GetCurSel()))
            kept = font->face;
        // The combos were given pointers to entries of m_styleFonts, so they are emptied before
        // EnumerateFonts clears that list.
        controls.font.ResetContent();
    }
    EnumerateFonts(charSet);
    int keptIndex = 0;
    for (StyleBarControls& controls : m_styleControls)
        for (int f = 0; f < m_styleFonts.GetSize(); ++f) {
            controls.font.AddFont(&m_styleFonts.GetAt(f));
            // Only the face is compared. A face listed under two character sets, say at 4 and 5,
            // ends with index 5, since the later match overwrites the earlier.
            if (m_styleFonts.GetAt(f).face == kept)
                keptIndex = f;
        }
    for (StyleBarControls& controls : m_styleControls)
        controls.font.SetCurSel(keptIndex);
}

// --- The style bars' font and size --------------------------------------------------

CNouvelleBar* CMainFrame::GetActiveStyleBar() const
{
    // The answer rests on the last context bar recorded, not on what is visible. Null means that
    // bar isn't a text style bar, for example the picture bar.
    for (CNouvelleBar* bar : m_textStyleBars)
        if (bar && bar == m_pCurrentContextBar)
            return bar;
    return nullptr;
}

namespace {
int StyleBarIndex(const std::array<CNouvelleBar*, 4>& bars, const CNouvelleBar* bar)
{
    // A bar outside the array, null included, gives index 0, so the result can be used as an index
    // without a check.
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i] == bar)
            return int(i);
    return 0; // the text bar
}
} // namespace

// Without an active style bar the answer is 0, while a face that isn't listed gives CB_ERR;
// callers must tell the two apart. The character set isn't compared, so the first entry of that
// face is returned.
int CMainFrame::FindStyleBarFont(LPCTSTR face) const
{
    const CNouvelleBar* bar = GetActiveStyleBar();
    if (!bar)
        return 0;
    const CComboFont& combo = m_styleControls[size_t(StyleBarIndex(m_textStyleBars, bar))].font;
    for (int i = 0; i < combo.GetCount(); ++i)
        if (const FontList::Entry* font = combo.GetFont(i); font && font->face == CString(face))
            return i;
    return CB_ERR;
}

// With no active style bar this reads the combo at index 0, because StyleBarIndex maps null to it.
const FontList::Entry* CMainFrame::GetStyleBarFontName() const
{
    const CComboFont& combo = m_styleControls[size_t(StyleBarIndex(m_textStyleBars, GetActiveStyleBar()))].font;
    return combo.GetFont(combo.GetCurSel());
}

int CMainFrame::GetStyleBarFontSize(BOOL bUseSelection) const
{
    const CNouvelleBar* bar = GetActiveStyleBar();
    if (!bar)
        return 10;
    const CNumComboBox& combo = m_styleControls[size_t(StyleBarIndex(m_textStyleBars, bar))].size;
    CString text;
    // With bUseSelection the chosen list item is read; otherwise, or when nothing is selected, the
    // text in the box is, which may be a size that isn't in the list.
    if (const int sel = combo.GetCurSel(); bUseSelection && sel >= 0)
        combo.GetLBText(sel, text);
    else
        combo.GetWindowText(text);
    const int size = LeadingNumber(text);
    // Text that gives a number below 1 counts as 10 and large ones are capped: 12 stays 12, 0
    // becomes 10, 12000 becomes 9999.
    return size < 1 ? 10 : std::min(size, 9999);
}

// A listed size is selected, another is written as text. 14 is item 7 and gets selected; 13 isn't
// listed, so "13" goes into the box. The search uses the first combo alone, which is enough
// because all were filled alike.
void CMainFrame::SetStyleBarFontSize(int size)
{
    const CString text = Formatted("%d", size);
    int found = CB_ERR;
    const CNumComboBox& textBar = m_styleControls[0].size;
    for (int i = 0; i < textBar.GetCount() && found == CB_ERR; ++i) {
        CString item;
        textBar.GetLBText(i, item);
        if (item == text)
            found = i;
    }
    // Every bar, as for the face: a text mode's bar shown later must not keep a size from before.
    for (StyleBarControls& controls : m_styleControls) {
        if (found != CB_ERR)
            controls.size.SetCurSel(found);
        else
            controls.size.SetWindowText(text);
    }
}

void CMainFrame::SelectFontInStyleBars(LPCTSTR face, BYTE charSet)
{
    // The index is built on first use after the list has changed.
    if (m_styleFontIndex.empty())
        for (int i = m_styleFonts.GetSize() - 1; i >= 0; --i) {
            const FontList::Entry& entry = m_styleFonts.GetAt(i);
            m_styleFontIndex[{entry.face, entry.charSet}] = i; // the first of equal entries wins
        }
    const CString name(face);
    const auto listedAt = [&](int i) {
        const FontList::Entry* listed = m_styleControls[0].font.GetFont(i);
        return listed && listed->face == name && listed->charSet == charSet;
    };
    // The indexed position is checked against the combo before it is trusted, since face and
    // character set must both match there. If they don't, the combo is searched item by item.
    const auto found = m_styleFontIndex.find({name, charSet});
    int index = found != m_styleFontIndex.end() && listedAt(found->second) ? found->second : CB_ERR;
    // Combos filled otherwise than from the list: searched.
    for (int i = 0; index == CB_ERR && i < m_styleControls[0].font.GetCount(); ++i)
        if (listedAt(i))
            index = i;
    // A font that isn't listed leaves the previous selection in all the bars.
    if (index == CB_ERR)
        return;
    // Combos that already show the font are left alone.
    for (StyleBarControls& controls : m_styleControls)
        if (controls.font.GetCurSel() != index)
            controls.font.SetCurSel(index);
}

// --- Notifications --------------------------------------------------------------------

BOOL CMainFrame::OnBarControlNotify(UINT nID, int nCode, LPARAM lParam)
{
    // lParam carries the control's QWidget pointer. Anything but a combo is declined with FALSE,
    // so the notification can be handled elsewhere.
    auto* control = reinterpret_cast<QWidget*>(lParam);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return FALSE;
    if (nCode == CBN_CLOSEUP) {
        // Every combo of the bars gives the keyboard back once its list closes.
        SendMessage(WM_FOCUSVIEW, WPARAM(lParam), lParam);
        return TRUE;
    }
    if (nCode == CBN_SELCHANGE) {
        DrawToolOptions& options = CurrentDrawToolOptions();
        const int sel = combo->currentIndex();
        switch (nID) {
        // The item's index is stored, not its number: CreateBarControls selects the same index
        // again. Other combos fall through and return FALSE.
        case 51342: options.sidesIndex = sel; return TRUE;
        case 51345: options.ratioIndex = sel; return TRUE;
        case 51347: options.cornerIndex = sel; return TRUE;
        default: break;
        }
    }
    return FALSE;
}

void CMainFrame::ShowRecordPosition(int current, int count)
{
    // A position of 0 or less means no record: the box is emptied and disabled. A negative count
    // leaves the count label as it was. Position 3 of 120 shows "3" and "/120".
    m_wndRecord.SetWindowText(current > 0 ? Formatted("%d", current) : CString());
    m_wndRecord.EnableWindow(current > 0);
    if (count >= 0)
        m_wndRecordCount.SetWindowText(Formatted("/%d", count));
}

void CMainFrame::ShowMergeBar(BOOL bShow)
{
    // The bar may not have been created yet; the request is then dropped.
    if (m_wndMergeBar.m_hWnd)
        ShowControlBar(&m_wndMergeBar, bShow, FALSE);
}

void CMainFrame::OnUpdateRecordCount(CCmdUI* pCmdUI)
{
    (void)pCmdUI; // the enable state stays
    CTavixApp* app = GetTavixApp();
    CTavixDoc* doc = app ? app->GetActiveDocument() : nullptr;
    // With a merge link the box and count belong to this document and stay. No document at all is
    // treated like one without a link.
    if (doc && doc->HasMergeLink())
        return;
    // No source here: neither the box nor the count of another document's.
    for (CWnd* w : {static_cast<CWnd*>(&m_wndRecord), static_cast<CWnd*>(&m_wndRecordCount)}) {
        if (!w->m_hWnd)
            continue;
        CString text;
        w->GetWindowText(text);
        // The text is read first so that an already empty control isn't set again on each update.
        if (!text.IsEmpty())
            w->SetWindowText("");
    }
}
