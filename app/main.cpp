#include <cstdio>

#include "engine/core/Engine.h"

int main() {
    engine::Runtime runtime;
    runtime.TickFrames(10);
    std::printf("crawlspace: ran %d frames\n", engine::Time::frameCount());
    return 0;
}
