// Feeds arbitrary bytes to the figure's record reader (one figure object,
// its parts and fill included). Any input must end in a complete read or
// the archive's exception: no crash, leak, read outside a part or huge
// allocation, and a figure read whole must flatten again, build its lines,
// fill and extrusion again from its points, answer its Bézier form and go
// through the reshaping commands.
// Seeds: tests/data/fuzz/figure
// Core
#include "figures/CFigure.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "tests/fuzz/FuzzGui.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_gui::StartOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    std::unique_ptr<CFigure> figure;
    try {
        CArchive ar(&file, CArchive::load);
        figure.reset(static_cast<CFigure*>(ar.ReadObject(RUNTIME_CLASS(CFigure))));
    } catch (CException&) {
        return 0;
    }
    if (!figure)
        return 0;
    figure->FlattenOutline();
    figure->RebuildParts();
    std::vector<POINT> bezier(size_t(3 * figure->GetBezierCount() + figure->GetPartCount()));
    if (!bezier.empty())
        figure->GetControlPoints(bezier.data());
    // Reshaping reads the point and part tables as the file left them.
    figure->SetFigureMode(1);
    figure->SelectAllPoints(0, 0, 1.0, 0, 0, nullptr);
    figure->FindPointAt(0, 0, 0, 0, 1.0, 0, 0);
    figure->PickInsertionPoint(0, 0, 0, 0, 1.0, 0, 0, nullptr);
    for (int op : {0, 5, 8, 9, 2, 3, 7, 6, 11, 1}) {
        figure->SelectAllPoints(0, 0, 1.0, 0, 0, nullptr);
        figure->ReshapeCommand(op, nullptr);
    }
    figure->EndReshape();
    return 0;
}
