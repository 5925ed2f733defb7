/*
 * Resets a transform in world space, while a parent's scale still applies to it.
 */
#include "game/services/Quorl_KuoZhan.h"

namespace game {

engine::Transform& Quorl_KuoZhan::Zero(engine::Transform& trans) {
    trans.position(engine::Vector3(0));
    trans.eulerAngles(engine::Vector3(0));
    trans.localScale(engine::Vector3(1));
    return trans;
}

}  // namespace game
