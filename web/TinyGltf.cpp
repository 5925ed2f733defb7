// tinygltf's implementation, from Debian's header (the native build links Debian's
// library built from the same header). Images are decoded by stb_image, whose
// implementation is the renderer's (engine/rendering/Texture2D.cpp).
#include <stb/stb_image.h>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
