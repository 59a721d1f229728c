#pragma once
// Qt's own French texts (file dialogs, print and page-setup dialogs,
// standard buttons), so that they speak the program's language; from the
// system's Qt translations (Debian: qt6-translations-l10n).
class QCoreApplication;

// Installs them before the first window; false when they are not installed.
bool InstallQtTranslations(QCoreApplication& app);
