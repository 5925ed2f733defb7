#pragma once
// Shared pieces of the service-framework tests: a recording host in every
// test, the info lines of the log, and runs of the game one after another
// over the same stored settings (restarts).

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/Host.h"

#include "GameTest.h"

namespace services_test {

class ServicesTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseRecordingHost();
    }
};

/// Runs of the game one after another over one settings file: each Run is a new
/// runtime (statics reset, settings read back from the file), as a restart is.
class RestartTest : public ::testing::Test {
protected:
    ~RestartTest() override {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    engine::Runtime& Run() {
        runtime_.reset();  // ends the previous run, which writes its settings
        log_ = std::make_unique<engine::LogCapture>();
        engine::RuntimeOptions o;
        o.logToStderr = false;
        o.settingsPath = (dir_ / "settings.json").string();
        runtime_ = std::make_unique<engine::Runtime>(o);
        engine::Host::Use(std::make_shared<engine::RecordingHost>());
        return *runtime_;
    }
    const engine::LogCapture& log() const { return *log_; }

private:
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("crawlspace-services-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace services_test
