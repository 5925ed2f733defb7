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

/// A slab's header, at its start; its blocks follow.
struct ObjectPool::Slab {
    FreeBlock* free = nullptr;  // blocks handed out and given back
    char* fresh = nullptr;      // the start of the never-used tail
    std::uint32_t used = 0;     // blocks handed out now
    std::uint32_t capacity = 0;
    std::uint32_t blockBytes = 0;
    std::uint32_t sizeClass = 0;
    bool roomy = false;  // in its class's list of slabs with room
    Slab* prev = nullptr;
    Slab* next = nullptr;
    Slab* allPrev = nullptr;  // every slab, so the pool can let them all go
    Slab* allNext = nullptr;

    char* first() { return reinterpret_cast<char*>(this) + kHeaderBytes; }
    void Reset() {
        free = nullptr;
        fresh = first();
    }
    static constexpr std::size_t kHeaderBytes = 128;
};

ObjectPool::~ObjectPool() {
    while (all_) ReleaseSlab(all_);
}

ObjectPool::Slab* ObjectPool::NewSlab(std::size_t sizeClass) {
    static_assert(sizeof(Slab) <= Slab::kHeaderBytes && Slab::kHeaderBytes % kGranule == 0);
    void* memory = ::operator new (kSlabBytes, std::align_val_t{kSlabBytes});
    auto* slab = new (memory) Slab();
    slab->blockBytes = static_cast<std::uint32_t>((sizeClass + 1) * kGranule);
    slab->capacity = static_cast<std::uint32_t>((kSlabBytes - Slab::kHeaderBytes) / slab->blockBytes);
    slab->sizeClass = static_cast<std::uint32_t>(sizeClass);
    slab->Reset();
    slab->allNext = all_;
    if (all_) all_->allPrev = slab;
    all_ = slab;
    ++slabCount_;
    return slab;
}

void ObjectPool::ReleaseSlab(Slab* slab) noexcept {
    if (slab->allPrev) slab->allPrev->allNext = slab->allNext;
    else all_ = slab->allNext;
    if (slab->allNext) slab->allNext->allPrev = slab->allPrev;
    --slabCount_;
    SizeClass& c = classes_[slab->sizeClass];
    if (c.current == slab) c.current = nullptr;
    if (c.spare == slab) c.spare = nullptr;
    if (slab->roomy) Unlink(c, slab);
    slab->~Slab();
    ::operator delete (slab, std::align_val_t{kSlabBytes});
}

void ObjectPool::Unlink(SizeClass& c, Slab* slab) noexcept {
    if (slab->prev) slab->prev->next = slab->next;
    else c.roomy = slab->next;
    if (slab->next) slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->roomy = false;
}

void* ObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    SizeClass& c = classes_[sizeClass];
    Slab* slab = c.current;
    if (!slab || slab->used == slab->capacity) {
        // A full slab is in no list; it joins the roomy ones when a block of it comes back.
        if (c.roomy) {
            slab = c.roomy;
            Unlink(c, slab);
        } else if (c.spare) {
            slab = c.spare;
            c.spare = nullptr;
        } else {
            slab = NewSlab(sizeClass);
        }
        c.current = slab;
    }
    void* block;
    if (slab->free) {
        block = slab->free;
        slab->free = slab->free->next;
    } else {
        block = slab->fresh;
        slab->fresh += slab->blockBytes;
    }
    ++slab->used;
    return block;
}

void ObjectPool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    Slab* slab = SlabOf(block);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = slab->free;
    slab->free = freed;
    --slab->used;
    SizeClass& c = classes_[slab->sizeClass];
    if (slab == c.current) return;
    if (slab->used == 0) {
        if (slab->roomy) Unlink(c, slab);
        if (c.spare) {
            ReleaseSlab(slab);
        } else {
            slab->Reset();  // handed out again from its start, in address order
            c.spare = slab;
        }
        return;
    }
    if (!slab->roomy) {
        slab->roomy = true;
        slab->prev = nullptr;
        slab->next = c.roomy;
        if (c.roomy) c.roomy->prev = slab;
        c.roomy = slab;
    }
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
    (void)size;
    ::operator delete(block);
#endif
}

ObjectPool& ObjectPool::Objects() {
    static auto* pool = new ObjectPool();
    return *pool;
}

}  // namespace engine
