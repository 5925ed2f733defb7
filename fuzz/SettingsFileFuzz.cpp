// The settings file, whatever bytes it holds: a valid file reads back exactly,
// a corrupt one reads as empty with one warning and is kept byte for byte
// beside the file, and what the store then saves reads back exactly. A second
// mode drives the store with keys of any bytes: Save never throws, refuses
// only what JSON cannot hold, and the file always matches a plain model.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include "FuzzCheck.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int64_t>;

const fs::path& Dir() {
    static const fs::path dir = fuzz::ScratchFolder("settings");
    return dir;
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The file as settings by the rule the store states: an object of integers within 32 bits.
std::optional<Values> Reference(const std::string& text) {
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    Values out;
    for (auto& [key, value] : json.items()) {
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() > 2147483647u) return std::nullopt;
            out[key] = static_cast<std::int64_t>(value.get<std::uint64_t>());
        } else if (value.is_number_integer()) {
            const auto v = value.get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
            out[key] = v;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

/// Whether JSON can hold the key (its writer refuses text that is not UTF-8).
bool Storable(const std::string& key) {
    try {
        (void)nlohmann::json(key).dump();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ExpectFileHolds(const std::string& path, const Values& model) {
    if (!fs::exists(path)) {
        FUZZ_CHECK(model.empty(), "values were stored but no file was written");
        return;
    }
    auto back = Reference(Read(path));
    FUZZ_CHECK(back.has_value(), "the saved file is not valid settings: " + fuzz::Shown(Read(path)));
    FUZZ_CHECK(*back == model, "the saved file differs from what was stored");
}

void FileMode(const std::string& bytes) {
    const std::string path = (Dir() / "settings.json").string();
    const std::string aside = path + ".corrupt";
    fs::remove(aside);
    { std::ofstream(path, std::ios::binary) << bytes; }
    const std::optional<Values> expected = Reference(bytes);

    engine::LogCapture log;
    engine::SettingsStore store(path);
    store.HasKey("");  // loads
    if (expected) {
        for (auto& [key, value] : *expected)
            FUZZ_CHECK(store.HasKey(key) && store.GetInt(key, 0) == value, "key " + fuzz::Shown(key) + " lost");
        FUZZ_CHECK(log.lines().empty(), "a valid file logged: " + log.lines().front().text);
        FUZZ_CHECK(Read(path) == bytes, "a valid file was changed by reading it");
    } else {
        FUZZ_CHECK(log.Count("is corrupt", engine::LogType::Warning) == 1, "a corrupt file not reported once");
        FUZZ_CHECK(Read(aside) == bytes, "the corrupt file was not kept byte for byte");
        FUZZ_CHECK(!fs::exists(path), "the corrupt file is still in place");
    }
    Values model = expected.value_or(Values{});
    store.SetInt("fuzz", 7);
    model["fuzz"] = 7;
    FUZZ_CHECK(store.Save(), "saving failed");
    ExpectFileHolds(path, model);
}

void OperationMode(const std::string& bytes) {
    const std::string path = (Dir() / "ops.json").string();
    fs::remove(path);
    engine::LogCapture log;
    Values model;
    auto store = std::make_unique<engine::SettingsStore>(path);
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i++]) : 0; };
    while (i < bytes.size()) {
        const std::uint8_t op = next();
        const std::size_t length = next() % 8;
        std::string key = bytes.substr(std::min(i, bytes.size()), length);
        i += key.size();
        // Spans the whole 32-bit range.
        const int value = static_cast<int>(static_cast<std::int8_t>(next())) * 16777215;
        switch (op % 4) {
            case 0: {
                const int errors = log.Count(engine::LogType::Error);
                store->SetInt(key, value);
                if (Storable(key)) model[key] = value;
                else FUZZ_CHECK(log.Count(engine::LogType::Error) == errors + 1, "a refused key was not logged");
                break;
            }
            case 1:
                store->DeleteKey(key);
                model.erase(key);
                break;
            case 2:
                FUZZ_CHECK(store->Save(), "saving failed");
                ExpectFileHolds(path, model);
                break;
            case 3:  // a new process: what it reads is what was saved last
                FUZZ_CHECK(store->Save(), "saving failed");
                store = std::make_unique<engine::SettingsStore>(path);
                break;
        }
        const bool has = model.count(key) != 0;
        FUZZ_CHECK(store->HasKey(key) == has, "key " + fuzz::Shown(key) + " differs from the model");
        if (has) FUZZ_CHECK(store->GetInt(key, 0) == model[key], "value of " + fuzz::Shown(key) + " differs");
    }
    FUZZ_CHECK(store->Save(), "saving failed");
    ExpectFileHolds(path, model);
    for (auto& entry : fs::directory_iterator(Dir()))
        FUZZ_CHECK(entry.path().filename().string().find(".tmp") == std::string::npos, "a temporary file is left");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) OperationMode(bytes);
    else FileMode(bytes);
    return 0;
}
