#pragma once
// Dialogs and pictures for control tests: a modeless dialog that records
// the private messages its controls send it, what a window shows, and a
// plain blue kit bitmap.
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace pavo_test {

struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    double value; // what the test read behind lParam when it arrived
};

class MessageRecordingDialog : public CDialog {
public:
    // Records the given messages (answering 1); others go to the dialog.
    MessageRecordingDialog(UINT nIDTemplate, std::vector<UINT> recorded)
        : CDialog(nIDTemplate), m_recorded(std::move(recorded))
    {
    }

    // Creates the dialog modeless, shown and active.
    void Open()
    {
        Create(m_nIDTemplate);
        m_hWnd->show();
        QApplication::setActiveWindow(m_hWnd);
    }
    int Count(UINT message) const
    {
        return int(std::count_if(sent.begin(), sent.end(), [&](const SentMessage& s) { return s.message == message; }));
    }

    std::vector<SentMessage> sent;

protected:
    // What the message carries behind lParam, read while it is valid.
    virtual double ValueOf(UINT, LPARAM) const { return 0.0; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (std::find(m_recorded.begin(), m_recorded.end(), message) == m_recorded.end())
            return CDialog::WindowProc(message, wParam, lParam);
        sent.push_back({message, wParam, lParam, ValueOf(message, lParam)});
        return 1;
    }

private:
    std::vector<UINT> m_recorded;
};

// What a window shows now. With PAVO_TEST_PICTURES set to a folder and a
// name given, the picture is also saved there as <name>.png for a reviewer.
inline QImage Picture(CWnd& wnd, const char* name = nullptr)
{
    const QImage image = wnd.m_hWnd->grab().toImage();
    const char* folder = std::getenv("PAVO_TEST_PICTURES");
    if (name && folder && *folder && !image.isNull()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(QString(name) + ".png"));
    }
    return image;
}

// A blue picture of the given size, freed by its owner.
struct BluePicture {
    BluePicture(int w, int h)
    {
        L_CreateBitmap(&bitmap, w, h, 24);
        L_FillBitmap(&bitmap, RGB(0, 0, 255));
    }
    ~BluePicture() { L_FreeBitmap(&bitmap); }
    struct_LEAD_Bitmap bitmap;
};

} // namespace pavo_test
