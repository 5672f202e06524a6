/*
 * Exercises the store's load and append on files that are too long, cut short, unreadable or
 * written by two processes at once. The tests prepare the file through the byte helpers,
 * independently of the store, then check the loaded table, the bytes on disk or both. Each test
 * has its own temporary directory. Where a child process does the work, its result comes back as a
 * memory image of the store or as an exit status plus the file's content.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "tests/catalogue/child_process.h"
#include "tests/catalogue/myosc_file.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

namespace fs = std::filesystem;
using testing_support::RunUnprivileged;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;
using testing_support::MyoscRecords;
using testing_support::MyoscValues;
using testing_support::ReadBytes;
using testing_support::TBytes;
using testing_support::WriteBytes;

constexpr std::size_t RecordSize = 4;

// Distinct whole numbers, exact as floats, so that a record out of place shows.
std::vector<float> Sequence(float first, int count) {
    // Floats hold whole numbers exactly up to 16777216, far above the largest value used here,
    // 10000.
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(first + static_cast<float>(i));
    return values;
}

std::vector<float> Table(const TUserOscStore& store) { return {store.UserOscTable.begin(), store.UserOscTable.end()}; }

// The table a load should give: the leading records, then free slots.
std::vector<float> Expected(const std::vector<float>& loaded) {
    // The copy does not check its room, so loaded must hold at most UserOscCapacity values; the
    // callers pass 99 or fewer.
    std::vector<float> table(UserOscCapacity, 0.0f);
    std::copy(loaded.begin(), loaded.end(), table.begin());
    return table;
}

class FileFaultTest : public testing::Test {
protected:
    // Reachable by an unprivileged user, so that only the file's own bits decide.
    void SetUp() override {
        // Execute permission without read lets other users open a file here by its name but not
        // list the directory.
        fs::permissions(dir_.Path, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }

    fs::path File() const { return dir_.Path / UserOscFileName; }

    TTempDirectory dir_;
};

TEST_F(FileFaultTest, TenThousandRecordsLoadTheFirstHundredInFileOrder) {
    const std::vector<float> values = Sequence(1.0f, 10000);
    WriteBytes(File(), MyoscRecords(values));

    TUserOscStore store;
    LoadUserOscillators(store, File());

    // Values 1 to 100 fill the table and 101 to 10000 are left out; the file keeps its 10000
    // records of 4 bytes.
    EXPECT_EQ(store.LoadedCount, 100);
    EXPECT_EQ(Table(store), std::vector<float>(values.begin(), values.begin() + 100));
    EXPECT_EQ(ReadBytes(File()).size(), 40000u) << "the load changed the file";
}

struct TrailingCase {
    const char* name;
    int records;
    std::size_t trailingBytes;
};

void PrintTo(const TrailingCase& c, std::ostream* os) { *os << c.name; }

class TrailingBytesTest : public FileFaultTest, public testing::WithParamInterface<TrailingCase> {};

TEST_P(TrailingBytesTest, AreNoValue) {
    const TrailingCase& c = GetParam();
    const std::vector<float> values = Sequence(2.0f, c.records);
    TBytes bytes = MyoscRecords(values);
    bytes.insert(bytes.end(), c.trailingBytes, 0x42);  // 0x42424242 would read as 48.56
    WriteBytes(File(), bytes);

    TUserOscStore store;
    // Starting from a table full of 7.0 shows that the load itself zeroes the slots it does not
    // fill, even when the file holds no whole record.
    store.UserOscTable.fill(7.0f);
    LoadUserOscillators(store, File());

    EXPECT_EQ(store.LoadedCount, c.records);
    EXPECT_EQ(Table(store), Expected(values));
}

// After 99 records one slot is still free, so a cut record taken as a value would show there. With
// 0 records the file is shorter than a single value.
INSTANTIATE_TEST_SUITE_P(Files, TrailingBytesTest,
                         testing::Values(TrailingCase{"OneByteAlone", 0, 1}, TrailingCase{"TwoBytesAlone", 0, 2},
                                         TrailingCase{"ThreeBytesAlone", 0, 3},
                                         TrailingCase{"OneByteAfterNinetyNine", 99, 1},
                                         TrailingCase{"TwoBytesAfterNinetyNine", 99, 2},
                                         TrailingCase{"ThreeBytesAfterNinetyNine", 99, 3}),
                         [](const testing::TestParamInfo<TrailingCase>& info) { return std::string(info.param.name); });

struct PermissionCase {
    const char* name;
    fs::perms filePermissions;
    bool loads;
};

void PrintTo(const PermissionCase& c, std::ostream* os) { *os << c.name; }

class UnreadableFileTest : public FileFaultTest, public testing::WithParamInterface<PermissionCase> {};

// As root the load runs as "nobody"; the readable case shows that it then still reads.
TEST_P(UnreadableFileTest, GivesAnEmptyTableAndLeavesTheFile) {
    const PermissionCase& c = GetParam();
    const std::vector<float> values{13.0f, 3.3f};
    WriteBytes(File(), MyoscRecords(values));
    // Set after the write, since a file without write permission could not be filled by an
    // ordinary user.
    fs::permissions(File(), c.filePermissions);

    // The store comes back as raw bytes, and memcpy may rebuild an object from those only if its
    // type is trivially copyable.
    static_assert(std::is_trivially_copyable_v<TUserOscStore>);
    // From inside the folder the load reaches the file without passing the
    // folders above it, which "nobody" may not enter (a TMPDIR in a private folder).
    const TCurrentDirectoryGuard inside(dir_.Path);
    // As root this runs in a forked child whose memory the parent cannot see, hence the returned
    // image. The child inherits the current directory, so the bare file name still leads to the
    // file.
    const std::string image = RunUnprivileged([] {
        TUserOscStore store;
        LoadUserOscillators(store, UserOscFileName);
        return std::string(reinterpret_cast<const char*>(&store), sizeof store);
    });
    // Guards the memcpy below against reading past a shorter image.
    ASSERT_EQ(image.size(), sizeof(TUserOscStore));
    TUserOscStore store;
    std::memcpy(&store, image.data(), sizeof store);

    EXPECT_EQ(store.LoadedCount, c.loads ? 2 : 0);
    EXPECT_EQ(Table(store), Expected(c.loads ? values : std::vector<float>{}));
    EXPECT_EQ(ReadBytes(File()), MyoscRecords(values));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    testing::Values(PermissionCase{"ReadableByAll",
                                   fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read, true},
                    PermissionCase{"WritableButNotReadable",
                                   fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, false},
                    PermissionCase{"NoPermissionAtAll", fs::perms::none, false}),
    [](const testing::TestParamInfo<PermissionCase>& info) { return std::string(info.param.name); });

// A child that waits until the parent closes the start pipe, then appends its values.
pid_t StartAppender(const int start[2], const fs::path& file, const std::vector<float>& values) {
    // The child never returns from this function: it leaves through _exit, which skips the test
    // program's exit handlers and does not flush buffers copied from the parent.
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::close(start[1]);
    char ignored;
    // read() returns 0 only when no process holds the write end any more, so the child has to
    // close its own copy first or it would wait for ever.
    while (::read(start[0], &ignored, 1) > 0) {
    }
    for (float value : values)
        if (!AppendUserOscillator(value, file).Ok) ::_exit(1);
    ::_exit(0);
}

// Blocks until the child has ended. Death by a signal counts as a failure, just like a non-zero
// status.
bool ExitedCleanly(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileFaultTest, TwoProcessesAppendingAtOnceLoseNoRecordAndTearNone) {
    // The ranges 1000 to 1999 and 5000 to 5999 do not overlap, so a record's value tells which
    // process wrote it.
    const std::vector<float> first = Sequence(1000.0f, 1000);
    const std::vector<float> second = Sequence(5000.0f, 1000);
    WriteBytes(File(), MyoscRecords({20.5f}));

    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    // Both children are forked before the parent closes its write end, so they wait together and
    // are released by the same close, which makes their appends likely to overlap.
    const pid_t a = StartAppender(start, File(), first);
    const pid_t b = StartAppender(start, File(), second);
    ::close(start[0]);
    ::close(start[1]);
    // The file is read only after both children have ended, when no append can still be under way.
    ASSERT_TRUE(ExitedCleanly(a));
    ASSERT_TRUE(ExitedCleanly(b));

    const TBytes bytes = ReadBytes(File());
    // One record from the start and 1000 from each process make 2001, or 8004 bytes; a lost or
    // partly written record would change the size.
    ASSERT_EQ(bytes.size(), RecordSize * 2001);
    const std::vector<float> records = MyoscValues(bytes);
    EXPECT_EQ(records.front(), 20.5f);

    // Each process's values stand whole, once each and in its own order.
    std::vector<float> fromFirst;
    std::vector<float> fromSecond;
    // Skips the initial 20.5 and splits the rest at 5000, keeping file order. Comparing each part
    // with its full sequence then reveals a missing, repeated, reordered or mixed-up record.
    for (auto it = records.begin() + 1; it != records.end(); ++it)
        (*it < 5000.0f ? fromFirst : fromSecond).push_back(*it);
    EXPECT_EQ(fromFirst, first);
    EXPECT_EQ(fromSecond, second);
}

}  // namespace
}  // namespace karvon
