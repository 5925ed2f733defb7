#pragma once
// Scene pieces the menu and touch-control tests share: a screen-space canvas,
// rectangles and images placed in pixels, and a recording host.

#include <memory>
#include <string>

#include "engine/host/Host.h"
#include "engine/ui/UI.h"

#include "GameTest.h"

namespace menu_test {

using engine::Vector2;
using engine::Vector3;

class MenuTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        UseRecordingHost();
    }

    static Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
};

}  // namespace menu_test
