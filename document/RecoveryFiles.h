#pragma once
// Ownership of recovery files. Each running program has a random tag, put
// into the names of the recovery files it writes, and holds a lock on the
// file "instance-<tag>.lock" of the application-data folder for its whole
// life. A recovery file whose tag's lock nobody holds was left by a program
// that ended without its clean-up: a crash.
#include "platform/afx/CString.h"

// This program's tag; the first call also takes its lock.
CString GetRecoveryInstanceTag();
// At exit: the lock file goes and the lock is released.
void ReleaseRecoveryInstance();
// A forked child process: a new tag and lock of its own at the next call.
void RenewRecoveryInstanceTag();
// The tag in a recovery file's name ("qvsCarte.k3f9a2b1-2.tmp" gives
// "k3f9a2b1"); empty when the name carries none.
CString RecoveryTagOf(const CString& fileName);
// The lock file of a tag in the folder (with its trailing '/').
CString RecoveryLockPath(const CString& folder, const CString& tag);

// What a recovery file stands for: the document's path (empty for an
// untitled one) and title, kept beside it in "<name without extension>.path"
// (the path's line, then the title's), so that a document brought back is
// saved under its own name and folder.
struct RecoveredName {
    CString path;
    CString title;
};
CString RecoveryNameFile(const CString& recoveryFile);
BOOL WriteRecoveredName(const CString& recoveryFile, const RecoveredName& name);
// FALSE when the recovery file has no readable record.
BOOL ReadRecoveredName(const CString& recoveryFile, RecoveredName& name);
// The recovery file and its record.
void RemoveRecoveryFiles(const CString& recoveryFile);
