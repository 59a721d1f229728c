#pragma once
// CAddressBookCommands: the address book's manager (command 33397).
#include "view/commands/CViewCommands.h"

class CAddressBookCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnAddressBook();

private:
    DECLARE_MESSAGE_MAP()
};
