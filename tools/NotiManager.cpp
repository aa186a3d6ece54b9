#include "tools/NotiManager.h"

engine::Ref<NotiManager> NotiManager::instant;

NotiManager::~NotiManager() {
    if (instant.get() == this) instant.reset();
}

void NotiManager::Awake() {
    instant.reset(this);
}

void NotiManager::Log(const std::string& line) {
    text_ += "\n";
    text_ += line;
    if (onTextChanged) onTextChanged(text_);
}
