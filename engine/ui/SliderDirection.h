#pragma once

namespace engine {

// The way a slider's or scroll bar's value grows across its rectangle.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// 0 for the horizontal directions, 1 for the vertical ones.
constexpr int AxisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
// Whether the value grows as x (or y, measured up) decreases.
constexpr bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace engine
