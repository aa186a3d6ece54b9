/*
 * Plays an idle animation until a deadly contact during play, then carries out the figure's death
 * once. The collision and trigger callbacks filter contacts through CanBeHit and by tag, and a
 * collision with a car or line also sets hitDirection. Both lead to OnCarHit, which sets isDead,
 * tells the level, picks the death animation from hitDirection and takes the body out of the
 * physics play.
 */
#include "game/Stickman.h"

#include "engine/assets/FieldReader.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/GameController.h"
#include "game/LevelController.h"
#include "game/ReferencedComponent.h"
#include "tools/Debug.h"

void Stickman::ReadFields(const engine::FieldReader& f) {
    isRandomAction = f.Bool("isRandomAction", isRandomAction);
    // The list is replaced only when the field is present, so a file without it keeps the current
    // names.
    if (f.Has("actionName")) actionName = f.StringList("actionName");
    deadLeftName = f.String("deadLeftName", deadLeftName);
    deadRightName = f.String("deadRightName", deadRightName);
    StickerManBody.reset(
        ReferencedComponent<engine::SkeletonAnimation>(f, "StickerManBody", "SkeletonAnimation"));
    StickerManCollider.reset(
        ReferencedComponent<engine::Collider2D>(f, "StickerManCollider", "collider"));
    StickerManRiggid.reset(
        ReferencedComponent<engine::Rigidbody2D>(f, "StickerManRiggid", "Rigidbody2D"));
    WhiteSmoke.reset(f.Reference("WhiteSmoke"));
}

void Stickman::Start() {
    hitDirection = HitDirection::LEFT;
    if (engine::GameObject* smoke = WhiteSmoke.get()) smoke->SetActive(false);
    // pick is used as an index below, so an empty list has to leave here; the figure then gets no
    // idle animation.
    if (actionName.empty()) return;
    size_t pick = 0;
    if (isRandomAction) {
        pick = static_cast<size_t>(
            engine::Engine::Get().random().Range(0, static_cast<int>(actionName.size())));
    }
    if (engine::SkeletonAnimation* body = StickerManBody.get()) {
        body->SetAnimation(0, actionName[pick], true);
    }
}

bool Stickman::CanBeHit() const {
    const GameController* game = GameController::instance();
    // Without a game controller the answer is false, so contacts do nothing.
    return !isDead && game && game->state() == GameState::PLAY;
}

void Stickman::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!CanBeHit() || !collision.gameObject) return;
    const engine::GameObject& other = *collision.gameObject;
    if (other.CompareTag("KILLZONE")) {
        // A kill zone has no side: hitDirection keeps its value, which Start set to LEFT.
        OnCarHit();
    } else if (other.CompareTag("Line") || other.CompareTag("NORMALCAR")) {
        const engine::Vec2 v = collision.relativeVelocity;
        Debug::Log("Check direction: " + Debug::ToText(v.x) + " - " + Debug::ToText(v.y));
        // The sign of the horizontal relative velocity picks the side: -3 gives RIGHT and so
        // deadRightName, while 0 or more gives LEFT. It must be set before OnCarHit, which reads
        // it.
        hitDirection = v.x < 0.0f ? HitDirection::RIGHT : HitDirection::LEFT;
        OnCarHit();
    }
}

void Stickman::OnTriggerEnter2D(engine::Collider2D& other) {
    if (CanBeHit() && other.gameObject().CompareTag("KILLZONE")) OnCarHit();
}

void Stickman::OnCarHit() {
    // A car that hits the figure calls this too, in the same step as the figure's own
    // collision: one death, one report, one sound.
    if (isDead) return;
    // Set before the level is told, so a call that comes back here during the report returns at
    // once.
    isDead = true;
    // The level this figure sits under is preferred; the global instance serves a figure placed
    // outside one.
    LevelController* level = gameObject().GetComponentInParent<LevelController>();
    if (!level) level = LevelController::instance();
    if (level) level->OnCarHitHuman();
    const std::string& death = hitDirection == HitDirection::RIGHT ? deadRightName : deadLeftName;
    if (engine::SkeletonAnimation* body = StickerManBody.get(); body && !death.empty()) {
        body->SetAnimation(0, death, false);
    }
    if (auto* audio = engine::AudioManager::Instance()) audio->Play("PersonDead");
    if (engine::Rigidbody2D* body = StickerManRiggid.get()) {
        // Static holds the body where it died, and the trigger below lets cars and the line pass
        // through it.
        body->SetBodyType(engine::RigidbodyType2D::Static);
    }
    if (engine::Collider2D* collider = StickerManCollider.get()) collider->SetIsTrigger(true);
}
