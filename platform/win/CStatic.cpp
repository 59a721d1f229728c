/*
 * Shows an icon on a label and hands out four message icons taken from the application's Qt style.
 * LoadIcon makes an icon on its first request and keeps it, so callers do not free the handle.
 */
#include "platform/win/CStatic.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QStyle>
#include <map>

IMPLEMENT_DYNAMIC(CStatic, CWnd)

HICON CStatic::SetIcon(HICON hIcon)
{
    const HICON previous = m_hIcon;
    m_hIcon = hIcon;
    if (auto* label = qobject_cast<QLabel*>(m_hWnd); label && hIcon) {
        const int size = label->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        label->setPixmap(hIcon->pixmap(size, size));
    }
    return previous;
}

HICON LoadIcon(HINSTANCE hInstance, UINT nIconName)
{
    static const std::map<UINT, QStyle::StandardPixmap> icons = {
        {IDI_HAND, QStyle::SP_MessageBoxCritical},
        {IDI_QUESTION, QStyle::SP_MessageBoxQuestion},
        {IDI_EXCLAMATION, QStyle::SP_MessageBoxWarning},
        {IDI_ASTERISK, QStyle::SP_MessageBoxInformation},
    };
    static std::map<UINT, QIcon> loaded;
    const auto it = icons.find(nIconName);
    if (hInstance || it == icons.end())
        return nullptr;
    auto [entry, added] = loaded.try_emplace(nIconName);
    if (added)
        entry->second = QApplication::style()->standardIcon(it->second);
    // A std::map does not move its elements when others are added, so handles given out earlier
    // stay valid; a vector would not promise that.
    return &entry->second;
}
