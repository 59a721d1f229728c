#pragma once
// CInstanceLock: an exclusive lock (flock) on a file, held by a running
// program for as long as it lives, so that another instance can tell
// whether the files named after it still have an owner. The system drops
// the lock when the process ends, however it ends.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CInstanceLock {
public:
    CInstanceLock() = default;
    ~CInstanceLock(); // releases the lock, leaves the file
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    // Takes the lock on the file (created when missing) without waiting.
    // FALSE when another holder has it or the file cannot be made.
    BOOL Acquire(LPCTSTR lpszPath);
    // Releases the lock; bRemove deletes the file first, while the lock
    // still keeps others from taking it.
    void Release(BOOL bRemove = FALSE);
    BOOL IsHeld() const { return m_fd >= 0; }
    const CString& GetPath() const { return m_path; }

private:
    int m_fd = -1;
    CString m_path;
};
