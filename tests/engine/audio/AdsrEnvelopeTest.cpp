/*
 * Checks an attack, decay, sustain and release envelope against a table of times and hold lengths,
 * then checks its total length.
 */
#include "engine/audio/AdsrEnvelope.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AdsrEnvelopeTest, RisesFallsToSustainAndReleasesToSilence) {
    const AdsrEnvelope envelope{.attack = 0.01, .decay = 0.1, .sustain = 0.5, .release = 0.2};
    struct Case {
        double t, held, level;
    };
    // The release values fit a squared fall: 0.1 s into the 0.2 s release, half the time is left,
    // giving 0.5 x 0.5 x 0.5 = 0.125.
    const Case cases[] = {
        {-0.1, 1.0, 0.0},                                            // before the note
        {0.0, 1.0, 0.0},       {0.005, 1.0, 0.5}, {0.01, 1.0, 1.0},  // attack
        {0.11, 1.0, 0.5},      {0.8, 1.0, 0.5},                      // decayed, sustained
        {1.1, 1.0, 0.125},     {1.2, 1.0, 0.0},   {5.0, 1.0, 0.0},   // released
        {0.105, 0.005, 0.125},  // let go mid-attack: releases from the level reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " held=" << c.held);
        EXPECT_NEAR(envelope.At(c.t, c.held), c.level, 1e-9);
    }
    EXPECT_DOUBLE_EQ(envelope.Length(1.0), 1.2);
}

}  // namespace
}  // namespace engine
