/*
 * Opens the address book's manager on the view when its command arrives; no state is kept here.
 */
#include "view/commands/CAddressBookCommands.h"

#include "view/dialogs/addressbook/CDlgGestionCarnet.h"
#include "resources/CommandIds.h"
#include "view/CTavixView.h"

BEGIN_MESSAGE_MAP(CAddressBookCommands, CViewCommands)
    ON_COMMAND(ID_ADDRESS_BOOK, OnAddressBook)
END_MESSAGE_MAP()

void CAddressBookCommands::OnAddressBook() { RunAddressBookManager(&m_view); }
