#pragma once
// The user's keyring: secrets kept by the desktop's secret service, found
// again by a key (for a data file's password, the file's absolute path).
// Without a reachable service the secrets live in this process only, so a
// password is asked once per run rather than written anywhere in the clear.
// Tests install their own keyring.
#include "platform/afx/CString.h"

class IKeyring {
public:
    virtual ~IKeyring() = default;
    virtual void Store(const CString& key, const CString& secret) = 0;
    // False when nothing is kept under the key.
    virtual bool Lookup(const CString& key, CString& secret) = 0;
    virtual void Remove(const CString& key) = 0;
};

// The keyring in use.
IKeyring& Keyring();
// Installs pKeyring (not owned); null puts the desktop's back.
void SetKeyring(IKeyring* pKeyring);
