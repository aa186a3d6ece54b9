/*
 * Turns a shake animation on and off; isShaking remembers the state, so repeated requests to start
 * neither log nor set the animator again.
 */
#include "shop/ButtonFX.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Animator.h"
#include "tools/Debug.h"

void ButtonFX::Awake() {
    if (!btnAnim) btnAnim = gameObject().GetComponent<engine::Animator>();
}

void ButtonFX::ReadFields(const engine::FieldReader& fields) {
    // An object without an Animator leaves btnAnim null, the value for which Awake searches this
    // object.
    if (engine::GameObject* go = fields.Reference("btnAnim")) {
        btnAnim = go->GetComponent<engine::Animator>();
    }
}

void ButtonFX::Shake(bool isShake) {
    if (isShake) {
        if (isShaking) return;
        Debug::Log("Set anim !!!!");
        isShaking = true;
        if (btnAnim) btnAnim->SetBool("IsShake", true);
    } else {
        isShaking = false;
        if (btnAnim) btnAnim->SetBool("IsShake", false);
    }
}
