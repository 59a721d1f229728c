#pragma once
// CMirrorFile: the framework's file for saving a plain archive safely. Opened
// with modeCreate (and without modeNoTruncate) it writes a uniquely named
// temporary file beside the target, and only a successful Close syncs it and
// renames it over the target (SafeSave). Abort, a failed Close or the
// destructor of a file still open delete the temporary file and leave the
// target as it was. Any other open is CFile's.
#include "platform/afx/CFile.h"
#include "platform/afx/SafeSave.h"

#include <optional>

// Starts the safe save of the named file: the temporary file's descriptor,
// or -1 with `save` emptied and pError (when given) filled.
int StartSafeSave(std::optional<SafeSave>& save, LPCTSTR lpszFileName, CFileException* pError);

class CMirrorFile : public CFile {
public:
    CMirrorFile() = default;
    ~CMirrorFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Raises a CFileException when the new file could not be put in place;
    // the target is then unchanged.
    void Close() override;
    void Abort() override;

    // For an open save: Close keeps the target's old content under this name
    // first (SafeSave::SetBackup).
    void SetBackupPath(LPCTSTR lpszBackup);

private:
    std::optional<SafeSave> m_save;
};
