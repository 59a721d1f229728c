/*
 * Gives the running program a random tag, guarded by a lock file, and handles the files that go
 * with recovery files. GetRecoveryInstanceTag picks the tag on first use and keeps it in one
 * process-wide Instance, which ReleaseRecoveryInstance and RenewRecoveryInstanceTag also change.
 * RecoveryTagOf gets the tag back out of a recovery file's name, and RecoveryLockPath leads from a
 * tag to its lock file. Beside a recovery file, a small ".path" record holds the document's real
 * path and title.
 */
#include "document/RecoveryFiles.h"

#include "document/AppFolders.h"
#include "platform/afx/CInstanceLock.h"

#include "platform/afx/CodePage.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kTagLength = 8;

// The tag and the lock that claims it; the lock object must live as long as the claim, and the tag
// may outlast it.
struct Instance {
    CString tag;
    std::unique_ptr<CInstanceLock> lock;
};

Instance& ThisInstance()
{
    static Instance instance;
    return instance;
}

CString RandomTag()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    CString tag;
    // sizeof counts the closing zero byte, so 1 is taken off to draw from the 36 characters only.
    for (int i = 0; i < kTagLength; ++i)
        tag += kChars[device() % (sizeof kChars - 1)];
    return tag;
}

// Accepts just what RandomTag can produce, so the length and the character set must change in both
// together.
bool IsTag(const CString& text)
{
    if (text.GetLength() != kTagLength)
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

} // namespace

CString GetRecoveryInstanceTag()
{
    Instance& instance = ThisInstance();
    if (instance.tag.IsEmpty()) {
        const CString folder = GetAppDataFolder(FALSE);
        // A tag whose lock another program holds is taken already.
        for (int attempt = 0; attempt < 10 && instance.tag.IsEmpty(); ++attempt) {
            const CString tag = RandomTag();
            auto lock = std::make_unique<CInstanceLock>();
            // Without a folder there is nothing to lock, so the first tag drawn is taken.
            // Otherwise a failed Acquire drops this lock object and the next attempt draws another
            // tag.
            if (folder.IsEmpty() || lock->Acquire(RecoveryLockPath(folder, tag))) {
                instance.tag = tag;
                instance.lock = std::move(lock);
            }
        }
        if (instance.tag.IsEmpty())
            instance.tag = RandomTag(); // no folder to lock in: no recovery file either
    }
    return instance.tag;
}

void ReleaseRecoveryInstance()
{
    Instance& instance = ThisInstance();
    if (instance.lock)
        instance.lock->Release(TRUE);
    instance.lock.reset(); // the tag stays: documents closed later name the same files
}

void RenewRecoveryInstanceTag()
{
    Instance& instance = ThisInstance();
    // Closing our copy of the parent's descriptor leaves the parent's lock.
    instance.lock.reset();
    // An empty tag makes the next GetRecoveryInstanceTag call draw a new one and take a lock for
    // it.
    instance.tag.Empty();
}

CString RecoveryTagOf(const CString& fileName)
{
    // name "qvs" title "." tag "-" number "." extension
    const int extDot = fileName.ReverseFind('.');
    if (extDot < 0)
        return CString();
    const CString stem = fileName.Left(extDot);
    const int dot = stem.ReverseFind('.');
    // "qvsMy.letter.ab12cd34-2.tmp" gives the stem "qvsMy.letter.ab12cd34-2", the owner
    // "ab12cd34-2" and the tag "ab12cd34". Searching from the end lets the title hold dots of its
    // own.
    const CString owner = stem.Mid(dot + 1);
    const int dash = owner.Find('-');
    if (dot < 0 || dash < 0)
        return CString();
    const CString tag = owner.Left(dash);
    return IsTag(tag) ? tag : CString();
}

CString RecoveryLockPath(const CString& folder, const CString& tag)
{
    // The parts are simply joined, so folder must end with its separator.
    return folder + "instance-" + tag + ".lock";
}

CString RecoveryNameFile(const CString& recoveryFile)
{
    const int dot = recoveryFile.ReverseFind('.');
    const int slash = recoveryFile.ReverseFind('/');
    // A dot counts as the extension's only after the last slash: "/a.b/file" becomes
    // "/a.b/file.path", not "/a.path".
    return (dot > slash ? recoveryFile.Left(dot) : recoveryFile) + ".path";
}

BOOL WriteRecoveredName(const CString& recoveryFile, const RecoveredName& name)
{
    // Lines of the code page's bytes, as the document holds them; a name
    // holding a line end gets no record (the recovery name serves).
    if (name.path.Find('\n') >= 0 || name.title.Find('\n') >= 0)
        return FALSE;
    const std::string text = std::string(name.path.GetString()) + "\n" + name.title.GetString() + "\n";
    const std::string file = CodePage::ToUtf8(RecoveryNameFile(recoveryFile).GetString());
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return FALSE;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose runs whatever fwrite gave, and its result counts too, since buffered bytes may fail
    // to reach the disk only then.
    return std::fclose(f) == 0 && written ? TRUE : FALSE;
}

BOOL ReadRecoveredName(const CString& recoveryFile, RecoveredName& name)
{
    const std::string file = CodePage::ToUtf8(RecoveryNameFile(recoveryFile).GetString());
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return FALSE;
    // Two lines of a path and a title: a few KiB at most.
    char buffer[8192];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    std::fclose(f);
    const std::string text(buffer, n);
    const size_t first = text.find('\n');
    const size_t second = first == std::string::npos ? std::string::npos : text.find('\n', first + 1);
    // Both line ends must be there, so a record cut short, or one longer than the buffer, is
    // refused and name stays untouched.
    if (second == std::string::npos || text.find('\0') != std::string::npos)
        return FALSE;
    name.path = CString(text.substr(0, first));
    // For "ab\ncd\n" first is 2 and second is 5, so the title is the 5 - 2 - 1 = 2 characters from
    // index 3.
    name.title = CString(text.substr(first + 1, second - first - 1));
    return TRUE;
}

void RemoveRecoveryFiles(const CString& recoveryFile)
{
    if (recoveryFile.IsEmpty())
        return;
    // The results are ignored: either file may be absent, as when no name record was written.
    std::remove(CodePage::ToUtf8(recoveryFile.GetString()).c_str());
    std::remove(CodePage::ToUtf8(RecoveryNameFile(recoveryFile).GetString()).c_str());
}
