/*
 * Gives each test its own runtime, log capture and, on first use, temporary folder. SetUp and
 * TearDown nest the runtime's life inside the capture's, so lines logged while it starts or stops
 * are kept too.
 */
#include "EngineTest.h"

#include <unistd.h>

#include <atomic>

namespace testing_support {

EngineTest::EngineTest() = default;
EngineTest::~EngineTest() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_, ec);
}

engine::RuntimeOptions EngineTest::Options() {
    engine::RuntimeOptions o;
    o.logToStderr = false;
    o.settingsPath = (TempDir() / "settings.json").string();
    return o;
}

void EngineTest::SetUp() {
    log_ = std::make_unique<engine::LogCapture>();
    runtime_ = std::make_unique<engine::Runtime>(Options());
}

void EngineTest::TearDown() {
    runtime_.reset();
    // Captured lines are printed only for a failed test, before the capture is dropped.
    if (HasFailure()) {
        for (auto& line : log_->lines())
            std::fprintf(stderr, "  log [%d] %s: %s\n", line.frame, std::string(engine::LogTypeName(line.type)).c_str(),
                         line.text.c_str());
    }
    log_.reset();
}

const std::filesystem::path& EngineTest::TempDir() {
    if (tempDir_.empty()) {
        static std::atomic<int> counter{0};
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        // Parameterized test names contain slashes, which would otherwise split the name into
        // nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        tempDir_ = std::filesystem::temp_directory_path() /
                   ("crawlspace-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
        std::filesystem::create_directories(tempDir_);
    }
    return tempDir_;
}

}  // namespace testing_support
