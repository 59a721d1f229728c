#pragma once
// An in-memory keyring installed for the life of the object, so that tests
// never reach the desktop's secret service.
#include "platform/win/Keyring.h"

#include <map>
#include <string>

namespace pavo_test {

class FakeKeyring : public IKeyring {
public:
    FakeKeyring() { SetKeyring(this); }
    ~FakeKeyring() override { SetKeyring(nullptr); }
    FakeKeyring(const FakeKeyring&) = delete;
    FakeKeyring& operator=(const FakeKeyring&) = delete;

    void Store(const CString& key, const CString& secret) override { secrets[key.str()] = secret; }
    bool Lookup(const CString& key, CString& secret) override
    {
        auto it = secrets.find(key.str());
        if (it == secrets.end())
            return false;
        secret = it->second;
        return true;
    }
    void Remove(const CString& key) override { secrets.erase(key.str()); }

    std::map<std::string, CString> secrets;
};

} // namespace pavo_test
