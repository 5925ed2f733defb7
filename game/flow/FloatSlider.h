#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "game/core/ObjectFloat.h"

namespace game {

/// A live setting kept in a shared float asset: the slider starts at the
/// asset's value and every move of it is written to the asset.
class FloatSlider : public engine::Behaviour {
    ENGINE_TYPE(FloatSlider)
public:
    engine::Ref<engine::Slider> slider;
    std::shared_ptr<ObjectFloat> floatObj;

    /// Moves the slider to the asset's value, then follows the slider.
    void Start() override;

    /// Moves the slider to val (which, if it moved, writes the asset as any move does),
    /// then stores val in the asset: its subscribers are told twice.
    void SetValue(float val);
    /// Puts the asset back to its default; the slider stays where it is.
    void ResetValue();

private:
    void OnSliderChanged(float val);
    bool Ready(const char* operation) const;
};

}  // namespace game
