#pragma once
// Keeps the pause menu's settings between runs.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "game/core/ObjectFloat.h"

namespace content {

/// Saves shared float settings (and a volume slider) in the stored settings
/// whenever they change, and puts the stored values back before the first
/// frame, so a setting changed in one run holds at the next start. The game's
/// own sliders only change the live values; keeping them is this component's job.
/// Values are stored as whole thousandths.
class SettingsStore : public engine::Behaviour {
    ENGINE_TYPE(SettingsStore)
public:
    struct Entry {
        std::string key;                           ///< Stored-settings key.
        std::shared_ptr<game::ObjectFloat> value;  ///< The live setting.
    };
    std::vector<Entry> entries;          ///< The float settings kept.
    std::string volumeKey;               ///< Key of the volume; empty: the volume is not kept.
    engine::Ref<engine::Slider> volume;  ///< The volume slider, [0, 1].

    /// In Awake, so the values are back before any slider or camera reads them at its start.
    void Awake() override;

private:
    static void Store(const std::string& key, float value);
};

}  // namespace content
