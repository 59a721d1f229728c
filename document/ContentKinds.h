#pragma once
// The kinds of content files and the modes of their look-up, as pages and
// page objects name them when they ask the application for a content path
// (CAppState::ResolveResourcePath; the application's ContentLocator answers).
// Resource kinds
constexpr int kResLogoThumbs = 0;
constexpr int kResTemplates = 1;
constexpr int kResTemplateThumbs = 2;
constexpr int kResPaperDescriptions = 3;
constexpr int kResPaper = 4;
constexpr int kResSamples = 5;
constexpr int kResIllustrations = 6;
constexpr int kResPhotos = 7;
constexpr int kResClipArt = 8;
constexpr int kResProgramFolder = 9;
constexpr int kResPictureBrowser = 10; // "pavoshow" beside the program, when installed
constexpr int kResUnused = 11;
constexpr int kResVodeviseTool = 12;
constexpr int kResIllustrationPreviews = 13;
constexpr int kResPaperOne = 14;
constexpr int kResourceKindCount = 15;

// Modes of the look-ups
constexpr int kFindCachedOnly = 0; // only the cached volume root
constexpr int kFindOnce = 1;       // search the volumes once
constexpr int kFindAndAsk = 2;     // search, ask for the volume, report a missing file
constexpr int kFindRelative = 3;   // as kFindOnce; gives the relative path when papers are not installed
