/*
 * Lists the scanners SANE reports and keeps the name of the one picked. A listing opens and closes
 * a SANE session of its own and copies the strings out in between. The chooser builds one label
 * per source in the same order, so the position of the chosen label leads back to the device name,
 * which is held in one static string shared by the whole program.
 */
#include "platform/imaging/LeadScan.h"

#include "platform/imaging/SaneLibrary.h"

#include "LateLibraries.h"

#include "platform/afx/CString.h"
#include "platform/afx/StringTable.h"

#include <QInputDialog>
#include <QStringList>

namespace {

QString& Selected()
{
    static QString selected;
    return selected;
}

QString ScanText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text.ToQString();
}

} // namespace

const SaneApi* SaneLibrary(bool tell)
{
    static LateLibrary library(PAVO_LIBRARY_SANE, AFX_IDS_LATE_SCAN);
    return library.Table<SaneApi>([](LateLibrary& lib, SaneApi& api) { return PAVO_SANE_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true; },
                                  tell);
}

std::vector<ScanSource> L_GetScanSources()
{
    std::vector<ScanSource> sources;
    SANE_Int version = 0;
    // Asked to grey the scanning commands too: no library is no scanner.
    if (!SaneLibrary(false) || Sane().sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        return sources;
    const SANE_Device** devices = nullptr;
    if (Sane().sane_get_devices(&devices, SANE_FALSE) == SANE_STATUS_GOOD && devices) {
        for (int i = 0; devices[i]; ++i) {
            const SANE_Device* d = devices[i];
            sources.push_back({QString::fromUtf8(d->name),
                               QStringLiteral("%1 %2").arg(QString::fromUtf8(d->vendor), QString::fromUtf8(d->model))});
        }
    }
    // Comes after the strings are copied, as SANE's device list does not outlive the session.
    // sane_exit also closes open handles, so sources must not be listed while a scan is running.
    Sane().sane_exit();
    return sources;
}

BOOL L_SelectScanSource(HWND parent)
{
    if (!SaneLibrary())
        return FALSE;
    const std::vector<ScanSource> sources = L_GetScanSources();
    QStringList items;
    int current = 0;
    for (const ScanSource& s : sources) {
        if (s.name == Selected())
            current = int(items.size());
        // The device name keeps the labels of two identical models apart, so the search by text
        // finds the right one.
        items << QStringLiteral("%1 (%2)").arg(s.description, s.name);
    }
    if (items.isEmpty())
        items << ScanText(AFX_IDS_SCAN_SOURCE_NONE);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, ScanText(AFX_IDS_SCAN_SOURCE_TITLE),
                                                 ScanText(AFX_IDS_SCAN_SOURCE_LABEL), items, current, false, &ok);
    const qsizetype index = items.indexOf(chosen);
    // The placeholder shown for no scanner is found at index 0 too, so an empty list is refused
    // before sources is indexed.
    if (!ok || sources.empty() || index < 0)
        return FALSE;
    Selected() = sources[size_t(index)].name;
    return TRUE;
}

BOOL L_IsScanAvailable() { return L_GetScanSources().empty() ? FALSE : TRUE; }

QString L_GetSelectedScanSource() { return Selected(); }
void L_SetSelectedScanSource(const QString& name) { Selected() = name; }
