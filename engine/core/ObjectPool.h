#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine {

/// Memory for scene objects and components: blocks in 16-byte size classes,
/// carved from 64 KB slabs, each slab holding one class. Objects of a kind lie
/// packed together, and freeing is a push onto the slab's own list, so a scene
/// of tens of thousands of objects goes away without the general allocator
/// merging neighbour blocks for each one (which made big teardowns grow faster
/// than their object counts). New blocks come from one slab until it is full,
/// so objects made together stay together even after much coming and going,
/// and a slab whose blocks are all free goes back (one spare per class is kept
/// against churn at a slab's edge), so memory follows the number of objects.
/// Not thread-safe: objects live on the game's thread.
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

    /// Bytes of slabs held, spares included.
    std::size_t slabBytes() const { return slabCount_ * kSlabBytes; }

    /// The pool behind every Object; never destroyed, since objects may still
    /// go during the program's exit.
    static ObjectPool& Objects();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Slab;
    struct SizeClass {
        Slab* current = nullptr;  // where blocks come from
        Slab* roomy = nullptr;    // other slabs with free blocks, a doubly linked list
        Slab* spare = nullptr;    // an emptied slab kept for the next one needed
    };
    static constexpr std::size_t kClasses = kLargest / kGranule;
    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    static Slab* SlabOf(void* block) {
        return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
    }

    Slab* NewSlab(std::size_t sizeClass);
    void ReleaseSlab(Slab* slab) noexcept;
    void Unlink(SizeClass& c, Slab* slab) noexcept;

    std::array<SizeClass, kClasses> classes_{};
    Slab* all_ = nullptr;
    std::size_t slabCount_ = 0;
};

/// Blocks for objects and what they own (their longer component lists): from the
/// object pool, or straight from the general allocator in sanitizer builds, so
/// that a use after destruction is still caught there.
void* AllocateObjectMemory(std::size_t size);
void FreeObjectMemory(void* block, std::size_t size) noexcept;

}  // namespace engine
