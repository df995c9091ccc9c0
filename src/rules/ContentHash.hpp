#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace spotdiff::rules {

// SHA-256 of content fed in pieces, as 64 lowercase hexadecimal digits. Names a level pack's proven
// bytes and a level's pictures, so that a crafted file cannot pass for another.
class ContentHash {
public:
    ContentHash();
    void add(std::string_view bytes);
    // A piece with its length first, so that ("ab", "c") and ("a", "bc") differ.
    void addField(std::string_view bytes);
    // The digest of everything added; the hash may not be fed afterwards.
    std::string hex();

    static std::string of(std::string_view bytes);

private:
    void block(const std::uint8_t* data);

    std::array<std::uint32_t, 8> m_state{};
    std::array<std::uint8_t, 64> m_buffer{};
    std::size_t m_buffered = 0;
    std::uint64_t m_length = 0;
};

} // namespace spotdiff::rules
