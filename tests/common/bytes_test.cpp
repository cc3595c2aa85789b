/*
 * Checks that a byte reader decodes numbers in both byte orders and short texts, and that a read
 * beyond the data yields zero or nothing and marks the reader as failed.
 */
#include <gtest/gtest.h>

#include <array>

#include "common/bytes.h"

TEST(ByteReader, ReadsBothEndiansAndFailsStickyPastTheEnd) {
    const std::array<std::uint8_t, 7> raw{0x34, 0x12, 0x12, 0x34, 'A', 0, 'B'};
    vd::ByteReader r(raw);
    EXPECT_EQ(r.u16le(), 0x1234);
    EXPECT_EQ(r.u16be(), 0x1234);
    // Takes two bytes, 'A' and 0; the text ends before the zero.
    EXPECT_EQ(r.text(2), "A");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u32le(), 0u); // only one byte left
    EXPECT_FALSE(r.ok());
    // 'B' was still unread, but after the failed read even a single byte comes back as 0.
    EXPECT_EQ(r.u8(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(ByteReader, SeekAndBytesAreChecked) {
    const std::array<std::uint8_t, 4> raw{1, 2, 3, 4};
    vd::ByteReader r(raw);
    // Position 4 of four bytes is just past the last one and still a valid place to stand.
    EXPECT_TRUE(r.seek(4));
    EXPECT_FALSE(r.seek(5));
    vd::ByteReader q(raw);
    EXPECT_EQ(q.bytes(3).size(), 3u);
    EXPECT_TRUE(q.bytes(2).empty());
    EXPECT_FALSE(q.ok());
}
