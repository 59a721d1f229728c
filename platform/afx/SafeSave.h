#pragma once
// Replacing a file so that no failure or crash ever leaves a half-written
// version under its name: the new content goes to a uniquely named temporary
// file in the target's folder, which is synced and renamed over the target;
// the folder is synced last. The temporary name is hidden and ends in ".tmp",
// so a file left behind by a killed writer is never taken for a document;
// the next save of the same target removes such files.
#include <string>

class SafeSave {
public:
    // target: the native (UTF-8) path of the file to write.
    explicit SafeSave(std::string target);
    ~SafeSave(); // discards a temporary file that was not committed
    SafeSave(const SafeSave&) = delete;
    SafeSave& operator=(const SafeSave&) = delete;

    // Creates the temporary file and returns its descriptor (opened for
    // reading and writing), or -1 with errno set. It gets the target's
    // permission bits and, when allowed, its owner; a new target gets the bits
    // any new file gets. A target the user may not write is refused (EACCES).
    int CreateTemp();

    // Syncs the temporary file (everything written through the descriptor
    // CreateTemp gave, which the caller has closed), renames it over the
    // target and syncs the folder. On failure returns false with errno set;
    // the temporary file is gone then.
    bool Commit();

    // Deletes the temporary file, if any; the target is left as it was.
    void Discard();

    // Commit first keeps the target's present content, when it is a non-empty
    // file, under this (native) name: made from the old file without removing
    // it (a hard link, else a synced copy) and renamed into place after the
    // new file is synced and before it replaces the target. A backup that
    // cannot be made fails the commit and the target stays as it was.
    void SetBackup(std::string backup) { m_backup = std::move(backup); }

    const std::string& TargetPath() const { return m_target; }
    const std::string& TempPath() const { return m_temp; }

private:
    std::string m_target; // symbolic links resolved, so the link itself stays
    std::string m_temp;   // empty when no temporary file exists
    int m_syncFd = -1;    // our own descriptor of it, whatever its permission bits
    std::string m_backup; // empty: no backup

    bool MakeBackup() const;
};
