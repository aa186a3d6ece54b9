// A particle emitter in a template: a preset tuned by the template's own fields.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/DataPrefab.h"
#include "engine/assets/RegisterEngineComponents.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::DataPrefab;
using engine::ParticleSettings;
using engine::ParticleSystem;

// Registers the engine's component types before a test parses a template, since the template names
// its component by the string "ParticleSystem". The log is cleared last, so the error checks below
// count just what the test itself caused.
class ParticleFieldsTest : public testing_support::EngineFixture {
protected:
    ParticleFieldsTest() {
        engine::RegisterEngineComponents();
        engine::Log::ClearHistory();
    }
    // Splices `fields` straight after the preset's value, so non-empty text must begin with a
    // comma; an empty string leaves the preset alone. The name "trail.json" is what the error test
    // later looks for in the log.
    ParticleSystem* Load(const std::string& fields) {
        auto prefab = DataPrefab::Parse(
            R"({"name": "trail", "components": [{"type": "ParticleSystem", "preset": "SmokeTrail")" +
                fields + "}]}",
            "trail.json");
        EXPECT_TRUE(prefab);
        // A failed parse is passed on as null, because a fatal ASSERT cannot be used in a function
        // that returns a value. Callers therefore assert on the pointer before using it.
        return prefab ? prefab->Instantiate(nullptr)->GetComponent<ParticleSystem>() : nullptr;
    }
};

TEST_F(ParticleFieldsTest, TemplateFieldsTuneThePreset) {
    ParticleSystem* p = Load(R"(, "startLifetime": [1.5, 2], "startSpeed": [0.1, 0.3],
        "startSize": [0.4, 0.6], "startRotation": [-10, 10], "angularVelocity": [-90, 90],
        "gravity": [0, 1.2], "drag": 0.25, "direction": [-1, 0.5], "startColor": "#ff0000",
        "simulationSpace": "Local", "sizeOverLifetime": [1.5, 0.25], "sprites": ["smoke_5"])");
    ASSERT_TRUE(p);
    const ParticleSettings& s = p->settings;
    EXPECT_FLOAT_EQ(s.startLifetime.min, 1.5f);
    EXPECT_FLOAT_EQ(s.startLifetime.max, 2.0f);
    EXPECT_FLOAT_EQ(s.startSpeed.max, 0.3f);
    EXPECT_FLOAT_EQ(s.startSize.min, 0.4f);
    EXPECT_FLOAT_EQ(s.startRotation.min, -10.0f);
    EXPECT_FLOAT_EQ(s.angularVelocity.max, 90.0f);
    EXPECT_EQ(s.gravity, (engine::Vec2{0, 1.2f}));
    EXPECT_FLOAT_EQ(s.drag, 0.25f);
    EXPECT_EQ(s.direction, (engine::Vec2{-1, 0.5f}));
    // One colour string gives a list of one with blending off. The size is asserted first because
    // the next lines index into the list.
    ASSERT_EQ(s.startColors.size(), 1u);
    EXPECT_FLOAT_EQ(s.startColors[0].r, 1.0f);
    EXPECT_FLOAT_EQ(s.startColors[0].g, 0.0f);
    EXPECT_FALSE(s.blendStartColors);
    EXPECT_EQ(s.simulationSpace, engine::SimulationSpace::Local);
    EXPECT_EQ(s.look, engine::ParticleLook::Sprite);
    // The pair [1.5, 0.25] is read as the size factor at the start and at the end of a particle's
    // life.
    EXPECT_FLOAT_EQ(s.sizeOverLifetime.Evaluate(0.0f), 1.5f);
    EXPECT_FLOAT_EQ(s.sizeOverLifetime.Evaluate(1.0f), 0.25f);
    for (const auto& line : engine::Log::History())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(ParticleFieldsTest, FieldsLeftOutKeepThePresetsValues) {
    ParticleSystem* p = Load("");
    ASSERT_TRUE(p);
    // Compared with a fresh preset instead of literals, so retuning the preset does not break this
    // test.
    ParticleSettings preset = ParticleSettings::SmokeTrail();
    EXPECT_FLOAT_EQ(p->settings.startLifetime.min, preset.startLifetime.min);
    EXPECT_EQ(p->settings.gravity, preset.gravity);
    EXPECT_EQ(p->settings.startColors.size(), preset.startColors.size());
    EXPECT_EQ(p->settings.simulationSpace, preset.simulationSpace);
}

TEST_F(ParticleFieldsTest, AnUnknownSimulationSpaceIsOneErrorAndKeepsThePresets) {
    ParticleSystem* p = Load(R"(, "simulationSpace": "Screen")");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->settings.simulationSpace, engine::SimulationSpace::World);
    int errors = 0;
    for (const auto& line : engine::Log::History()) {
        // Lines of other levels may appear freely; the one error has to name both the template and
        // the field.
        if (line.level != engine::LogLevel::Error) continue;
        ++errors;
        EXPECT_NE(line.text.find("trail.json"), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("simulationSpace"), std::string::npos) << line.text;
    }
    EXPECT_EQ(errors, 1);
}

}  // namespace
