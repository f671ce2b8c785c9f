/*
 * Checks the file stream and the memory stream through their reading, writing and seeking calls.
 * Each test moves one stream step by step, so most expectations depend on the position the
 * previous call left, and reordering calls changes the results. The cases also settle who owns the
 * file or bytes a stream was given.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "image/ByteStream.h"

using namespace korvane;

TEST(FileStream, NeverClosesAFileItWasGiven) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite("0123456789", 1, 10, file);
    {
        // The inner block destroys the stream before the file is used again, so the destructor is
        // covered as well as Close.
        CFileStream stream(file);
        EXPECT_EQ(stream.Size(), 10);
        ASSERT_TRUE(stream.Seek(0, SEEK_SET));
        char buffer[14];
        EXPECT_EQ(stream.Read(buffer, 14, 1), 0u);  // one item of 14 from 10 bytes
        EXPECT_TRUE(stream.AtEnd());
        EXPECT_TRUE(stream.Close());
    }
    EXPECT_EQ(std::fseek(file, 0, SEEK_SET), 0);  // still open
    EXPECT_EQ(std::fgetc(file), '0');
    std::fclose(file);

    CFileStream empty(nullptr);
    EXPECT_EQ(empty.GetByte(), -1);
    EXPECT_EQ(empty.Size(), -1);
    EXPECT_FALSE(empty.Flush());
}

TEST(MemoryStream, WriteReadSeekAndEnd) {
    CMemoryStream stream;
    const std::uint8_t bytes[5] = {9, 8, 7, 6, 5};
    EXPECT_EQ(stream.Write(bytes, 1, 5), 5u);
    EXPECT_EQ(stream.Size(), 5);
    EXPECT_EQ(stream.Tell(), 5);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(stream.GetByte(), -1);
    EXPECT_FALSE(stream.Seek(-1, SEEK_SET));
    EXPECT_EQ(stream.Tell(), 5);
    EXPECT_FALSE(stream.Seek(0, 7));
    ASSERT_TRUE(stream.Seek(0, SEEK_SET));
    EXPECT_EQ(stream.GetByte(), 9);
    std::uint8_t out[4] = {};
    EXPECT_EQ(stream.Read(out, 2, 2), 2u);
    EXPECT_EQ(stream.Read(out, 2, 2), 0u);  // one byte left is no whole item
    // Position 5 - 2 = 3 holds the value 6.
    ASSERT_TRUE(stream.Seek(-2, SEEK_END));
    EXPECT_EQ(stream.GetByte(), 6);
}

TEST(MemoryStream, GrowsInSteps) {
    CMemoryStream stream;
    std::vector<std::uint8_t> data(5000, 1);
    EXPECT_EQ(stream.Write(data.data(), 1, data.size()), data.size());
    // Capacity is a multiple of 4096 here: 5000 bytes take two steps, and 10001 bytes take three.
    EXPECT_EQ(stream.Capacity(), 8192);
    ASSERT_TRUE(stream.Seek(10000, SEEK_SET));
    EXPECT_EQ(stream.HasError(), 1);
    EXPECT_TRUE(stream.PutByte(42));
    EXPECT_EQ(stream.Size(), 10001);
    EXPECT_EQ(stream.Capacity(), 12288);
    EXPECT_EQ(stream.Data()[5500], 0);  // the gap is zeroed
}

TEST(MemoryStream, BorrowedBytesAreNeverChanged) {
    const std::uint8_t data[3] = {1, 2, 3};
    CMemoryStream stream(data, 3);
    EXPECT_EQ(stream.GetByte(), 1);
    // The write lands on the second byte. The stream reads back 9 while the caller's array keeps
    // 2.
    EXPECT_TRUE(stream.PutByte(9));
    EXPECT_EQ(data[1], 2);
    ASSERT_TRUE(stream.Seek(1, SEEK_SET));
    EXPECT_EQ(stream.GetByte(), 9);
}
