#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Box2DConversions.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RegistrationList.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

// Box2D times each step, and each island in it, for a profile of the step that nothing here
// reads: some fifty clock reads a step, several percent of a whole attempt. The program's own
// definitions of its timer take the place of the library's (the dynamic linker binds the
// library's calls to them, as it does for operator new): they read no clock and measure 0.
// The world times its steps itself, once each (FixedStep).
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

namespace engine {

namespace {

using box2d::Finite;
using box2d::FromB2;
using box2d::kDegToRad;
using box2d::kRadToDeg;
using box2d::ToB2;

Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Two colliders, lower creation id first: the order contacts are kept and delivered in.
using PairKey = std::pair<uint64_t, uint64_t>;

// A touch starting or ending between two fixtures, as Box2D reported it.
struct RawContact {
    bool begin = false;
    PairKey key;
    Collider2D* low = nullptr;  // valid for begin events only (taken inside the step)
    Collider2D* high = nullptr;
    bool trigger = false;
    Vec2 relativeVelocity{};  // high's velocity minus low's, at the contact
    std::vector<Vec2> points;
};

// Everything two colliders have touching, summed over their fixtures.
struct ContactRecord {
    Collider2D* low = nullptr;
    Collider2D* high = nullptr;
    bool trigger = false;
    int touching = 0;      // fixture pairs touching now
    bool entered = false;  // the enter messages went out
    bool began = false;    // touched since the last delivery (for the enter data below)
    Vec2 relativeVelocity{};
    std::vector<Vec2> points;
};

// Records begin / end events during the step; game code hears of them only after it.
class ContactCollector : public b2ContactListener {
public:
    explicit ContactCollector(std::vector<RawContact>& out) : out_(out) {}

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

private:
    void Record(b2Contact* contact, bool begin) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b) return;
        if (a->creationId() > b->creationId()) {
            std::swap(a, b);
            std::swap(fa, fb);
        }
        RawContact e;
        e.begin = begin;
        e.key = {a->creationId(), b->creationId()};
        e.trigger = fa->IsSensor() || fb->IsSensor();
        if (begin) {
            e.low = a;
            e.high = b;
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            int count = contact->GetManifold()->pointCount;
            b2Vec2 at = fa->GetBody()->GetWorldCenter();
            if (count > 0) {
                at.SetZero();
                for (int i = 0; i < count; ++i) {
                    e.points.push_back(FromB2(manifold.points[i]));
                    at += manifold.points[i];
                }
                at *= 1.0f / static_cast<float>(count);
            }
            b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
            b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(at);
            e.relativeVelocity = FromB2(vb - va);
        }
        out_.push_back(std::move(e));
    }

    std::vector<RawContact>& out_;
};

enum class MessageKind { Enter, Stay, Exit, EnterThenExit };

struct Message {
    MessageKind kind;
    PairKey key;
    ContactRecord record;
};

// Calls `call` on every active-and-enabled component of the object, as they are now, that
// handles the message (`callback`, a ComponentCallbacks bit); the others would do nothing.
template <class F>
void ForEachListener(GameObject& object, uint16_t callback, F&& call) {
    if (!object.mayHandle(callback)) return;
    std::vector<Component*> listeners;
    for (const auto& c : object.components()) {
        if (c->callbacks() & callback) listeners.push_back(c.get());
    }
    for (Component* c : listeners) {
        if (c->isActiveAndEnabled()) call(*c);
    }
}

// The ComponentCallbacks bit of a message.
uint16_t CallbackOf(MessageKind kind, bool trigger) {
    namespace cb = ComponentCallbacks;
    switch (kind) {
        case MessageKind::Enter:
            return trigger ? cb::kTriggerEnter : cb::kCollisionEnter;
        case MessageKind::Stay:
            return trigger ? cb::kTriggerStay : 0;
        default:
            return trigger ? cb::kTriggerExit : cb::kCollisionExit;
    }
}

// A teleported body does not wake what rests on it by itself.
void WakeTouching(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        edge->other->SetAwake(true);
    }
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++depth;
    return depth;
}

// The local transforms that place a collider's shape in its body's frame; a change in any of
// them means the fixtures have to be made again.
void PlacementKey(const Transform& collider, const Transform& frame, std::vector<float>& out) {
    out.clear();
    for (const Transform* t = &collider; t && t != &frame; t = t->parent()) {
        Vec2 p = t->localPosition(), s = t->localScale();
        out.insert(out.end(), {p.x, p.y, t->localRotation(), s.x, s.y});
    }
    Vec2 s = frame.lossyScale();
    out.insert(out.end(), {s.x, s.y});
}

}  // namespace

struct PhysicsWorld2D::Impl {
    // The layer collision matrix decides which fixture pairs may touch.
    class LayerFilter : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            const Collider2D* ca = ColliderOf(a);
            const Collider2D* cb = ColliderOf(b);
            if (!ca || !cb) return true;
            return PhysicsLayers::GetCollision(ca->layer_, cb->layer_);
        }
    };

    explicit Impl(PhysicsWorld2D& owner_) : owner(owner_), collector(raw) {
        Renew(ToB2(kDefaultGravity));
    }

    // A new, empty b2World. Box2D's free lists, proxy ids and contact order remember what came
    // and went before; a world made afresh whenever it has emptied (between two levels) makes
    // every attempt at a level start from the same state, so the same line plays the same way.
    void Renew(b2Vec2 gravity) {
        world = std::make_unique<b2World>(gravity);
        world->SetContactListener(&collector);
        world->SetContactFilter(&filter);
        b2BodyDef def;
        ground = world->CreateBody(&def);
        used = false;
    }
    // Called before a body is made: an emptied world is renewed first.
    void RenewIfEmptied() {
        if (used && world->GetBodyCount() == 1 && world->GetJointCount() == 0) {
            Renew(world->GetGravity());
        }
        used = true;
    }

    // An object with registered colliders or bodies, and what its colliders were last placed
    // with. All of its colliders share it; while it stays the same they need no look. It
    // watches the object's transform, so that a sync looks only at what changed.
    struct WatchedObject : Transform::Watcher {
        explicit WatchedObject(std::vector<Transform*>& queue) : queue(&queue) {}
        void OnTransformChanged(Transform& changed) override {
            if (queued) return;
            queued = true;
            queue->push_back(&changed);
        }

        std::vector<Transform*>* queue;      // the world's queuedObjects
        std::vector<Collider2D*> colliders;  // in any order (see Collider2D::objectSlot_)
        std::vector<Rigidbody2D*> bodies;
        bool queued = false;  // its transform (or an ancestor's) changed since the last sync
        bool placed = false;  // the values below are known
        Rigidbody2D* rigidbody = nullptr;
        std::vector<float> placement;  // PlacementKey in the rigidbody's frame
        int layer = 0;
        Vec2 position{};  // world pose, for colliders with a static body of their own
        float rotation = 0.0f;
    };

    // --- What changed ---
    // Sorts by the order the world took them in and drops repeats: syncing and removing in
    // that order keeps the simulation's own order (and so its results) what it always was.
    template <class T>
    static void SortByRegistration(std::vector<T*>& items) {
        std::sort(items.begin(), items.end(),
                  [](const T* a, const T* b) { return a->registration_ < b->registration_; });
        items.erase(std::unique(items.begin(), items.end()), items.end());
    }
    WatchedObject& Watch(Transform& t);
    void Unwatch(Transform& t);
    void QueueCollider(Collider2D& c);
    void UnqueueCollider(Collider2D& c);
    void SyncChanged(bool refilterAll);
    // Takes the object's values as they are now; true when they changed.
    bool UpdatePlacement(Transform& t, WatchedObject& w);
    // Calls `visit` for each registered body (and collider, when asked) that Destroy was
    // called on (or on its object) and is not removed yet.
    template <class F>
    void ForEachDestroyed(bool withColliders, F&& visit);

    // --- Bodies ---
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void SyncBody(Rigidbody2D& rb);
    void BeginMoves(float dt);
    void EndMoves();
    void WriteBack();

    // --- Colliders ---
    // The body colliders on this transform's object belong to.
    Rigidbody2D* ResolveRigidbody(const Transform& t) const;
    void SyncCollider(Collider2D& c, const WatchedObject& w, bool refilterAll);
    void SetAttached(Collider2D& c, Rigidbody2D* rb);
    b2Body* EnsureOwnBody(Collider2D& c);
    void SyncOwnBody(Collider2D& c);
    void DestroyOwnBody(Collider2D& c);
    void ClearFixtures(Collider2D& c);
    int LayerOf(const Collider2D& c) const;

    // --- Joints ---
    void SyncJoint(WheelJoint2D& j);
    void CreateJoint(WheelJoint2D& j, b2Body* bodyA, b2Body* bodyB);
    void DestroyJoint(WheelJoint2D& j);

    // --- Contacts ---
    void Purge();
    void EraseContact(std::map<PairKey, ContactRecord>::iterator it);
    std::vector<Message> CollectMessages();
    void Deliver(std::vector<Message>& messages);
    void Send(MessageKind kind, const ContactRecord& record);
    void SendToSide(MessageKind kind, Collider2D& self, Collider2D& other,
                    const ContactRecord& record, float sign);
    std::vector<ContactRecord> TakeContactsOf(const Collider2D& c);

    PhysicsWorld2D& owner;
    std::vector<RawContact> raw;  // filled by the collector, emptied after each step
    std::unique_ptr<b2World> world;
    bool used = false;  // a body has been made since the world was new
    int64_t steps = 0;  // over every world this one has been renewed as
    double stepSeconds = 0.0;
    ContactCollector collector;
    LayerFilter filter;
    b2Body* ground = nullptr;  // what joints without a connected body hold to

    // Registered (active and enabled) components, in the order they were enabled.
    RegistrationList<Rigidbody2D> bodies;
    RegistrationList<Collider2D> colliders;
    std::vector<WheelJoint2D*> joints;
    uint64_t lastRegistration = 0;

    std::unordered_map<Transform*, WatchedObject> watched;
    std::vector<Transform*> queuedObjects;     // may repeat, or name objects no longer watched
    std::vector<Collider2D*> queuedColliders;  // null where one left the world while queued

    std::map<PairKey, ContactRecord> contacts;
    std::set<PairKey> contactsByHigh;  // the keys of `contacts`, high id first
    uint32_t matrixVersion = 0;
    bool syncing = false;
    std::vector<float> placementScratch;
    std::vector<Transform*> objectsScratch;
    std::vector<std::pair<Transform*, WatchedObject*>> changedScratch;
    std::vector<Rigidbody2D*> movedScratch;
    std::vector<Collider2D*> dueScratch;
    std::vector<Rigidbody2D*> writeOrder;
};

PhysicsWorld2D* PhysicsWorld2D::instance_ = nullptr;

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<Impl>(*this)) {
    assert(instance_ == nullptr && "only one physics world at a time");
    instance_ = this;
    PhysicsLayers::ResetCollisionMatrix();
    impl_->matrixVersion = PhysicsLayers::matrixVersion();
    Engine::Get().AddSystem(this);
    // Components enabled before the world existed join it now, in their creation order.
    std::vector<Component*> existing = Engine::Get().scenes().components();
    for (Component* c : existing) {
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
            AddBody(*rb);
        } else if (auto* col = dynamic_cast<Collider2D*>(c)) {
            AddCollider(*col);
        } else if (auto* joint = dynamic_cast<WheelJoint2D*>(c)) {
            AddJoint(*joint);
        }
    }
}

PhysicsWorld2D::~PhysicsWorld2D() {
    if (Engine* engine = Engine::TryGet()) engine->RemoveSystem(this);
    // The b2World frees everything at once; the components only forget it.
    for (WheelJoint2D* j : impl_->joints) {
        j->joint_ = nullptr;
        j->jointBodyA_ = j->jointBodyB_ = nullptr;
        j->world_ = nullptr;
    }
    impl_->colliders.ForEach([](Collider2D& c) {
        c.fixtures_.clear();
        c.body_ = c.ownBody_ = nullptr;
        c.attached_ = nullptr;
        c.shapeDirty_ = true;
        c.world_ = nullptr;
        c.registration_ = 0;
        c.queued_ = false;
    });
    impl_->bodies.ForEach([](Rigidbody2D& rb) {
        if (rb.body_) {
            rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
            rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRadToDeg;
        }
        rb.body_ = nullptr;
        rb.world_ = nullptr;
        rb.registration_ = 0;
        rb.colliders_.clear();
    });
    for (auto& [t, w] : impl_->watched)
        t->SetWatcher(nullptr);
    instance_ = nullptr;
}

PhysicsWorld2D* PhysicsWorld2D::Instance() {
    return instance_;
}

Vec2 PhysicsWorld2D::gravity() const {
    return FromB2(impl_->world->GetGravity());
}

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
    if (!Finite(gravity)) {
        Log::Error("PhysicsWorld2D::SetGravity: gravity must be finite; unchanged");
        return;
    }
    impl_->world->SetGravity(ToB2(gravity));
}

int PhysicsWorld2D::bodyCount() const {
    return impl_->world->GetBodyCount() - 1;
}  // not ground

int PhysicsWorld2D::contactCount() const {
    return static_cast<int>(impl_->contacts.size());
}

int64_t PhysicsWorld2D::stepCount() const {
    return impl_->steps;
}

double PhysicsWorld2D::stepSeconds() const {
    return impl_->stepSeconds;
}

b2World& PhysicsWorld2D::world() {
    return *impl_->world;
}

void PhysicsWorld2D::FixedStep(float dt) {
    Impl& m = *impl_;
    m.Purge();
    SyncTransforms();
    m.BeginMoves(dt);
    auto start = std::chrono::steady_clock::now();
    m.world->Step(dt, kVelocityIterations, kPositionIterations);
    m.stepSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++m.steps;
    m.EndMoves();
    m.WriteBack();
    std::vector<Message> messages = m.CollectMessages();
    m.Deliver(messages);
}

void PhysicsWorld2D::SyncTransforms() {
    Impl& m = *impl_;
    if (m.syncing) return;
    m.syncing = true;
    bool refilterAll = m.matrixVersion != PhysicsLayers::matrixVersion();
    m.matrixVersion = PhysicsLayers::matrixVersion();
    m.SyncChanged(refilterAll);
    m.bodies.ForEach([](Rigidbody2D& rb) {
        if (rb.massDirty_) {
            rb.massDirty_ = false;
            rb.ApplyMass();
        }
    });
    for (WheelJoint2D* j : m.joints) {
        if (j->isActiveAndEnabled()) m.SyncJoint(*j);
    }
    m.syncing = false;
}

// --- Registration ---

void PhysicsWorld2D::AddBody(Rigidbody2D& rb) {
    if (rb.world_) return;
    Impl& m = *impl_;
    rb.world_ = this;
    rb.registration_ = ++m.lastRegistration;
    m.bodies.Add(rb.registration_, &rb);
    m.Watch(rb.transform()).bodies.push_back(&rb);
    m.CreateBody(rb);
    // The colliders here and below may belong to this body now.
    rb.transform().NotifyWatchers();
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D& rb) {
    if (rb.world_ != this) return;
    Impl& m = *impl_;
    m.DestroyBody(rb);
    m.bodies.Remove(rb.registration_);
    rb.registration_ = 0;
    rb.world_ = nullptr;
    if (auto it = m.watched.find(&rb.transform()); it != m.watched.end()) {
        std::erase(it->second.bodies, &rb);
        m.Unwatch(rb.transform());
    }
    rb.transform().NotifyWatchers();
}

void PhysicsWorld2D::AddCollider(Collider2D& collider) {
    if (collider.world_) return;
    Impl& m = *impl_;
    collider.world_ = this;
    collider.shapeDirty_ = true;
    collider.registration_ = ++m.lastRegistration;
    m.colliders.Add(collider.registration_, &collider);
    Impl::WatchedObject& w = m.Watch(collider.transform());
    collider.objectSlot_ = w.colliders.size();
    w.colliders.push_back(&collider);
    m.QueueCollider(collider);
}

void PhysicsWorld2D::QueueCollider(Collider2D& collider) {
    if (collider.world_ == this) impl_->QueueCollider(collider);
}

void PhysicsWorld2D::DetachCollider(Collider2D& collider, bool keepRegistered, bool silent) {
    if (collider.world_ != this) return;
    Impl& m = *impl_;
    std::vector<ContactRecord> ended = m.TakeContactsOf(collider);
    m.ClearFixtures(collider);
    m.DestroyOwnBody(collider);
    if (!keepRegistered) {
        m.UnqueueCollider(collider);
        m.colliders.Remove(collider.registration_);
        auto watched = m.watched.find(&collider.transform());
        assert(watched != m.watched.end() && "a registered collider's object is watched");
        auto& mates = watched->second.colliders;
        mates[collider.objectSlot_] = mates.back();
        mates[collider.objectSlot_]->objectSlot_ = collider.objectSlot_;
        mates.pop_back();
        m.Unwatch(collider.transform());
        collider.registration_ = 0;
        collider.world_ = nullptr;
    }
    if (silent) return;
    for (const ContactRecord& r : ended)
        m.Send(MessageKind::Exit, r);
}

void PhysicsWorld2D::AddJoint(WheelJoint2D& joint) {
    if (joint.world_) return;
    joint.world_ = this;
    joint.structureDirty_ = true;
    impl_->joints.push_back(&joint);
}

void PhysicsWorld2D::RemoveJoint(WheelJoint2D& joint) {
    if (joint.world_ != this) return;
    impl_->DestroyJoint(joint);
    std::erase(impl_->joints, &joint);
    joint.world_ = nullptr;
}

// --- What changed ---

PhysicsWorld2D::Impl::WatchedObject& PhysicsWorld2D::Impl::Watch(Transform& t) {
    auto [it, inserted] = watched.try_emplace(&t, queuedObjects);
    if (inserted) {
        assert(t.watcher() == nullptr && "a transform has one watcher");
        t.SetWatcher(&it->second);
        it->second.OnTransformChanged(t);
    }
    return it->second;
}

void PhysicsWorld2D::Impl::Unwatch(Transform& t) {
    auto it = watched.find(&t);
    if (it == watched.end() || !it->second.colliders.empty() || !it->second.bodies.empty()) {
        return;
    }
    t.SetWatcher(nullptr);
    watched.erase(it);
}

void PhysicsWorld2D::Impl::QueueCollider(Collider2D& c) {
    // A collider being synced is up to date when its sync ends.
    if (syncing || c.queued_) return;
    c.queued_ = true;
    c.queueSlot_ = queuedColliders.size();
    queuedColliders.push_back(&c);
}

void PhysicsWorld2D::Impl::UnqueueCollider(Collider2D& c) {
    if (!c.queued_) return;
    queuedColliders[c.queueSlot_] = nullptr;
    c.queued_ = false;
}

void PhysicsWorld2D::Impl::SyncChanged(bool refilterAll) {
    // A body that is being destroyed holds its colliders no more, even before it is removed.
    ForEachDestroyed(false, [](Component& c) {
        if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) rb->transform().NotifyWatchers();
    });
    // Kept between syncs so that a sync allocates nothing.
    std::vector<Transform*>& objects = objectsScratch;
    std::swap(objects, queuedObjects);
    queuedObjects.clear();
    auto& changed = changedScratch;
    changed.clear();
    for (Transform* t : objects) {
        auto it = watched.find(t);
        if (it == watched.end() || !it->second.queued) continue;
        it->second.queued = false;
        changed.emplace_back(t, &it->second);
    }
    // Bodies first: one whose Transform code moved goes where it was put.
    std::vector<Rigidbody2D*>& moved = movedScratch;
    moved.clear();
    for (auto& [t, w] : changed)
        moved.insert(moved.end(), w->bodies.begin(), w->bodies.end());
    SortByRegistration(moved);
    for (Rigidbody2D* rb : moved) {
        if (rb->body_ && rb->isActiveAndEnabled()) SyncBody(*rb);
    }
    // Then the colliders whose own shape changed or whose object was moved, re-parented or
    // given another body or layer.
    std::vector<Collider2D*>& due = dueScratch;
    due.clear();
    if (refilterAll) {
        for (auto& [t, w] : watched)
            UpdatePlacement(*t, w);
        colliders.ForEach([&](Collider2D& c) { due.push_back(&c); });
    } else {
        for (auto& [t, w] : changed) {
            if (UpdatePlacement(*t, *w)) {
                due.insert(due.end(), w->colliders.begin(), w->colliders.end());
            }
        }
        for (Collider2D* c : queuedColliders) {
            if (c) due.push_back(c);
        }
        SortByRegistration(due);
    }
    for (Collider2D* c : queuedColliders) {
        if (c) c->queued_ = false;
    }
    queuedColliders.clear();
    for (Collider2D* c : due) {
        if (c->isActiveAndEnabled())
            SyncCollider(*c, watched.find(&c->transform())->second, refilterAll);
    }
}

bool PhysicsWorld2D::Impl::UpdatePlacement(Transform& t, WatchedObject& w) {
    Rigidbody2D* rb = ResolveRigidbody(t);
    PlacementKey(t, rb ? rb->transform() : t, placementScratch);
    int layer = t.gameObject().layer();
    Vec2 position = t.position();
    float rotation = t.rotation();
    // Only a collider without a body has a static body of its own that follows the pose.
    bool same = w.placed && rb == w.rigidbody && placementScratch == w.placement &&
                layer == w.layer && (rb || (position == w.position && rotation == w.rotation));
    w.placed = true;
    w.rigidbody = rb;
    w.placement = placementScratch;
    w.layer = layer;
    w.position = position;
    w.rotation = rotation;
    return !same;
}

// --- Bodies ---

void PhysicsWorld2D::Impl::CreateBody(Rigidbody2D& rb) {
    RenewIfEmptied();
    rb.CreateBody(*world);
    rb.massDirty_ = true;
}

void PhysicsWorld2D::Impl::DestroyBody(Rigidbody2D& rb) {
    b2Body* body = rb.body_;
    if (!body) return;
    rb.velocity_ = FromB2(body->GetLinearVelocity());
    rb.angularVelocity_ = body->GetAngularVelocity() * kRadToDeg;
    // Joints and fixtures go first and explicitly, so no component keeps a pointer that
    // Box2D would free along with the body.
    for (WheelJoint2D* j : joints) {
        if (j->joint_ && (j->jointBodyA_ == body || j->jointBodyB_ == body)) DestroyJoint(*j);
    }
    // The body takes all its fixtures along in one pass; one by one, Box2D would search its
    // fixture list and recompute the mass for each, which a long line pays for squared.
    std::vector<Collider2D*> attached = rb.colliders_;
    for (Collider2D* c : attached) {
        c->fixtures_.clear();
        ClearFixtures(*c);
    }
    world->DestroyBody(body);
    rb.body_ = nullptr;
    rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
}

void PhysicsWorld2D::Impl::SyncBody(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    Vec2 p = t.position();
    float angle = t.rotation();
    if (p == rb.syncedPosition_ && angle == rb.syncedRotation_) return;
    rb.syncedPosition_ = p;
    rb.syncedRotation_ = angle;
    if (!Finite(p) || !std::isfinite(angle)) {
        Log::Error("Rigidbody2D on '" + rb.gameObject().path() +
                   "': the transform was moved to a position or rotation that is not finite; "
                   "the body stays where it was");
        return;
    }
    // Code moved the Transform: the body teleports there, keeping its velocity.
    rb.body_->SetTransform(ToB2(p), angle * kDegToRad);
    if (rb.body_->GetType() != b2_staticBody) rb.body_->SetAwake(true);
    WakeTouching(rb.body_);
    rb.writtenBodyPosition_ = p;
    rb.writtenBodyAngle_ = rb.body_->GetAngle();
}

void PhysicsWorld2D::Impl::BeginMoves(float dt) {
    if (dt <= 0.0f) return;
    bodies.ForEach([dt](Rigidbody2D& rb) {
        if (!rb.body_ || (!rb.hasMoveTarget_ && !rb.hasRotateTarget_)) return;
        b2Body* b = rb.body_;
        rb.velocityBeforeMove_ = FromB2(b->GetLinearVelocity());
        rb.angularVelocityBeforeMove_ = b->GetAngularVelocity();
        if (rb.hasMoveTarget_)
            b->SetLinearVelocity((1.0f / dt) * (ToB2(rb.moveTarget_) - b->GetPosition()));
        if (rb.hasRotateTarget_) {
            b->SetAngularVelocity((rb.rotateTarget_ * kDegToRad - b->GetAngle()) / dt);
        }
        b->SetAwake(true);
    });
}

void PhysicsWorld2D::Impl::EndMoves() {
    bodies.ForEach([](Rigidbody2D& rb) {
        if (!rb.body_ || (!rb.hasMoveTarget_ && !rb.hasRotateTarget_)) return;
        if (rb.hasMoveTarget_) rb.body_->SetLinearVelocity(ToB2(rb.velocityBeforeMove_));
        if (rb.hasRotateTarget_) rb.body_->SetAngularVelocity(rb.angularVelocityBeforeMove_);
        rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
    });
}

void PhysicsWorld2D::Impl::WriteBack() {
    writeOrder.clear();
    bodies.ForEach([this](Rigidbody2D& rb) {
        b2Body* b = rb.body_;
        if (!b || b->GetType() == b2_staticBody || !rb.isActiveAndEnabled()) return;
        if (FromB2(b->GetPosition()) == rb.writtenBodyPosition_ &&
            b->GetAngle() == rb.writtenBodyAngle_) {
            return;
        }
        writeOrder.push_back(&rb);
    });
    // Parents first: writing a parent moves its children, which then get their own pose.
    std::stable_sort(writeOrder.begin(), writeOrder.end(), [](Rigidbody2D* a, Rigidbody2D* b) {
        return Depth(a->transform()) < Depth(b->transform());
    });
    for (Rigidbody2D* rb : writeOrder) {
        b2Body* b = rb->body_;
        rb->writtenBodyPosition_ = FromB2(b->GetPosition());
        rb->writtenBodyAngle_ = b->GetAngle();
        rb->transform().SetPosition(rb->writtenBodyPosition_);
        rb->transform().SetRotation(rb->writtenBodyAngle_ * kRadToDeg);
    }
    // What the Transforms read back now is what "not moved by code" looks like next step.
    for (Rigidbody2D* rb : writeOrder) {
        rb->syncedPosition_ = rb->transform().position();
        rb->syncedRotation_ = rb->transform().rotation();
    }
}

// --- Colliders ---

Rigidbody2D* PhysicsWorld2D::Impl::ResolveRigidbody(const Transform& from) const {
    for (const Transform* t = &from; t; t = t->parent()) {
        Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>();
        if (rb && rb->body_ && rb->world_ == &owner && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

int PhysicsWorld2D::Impl::LayerOf(const Collider2D& c) const {
    int layer = c.gameObject().layer();
    if (layer >= 0 && layer < PhysicsLayers::kLayerCount) return layer;
    c.ReportBadField("layer", "the object's layer " + std::to_string(layer) +
                                  " is outside 0..31; layer 0 is used");
    return 0;
}

void PhysicsWorld2D::Impl::SyncCollider(Collider2D& c, const WatchedObject& w, bool refilterAll) {
    Rigidbody2D* rb = w.rigidbody;
    const Transform& frame = rb ? rb->transform() : c.transform();
    bool rebuild =
        c.shapeDirty_ || c.attached_ != rb || c.body_ == nullptr || w.placement != c.placement_;
    if (!rebuild) {
        if (!rb) SyncOwnBody(c);
        if (c.shapesAppended_) {
            c.AppendFixtures(frame);
            if (rb) rb->massDirty_ = true;
        }
        int layer = LayerOf(c);
        if (layer != c.layer_ || refilterAll) {
            c.layer_ = layer;
            c.RefilterFixtures();
        }
        return;
    }
    ClearFixtures(c);
    b2Body* target = nullptr;
    if (rb) {
        DestroyOwnBody(c);
        target = rb->body_;
        rb->massDirty_ = true;
    } else {
        target = EnsureOwnBody(c);
    }
    c.layer_ = LayerOf(c);
    c.CreateFixtures(target, frame);
    SetAttached(c, rb);
    c.body_ = target;
    c.placement_ = w.placement;
    c.shapeDirty_ = false;
}

void PhysicsWorld2D::Impl::SetAttached(Collider2D& c, Rigidbody2D* rb) {
    if (c.attached_ == rb) return;
    if (Rigidbody2D* old = c.attached_) {
        old->colliders_[c.bodySlot_] = old->colliders_.back();
        old->colliders_[c.bodySlot_]->bodySlot_ = c.bodySlot_;
        old->colliders_.pop_back();
    }
    c.attached_ = rb;
    if (rb) {
        c.bodySlot_ = rb->colliders_.size();
        rb->colliders_.push_back(&c);
    }
}

b2Body* PhysicsWorld2D::Impl::EnsureOwnBody(Collider2D& c) {
    if (c.ownBody_) {
        SyncOwnBody(c);
        return c.ownBody_;
    }
    Vec2 p = c.transform().position();
    float angle = c.transform().rotation();
    c.syncedPosition_ = p;
    c.syncedRotation_ = angle;
    if (!Finite(p) || !std::isfinite(angle)) {
        p = {};
        angle = 0.0f;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(p);
    def.angle = angle * kDegToRad;
    RenewIfEmptied();
    c.ownBody_ = world->CreateBody(&def);
    return c.ownBody_;
}

void PhysicsWorld2D::Impl::SyncOwnBody(Collider2D& c) {
    Vec2 p = c.transform().position();
    float angle = c.transform().rotation();
    if (p == c.syncedPosition_ && angle == c.syncedRotation_) return;
    c.syncedPosition_ = p;
    c.syncedRotation_ = angle;
    if (!Finite(p) || !std::isfinite(angle)) return;
    // Each static collider has a body of its own so that moving it keeps its contacts (a
    // pressed button that moves down under a car is still pressed).
    c.ownBody_->SetTransform(ToB2(p), angle * kDegToRad);
    WakeTouching(c.ownBody_);
}

void PhysicsWorld2D::Impl::DestroyOwnBody(Collider2D& c) {
    if (!c.ownBody_) return;
    if (c.body_ == c.ownBody_) ClearFixtures(c);
    world->DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
}

void PhysicsWorld2D::Impl::ClearFixtures(Collider2D& c) {
    if (c.attached_) c.attached_->massDirty_ = true;
    c.DestroyFixtures();
    SetAttached(c, nullptr);
    c.body_ = nullptr;
    c.shapeDirty_ = true;
    QueueCollider(c);
}

// --- Joints ---

void PhysicsWorld2D::Impl::SyncJoint(WheelJoint2D& j) {
    Rigidbody2D* own = j.attachedRigidbody();
    b2Body* bodyA = (own && own->world_ == &owner) ? own->body_ : nullptr;
    Rigidbody2D* connected = j.connectedBody();
    b2Body* bodyB = j.hasConnectedBody_ ? nullptr : ground;
    if (connected) {
        bool usable = connected->world_ == &owner && connected->isActiveAndEnabled();
        bodyB = usable ? connected->body_ : nullptr;
    }
    if (j.joint_ && (j.structureDirty_ || j.jointBodyA_ != bodyA || j.jointBodyB_ != bodyB)) {
        DestroyJoint(j);
    }
    if (!j.joint_ && bodyA && bodyB && bodyA != bodyB) CreateJoint(j, bodyA, bodyB);
    // The spring follows the masses, which change with the colliders.
    if (j.joint_) j.ApplySuspension();
}

void PhysicsWorld2D::Impl::CreateJoint(WheelJoint2D& j, b2Body* bodyA, b2Body* bodyB) {
    Vec2 worldAnchor = j.transform().TransformPoint(j.anchor_);
    Rigidbody2D* connected = j.connectedBody();
    Vec2 worldConnected;
    if (j.autoConfigureConnectedAnchor_) {
        worldConnected = worldAnchor;
        j.connectedAnchor_ =
            connected ? connected->transform().InverseTransformPoint(worldAnchor) : worldAnchor;
    } else {
        worldConnected = connected ? connected->transform().TransformPoint(j.connectedAnchor_)
                                   : j.connectedAnchor_;
    }
    float angle = j.suspension_.angle;
    if (!Finite(worldAnchor) || !Finite(worldConnected) || !std::isfinite(angle)) {
        j.structureDirty_ = false;
        Log::Error("WheelJoint2D on '" + j.gameObject().path() +
                   "': anchor, connectedAnchor or suspension angle is not finite; no joint");
        return;
    }
    b2WheelJointDef def;
    def.bodyA = bodyA;
    def.bodyB = bodyB;
    def.collideConnected = j.enableCollision_;
    def.localAnchorA = bodyA->GetLocalPoint(ToB2(worldAnchor));
    def.localAnchorB = bodyB->GetLocalPoint(ToB2(worldConnected));
    def.localAxisA.Set(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad));
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint_ = world->CreateJoint(&def);
    j.jointBodyA_ = bodyA;
    j.jointBodyB_ = bodyB;
    j.structureDirty_ = false;
    j.ApplyMotor();
    j.ApplySuspension();
}

void PhysicsWorld2D::Impl::DestroyJoint(WheelJoint2D& j) {
    if (!j.joint_) return;
    world->DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    j.jointBodyA_ = j.jointBodyB_ = nullptr;
}

// --- Contacts ---

void PhysicsWorld2D::Impl::Purge() {
    // Objects destroyed this frame leave the simulation before the next step; their colliders'
    // exits go out now, while the colliders still exist.
    std::vector<Collider2D*> goneColliders;
    ForEachDestroyed(true, [&](Component& c) {
        if (auto* collider = dynamic_cast<Collider2D*>(&c)) goneColliders.push_back(collider);
    });
    SortByRegistration(goneColliders);
    for (Collider2D* c : goneColliders)
        owner.DetachCollider(*c, false, false);
    std::vector<WheelJoint2D*> goneJoints;
    for (WheelJoint2D* j : joints) {
        if (!j->isActiveAndEnabled()) goneJoints.push_back(j);
    }
    for (WheelJoint2D* j : goneJoints)
        owner.RemoveJoint(*j);
    // Asked again: the exits above may have destroyed more.
    std::vector<Rigidbody2D*> goneBodies;
    ForEachDestroyed(false, [&](Component& c) {
        if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) goneBodies.push_back(rb);
    });
    SortByRegistration(goneBodies);
    for (Rigidbody2D* rb : goneBodies)
        owner.RemoveBody(*rb);
}

template <class F>
void PhysicsWorld2D::Impl::ForEachDestroyed(bool withColliders, F&& visit) {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    const SceneManager& scenes = engine->scenes();
    auto consider = [&](Component& c) {
        if (!c.isActiveAndEnabled()) visit(c);
    };
    std::vector<Transform*> stack;
    for (GameObject* root : scenes.pendingDestroyObjects())
        stack.push_back(&root->transform());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto it = watched.find(t); it != watched.end()) {
            if (withColliders) {
                for (Collider2D* c : it->second.colliders)
                    consider(*c);
            }
            for (Rigidbody2D* rb : it->second.bodies)
                consider(*rb);
        }
        for (Transform* child : t->children())
            stack.push_back(child);
    }
    for (Component* c : scenes.pendingDestroyComponents()) {
        auto* collider = withColliders ? dynamic_cast<Collider2D*>(c) : nullptr;
        auto* rb = dynamic_cast<Rigidbody2D*>(c);
        if ((collider && collider->world_ == &owner) || (rb && rb->world_ == &owner)) consider(*c);
    }
}

void PhysicsWorld2D::Impl::EraseContact(std::map<PairKey, ContactRecord>::iterator it) {
    contactsByHigh.erase({it->first.second, it->first.first});
    contacts.erase(it);
}

std::vector<ContactRecord> PhysicsWorld2D::Impl::TakeContactsOf(const Collider2D& c) {
    const uint64_t id = c.creationId();
    std::vector<PairKey> keys;
    for (auto it = contacts.lower_bound({id, 0}); it != contacts.end() && it->first.first == id;
         ++it) {
        keys.push_back(it->first);
    }
    for (auto it = contactsByHigh.lower_bound({id, 0});
         it != contactsByHigh.end() && it->first == id; ++it) {
        keys.push_back({it->second, id});
    }
    // In key order, as the exits of all other contacts go out.
    std::sort(keys.begin(), keys.end());
    std::vector<ContactRecord> ended;
    for (const PairKey& key : keys) {
        auto it = contacts.find(key);
        if (it->second.entered) ended.push_back(std::move(it->second));
        EraseContact(it);
    }
    return ended;
}

std::vector<Message> PhysicsWorld2D::Impl::CollectMessages() {
    std::vector<RawContact> events = std::move(raw);
    raw.clear();
    for (RawContact& e : events) {
        if (e.begin) {
            auto [it, inserted] = contacts.try_emplace(e.key);
            ContactRecord& r = it->second;
            if (inserted) {
                contactsByHigh.insert({e.key.second, e.key.first});
                r.low = e.low;
                r.high = e.high;
                r.trigger = e.trigger;
            }
            if (r.touching == 0 && !r.entered && !r.began) {
                r.began = true;
                r.relativeVelocity = e.relativeVelocity;
                r.points = std::move(e.points);
            }
            ++r.touching;
        } else {
            // Ends of pairs already closed (a removed collider) find nothing and are dropped.
            auto it = contacts.find(e.key);
            if (it != contacts.end() && it->second.touching > 0) --it->second.touching;
        }
    }
    // The map is ordered by the colliders' creation ids: that is the delivery order.
    std::vector<Message> messages;
    for (auto it = contacts.begin(); it != contacts.end();) {
        ContactRecord& r = it->second;
        if (!r.entered) {
            if (r.touching > 0) {
                messages.push_back({MessageKind::Enter, it->first, r});
                ++it;
            } else {
                // Touched and let go within one step: it still happened.
                if (r.began) messages.push_back({MessageKind::EnterThenExit, it->first, r});
                EraseContact(it++);
            }
        } else if (r.touching == 0) {
            messages.push_back({MessageKind::Exit, it->first, std::move(r)});
            EraseContact(it++);
        } else {
            if (r.trigger) messages.push_back({MessageKind::Stay, it->first, r});
            ++it;
        }
    }
    return messages;
}

void PhysicsWorld2D::Impl::Deliver(std::vector<Message>& messages) {
    // Game code runs from here on and may remove colliders; a pair removed meanwhile has had
    // its exit (or nothing, if its enter had not gone out yet), so look each one up again.
    for (Message& msg : messages) {
        switch (msg.kind) {
            case MessageKind::Enter: {
                auto it = contacts.find(msg.key);
                if (it == contacts.end() || it->second.entered) break;
                it->second.entered = true;
                Send(MessageKind::Enter, msg.record);
                break;
            }
            case MessageKind::Stay: {
                auto it = contacts.find(msg.key);
                if (it == contacts.end() || !it->second.entered) break;
                Send(MessageKind::Stay, msg.record);
                break;
            }
            case MessageKind::Exit:
                Send(MessageKind::Exit, msg.record);
                break;
            case MessageKind::EnterThenExit:
                Send(MessageKind::Enter, msg.record);
                Send(MessageKind::Exit, msg.record);
                break;
        }
    }
}

void PhysicsWorld2D::Impl::Send(MessageKind kind, const ContactRecord& record) {
    SendToSide(kind, *record.low, *record.high, record, 1.0f);
    SendToSide(kind, *record.high, *record.low, record, -1.0f);
}

void PhysicsWorld2D::Impl::SendToSide(MessageKind kind, Collider2D& self, Collider2D& other,
                                      const ContactRecord& record, float sign) {
    // The message goes to the collider's object and its body's object, which is the same or an
    // ancestor: when none of them handles it there is nothing to look up.
    const uint16_t callback = CallbackOf(kind, record.trigger);
    bool heard = false;
    for (Transform* t = &self.transform(); t && !heard; t = t->parent())
        heard = t->gameObject().mayHandle(callback);
    if (!heard) return;
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) {
        objects[1] = &rb->gameObject();
    }
    if (record.trigger) {
        for (GameObject* go : objects) {
            if (!go) continue;
            ForEachListener(*go, callback, [&](Component& c) {
                switch (kind) {
                    case MessageKind::Enter:
                        c.OnTriggerEnter2D(other);
                        break;
                    case MessageKind::Stay:
                        c.OnTriggerStay2D(other);
                        break;
                    default:
                        c.OnTriggerExit2D(other);
                        break;
                }
            });
        }
        return;
    }
    Collision2D collision;
    Rigidbody2D* otherBody = other.attachedRigidbody();
    collision.gameObject = otherBody ? &otherBody->gameObject() : &other.gameObject();
    collision.collider = &other;
    collision.otherCollider = &self;
    if (kind == MessageKind::Enter) {
        collision.relativeVelocity = record.relativeVelocity * sign;
        collision.contacts = record.points;
    } else {
        b2Vec2 vSelf = self.body_ ? self.body_->GetLinearVelocity() : b2Vec2_zero;
        b2Vec2 vOther = other.body_ ? other.body_->GetLinearVelocity() : b2Vec2_zero;
        collision.relativeVelocity = FromB2(vOther - vSelf);
    }
    for (GameObject* go : objects) {
        if (!go) continue;
        ForEachListener(*go, callback, [&](Component& c) {
            if (kind == MessageKind::Enter) {
                c.OnCollisionEnter2D(collision);
            } else {
                c.OnCollisionExit2D(collision);
            }
        });
    }
}

}  // namespace engine
