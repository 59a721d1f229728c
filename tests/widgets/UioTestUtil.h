#pragma once
// Shared pieces of the controls library's tests: a dialog that records the
// integer edits' notifications, pictures of windows, metafile files.
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/CGdiObject.h"
#include "platform/win/CDialog.h"
#include "tests/common/RecordingDialog.h"
#include "widgets/UioResourceIds.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QWidget>
#include <QtEndian>

namespace uio_test {

// Records the integer edits' notifications (WM_INTEDIT_CHANGED).
class RecordingDialog : public pavo_test::MessageRecordingDialog {
public:
    explicit RecordingDialog(UINT nIDTemplate) : MessageRecordingDialog(nIDTemplate, {WM_INTEDIT_CHANGED}) {}
    int Changes() const { return Count(WM_INTEDIT_CHANGED); }
};

using pavo_test::Picture;

// A metafile of a red square over its whole 100 by 100 window.
inline QByteArray RedMetafile()
{
    CMetaFileDC dc;
    dc.Create();
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetWindowOrg(0, 0);
    CBrush red(RGB(255, 0, 0));
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.SelectObject(&pen);
    dc.Rectangle(0, 0, 100, 100);
    HMETAFILE hmf = dc.Close();
    QByteArray bits(int(GetMetaFileBitsEx(hmf, 0, nullptr)), '\0');
    GetMetaFileBitsEx(hmf, UINT(bits.size()), bits.data());
    DeleteMetaFile(hmf);
    return bits;
}

// The 22-byte placeable header before a metafile of 100 by 100 units.
inline QByteArray Placeable(const QByteArray& bits)
{
    QByteArray head(22, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, head.data() + at); };
    qToLittleEndian<quint32>(0x9AC6CDD7, head.data());
    put16(10, 100); // right
    put16(12, 100); // bottom
    put16(14, 1440);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<quint16>(head.constData() + i);
    put16(20, sum);
    return head + bits;
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

} // namespace uio_test
