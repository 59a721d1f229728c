#pragma once
// CGzipMirrorFile: the gzip file through which documents, templates and saved
// objects are read and written. A save (modeCreate) never writes the target
// itself: the stream goes to a uniquely named temporary file in the same
// folder, and only a successful Close syncs it and renames it over the
// target (SafeSave). Abort, a failed Close or the destructor of a file still
// open delete the temporary file and leave the target as it was.
// The class answers CGzipFile's run-time class.
#include "document/CGzipFile.h"
#include "platform/afx/SafeSave.h"

#include <optional>

class CGzipMirrorFile : public CGzipFile {
public:
    CGzipMirrorFile() = default;
    ~CGzipMirrorFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // Raises a CFileException (CFileException::diskFull when the volume is
    // full) or the stream's exception when the new file could not be put in
    // place; the target is then unchanged.
    void Close() override;
    void Abort() override;

    // For an open save: Close keeps the target's old content under this name
    // first (SafeSave::SetBackup).
    void SetBackupPath(LPCTSTR lpszBackup);

protected:
    CString m_strMirrorName; // the temporary file; empty when the target is open

private:
    void DiscardMirror();

    std::optional<SafeSave> m_save;
};
