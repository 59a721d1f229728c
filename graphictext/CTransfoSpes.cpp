/*
 * Creates a deformation from its archived type code by looking up the class name at run time.
 */
#include "graphictext/CTransfoSpes.h"

IMPLEMENT_DYNAMIC(CTransfoSpes, CObject)

CTransfoSpes* CTransfoSpes::CreateFromTypeCode(DWORD code)
{
    // Indexed by code - kTransfoSpesCourbe.
    static const char* const names[] = {
        "CTransfoSpesCourbe",   "CTransfoSpesCercle", "CTransfoSpesBezier",
        "CTransfoSpesCylindre", "CTransfoSpesLibre",  "CTransfoSpesPerspective",
        "CTransfoSpesSphere",   "CTransfoSpesSpirale", "CTransfoSpesCercle2",
    };
    // Checked before the subtraction, which indexes the table: 32867 - 32865 = 2 names the Bezier
    // class.
    if (code < kTransfoSpesCourbe || code > kTransfoSpesCercle2)
        return nullptr;
    const CRuntimeClass* pClass = CRuntimeClass::FromName(names[code - kTransfoSpesCourbe]);
    // The derivation check is what makes the cast below valid.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CTransfoSpes)))
        return nullptr;
    return static_cast<CTransfoSpes*>(pClass->CreateObject());
}
