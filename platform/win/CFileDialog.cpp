/*
 * Presents the Windows file dialog through a QFileDialog that is built, run and read back inside a
 * single DoModal call. DoModal turns the filter string into Qt name filters, adds the check boxes
 * and the optional template, calls OnInitDialog and then executes the dialog. While it runs,
 * m_pDialog points at that local dialog and GetPathName follows the highlighted file through
 * m_current; afterwards m_pDialog is null and the accepted files are in m_paths. The helper
 * classes ask before replacing a file, name file types after the filters, pass on template
 * messages and draw thumbnails.
 */
#include "platform/win/CFileDialog.h"
#include "platform/win/DialogPlace.h"

#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/QuitOnSignal.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHash>
#include <QListView>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

IMPLEMENT_DYNAMIC(CFileDialog, CObject)

namespace {

// Asks before replacing a file in the program's own words, over the dialog;
// the toolkit's question runs its two sentences together.
class ReplaceAskingDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    bool m_askToReplace = false;

    void accept() override
    {
        const QStringList files = selectedFiles();
        // Only a single name that is an existing file raises the question; folders and new names
        // go straight to the base class.
        if (m_askToReplace && acceptMode() == AcceptSave && files.size() == 1) {
            const QFileInfo file(files.first());
            if (file.exists() && !file.isDir()) {
                CString question;
                AfxFormatString1(question, AFX_IDP_ASK_TO_REPLACE, CString::FromQString(file.fileName()));
                // Any answer but Yes skips the base accept, so the dialog stays open for another
                // name.
                if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
                    return;
            }
        }
        QFileDialog::accept();
    }
};

// A file's type in the list is the name of the filter that lists it ("Pavonel
// Brisko Direvizare"): the system calls the program's own types unknown
// unless they were installed. Other files keep the system's name.
class FilterTypeNames : public QFileIconProvider {
public:
    explicit FilterTypeNames(const std::vector<CFileDialog::Filter>& filters)
    {
        for (const CFileDialog::Filter& f : filters)
            for (const CString& p : f.patterns) {
                const QString pattern = p.ToQString();
                // A catch-all would give its name to files no narrower filter claims, and to all
                // files when it is listed first.
                if (pattern == QStringLiteral("*") || pattern == QStringLiteral("*.*"))
                    continue;
                // The pattern is anchored, so "*.txt" takes "A.TXT" but not "a.txt.bak". The name
                // is cut at its first " (": "Images (*.png)" becomes "Images".
                m_names.emplace_back(QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern),
                                                        QRegularExpression::CaseInsensitiveOption),
                                     f.name.ToQString().section(QStringLiteral(" ("), 0, 0));
            }
    }

    QString type(const QFileInfo& info) const override
    {
        // The first matching pattern wins, in the order of the filters; folders go to the base
        // class.
        if (info.isFile())
            for (const auto& [pattern, name] : m_names)
                if (pattern.match(info.fileName()).hasMatch())
                    return name;
        return QFileIconProvider::type(info);
    }

private:
    std::vector<std::pair<QRegularExpression, QString>> m_names;
};

} // namespace

// The child template's window: hands its commands and private messages to
// the dialog.
class CFileDialogTemplateWnd : public CWnd {
public:
    explicit CFileDialogTemplateWnd(CFileDialog* owner) : m_owner(owner) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The dialog's answer is final for these messages: CWnd::WindowProc does not see them.
        if (message == WM_COMMAND || message >= WM_USER)
            return m_owner->OnTemplateMessage(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // Not owned: the dialog holds this window in m_pTemplateWnd and drops it when DoModal ends.
    CFileDialog* m_owner;
};

namespace {

// Draws each file of the list with the icon its maker gives, made when the
// file is first painted: files scrolled out of sight cost nothing.
class FileThumbnailDelegate : public QStyledItemDelegate {
public:
    FileThumbnailDelegate(CFileDialog::ThumbnailMaker maker, QSize iconSize, QObject* parent)
        : QStyledItemDelegate(parent), m_maker(std::move(maker)), m_iconSize(iconSize)
    {
    }
    void Clear() { m_icons.clear(); }
    qsizetype CachedCount() const { return m_icons.size(); }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Leaves room for two lines of text under the icon: a 96 by 96 icon with a font height of
        // 15 gives a cell of 120 by 134.
        return QSize(m_iconSize.width() + 24, m_iconSize.height() + 2 * option.fontMetrics.height() + 8);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Runs first to fill in the usual icon, which folders and files without a thumbnail keep.
        QStyledItemDelegate::initStyleOption(option, index);
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        if (path.isEmpty() || QFileInfo(path).isDir())
            return;
        auto it = m_icons.find(path);
        // An empty icon is stored as well, so a file the maker cannot draw is tried once and not
        // at each repaint.
        if (it == m_icons.end()) {
            const QImage image = m_maker(CString::FromQString(path));
            QIcon icon;
            // Fits the image inside the icon size without distortion: 400 by 200 becomes 96 by 48.
            if (!image.isNull())
                icon = QIcon(QPixmap::fromImage(image.scaled(m_iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            it = m_icons.insert(path, icon);
        }
        if (!it->isNull()) {
            option->icon = *it;
            option->decorationSize = m_iconSize;
        }
    }

private:
    CFileDialog::ThumbnailMaker m_maker;
    QSize m_iconSize;
    // Keyed by full path, and mutable because the const initStyleOption fills it while painting.
    mutable QHash<QString, QIcon> m_icons;
};

} // namespace

// Defined here, where CFileDialogTemplateWnd is a complete type, because destroying m_pTemplateWnd
// needs its destructor.
CFileDialog::~CFileDialog() = default;

CString CFileDialog::GetPathName() const
{
    if (m_pDialog)
        return m_current;
    return m_paths.empty() ? CString() : m_paths.front();
}

LRESULT CFileDialog::OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)message, (void)wParam, (void)lParam;
    return 0;
}

void CFileDialog::BuildTemplate()
{
    if (!(m_ofn.Flags & OFN_ENABLETEMPLATE) || !m_ofn.nIDTemplate || !m_pDialog)
        return;
    // The template can only be placed if the dialog's own layout is a grid. Otherwise, or when no
    // builder has the id, the child is deleted and the dialog runs without it.
    auto* grid = qobject_cast<QGridLayout*>(m_pDialog->layout());
    auto* child = new QWidget(m_pDialog);
    if (!grid || !CDialogTemplate::Build(m_ofn.nIDTemplate, child)) {
        delete child;
        return;
    }
    WndProps::MarkWindow(child);
    WndProps::SetControl(child, 0, "#32770", WS_CHILD | WS_VISIBLE);
    m_pTemplateWnd = std::make_unique<CFileDialogTemplateWnd>(this);
    m_pTemplateWnd->Attach(child);
    // Beside the standard controls, over all their rows.
    grid->addWidget(child, 0, grid->columnCount(), grid->rowCount(), 1, Qt::AlignTop);
}

void CFileDialog::ShowThumbnails(ThumbnailMaker maker)
{
    // Has an effect only while DoModal runs, so the earliest place to call it from is
    // OnInitDialog.
    if (!m_pDialog || !maker)
        return;
    // Qt's internal name for the file list; if it is not found, the dialog keeps its ordinary
    // view.
    auto* list = m_pDialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!list)
        return;
    m_pDialog->setViewMode(QFileDialog::List);
    const QSize iconSize(96, 96);
    auto* delegate = new FileThumbnailDelegate(std::move(maker), iconSize, list);
    list->setItemDelegate(delegate);
    list->setViewMode(QListView::IconMode);
    list->setIconSize(iconSize);
    // Allows the list to measure one item for all, which holds because sizeHint ignores the index.
    list->setUniformItemSizes(true);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setWordWrap(true);
    // Thumbnails are kept for one folder at a time. The delegate is the connection's context, so
    // the connection ends when the list deletes it.
    QObject::connect(m_pDialog, &QFileDialog::directoryEntered, delegate, [delegate] { delegate->Clear(); });
}

std::vector<CFileDialog::Filter> CFileDialog::ParseFilter(LPCTSTR lpszFilter)
{
    std::vector<Filter> filters;
    if (!lpszFilter)
        return filters;
    const CString text(lpszFilter);
    std::vector<CString> parts;
    int start = 0;
    for (int bar = text.Find('|'); bar >= 0; bar = text.Find('|', start)) {
        parts.push_back(text.Mid(start, bar - start));
        start = bar + 1;
    }
    // Text after the last bar counts too, so a filter without the closing "||" is still read
    // whole.
    if (start < text.GetLength())
        parts.push_back(text.Mid(start));
    // Parts go in pairs of name and patterns: "Text|*.txt;*.log|All|*.*||" splits into five,
    // giving two filters, and the empty fifth has no partner.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].IsEmpty())
            break; // the closing "||"
        Filter f{parts[i], {}};
        const CString& patterns = parts[i + 1];
        int from = 0;
        // The last pattern has no semicolon, so semi becomes the length and from goes one past it,
        // ending the loop. Blank pieces are dropped.
        while (from <= patterns.GetLength()) {
            int semi = patterns.Find(';', from);
            if (semi < 0)
                semi = patterns.GetLength();
            CString p = patterns.Mid(from, semi - from);
            p.Trim();
            if (!p.IsEmpty())
                f.patterns.push_back(p);
            from = semi + 1;
        }
        filters.push_back(f);
    }
    return filters;
}

// Only stores its arguments; the widget is made in DoModal, so the other m_ofn fields can be set
// in between.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpen(bOpenFileDialog), m_defExt(lpszDefExt ? lpszDefExt : ""),
      m_fileName(lpszFileName ? lpszFileName : ""), m_filter(lpszFilter ? lpszFilter : ""),
      m_pParent(pParentWnd)
{
    m_ofn.Flags = dwFlags;
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    return path.Mid(path.ReverseFind('/') + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    // Searched in the file name and not in the path, so "dir.d/file" has no extension and
    // "b.tar.gz" gives "gz".
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

INT_PTR CFileDialog::DoModal()
{
    if (QuitRequested())
        return IDCANCEL;
    CWnd* owner = m_pParent ? m_pParent : AfxGetMainWnd();
    const std::vector<Filter> filters = ParseFilter(m_filter);
    // Declared before the dialog so that it is destroyed after it: QFileDialog keeps a pointer to
    // its icon provider without owning it.
    FilterTypeNames types(filters);
    ReplaceAskingDialog dialog(owner && owner->m_hWnd ? owner->m_hWnd->window() : nullptr);
    // Qt's own dialog is required, since the check boxes, the template and the thumbnails work on
    // its layout and list widget.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    CentreOverOwnerWhenShown(&dialog);
    dialog.setIconProvider(&types);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (m_bOpen)
        dialog.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                 : QFileDialog::ExistingFile);
    else
        dialog.m_askToReplace = (m_ofn.Flags & OFN_OVERWRITEPROMPT) != 0;
    // Qt's question is off in both modes; ReplaceAskingDialog asks its own when
    // OFN_OVERWRITEPROMPT is set.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!m_ofn.lpstrTitle.IsEmpty())
        dialog.setWindowTitle(m_ofn.lpstrTitle.ToQString());
    QStringList names;
    for (const Filter& f : filters) {
        QStringList patterns;
        for (const CString& p : f.patterns)
            patterns << p.ToQString();
        names << f.name.ToQString() + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        // nFilterIndex counts from 1 and is clamped: with three filters, 0 selects the first and 7
        // the third.
        const qsizetype index = qBound<qsizetype>(1, m_ofn.nFilterIndex, names.size()) - 1;
        dialog.selectNameFilter(names[index]);
    }
    if (!m_defExt.IsEmpty())
        dialog.setDefaultSuffix(m_defExt.ToQString());
    if (!m_ofn.lpstrInitialDir.IsEmpty())
        dialog.setDirectory(m_ofn.lpstrInitialDir.ToQString());
    if (!m_fileName.IsEmpty())
        dialog.selectFile(m_fileName.ToQString());
    // Set after the initial selectFile and before the signals are connected, so the proposed name
    // does not trigger OnFileNameChange.
    m_pDialog = &dialog;
    m_current.Empty();
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this](const QString& path) {
        m_current = CString::FromQString(path);
        OnFileNameChange();
    });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [this](const QString&) {
        // The highlighted file belonged to the folder just left, so it is forgotten before
        // OnFolderChange can ask for it.
        m_current.Empty();
        OnFolderChange();
    });
    // The check boxes under the standard controls, the template beside them.
    std::vector<QCheckBox*> boxes;
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    for (const CheckBox& c : m_checkBoxes) {
        auto* box = new QCheckBox(c.text.ToQString(), &dialog);
        box->setObjectName(QStringLiteral("fileDialogCheck%1").arg(boxes.size()));
        box->setChecked(c.checked);
        box->setVisible(c.visible);
        // rowCount() is the first free row and grows with each box, so the boxes stack downwards.
        if (grid)
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        boxes.push_back(box);
    }
    // Comes after the check boxes because its row span is taken from rowCount() and has to include
    // theirs.
    BuildTemplate();
    // Last before exec, so an override finds the filters, boxes and template in place.
    OnInitDialog();
    const int answer = dialog.exec();
    // Read back after a cancel too. boxes and m_checkBoxes run in parallel, and a hidden box
    // counts as unchecked.
    for (size_t i = 0; i < boxes.size(); ++i)
        m_checkBoxes[i].checked = m_checkBoxes[i].visible && boxes[i]->isChecked() ? TRUE : FALSE;
    // The wrapper goes while the child widget still exists; the widget itself is destroyed with
    // the local dialog.
    m_pTemplateWnd.reset();
    m_pDialog = nullptr;
    // A cancelled run returns before m_paths is cleared, so the results of an earlier accepted run
    // remain.
    if (answer != QDialog::Accepted)
        return IDCANCEL;
    m_paths.clear();
    // The Unicode names are kept beside the CString ones, whose code page may not hold each
    // character.
    m_unicodePaths = dialog.selectedFiles();
    for (const QString& file : m_unicodePaths)
        m_paths.push_back(CString::FromQString(file));
    // The chosen filter may come back without its patterns (they are hidden).
    const QString chosen = dialog.selectedNameFilter();
    // "Text" finds "Text (*.txt *.log)" by its prefix, and the added " (" keeps it from matching
    // "Text files (*.doc)". Of filters with the same name, the last one sets the index.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i] == chosen || names[i].startsWith(chosen + QStringLiteral(" (")))
            m_ofn.nFilterIndex = DWORD(i + 1);
    return m_paths.empty() ? IDCANCEL : IDOK;
}
