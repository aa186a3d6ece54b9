#pragma once

// What the yes/no popup asks.
enum class ConfirmPopupType { Exit = 0, ReplayLevel = 1 };
