// The FIT writer's framing: CRC, header, and definitions following the fields a message has.
#include <gtest/gtest.h>

#include <string_view>

#include "tour/files/fit_writer.h"

namespace vd::tour::fit {
namespace {

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(FitWriter, CrcIsTheReflectedA001Crc) {
    EXPECT_EQ(crc16(bytes("123456789")), 0xBB3D);
    EXPECT_EQ(crc16(bytes("")), 0);
}

TEST(FitWriter, RedefinesAMessageOnlyWhenItsFieldsChange) {
    Writer w;
    w.message(20, {{253, kUint32, 1000}, {3, kUint8, 140}});
    w.message(20, {{253, kUint32, 1001}, {3, kUint8, 141}});
    w.message(20, {{253, kUint32, 1002}}); // no heart rate: a shorter definition
    w.message(21, {{0, kEnum, 0}});
    const std::string file = w.finish();
    const std::string_view records(file.data() + 14, file.size() - 16);

    const std::string_view expected(
        "\x40\x00\x00\x14\x00\x02\xFD\x04\x86\x03\x01\x02" // definition: local 0 = record
        "\x00\xE8\x03\x00\x00\x8C"                         // 1000, 140
        "\x00\xE9\x03\x00\x00\x8D"                         // 1001, 141
        "\x40\x00\x00\x14\x00\x01\xFD\x04\x86"             // local 0 defined again
        "\x00\xEA\x03\x00\x00"                             // 1002
        "\x41\x00\x00\x15\x00\x01\x00\x01\x00"             // local 1 = event
        "\x01\x00",
        49);
    EXPECT_EQ(records, expected);

    ASSERT_EQ(file[0], 14);
    EXPECT_EQ(file.substr(8, 4), ".FIT");
    const std::uint32_t dataSize = std::uint8_t(file[4]) | std::uint8_t(file[5]) << 8 |
                                   std::uint8_t(file[6]) << 16 | std::uint32_t(std::uint8_t(file[7])) << 24;
    EXPECT_EQ(dataSize, expected.size());
    // A file whose trailing CRC is included checks to zero.
    EXPECT_EQ(crc16(bytes(std::string_view(file).substr(0, 14))), 0);
    EXPECT_EQ(crc16(bytes(file)), 0);
}

} // namespace
} // namespace vd::tour::fit
