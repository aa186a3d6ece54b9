#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <numbers>

#include "engine/audio/AdsrEnvelope.h"
#include "engine/audio/NoiseSource.h"
#include "engine/audio/OnePoleFilter.h"
#include "engine/audio/Oscillator.h"
#include "engine/audio/StateVariableFilter.h"

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kOneShotPeakDb = -3.0;
// Loops run under everything else for seconds at a time, often two at once (two cars).
constexpr double kLoopPeakDb = -6.0;

// Sweeping filters and vibrato are updated once per this many frames (about 1 ms) rather than
// every frame: each update costs a tan() or a sin(), and the ear follows nothing that fast. 44100
// is a multiple of it, so loops of whole seconds see the same retuning points on every pass.
constexpr std::size_t kControlFrames = 45;

using Mode = OnePoleFilter::Mode;
using SvfMode = StateVariableFilter::Mode;

double Seconds(std::size_t frame) {
    constexpr double kSecondsPerFrame = 1.0 / kAudioSampleRate;
    return static_cast<double>(frame) * kSecondsPerFrame;
}

// Equal-tempered pitch of a MIDI note number (69 is A4, 440 Hz; 72 is C5).
double Hz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

// A slow control wave for a loop, 0 to 1 and back, starting at 0.
Oscillator Lfo() {
    return Oscillator(Waveform::Sine, 0.75);
}
double Unipolar(float wave) {
    return 0.5 + 0.5 * wave;
}

// ---- Building blocks --------------------------------------------------------------------------

// One oscillator through an envelope, gliding and wobbling in pitch as asked.
struct NoteSpec {
    Waveform waveform = Waveform::Sine;
    // Pitch at the start, in Hz.
    double frequency = 440.0;
    // Pitch at the very end, in Hz, reached along an exponential glide; 0 holds the pitch.
    double glideTo = 0.0;
    // Seconds the key is down; the note then sounds for the envelope's release.
    double held = 0.1;
    AdsrEnvelope envelope;
    // Pitch wobble: rate in Hz and relative depth (0.01 is 1 %).
    double vibratoHz = 5.5;
    double vibratoDepth = 0.0;
    // Square waves only.
    double pulseWidth = 0.5;
    // A low-pass (12 dB per octave) to take the buzz off bright waves, in Hz; 0 for none.
    double lowPassHz = 0.0;
};

SoundBuffer Note(const NoteSpec& note) {
    SoundBuffer out(note.envelope.Length(note.held));
    Oscillator oscillator(note.waveform);
    oscillator.SetPulseWidth(note.pulseWidth);
    StateVariableFilter soften(SvfMode::LowPass, note.lowPassHz);
    const double endHz = note.glideTo > 0.0 ? note.glideTo : note.frequency;
    const double glidePerFrame =
        std::pow(endHz / note.frequency, 1.0 / std::max<std::size_t>(out.Frames(), 1));
    double hz = note.frequency;
    double wobble = 1.0;
    for (std::size_t i = 0; i < out.Frames(); ++i, hz *= glidePerFrame) {
        const double t = Seconds(i);
        if (note.vibratoDepth > 0.0 && i % kControlFrames == 0) {
            wobble = 1.0 + note.vibratoDepth * std::sin(kTwoPi * note.vibratoHz * t);
        }
        float sample = oscillator.Next(hz * wobble);
        if (note.lowPassHz > 0.0) sample = soften.Process(sample);
        out[i] = sample * static_cast<float>(note.envelope.At(t, note.held));
    }
    return out;
}

// White noise through an envelope and filters; the low-pass can sweep to darken the sound.
struct NoiseSpec {
    // Seconds the key is down; the noise then sounds for the envelope's release.
    double held = 0.1;
    AdsrEnvelope envelope;
    // Low-pass cutoff at the start, in Hz.
    double lowPassHz = 8000.0;
    // Low-pass cutoff at the end, in Hz, along an exponential sweep; 0 holds it.
    double lowPassEndHz = 0.0;
    // Removes rumble below this, in Hz; 0 for none.
    double highPassHz = 0.0;
    // Each noise its own seed, so layered noises do not cancel or reinforce.
    std::uint32_t seed = 1;
};

SoundBuffer Noise(const NoiseSpec& recipe) {
    SoundBuffer out(recipe.envelope.Length(recipe.held));
    NoiseSource noise(recipe.seed);
    StateVariableFilter darken(SvfMode::LowPass, recipe.lowPassHz);
    OnePoleFilter thin(Mode::HighPass, recipe.highPassHz);
    const double endHz = recipe.lowPassEndHz > 0.0 ? recipe.lowPassEndHz : recipe.lowPassHz;
    const double length = std::max(out.Seconds(), 1e-3);
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = Seconds(i);
        if (i % kControlFrames == 0) {
            darken.Set(recipe.lowPassHz * std::pow(endHz / recipe.lowPassHz, t / length), 0.707);
        }
        float sample = darken.Process(noise.Next());
        if (recipe.highPassHz > 0.0) sample = thin.Process(sample);
        out[i] = sample * static_cast<float>(recipe.envelope.At(t, recipe.held));
    }
    return out;
}

// A stretch of raw noise to read from cyclically: a periodic source for loops.
SoundBuffer NoiseTable(double seconds, std::uint32_t seed) {
    SoundBuffer table(seconds);
    NoiseSource noise(seed);
    for (std::size_t i = 0; i < table.Frames(); ++i)
        table[i] = noise.Next();
    return table;
}

// Renders a loop from sources that repeat every `seconds`: control waves with a whole number of
// cycles, noise read from a table of that length. `sample(frame)` is called for every frame of
// the loop twice over, in order, and only the second pass is kept: by then every filter has
// settled into the repeating pattern, so the last sample leads into the first as smoothly as
// any two neighbours.
template <typename SampleAt>
SoundBuffer RenderLoop(double seconds, SampleAt sample) {
    SoundBuffer out(seconds);
    for (std::size_t i = 0; i < out.Frames(); ++i)
        sample(i);
    for (std::size_t i = 0; i < out.Frames(); ++i)
        out[i] = sample(i);
    return out;
}

// ---- Instruments ------------------------------------------------------------------------------

// A bright bell-like tone for jingles and the coin: a softened square for shine, a triangle for
// body, and a sine an octave up that only sounds on the strike.
SoundBuffer Chime(double hz, double held, double ring, double vibrato = 0.0) {
    const AdsrEnvelope shape{0.003, 0.12, 0.5, ring};
    SoundBuffer out = Note({.waveform = Waveform::Square,
                            .frequency = hz,
                            .held = held,
                            .envelope = shape,
                            .vibratoDepth = vibrato,
                            .lowPassHz = 3000.0});
    out.Scale(0.35f);
    out.Mix(Note({.waveform = Waveform::Triangle,
                  .frequency = hz,
                  .held = held,
                  .envelope = shape,
                  .vibratoDepth = vibrato}),
            0.0, 0.6f);
    out.Mix(Note({.frequency = 2.0 * hz, .held = 0.08, .envelope = AdsrEnvelope::Pluck(0.08)}), 0.0,
            0.2f);
    return out;
}

// A soft brass-like voice for the fanfare: a mellowed saw that swells in, thickened by a
// slightly detuned triangle.
SoundBuffer Brass(double hz, double held, double release, double vibrato = 0.0) {
    const AdsrEnvelope shape{0.025, 0.12, 0.75, release};
    SoundBuffer out = Note({.waveform = Waveform::Saw,
                            .frequency = hz,
                            .held = held,
                            .envelope = shape,
                            .vibratoHz = 5.0,
                            .vibratoDepth = vibrato,
                            .lowPassHz = 1800.0});
    out.Mix(Note({.waveform = Waveform::Triangle,
                  .frequency = hz * 1.003,
                  .held = held,
                  .envelope = shape,
                  .vibratoHz = 5.0,
                  .vibratoDepth = vibrato}),
            0.0, 0.6f);
    return out;
}

// A wooden mallet: a sine that dies quickly, with the bright fourth partial of a marimba bar
// on the strike.
SoundBuffer Marimba(double hz, double decay) {
    SoundBuffer out =
        Note({.frequency = hz, .held = decay, .envelope = AdsrEnvelope::Pluck(decay)});
    out.Mix(Note({.frequency = 4.0 * hz,
                  .held = 0.2 * decay,
                  .envelope = AdsrEnvelope::Pluck(0.2 * decay, 0.001)}),
            0.0, 0.25f);
    out.Mix(Note({.waveform = Waveform::Triangle,
                  .frequency = hz,
                  .held = 0.5 * decay,
                  .envelope = AdsrEnvelope::Pluck(0.5 * decay)}),
            0.0, 0.3f);
    return out;
}

// One tick of a switch: a short falling triangle with a glint an octave up.
SoundBuffer Tick(double hz) {
    SoundBuffer out = Note({.waveform = Waveform::Triangle,
                            .frequency = hz,
                            .glideTo = 0.8 * hz,
                            .held = 0.03,
                            .envelope = AdsrEnvelope::Pluck(0.03, 0.001),
                            .lowPassHz = 6000.0});
    out.Mix(
        Note(
            {.frequency = 2.0 * hz, .held = 0.012, .envelope = AdsrEnvelope::Pluck(0.012, 0.0005)}),
        0.0, 0.35f);
    return out;
}

// ---- The game's sounds ------------------------------------------------------------------------

// A soft pop: a sine dropping more than an octave within a few milliseconds, with a breath of
// noise on the front.
SoundBuffer ButtonClick() {
    SoundBuffer out = Note({.frequency = 1300.0,
                            .glideTo = 500.0,
                            .held = 0.04,
                            .envelope = AdsrEnvelope::Pluck(0.04, 0.001)});
    out.Mix(Noise({.held = 0.01,
                   .envelope = AdsrEnvelope::Pluck(0.01, 0.0005),
                   .lowPassHz = 4000.0,
                   .highPassHz = 1000.0,
                   .seed = 11}),
            0.0, 0.3f);
    return out;
}

// Two quick ticks a fifth apart: the switch leaving one position and snapping into the other.
SoundBuffer ButtonSwitch() {
    SoundBuffer out = Tick(Hz(81));  // A5
    out.Mix(Tick(Hz(88)), 0.06);     // E6
    return out;
}

// Ready, steady, go: a quick rising C major arpeggio that lands on a held high C.
SoundBuffer BeginRacer() {
    SoundBuffer out;
    const int run[] = {67, 72, 76, 79};  // G4 C5 E5 G5
    for (int k = 0; k < 4; ++k)
        out.Mix(Chime(Hz(run[k]), 0.07, 0.08), 0.08 * k);
    out.Mix(Chime(Hz(84), 0.28, 0.2, 0.004), 0.34);        // C6, held
    out.Mix(Chime(Hz(76), 0.28, 0.2, 0.004), 0.34, 0.4f);  // E5 under it
    return out;
}

// A crayon scribbling: grainy band-limited noise that brightens and swells with each stroke of
// the hand.
SoundBuffer Draw() {
    constexpr double kLoopSeconds = 2.0;
    constexpr double kStrokesPerSecond = 4.0;  // 8 strokes: a whole number per loop
    constexpr double kDriftHz = 0.5;           // one slow swell per loop
    const SoundBuffer grit = NoiseTable(kLoopSeconds, 21);
    const SoundBuffer grain = NoiseTable(kLoopSeconds, 22);
    StateVariableFilter paper(SvfMode::BandPass, 2500.0, 0.9);
    OnePoleFilter noRumble(Mode::HighPass, 500.0);
    OnePoleFilter waxy(Mode::LowPass, 6000.0);
    OnePoleFilter grainRate(Mode::LowPass, 40.0);
    Oscillator strokes = Lfo();
    Oscillator drift = Lfo();
    return RenderLoop(kLoopSeconds, [&](std::size_t i) {
        const double stroke = Unipolar(strokes.Next(kStrokesPerSecond));
        if (i % kControlFrames == 0) paper.Set(1800.0 + 1600.0 * stroke, 0.9);
        // Uneven pressure of wax on paper: a slowly wandering gain.
        const double texture = std::max(0.0, 1.0 + 12.0 * grainRate.Process(grain[i]));
        const double swell = Unipolar(drift.Next(kDriftHz));
        const double level = (0.3 + 0.7 * stroke) * (0.85 + 0.15 * swell) * texture;
        return static_cast<float>(waxy.Process(noRumble.Process(paper.Process(grit[i]))) * level);
    });
}

// A toy car's motor: a buzzy low hum with a putter and a slow wobble in pitch, kept dark so it
// can run under everything else.
SoundBuffer CarRun() {
    constexpr double kLoopSeconds = 1.0;
    // Whole numbers of cycles per loop for every periodic part, so the loop closes on itself.
    constexpr double kHz = 82.0;
    constexpr double kPutterHz = 16.0;
    constexpr double kWobbleHz = 3.0;
    Oscillator buzz(Waveform::Saw);
    Oscillator sub(Waveform::Square);
    Oscillator whine(Waveform::Square);
    whine.SetPulseWidth(0.3);
    OnePoleFilter warm(Mode::LowPass, 900.0);
    OnePoleFilter warmer(Mode::LowPass, 1400.0);
    OnePoleFilter noDc(Mode::HighPass, 35.0);
    Oscillator wobble(Waveform::Sine);
    Oscillator putter(Waveform::Sine);
    return RenderLoop(kLoopSeconds, [&](std::size_t) {
        const double hz = kHz * (1.0 + 0.012 * wobble.Next(kWobbleHz));
        double sample =
            0.55 * buzz.Next(hz) + 0.35 * sub.Next(hz / 2.0) + 0.12 * whine.Next(2.0 * hz);
        sample *= 0.78 + 0.22 * putter.Next(kPutterHz);
        return noDc.Process(warmer.Process(warm.Process(static_cast<float>(sample))));
    });
}

// Tyres squealing to a halt: a warbling high tone sliding down, over the scrub of rubber.
SoundBuffer CarBrake() {
    const AdsrEnvelope shape{0.02, 0.12, 0.7, 0.16};
    SoundBuffer out = Note({.waveform = Waveform::Triangle,
                            .frequency = 1550.0,
                            .glideTo = 1100.0,
                            .held = 0.32,
                            .envelope = shape,
                            .vibratoHz = 23.0,
                            .vibratoDepth = 0.022,
                            .lowPassHz = 5000.0});
    out.Mix(Note({.frequency = 3100.0,
                  .glideTo = 2200.0,
                  .held = 0.32,
                  .envelope = shape,
                  .vibratoHz = 23.0,
                  .vibratoDepth = 0.022}),
            0.0, 0.15f);
    out.Mix(Noise({.held = 0.32,
                   .envelope = shape,
                   .lowPassHz = 4000.0,
                   .highPassHz = 1200.0,
                   .seed = 31}),
            0.0, 0.3f);
    return out;
}

// A cartoon boom: a low thump under a burst of noise that darkens as it dies away, with a crack
// on the front.
SoundBuffer Explosive() {
    SoundBuffer out = Noise({.held = 1.1,
                             .envelope = {0.004, 1.0, 0.0, 0.1},
                             .lowPassHz = 3000.0,
                             .lowPassEndHz = 120.0,
                             .seed = 41});
    out.Mix(Note({.frequency = 130.0,
                  .glideTo = 38.0,
                  .held = 0.5,
                  .envelope = AdsrEnvelope::Pluck(0.5, 0.003)}),
            0.0, 1.1f);
    out.Mix(Noise({.held = 0.06,
                   .envelope = AdsrEnvelope::Pluck(0.06, 0.001),
                   .lowPassHz = 9000.0,
                   .highPassHz = 2500.0,
                   .seed = 42}),
            0.0, 0.35f);
    out.Saturate(1.6f);
    return out;
}

// A rubbery pop: a sharp snap of bright noise with a hollow "pok" under it.
SoundBuffer BalloonPop() {
    SoundBuffer out = Noise({.held = 0.05,
                             .envelope = AdsrEnvelope::Pluck(0.05, 0.0005),
                             .lowPassHz = 7000.0,
                             .lowPassEndHz = 2000.0,
                             .highPassHz = 600.0,
                             .seed = 61});
    out.Mix(Note({.frequency = 600.0,
                  .glideTo = 250.0,
                  .held = 0.05,
                  .envelope = AdsrEnvelope::Pluck(0.05, 0.001)}),
            0.0, 0.6f);
    out.Mix(Noise({.held = 0.12,
                   .envelope = AdsrEnvelope::Pluck(0.12, 0.004),
                   .lowPassHz = 900.0,
                   .seed = 62}),
            0.01, 0.25f);
    return out;
}

// A deep thump with a smoky hiss trailing after it.
SoundBuffer Cannon() {
    SoundBuffer out = Note({.frequency = 100.0,
                            .glideTo = 34.0,
                            .held = 0.4,
                            .envelope = AdsrEnvelope::Pluck(0.4, 0.002)});
    out.Mix(Note({.waveform = Waveform::Triangle,
                  .frequency = 200.0,
                  .glideTo = 70.0,
                  .held = 0.12,
                  .envelope = AdsrEnvelope::Pluck(0.12, 0.001)}),
            0.0, 0.35f);
    out.Mix(Noise({.held = 0.85,
                   .envelope = {0.005, 0.8, 0.0, 0.1},
                   .lowPassHz = 1800.0,
                   .lowPassEndHz = 250.0,
                   .seed = 51}),
            0.01, 0.8f);
    out.Saturate(1.3f);
    return out;
}

// A comic "oof": a buzzy voice dropping in pitch through a vowel that closes from "o" to "u",
// with a falling cartoon blip over it.
SoundBuffer PersonDead() {
    const AdsrEnvelope shape{0.015, 0.1, 0.8, 0.16};
    constexpr double kHeld = 0.3;
    SoundBuffer out(shape.Length(kHeld));
    Oscillator voice(Waveform::Saw);
    StateVariableFilter vowel(SvfMode::BandPass, 750.0, 4.0);
    OnePoleFilter chest(Mode::LowPass, 900.0);
    OnePoleFilter throat(Mode::LowPass, 2500.0);
    Oscillator shake(Waveform::Sine);
    const double length = out.Seconds();
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = Seconds(i);
        const double x = t / length;
        const double hz = 300.0 * std::pow(120.0 / 300.0, x) * (1.0 + 0.02 * shake.Next(8.0));
        if (i % kControlFrames == 0) vowel.Set(750.0 * std::pow(380.0 / 750.0, x), 4.0);
        const float source = throat.Process(voice.Next(hz));
        const float sung = 0.8f * vowel.Process(source) + 0.5f * chest.Process(source);
        out[i] = sung * static_cast<float>(shape.At(t, kHeld));
    }
    out.Mix(Note({.frequency = 620.0, .glideTo = 200.0, .held = 0.2, .envelope = shape}), 0.0,
            0.25f);
    return out;
}

// The classic pickup: a short B, then a ringing E a fourth above.
SoundBuffer Coin() {
    SoundBuffer out = Chime(Hz(83), 0.06, 0.03);  // B5
    out.Mix(Chime(Hz(88), 0.08, 0.35), 0.065);    // E6
    return out;
}

// A cheerful fanfare: a rising C major arpeggio, then the full chord held and let ring, with a
// sparkle on top as it lands.
SoundBuffer WinSound() {
    SoundBuffer out;
    const int run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int k = 0; k < 4; ++k)
        out.Mix(Brass(Hz(run[k]), 0.09, 0.06), 0.11 * k);
    for (int note : run)
        out.Mix(Brass(Hz(note), 0.55, 0.4, 0.005), 0.5, 0.5f);
    out.Mix(Chime(Hz(96), 0.05, 0.4), 0.5, 0.3f);  // C7
    return out;
}

// A flourish: a marimba run up the G major scale, then a bright strummed chord that shimmers out.
SoundBuffer RaceComplete() {
    SoundBuffer out;
    const int scale[] = {67, 69, 71, 72, 74, 76, 78, 79};  // G4 .. G5
    for (int k = 0; k < 8; ++k)
        out.Mix(Marimba(Hz(scale[k]), 0.18), 0.045 * k);
    const int chord[] = {79, 83, 86, 91};  // G5 B5 D6 G6
    for (int k = 0; k < 4; ++k)
        out.Mix(Chime(Hz(chord[k]), 0.25, 0.55, 0.006), 0.38 + 0.02 * k, 0.45f);
    return out;
}

struct Recipe {
    const char* name;
    bool loop;
    // The rendered length, known without rendering so that runs with no sound output (and the
    // game's timing of a sound before its samples exist) skip the synthesis. A test renders
    // every recipe and holds it to this number.
    std::size_t frames;
    SoundBuffer (*make)();
};

constexpr Recipe kRecipes[] = {
    {"ButtonClick", false, 2205, ButtonClick},
    {"ButtonSwitch", false, 4410, ButtonSwitch},
    {"BeginRacer", false, 36162, BeginRacer},
    {"Draw", true, 88200, Draw},
    {"CarRun", true, 44100, CarRun},
    {"CarBrake", false, 21168, CarBrake},
    {"Explosive", false, 52920, Explosive},
    {"BalloonPop", false, 6174, BalloonPop},
    {"Cannon", false, 42336, Cannon},
    {"PersonDead", false, 20286, PersonDead},
    {"Coin", false, 21830, Coin},
    {"WinSound", false, 63945, WinSound},
    {"RaceComplete", false, 54684, RaceComplete},
};

SoundSynth::Sound Make(const Recipe& recipe) {
    SoundSynth::Sound sound{recipe.name, recipe.loop, recipe.make()};
    if (recipe.loop) {
        // A fade would put a dip at every repeat; loops are rendered to close on themselves.
        sound.samples.NormalisePeak(kLoopPeakDb);
    } else {
        sound.samples.FadeEdges(0.002, 0.01);
        sound.samples.NormalisePeak(kOneShotPeakDb);
    }
    return sound;
}

}  // namespace

std::vector<std::string> SoundSynth::Names() {
    std::vector<std::string> names;
    for (const Recipe& recipe : kRecipes)
        names.emplace_back(recipe.name);
    return names;
}

std::vector<SoundSynth::Info> SoundSynth::Infos() {
    std::vector<Info> infos;
    for (const Recipe& recipe : kRecipes)
        infos.push_back(Info{recipe.name, recipe.loop, recipe.frames});
    return infos;
}

std::optional<SoundSynth::Sound> SoundSynth::Synthesise(std::string_view name) {
    for (const Recipe& recipe : kRecipes) {
        if (name == recipe.name) return Make(recipe);
    }
    return std::nullopt;
}

std::vector<SoundSynth::Sound> SoundSynth::SynthesiseAll() {
    // Every recipe is a pure function of its constants, so they run side by side and start-up
    // waits for the longest one rather than for all of them in turn. The default launch policy
    // falls back to running a recipe on this thread when no thread can be started.
    std::vector<std::future<Sound>> pending;
    for (const Recipe& recipe : kRecipes)
        pending.push_back(std::async(Make, std::cref(recipe)));
    std::vector<Sound> sounds;
    for (auto& sound : pending)
        sounds.push_back(sound.get());
    return sounds;
}

}  // namespace engine
