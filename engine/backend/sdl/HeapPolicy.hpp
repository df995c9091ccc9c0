#pragma once

#include <cstddef>
#include <vector>

namespace stage::backend::sdl {

// How the process's allocator treats large blocks, for the frames that allocate and clear many
// megabytes at once (the scaled copies after a frame size change). By default a large block is
// mapped for itself and unmapped when freed, so the next one is memory the process never touched:
// each of its pages faults on the thread that clears it. Kept, freed blocks stay mapped for reuse,
// and memory about to be cleared on one thread can be faulted in on several first (prefault).
class HeapPolicy {
public:
    // Blocks up to this size come from the heap, not from mappings of their own.
    static constexpr std::size_t kHeapBlockBytes = 32u << 20;
    // Free memory at the heap's top kept mapped, not given back.
    static constexpr std::size_t kKeptFreeBytes = 32u << 20;

    // Keeps freed large blocks mapped (see above). Called once by the host at start, before other
    // threads start; false where the allocator cannot be told so (then isKept() stays false).
    static bool keepFreedBlocks();
    static bool isKept();
    // Maps in (faults in) heap memory for allocations of `sizes` bytes about to be made on one
    // thread, in pieces of at most kPieceBytes through `run(count, job)`, which must run job(0) ..
    // job(count - 1), on any threads: each block is allocated as those will be, its pages written,
    // and all are freed again, so the allocations that follow find their pages mapped. Does nothing
    // unless kept.
    static constexpr std::size_t kPieceBytes = 1u << 20;
    template <class Run> static void prefault(const std::vector<std::size_t>& sizes, Run&& run) {
        if (!isKept() || sizes.empty()) {
            return;
        }
        Blocks blocks(sizes);
        run(blocks.pieces(), [&](std::size_t i) { blocks.touch(i); });
    }

private:
    // The blocks of one prefault, allocated in order and freed in reverse.
    class Blocks {
    public:
        explicit Blocks(const std::vector<std::size_t>& sizes);
        Blocks(const Blocks&) = delete;
        Blocks& operator=(const Blocks&) = delete;
        ~Blocks();
        std::size_t pieces() const { return m_pieces.size(); }
        // Writes one byte in each page of piece i.
        void touch(std::size_t i) const;

    private:
        struct Piece {
            unsigned char* begin = nullptr;
            std::size_t bytes = 0;
        };
        std::vector<void*> m_blocks;
        std::vector<Piece> m_pieces;
    };
};

} // namespace stage::backend::sdl
