#pragma once
// CMetaFileDC: a device context that records what is drawn on it as a
// Windows metafile in memory (16-bit coordinates, the mapping records the
// caller sets, pens, brushes and fonts as objects; figures as polygons,
// polylines, rectangles and ellipses; text; pictures as stretched DIBs).
// Close hands the recording out as a metafile handle.
#include "platform/gdi/CDC.h"
#include "platform/gdi/Metafile.h"

#include <memory>

class WmfRecorder;

constexpr int MM_TEXT = 1;
constexpr int MM_ANISOTROPIC = 8;

class CMetaFileDC : public CDC {
public:
    CMetaFileDC();
    ~CMetaFileDC() override;

    // A memory metafile (no file name is supported).
    BOOL Create(LPCTSTR fileName = nullptr);
    // Ends the recording; the caller deletes the handle (DeleteMetaFile).
    HMETAFILE Close();

    int SetMapMode(int mode);
    CSize SetWindowExt(int cx, int cy);
    CPoint SetWindowOrg(int x, int y);

protected:
    // Text goes in as EXTTEXTOUT records in the selected font, so that the
    // programs that read the file can still edit it.
    bool RecordTextLine(int x, int y, UINT align, const QString& text, const RECT* rect, UINT options,
                        const std::vector<int>& advances) override;

private:
    std::unique_ptr<WmfRecorder> m_recorder;
};
