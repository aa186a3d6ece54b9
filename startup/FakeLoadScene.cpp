#include "startup/FakeLoadScene.h"

#include "engine/core/SceneManager.h"

void FakeLoadScene::OnEnable() {
    // Loaded at the end of this frame; nothing waits for it.
    engine::SceneManager::Current().LoadScene(gameSceneIndex);
}
