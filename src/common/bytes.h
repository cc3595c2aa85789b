// Bounds-checked reading of byte buffers from files and devices.
//
// Every parser reads through ByteReader: each read checks the remaining length, and a read past
// the end sets a sticky failure flag and yields 0, so a record is checked once after its fields
// are read and a short buffer can never be overrun.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vd {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }

    // Moves to an absolute offset; an offset past the end fails.
    bool seek(std::size_t offset) {
        if (offset > data_.size()) return fail();
        pos_ = offset;
        return true;
    }
    bool skip(std::size_t n) {
        if (n > remaining()) return fail();
        pos_ += n;
        return true;
    }

    std::uint8_t u8() {
        if (remaining() < 1) return fail(), 0;
        return data_[pos_++];
    }
    std::int8_t s8() { return static_cast<std::int8_t>(u8()); }
    std::uint16_t u16le() {
        if (remaining() < 2) return fail(), 0;
        std::uint16_t v = data_[pos_] | (data_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    std::uint16_t u16be() {
        if (remaining() < 2) return fail(), 0;
        std::uint16_t v = (data_[pos_] << 8) | data_[pos_ + 1];
        pos_ += 2;
        return v;
    }
    std::int16_t s16le() { return static_cast<std::int16_t>(u16le()); }
    std::uint32_t u32le() {
        if (remaining() < 4) return fail(), 0;
        std::uint32_t v = std::uint32_t(data_[pos_]) | std::uint32_t(data_[pos_ + 1]) << 8 |
                          std::uint32_t(data_[pos_ + 2]) << 16 | std::uint32_t(data_[pos_ + 3]) << 24;
        pos_ += 4;
        return v;
    }
    std::uint32_t u32be() {
        if (remaining() < 4) return fail(), 0;
        std::uint32_t v = std::uint32_t(data_[pos_]) << 24 | std::uint32_t(data_[pos_ + 1]) << 16 |
                          std::uint32_t(data_[pos_ + 2]) << 8 | std::uint32_t(data_[pos_ + 3]);
        pos_ += 4;
        return v;
    }
    std::int32_t s32le() { return static_cast<std::int32_t>(u32le()); }
    float f32le();
    // n bytes as they stand; fails (and returns empty) when fewer remain.
    std::span<const std::uint8_t> bytes(std::size_t n) {
        if (n > remaining()) return fail(), std::span<const std::uint8_t>{};
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    // A fixed-size text field: n bytes, cut at the first zero byte.
    std::string text(std::size_t n);

private:
    bool fail() {
        ok_ = false;
        pos_ = data_.size();
        return false;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Little-endian writers for building records.
void putU16le(std::uint8_t* p, std::uint16_t v);
void putU32le(std::uint8_t* p, std::uint32_t v);
void appendU16le(std::string& out, std::uint16_t v);
void appendU32le(std::string& out, std::uint32_t v);
void appendF32le(std::string& out, float v);

} // namespace vd
