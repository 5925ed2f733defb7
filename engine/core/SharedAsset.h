#pragma once

#include <memory>
#include <string>

namespace engine {

/// Base of the game's shared data assets. Made by content code, held by
/// std::shared_ptr, alive for the whole run, referenced from any number of components.
class SharedAsset {
public:
    virtual ~SharedAsset() = default;
    std::string name;  ///< The asset's name as content gave it.
};

}  // namespace engine
