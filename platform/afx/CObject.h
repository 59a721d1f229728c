#pragma once
// CObject and the run-time class records: class names, schemas, base links
// and creation by name, without C++ RTTI.
//
// Registration and static linking: IMPLEMENT_DYNAMIC/DYNCREATE/SERIAL define
// the record and a registrar object in the translation unit that holds the
// class's own code, so the record is registered whenever that code is linked.
// A class that only the archive creates by name (no code names it) is linked
// only if its library is linked whole: programs link pavonel_core with
// WHOLE_ARCHIVE (ARCHITECTURE.md). CRuntimeClass::FromName sees every record
// once static initialisation is over, not before.
//
// Class-name aliases: a class that answers another class's record declares no
// DECLARE_ macro of its own. It inherits its base's GetRuntimeClass, is
// written under the base's name and read back as the base class
// (CRectangle answers CLine's record). RUNTIME_CLASS(alias) does not compile,
// on purpose: nothing can be created or read back as the alias.
#include "platform/afx/AfxTypes.h"

class CArchive;
class CObject;

// The schema's high bit: the class reads every stored schema and asks the
// archive which one it got. Archives store the schema as a WORD without it.
#define VERSIONABLE_SCHEMA (0x80000000u)

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for a class that is not serialisable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // A new default object, or null when the class offers no dynamic creation.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    // The registered record of that exact (case-sensitive) name, or null.
    static const CRuntimeClass* FromName(LPCSTR lpszClassName);
};

// Links a record into the by-name registry during static initialisation.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* pClass);
    const CRuntimeClass* m_pClass;
    const AFX_CLASSINIT* m_pNext;
};

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

protected:
    CObject() = default;
};

// The typed object read behind DECLARE_SERIAL's operator>>: reads an object
// that must be of pClass or a class derived from it. Defined with CArchive.
CObject* AfxReadTypedObject(CArchive& ar, const CRuntimeClass* pClass);

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                      \
public:                                                  \
    static const CRuntimeClass class##class_name;        \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define PAVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)            \
    const CRuntimeClass class_name::class##class_name = {                                    \
        #class_name, int(sizeof(class_name)), UINT(wSchema), pfnNew,                         \
        RUNTIME_CLASS(base_class_name)};                                                     \
    static const AFX_CLASSINIT pavoClassInit_##class_name(RUNTIME_CLASS(class_name));        \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    PAVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)       \
    CObject* class_name::CreateObject() { return new class_name; } \
    PAVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                 \
    CObject* class_name::CreateObject() { return new class_name; }                             \
    PAVO_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                       \
    {                                                                                          \
        pOb = static_cast<class_name*>(AfxReadTypedObject(ar, RUNTIME_CLASS(class_name)));    \
        return ar;                                                                             \
    }
