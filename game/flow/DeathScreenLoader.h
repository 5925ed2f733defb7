#pragma once

#include "engine/core/Engine.h"

namespace game {

/// The death screen: requests the lose placement when it starts; its buttons
/// replay the level of death or go back to the title screen.
class DeathScreenLoader : public engine::Behaviour {
    ENGINE_TYPE(DeathScreenLoader)
public:
    /// Requests the lose placement.
    void Start() override;

    /// Click handler: load the level of death afresh (the manager's current level still names it).
    void Relive();
    /// Click handler: destroy the user-interface root, then load the title screen.
    void FirstScene();

private:
    std::string Describe() const { return "DeathScreenLoader on '" + name() + "'"; }
};

}  // namespace game
