#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/engine/RegularFile.h"
#include "tests/support/SpecialFiles.h"
#include "tests/support/TempFolder.h"

namespace zen::engine {
namespace {

namespace fs = std::filesystem;

TEST(RegularFileTest, ReadsAndWritesRegularFilesAndTellsAMissingOneApart) {
    test::TempFolder folder("regular");
    const fs::path file = folder.path() / "data.bin";
    EXPECT_EQ(ReadRegularFile(file).state, FileBytes::State::missing);
    EXPECT_EQ(ReadRegularFile(file).problem, "");

    const std::string bytes("one\0two", 7);
    std::string error = "stale";
    ASSERT_TRUE(WriteRegularFile(file, bytes, error)) << error;
    ASSERT_TRUE(WriteRegularFile(file, "x", error)) << error;  // in place, truncated
    const FileBytes read = ReadRegularFile(file);
    EXPECT_EQ(read.state, FileBytes::State::read);
    EXPECT_EQ(read.bytes, "x");
    EXPECT_EQ(ReadWholeFile(file), "x");
}

// Something other than a regular file where one is expected: refused at once, named for what it
// is, and left as it was. A FIFO with no writer would block an ordinary open for reading for
// ever, one with no reader an open for writing.
TEST(RegularFileTest, SomethingElseInAFilesPlaceIsRefusedWithoutBlocking) {
    test::HangGuard guard;
    for (const test::SpecialFile& c : test::SpecialFiles()) {
        SCOPED_TRACE(c.name);
        const std::string problem = "it is " + c.kind + ", not a regular file";
        test::TempFolder folder("regular");
        const fs::path file = folder.path() / "prefs.json";
        c.make(file);
        const auto type = fs::symlink_status(file).type();

        const FileBytes read = ReadRegularFile(file);
        EXPECT_EQ(read.state, FileBytes::State::refused);
        EXPECT_EQ(read.problem, problem);
        EXPECT_EQ(ReadWholeFile(file), std::nullopt);

        std::string error;
        EXPECT_FALSE(WriteRegularFile(file, "bytes", error));
        EXPECT_EQ(error, "cannot open " + file.string() + ": " + problem);
        EXPECT_EQ(OpenRegularFile(file, O_RDWR, error), -1);
        EXPECT_EQ(fs::symlink_status(file).type(), type);
    }
}

// With the other end open, a FIFO opens without blocking; it is still refused.
TEST(RegularFileTest, AFifoWithAWriterIsRefusedToo) {
    test::HangGuard guard;
    test::TempFolder folder("regular");
    const fs::path file = folder.path() / "PlayerData.dat";
    test::MakeFifo(file);
    const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int writer = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(ReadRegularFile(file).problem, "it is a FIFO, not a regular file");
    std::string error;
    EXPECT_FALSE(WriteRegularFile(file, "bytes", error));
    EXPECT_NE(error.find("it is a FIFO"), std::string::npos) << error;
    ::close(writer);
    ::close(reader);
}

}  // namespace
}  // namespace zen::engine
