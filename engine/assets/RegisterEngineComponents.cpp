/*
 * Connects the JSON of data prefabs to the engine's built-in components. RegisterEngineComponents
 * pairs the type name a file writes with a reader, which copies fields from a FieldReader onto a
 * component of that type. Readers mostly pass the component's present value as the default, so a
 * field left out changes nothing. A word outside a fixed set is logged through Error and reading
 * carries on with the next field. ReadCollider and ReadSorting hold the fields that several types
 * share.
 */
#include "engine/assets/RegisterEngineComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TileSet.h"
#include "engine/render/Tilemap.h"

namespace engine {
namespace {

// Takes the Renderer base, so sprites, lines, particles, skeletons and tilemaps accept the same
// two fields.
void ReadSorting(Renderer& r, const FieldReader& f) {
    r.sortingLayer = f.Int("sortingLayer", r.sortingLayer);
    r.sortingOrder = f.Int("sortingOrder", r.sortingOrder);
}

// Applies what the four collider shapes share; their registrations below call it first and then
// set their own size, radius or points.
void ReadCollider(Collider2D& c, const FieldReader& f) {
    c.SetIsTrigger(f.Bool("isTrigger", c.isTrigger()));
    c.SetOffset(f.Vector("offset", c.offset()));
    c.SetDensity(f.Float("density", c.density()));
    // A material is built only when the file names one of the two, so other colliders keep theirs.
    // With only "friction": 0.2, the new material has 0.2 and the collider's present bounciness.
    if (f.Has("friction") || f.Has("bounciness")) {
        PhysicsMaterial2D material;
        material.friction = f.Float("friction", c.friction());
        material.bounciness = f.Float("bounciness", c.bounciness());
        c.SetSharedMaterial(material);
    }
}

void ReadSprite(SpriteRenderer& s, const FieldReader& f) {
    if (f.Has("sprite")) s.SetSprite(f.String("sprite"));
    s.color = f.ColorValue("color", s.color);
    // Comes after the color assignment, which could otherwise overwrite the alpha set here. A file
    // can thus give tint and opacity separately.
    if (f.Has("alpha")) s.SetAlpha(f.Float("alpha", s.alpha()));
    s.flipX = f.Bool("flipX", s.flipX);
    s.flipY = f.Bool("flipY", s.flipY);
    // Only "tiled" assigns a mode: "simple", which also stands for an absent field, leaves the
    // mode as it is, and other words are logged.
    std::string mode = f.String("drawMode", "simple");
    if (mode == "tiled") {
        s.drawMode = SpriteDrawMode::Tiled;
    } else if (mode != "simple") {
        f.Error("drawMode", "expected \"simple\" or \"tiled\"");
    }
    s.size = f.Vector("size", s.size);
    if (f.Has("material")) s.SetMaterial(f.String("material"));
    ReadSorting(s, f);
}

void ReadBody(Rigidbody2D& b, const FieldReader& f) {
    // Unlike the fields below, an absent bodyType does not keep the present type: it reads as
    // "Dynamic" and is set. An unknown word leaves the type alone.
    std::string type = f.String("bodyType", "Dynamic");
    if (type == "Static") {
        b.SetBodyType(RigidbodyType2D::Static);
    } else if (type == "Kinematic") {
        b.SetBodyType(RigidbodyType2D::Kinematic);
    } else if (type == "Dynamic") {
        b.SetBodyType(RigidbodyType2D::Dynamic);
    } else {
        f.Error("bodyType", "expected \"Static\", \"Kinematic\" or \"Dynamic\"");
    }
    b.SetGravityScale(f.Float("gravityScale", b.gravityScale()));
    b.SetLinearDrag(f.Float("linearDrag", b.linearDrag()));
    b.SetAngularDrag(f.Float("angularDrag", b.angularDrag()));
    b.SetFreezeRotation(f.Bool("freezeRotation", b.freezeRotation()));
    b.SetSimulated(f.Bool("simulated", b.simulated()));
    if (f.Has("mass")) b.SetMass(f.Float("mass", 1.0f));
}

void ReadWheel(WheelJoint2D& j, const FieldReader& f) {
    // The whole object tree exists when fields are read, so the body may sit on an object written
    // later in the file. Null leaves the connection unchanged.
    if (GameObject* body = f.Reference("connectedBody")) {
        if (auto* rb = body->GetComponent<Rigidbody2D>()) {
            j.SetConnectedBody(rb);
        } else {
            f.Error("connectedBody", "\"" + body->name() + "\" has no Rigidbody2D");
        }
    }
    j.SetAnchor(f.Vector("anchor", j.anchor()));
    if (f.Has("connectedAnchor")) {
        // Automatic placement is switched off before the anchor is set, so that the point from the
        // file is the one that counts.
        j.SetAutoConfigureConnectedAnchor(false);
        j.SetConnectedAnchor(f.Vector("connectedAnchor", j.connectedAnchor()));
    }
    j.SetEnableCollision(f.Bool("enableCollision", j.enableCollision()));
    j.SetUseMotor(f.Bool("useMotor", j.useMotor()));
    // Motor and suspension start from fresh structs, so fields left out get the struct defaults,
    // not the joint's present values, and both setters run in every case.
    JointMotor2D motor;
    motor.motorSpeed = f.Float("motorSpeed", motor.motorSpeed);
    motor.maxMotorTorque = f.Float("maxMotorTorque", motor.maxMotorTorque);
    j.SetMotor(motor);
    JointSuspension2D suspension;
    suspension.frequency = f.Float("frequency", suspension.frequency);
    suspension.dampingRatio = f.Float("dampingRatio", suspension.dampingRatio);
    suspension.angle = f.Float("angle", suspension.angle);
    j.SetSuspension(suspension);
}

void ReadLine(LineRenderer& l, const FieldReader& f) {
    l.useWorldSpace = f.Bool("useWorldSpace", l.useWorldSpace);
    l.numCapVertices = f.Int("numCapVertices", l.numCapVertices);
    l.numCornerVertices = f.Int("numCornerVertices", l.numCornerVertices);
    l.SetWidth(f.Float("startWidth", l.startWidth()), f.Float("endWidth", l.endWidth()));
    l.SetColors(f.ColorValue("startColor", l.startColor()), f.ColorValue("endColor", l.endColor()));
    auto points = f.VectorList("positions");
    // An absent or empty list keeps the present points instead of clearing the line.
    if (!points.empty()) l.SetPositions(points);
    ReadSorting(l, f);
}

void ReadParticles(ParticleSystem& p, const FieldReader& f) {
    // The preset must come first: it fills the settings that the later reads use as defaults, so a
    // file states only where it differs from the preset.
    if (f.Has("preset")) {
        std::string preset = f.String("preset");
        if (!ParticleSettings::Preset(preset, p.settings)) {
            f.Error("preset", "unknown particle preset \"" + preset + "\"");
        }
    }
    ParticleSettings& s = p.settings;
    s.looping = f.Bool("looping", s.looping);
    s.playOnAwake = f.Bool("playOnAwake", s.playOnAwake);
    s.useUnscaledTime = f.Bool("useUnscaledTime", s.useUnscaledTime);
    s.duration = f.Float("duration", s.duration);
    s.maxParticles = f.Int("maxParticles", s.maxParticles);
    s.rateOverTime = f.Float("rateOverTime", s.rateOverTime);
    s.rateOverDistance = f.Float("rateOverDistance", s.rateOverDistance);
    s.angle = f.Float("angle", s.angle);
    s.radius = f.Float("radius", s.radius);
    // Ranges are [min, max]; a template tunes a preset with them (a trail of bubbles that rise
    // slowly, sparks that spin).
    auto range = [&f](const char* field, FloatRange& out) {
        if (!f.Has(field)) return;
        // x is taken as min and y as max: [1, 3] gives 1 to 3. A value of the wrong type falls
        // back to the present range.
        Vec2 v = f.Vector(field, {out.min, out.max});
        out = {v.x, v.y};
    };
    range("startLifetime", s.startLifetime);
    range("startSpeed", s.startSpeed);
    range("startSize", s.startSize);
    range("startRotation", s.startRotation);
    range("angularVelocity", s.angularVelocity);
    if (f.Has("sizeOverLifetime")) {
        // [1, 0] gives a curve falling from 1 to 0; a value of the wrong type gives a flat curve
        // at 1.
        Vec2 v = f.Vector("sizeOverLifetime", {1.0f, 1.0f});
        s.sizeOverLifetime = AnimationCurve::Linear(v.x, v.y);  // [at birth, at death]
    }
    s.gravity = f.Vector("gravity", s.gravity);
    s.drag = f.Float("drag", s.drag);
    s.direction = f.Vector("direction", s.direction);
    if (f.Has("startColor")) {
        // One color replaces the whole list a preset may have brought, and blending between start
        // colors is turned off with it.
        s.startColors = {f.ColorValue("startColor")};
        s.blendStartColors = false;
    }
    if (f.Has("simulationSpace")) {
        std::string space = f.String("simulationSpace");
        if (space == "Local" || space == "World") {
            s.simulationSpace = space == "Local" ? SimulationSpace::Local : SimulationSpace::World;
        } else {
            f.Error("simulationSpace", "expected \"Local\" or \"World\", found \"" + space + "\"");
        }
    }
    if (f.Has("sprites")) {
        s.sprites = f.StringList("sprites");
        s.look = ParticleLook::Sprite;
    }
    ReadSorting(p, f);
}

void ReadSkeleton(SkeletonAnimation& a, const FieldReader& f) {
    a.skeletonName = f.String("skeleton", a.skeletonName);
    a.skeletonFile = f.String("skeletonFile", a.skeletonFile);
    a.startingAnimation = f.String("animation", a.startingAnimation);
    a.startingLoop = f.Bool("loop", a.startingLoop);
    a.timeScale = f.Float("timeScale", a.timeScale);
    a.flipX = f.Bool("flipX", a.flipX);
    a.color = f.ColorValue("color", a.color);
    ReadSorting(a, f);
}

// "tileSet": one of the ground sets ("grass", "desert", "snow"); "tiles": [[x, y, index], ...]
// or "rows": strings of tile letters from the top row down ("T" top, "F" fill, "L"/"R" caps).
void ReadTilemap(Tilemap& t, const FieldReader& f) {
    if (f.Has("tileSet")) {
        std::string set = f.String("tileSet");
        auto tileSet = TileSet::Ground(set);
        if (tileSet) {
            t.SetTileSet(tileSet);
        } else {
            f.Error("tileSet", "unknown tile set \"" + set + "\"");
        }
    }
    t.color = f.ColorValue("color", t.color);
    // Each cell is set on top of what the map holds, so an absent or empty list changes nothing.
    for (auto& cell : f.RecordList("tiles")) {
        t.SetTile(TileCell{cell->Int("x"), cell->Int("y")}, cell->Int("tile"));
    }
    ReadSorting(t, f);
}

void ReadCamera(Camera2D& c, const FieldReader& f) {
    c.orthographicSize = f.Float("orthographicSize", c.orthographicSize);
    c.backgroundColor = f.ColorValue("backgroundColor", c.backgroundColor);
}

}  // namespace

void RegisterEngineComponents() {
    auto& r = ComponentRegistry::Instance();
    // The string is the "type" a file writes, so renaming one breaks the files that use it.
    // Registration has to come before prefabs with these types are built.
    r.Register<SpriteRenderer>("SpriteRenderer", ReadSprite);
    r.Register<Rigidbody2D>("Rigidbody2D", ReadBody);
    r.Register<BoxCollider2D>("BoxCollider2D", [](BoxCollider2D& c, const FieldReader& f) {
        ReadCollider(c, f);
        c.SetSize(f.Vector("size", c.size()));
        c.SetEdgeRadius(f.Float("edgeRadius", c.edgeRadius()));
    });
    r.Register<CircleCollider2D>("CircleCollider2D", [](CircleCollider2D& c, const FieldReader& f) {
        ReadCollider(c, f);
        c.SetRadius(f.Float("radius", c.radius()));
    });
    r.Register<PolygonCollider2D>("PolygonCollider2D",
                                  [](PolygonCollider2D& c, const FieldReader& f) {
                                      ReadCollider(c, f);
                                      auto points = f.VectorList("points");
                                      // With no points in the file the polygon keeps the shape it
                                      // has.
                                      if (!points.empty()) c.SetPoints(points);
                                  });
    r.Register<EdgeCollider2D>("EdgeCollider2D", [](EdgeCollider2D& c, const FieldReader& f) {
        ReadCollider(c, f);
        c.SetEdgeRadius(f.Float("edgeRadius", c.edgeRadius()));
        auto points = f.VectorList("points");
        if (!points.empty()) c.SetPoints(points);
    });
    r.Register<WheelJoint2D>("WheelJoint2D", ReadWheel);
    r.Register<LineRenderer>("LineRenderer", ReadLine);
    r.Register<ParticleSystem>("ParticleSystem", ReadParticles);
    r.Register<SkeletonAnimation>("SkeletonAnimation", ReadSkeleton);
    r.Register<Tilemap>("Tilemap", ReadTilemap);
    r.Register<Camera2D>("Camera2D", ReadCamera);
}

}  // namespace engine
