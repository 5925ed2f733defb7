/*
 * Keeps one table of 32 layer names and converts between names, layer numbers and bit masks.
 * Lookups, mask building and renaming all go through that table, so a rename takes effect at the
 * next lookup, while masks already built keep their bits.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Static.h"

namespace engine {

namespace {
struct LayerNames {
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};
StaticObject<LayerNames> g_layers;
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (g_layers->names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return g_layers->names[static_cast<std::size_t>(layer)];
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t mask = 0;
    for (auto name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        // Layers 1 and 4 give 2 | 16 = 18; the unsigned shift keeps layer 31 well defined.
        mask |= 1u << layer;
    }
    return static_cast<std::int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is outside 0-31");
        return;
    }
    g_layers->names[static_cast<std::size_t>(layer)] = std::move(name);
}

ENGINE_FIELDS(LayerMask) { f.Field("value", &T::value); }

}  // namespace engine
