#include "engine/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <numbers>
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

// What the device played, left channel.
class Output {
public:
    void Add(const std::int16_t* samples, int frames, int channels, int rate) {
        std::lock_guard lock(mutex_);
        rate_ = rate;
        for (int f = 0; f < frames; ++f)
            left_.push_back(samples[static_cast<size_t>(f) * channels]);
        grew_.notify_all();
    }
    // Waits until `count` samples were played; false after 10 s.
    bool WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        return grew_.wait_for(lock, std::chrono::seconds(10),
                              [&] { return left_.size() >= count; });
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return left_.size();
    }
    std::vector<std::int16_t> samples() const {
        std::lock_guard lock(mutex_);
        return left_;
    }
    int rate() const {
        std::lock_guard lock(mutex_);
        return rate_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable grew_;
    std::vector<std::int16_t> left_;
    int rate_ = 0;
};

// A looping sound that is stopped ends with a short smooth fade: no step in what the device
// plays (a step is the click), silence about 25 ms after the fade began.
TEST_F(SdlAudioBackendTest, AStoppedLoopFadesOutSmoothlyInAboutTwentyFiveMilliseconds) {
    Output output;
    {
        SdlAudioBackend backend;
        if (!backend.Open()) GTEST_SKIP() << "SDL's dummy sound device cannot be opened here";
        backend.ListenToOutput([&](const std::int16_t* samples, int frames, int channels,
                                   int rate) { output.Add(samples, frames, channels, rate); });
        // A steady level, so that any step in the gain shows as a jump (an engine's hum, which
        // is what stops at a win, has its loudest moments everywhere).
        const std::vector<float> level(kAudioSampleRate, 0.5f);
        ASSERT_TRUE(backend.LoadSound("Hum", PcmView::Float(level)));
        ASSERT_GE(backend.Play("Hum", true), 0);
        ASSERT_TRUE(output.WaitFor(kAudioSampleRate / 5));
        const size_t stopAt = output.size();
        backend.Stop("Hum");
        ASSERT_TRUE(output.WaitFor(stopAt + kAudioSampleRate / 2));
        backend.ListenToOutput({});

        const std::vector<std::int16_t> played = output.samples();
        const int rate = output.rate();
        ASSERT_GT(rate, 0);
        // The steady level just before the stop.
        const int full = played[stopAt - 1];
        ASSERT_GT(full, 12000) << "the sound was not playing";
        // Where the fade begins (within a couple of device buffers of the stop) and where it
        // reaches silence.
        size_t begins = stopAt;
        while (begins < played.size() && std::abs(played[begins] - full) <= 2)
            ++begins;
        size_t silent = begins;
        while (silent < played.size() && played[silent] != 0)
            ++silent;
        ASSERT_LT(silent, played.size()) << "the sound never ended";
        EXPECT_LT(begins - stopAt, static_cast<size_t>(rate / 10));
        const double fadeMs = 1000.0 * static_cast<double>(silent - begins) / rate;
        EXPECT_GT(fadeMs, 15.0);
        EXPECT_LT(fadeMs, 35.0);
        // No step bigger than a few times the smooth fade's own steepest.
        const double steepest = full * std::numbers::pi / 2 / (0.025 * rate);
        int largest = 0;
        for (size_t i = stopAt; i < played.size(); ++i)
            largest = std::max(largest, std::abs(played[i] - played[i - 1]));
        EXPECT_LE(largest, 3 * steepest) << "a step of " << largest << " in " << full;
        for (size_t i = silent; i < played.size(); ++i)
            ASSERT_EQ(played[i], 0) << "sound again " << i - silent << " samples after the end";
    }
}

}  // namespace
}  // namespace engine
