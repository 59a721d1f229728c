/*
 * Copies a picture frame's settings with its image and stores them in an archive. The image counts
 * only for style kImage, and both directions of Serialize hold to that.
 */
#include "pictures/CCadre.h"

#include "document/ArchivePicture.h"
#include "pictures/SEffet.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CCadre, CObject, 10)

CCadre& CCadre::operator=(const CCadre& o)
{
    // Without this test a self-assignment would free the image it is about to copy.
    if (this == &o)
        return *this;
    m_bInside = o.m_bInside;
    m_nThickness = o.m_nThickness;
    m_nStyle = o.m_nStyle;
    m_n3DEffect = o.m_n3DEffect;
    m_n3DDepth = o.m_n3DDepth;
    m_bInnerShadow = o.m_bInnerShadow;
    m_nShadowSize = o.m_nShadowSize;
    m_crColor1 = o.m_crColor1;
    m_crColor2 = o.m_crColor2;
    L_FreeBitmap(&m_bmpImage);
    if (o.m_bmpImage.Flags.Allocated)
        L_CopyBitmap(&m_bmpImage, &o.m_bmpImage);
    m_bRepeat = o.m_bRepeat;
    m_nReserved = o.m_nReserved;
    return *this;
}

CCadre::~CCadre() { L_FreeBitmap(&m_bmpImage); }

void CCadre::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(m_bInside) << LONG(m_nThickness) << LONG(m_nStyle) << LONG(m_n3DEffect)
           << LONG(m_n3DDepth) << LONG(m_bInnerShadow) << LONG(m_nShadowSize) << DWORD(m_crColor1)
           << DWORD(m_crColor2) << LONG(m_bRepeat) << LONG(m_nReserved);
        WriteArchivePicture(ar, m_nStyle == kImage ? &m_bmpImage : nullptr);
        return;
    }
    // The values come back in the order they were written, so a change to one list needs the same
    // change in the other.
    DWORD v[11];
    ReadPictureRecordValues(ar, v, 11);
    m_bInside = int(v[0]);
    m_nThickness = int(v[1]);
    m_nStyle = int(v[2]);
    m_n3DEffect = int(v[3]);
    m_n3DDepth = int(v[4]);
    m_bInnerShadow = int(v[5]);
    m_nShadowSize = int(v[6]);
    m_crColor1 = v[7];
    m_crColor2 = v[8];
    m_bRepeat = int(v[9]);
    m_nReserved = int(v[10]);
    // Read whatever the style, so that the archive stands behind the picture for the next reader;
    // only then is an unneeded image dropped.
    ReadArchivePicture(ar, &m_bmpImage);
    if (m_nStyle != kImage)
        L_FreeBitmap(&m_bmpImage);
}
