// Little-endian bytes of the binary spreadsheet and compound file formats, appended to a string.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace qmk::platform {

class ByteWriter {
public:
    std::string& Bytes() { return bytes_; }
    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

    void U8(unsigned value) { bytes_.push_back(static_cast<char>(value & 0xFFu)); }
    void U16(unsigned value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xFFFFu);
        U16(value >> 16);
    }
    void U64(std::uint64_t value) {
        U32(static_cast<std::uint32_t>(value));
        U32(static_cast<std::uint32_t>(value >> 32));
    }
    void F64(double value) { U64(std::bit_cast<std::uint64_t>(value)); }
    void Append(std::string_view bytes) { bytes_.append(bytes); }
    void Zeros(std::size_t count) { bytes_.append(count, '\0'); }

    // Overwrites bytes written before (a length known only later).
    void PatchU16(std::size_t pos, unsigned value) {
        bytes_[pos] = static_cast<char>(value & 0xFFu);
        bytes_[pos + 1] = static_cast<char>((value >> 8) & 0xFFu);
    }
    void PatchU32(std::size_t pos, std::uint32_t value) {
        PatchU16(pos, value & 0xFFFFu);
        PatchU16(pos + 2, value >> 16);
    }

private:
    std::string bytes_;
};

} // namespace qmk::platform
