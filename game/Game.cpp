// The game library's anchor; each subsystem lives in its own folder.
namespace game {
[[maybe_unused]] constexpr const char* kGameName = "Crawlspace";
}
