#pragma once
// The geometry of a poster: a page or selection enlarged over a grid of
// printer sheets. The poster page is exactly the sheets' printable areas
// side by side; the area is fitted into it, across it when the two lie in
// different orientations.
struct PosterLayout {
    long long width = 0, height = 0; // the poster page, document units, before any turn
    bool across = false;             // the area's and the poster's orientations differ
    double scale = 1.0;
    long long offsetX = 0, offsetY = 0; // the area's corner on the (turned) poster page
};

// Sheet counts outside 1 to 50 are brought to the bound.
int ClampPosterCount(int count);
// printW, printH: one sheet's printable area in 1/100 mm; W, H: the area in
// document units.
PosterLayout ComputePosterLayout(double areaWidth, double areaHeight, int printW, int printH, int across, int down);
