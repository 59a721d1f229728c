/*
 * Takes the version step first, then leaves the rest to CLine's archiving.
 */
#include "drawing/CPolygon.h"

IMPLEMENT_SERIAL(CPolygon, CLine, VERSIONABLE_SCHEMA | 10)

void CPolygon::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CLine::Serialize(ar);
}
