#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/SharedAsset.h"
#include "engine/rendering/RenderTarget.h"

namespace engine {

/// A picture for materials and interface images, by name: a registered asset,
/// else a PNG file under the content folder. A name that finds neither is a
/// logged error (once per name) and gives the magenta placeholder, so a missing
/// picture shows on screen instead of vanishing.
class Texture2D : public SharedAsset {
public:
    std::shared_ptr<RenderTarget> picture;  ///< The texels; never empty.
    bool placeholder = false;               ///< Stands in for a picture that could not be had.

    /// The texture of that name (registered, or "<name>" / "<name>.png" under the content folder).
    static std::shared_ptr<Texture2D> Find(std::string_view name);
    /// Decodes a PNG (or any picture stb_image reads) from a file; nullptr with a logged error on failure.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path, std::string name);
    /// From encoded bytes in memory (a model's embedded picture); nullptr with a logged error on failure.
    static std::shared_ptr<Texture2D> Decode(const unsigned char* bytes, std::size_t size, std::string name);
    /// The 2 x 2 magenta picture drawn where a texture, mesh, model or font is missing.
    static std::shared_ptr<Texture2D> Placeholder();
    static constexpr Color32 kPlaceholderColor{255, 0, 255, 255};
};

}  // namespace engine
