/*
 * Drives an AudioManager on a silent backend with a clock set by hand, and checks what it records,
 * what it reports as playing and what it hands to the backend. A test sets `now`, calls the
 * manager and asks again later, so a sound ends by its length and the injected time without any
 * real waiting. Plays and stops are read from the manager's own history, while warnings and errors
 * come from the shared log, which the fixture empties first.
 */
#include "engine/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Entry = std::tuple<double, std::string, std::string>;

// Flattens the history into tuples, so that one comparison covers times, order and the number of
// entries.
std::vector<Entry> Entries(const AudioManager& audio) {
    std::vector<Entry> entries;
    for (const auto& e : audio.History())
        entries.emplace_back(e.t, e.op, e.name);
    return entries;
}

// Matches by substring; callers put the quotes into `word` when they mean a sound's exact name.
int WarningsNaming(const std::string& word) {
    int count = 0;
    for (const LogLine& line : Log::History()) {
        if (line.level == LogLevel::Warning && line.text.find(word) != std::string::npos) ++count;
    }
    return count;
}

// A manager on the silent backend with a 0.5 s one-shot "Coin" and a 1 s looping "CarRun".
class AudioManagerTest : public testing::Test {
protected:
    AudioManagerTest() {
        Log::ClearHistory();
        audio.LoadSound("Coin", PcmView::Float(coin));
        audio.LoadSound("CarRun", PcmView::Float(hum), true);
    }

    // The manager's clock reads this through a lambda, so assigning to it moves time for the
    // sounds already playing.
    double now = 0.0;
    // Half a second of frames. The sample vectors are declared before `audio` and so are destroyed
    // after it.
    std::vector<float> coin = std::vector<float>(kAudioSampleRate / 2, 0.1f);
    std::vector<float> hum = std::vector<float>(kAudioSampleRate, 0.1f);
    std::unique_ptr<NullAudioBackend> owned = std::make_unique<NullAudioBackend>();
    // Taken before `owned` is moved into the manager below. Members initialise in declaration
    // order, so declaring this after `audio` would leave it null.
    NullAudioBackend* backend = owned.get();
    AudioManager audio{std::move(owned), [this] { return now; }};
};

TEST_F(AudioManagerTest, RecordsPlaysAndStopsInOrderAtTheInjectedTime) {
    now = 1.0;
    EXPECT_GE(audio.Play("CarRun"), 0);
    now = 1.25;
    EXPECT_GE(audio.Play("Coin"), 0);
    now = 2.0;
    audio.Stop("CarRun");

    EXPECT_EQ(Entries(audio),
              (std::vector<Entry>{
                  {1.0, "play", "CarRun"}, {1.25, "play", "Coin"}, {2.0, "stop", "CarRun"}}));
}

TEST_F(AudioManagerTest, RecordsAStopOnlyWhenTheSoundIsPlaying) {
    audio.Stop("Coin");  // never played
    audio.Play("Coin");
    now = 0.6;  // the 0.5 s coin has ended
    audio.Stop("Coin");
    audio.Play("Coin");
    // The second play began at 0.6 and would last until 1.1, so there is still something to stop.
    now = 0.8;
    audio.Stop("Coin");  // stops it
    audio.Stop("Coin");  // nothing left to stop

    EXPECT_EQ(
        Entries(audio),
        (std::vector<Entry>{{0.0, "play", "Coin"}, {0.6, "play", "Coin"}, {0.8, "stop", "Coin"}}));
}

TEST_F(AudioManagerTest, PlayLoopsWhatWasLoadedAsALoopUnlessToldOtherwise) {
    struct Case {
        const char* name;
        bool overrideLoop;
        bool loop;
        bool playingAfterTenSeconds;
    };
    // Without the override, `loop` is unused and the flag given at loading decides.
    const Case cases[] = {
        {"CarRun", false, false, true},
        {"Coin", false, false, false},
        {"CarRun", true, false, false},
        {"Coin", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.overrideLoop ? (c.loop ? " loop" : " once") : ""));
        // A loop left over from an earlier case would keep its name playing: the first case's
        // CarRun would spoil the third, which expects it to end.
        audio.StopAll();
        if (c.overrideLoop) {
            audio.Play(c.name, c.loop);
        } else {
            audio.Play(c.name);
        }
        EXPECT_TRUE(audio.IsPlaying(c.name));
        // Longer than both sounds, so whatever still plays must be looping.
        now += 10.0;
        EXPECT_EQ(audio.IsPlaying(c.name), c.playingAfterTenSeconds);
    }
}

TEST_F(AudioManagerTest, StopAllRecordsEachPlayingSoundOnceInTheOrderTheyStarted) {
    audio.Play("CarRun");
    audio.Play("Coin");
    audio.Play("CarRun");
    now = 0.1;
    audio.StopAll();

    // CarRun was started twice but gets a single stop entry, placed by its first start, ahead of
    // Coin.
    EXPECT_EQ(Entries(audio), (std::vector<Entry>{{0.0, "play", "CarRun"},
                                                  {0.0, "play", "Coin"},
                                                  {0.0, "play", "CarRun"},
                                                  {0.1, "stop", "CarRun"},
                                                  {0.1, "stop", "Coin"}}));
    EXPECT_FALSE(audio.IsPlaying("CarRun"));
    EXPECT_FALSE(audio.IsPlaying("Coin"));
}

TEST_F(AudioManagerTest, UnknownSoundWarnsOnceAndPlaysNothing) {
    EXPECT_EQ(audio.Play("Trumpet"), -1);
    // A second play, a stop and the queries below must not add another warning, and refused plays
    // leave no history.
    EXPECT_EQ(audio.Play("Trumpet", true), -1);
    audio.Stop("Trumpet");

    EXPECT_FALSE(audio.HasSound("Trumpet"));
    EXPECT_FALSE(audio.IsPlaying("Trumpet"));
    EXPECT_EQ(WarningsNaming("\"Trumpet\""), 1);
    EXPECT_TRUE(audio.History().empty());
}

TEST_F(AudioManagerTest, MasterVolumeIsClampedAndReachesTheBackend) {
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f},
        {0.0f, 0.0f},   {1.0f, 1.0f},  {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (auto [given, kept] : cases) {
        SCOPED_TRACE(given);
        audio.SetMasterVolume(given);
        EXPECT_EQ(audio.masterVolume(), kept);
        EXPECT_EQ(backend->masterVolume(), kept);
    }

    // NaN cannot be clamped into the range, so the previous volume has to stay. Setting 0.5 first
    // tells that apart from a reset to 0 or 1.
    audio.SetMasterVolume(0.5f);
    audio.SetMasterVolume(std::nanf(""));
    EXPECT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_EQ(WarningsNaming("NaN"), 1);
}

TEST_F(AudioManagerTest, RejectsEmptySamplesWithAnErrorNamingTheSound) {
    EXPECT_FALSE(audio.LoadSound("Silence", PcmView::Float({})));
    EXPECT_FALSE(audio.HasSound("Silence"));
    ASSERT_FALSE(Log::History().empty());
    EXPECT_EQ(Log::History().back().level, LogLevel::Error);
    EXPECT_NE(Log::History().back().text.find("\"Silence\""), std::string::npos);
    EXPECT_TRUE(audio.HasSound("Coin"));
}

TEST_F(AudioManagerTest, DeclaredSoundIsTimedAtOnceAndAsksForItsSamplesOnceOnFirstPlay) {
    int asked = 0;
    // Hands over the half-second coin for a sound declared as 2 s, so the timing below shows which
    // length counts.
    audio.SetSampleSource([&](AudioManager& manager, const std::string& name) {
        ++asked;
        return manager.LoadSound(name, PcmView::Float(coin), false);
    });
    audio.DeclareSound("Fanfare", 2.0, false);
    EXPECT_TRUE(audio.HasSound("Fanfare"));
    EXPECT_EQ(asked, 0);

    now = 1.0;
    audio.Play("Fanfare");
    audio.Play("Fanfare");
    EXPECT_EQ(asked, 1);
    // The declared length holds, whatever the samples handed over.
    now = 2.9;
    EXPECT_TRUE(audio.IsPlaying("Fanfare"));
    // Started at 1.0 and declared as 2 s, the sound ends at 3.0; by the coin's own length it would
    // have ended at 1.5.
    now = 3.1;
    EXPECT_FALSE(audio.IsPlaying("Fanfare"));
}

// No sample source is set here. The sound is declared as a loop, so it still plays 59 s after its
// start.
TEST_F(AudioManagerTest, DeclaredSoundWithoutSamplesStillPlaysSilentlyOnTime) {
    audio.DeclareSound("Draw", 1.0, true);
    now = 1.0;
    audio.Play("Draw");
    now = 60.0;
    EXPECT_TRUE(audio.IsPlaying("Draw"));
    audio.Stop("Draw");
    EXPECT_EQ(Entries(audio), (std::vector<Entry>{{1.0, "play", "Draw"}, {60.0, "stop", "Draw"}}));
}

// Kept out of the fixture, whose own manager would already be the instance.
TEST(AudioManagerInstanceTest, IsTheManagerThatExists) {
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    {
        AudioManager audio(std::make_unique<NullAudioBackend>(), [] { return 0.0; });
        EXPECT_EQ(AudioManager::Instance(), &audio);
    }
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
}  // namespace engine
