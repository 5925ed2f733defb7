#pragma once
// A fingerprint of the game's state for comparing two runs frame by frame.

#include <cstdint>
#include <string>

namespace content {

/// 64-bit FNV-1a over what a player would see differ: the position and
/// rotation of every player, monster, walking agent and door (and whether the
/// door is open), the level manager's level, scene and loaded flag, the active
/// scene, and each flashlight's switch, power, intensity and range. Floats are
/// hashed by their bits, so the same build gives the same hash for the same state.
std::uint64_t HashGameState();

/// The hash as the hashes file writes it: 16 lower-case hex digits.
std::string HashText(std::uint64_t hash);

}  // namespace content
