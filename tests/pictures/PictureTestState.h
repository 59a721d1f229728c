#pragma once
// The application state of picture tests: the legacy-record flag and the
// picture display quality and record format as a test sets them.
#include "tests/text/TestAppState.h"

namespace picture_test {

class PictureState : public text_test::TestState {
public:
    PictureState() : TestState(AppState()) {}
    int GetLegacyRecordFlag() const override { return legacyRecords; }
    std::optional<ModelSettings> GetSettings() const override
    {
        auto settings = TestState::GetSettings();
        settings->displayQuality = displayQuality;
        settings->compressImg = compressImg;
        return settings;
    }

    // The program folder's placeholder picture, when a test gives one.
    int ResolveResourcePath(CString& path, LPCTSTR sub, LPCTSTR name, int kind, int mode) override
    {
        if (placeholder.IsEmpty() || CString(name) != "notfound.jpg")
            return TestState::ResolveResourcePath(path, sub, name, kind, mode);
        path = placeholder;
        return 1;
    }

    int legacyRecords = 0;
    int displayQuality = 0;
    int compressImg = 0;
    CString placeholder;
};

} // namespace picture_test
