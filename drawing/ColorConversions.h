#pragma once
// Conversions between red-green-blue and hue-saturation-value, shared by the
// colour pickers and the picture effects. Hue in whole degrees (360 is 0),
// saturation, value and the channels in 0 to 255; conversions to integers
// truncate toward zero. No Qt here: the picture code uses these too.

// Any hue is first brought into 0 to 359, so every input gives r, g, b.
void HsvToRgb(int h, int s, int v, int* r, int* g, int* b);
void RgbToHsv(int* h, int* s, int* v, int r, int g, int b);
