/*
 * Turns the exception being handled into one message box, trying its own text first and then the
 * two string-table texts in turn.
 */
#include "platform/win/AfxReportException.h"

#include "platform/afx/CException.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"

#include <new>

void AfxReportCurrentException(UINT nDefaultID)
{
    CString message;
    try {
        // Rethrows the exception in flight to sort it by type; with none being handled this ends
        // in std::terminate.
        throw;
    } catch (const CUserException&) {
        return;
    } catch (const CException& e) {
        e.GetErrorMessage(message);
    } catch (const std::bad_alloc&) {
        CMemoryException().GetErrorMessage(message);
    } catch (...) {
    }
    if (message.IsEmpty() && nDefaultID != 0)
        message.LoadString(nDefaultID);
    if (message.IsEmpty())
        message.LoadString(AFX_IDS_UNEXPECTED_EXCEPTION);
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}
