/*
 * Steps a setting by one and checks only the limit it moves toward.
 */
#include "common/value_settings.h"

namespace korvane {

uint8_t value_after_down(ValueSettingId id, uint8_t value) {
    const ValueSetting& v = value_settings[static_cast<size_t>(id)];
    // A wrapped 255 is not below 0, so the clamp further down would miss it.
    if (v.min == 0) return value == 0 ? 0 : static_cast<uint8_t>(value - 1);
    const auto next = static_cast<uint8_t>(value - 1);
    return next < v.min ? v.min : next;
}

uint8_t value_after_up(ValueSettingId id, uint8_t value) {
    const ValueSetting& v = value_settings[static_cast<size_t>(id)];
    const auto next = static_cast<uint8_t>(value + 1);
    return next > v.max ? v.max : next;
}

}  // namespace korvane
