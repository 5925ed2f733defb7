#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A set of physics layers (bit i is layer i), with the names of layers 0-31.
/// Names are per run: every new Runtime starts from the defaults ("Default" 0,
/// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5).
struct LayerMask {
    std::int32_t value = 0;  ///< Bit i set: layer i is in the mask.

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t bits) : value(bits) {}
    constexpr operator std::int32_t() const { return value; }

    /// The layer with this name, -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, empty when it has none or is outside 0-31.
    static std::string LayerToName(int layer);
    /// The mask of the named layers; unknown names are skipped with a logged warning.
    static std::int32_t GetMask(std::initializer_list<std::string_view> layerNames);
    /// Names a layer (0-31); an empty name clears it.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
