#include "document/RecoveryFiles.h"

#include "document/AppFolders.h"
#include "platform/afx/CInstanceLock.h"

#include <memory>
#include <random>

namespace {

constexpr int kTagLength = 8;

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
    for (int i = 0; i < kTagLength; ++i)
        tag += kChars[device() % (sizeof kChars - 1)];
    return tag;
}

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
    const CString owner = stem.Mid(dot + 1);
    const int dash = owner.Find('-');
    if (dot < 0 || dash < 0)
        return CString();
    const CString tag = owner.Left(dash);
    return IsTag(tag) ? tag : CString();
}

CString RecoveryLockPath(const CString& folder, const CString& tag)
{
    return folder + "instance-" + tag + ".lock";
}
