/*
 * Holds a spike still as a static body and lets it fall by making the body dynamic. The drop comes
 * from DropSpikes, called from outside or by Update once the state is PLAY. On touching ground the
 * spike can remove itself, if isDestroyOnTouchGround is set.
 */
#include "game/CellingSpike.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameController.h"
#include "tools/Debug.h"

void CellingSpike::ReadFields(const engine::FieldReader& f) {
    isDropOnTrigger = f.Bool("isDropOnTrigger", isDropOnTrigger);
    isDestroyOnTouchGround = f.Bool("isDestroyOnTouchGround", isDestroyOnTouchGround);
}

void CellingSpike::Start() {
    selfRig.reset(gameObject().GetComponent<engine::Rigidbody2D>());
    if (!selfRig) {
        engine::Log::Error("CellingSpike on '" + gameObject().path() + "': no Rigidbody2D");
        return;
    }
    // Let go before its first frame (a button pressed at once): it falls straight away.
    selfRig->SetBodyType(isDropped ? engine::RigidbodyType2D::Dynamic
                                   : engine::RigidbodyType2D::Static);
}

void CellingSpike::Update() {
    // isDropped makes the automatic drop happen once; with isDropOnTrigger the state is not even
    // looked at.
    if (isDropOnTrigger || isDropped) return;
    const GameController* game = GameController::instance();
    if (game && game->state() == GameState::PLAY) DropSpikes();
}

void CellingSpike::DropSpikes() {
    isDropped = true;
    // selfRig is empty until Start has run. An earlier call just records isDropped, and Start then
    // chooses Dynamic from it.
    if (engine::Rigidbody2D* body = selfRig.get()) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
}

void CellingSpike::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ground")) return;
    if (!isDestroyOnTouchGround) return;
    Debug::Log(std::string("Got tag ground: ") + Debug::ToText(true));
    engine::GameObject::Destroy(&gameObject());
}
