#include "engine/backend/sdl/HeapPolicy.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace stage::backend::sdl {
namespace {

std::atomic<bool> s_kept{false};
constexpr std::size_t kPage = 4096;

} // namespace

bool HeapPolicy::keepFreedBlocks() {
#if defined(__GLIBC__)
    // A fixed mapping threshold also stops glibc from moving it (and the trim threshold) itself.
    if (s_kept || (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockBytes)) == 1 &&
                   mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeBytes)) == 1)) {
        s_kept = true;
    }
#endif
    return s_kept;
}

bool HeapPolicy::isKept() {
    return s_kept;
}

HeapPolicy::Blocks::Blocks(const std::vector<std::size_t>& sizes) {
    for (const std::size_t bytes : sizes) {
        auto* block = static_cast<unsigned char*>(std::malloc(bytes));
        if (!block) {
            continue;
        }
        m_blocks.push_back(block);
        for (std::size_t at = 0; at < bytes; at += kPieceBytes) {
            m_pieces.push_back({block + at, std::min(kPieceBytes, bytes - at)});
        }
    }
}

HeapPolicy::Blocks::~Blocks() {
    for (auto it = m_blocks.rbegin(); it != m_blocks.rend(); ++it) {
        std::free(*it);
    }
}

void HeapPolicy::Blocks::touch(std::size_t i) const {
    const Piece& piece = m_pieces[i];
    volatile unsigned char* p = piece.begin;
    // Piece sizes are whole pages but blocks need not start on one: the last byte's page too.
    for (std::size_t at = 0; at < piece.bytes; at += kPage) {
        p[at] = 0;
    }
    p[piece.bytes - 1] = 0;
}

} // namespace stage::backend::sdl
