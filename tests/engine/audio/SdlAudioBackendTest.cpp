#include "engine/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The device opened (or was found missing): either leaves one line in the log.
int DeviceAnswers() {
    int n = 0;
    for (const LogLine& line : Log::History()) {
        if (line.text.rfind("Audio: device open", 0) == 0 ||
            line.text.rfind("Audio: no sound device", 0) == 0) {
            ++n;
        }
    }
    return n;
}

// SDL's dummy audio driver: a device that plays into nothing, on any machine.
class SdlAudioBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    SdlAudioBackendTest() { Log::ClearHistory(); }

    std::vector<int16_t> samples_ = std::vector<int16_t>(441, 1000);
    PcmView pcm_ = PcmView::Int16(samples_);
};

TEST_F(SdlAudioBackendTest, OpensAtOnceUnlessToldToWait) {
    {
        SdlAudioBackend device;
        EXPECT_TRUE(device.Open());
        EXPECT_EQ(DeviceAnswers(), 1);
    }
    Log::ClearHistory();
    SdlAudioBackend later(false);
    EXPECT_TRUE(later.Open());
    later.SetMasterVolume(0.5f);
    later.Stop("click");
    later.StopAll();
    EXPECT_EQ(DeviceAnswers(), 0) << "nothing has needed the device yet";
    later.OpenNow();
    EXPECT_EQ(DeviceAnswers(), 1);
    later.OpenNow();
    EXPECT_EQ(DeviceAnswers(), 1) << "asked once";
    EXPECT_TRUE(later.LoadSound("click", pcm_));
    EXPECT_GE(later.Play("click", false), 0);
}

TEST_F(SdlAudioBackendTest, AWaitingDeviceOpensForTheFirstSound) {
    struct Case {
        const char* name;
        bool play;
    };
    for (const Case c : {Case{"loaded", false}, Case{"played", true}}) {
        SCOPED_TRACE(c.name);
        Log::ClearHistory();
        SdlAudioBackend device(false);
        device.Open();
        if (c.play) {
            device.Play("unknown", false);
        } else {
            EXPECT_TRUE(device.LoadSound("click", pcm_));
        }
        EXPECT_EQ(DeviceAnswers(), 1);
    }
}

TEST_F(SdlAudioBackendTest, ADeviceNeverWantedIsNeverOpened) {
    SdlAudioBackend device(false);
    device.OpenNow();
    EXPECT_EQ(DeviceAnswers(), 0);
}

}  // namespace
}  // namespace engine
