// Built-in content: the demo game's scenes, prefabs and assets.
namespace content {
[[maybe_unused]] constexpr const char* kContentName = "Crawlspace demo";
}
