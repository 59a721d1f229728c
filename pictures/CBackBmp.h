#pragma once
// CBackBmp: the picture under a page's objects, owned by the page: either
// the sheet's paper picture or any picture chosen as the page's background.
// It always covers the page (or one label) exactly, is never hit, carries no
// transformation and follows the page's orientation by whole quarter turns
// of its pixels, which its picture data replays on every rebuild.
#include "pictures/CTvxBmp.h"

// DECLARE_SERIAL gives operator>>, which raises the archive's bad-class
// error for an object of any other class.
class CBackBmp : public CTvxBmp {
    DECLARE_SERIAL(CBackBmp)
public:
    CBackBmp();

    // The picture record, then the paper-picture flag and the turn state.
    void Serialize(CArchive& ar) override;
    // Never found by a click.
    int HitTestSelect(int, int, CDraw**, POINT*, BOOL, POINT*, CDC*, double, int, int) override { return FALSE; }
    // None when no picture is loaded.
    CDraw* Clone() override;
    // The bottom layer of an exported page: the picture as wide as the page.
    BOOL ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                    CStringArray* pFiles, int options, BOOL bSmooth) override;
    BOOL IsBackground() const override { return TRUE; }

    // Loads the picture file sized to width x height (document units) and
    // turned to the page's turn state (twice the turned flag plus the
    // portrait flag). FALSE when the file does not load; the frame stays.
    virtual BOOL LoadBackground(int width, int height, const CString& path, int turnState, BOOL bNotPaper);
    // Fits a loaded picture to a new page size and turn state.
    void FitToPage(int width, int height, int turnState);
    int GetTurnState() const { return m_nTurnState; }
    // The transparency mode of the picture (0 none, 1 colour key, 2 alpha).
    int Transparency() const { return m_dib.m_nTransparency; }
    // The file the picture was loaded from.
    CString FileName() const { return m_dib.m_strFileName; }

    // 0 for the sheet's paper picture, 1 for any other picture; the page
    // fits the latter to one label and repeats it on each one.
    BOOL m_bFitToLabel = TRUE;

private:
    void SetCornersFromBase();
    // Turns freshly loaded pixels to a page of that size in the turn state.
    void TurnToPage(int width, int height);

    int m_nTurnState = 0;
};

