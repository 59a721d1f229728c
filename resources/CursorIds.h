#pragma once
// The program's cursors by resource number (LoadProgramCursor, ShowAppCursor);
// platform/win/CursorImages.cpp draws each number.
#include "platform/afx/AfxTypes.h"

constexpr UINT kCursorHorzGuide = 27, kCursorVertGuide = 28; // a new guide from a ruler
constexpr UINT kCursorMove = 227, kCursorCentre = 233;
constexpr UINT kCursorZoom = 238;
constexpr UINT kCursorPipette = 574;                           // the eyedropper
constexpr UINT kCursorOffPicture = 570; // a picking dialog's pointer away from its picture
constexpr UINT kCursorMovePage = 576, kCursorCopyPage = 577; // dragging a page tab
constexpr UINT kCursorCrossGrid = 612;                        // panning; inserting a table
constexpr UINT kCursorGraphicText = 255, kCursorTextFrame = 605; // the text modes
constexpr UINT kCursorFrameLink = 323, kCursorTextDrag = 326;    // linking frames, dragging text
