#pragma once
// The user's picture display quality.
constexpr int kQualityHigh = 0;
constexpr int kQualityMedium = 1;  // display copies at 8 bits per pixel
constexpr int kQualityOutline = 2; // pictures shown as outline boxes

int PictureDisplayQuality();
