#pragma once
// The application state of picture tests: the legacy-record flag and the
// picture display quality as a test sets them.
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
        return settings;
    }

    int legacyRecords = 0;
    int displayQuality = 0;
};

} // namespace picture_test
