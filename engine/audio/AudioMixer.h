#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SharedAsset.h"

namespace engine {

class AudioMixer;

/// A bus of a mixer that sources send to. Its loudness follows one exposed
/// parameter of its mixer, read as decibels.
class AudioMixerGroup final : public SharedAsset {
public:
    std::weak_ptr<AudioMixer> audioMixer;  ///< The mixer this group belongs to.
    std::string volumeParameter;           ///< Exposed parameter for the group's attenuation, dB; empty: 0 dB.

    /// Linear gain of the group: 1 without a parameter or a mixer; 0 at -80 dB or below.
    float Gain() const;
};

/// Mixer settings with float parameters exposed by name (volumes in decibels
/// and the like) and the groups sources route to.
class AudioMixer final : public SharedAsset, public std::enable_shared_from_this<AudioMixer> {
public:
    static std::shared_ptr<AudioMixer> Create(std::string name);

    /// Makes a parameter reachable by name, at its default value (content code).
    void ExposeParameter(std::string parameter, float defaultValue = 0);
    /// Sets an exposed parameter. An unknown name or a value that is not a
    /// number changes nothing, returns false and logs an error (once per name).
    bool SetFloat(std::string_view parameter, float value);
    /// Reads an exposed parameter; false (value untouched) for an unknown name.
    bool GetFloat(std::string_view parameter, float& value) const;
    /// Returns the parameter to its default; false for an unknown name.
    bool ClearFloat(std::string_view parameter);
    std::vector<std::string> exposedParameters() const;

    /// A new group of this mixer, optionally driven by an exposed parameter (dB).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName, std::string volumeParameter = {});
    /// The first group with this name, nullptr when none.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view groupName) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    /// Decibels to a linear gain; -80 dB and below is silence.
    static float DecibelsToGain(float decibels);

private:
    AudioMixer() = default;
    struct Parameter {
        float value = 0;
        float defaultValue = 0;
    };
    std::map<std::string, Parameter, std::less<>> parameters_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::set<std::string, std::less<>> reportedProblems_;
};

}  // namespace engine
