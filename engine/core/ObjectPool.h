#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

/// Memory for scene objects and components: one free list per 16-byte size
/// class, carved from 64 KB slabs. Objects of a kind lie packed together, and
/// freeing is a push onto a list, so a scene of tens of thousands of objects
/// goes away without the general allocator merging neighbour blocks for each
/// one (which made big teardowns grow faster than their object counts).
/// Freed memory stays in the pool for the next objects of its size class and
/// is returned only when the pool goes. Not thread-safe: objects live on the
/// game's thread.
class ObjectPool {
public:
    static constexpr std::size_t kGranule = 16;
    /// Larger blocks go to the general allocator.
    static constexpr std::size_t kLargest = 1024;
    static constexpr std::size_t kSlabBytes = 64 * 1024;

    ObjectPool() = default;
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    void* Allocate(std::size_t size);
    /// `size` is the size given to Allocate.
    void Free(void* block, std::size_t size) noexcept;

    /// Bytes of slabs held (pooled blocks only).
    std::size_t slabBytes() const { return slabs_.size() * kSlabBytes; }

    /// The pool behind every Object; never destroyed, since objects may still
    /// go during the program's exit.
    static ObjectPool& Objects();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kClasses = kLargest / kGranule;
    struct SizeClass {
        FreeBlock* free = nullptr;
        char* next = nullptr;  // the unused tail of this class's newest slab
        char* end = nullptr;
    };
    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

    std::array<SizeClass, kClasses> classes_{};
    std::vector<void*> slabs_;
};

/// Blocks for objects and what they own (their component lists): from the
/// object pool, or straight from the general allocator in sanitizer builds, so
/// that a use after destruction is still caught there.
void* AllocateObjectMemory(std::size_t size);
void FreeObjectMemory(void* block, std::size_t size) noexcept;

/// A standard allocator over the object pool, for containers that every object carries.
template <typename T>
struct ObjectAllocator {
    using value_type = T;
    ObjectAllocator() = default;
    template <typename U>
    ObjectAllocator(const ObjectAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateObjectMemory(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { FreeObjectMemory(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const ObjectAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
