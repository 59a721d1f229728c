/*
 * Lets the user pick a template through a folder tree and a thumbnail browser. The dialog settles
 * its sources before it opens, then each tree item made current hands its path to Load, which
 * lists the files, looks up their tool tips and starts worker threads. The workers touch only a
 * shared job; a timer on the window's thread moves finished previews from it into m_thumbs. Two
 * numberings run side by side: a template index into m_paths and m_tooltips, and a slot in
 * m_thumbs, which has no entry for a preview that failed. Clicks go back to the dialog as
 * WM_CONTROLCHANGED with a template index, or -1 to confirm.
 */
#include "app/CDlgModeles.h"

#include "app/CTavixApp.h"
#include "view/ContentLocator.h"
#include "app/Thumbnails.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "data/CInterfaceBD.h"
#include "document/ContentKinds.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/WinInput.h"
#include "resources/DialogIds.h"

#include <QDir>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// LookUpTooltips searches for the same text and skips its 10 characters, so the two must change
// together.
constexpr const char* kTemplatesFolder = "TEMPLATES/";

// The object names given here are what OnInitDialog uses to find the tree and the scroll bar. OK
// starts disabled and is enabled by OnControlChanged once a template is chosen.
const bool registeredModeles = CDialogTemplate::Register(IDD_TEMPLATES, [](CDialogTemplate& t) {
    SetClassStyle("PavoModeles", CS_DBLCLKS);
    t.SetCaption(Utf8("Modèles"));
    auto* tree = new QTreeWidget(t.Window());
    tree->setObjectName(QStringLiteral("templateTree"));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);
    tree->setDragEnabled(false);
    tree->setFixedWidth(t.DialogUnits(110, 0).width());
    auto* row = new QHBoxLayout;
    row->addWidget(tree);
    auto* browserRow = new QHBoxLayout;
    browserRow->setSpacing(0);
    QWidget* browser = t.Custom(CDlgModeles::IDC_BROWSER, "PavoModeles", "", WS_TABSTOP);
    browser->setMinimumSize(t.DialogUnits(330, 280));
    browserRow->addWidget(browser, 1);
    auto* bar = new QScrollBar(Qt::Vertical, t.Window());
    bar->setObjectName(QStringLiteral("templatesBar"));
    browserRow->addWidget(bar);
    row->addLayout(browserRow, 1);
    auto* column = new QVBoxLayout;
    column->addLayout(row, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

// The subfolders of a folder, by name; nothing for a missing one.
QFileInfoList Subfolders(const CString& folder)
{
    return QDir(folder.ToQString()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Reads the machine settings afresh at each call, so a changed setting counts the next time the
// dialog opens.
int TemplatesInstalled()
{
    CTavixApp* app = GetTavixApp();
    if (!app)
        return 0;
    app->m_defaults.ReadMachineSettings();
    return app->m_defaults.m_templatesInstalled;
}

} // namespace

TemplateSources TemplateSources::Find(int templatesInstalled, int discMode)
{
    TemplateSources s;
    CTavixApp* app = GetTavixApp();
    if (!app)
        return s;
    // Filled in whatever the setting is; for setting 0, OnInitDialog empties it again in the
    // browser's copy.
    s.installed = app->m_content.m_installFolder + kTemplatesFolder;
    s.discRequired = templatesInstalled == 0;
    CString root;
    // Bits 0 and 1 both clear means the volume is wanted: 0 and 4 pass the test, while 1, 2, 3 and
    // 5 never ask for a disc.
    if ((templatesInstalled & 3) == 0 && app->m_content.RequestDisc(kResTemplates, root, discMode)) {
        if (root.Right(1) != "/")
            root += "/";
        s.disc = root + kTemplatesFolder;
    }
    return s;
}

// --- Previews decoded on worker threads ------------------------------------------

struct CModeles::PreviewJob {
    // Filled before the first worker starts and not changed afterwards, so the workers read it
    // without the lock; state and bitmaps are shared with TakePreviews and need it.
    std::vector<CString> paths;
    std::mutex lock;
    std::vector<int> state; // 0 waiting, 1 decoded, 2 none
    std::vector<struct_LEAD_Bitmap> bitmaps;
    std::atomic<size_t> next{0};
    std::atomic<bool> cancelled{false};
    std::atomic<int> running{0};

    void Run()
    {
        // The atomic counter gives each index to one worker only. Cancelling takes effect between
        // two files; a decode already under way runs to its end.
        for (size_t i = next++; i < paths.size() && !cancelled; i = next++) {
            struct_LEAD_Bitmap bitmap;
            // Decoded outside the lock, so that workers run in parallel and the window's thread
            // does not wait for a whole decode in TakePreviews.
            const bool ok = thumbnails::LoadPreview(paths[i], bitmap);
            // Bitmap and state change under one lock, so a state other than 0 guarantees that the
            // bitmap is in place.
            const std::lock_guard<std::mutex> guard(lock);
            bitmaps[i] = bitmap;
            state[i] = ok ? 1 : 2;
        }
        --running;
    }
};

BEGIN_MESSAGE_MAP(CModeles, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MBUTTONUP()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CModeles::CModeles()
{
    CString path;
    // When the picture is not found, m_background stays unallocated and OnEraseBkgnd fills with a
    // plain colour instead.
    if (ResolveResourcePath(path, nullptr, "fond.png", kResProgramFolder, kFindCachedOnly))
        L_LoadBitmap(path.ToQString(), &m_background);
}

CModeles::~CModeles()
{
    // Workers still running hold their own reference to the job, so it outlives the browser until
    // the last of them returns.
    if (m_job)
        m_job->cancelled = true;
    for (Thumb& t : m_thumbs)
        L_FreeBitmap(&t.bitmap);
    L_FreeBitmap(&m_background);
}

// Answers an empty string for an index out of range, which OnControlChanged takes as nothing
// chosen.
CString CModeles::GetTemplatePath(int index) const
{
    return index >= 0 && index < GetTemplateCount() ? m_paths[size_t(index)] : CString();
}

void CModeles::Load(const CString& category)
{
    // The selection is a slot in m_thumbs and would point at nothing once the list is cleared.
    m_nSelected = -1;
    if (m_job)
        m_job->cancelled = true;
    // Drops only the browser's reference. Each load gets a new job, so a late worker of the
    // previous category writes into the old one and cannot mix its previews into this list.
    m_job.reset();
    for (Thumb& t : m_thumbs)
        L_FreeBitmap(&t.bitmap);
    m_thumbs.clear();
    m_paths.clear();
    m_tooltips.clear();
    // The installed templates come first, because the scan of the volume skips names that are
    // already listed.
    if (!m_sources.installed.IsEmpty())
        ScanFolder(m_sources.installed, category, false);
    if (!m_sources.disc.IsEmpty())
        ScanFolder(m_sources.disc, category, true);
    LookUpTooltips();

    m_job = std::make_shared<PreviewJob>();
    m_job->paths = m_paths;
    m_job->state.assign(m_paths.size(), 0);
    m_job->bitmaps.resize(m_paths.size());
    // Between one and four workers: 2 cores give 2, 16 cores give 4.
    const int workers = std::clamp(QThread::idealThreadCount(), 1, 4);
    for (int i = 0; i < workers && !m_paths.empty(); ++i) {
        ++m_job->running;
        // The lambda copies the shared pointer, which keeps the job alive for as long as the
        // worker needs it.
        QThreadPool::globalInstance()->start([job = m_job] { job->Run(); });
    }
    m_nNextPreview = 0;
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        // Must come before SetScrollRange, which works from the cell size and the row count
        // computed here.
        LayOut(client.Width());
        m_nScrollPos = 0;
        SetScrollRange();
        Invalidate();
        // Workers never touch the window, so this timer collects their results every 50 ms until
        // TakePreviews reports that all are in.
        SetTimer(kPreviewTimer, 50);
    }
}

// Collects the templates of a folder and of everything below it, so a parent category also shows
// those of its subcategories. DirsLast puts a folder's own files before those of its subfolders.
void CModeles::ScanFolder(const CString& base, const CString& relative, bool skipKnownNames)
{
    const CString folder = relative.IsEmpty() ? base : base + relative + "/";
    const QDir dir(folder.ToQString());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                   QDir::Name | QDir::DirsLast)) {
        const CString name = CString::FromQString(info.fileName());
        if (info.isDir()) {
            ScanFolder(base, relative.IsEmpty() ? name : relative + "/" + name, skipKnownNames);
            continue;
        }
        if (info.suffix().toLower() != QStringLiteral("qvt"))
            continue;
        const CString path = CString::FromQString(info.filePath());
        // Compares the bare file name with every path found so far, whatever its folder. A name
        // listed from the installation therefore hides the volume's file of that name.
        if (skipKnownNames && std::any_of(m_paths.begin(), m_paths.end(), [&](const CString& p) {
                return p.Mid(p.ReverseFind('/') + 1) == name;
            }))
            continue;
        m_paths.push_back(path);
    }
}

void CModeles::LookUpTooltips()
{
    // One query for every template: the catalogue names each by its path
    // under "TEMPLATES\".
    m_tooltips.assign(m_paths.size(), CString());
    CTavixApp* app = GetTavixApp();
    CInterfaceBD* db = app ? app->m_pCatalogue : nullptr;
    // By now m_tooltips has an empty entry for each template, so OnMouseMove can index it even
    // without a catalogue.
    if (!db || m_paths.empty())
        return;
    std::map<CString, int> grids;
    CString file;
    int gridId = 0;
    // The first row arrives with this call, in file and gridId, so the loop stores before it steps
    // on.
    if (db->SelectDistinct("qvs5_Templates", nullptr, {}, FALSE, "Fichier",
                           {{"Fichier", file}, {"GridId", gridId}}) == CInterfaceBD::kFound) {
        do
            grids[file] = gridId;
        while (db->SelectDistinctNext({file, gridId}) == CInterfaceBD::kFound);
    }
    for (size_t i = 0; i < m_paths.size(); ++i) {
        const int at = m_paths[i].Find("TEMPLATES/");
        if (at < 0)
            continue;
        // Turns the path into the catalogue's form: ".../TEMPLATES/Cartes/a.qvt" becomes
        // "Cartes\a.qvt".
        CString relative = m_paths[i].Mid(at + 10);
        relative.Replace('/', '\\');
        const auto found = grids.find(relative);
        if (found != grids.end() && found->second > 0)
            m_tooltips[i] = app->m_gridItems.GetName(found->second);
    }
}

BOOL CModeles::TakePreviews()
{
    // Without a job there is nothing to wait for; TRUE stops the timer and ends FinishLoading.
    if (!m_job)
        return TRUE;
    const std::lock_guard<std::mutex> guard(m_job->lock);
    // Stops at the first preview still waiting, even if later ones are ready, which keeps
    // thumbnails in template order. With states 1, 2, 0, 1, template 0 becomes slot 0, template 1
    // is passed over and the loop halts at template 2; once that is decoded, templates 2 and 3
    // become slots 1 and 2.
    while (m_nNextPreview < GetTemplateCount() && m_job->state[size_t(m_nNextPreview)] != 0) {
        const size_t i = size_t(m_nNextPreview++);
        if (m_job->state[i] != 1)
            continue;
        m_thumbs.push_back({m_job->bitmaps[i], int(i)});
        // The thumbnail owns the bitmap from here on; the job's entry is reset so that the two do
        // not both refer to it.
        m_job->bitmaps[i] = struct_LEAD_Bitmap();
        if (m_hWnd)
            InvalidateThumb(int(m_thumbs.size()) - 1, 5);
    }
    return m_nNextPreview >= GetTemplateCount();
}

// Blocks the calling thread and needs no timer messages. The sleep falls between two calls of
// TakePreviews, when the lock is free for the workers.
void CModeles::FinishLoading()
{
    while (!TakePreviews())
        QThread::msleep(5);
    if (m_hWnd)
        KillTimer(kPreviewTimer);
}

void CModeles::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kPreviewTimer && TakePreviews())
        KillTimer(kPreviewTimer);
}

// --- Layout and scrolling ----------------------------------------------------------

void CModeles::LayOut(int width)
{
    // Taking one gap off first lets each column count as cell plus gap, and kMinCell is compared
    // with that sum. Width 500 leaves 485, which gives 3 columns and cells of 161 - 15 = 146; 7
    // templates then need 3 rows. Rows are counted from the templates, not from the thumbnails
    // that have arrived.
    const int w = width - kGap;
    m_nColumns = std::max(1, w / kMinCell);
    m_nCell = w / m_nColumns - kGap;
    m_nRows = (GetTemplateCount() + m_nColumns - 1) / m_nColumns;
}

CRect CModeles::CellRect(int k) const
{
    // Slots run left to right, then down, with 20 pixels between rows. With 3 columns of 146, slot
    // 4 is in column 1 of row 1, at left 15 + 161 = 176 and top 10 + 166 = 176, less the scroll
    // position.
    const int left = kGap + (k % m_nColumns) * (m_nCell + kGap);
    const int top = kTop + (k / m_nColumns) * (m_nCell + 20) - m_nScrollPos;
    return CRect(left, top, left + m_nCell, top + m_nCell);
}

void CModeles::SetScrollRange()
{
    CRect client;
    GetClientRect(&client);
    const int h = client.Height(), step = m_nCell + 20;
    // In a very narrow window m_nCell turns negative, and the step, a divisor below, could be zero
    // or less.
    if (step <= 0 || !m_bar.m_hWnd)
        return;
    // The bar counts 100 units to a row. With a height of 400, a step of 166 and 5 rows, the page
    // is 241 and the maximum 260 + 241 = 501; when all rows fit, the maximum is 0.
    const int page = int(std::ceil(double(h) / step * 100));
    const int total = m_nRows * step;
    const int max = total > h ? int(std::ceil(double(total - h) / step * 100)) + page : 0;
    m_bar.SetScrollInfo(0, max, page);
    // The bar goes back to the top, so callers set m_nScrollPos to 0 as well.
    m_bar.SetScrollPos(0);
}

// Takes a position in pixels and puts the bar on the nearest whole row: 332 with a step of 166
// gives 200.
void CModeles::ScrollTo(int position)
{
    if (position == m_nScrollPos)
        return;
    m_nScrollPos = position;
    Invalidate();
    UpdateWindow();
    const int step = m_nCell + 20;
    if (m_bar.m_hWnd && step > 0)
        m_bar.SetScrollPos(int(std::floor(double(m_nScrollPos) / step + 0.5)) * 100);
}

void CModeles::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    const int step = m_nCell + 20;
    if (step <= 0)
        return;
    // Whole rows only. A height of 400 with a step of 166 shows 2, so with 5 rows the last
    // position is 3 * 166 = 498.
    const int visible = client.Height() / step;
    const int last = std::max(0, (m_nRows - visible) * step);
    int position = m_nScrollPos;
    switch (nSBCode) {
    case SB_LINEUP: position = std::max(0, position - step); break;
    case SB_LINEDOWN: position = std::min(last, position + step); break;
    case SB_PAGEUP: position = std::max(0, position - visible * step); break;
    case SB_PAGEDOWN: position = std::min(last, position + visible * step); break;
    case SB_THUMBPOSITION:
    // Converts bar units back to pixels and snaps to a row: 260 rounds to row 3, hence 498.
    case SB_THUMBTRACK: position = int(std::floor(double(nPos) / 100 + 0.5)) * step; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = last; break;
    default: break;
    }
    ScrollTo(position);
}

BOOL CModeles::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // With Shift or Ctrl held the message is left unhandled.
    if (nFlags & (MK_SHIFT | MK_CONTROL))
        return FALSE;
    const int lines = GetWheelScrollLines();
    // Only the sign of n is used below, so a wheel message moves one row whatever the line
    // setting: a delta of 120 with 3 lines gives -3, one row up. The value -1 is the system's
    // setting for scrolling by pages.
    int n = lines == -1 ? -1 : int(std::lround(double(-zDelta) * lines / 120));
    if (n == -1 || lines == -1)
        n = zDelta > 0 ? -3 : 3;
    OnVScroll(n < 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

// A new width can change the number of columns and so move every thumbnail, which is why the view
// returns to the top.
void CModeles::OnSize(UINT, int cx, int cy)
{
    if (GetTemplateCount() == 0 || cx <= 0 || cy <= 0)
        return;
    LayOut(cx);
    m_nScrollPos = 0;
    SetScrollRange();
    Invalidate();
}

// --- Painting ------------------------------------------------------------------------

BOOL CModeles::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (!m_background.Flags.Allocated || m_background.Width <= 0 || m_background.Height <= 0) {
        // No background picture: the dialog's own face, on which white pages show.
        pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        return TRUE;
    }
    pDC->FillSolidRect(&client, L_GetPixelColor(&m_background, 0, 0));
    const int w = client.Width(), h = client.Height(), bw = m_background.Width, bh = m_background.Height;
    // Both are divisors below.
    if (w <= 0 || h <= 0)
        return TRUE;
    RECT src;
    if (int64_t(w) * bh < int64_t(bw) * h) { // relatively narrower: a centred band of the width
        const int band = int(int64_t(bw) * h / w);
        src = {0, (bh - band) / 2, bw, (bh - band) / 2 + band};
    } else {
        const int band = int(int64_t(bh) * w / h);
        src = {(bw - band) / 2, 0, (bw - band) / 2 + band, bh};
    }
    L_PaintDC(pDC, &m_background, &src, nullptr, &client, nullptr, SRCCOPY);
    return TRUE;
}

void CModeles::OnPaint()
{
    CPaintDC dc(this);
    // The window repaints whole: the background first.
    OnEraseBkgnd(&dc);
    for (int k = 0; k < int(m_thumbs.size()); ++k) {
        const CRect cell = CellRect(k);
        // Rows scrolled out above the window are not drawn.
        if (cell.bottom < 0)
            continue;
        const Thumb& t = m_thumbs[size_t(k)];
        CRect rect = thumbnails::FitInCell(t.bitmap.Width, t.bitmap.Height, cell);
        // The selected thumbnail is drawn 2 pixels larger on each side, the margin OnLButtonUp
        // passes to InvalidateThumb.
        if (k == m_nSelected)
            rect.InflateRect(2, 2);
        // The slot leads to its path through index, since the two numbers differ as soon as an
        // earlier preview has failed.
        const CString& path = m_paths[size_t(t.index)];
        const bool round = path.Mid(path.ReverseFind('/') + 1).Left(2) == "CD";
        thumbnails::Draw(dc, t.bitmap, rect, round);
    }
}

void CModeles::InvalidateThumb(int k, int grow)
{
    CRect cell = CellRect(k);
    cell.InflateRect(grow, grow);
    if (grow == 0)
        cell.bottom += 1;
    InvalidateRect(&cell);
}

// --- Mouse -----------------------------------------------------------------------------

int CModeles::HitTest(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    for (int k = 0; k < int(m_thumbs.size()); ++k) {
        const CRect cell = CellRect(k);
        if (cell.bottom < 0)
            continue;
        // Tops never decrease from slot to slot, so no later cell can be visible either.
        if (cell.top > client.bottom)
            break;
        if (cell.PtInRect(point))
            return k;
    }
    return -1;
}

void CModeles::OnMouseMove(UINT, CPoint point)
{
    const int k = HitTest(point);
    // Off the thumbnails the text is empty, which removes the previous tool tip.
    const CString text = k >= 0 ? m_tooltips[size_t(m_thumbs[size_t(k)].index)] : CString();
    if (m_hWnd)
        m_hWnd->setToolTip(text.ToQString());
}

void CModeles::OnLButtonUp(UINT, CPoint point)
{
    SetFocus();
    const int k = HitTest(point);
    // A click beside the cells keeps the current selection, and a click on the selected one does
    // not notify the parent again.
    if (k < 0 || k == m_nSelected)
        return;
    if (m_nSelected >= 0) {
        // The selection is shown by changing the bitmap's own pixels, so the old one gets the
        // opposite change before the new one is altered.
        L_ChangeBitmapIntensity(&m_thumbs[size_t(m_nSelected)].bitmap, -thumbnails::kIntensity);
        InvalidateThumb(m_nSelected, 2);
    }
    m_nSelected = k;
    L_ChangeBitmapIntensity(&m_thumbs[size_t(k)].bitmap, thumbnails::kIntensity);
    InvalidateThumb(k, 2);
    // Paints the new selection before the parent handles the message.
    UpdateWindow();
    // Sends the template index, not the slot, because the dialog passes it to GetTemplatePath.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, WPARAM(m_thumbs[size_t(k)].index));
}

// The first click of the pair has already reported its template through OnLButtonUp, so this only
// asks the dialog to confirm. The messages arrive because the window class has CS_DBLCLKS.
void CModeles::OnLButtonDblClk(UINT, CPoint)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, WPARAM(-1));
}

void CModeles::OnMButtonUp(UINT, CPoint) { SetFocus(); }

// --- The dialog ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgModeles, CDialog)
    ON_MESSAGE(WM_CONTROLCHANGED, OnControlChanged)
END_MESSAGE_MAP()

CDlgModeles::CDlgModeles(CWnd* pParent) : CDialog(IDD_TEMPLATES, pParent) {}

INT_PTR CDlgModeles::DoModal()
{
    m_nInstalled = TemplatesInstalled();
    // The volume is looked for before the window exists. With setting 0 nothing works without it,
    // so the mode is kFindAndAsk; otherwise kFindOnce is used.
    m_sources = TemplateSources::Find(m_nInstalled, m_nInstalled != 0 ? kFindOnce : kFindAndAsk);
    // Only the volume has templates, and it is missing: as if cancelled.
    if (m_sources.discRequired && m_sources.disc.IsEmpty())
        return IDCANCEL;
    return CDialog::DoModal();
}

BOOL CDlgModeles::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_browser.SubclassDlgItem(IDC_BROWSER, this);
    m_browser.ShowWindow(SW_SHOW);
    if (auto* bar = m_hWnd->findChild<QScrollBar*>(QStringLiteral("templatesBar")))
        m_browser.AttachBar(bar);
    m_pTree = m_hWnd->findChild<QTreeWidget*>(QStringLiteral("templateTree"));
    if (CTavixApp* app = GetTavixApp())
        m_product = CString::FromQString(app->Profile().GetMachineString("Settings", "Produit").left(64));

    FillTree(m_sources.installed, nullptr, false);
    // Comes after the installed folders so that, with setting 4, a category present in both gets
    // one entry. Load scans both sources for it all the same.
    FillTree(m_sources.disc, nullptr, m_nInstalled == 4);
    // The browser's own sources: the installed templates unless only the
    // volume has them.
    m_browser.m_sources = m_sources;
    if (m_nInstalled == 0)
        m_browser.m_sources.installed.Empty();

    if (m_pTree) {
        // Connected after m_browser.m_sources is set and before an item is made current, so that
        // selecting the first item below already loads its category from the right folders.
        QObject::connect(m_pTree, &QTreeWidget::currentItemChanged, m_pTree, [this](QTreeWidgetItem* item) {
            if (item)
                m_browser.Load(GetItemPath(item));
        });
        if (QTreeWidgetItem* first = m_pTree->topLevelItem(0)) {
            m_pTree->setCurrentItem(first);
            first->setExpanded(true);
        }
    }
    return TRUE;
}

void CDlgModeles::FillTree(const CString& folder, QTreeWidgetItem* parent, bool checkDuplicates)
{
    if (!m_pTree || folder.IsEmpty())
        return;
    for (const QFileInfo& info : Subfolders(folder)) {
        const QString name = info.fileName();
        if (!parent && !m_product.IsEmpty() && name != m_product.ToQString())
            continue;
        if (!parent && checkDuplicates && !m_pTree->findItems(name, Qt::MatchExactly).isEmpty())
            continue;
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(m_pTree, {name});
        // The item carries its index in m_folderNames, from which GetItemPath rebuilds the path.
        item->setData(0, Qt::UserRole, int(m_folderNames.size()));
        m_folderNames.push_back(CString::FromQString(name));
        FillTree(CString::FromQString(info.filePath()), item, false);
    }
}

CString CDlgModeles::GetItemPath(QTreeWidgetItem* item) const
{
    CString path;
    // Climbs from the item to the top and puts each name in front: "Noël" first, then
    // "Cartes/Noël". The result is relative to a source folder, as Load expects.
    for (; item; item = item->parent()) {
        const int index = item->data(0, Qt::UserRole).toInt();
        const CString name = index >= 0 && size_t(index) < m_folderNames.size() ? m_folderNames[size_t(index)] : CString();
        path = path.IsEmpty() ? name : name + "/" + path;
    }
    return path;
}

LRESULT CDlgModeles::OnControlChanged(WPARAM wParam, LPARAM)
{
    const int index = int(wParam);
    if (index < 0) {
        // A double click before any template has been chosen does not close the dialog.
        if (!m_strPath.IsEmpty())
            OnOK();
        return 0;
    }
    m_strPath = m_browser.GetTemplatePath(index);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!m_strPath.IsEmpty());
    return 0;
}
