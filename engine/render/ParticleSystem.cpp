/*
 * Runs a particle emitter from its settings and draws the live particles as textured quads. Each
 * Update hands one clock step to Simulate, which turns rates, distance moved and bursts into a
 * whole number of births, has Spawn add them, then moves the particles and removes the expired
 * ones. Play and Stop switch emission, while particles already born live on unless cleared. Draw
 * chooses the world or canvas view, and DrawWorld runs a pass per picture through shared scratch
 * buffers. Spawn stores positions in world or emitter space by settings.simulationSpace, and
 * DrawPass reads that same setting to place them.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Image.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.2831853f;

// Eases from 0 at edge0 to 1 at edge1 with no slope at either end. The edges must differ, since
// their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// White pictures whose alpha is the shape, tinted per particle. Edges fade over about a pixel
// of the picture so they stay smooth when drawn near their own size.
std::shared_ptr<const Image> MakeImage(int w, int h,
                                       float (*alphaAt)(float u, float v, int w, int h)) {
    auto image = std::make_shared<Image>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres so the shape is symmetric: with w = 64, u runs from -0.984 to
            // 0.984.
            float u = (x + 0.5f) / w * 2.0f - 1.0f, v = (y + 0.5f) / h * 2.0f - 1.0f;
            image->SetPixel(x, y, Color{1, 1, 1, alphaAt(u, v, w, h)});
        }
    }
    return image;
}

// The first call builds all four pictures, whichever look is asked for. They are static, so the
// returned reference stays valid and each look keeps the same Image object from frame to frame.
const Image& LookImage(ParticleLook look) {
    static const auto soft = MakeImage(64, 64, [](float u, float v, int, int) {
        float r = std::sqrt(u * u + v * v);
        float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        return a * a * (3.0f - 2.0f * a);
    });
    static const auto disc = MakeImage(64, 64, [](float u, float v, int w, int) {
        float r = std::sqrt(u * u + v * v);
        // u spans 2 across the picture, so one pixel of 64 is 0.03125 and the rim fades between r
        // = 0.9375 and r = 1.
        float pixel = 2.0f / w;
        return 1.0f - Smooth(1.0f - 2.0f * pixel, 1.0f, r);
    });
    static const auto paper = MakeImage(32, 20, [](float u, float v, int w, int h) {
        float px = 2.0f / w, py = 2.0f / h;
        return (1.0f - Smooth(1.0f - 2 * px, 1.0f, std::abs(u))) *
               (1.0f - Smooth(1.0f - 2 * py, 1.0f, std::abs(v)));
    });
    static const auto spark = MakeImage(64, 16, [](float u, float v, int, int) {
        float r = std::sqrt(u * u + v * v * 1.0f);
        float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        // The root keeps the streak bright almost to its tips: at r = 0.75 alpha is still 0.5,
        // where the soft disc has about 0.16.
        return std::sqrt(a);
    });
    switch (look) {
        case ParticleLook::Disc:
            return *disc;
        case ParticleLook::Paper:
            return *paper;
        case ParticleLook::Spark:
            return *spark;
        default:
            return *soft;
    }
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A range with equal ends draws nothing from the generator, so fixed settings do not advance the
// shared random sequence.
float Pick(Random& random, FloatRange range) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

}  // namespace

void ParticleSystem::OnEnable() {
    // Forgets the old position so that a move made while disabled does not release a trail of
    // distance particles at once.
    hasLastPosition_ = false;
    // autoPlayed_ limits this to the first enable; enabling again does not restart an effect that
    // has finished or was stopped.
    if (settings.playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void ParticleSystem::Update() {
    Clock& clock = Engine::Get().clock();
    Simulate(settings.useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

void ParticleSystem::Play() {
    // While emitting, a repeated call leaves the cycle, carries and fired bursts alone. After a
    // stop or a finished cycle it starts from zero, and particles still alive are kept.
    if (!emitting_) {
        cycleTime_ = 0.0f;
        emitCarry_ = 0.0f;
        distanceCarry_ = 0.0f;
        burstsFired_.assign(settings.bursts.size(), 0);
        hasLastPosition_ = false;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(StopBehavior behavior) {
    emitting_ = false;
    playing_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

bool ParticleSystem::IsAlive() const {
    // True from Play() on, even before the first birth, and until the last particle has expired
    // after emission ends.
    return emitting_ || !particles_.empty();
}

Vec2 ParticleSystem::EmitterPosition() const {
    return transform().position();
}

bool ParticleSystem::InCanvas() const {
    const Transform* parent = transform().parent();
    // Looks at the direct parent only, not at ancestors further up.
    return parent && parent->gameObject().GetComponent<RectTransform>() != nullptr;
}

RenderSpace ParticleSystem::space() const {
    return InCanvas() ? RenderSpace::InCanvas : RenderSpace::World;
}

bool ParticleSystem::CanvasView(const RenderContext& ctx, CameraView& out) const {
    constexpr float kCanvasPixelsPerUnit = 100.0f;
    const float k = kCanvasPixelsPerUnit * std::fabs(transform().lossyScale().x);
    // A panel scaled to almost nothing would make the divisions by k below blow up; false makes
    // Draw skip the frame.
    if (k < 1e-3f) return false;
    // The emitter (canvas px, y up) stays where the UI put it; distances from it scale by k.
    const Vec2 e = EmitterPosition();
    const Vec2 half{Letterbox::kCanvasWidth * 0.5f, Letterbox::kCanvasHeight * 0.5f};
    out = ctx.view;
    out.orthographicSize = half.y / k;
    // Solves for the centre that maps the emitter onto its own canvas pixel. With k = 100 and the
    // emitter 200 px right of the middle, the centre lies 2 units left of it, and 2 units are
    // drawn as 200 px.
    out.center = {e.x - (e.x - half.x) / k, e.y - (e.y - half.y) / k};
    return true;
}

void ParticleSystem::Spawn(int count) {
    const ParticleSettings& s = settings;
    // Cuts the request to the free room: with 290 of 300 alive, a burst of 70 adds 10. The rest is
    // lost, not postponed, and a negative count ends at the next line.
    count = std::min(count, s.maxParticles - particleCount());
    if (count <= 0) return;
    Random& random = Engine::Get().random();
    const Transform& t = transform();
    const bool world = s.simulationSpace == SimulationSpace::World;
    const Vec2 axis = s.direction.LengthSquared() > 0 ? s.direction.Normalized() : Vec2{0, 1};
    for (int k = 0; k < count; ++k) {
        Vec2 offset{}, dir = axis;
        switch (s.shape) {
            case EmitterShape::Point:
                break;
            case EmitterShape::Circle: {
                float a = random.Range(0.0f, kTwoPi);
                dir = {std::cos(a), std::sin(a)};
                // The root spreads births evenly over the disc's area. Without it half of them
                // would fall within half the radius, which holds just a quarter of the area.
                offset = dir * (s.radius * std::sqrt(random.Value()));
                break;
            }
            case EmitterShape::Cone: {
                dir = axis.Rotated(random.Range(-s.angle, s.angle));
                Vec2 across{-axis.y, axis.x};
                // Births lie on a line across the axis, up to `radius` to each side, and the place
                // does not depend on the angle drawn above.
                offset = across * random.Range(-s.radius, s.radius);
                break;
            }
            case EmitterShape::Box:
                offset = {random.Range(-0.5f, 0.5f) * s.boxSize.x,
                          random.Range(-0.5f, 0.5f) * s.boxSize.y};
                break;
        }
        Particle p;
        // The floor keeps age / lifetime in DrawPass from dividing by zero.
        p.lifetime = std::max(Pick(random, s.startLifetime), 1e-3f);
        const float speed = Pick(random, s.startSpeed);
        // World particles are converted once, here, and then no longer follow the emitter. Local
        // ones keep the raw offset and are converted at each draw.
        p.position = !world       ? offset
                     : InCanvas() ? t.position() + t.TransformDirection(offset)
                                  : t.TransformPoint(offset);
        p.velocity = (world ? t.TransformDirection(dir) : dir) * speed;
        p.size = Pick(random, s.startSize);
        p.rotation = Pick(random, s.startRotation);
        p.angularVelocity = Pick(random, s.angularVelocity);
        p.flutterFrequency = Pick(random, s.flutterFrequency);
        p.flutterPhase = random.Range(0.0f, kTwoPi);
        if (s.startColors.empty()) {
            p.color = Color::White();
        } else if (s.blendStartColors && s.startColors.size() >= 2) {
            p.color = Color::Lerp(s.startColors[0], s.startColors[1], random.Value());
        } else {
            p.color = s.startColors[random.Range(0, static_cast<int>(s.startColors.size()))];
        }
        if (s.look == ParticleLook::Sprite && !s.sprites.empty()) {
            p.sprite = random.Range(0, static_cast<int>(s.sprites.size()));
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const ParticleSettings& s = settings;
    if (emitting_) {
        cycleTime_ += dt;
        // The carry holds fractions of a particle between steps: at 24 per second a 0.1 s step
        // makes 2.4, so two are born and 0.4 waits. Without it low rates at high frame rates would
        // emit nothing.
        emitCarry_ += s.rateOverTime * dt;
        // On a panel the emitter only moves with the UI's tweens, not through the world.
        if (s.rateOverDistance > 0.0f && Engine::TryGet() && !InCanvas()) {
            Vec2 here = EmitterPosition();
            // The first step after a start or enable just records the position, as there is no
            // distance to measure yet.
            if (hasLastPosition_)
                distanceCarry_ += Vec2::Distance(here, lastEmitterPosition_) * s.rateOverDistance;
            lastEmitterPosition_ = here;
            hasLastPosition_ = true;
        }
        int due = static_cast<int>(emitCarry_) + static_cast<int>(distanceCarry_);
        emitCarry_ -= std::floor(emitCarry_);
        distanceCarry_ -= std::floor(distanceCarry_);
        // The burst list may change while playing: existing counters are kept and new bursts start
        // unfired.
        burstsFired_.resize(s.bursts.size(), 0);
        for (size_t b = 0; b < s.bursts.size(); ++b) {
            const ParticleBurst& burst = s.bursts[b];
            // A long step catches up on every repeat it passed: three cycles 0.1 s apart all fire
            // in a first step of 0.25 s. A cycle count below 1 is treated as 1.
            while (burstsFired_[b] < std::max(burst.cycles, 1)) {
                float at = burst.time + burstsFired_[b] * burst.interval;
                if (at > cycleTime_) break;
                due += burst.count;
                ++burstsFired_[b];
            }
        }
        Spawn(due);
        if (cycleTime_ >= s.duration) {
            if (s.looping && s.duration > 0.0f) {
                // Keeps the overshoot so the rhythm does not drift: 1.03 s of a 1 s cycle becomes
                // 0.03. Bursts due in that remainder fire on the next step. The duration test
                // above keeps zero out of fmod.
                cycleTime_ = std::fmod(cycleTime_, s.duration);
                std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
            } else {
                emitting_ = false;
                playing_ = false;
            }
        }
    }
    // Without the floor a long step would reverse the motion: drag 1.6 over 1 s gives -0.6.
    const float keep = std::max(0.0f, 1.0f - s.drag * dt);
    // Particles born in this step are moved and aged by the full dt as well.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += s.gravity * dt;
        p.velocity *= keep;
        p.flutterPhase += p.flutterFrequency * kTwoPi * dt;
        p.position += p.velocity * dt;
        // Sways at half the flip rate. It shifts the position directly, so drag does not damp it
        // and it never builds up in the velocity.
        if (s.flutterSway != 0.0f)
            p.position.x += std::sin(p.flutterPhase * 0.5f) * s.flutterSway * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    if (InCanvas()) {
        // The canvas view goes into a copy, leaving the caller's view as it was.
        RenderContext local = ctx;
        if (!CanvasView(ctx, local.view)) return;
        return DrawWorld(local);
    }
    DrawWorld(ctx);
}

void ParticleSystem::DrawWorld(RenderContext& ctx) {
    const ParticleSettings& s = settings;
    if (s.look != ParticleLook::Sprite) {
        DrawPass(ctx, ctx.ImageTexture(LookImage(s.look)), Sprite{}, -1);
        return;
    }
    // One pass per picture, so each is one batch.
    for (int k = 0; k < static_cast<int>(s.sprites.size()); ++k) {
        Sprite sprite = ctx.sprites.Find(s.sprites[k]);
        // The biggest birth size among this picture's particles sets the texture's pixel size; the
        // size curve is not counted. It stays zero when no particle uses the picture, and the pass
        // is skipped.
        float largest = 0.0f;
        for (const Particle& p : particles_) {
            if (p.sprite == k) largest = std::max(largest, p.size);
        }
        if (largest <= 0.0f) continue;
        DrawPass(ctx, ctx.SpriteTexture(sprite, largest * ctx.outputPixelsPerUnit()), sprite, k);
    }
}

void ParticleSystem::DrawPass(RenderContext& ctx, TextureId texture, const Sprite& sprite,
                              int spriteIndex) {
    const ParticleSettings& s = settings;
    const Transform& t = transform();
    const bool world = s.simulationSpace == SimulationSpace::World;
    const bool canvas = InCanvas();
    const bool flips = s.look == ParticleLook::Paper ||
                       (s.look == ParticleLook::Sprite && s.flutterFrequency.max > 0.0f);
    Vec2 aspect{1.0f, 1.0f};
    if (sprite) {
        Vec2 ss = sprite.size();
        float longest = std::max(ss.x, ss.y);
        // Scales the longer side to 1, so a particle's size is its longer edge: a 200 x 100 sprite
        // gives {1, 0.5}.
        aspect = {ss.x / longest, ss.y / longest};
    }
    scratch_.clear();
    scratchIndices_.clear();
    for (const Particle& p : particles_) {
        // An index of -1 takes every particle, for looks that share one picture.
        if (spriteIndex >= 0 && p.sprite != spriteIndex) continue;
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float size = p.size * s.sizeOverLifetime.Evaluate(life);
        if (size <= 0.0f) continue;
        Color c = Multiply(p.color, s.colorOverLifetime.Evaluate(life));
        if (c.a <= 0.0f) continue;
        Vec2 half{size * 0.5f * aspect.x, size * 0.5f * aspect.y};
        float angle = p.rotation;
        // Paper is 0.64 as high as it is wide: size 0.2 gives 0.2 x 0.128.
        if (s.look == ParticleLook::Paper) half.y = size * 0.32f;
        if (flips) {
            // A spinning piece of paper shows its edge twice a turn, and its back darker.
            float flip = std::cos(p.flutterPhase);
            // Seen edge on, the piece keeps 8% of its width instead of vanishing, and its
            // brightness drops to 0.72.
            half.x *= std::max(std::abs(flip), 0.08f);
            float shade = 0.72f + 0.28f * std::abs(flip);
            c = {c.r * shade, c.g * shade, c.b * shade, c.a};
        } else if (s.look == ParticleLook::Spark) {
            float speed = p.velocity.Length();
            // The streak lengthens with speed and shrinks as drag slows it: size 0.1 at 9 units
            // per second gives a half length of 0.275. Its angle comes from the velocity, not from
            // p.rotation.
            half = {size * 0.5f + speed * 0.025f, size * 0.18f};
            // atan2 returns radians, while Rotated takes degrees.
            angle = std::atan2(p.velocity.y, p.velocity.x) * 57.29578f;
        }
        Vec2 ax = Vec2{half.x, 0.0f}.Rotated(angle), ay = Vec2{0.0f, half.y}.Rotated(angle);
        // On a panel the canvas view scales the whole system; the UI's own scale must not
        // count twice.
        Vec2 center = world    ? p.position
                      : canvas ? t.position() + t.TransformDirection(p.position)
                               : t.TransformPoint(p.position);
        // Local particles turn with the emitter; world ones already have their final orientation.
        if (!world) {
            ax = t.TransformDirection(ax);
            ay = t.TransformDirection(ay);
        }
        // Corners run top left, top right, bottom right, bottom left, and both triangles share the
        // first and third. The second particle has base 4 and indices 4, 5, 6, 4, 6, 7.
        const int base = static_cast<int>(scratch_.size());
        scratch_.push_back({center - ax + ay, c, {0.0f, 0.0f}});
        scratch_.push_back({center + ax + ay, c, {1.0f, 0.0f}});
        scratch_.push_back({center + ax - ay, c, {1.0f, 1.0f}});
        scratch_.push_back({center - ax - ay, c, {0.0f, 1.0f}});
        scratchIndices_.insert(scratchIndices_.end(),
                               {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The whole pass goes out in one submission, so its particles share one texture and blend
    // mode.
    ctx.SubmitWorld(texture, scratch_, scratchIndices_,
                    s.additive ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace engine
