#pragma once
// What the two document tools share: opening a document file as the
// program does, with the program's French message when it cannot be read.
#include "document/CGzipMirrorFile.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/MessagesToStandardError.h"

#include <cstdio>
#include <memory>

namespace qvs_tool {

// The messages that reading the documents wrote.
inline int g_readMessages = 0;

// Called first by a tool: a message box writes its text on the error output
// and answers as if closed; no box ever waits on a window.
inline void NoWindows() { AfxSetMessagesToStandardError(true); }

// The exit status of a run that went to its end: 4 when a message was
// written on the way (a missing texture, a font replaced...), else 0.
inline int FinishedStatus() { return g_readMessages + AfxMessagesWrittenToStandardError() > 0 ? 4 : 0; }

// Prints the text on the error output, in UTF-8.
inline void PrintError(const CString& text)
{
    std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
}

// The document read from path; null after printing why it could not be.
inline std::unique_ptr<CTavixDoc> ReadDocument(const CString& path)
{
    auto pDoc = std::make_unique<CTavixDoc>();
    pDoc->SetPathName(path, FALSE);
    CMessageBoxScript boxes; // the messages are printed, not shown
    CGzipMirrorFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        CString message;
        error.GetErrorMessage(message);
        PrintError(message);
        return nullptr;
    }
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_pDocument = pDoc.get();
        pDoc->Serialize(ar);
        ar.Abort();
        file.Abort();
    } catch (CException& e) {
        file.Abort();
        CString message;
        e.GetErrorMessage(message);
        PrintError(message);
        return nullptr;
    }
    for (const CMessageBoxScript::Box& box : boxes.Boxes()) {
        PrintError(box.text);
        ++g_readMessages;
    }
    if (pDoc->m_nSaveFormat == 0)
        return nullptr;
    return pDoc;
}

} // namespace qvs_tool
