#include "engine/core/ObjectPool.h"

#include <new>

// Under a sanitizer every object gets its own block, so a use after destruction is caught.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENGINE_OBJECT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ENGINE_OBJECT_POOL 0
#endif
#endif
#ifndef ENGINE_OBJECT_POOL
#define ENGINE_OBJECT_POOL 1
#endif

namespace engine {

ObjectPool::~ObjectPool() {
    for (void* slab : slabs_) ::operator delete(slab, std::align_val_t{kGranule});
}

void* ObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    SizeClass& c = classes_[ClassOf(size)];
    if (FreeBlock* block = c.free) {
        c.free = block->next;
        return block;
    }
    const std::size_t blockBytes = (ClassOf(size) + 1) * kGranule;
    if (static_cast<std::size_t>(c.end - c.next) < blockBytes) {
        slabs_.reserve(slabs_.size() + 1);  // so a failed push cannot lose the slab
        auto* slab = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{kGranule}));
        slabs_.push_back(slab);
        c.next = slab;
        c.end = slab + kSlabBytes;
    }
    void* block = c.next;
    c.next += blockBytes;
    return block;
}

void ObjectPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = classes_[ClassOf(size)];
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = c.free;
    c.free = freed;
}

void* AllocateObjectMemory(std::size_t size) {
#if ENGINE_OBJECT_POOL
    return ObjectPool::Objects().Allocate(size);
#else
    return ::operator new(size);
#endif
}

void FreeObjectMemory(void* block, std::size_t size) noexcept {
#if ENGINE_OBJECT_POOL
    ObjectPool::Objects().Free(block, size);
#else
    ::operator delete(block, size);
#endif
}

ObjectPool& ObjectPool::Objects() {
    static auto* pool = new ObjectPool();
    return *pool;
}

}  // namespace engine
