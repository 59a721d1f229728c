#include "graphictext/wordart/CTagStyles3.h"

#include "document/CAppState.h"
#include "document/ContentKinds.h"
#include "drawing/CExtrusionParams.h"
#include "graphictext/wordart/TagBuild.h"
#include "pictures/CForeBmp.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/imaging/effects/LeadEffects.h"
#include "platform/win/AfxMessageBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace tagbuild;

IMPLEMENT_SERIAL(CTagA, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTagA1, CTagA, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTagA2, CTagA, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTagA3, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTagB, CTag, VERSIONABLE_SCHEMA | 10)
IMPLEMENT_SERIAL(CTagB1, CTagB, VERSIONABLE_SCHEMA | 10)

namespace {

bool s_tag3TextureReported = false;

// The figure of the copy (which is deleted) after its end-of-reshape step.
CDraw* Tag3Figure(CTTBlock* pCopy)
{
    CDraw* pFigure = pCopy->ConvertToFigure();
    delete pCopy;
    if (!pFigure)
        return nullptr;
    // Detached first: the end of the reshape tells the parent, and the copy
    // is gone.
    pFigure->SetParent(nullptr);
    if (pFigure->IsKindOf(RUNTIME_CLASS(CFigure)))
        static_cast<CFigure*>(pFigure)->EndReshape();
    return pFigure;
}

// A picture piece framed (0, 0, w, h) with no transformation.
void Tag3FramePicture(CForeBmp* pPicture, int w, int h)
{
    pPicture->CTvxBmp::ResetToImageSize(w, h, 0, 0, 0);
    pPicture->TransformGeometry(FALSE, FALSE);
}

SEffet Tag3Effect(int kind, int strength)
{
    SEffet effect;
    effect.m_nType = kind;
    effect.m_nParam3 = DWORD(strength);
    return effect;
}

} // namespace

// -- Styles 17 and 18: soft pictures. --

CTagA::CTagA() { m_settings.m_fillColor = 0x7F0000; }
CTagA2::CTagA2() { m_settings.m_fillColor = 0xFF0000; }

void CTagA::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                          int radius)
{
    CTag::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CTTBlock* pCopy = nullptr;
    MakeTextCopy(&pCopy, FALSE, TRUE, FALSE);
    if (!pCopy)
        return;
    TagLayer(pCopy, Colour(1), 0);
    std::unique_ptr<CDraw> figure(Tag3Figure(pCopy));
    if (!figure)
        return;
    figure->SetParent(nullptr);
    figure->RecalcBounds(0, 0, TRUE);
    CRect r;
    figure->GetRect(&r);
    r.NormalizeRect();
    const int w = r.Width(), h = r.Height();
    if (w <= 0 || h <= 0)
        return;
    const CSize size = PictureSize(w, h);
    // A border as wide as the blur and the mask's soft edge spread: the
    // first and last letters keep their round sides instead of being cut
    // flat at the picture's edges.
    const int border = MarginPixels(m_nParamA);
    const double unitsPerPixel = double(w) / size.cx;
    const int margin = int(std::ceil(border * unitsPerPixel));
    CRect framed = r;
    framed.InflateRect(margin, margin);
    const int pw = size.cx + 2 * border, ph = size.cy + 2 * border;
    struct_LEAD_Bitmap bitmap;
    // 24 bits: the kit's 32-bit fill leaves the alpha at 0, which would hide
    // the whole picture before its mask is made.
    if (L_CreateBitmap(&bitmap, pw, ph, 24, ORDER_BGR, nullptr, 0, TOP_LEFT) != SUCCESS)
        return;
    L_FillBitmap(&bitmap, 0xFFFFFF);
    if (CDC* pDC = L_CreateLeadDC(&bitmap)) {
        figure->Draw(0, 0, pDC, 1000.0 / unitsPerPixel, framed.left, framed.top, framed, 1, 0, 0);
        L_DeleteLeadDC(pDC);
    }
    figure.reset();
    auto* pPicture = new CForeBmp;
    const BOOL loaded = pPicture->LoadFromBitmap(pw, ph, bitmap);
    L_FreeBitmap(&bitmap);
    if (!loaded) {
        delete pPicture;
        return;
    }
    Tag3FramePicture(pPicture, framed.Width(), framed.Height());
    CRect pr;
    pPicture->GetRect(&pr);
    const CPoint at(framed.left - pr.left, framed.top - pr.top);
    AddPiece(pPicture, at, at);
}

void CTagA::ApplyColours() { Rebuild(); }

CSize CTagA::PictureSize(int w, int h)
{
    // 400 pixels on the longer side, but the letters at least
    // kLetterPixels high: in a long text at 400 pixels they were a few dozen
    // pixels, which the blur melted into one band.
    double side = kPictureSide;
    if (w > h)
        side = std::clamp(double(kLetterPixels) * w / h, double(kPictureSide), double(kMaxPictureSide));
    const int longer = int(side);
    if (w > h)
        return CSize(longer, std::max(1, int(std::trunc(double(h) / w * longer))));
    return CSize(std::max(1, int(std::trunc(double(w) / h * longer))), longer);
}

int CTagA::MarginPixels(int blur) { return std::clamp(blur, 0, 100) / 2 + kSoftEdge + 2; }

CForeBmp* CTagA::Picture()
{
    const std::vector<CDraw*> pieces = Pieces();
    if (pieces.empty() || !pieces.front()->IsKindOf(RUNTIME_CLASS(CForeBmp)))
        return nullptr;
    return static_cast<CForeBmp*>(pieces.front());
}

void CTagA::SetSoftMask(int which, int floor, int gain)
{
    CForeBmp* pPicture = Picture();
    if (!pPicture)
        return;
    struct_LEAD_Bitmap shown;
    pPicture->m_dib.GetBitmap(&shown, which);
    struct_LEAD_Bitmap mask;
    if (L_CopyBitmap(&mask, &shown) != SUCCESS)
        return;
    L_InvertBitmap(&mask);
    // The soft edge of strength 16 is a 16-pixel neighbourhood, 8 pixels
    // each way: the kit's blur takes that half.
    L_AverageBitmap(&mask, kSoftEdge);
    if (floor > 0 || gain > 1) {
        // What lies below the floor (the grain over the white around the
        // letters) goes transparent; the letters' insides opaque.
        QImage grey = L_BitmapToImage(&mask).convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height(); ++y) {
            uchar* row = grey.scanLine(y);
            for (int x = 0; x < grey.width(); ++x)
                row[x] = uchar(std::clamp((int(row[x]) - floor) * gain, 0, 255));
        }
        L_FreeBitmap(&mask);
        if (L_BitmapFromImage(&mask, grey.convertToFormat(QImage::Format_RGB32)) != SUCCESS)
            return;
    }
    pPicture->m_dib.SetAlphaMask(&mask, FALSE);
    L_FreeBitmap(&mask);
}

void CTagA1::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTagA::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CForeBmp* pPicture = Picture();
    if (!pPicture)
        return;
    // The effects run once, when the last one is added.
    pPicture->AddEffect(Tag3Effect(2, m_nParamA), FALSE);
    pPicture->AddEffect(Tag3Effect(1, 10 * m_nParamB), TRUE);
    // Opaque letters with soft, grainy edges: the mask follows the blurred,
    // grainy picture, the grain over the white dropped and the letters'
    // insides made whole.
    const int grain = 10 * m_nParamB * 255 / 1000;
    SetSoftMask(CDIB::kDisplay, grain + 16, 3);
}

void CTagA2::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTagA::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    CForeBmp* pPicture = Picture();
    if (!pPicture)
        return;
    pPicture->m_dib.SetColorAdjustments(30, 0, 0, 0);
    pPicture->AddEffect(Tag3Effect(2, m_nParamA), m_nParamB == 0);
    if (m_nParamB != 0)
        pPicture->AddEffect(Tag3Effect(4, m_nParamB), TRUE);
    SetSoftMask(CDIB::kOriginal, 0, 1);
}

// -- Style 19: extruded text figure. --

CTagA3::CTagA3()
{
    m_settings.m_fillColor = 0x007F7F;
    m_settings.m_shadowColor = 0x007F7F;
}

void CTagA3::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    double s = 0.0;
    CTTBlock* pCopy =
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, TRUE, FALSE).release();
    if (!pCopy)
        return;
    CDraw* pFigure = Tag3Figure(pCopy);
    if (!pFigure)
        return;
    // Coloured first: the faces are built in colour 4, as a copy of the
    // figure builds them again.
    CSettings rec;
    pFigure->GetSettings(&rec);
    TagPlainSolid(rec);
    rec.m_fillColor = rec.m_lineColor = Colour(1);
    rec.m_shadowColor = Colour(4);
    TagSetWidth(rec, 0);
    pFigure->ApplySettings(rec, 0, TRUE);
    const CExtrusionParams params(3000 * s, -3000 * s, 1.0, 4, 3);
    pFigure->BuildExtrusion(&params);
    pFigure->SetParent(this);
    pFigure->RecalcBounds(0, 0, TRUE);
    CRect r;
    pFigure->GetRect(&r);
    r.NormalizeRect();
    AddPiece(pFigure, r.TopLeft(), r.TopLeft());
}

void CTagA3::ApplyColours() { Rebuild(); }

void CTagA3::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
                  COLORREF color, INT_PTR flag)
{
    const std::vector<CDraw*> pieces = Pieces();
    if (pieces.size() != 1 || !pDC) {
        CTag::Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
        return;
    }
    CPoint o;
    GetDirectChildOffset(&o, pieces[0]);
    pieces[0]->Draw(x + o.x, y + o.y, pDC, zoom, xOrigin, yOrigin, clip, 0x20, 0, 0);
    pieces[0]->Draw(x + o.x, y + o.y, pDC, zoom, xOrigin, yOrigin, clip, 1, 0, 0);
}

// -- Styles 20 and 21: textures. --

CTagB::CTagB() { m_settings.m_shadowColor = 0xA57D4B; }
CTagB1::CTagB1() { m_settings.m_shadowColor = 0x000000; }

void CTagB::ResetTextureReportForTest() { s_tag3TextureReported = false; }

CString CTagB::TexturePath(int style, int paramA)
{
    int minA = 0, maxA = 0, minB = 0, maxB = 0;
    GetParamRanges(style, minA, maxA, minB, maxB);
    if (paramA < minA || paramA > maxA)
        return CString();
    CString name;
    name.Format("%02d.JPG", paramA);
    // Looked up in the installed content folder only: never relative to the
    // current directory, which the file dialogs change.
    CString path;
    if (!AppState().ResolveResourcePath(path, "TAGS", name, kResIllustrations, kFindCachedOnly))
        return CString();
    return path;
}

void CTagB::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                          int radius)
{
    double s = 0.0;
    std::unique_ptr<CTTBlock> copy(
        StartBuild(pSource, charSet, face, paramA, paramB, shape, radius, s, FALSE, TRUE, FALSE));
    if (!copy)
        return;
    CRect r;
    copy->GetRect(&r);
    r.NormalizeRect();
    const int w = std::max(1, r.Width()), h = std::max(1, r.Height());
    CDraw* pText = copy->Clone();

    auto* pPicture = new CForeBmp;
    const CString path = TexturePath(GetStyleIndex(), m_nParamA);
    if (path.IsEmpty() || !pPicture->LoadFromFile(w, h, path, 0)) {
        // Without its texture the letters would show nothing: plain grey,
        // and the user told once which file is missing.
        if (!s_tag3TextureReported) {
            s_tag3TextureReported = true;
            CString name;
            name.Format("%02d.JPG", m_nParamA);
            CString text;
            text.Format(CString::FromUtf8("La texture « %s » des tags est introuvable ou illisible.\n"
                                          "Les lettres sont remplies de gris."),
                        (LPCTSTR)name);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        }
        struct_LEAD_Bitmap grey;
        if (L_CreateBitmap(&grey, 16, 16, 24, ORDER_BGR, nullptr, 0, TOP_LEFT) == SUCCESS) {
            L_FillBitmap(&grey, 0x808080);
            pPicture->LoadFromBitmap(16, 16, grey);
            L_FreeBitmap(&grey);
        }
    }
    Tag3FramePicture(pPicture, w, h);
    CRect pr;
    pPicture->GetRect(&pr);
    const CPoint at(r.left - pr.left, r.top - pr.top);
    AddPiece(pPicture, at, at);
    pText->SetParent(this);
    AddPiece(pText);
    SetComplexType(kComplexMaskedPicture);
    if (m_nParamB != 0) {
        const double d = ExtrusionDepth(s);
        const CExtrusionParams params(d, -d, 1.0, 4, 3);
        pText->BuildExtrusion(&params);
    }
}

void CTagB::ApplyColours() { CComplexDraw::ApplySettings(m_settings, 15, TRUE); }

void CTagB::RecalcBounds(int dx, int dy, int mode)
{
    const std::vector<CDraw*> pieces = Pieces();
    if (pieces.size() != 2) {
        CTag::RecalcBounds(dx, dy, mode);
        return;
    }
    CDraw* pText = pieces.front();
    pText->RecalcBounds(dx, dy, 2);
    CRect rc;
    pText->GetRect(&rc);
    CPoint o;
    GetDirectChildOffset(&o, pText);
    rc.OffsetRect(o);
    m_rect = rc;
    if (mode != 2 && m_pParent)
        m_pParent->RecalcBounds(dx, dy, 0);
}

void CTagB1::BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                           int radius)
{
    CTagB::BuildOutlines(pSource, charSet, face, paramA, paramB, shape, radius);
    const double d = ExtrusionDepth(m_pText ? m_pText->m_dTypingSize : 0.0);
    const CExtrusionParams params(d, -d, 1.0, 4, 0);
    CComplexDraw::BuildExtrusion(&params);
    RecalcBounds(0, 0, 0);
}

void CTagB1::RecalcBounds(int dx, int dy, int mode)
{
    CTagB::RecalcBounds(dx, dy, 2);
    // The back face of the word art's extrusion lies (d, -d) from the
    // letters: up and to the right.
    if (GetChildCount() == 2 && m_pText) {
        const int d = int(std::min(std::fabs(ExtrusionDepth(m_pText->m_dTypingSize)), 1e8));
        m_rect.right += d;
        m_rect.top -= d;
    }
    if (mode != 2 && m_pParent)
        m_pParent->RecalcBounds(dx, dy, 0);
}
