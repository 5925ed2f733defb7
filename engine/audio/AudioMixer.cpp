/*
 * Keeps named float parameters and the groups that read them as decibels. A group stores only a
 * parameter name and a weak link to its mixer, and looks the value up whenever its gain is asked
 * for, so a SetFloat is heard the next time the audio service computes gains.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

float AudioMixerGroup::Gain() const {
    if (volumeParameter.empty()) return 1.0f;
    auto mixer = audioMixer.lock();
    float db = 0;
    // A mixer that has been destroyed or a name that was never exposed leaves the group at unity
    // gain, so a broken link does not mute its sources.
    if (!mixer || !mixer->GetFloat(volumeParameter, db)) return 1.0f;
    return AudioMixer::DecibelsToGain(db);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    std::shared_ptr<AudioMixer> mixer(new AudioMixer());
    mixer->name = std::move(name);
    return mixer;
}

void AudioMixer::ExposeParameter(std::string parameter, float defaultValue) {
    // Exposing a name again overwrites both its default and its current value.
    parameters_[std::move(parameter)] = Parameter{defaultValue, defaultValue};
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = parameters_.find(parameter);
    const bool known = it != parameters_.end();
    if (known && std::isfinite(value)) {
        it->second.value = value;
        return true;
    }
    // Sliders call this on every move: say it once per name and problem, not per frame.
    const std::string problem = known ? "'" + std::string(parameter) + "' was given a value that is not a number"
                                      : "no exposed parameter named '" + std::string(parameter) + "'";
    // insert reports true only for text not yet in the set, so an unknown name and a non-finite
    // value are each logged once per parameter.
    if (reportedProblems_.insert(problem).second) Log::Error("AudioMixer '" + name + "': SetFloat: " + problem);
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    value = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second.value = it->second.defaultValue;
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> out;
    for (auto& [key, p] : parameters_) out.push_back(key);
    return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName, std::string volumeParameter) {
    auto group = std::make_shared<AudioMixerGroup>();
    group->name = std::move(groupName);
    group->volumeParameter = std::move(volumeParameter);
    // The mixer owns its groups, so the link back is weak; a shared one would form a cycle that
    // keeps both alive.
    group->audioMixer = weak_from_this();
    groups_.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) const {
    for (auto& g : groups_)
        if (g->name == groupName) return g;
    return nullptr;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison so that NaN also ends up as silence.
    if (!(decibels > -80.0f)) return 0.0f;
    // For example, -20 dB gives 0.1, 0 dB gives 1 and +20 dB gives 10; there is no upper limit.
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
