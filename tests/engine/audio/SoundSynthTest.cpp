#include "engine/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Every sound the game plays, and whether it runs until stopped.
const std::vector<std::pair<std::string, bool>> kGameSounds = {
    {"ButtonClick", false},  {"ButtonSwitch", false}, {"BeginRacer", false}, {"Draw", true},
    {"CarRun", true},        {"CarBrake", false},     {"Explosive", false},  {"BalloonPop", false},
    {"Cannon", false},       {"PersonDead", false},   {"Coin", false},       {"WinSound", false},
    {"RaceComplete", false},
};

const std::vector<SoundSynth::Sound>& AllSounds() {
    static const auto sounds = SoundSynth::SynthesiseAll();
    return sounds;
}

// How far sample `i` of the looped sound strays from the straight line through the two before
// it. A jump or a kink shows up as an error far larger than the sound's usual ones.
float PredictionError(const SoundBuffer& s, std::size_t i) {
    const std::size_t n = s.Frames();
    auto back = [&](std::size_t k) { return s[(i + n - k) % n]; };
    return std::abs(back(0) - 2.0f * back(1) + back(2));
}

double Rms(const SoundBuffer& s, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(end - begin));
}

// Runs without sound output time every sound by its declared length: it must be the rendered one.
TEST(SoundSynthTest, DeclaredLengthsAreTheRenderedOnes) {
    const auto infos = SoundSynth::Infos();
    ASSERT_EQ(infos.size(), AllSounds().size());
    for (size_t i = 0; i < infos.size(); ++i) {
        EXPECT_EQ(infos[i].name, AllSounds()[i].name);
        EXPECT_EQ(infos[i].loop, AllSounds()[i].loop) << infos[i].name;
        EXPECT_EQ(infos[i].frames, AllSounds()[i].samples.Frames()) << infos[i].name;
    }
}

TEST(SoundSynthTest, SynthesisesEverySoundTheGameNames) {
    std::vector<std::pair<std::string, bool>> made;
    for (const auto& sound : AllSounds())
        made.emplace_back(sound.name, sound.loop);
    EXPECT_EQ(made, kGameSounds);
    EXPECT_EQ(SoundSynth::Names().size(), kGameSounds.size());
    EXPECT_FALSE(SoundSynth::Synthesise("Kazoo").has_value());
}

TEST(SoundSynthTest, SoundsAreAudibleFiniteAndNeverClip) {
    for (const auto& sound : AllSounds()) {
        SCOPED_TRACE(sound.name);
        ASSERT_GT(sound.samples.Frames(), 0u);
        const auto& samples = sound.samples.Samples();
        EXPECT_TRUE(
            std::all_of(samples.begin(), samples.end(), [](float s) { return std::isfinite(s); }));
        EXPECT_LE(sound.samples.Peak(), 1.0f);
        EXPECT_GE(sound.samples.Peak(), 0.4f);  // normalised, not left near silence
    }
}

TEST(SoundSynthTest, OneShotsStartAndEndInSilence) {
    for (const auto& sound : AllSounds()) {
        if (sound.loop) continue;
        SCOPED_TRACE(sound.name);
        EXPECT_LT(std::abs(sound.samples[0]), 1e-3f);
        EXPECT_LT(std::abs(sound.samples[sound.samples.Frames() - 1]), 1e-3f);
    }
}

TEST(SoundSynthTest, LoopsRunOnFromTheirEndIntoTheirStartWithoutAJump) {
    for (const auto& sound : AllSounds()) {
        if (!sound.loop) continue;
        SCOPED_TRACE(sound.name);
        const SoundBuffer& s = sound.samples;
        const std::size_t n = s.Frames();
        std::vector<float> errors;
        for (std::size_t i = 2; i < n; ++i)
            errors.push_back(PredictionError(s, i));
        std::sort(errors.begin(), errors.end());
        const float rare = errors[errors.size() * 999 / 1000];
        EXPECT_LE(PredictionError(s, 0), rare);  // the first sample after the seam
        EXPECT_LE(PredictionError(s, 1), rare);

        // Nor a change of level across the seam.
        const std::size_t edge = kAudioSampleRate / 100;  // 10 ms
        const double ratio = Rms(s, n - edge, n) / Rms(s, 0, edge);
        EXPECT_GT(ratio, 1.0 / 1.5);
        EXPECT_LT(ratio, 1.5);
    }
}

}  // namespace
}  // namespace engine
