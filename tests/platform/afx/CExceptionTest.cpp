/*
 * Checks the message texts, cause codes and throwing helpers of the exception classes. messageOf
 * extracts the text, which is compared with exact French sentences or, in a sweep over the cause
 * values, tested for leftover placeholders. The remaining tests map errno values to causes and
 * catch thrown objects through their base classes to see that type and fields survive.
 */
#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {
CString messageOf(const CException& e)
{
    // The text comes back through the argument, so an exception without one, such as
    // CUserException, leaves an empty string.
    CString message;
    e.GetErrorMessage(message);
    return message;
}
} // namespace

TEST(CException, FrenchMessages)
{
    using F = CFileException;
    using A = CArchiveException;
    const struct {
        CString got;
        const char* want;
    } cases[] = {
        {messageOf(F(F::diskFull, ENOSPC, "a.qvs")), "Disque plein lors de l'accès à a.qvs."},
        {messageOf(F(F::accessDenied, EACCES, "a.qvs")), "L'accès à a.qvs a été refusé."},
        {messageOf(F(F::fileNotFound, ENOENT, "a.qvs")), "a.qvs est introuvable."},
        {messageOf(F(F::endOfFile, -1, "a.qvs")), "Tentative d'accès à a.qvs au-delà de la fin du fichier."},
        {messageOf(F(99, -1, "a.qvs")), "Une erreur inattendue s'est produite lors de l'accès à a.qvs."},
        {messageOf(F(F::accessDenied, EACCES, "\xE9t\xE9.qvs")), "L'accès à été.qvs a été refusé."},
        {messageOf(A(A::genericException, "a.qvs")), "a.qvs a un mauvais format."},
        {messageOf(A(A::badIndex, "a.qvs")), "Format de fichier inattendu."},
        {messageOf(A(A::badClass, "a.qvs")), "a.qvs contient un objet inattendu."},
        {messageOf(CMemoryException()), "Mémoire insuffisante."},
        {messageOf(CUserException()), ""},
    };
    // The strings hold one byte per character, with é as E9, so they are converted to UTF-8 to
    // match the literals of this source.
    for (const auto& c : cases)
        EXPECT_EQ(c.got.ToUtf8(), c.want);
}

TEST(CException, EveryCauseHasAMessage)
{
    // The sweep treats the causes as consecutive integers ending at endOfFile; one numbered above
    // that would not be visited. Each text must contain the file name, and a remaining %1 would
    // mean that the name was not substituted.
    for (int cause = CFileException::none; cause <= CFileException::endOfFile; ++cause) {
        const CString m = messageOf(CFileException(cause, -1, "NOM"));
        EXPECT_NE(m.Find("NOM"), -1) << cause;
        EXPECT_EQ(m.Find("%1"), -1) << cause;
    }
    for (int cause = CArchiveException::none; cause <= CArchiveException::badSchema; ++cause) {
        const CString m = messageOf(CArchiveException(cause, "NOM"));
        // The name is not required here, because some archive texts, such as the one for badIndex,
        // do not mention the file.
        EXPECT_FALSE(m.IsEmpty()) << cause;
        EXPECT_EQ(m.Find("%1"), -1) << cause;
    }
    EXPECT_FALSE(messageOf(CNotSupportedException()).IsEmpty());
    EXPECT_FALSE(messageOf(CInvalidArgException()).IsEmpty());
}

TEST(CException, OsErrors)
{
    // Several errors may share a cause, as EACCES and EROFS do, and an unknown number such as
    // 12345 falls back to genericException. The original errno therefore cannot be recovered from
    // the cause, which is why the exception carries both.
    const std::pair<int, int> cases[] = {
        {0, CFileException::none},          {ENOENT, CFileException::fileNotFound},
        {ENOTDIR, CFileException::badPath}, {EMFILE, CFileException::tooManyOpenFiles},
        {EACCES, CFileException::accessDenied}, {EROFS, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile}, {ENOSPC, CFileException::diskFull},
        {EIO, CFileException::hardIO},      {ESPIPE, CFileException::badSeek},
        {EAGAIN, CFileException::lockViolation}, {12345, CFileException::genericException},
    };
    for (auto [error, cause] : cases)
        EXPECT_EQ(CFileException::OsErrorToException(error), cause) << std::strerror(error);

    // Error 0 stands for success and must pass without an exception.
    EXPECT_NO_THROW(CFileException::ThrowOsError(0, "x"));
    try {
        CFileException::ThrowOsError(ENOSPC, "x.qvs");
        FAIL();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_lOsError, ENOSPC);
        EXPECT_EQ(e.m_strFileName, "x.qvs");
    }
}

TEST(CException, ThrownByValueCaughtByBase)
{
    EXPECT_THROW(AfxThrowInvalidArgException(), CInvalidArgException);
    // EXPECT_THROW also accepts types derived from the one named, so this checks that a handler
    // for the base is enough.
    EXPECT_THROW(AfxThrowMemoryException(), CException);
    EXPECT_THROW(AfxThrowNotSupportedException(), CNotSupportedException);
    EXPECT_THROW(AfxThrowUserException(), CUserException);
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "d.qvs");
    } catch (const std::exception& e) {
        // what() returns the single-byte text, not UTF-8, so é is the byte E9. The escape ends
        // there because m is not a hexadecimal digit.
        EXPECT_STREQ(e.what(), "d.qvs contient un sch\xE9ma incorrect.");
    }
    try {
        AfxThrowFileException(CFileException::sharingViolation, EBUSY, "f");
    } catch (CException& e) {
        // The handler sees only the base type. The cast succeeds only if the complete file
        // exception was thrown and not a copy cut down to its base.
        auto* file = dynamic_cast<CFileException*>(&e);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->m_cause, CFileException::sharingViolation);
    }
}
