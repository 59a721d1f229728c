// The merge printing's floor as a program of its own, for its peak memory:
// a bare Qt program printing the same labels as the benchmark's floor, then
// writing its resident memory's high-water mark in MB.
// Usage: floor_mergeprint RECORDS OUTPUT
#include "bench/FloorLabels.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QGuiApplication app(argc, argv);
    merge_print::FloorLabels(std::atoi(argv[1])).Print(QString::fromLocal8Bit(argv[2]));
    const double peak = merge_print::HighWaterMegabytes();
    std::printf("%.1f\n", peak);
    return peak > 0 ? 0 : 1;
}
