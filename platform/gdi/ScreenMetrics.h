#pragma once
// What the screen's device context tells of its resolution.

// Pixels per 1/100 mm of the primary screen (its logical resolution); 96
// dots per inch without a screen.
double ScreenPixelsPerHundredthMm();

// The screen's vertical logical dots per inch (LOGPIXELSY), rounded; 96 without a screen.
int ScreenLogPixelsY();
