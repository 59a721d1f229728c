#pragma once
// The arithmetic the label-grid dialogs share. Lengths in document units.

// The most labels that fit from the origin; 1 when the step is 0 or not
// even one label fits.
int GridMaxCount(int page, int origin, int size, int step);
// The origin that centres count labels, the gaps kept; a count of 0 counts
// as many as fit from the sheet's edge.
int CentredGridOrigin(int page, int size, int step, int count);
// A length shown in a unit (factor: shown units per 1/100 mm) taken back
// to document units, to a whole 0.1 mm.
int GridLengthFromShown(double shown, double factor);
