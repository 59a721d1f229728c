/*
 * Lists the pictures found on a document's pages with the state of each one's link to its file,
 * and carries out the actions that state permits. OnInitDialog collects the pictures once into
 * m_pictures and FillList adds one row for each in the same order, so a row number is also an
 * index into m_pictures. EntryState works out a state from the picture and the disk, and SetEntry
 * keeps it in the row's item data, where the handlers read it. m_nLinked counts the rows in state
 * kLinked or kChanged; a handler that changes states adjusts it or refills the list, then calls
 * UpdateButtons.
 */
#include "view/dialogs/CDlgImagesLiees.h"

#include "view/CViewServices.h"
#include "view/ContentLocator.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/CBitmapCtrl.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "pictures/CTvxBmp.h"
#include "platform/afx/CFile.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/FileSystem.h"
#include "platform/win/FolderBrowser.h"
#include "platform/win/StartProgram.h"
#include "resources/StringIds.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QStandardPaths>
#include <array>

namespace {

const bool registeredLinkedPictures = CDialogTemplate::Register(IDD_LINKED_PICTURES, [](CDialogTemplate& t) {
    using D = CDlgImagesLiees;
    t.SetCaption(Utf8("Gestion des images liées"));
    auto* grid = new QGridLayout;
    // LBS_SORT must stay out of these styles: sorted rows would no longer match the order of
    // m_pictures, and a handler would act on the wrong picture.
    QListWidget* list = t.ListBox(D::IDC_LIST, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(list, 220, 110);
    grid->addWidget(list, 0, 0, 1, 2);
    QLabel* preview = t.Static(D::IDC_PREVIEW, "", SS_BLACKFRAME);
    preview->setFixedSize(t.DialogUnits(80, 60));
    grid->addWidget(preview, 1, 0, 2, 1);
    auto* info = new QGridLayout;
    info->addWidget(t.Static(IDC_STATIC, "Taille du fichier original (ko) :"), 0, 0);
    info->addWidget(t.Static(D::IDC_SIZE, ""), 0, 1);
    info->addWidget(t.Static(IDC_STATIC, Utf8("Résolution effective (dpi) :")), 1, 0);
    info->addWidget(t.Static(D::IDC_DPI, ""), 1, 1);
    grid->addLayout(info, 1, 1);
    auto* buttons = new QVBoxLayout;
    // The action buttons start disabled and wait for UpdateButtons to enable those that suit the
    // chosen row.
    const DWORD disabled = BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED;
    buttons->addWidget(t.Button(D::IDC_EMBED, "&Incorporer", disabled));
    buttons->addWidget(t.Button(D::IDC_UPDATE, Utf8("&Mettre à jour"), disabled));
    buttons->addWidget(t.Button(D::IDC_FIND, "&Rechercher...", disabled));
    buttons->addWidget(t.Button(D::IDC_EDIT, Utf8("&Éditer..."), disabled));
    buttons->addWidget(t.Button(D::IDC_RELINK, "&Re&lier", disabled));
    buttons->addWidget(t.Button(D::IDC_EXPORT, "&Exporter...", disabled));
    buttons->addWidget(t.Button(D::IDC_GATHER, "R&assembler...", disabled));
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "&Fermer", BS_DEFPUSHBUTTON | WS_TABSTOP));
    grid->addLayout(buttons, 0, 2, 3, 1);
    t.SetLayout(grid);
});

// The five states' icons, 16 × 15, drawn here: a picture for an embedded
// one, a chain for a link, marked when the file changed or is missing.
const QIcon& StateIcon(int state)
{
    // Built once, on the first call, and not at namespace scope, because a QPixmap needs the
    // running application object. The array is indexed by the state's value, so the states must
    // stay within 0 to 4.
    static const std::array<QIcon, 5> icons = [] {
        std::array<QIcon, 5> made;
        for (int s = 0; s < 5; ++s) {
            QPixmap pixmap(16, 15);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            if (s == CDlgImagesLiees::kEmbedded) {
                p.fillRect(2, 2, 12, 10, QColor(90, 150, 240));
                p.fillRect(2, 8, 12, 4, QColor(40, 160, 40));
                p.setPen(Qt::black);
                p.drawRect(2, 2, 11, 10);
            } else {
                p.setPen(QPen(QColor(60, 60, 60), 2));
                p.drawEllipse(1, 4, 8, 6);
                p.drawEllipse(7, 4, 8, 6);
                const QColor mark = s == CDlgImagesLiees::kLinked ? QColor(0, 150, 0)
                                    : s == CDlgImagesLiees::kChanged ? QColor(230, 140, 0)
                                                                      : QColor(210, 0, 0);
                p.setPen(QPen(mark, 2));
                if (s == CDlgImagesLiees::kLinked) {
                    p.drawLine(10, 12, 12, 14);
                    p.drawLine(12, 14, 15, 10);
                } else if (s == CDlgImagesLiees::kChanged) {
                    p.drawLine(13, 8, 13, 11);
                    p.drawPoint(13, 14);
                } else {
                    p.drawLine(10, 9, 15, 14);
                    p.drawLine(15, 9, 10, 14);
                    if (s == CDlgImagesLiees::kMissingNow)
                        p.drawEllipse(QPointF(3, 12), 1, 1);
                }
            }
            // Painting has to end before the pixmap is copied into the icon, since a pixmap should
            // not be shared while a painter is active on it.
            p.end();
            made[size_t(s)] = QIcon(pixmap);
        }
        return made;
    }();
    return icons[size_t(std::clamp(state, 0, 4))];
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Returns -1 when the path has no separator. Callers add 1 to the result, so a bare "logo.png"
// gives an empty folder, Left(0), and the whole string as file name, Mid(0).
int LastSeparator(const CString& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (IsSeparator(path[i]))
            return i;
    return -1;
}

// Documents from Windows name their files with backslashes.
CString SystemPath(CString path)
{
    // On a system where the backslash is an ordinary character, "C:\img\a.png" would be one long
    // file name; as "C:/img/a.png" it splits into folders. The copy is changed and the stored name
    // keeps its own form.
    path.Replace('\\', '/');
    return path;
}

bool IsRegularFile(const CString& path) { return QFileInfo(SystemPath(path).ToQString()).isFile(); }

// A file the picture loader reads: gathering copies nothing else.
bool IsPictureFile(const CString& path)
{
    FILEINFO info;
    // The tests run from left to right, and info.Format is read only once L_FileInfo has succeeded
    // and filled it in.
    return IsLoadablePictureFile(SystemPath(path)) && L_FileInfo(SystemPath(path).ToQString(), &info) == SUCCESS &&
           IsAcceptedPictureFormat(info.Format);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgImagesLiees, CDialog)
    ON_CONTROL(LBN_SELCHANGE, CDlgImagesLiees::IDC_LIST, OnSelChange)
    ON_BN_CLICKED(CDlgImagesLiees::IDC_EMBED, OnEmbed)
    ON_BN_CLICKED(CDlgImagesLiees::IDC_UPDATE, OnUpdate)
    ON_BN_CLICKED(CDlgImagesLiees::IDC_FIND, OnFind)
    ON_BN_CLICKED(CDlgImagesLiees::IDC_EDIT, OnEdit)
    ON_BN_CLICKED(CDlgImagesLiees::IDC_RELINK, OnRelink)
    ON_BN_CLICKED(CDlgImagesLiees::IDC_EXPORT, OnExport)
    ON_BN_CLICKED(CDlgImagesLiees::IDC_GATHER, OnGather)
END_MESSAGE_MAP()

CDlgImagesLiees::CDlgImagesLiees(CTavixDoc* pDoc, CWnd* pParent)
    : CDialog(IDD_LINKED_PICTURES, pParent), m_pDoc(pDoc)
{
}

// Destroying the preview control held by m_pPreview needs the complete CBitmapCtrl type, which is
// included here.
CDlgImagesLiees::~CDlgImagesLiees() = default;

// Compares the picture's stored link data with the file as it is now. An embedded picture is
// settled first, without touching the disk. If the file is absent, a link value of 2 gives
// kMissingAtOpening and other values give kMissingNow; if it exists again, even a value of 2 is
// judged by time and size like the rest.
int CDlgImagesLiees::EntryState(const CTvxBmp& picture)
{
    const CDIB& dib = picture.m_dib;
    if (dib.m_bLinked == 0)
        return kEmbedded;
    CFileStatus status;
    if (!CFile::GetStatus(SystemPath(dib.m_strFileName), status))
        return dib.m_bLinked == 2 ? kMissingAtOpening : kMissingNow;
    // Only a later time counts as a change. With a stored time of 1000, a file dated 1001 is
    // kChanged, while one dated 999 is kLinked if its size is the same and kChanged if not.
    if (std::int64_t(status.m_mtime.GetTime()) > dib.m_timeFile)
        return kChanged;
    return std::int64_t(status.m_size) == std::int64_t(dib.m_nDiskSize) ? kLinked : kChanged;
}

// Strips the longest common ending from the two paths and returns what is left in front, taking
// both kinds of slash as equal. For "C:\a\x\p.jpg" and "/home/u/x/p.jpg" the ending is "/x/p.jpg",
// so the heads are "C:\a" and "/home/u". The comparison goes by characters, not whole folder
// names.
bool CDlgImagesLiees::DifferingHeads(const CString& oldPath, const CString& newPath, CString& oldHead,
                                     CString& newHead)
{
    int i = LastSeparator(oldPath), j = LastSeparator(newPath);
    while (i >= 0 && j >= 0 && (oldPath[i] == newPath[j] || (IsSeparator(oldPath[i]) && IsSeparator(newPath[j])))) {
        --i;
        --j;
    }
    // One path is used up, so it equals the other or is its ending, and there is no pair of heads
    // to exchange. The output strings are left untouched.
    if (i < 0 || j < 0)
        return false;
    oldHead = oldPath.Left(i + 1);
    newHead = newPath.Left(j + 1);
    return true;
}

// With the heads "C:\a" and "/home/u", the path "C:\a\y\q.jpg" becomes "/home/u/y/q.jpg". The
// match is exact, including case and slash direction, so path must be the stored name and not its
// SystemPath form. An empty result means that the head does not apply.
CString CDlgImagesLiees::ReplaceHead(const CString& path, const CString& oldHead, const CString& newHead)
{
    // Only a leading match: the same folder name deeper in the path stays.
    if (oldHead.IsEmpty() || path.Left(oldHead.GetLength()) != oldHead)
        return CString();
    return SystemPath(newHead + path.Mid(oldHead.GetLength()));
}

void CDlgImagesLiees::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_list);
}

BOOL CDlgImagesLiees::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The preview must exist before UpdateButtons runs at the end, since that uses it whether or
    // not a row is chosen.
    m_pPreview = std::make_unique<CBitmapCtrl>();
    m_pPreview->SubclassDlgItem(IDC_PREVIEW, this);
    if (m_pDoc) {
        for (int n = 0; n < m_pDoc->GetPageCount(); ++n) {
            CObList found;
            if (CPage* page = m_pDoc->GetPage(n))
                page->CollectPictures(&found);
            // The pointers are borrowed: the dialog never deletes a picture, and the pictures must
            // outlive it. Objects in the list that are not a CTvxBmp are passed over.
            for (POSITION pos = found.GetHeadPosition(); pos;)
                if (auto* picture = dynamic_cast<CTvxBmp*>(found.GetNext(pos)))
                    m_pictures.push_back(picture);
        }
    }
    FillList();
    // The first row shown chosen, with its preview and size, as a click would.
    if (m_list.GetCount() > 0)
        m_list.SetCurSel(0);
    UpdateButtons();
    return TRUE;
}

// Gives the state kept in the row, not a fresh look at the disk, so a file may have changed or
// gone since. A row out of range gives -1, which is none of the states.
int CDlgImagesLiees::GetEntryState(int index) const
{
    return index >= 0 && index < m_list.GetCount() ? int(m_list.GetItemData(index)) : -1;
}

// Rebuilds all rows and recounts m_nLinked from the disk's present state. Clearing the list also
// drops the selection, so callers set it again and then call UpdateButtons.
void CDlgImagesLiees::FillList()
{
    m_list.ResetContent();
    m_nLinked = 0;
    for (CTvxBmp* picture : m_pictures) {
        const int state = EntryState(*picture);
        if (state == kLinked || state == kChanged)
            ++m_nLinked;
        const int index = m_list.AddString(picture->m_dib.m_strFileName);
        SetEntry(index, state);
    }
    GetDlgItem(IDC_GATHER)->EnableWindow(m_nLinked > 0);
}

void CDlgImagesLiees::SetEntry(int index, int state)
{
    if (index < 0)
        return;
    m_list.SetItemData(index, DWORD_PTR(state));
    // The icon is only decoration on the Qt widget; the item data set above is what the handlers
    // rely on.
    if (auto* list = qobject_cast<QListWidget*>(m_list.m_hWnd); list && list->item(index))
        list->item(index)->setIcon(StateIcon(state));
}

// Returns null when no row is chosen. A picture that is not null also means m_pDoc is set, because
// m_pictures is filled only from a document; the handlers use m_pDoc on that ground.
CTvxBmp* CDlgImagesLiees::Selected(int* pIndex) const
{
    const int index = m_list.GetCurSel();
    if (pIndex)
        *pIndex = index;
    return index >= 0 && index < int(m_pictures.size()) ? m_pictures[size_t(index)] : nullptr;
}

// Brings the buttons, the two figures and the preview in line with the chosen row. It must be
// called after each change of selection or state made in code, because setting the selection that
// way sends no LBN_SELCHANGE.
void CDlgImagesLiees::UpdateButtons()
{
    int index = -1;
    CTvxBmp* picture = Selected(&index);
    // With no picture the state is -1, which matches none of the lists below, so the six buttons
    // tied to a selection are all disabled. Gathering works on the whole list and depends on
    // m_nLinked alone.
    const int state = picture ? GetEntryState(index) : -1;
    auto enable = [&](int id, std::initializer_list<int> states) {
        bool on = false;
        for (int s : states)
            on = on || s == state;
        GetDlgItem(id)->EnableWindow(on);
    };
    enable(IDC_EMBED, {kLinked, kMissingNow});
    enable(IDC_UPDATE, {kChanged});
    enable(IDC_FIND, {kMissingAtOpening, kMissingNow});
    enable(IDC_EDIT, {kLinked});
    enable(IDC_RELINK, {kEmbedded});
    enable(IDC_EXPORT, {kEmbedded, kMissingNow});
    GetDlgItem(IDC_GATHER)->EnableWindow(m_nLinked > 0);
    if (!picture) {
        SetDlgItemText(IDC_SIZE, "");
        SetDlgItemText(IDC_DPI, "");
        m_pPreview->SetBitmap(nullptr);
        return;
    }
    if (state == kMissingAtOpening) {
        SetDlgItemText(IDC_SIZE, "?");
        SetDlgItemText(IDC_DPI, "?");
    } else {
        // Kilobytes, as the label says.
        CString text;
        // The division drops the remainder: 1535 bytes show as 1 and 900 bytes as 0.
        text.Format("%lld", static_cast<long long>(std::int64_t(picture->m_dib.m_nDiskSize) / 1024));
        SetDlgItemText(IDC_SIZE, text);
        text.Format("%d", picture->ComputeDPI(FALSE));
        SetDlgItemText(IDC_DPI, text);
    }
    m_pPreview->SetBitmap(&picture->m_dib.m_bmpOriginal);
}

void CDlgImagesLiees::OnSelChange() { UpdateButtons(); }

void CDlgImagesLiees::OnEmbed()
{
    int index = -1;
    CTvxBmp* picture = Selected(&index);
    if (!picture)
        return;
    // Only a counted row is taken off m_nLinked; a kMissingNow row can be embedded too but was
    // never counted. The test must come before SetEntry replaces the old state.
    if (GetEntryState(index) == kLinked)
        --m_nLinked;
    picture->m_dib.m_bLinked = 0;
    m_pDoc->SetModifiedFlag(TRUE);
    SetEntry(index, kEmbedded);
    UpdateButtons();
}

void CDlgImagesLiees::OnUpdate()
{
    int index = -1;
    CTvxBmp* picture = Selected(&index);
    if (!picture)
        return;
    // A file that cannot be read leaves the picture and its entry as they were.
    if (!picture->m_dib.ReloadLinked()) {
        CString message;
        AfxFormatString1(message, IDS_CANNOT_OPEN, picture->m_dib.m_strFileName);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The row goes from kChanged to kLinked, and both are counted, so m_nLinked stays as it is.
    SetEntry(index, kLinked);
    UpdateButtons();
}

void CDlgImagesLiees::Relink(CTvxBmp& picture, const CString& path)
{
    // ReloadLinked takes no path, so the new name has to be stored before it is called. The row is
    // not updated here: the caller refills the list.
    picture.m_dib.m_strFileName = path;
    m_pDoc->SetModifiedFlag(TRUE);
    picture.m_dib.ReloadLinked();
}

// Asks for the chosen picture's file, then uses the answer to find the other pictures that were
// missing at opening. Each of those is tried by its file name in the folder just picked, then at
// its old path with the differing head exchanged. Entries for which neither place holds a file
// stay as they were.
void CDlgImagesLiees::OnFind()
{
    int selected = -1;
    CTvxBmp* picture = Selected(&selected);
    CViewServices* app = ViewServices();
    if (!picture || !app)
        return;
    const CString oldPath = picture->m_dib.m_strFileName;
    // Opened on the old file while its folder still exists, else where
    // pictures were last looked for.
    CString chosen = SystemPath(oldPath), name;
    if (!QFileInfo(chosen.ToQString()).absoluteDir().exists())
        chosen.Empty();
    if (!app->DoPictureFileDialog(chosen, name, 0, IDS_PICTURE_FILTER, this, CString(), FALSE) || chosen.IsEmpty())
        return;
    CString oldHead, newHead;
    // Worked out before the loop, while oldPath still holds the old name; Relink overwrites the
    // stored one.
    const bool heads = DifferingHeads(oldPath, chosen, oldHead, newHead);
    const CString folder = chosen.Left(LastSeparator(chosen) + 1);
    int relinked = 0;
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const bool isSelected = int(i) == selected;
        if (!isSelected && GetEntryState(int(i)) != kMissingAtOpening)
            continue;
        CTvxBmp& entry = *m_pictures[i];
        const CString path = entry.m_dib.m_strFileName;
        CString candidate = isSelected ? chosen : folder + path.Mid(LastSeparator(path) + 1);
        // ReplaceHead gives an empty path when the head does not match, and the file test below
        // then rejects it.
        if (!IsRegularFile(candidate) && heads)
            candidate = ReplaceHead(path, oldHead, newHead);
        if (IsRegularFile(candidate)) {
            Relink(entry, SystemPath(candidate));
            ++relinked;
        }
    }
    if (relinked == 0)
        return;
    // Relinking may have touched many rows, so all states and the count are worked out again. The
    // order of the rows does not change, so the old row number still names the same picture.
    FillList();
    m_list.SetCurSel(selected);
    UpdateButtons();
}

void CDlgImagesLiees::OnEdit()
{
    CTvxBmp* picture = Selected();
    if (!picture)
        return;
    // The desktop's own choice of program for the file; the path is one
    // absolute argument, so never read as an option.
    const QFileInfo file(SystemPath(picture->m_dib.m_strFileName).ToQString());
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    // The file is tested again because the row's state may be out of date. Without the file or an
    // opener the command does nothing.
    if (!file.isFile() || opener.isEmpty())
        return;
    StartProgram(CString::FromQString(opener), {CString::FromQString(file.absoluteFilePath())}, 0);
}

// Turns an embedded picture back into a link to the file it came from. If that file is gone the
// user may look for it through OnFind; otherwise its size decides whether the link counts as
// current or changed.
void CDlgImagesLiees::OnRelink()
{
    int index = -1;
    CTvxBmp* picture = Selected(&index);
    if (!picture)
        return;
    CDIB& dib = picture->m_dib;
    CFileStatus status;
    if (!CFile::GetStatus(SystemPath(dib.m_strFileName), status)) {
        if (AfxMessageBox(IDS_ASK_FIND_ORIGINAL, MB_YESNO | MB_ICONQUESTION) == IDYES)
            OnFind();
        return;
    }
    int state = kLinked;
    if (std::int64_t(status.m_size) == std::int64_t(dib.m_nDiskSize)) {
        // Taking over the file's time makes EntryState answer kLinked at the next refill, even if
        // the file is dated later than the stored time.
        dib.m_timeFile = std::int64_t(status.m_mtime.GetTime());
    } else {
        if (AfxMessageBox(IDS_ASK_RELINK_CHANGED, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The old time stays: "Mettre à jour" then reads the new file.
        state = kChanged;
    }
    dib.m_bLinked = 1;
    // The row was embedded and so not counted; both states it can take here are counted.
    ++m_nLinked;
    m_pDoc->SetModifiedFlag(TRUE);
    SetEntry(index, state);
    UpdateButtons();
}

void CDlgImagesLiees::OnExport()
{
    CTvxBmp* picture = Selected();
    if (!picture)
        return;
    CString filter;
    filter.LoadString(IDS_EXPORT_FILTER);
    CFileDialog dialog(FALSE, "png", "", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_ENABLESIZING,
                       filter, this);
    dialog.m_ofn.lpstrTitle.LoadString(IDS_EXPORT_TITLE);
    dialog.m_ofn.lpstrInitialDir = UserServices().GetPictureFolder();
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    // An unknown extension has its own message, from the saving itself.
    const CString path = dialog.GetPathName();
    const int dot = path.ReverseFind('.');
    // With no dot the whole path is looked up as if it were the extension. The result only decides
    // whether a failed save gets the general message, so that the user does not see two.
    const bool known = GetExportFormat(dot >= 0 ? path.Mid(dot + 1) : path) != -1;
    if (!CDIB::SaveImageFile(path, &picture->m_dib.m_bmpOriginal, 0) && known)
        AfxMessageBox(IDS_EXPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

void CDlgImagesLiees::OnGather()
{
    // The search starts in the document's own folder; a document without a path gives an empty
    // start.
    CString folder = m_pDoc ? m_pDoc->GetPathName() : CString();
    folder = folder.Left(LastSeparator(folder) + 1);
    BrowseForFolder(folder, this, IDS_LINKED_PICTURES_FOLDER);
    if (folder.IsEmpty())
        return;
    // The file name is appended directly to the folder, so "/home/u/doc" needs its final slash to
    // give "/home/u/doc/logo.png".
    if (!IsSeparator(folder[folder.GetLength() - 1]))
        folder += "/";
    const int selected = m_list.GetCurSel();
    for (size_t i = 0; i < m_pictures.size(); ++i) {
        const int state = GetEntryState(int(i));
        CDIB& dib = m_pictures[i]->m_dib;
        // Only files really read from disk, never over an existing file:
        // a received document must not make us copy anything else.
        if ((state != kLinked && state != kChanged) || dib.m_bLinked != 1 || !IsPictureFile(dib.m_strFileName))
            continue;
        const CString source = SystemPath(dib.m_strFileName);
        const CString target = folder + source.Mid(LastSeparator(source) + 1);
        // TRUE makes the copy fail if the target exists. Of two pictures with the same file name,
        // only the first is gathered; the other keeps its old link. The stored name changes only
        // after a successful copy, so a failure never breaks a link.
        if (CopyFile(source, target, TRUE)) {
            dib.m_strFileName = target;
            m_pDoc->SetModifiedFlag(TRUE);
        }
    }
    FillList();
    m_list.SetCurSel(selected);
    UpdateButtons();
}
