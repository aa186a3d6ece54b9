/*
 * Installs the synthesised sounds twice on one manager, first without and then with their samples
 * wanted, and checks that the second call reaches a sound already played silently.
 */
#include "engine/audio/SynthesisedSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundSynth.h"

namespace engine {
namespace {

TEST(SynthesisedSoundsTest, ASoundPlayedBeforeItsSamplesWereWantedGetsThemOnItsNextPlay) {
    AudioManager audio(std::make_unique<NullAudioBackend>(), [] { return 0.0; });
    SynthesisedSounds::Install(audio, false);
    const SoundSynth::Info first = SoundSynth::Infos().front();
    ASSERT_TRUE(audio.HasSound(first.name));
    EXPECT_EQ(audio.Play(first.name), -1) << "known and timed, but silent";
    // Playing is judged by the declared length, so it holds even though Play returned -1.
    EXPECT_TRUE(audio.IsPlaying(first.name));
    audio.StopAll();

    SynthesisedSounds::Install(audio, true);
    EXPECT_GE(audio.Play(first.name), 0) << "the samples, rendered meanwhile, reach the device";
}

}  // namespace
}  // namespace engine
