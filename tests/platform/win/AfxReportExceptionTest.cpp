/*
 * Throws one exception per case and checks which message box, if any, AfxReportCurrentException
 * opens for it: the exception's own text where it has one, else the text of the default id, else a
 * general sentence.
 */
#include "platform/win/AfxReportException.h"

#include "platform/afx/CException.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

TEST(AfxReportException, ShowsTheBestMessageThereIs)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        UINT defaultId;
        const char* text; // UTF-8; null: no box
    };
    // The file case has a default id as well, and its own message wins. A user exception means the
    // user was already told, so even a default id opens no box.
    const Case cases[] = {
        {"file", [] { AfxThrowFileException(CFileException::diskFull, -1, "carte.qvs"); }, 61697,
         "Disque plein lors de l'accès à carte.qvs."},
        {"memory", [] { throw std::bad_alloc(); }, 0, "Mémoire insuffisante."},
        {"silent framework exception", [] { throw CException(); }, AFX_IDP_FAILED_TO_SAVE_DOC,
         "L'enregistrement du document a échoué."},
        {"other, with default", [] { throw std::runtime_error("x"); }, AFX_IDP_FAILED_TO_OPEN_DOC,
         "L'ouverture du document a échoué."},
        {"other", [] { throw 42; }, 0, "Une erreur inattendue s'est produite."},
        {"already reported", [] { AfxThrowUserException(); }, 61697, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each case keeps the counts apart.
        CMessageBoxScript script;
        try {
            c.raise();
        } catch (...) {
            // The exception is not passed, so the call must be made inside the handler, while it
            // is still the current one.
            AfxReportCurrentException(c.defaultId);
        }
        if (!c.text) {
            EXPECT_EQ(script.Count(), 0);
            continue;
        }
        ASSERT_EQ(script.Count(), 1);
        EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8(c.text));
        EXPECT_EQ(script.Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
}
