#pragma once

#include <memory>
#include <vector>

#include "engine/rendering/RenderTarget.h"

namespace engine {

/// Temporary render targets for image passes: taken by size, given back, and
/// handed out again to the next request of the same size, so a pass that takes
/// and releases a target every frame allocates once. A target given back and
/// not asked for again within idleFramesBeforeFree frames is freed.
class RenderTexturePool {
public:
    /// The current runtime's pool (the render service's); nullptr with a logged error when there is no runtime.
    static RenderTexturePool* Current();
    /// A temporary target from the current runtime's pool. depth is accepted for
    /// callers that name a depth buffer; targets here have none.
    static RenderTarget* GetTemporary(int width, int height, int depth = 0);
    static void ReleaseTemporary(RenderTarget* target);

    /// A free target of this size, or a new one; it comes back with bilinear filtering.
    /// Sizes are clamped to [1, kMaxSize] with a logged error.
    RenderTarget& Get(int width, int height);
    /// Gives a target back. Releasing one this pool did not hand out, or releasing twice, is a logged error.
    void Release(RenderTarget* target);
    /// Called once a frame: frees targets that have been idle too long.
    void EndFrame();
    /// Frees every target that is not in use.
    void FreeIdle();

    int inUseCount() const;
    int freeCount() const;
    /// Targets made since the pool began (reuse keeps this still).
    int createdCount() const { return created_; }

    static constexpr int kMaxSize = 8192;  ///< Largest side of a temporary target, texels.
    int idleFramesBeforeFree = 30;         ///< Frames a released target waits for reuse before it is freed. [>= 0]

private:
    struct Entry {
        std::unique_ptr<RenderTarget> target;
        bool inUse = false;
        int idleFrames = 0;
    };
    std::vector<Entry> entries_;
    int created_ = 0;
};

}  // namespace engine
