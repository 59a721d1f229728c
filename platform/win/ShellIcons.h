#pragma once
// Icons of files and folders from the desktop theme. A file's icon is
// found from the MIME type its name's extension gives; the file itself is
// never read, so names of files that do not exist work too.
#include <QIcon>
#include <QString>

// Null when the theme has no icon for the type.
QIcon ThemeFileIcon(const QString& fileName);
// Null when the theme has no folder icon.
QIcon ThemeFolderIcon();
