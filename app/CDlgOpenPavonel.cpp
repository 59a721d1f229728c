/*
 * Offers the recently used documents as a strip of thumbnails, with a path box and a browse button
 * for other files. The strip reads the application's recent list once, when it is constructed, and
 * keeps bitmaps, list positions and paths in parallel vectors. Painting and hit testing compute
 * the layout from the current client size, so they agree without storing it. A click sends the
 * entry's index to the dialog, which puts the path in the box; a double click sends -1 to confirm,
 * and browsing closes the dialog directly.
 */
#include "app/CDlgOpenPavonel.h"

#include "app/CTavixApp.h"
#include "app/Thumbnails.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "document/DocumentFormat.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "widgets/CPreviewFileDlg.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

namespace {

constexpr int kRecentGap = 15;
// The name starts below the thumbnail's shadow (5 pixels).
constexpr int kLabelGap = 7;

// OK starts disabled; picking a recent file enables it, while browsing does not need it.
const bool registeredOpenPavonel = CDialogTemplate::Register(IDD_OPEN_PAVONEL, [](CDialogTemplate& t) {
    SetClassStyle("PavoRecents", CS_DBLCLKS);
    t.SetCaption("Ouvrir un fichier Pavonel");
    auto* column = new QVBoxLayout;
    QGroupBox* recent = t.GroupBox(IDC_STATIC, Utf8("Fichiers récents"));
    auto* recentBox = new QVBoxLayout(recent);
    QWidget* strip = t.Custom(CDlgOpenPavonel::IDC_STRIP, "PavoRecents", "", WS_TABSTOP);
    strip->setMinimumSize(t.DialogUnits(264, 150));
    recentBox->addWidget(strip);
    column->addWidget(recent, 1);
    QGroupBox* other = t.GroupBox(IDC_STATIC, "Autre fichier");
    auto* otherRow = new QHBoxLayout(other);
    otherRow->addWidget(t.Edit(CDlgOpenPavonel::IDC_PATH), 1);
    otherRow->addWidget(t.Button(CDlgOpenPavonel::IDC_BROWSE, "..."));
    column->addWidget(other);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "Ouvrir", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_DISABLED));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

// A name too long for its place keeps its start and its end around "…".
CString FittedName(CDC& dc, const QString& name, int width)
{
    CString fitted = CString::FromQString(name);
    // Shortens one character at a time, the start keeping the odd one: a name of 10 characters is
    // tried with 5 + 4 around the sign, then 4 + 4. At least one character stays on each side,
    // even if that is still too wide.
    for (int keep = int(name.size()) - 1; keep > 1 && dc.GetTextExtent(fitted).cx > width; --keep)
        fitted = CString::FromQString(name.left((keep + 1) / 2) + QChar(0x2026) + name.right(keep / 2));
    return fitted;
}

} // namespace

// --- The strip -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRecents, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MBUTTONUP()
END_MESSAGE_MAP()

CRecents::CRecents()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    UINT i = 0;
    // i advances only past entries that are kept, so after a removal the same position is read
    // again.
    while (i < app->GetRecentFileList().size() && !app->GetRecentFileList()[i].IsEmpty()) {
        const CString path = app->GetRecentFileList()[i];
        if (!QFileInfo(path.ToQString()).isFile()) {
            app->RemoveFromRecentFileList(int(i)); // the next entry moves up
            continue;
        }
        struct_LEAD_Bitmap bitmap;
        // A file without a readable preview still gets an entry, which keeps the three vectors in
        // step.
        if (!thumbnails::LoadPreview(path, bitmap))
            thumbnails::MakePlaceholder(bitmap);
        m_bitmaps.push_back(bitmap);
        m_indices.push_back(i);
        m_paths.push_back(path);
        ++i;
    }
    // Enough columns for two rows: 2 files give 1 column, 3 or 4 give 2, and 5 give 3. Zero means
    // an empty strip, which the other methods test before they divide by it.
    m_nColumns = (GetCount() + 1) / 2;
}

CRecents::~CRecents()
{
    for (struct_LEAD_Bitmap& b : m_bitmaps)
        L_FreeBitmap(&b);
}

CRecents::Layout CRecents::GetLayout(int w, int h) const
{
    Layout l;
    if (m_nColumns == 0)
        return l;
    l.rows = std::min(GetCount(), 2);
    l.columns = m_nColumns;
    l.width = w;
    l.label = QFontMetrics(m_hWnd ? m_hWnd->font() : QApplication::font()).height();
    // The cell is square and takes the smaller of what width and height allow. For 400 x 300, 4
    // files and a label height of 15, the width allows 177 and the height 105, so the cell is 105.
    l.cell = std::max(0, std::min((w - kRecentGap) / l.columns - kRecentGap,
                                  (h - kRecentGap) / l.rows - kRecentGap - kLabelGap - l.label));
    // Centres the grid without the gap after the last column: (400 - 2 * 120 + 15) / 2 = 87.
    l.x0 = (w - l.columns * (l.cell + kRecentGap) + kRecentGap) / 2;
    return l;
}

CRect CRecents::CellRect(const Layout& l, int k)
{
    // Entries run left to right and then down; l.columns must not be 0.
    const int left = l.x0 + (k % l.columns) * (l.cell + kRecentGap);
    const int top = kRecentGap + (k / l.columns) * (l.cell + kLabelGap + l.label + kRecentGap);
    return CRect(left, top, left + l.cell, top + l.cell);
}

CRect CRecents::LabelRect(const Layout& l, int k)
{
    const CRect cell = CellRect(l, k);
    const int top = cell.bottom + kLabelGap;
    // A single column has no neighbours, so the name may use nearly the whole strip. Otherwise it
    // reaches 7 pixels into the gap of 15 on each side, and adjacent names stay 1 pixel apart.
    if (l.columns == 1)
        return CRect(kRecentGap, top, l.width - kRecentGap, top + l.label);
    return CRect(cell.left - kRecentGap / 2, top, cell.right + kRecentGap / 2, top + l.label);
}

int CRecents::HitTest(CPoint point) const
{
    CRect client;
    GetClientRect(&client);
    const Layout l = GetLayout(client.Width(), client.Height());
    for (int k = 0; k < GetCount() && m_nColumns; ++k)
        if (CellRect(l, k).PtInRect(point))
            return k;
    return -1;
}

void CRecents::OnPaint()
{
    CPaintDC dc(this);
    if (m_nColumns == 0)
        return;
    CRect client;
    GetClientRect(&client);
    const Layout l = GetLayout(client.Width(), client.Height());
    // The names in the dialog's face and size.
    const QFont face = m_hWnd->font();
    CFont font;
    // The negative height asks for the size of the characters themselves, which matches the pixel
    // size of the dialog's font.
    font.CreateFont(-QFontInfo(face).pixelSize(), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, CString::FromQString(face.family()));
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (int k = 0; k < GetCount(); ++k) {
        thumbnails::Draw(dc, m_bitmaps[size_t(k)],
                         thumbnails::FitInCell(m_bitmaps[size_t(k)].Width, m_bitmaps[size_t(k)].Height,
                                               CellRect(l, k)),
                         false);
        CRect label = LabelRect(l, k);
        dc.DrawText(FittedName(dc, QFileInfo(m_paths[size_t(k)].ToQString()).fileName(), label.Width()), &label,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The local font must be out of the device context before it is destroyed.
    dc.SelectObject(oldFont);
}

void CRecents::InvalidateCell(int k)
{
    CRect client;
    GetClientRect(&client);
    CRect cell = CellRect(GetLayout(client.Width(), client.Height()), k);
    cell.bottom += 1;
    InvalidateRect(&cell);
}

void CRecents::OnLButtonUp(UINT, CPoint point)
{
    if (m_nColumns == 0)
        return;
    SetFocus();
    const int k = HitTest(point);
    if (k < 0 || k == m_nSelected)
        return;
    // The highlight is a change to the bitmap's pixels, so the old entry is changed back by the
    // same amount.
    if (m_nSelected >= 0) {
        L_ChangeBitmapIntensity(&m_bitmaps[size_t(m_nSelected)], -thumbnails::kIntensity);
        InvalidateCell(m_nSelected);
    }
    m_nSelected = k;
    L_ChangeBitmapIntensity(&m_bitmaps[size_t(k)], thumbnails::kIntensity);
    InvalidateCell(k);
    UpdateWindow();
    // Here k is also the index into m_paths, since every entry has a bitmap.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, WPARAM(k));
}

void CRecents::OnLButtonDblClk(UINT, CPoint)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_CONTROLCHANGED, WPARAM(-1));
}

void CRecents::OnMButtonUp(UINT, CPoint) { SetFocus(); }

// --- The dialog ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgOpenPavonel, CDialog)
    ON_MESSAGE(WM_CONTROLCHANGED, OnControlChanged)
    ON_BN_CLICKED(IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CDlgOpenPavonel::CDlgOpenPavonel(CWnd* pParent) : CDialog(IDD_OPEN_PAVONEL, pParent) {}

void CDlgOpenPavonel::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Works in both directions, so the text in the box replaces m_strPath when the dialog's data
    // is read back.
    DDX_Text(pDX, IDC_PATH, m_strPath);
}

BOOL CDlgOpenPavonel::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_recents.SubclassDlgItem(IDC_STRIP, this);
    m_recents.ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CDlgOpenPavonel::OnControlChanged(WPARAM wParam, LPARAM)
{
    const int k = int(wParam);
    if (k < 0) {
        OnOK();
        return 0;
    }
    if (k >= m_recents.GetCount())
        return 0;
    m_strPath = m_recents.m_paths[size_t(k)];
    // The box must follow m_strPath, or the exchange at OK would bring back the old text.
    SetDlgItemText(IDC_PATH, m_strPath);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
    return 0;
}

void CDlgOpenPavonel::OnBrowse()
{
    CString filter;
    filter.LoadString(IDS_DOCUMENT_FILTERS);
    CPreviewQVSFileDlg dialog(LoadDocumentPreview, TRUE, "QVS", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                              filter, this);
    if (CTavixApp* app = GetTavixApp())
        dialog.m_ofn.lpstrInitialDir = app->m_defaults.m_qvsPath;
    // After a cancelled browse the dialog stays open with its path unchanged.
    if (dialog.DoModal() != IDOK)
        return;
    m_strPath = dialog.GetPathName();
    SetDlgItemText(IDC_PATH, m_strPath);
    // Ends the dialog without going through OnOK, so the file chosen in the browse dialog needs no
    // second confirmation.
    EndDialog(IDOK);
}
