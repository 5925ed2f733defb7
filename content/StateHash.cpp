/*
 * Folds selected game state into one 64-bit number. HashGameState feeds a single Fnv1a object type
 * by type, then the level manager and the active scene. The result depends on the order of the
 * feeding as well as the values, so moving, adding or removing a step changes every hash, and
 * hashes recorded before such a change no longer compare.
 */
#include "content/StateHash.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/rendering/Light.h"
#include "game/effects/FlashLight.h"
#include "game/enemies/AgentWalkBehavior.h"
#include "game/enemies/MonsterBehavior.h"
#include "game/flow/LevelManager.h"
#include "game/interaction/DoorBehavior.h"
#include "game/player/PlayerMovement.h"

namespace content {

namespace {

class Fnv1a {
public:
    // The multiplication wraps modulo 2^64 by design. Multi-byte values are fed in the machine's
    // own byte order.
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    void Int(std::int64_t v) { Bytes(&v, sizeof v); }
    void Float(float v) {
        // -0 and 0 are the same state. (memcpy: the browser build's library has no std::bit_cast.)
        std::uint32_t bits = 0;
        if (v != 0.0f) std::memcpy(&bits, &v, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    // The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs
    // from "a" then "bc".
    void Text(std::string_view s) {
        Int(static_cast<std::int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Pose(const engine::Transform& t) {
        const engine::Vector3 p = t.position();
        const engine::Quaternion q = t.rotation();
        // Components are compared by bits, so q and -q hash differently although they are the same
        // rotation.
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) Float(v);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// The tag and count are hashed even when no object is found, which keeps the types apart. Objects
// are visited in the order the search returns them, so that order is part of the hash too.
template <typename T, typename Each>
void HashAll(Fnv1a& h, char tag, Each each) {
    const auto all = engine::FindObjectsOfType<T>();
    h.Int(tag);
    h.Int(static_cast<std::int64_t>(all.size()));
    for (T* t : all) each(*t);
}

}  // namespace

std::uint64_t HashGameState() {
    Fnv1a h;
    HashAll<game::PlayerMovement>(h, 'P', [&](game::PlayerMovement& p) { h.Pose(p.transform()); });
    HashAll<game::MonsterBehavior>(h, 'M', [&](game::MonsterBehavior& m) { h.Pose(m.transform()); });
    HashAll<game::AgentWalkBehavior>(h, 'A', [&](game::AgentWalkBehavior& a) { h.Pose(a.transform()); });
    HashAll<game::DoorBehavior>(h, 'D', [&](game::DoorBehavior& d) {
        h.Int(d.IsOpen());
        h.Pose(d.transform());
    });
    HashAll<game::FlashLight>(h, 'F', [&](game::FlashLight& f) {
        h.Int(f.toggle());
        h.Int(f.isPowered());
        if (const engine::Light* light = f.lightSource.Get()) {
            h.Float(light->intensity());
            h.Float(light->range());
        }
    });
    // Hashed with or without a level manager; the fields below follow only when there is one.
    h.Int('L');
    if (game::LevelManager* manager = game::LevelManager::Instance()) {
        h.Int(manager->currentLevel());
        h.Text(manager->currentSceneName());
        h.Int(manager->fullyLoaded());
    }
    h.Text(engine::SceneManager::GetActiveScene().name());
    return h.value();
}

std::string HashText(std::uint64_t hash) {
    // Sixteen digits and the terminating zero. Short values are padded, so 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace content
