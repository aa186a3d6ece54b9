#include "game/TrapSaw.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void TrapSaw::ReadFields(const engine::FieldReader& f) {
    thisTranform.reset(f.Reference("thisTranform"));
    timeRot = f.Float("timeRot", timeRot);
}

void TrapSaw::Start() {
    engine::GameObject* blade = thisTranform.get();
    if (!blade) return;
    // A blade with an even number of teeth looks the same after half a turn, so restarting
    // each loop from the start reads as one endless spin.
    spin_ = engine::TweenLocalRotation(blade->transform(), kSpinAngle, timeRot,
                                       engine::RotateMode::FullTurn)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
}
