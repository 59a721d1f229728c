#pragma once
// The questions the picture commands ask before they push their one task:
// how a replacing picture is sized (2153), how two pictures mix (595), how a
// metafile comes in (1602), a lower resolution (1567) and how a picture and
// a shape fit for masking (584). Nothing changes before the caller's task.
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <memory>

class CBitmapCtrl;
class CTvxBmp;

class CDlgAskResizeBmp : public CDialog {
public:
    enum { IDC_NO_RESIZE = 2204, IDC_INSIDE = 2201, IDC_LARGEST = 2202, IDC_EXACT = 2203, IDC_REDUCE = 2661 };
    enum { kNoResize = 0, kInside = 1, kLargest = 2, kExact = 3 };
    explicit CDlgAskResizeBmp(CWnd* pParent = nullptr) : CDialog(IDD_ASK_RESIZE_PICTURE, pParent) {}

    int m_nSizing = kInside;
    int m_nReduceResolution = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CDlgCombiDIB : public CDialog {
public:
    enum { IDC_REPEAT = 1705, IDC_STRETCH = 1706, IDC_SWAP = 1707, IDC_PREVIEW = 1708 };
    explicit CDlgCombiDIB(CWnd* pParent = nullptr);
    ~CDlgCombiDIB() override;

    // Copies of both pictures' display bitmaps; a merge-field picture (its
    // internal name begins with 0xB5) is always the second of the mix.
    void InitFromPictures(CTvxBmp* pFirst, CTvxBmp* pSecond);

    int m_nMode = 0; // 0 the background repeated, 1 stretched
    int m_bSwap = 0;
    bool m_bFixedOrder = false;
    // The preview as last drawn (for tests).
    const struct_LEAD_Bitmap& GetPreview() const { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSwap();
    afx_msg void OnMode();
    void DrawPreview();

    struct_LEAD_Bitmap m_first, m_second, m_preview;
    std::unique_ptr<CBitmapCtrl> m_pPreviewCtrl;

    DECLARE_MESSAGE_MAP()
};

class CDlgEmf : public CDialog {
public:
    enum { IDC_CONVERT = 1849, IDC_BLACK_AND_WHITE = 1847 };
    explicit CDlgEmf(CWnd* pParent = nullptr) : CDialog(IDD_METAFILE_IMPORT, pParent) {}

    int m_bConvert = 0;
    int m_bBlackAndWhite = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnConvert();

    DECLARE_MESSAGE_MAP()
};

class CDlgImageDPI : public CDialog {
public:
    enum { IDC_WANTED = 506, IDC_CURRENT = 1741, IDC_INTERPOLATION = 1742 };
    static constexpr int kProposed = 150;
    explicit CDlgImageDPI(CWnd* pParent = nullptr) : CDialog(IDD_PICTURE_DPI, pParent) {}

    // The picture's effective resolution; the wanted one at most 150.
    void InitFromPicture(CTvxBmp* pPicture);
    double GetRatio() const { return m_nCurrent > 0 ? double(m_nWanted) / m_nCurrent : 1.0; }

    int m_nWanted = kProposed;
    int m_nCurrent = 0;
    int m_bInterpolation = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CDlgMasque : public CDialog {
public:
    enum { IDC_KEEP = 1609, IDC_MASK_TO_PICTURE = 1610, IDC_PICTURE_TO_MASK = 1611, IDC_INVERT = 1704 };
    explicit CDlgMasque(CWnd* pParent = nullptr) : CDialog(IDD_MASK, pParent) {}

    int m_nFitting = 0; // 0 sizes kept, 1 the mask fitted to the picture, 2 the picture to the mask
    int m_bInvert = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
