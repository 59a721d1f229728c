/*
 * Links class records into one list as registrars run, then finds them by name along it; kind-of
 * tests climb the base links instead. CObject's record has a null base, which ends that climb.
 */
#include "platform/afx/CObject.h"

#include "platform/afx/CException.h"

#include <cstring>

namespace {
// Constant-initialised, so registrars of any translation unit may run first.
constinit const AFX_CLASSINIT* s_firstClass = nullptr;
} // namespace

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* pClass) : m_pClass(pClass), m_pNext(s_firstClass)
{
    // The newest registrar becomes the head, so of two records with one name FromName finds the
    // later.
    s_firstClass = this;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at this record, so a class counts as derived from itself; a null pBaseClass matches
    // nothing and gives FALSE.
    for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
        if (p == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    for (const AFX_CLASSINIT* p = s_firstClass; p; p = p->m_pNext) {
        if (std::strcmp(p->m_pClass->m_lpszClassName, lpszClassName) == 0)
            return p->m_pClass;
    }
    return nullptr;
}

const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr};
static const AFX_CLASSINIT pavoClassInit_CObject(&CObject::classCObject);

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}
