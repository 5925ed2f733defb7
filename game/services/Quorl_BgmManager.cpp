/*
 * Switches background music through two shared events and stores the choice. Awake subscribes the
 * manager, then either claims the single instance or unsubscribes and removes a copy; Start sets
 * the clip and raises the event matching the stored setting. The handlers write the setting first
 * and then look the source up through Source, so the choice is kept even when there is no source
 * to play.
 */
#include "game/services/Quorl_BgmManager.h"

#include "engine/core/Fields.h"

namespace game {

engine::StaticValue<engine::Ref<Quorl_BgmManager>> Quorl_BgmManager::instance_{engine::Ref<Quorl_BgmManager>()};
engine::StaticObject<BGM_Event> Quorl_BgmManager::bgmOn_;
engine::StaticObject<BGM_Event> Quorl_BgmManager::bgmOff_;

ENGINE_MESSAGES(Quorl_BgmManager) {
    m.Op("BGM_Play", &Quorl_BgmManager::BGM_Play).Op("BGM_Stop", &Quorl_BgmManager::BGM_Stop);
}

Quorl_BgmManager* Quorl_BgmManager::instance() { return instance_.get().Get(); }

void Quorl_BgmManager::Awake() {
    // Replaces whatever the field held with the source on this same object; later uses go through
    // Source, which logs when there is none.
    _aud = gameObject().GetComponent<engine::AudioSource>();
    BGM_ON().Add(this, &Quorl_BgmManager::BGM_Play);
    BGM_OFF().Add(this, &Quorl_BgmManager::BGM_Stop);
    if (Quorl_BgmManager* first = instance(); first && first != this) {
        // A copy on its way out must not switch the music in the frame it still lives.
        OnDestroy();
        // A copy on the first manager's own object must not take that object with it.
        if (&first->gameObject() == &gameObject()) engine::Destroy(this);
        else engine::Destroy(&gameObject());
        return;
    }
    instance_ = engine::Ref<Quorl_BgmManager>(*this);
    engine::DontDestroyOnLoad(gameObject());
}

void Quorl_BgmManager::Start() {
    if (instance() != this) return;  // a copy on its way out
    // The clip has to be in place before the event below starts playback.
    if (_backGroundMusic) {
        if (engine::AudioSource* source = Source("Start")) source->clip(_backGroundMusic);
    }
    // Raised as an event, so the handler also stores the value: a first run with nothing stored
    // reads 1, plays, and leaves 1 behind.
    if (engine::Settings::GetInt(BGM_TYPE, 1) == 1) BGM_ON().Invoke();
    else BGM_OFF().Invoke();
}

void Quorl_BgmManager::OnDestroy() {
    BGM_ON().Remove(this, &Quorl_BgmManager::BGM_Play);
    BGM_OFF().Remove(this, &Quorl_BgmManager::BGM_Stop);
}

void Quorl_BgmManager::Reset() {
    transform().localPosition(engine::Vector3(0));
    transform().localScale(engine::Vector3(1));
    transform().localRotation(engine::Quaternion(1, 0, 0, 0));
    gameObject().name("Quorl_BGM Manager");
    engine::AudioSource* source = gameObject().GetComponent<engine::AudioSource>();
    // Reuses a source already on the object, so running Reset again adds no second one.
    if (!source) source = gameObject().AddComponent<engine::AudioSource>();
    _aud = source;
    source->loop(true);
    source->ignoreListenerPause(true);
}

void Quorl_BgmManager::BGM_Play() {
    engine::Log::Info("BGM 开启");
    engine::Settings::SetInt(BGM_TYPE, 1);
    engine::Settings::Save();
    if (engine::AudioSource* source = Source("BGM_Play")) source->Play();
}

void Quorl_BgmManager::BGM_Stop() {
    engine::Log::Info("BGM 关闭");
    engine::Settings::SetInt(BGM_TYPE, 0);
    engine::Settings::Save();
    if (engine::AudioSource* source = Source("BGM_Stop")) source->Pause();
}

engine::AudioSource* Quorl_BgmManager::Source(const char* operation) {
    if (engine::AudioSource* source = _aud.Get()) return source;
    engine::Log::Error("Quorl_BgmManager on '" + gameObject().name() + "': " + operation +
                       " needs the music source _aud, which is not set");
    return nullptr;
}

ENGINE_FIELDS(Quorl_BgmManager) {
    f.Field("_aud", &T::_aud);
    f.Field("_backGroundMusic", &T::_backGroundMusic);
}

}  // namespace game
