/*
 * Turns names into desktop theme icons, for files by way of the MIME type.
 */
#include "platform/win/ShellIcons.h"

#include <QMimeDatabase>

QIcon ThemeFileIcon(const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // A theme may lack the exact icon but have the family's.
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

QIcon ThemeFolderIcon() { return QIcon::fromTheme(QStringLiteral("folder")); }
