/*
 * Turns encoded pictures into named textures whose texels live in a RenderTarget. Decode and
 * LoadFile have stb_image expand the data to four channels, then share FromRgba, which copies and
 * flips the rows. Find sits on top: it tries the registered assets, then a file, then the
 * placeholder, so its callers get a texture in each case.
 */
#include "engine/rendering/Texture2D.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace engine {

namespace {
// rgba must hold w * h * 4 bytes; it is only read, and the caller still frees it.
std::shared_ptr<Texture2D> FromRgba(const unsigned char* rgba, int w, int h, std::string name) {
    auto texture = std::make_shared<Texture2D>();
    texture->name = name;
    texture->picture = std::make_shared<RenderTarget>(w, h, std::move(name));
    // Taken once outside the loops, because each call syncs and marks the GPU copy stale.
    auto& px = texture->picture->pixels();
    // Picture files run top-down; targets run bottom-up.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For w = 2, h = 3, the texel x = 1, y = 0 comes from file row 2: (2 * 2 + 1) * 4 =
            // byte 20.
            const unsigned char* p = rgba + (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + x) * 4;
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = {p[0], p[1],
                                                                                                           p[2], p[3]};
        }
    return texture;
}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Placeholder() {
    auto texture = std::make_shared<Texture2D>();
    texture->name = "Placeholder";
    texture->placeholder = true;
    texture->picture = std::make_shared<RenderTarget>(2, 2, "Placeholder");
    texture->picture->Clear(ToColor(kPlaceholderColor));
    texture->picture->filterMode(FilterMode::Point);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const unsigned char* bytes, std::size_t size, std::string name) {
    int w = 0, h = 0, n = 0;
    // The size is bounded before the cast because stb_image takes an int. The final 4 asks for
    // RGBA whatever the data holds; n receives the picture's own channel count and isn't used.
    unsigned char* rgba =
        size > 0 && size < (1u << 30) ? stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4) : nullptr;
    if (!rgba) {
        Log::Error("Texture '" + name + "': couldn't decode the picture (" +
                   std::string(size ? stbi_failure_reason() : "no data") + ")");
        return nullptr;
    }
    auto texture = FromRgba(rgba, w, h, std::move(name));
    // FromRgba has copied the texels, so stb_image's buffer can go.
    stbi_image_free(rgba);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path, std::string name) {
    int w = 0, h = 0, n = 0;
    unsigned char* rgba = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!rgba) {
        Log::Error("Texture '" + name + "': couldn't read the picture (" + std::string(stbi_failure_reason()) + ")");
        return nullptr;
    }
    auto texture = FromRgba(rgba, w, h, std::move(name));
    stbi_image_free(rgba);
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::Find(std::string_view name) {
    // An asset of another type under this name fails the cast, and the search goes on to the
    // files.
    if (auto registered = std::dynamic_pointer_cast<Texture2D>(Resources::FindAsset(name))) return registered;
    std::shared_ptr<Texture2D> texture;
    if (auto path = Resources::FilePath(name, {"", ".png"}, false)) texture = LoadFile(*path, std::string(name));
    else Log::Error("Texture '" + std::string(name) + "' not found; drawn as the magenta placeholder");
    // Catches both a missing file and one that wouldn't decode. Each such name gets its own
    // placeholder object, which is then registered like a loaded picture.
    if (!texture) texture = Placeholder();
    // Remembered under its name, so the file is read (and a miss reported) once.
    if (IsSafeResourceName(name)) Resources::Register(std::string(name), texture);
    return texture;
}

}  // namespace engine
