#include "platform/win/CFileDialog.h"

#include "platform/win/AfxMessageBox.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>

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
    if (start < text.GetLength())
        parts.push_back(text.Mid(start));
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].IsEmpty())
            break; // the closing "||"
        Filter f{parts[i], {}};
        const CString& patterns = parts[i + 1];
        int from = 0;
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
    const int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

INT_PTR CFileDialog::DoModal()
{
    CWnd* owner = m_pParent ? m_pParent : AfxGetMainWnd();
    QFileDialog dialog(owner && owner->m_hWnd ? owner->m_hWnd->window() : nullptr);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (m_bOpen)
        dialog.setFileMode((m_ofn.Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                                 : QFileDialog::ExistingFile);
    else
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    if (!m_ofn.lpstrTitle.IsEmpty())
        dialog.setWindowTitle(m_ofn.lpstrTitle.ToQString());
    QStringList names;
    for (const Filter& f : ParseFilter(m_filter)) {
        QStringList patterns;
        for (const CString& p : f.patterns)
            patterns << p.ToQString();
        names << f.name.ToQString() + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        const qsizetype index = qBound<qsizetype>(1, m_ofn.nFilterIndex, names.size()) - 1;
        dialog.selectNameFilter(names[index]);
    }
    if (!m_defExt.IsEmpty())
        dialog.setDefaultSuffix(m_defExt.ToQString());
    if (!m_ofn.lpstrInitialDir.IsEmpty())
        dialog.setDirectory(m_ofn.lpstrInitialDir.ToQString());
    if (!m_fileName.IsEmpty())
        dialog.selectFile(m_fileName.ToQString());
    std::vector<QCheckBox*> boxes;
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    for (const CheckBox& c : m_checkBoxes) {
        auto* box = new QCheckBox(c.text.ToQString(), &dialog);
        box->setObjectName(QStringLiteral("fileDialogCheck%1").arg(boxes.size()));
        box->setChecked(c.checked);
        box->setVisible(c.visible);
        if (grid)
            grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
        boxes.push_back(box);
    }
    const int result = dialog.exec();
    for (size_t i = 0; i < boxes.size(); ++i)
        m_checkBoxes[i].checked = m_checkBoxes[i].visible && boxes[i]->isChecked() ? TRUE : FALSE;
    if (result != QDialog::Accepted)
        return IDCANCEL;
    m_paths.clear();
    for (const QString& file : dialog.selectedFiles())
        m_paths.push_back(CString::FromQString(file));
    // The chosen filter may come back without its patterns (they are hidden).
    const QString chosen = dialog.selectedNameFilter();
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i] == chosen || names[i].startsWith(chosen + QStringLiteral(" (")))
            m_ofn.nFilterIndex = DWORD(i + 1);
    return m_paths.empty() ? IDCANCEL : IDOK;
}
