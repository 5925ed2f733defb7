#pragma once
// The shared test fixture: a fresh Runtime per test, quiet logs captured,
// frames ticked with a fixed delta, and input injected.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    /// Options for the runtime; override to change them before it is made.
    virtual engine::RuntimeOptions Options();
    void SetUp() override;
    void TearDown() override;

    engine::Runtime& runtime() { return *runtime_; }
    engine::InputState& input() { return runtime_->input(); }
    const engine::LogCapture& log() const { return *log_; }
    engine::LogCapture& log() { return *log_; }

    /// One frame of delta seconds (0.02 by default).
    void Tick(float delta = 0.02f) { runtime_->Tick(delta); }
    void Ticks(int frames, float delta = 0.02f) { runtime_->TickFrames(frames, delta); }
    /// Ticks until the predicate holds, at most maxFrames; returns whether it held.
    bool TickUntil(const std::function<bool()>& predicate, int maxFrames = 1000, float delta = 0.02f) {
        return runtime_->TickUntil(predicate, maxFrames, delta);
    }

    /// A new root object in the active scene.
    engine::SceneObject& Make(const std::string& name = "GameObject", engine::Transform* parent = nullptr) {
        return engine::SceneObject::Create(name, parent);
    }
    /// A new object with one component whose fields the caller fills before
    /// it wakes: the component wakes when the returned scope ends.
    template <typename T>
    T& MakeWith(const std::string& name, const std::function<void(T&)>& setup = {}) {
        engine::BuildScope scope;
        auto& obj = Make(name);
        T& c = *obj.AddComponent<T>();
        if (setup) setup(c);
        return c;
    }

    /// A folder of its own for the test, removed afterwards.
    const std::filesystem::path& TempDir();

    int Errors() const { return log_->Count(engine::LogType::Error); }

private:
    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::filesystem::path tempDir_;
};

}  // namespace testing_support
