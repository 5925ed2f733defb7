/*
 * Restores kept float settings and a volume slider in Awake, then writes each later change back at
 * once. Both paths go through Store's scaling to whole thousandths, which the restore undoes by
 * dividing by 1000. Every handler is added after its value is restored, so the restore does not
 * write back through it.
 */
#include "content/SettingsStore.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "game/flow/VolumeSlider.h"

namespace content {

using namespace engine;

// Clamping first keeps the scaled number within plus or minus 1,000,000, so it fits an int.
// Rounding keeps a product just below a whole number from losing a thousandth: 0.8 is stored as
// 800.
void SettingsStore::Store(const std::string& key, float value) {
    Settings::SetInt(key, static_cast<int>(std::lround(Clamp(value, -1000.0f, 1000.0f) * 1000.0f)));
    Settings::Save();
}

void SettingsStore::Awake() {
    for (const Entry& e : entries) {
        if (!e.value) {
            Log::Error("SettingsStore on '" + name() + "': the setting '" + e.key + "' has no value to keep");
            continue;
        }
        if (Settings::HasKey(e.key)) e.value->SetValue(static_cast<float>(Settings::GetInt(e.key)) / 1000.0f);
        // Weak: the handler lives in the value's own event, so a strong copy would keep the value alive forever.
        std::weak_ptr<game::ObjectFloat> value = e.value;
        std::string key = e.key;
        // Bound to this component: a store that is gone stops writing.
        e.value->OnValueChanged.Add(*this, [value, key] {
            if (auto v = value.lock()) Store(key, v->Value());
        });
    }
    if (volumeKey.empty()) return;
    Slider* slider = volume.Get();
    if (!slider) {
        Log::Error("SettingsStore on '" + name() + "': no volume slider, so the volume is not kept");
        return;
    }
    if (Settings::HasKey(volumeKey)) {
        float v = Clamp01(static_cast<float>(Settings::GetInt(volumeKey)) / 1000.0f);
        // Listeners are not told of this change, so the mixer is updated by hand below.
        slider->SetValueWithoutNotify(v);
        if (auto* mixerSlider = slider->GetComponent<game::VolumeSlider>()) mixerSlider->UpdateVolume(v);
    }
    std::string key = volumeKey;
    slider->onValueChanged.Add(*this, [key](float v) { Store(key, v); });
}

ENGINE_FIELDS(SettingsStore::Entry) {
    f.Field("key", &T::key);
    f.Field("value", &T::value);
}

ENGINE_FIELDS(SettingsStore) {
    f.Field("entries", &T::entries);
    f.Field("volumeKey", &T::volumeKey);
    f.Field("volume", &T::volume);
}

}  // namespace content
