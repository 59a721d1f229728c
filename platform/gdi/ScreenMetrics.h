#pragma once
// What the screen's device context tells of its resolution.

// Pixels per 1/100 mm of the primary screen (its logical resolution); 96
// dots per inch without a screen.
double ScreenPixelsPerHundredthMm();
