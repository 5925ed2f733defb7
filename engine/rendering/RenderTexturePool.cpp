/*
 * Lends render targets by exact size and takes them back for reuse. entries_ owns each target,
 * lent or free, and inUse tells the two apart; borrowers hold plain pointers and must not delete
 * them. The static calls find the current runtime's pool and pass on to Get and Release, while
 * EndFrame ages the free targets and drops the old ones.
 */
#include "engine/rendering/RenderTexturePool.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/rendering/RenderService.h"

namespace engine {

RenderTexturePool* RenderTexturePool::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error("RenderTexturePool: no runtime, so no temporary render targets");
        return nullptr;
    }
    return &rt->GetService<RenderService>().pool();
}

// Gives nullptr when no runtime exists, so callers must check before drawing.
RenderTarget* RenderTexturePool::GetTemporary(int width, int height, int /*depth*/) {
    RenderTexturePool* pool = Current();
    return pool ? &pool->Get(width, height) : nullptr;
}

void RenderTexturePool::ReleaseTemporary(RenderTarget* target) {
    if (RenderTexturePool* pool = Current()) pool->Release(target);
}

RenderTarget& RenderTexturePool::Get(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::Error("RenderTexturePool: temporary target of " + std::to_string(width) + "x" + std::to_string(height) +
                   " texels is out of range; clamped to [1, " + std::to_string(kMaxSize) + "]");
        width = std::clamp(width, 1, kMaxSize);
        height = std::clamp(height, 1, kMaxSize);
    }
    for (auto& e : entries_) {
        if (e.inUse || e.target->width() != width || e.target->height() != height) continue;
        // A reused target still holds its last borrower's picture; only the filter mode is reset,
        // so clear it if the pass doesn't cover every texel.
        e.inUse = true;
        e.idleFrames = 0;
        e.target->filterMode(FilterMode::Bilinear);
        return *e.target;
    }
    ++created_;
    entries_.push_back(
        {std::make_unique<RenderTarget>(width, height, "TempBuffer " + std::to_string(created_)), true, 0});
    // The reference is to the heap object behind the unique_ptr, so it stays valid when entries_
    // grows and moves its entries.
    return *entries_.back().target;
}

void RenderTexturePool::Release(RenderTarget* target) {
    if (!target) {
        Log::Error("RenderTexturePool: ReleaseTemporary was given no target");
        return;
    }
    for (auto& e : entries_) {
        if (e.target.get() != target) continue;
        if (!e.inUse) {
            Log::Error("RenderTexturePool: '" + target->name() + "' was released twice");
            return;
        }
        e.inUse = false;
        // The wait for reuse starts again from each release.
        e.idleFrames = 0;
        return;
    }
    Log::Error("RenderTexturePool: '" + target->name() + "' is not a temporary target of this pool");
}

void RenderTexturePool::EndFrame() {
    for (auto& e : entries_)
        if (!e.inUse) ++e.idleFrames;
    // With idleFramesBeforeFree = 30, a released target survives 30 calls and is freed by the
    // 31st, when its count passes the limit.
    std::erase_if(entries_, [this](const Entry& e) { return !e.inUse && e.idleFrames > idleFramesBeforeFree; });
}

// Lent targets are kept, so borrowers' pointers stay valid.
void RenderTexturePool::FreeIdle() {
    std::erase_if(entries_, [](const Entry& e) { return !e.inUse; });
}

int RenderTexturePool::inUseCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.inUse; }));
}

int RenderTexturePool::freeCount() const { return static_cast<int>(entries_.size()) - inUseCount(); }

}  // namespace engine
