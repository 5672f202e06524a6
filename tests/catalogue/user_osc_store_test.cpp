/*
 * Checks loading and appending of the user's oscillators, kept in a file as bare four-byte floats.
 * Each case works in its own temporary directory, and the fixture compares the number of open
 * descriptors before and after it. Load cases put something in the file's place and compare the
 * whole table; append cases compare the bytes of the file or load them back. Failures are provoked
 * with real system limits, links and permissions, so process-wide state such as the current
 * directory or the file-size limit is put back before the results are checked.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "catalogue/user_osc_store.h"
#include "tests/catalogue/myosc_file.h"
#include "tests/catalogue/temp_directory.h"

namespace karvon {
namespace {

namespace fs = std::filesystem;
using testing_support::TCurrentDirectoryGuard;
using testing_support::TTempDirectory;
using testing_support::ReadBytes;
using testing_support::TBytes;
using testing_support::WriteBytes;
using testing_support::MyoscRecords;

// Distinct values, so that a record in the wrong slot shows.
std::vector<float> StoreRamp(int count) {
    std::vector<float> values;
    // Steps of a quarter are exact in single precision: 150 values run from 2.0 to 39.25 with no
    // rounding.
    for (int i = 0; i < count; ++i) values.push_back(2.0f + 0.25f * static_cast<float>(i));
    return values;
}

// Compared as bits, so that NaN and -0.0 count as loaded only when loaded exactly.
std::vector<std::uint32_t> Bits(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    for (float value : values) bits.push_back(std::bit_cast<std::uint32_t>(value));
    return bits;
}

// Asked of the process itself, descriptor by descriptor, rather than read from /proc.
std::size_t OpenDescriptorCount() {
    std::size_t open = 0;
    // F_GETFD fails on a number that is not open and changes nothing on one that is. Descriptors
    // from 1024 up are not seen.
    for (int fd = 0; fd < 1024; ++fd)
        if (::fcntl(fd, F_GETFD) != -1) ++open;
    return open;
}

// Every case also checks that no descriptor is left open after the operation.
class UserOscStoreTest : public testing::Test {
protected:
    // The temporary directory is a member, so it exists before this count and is removed only
    // after TearDown has counted again.
    void SetUp() override { openBefore_ = OpenDescriptorCount(); }
    void TearDown() override { EXPECT_EQ(OpenDescriptorCount(), openBefore_) << "a stream was left open"; }

    fs::path File() const { return dir_.Path / UserOscFileName; }

    // Starts from a store full of stale values, which the load must clear.
    TUserOscStore Load() const {
        TUserOscStore store;
        store.UserOscTable.fill(7.0f);
        // No load can give -1, so a load that returns early without setting the count is noticed.
        store.LoadedCount = -1;
        LoadUserOscillators(store, File());
        return store;
    }

    TTempDirectory dir_;

private:
    std::size_t openBefore_ = 0;
};

// What stands at the file's path when the load begins; Missing leaves the path empty.
enum class TFileKind { Missing, Regular, Directory, Fifo };

struct LoadCase {
    const char* name;
    TFileKind kind;
    // Records and trailing bytes are written only for Regular; the other kinds leave them empty.
    std::vector<float> records;
    std::size_t trailingBytes;
    // Must not exceed the number of records or the table's capacity, since that many records are
    // copied into the expected table.
    int expectedCount;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class UserOscLoadTest : public UserOscStoreTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(UserOscLoadTest, LoadsTheLeadingWholeRecordsAndZeroesTheRest) {
    const LoadCase& c = GetParam();
    switch (c.kind) {
        case TFileKind::Missing: break;
        case TFileKind::Regular: {
            TBytes bytes = MyoscRecords(c.records);
            // One to three extra bytes make no whole record: three records and two bytes are 14
            // bytes, which still load as 3.
            bytes.insert(bytes.end(), c.trailingBytes, 0x41);
            WriteBytes(File(), bytes);
            break;
        }
        case TFileKind::Directory: fs::create_directory(File()); break;
        // Opening a FIFO for reading normally waits for a writer. None comes here, so a load that
        // waited would hang the run rather than fail.
        case TFileKind::Fifo: ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0); break;
    }

    const TUserOscStore store = Load();

    // Slots past the expected count stay zero, which also proves that the stale 7.0 values are
    // gone. With 150 records and a count of 100, only the first 100 are copied.
    std::vector<float> expected(UserOscCapacity, 0.0f);
    std::copy_n(c.records.begin(), c.expectedCount, expected.begin());
    EXPECT_EQ(store.LoadedCount, c.expectedCount);
    EXPECT_EQ(Bits({store.UserOscTable.begin(), store.UserOscTable.end()}), Bits(expected));
}

constexpr float StoreNan = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Files, UserOscLoadTest,
    testing::Values(LoadCase{"NoFile", TFileKind::Missing, {}, 0, 0},
                    LoadCase{"EmptyFile", TFileKind::Regular, {}, 0, 0},
                    LoadCase{"ThreeRecordsInFileOrder", TFileKind::Regular, {20.5f, 3.3f, 12.5f}, 0, 3},
                    LoadCase{"ExactlyHundredRecords", TFileKind::Regular, StoreRamp(100), 0, 100},
                    LoadCase{"HundredFiftyRecordsLoadTheFirstHundred", TFileKind::Regular, StoreRamp(150), 0, 100},
                    LoadCase{"TwoTrailingBytesAreNoValue", TFileKind::Regular, {20.5f, 3.3f, 12.5f}, 2, 3},
                    LoadCase{"TrailingBytesAfterAFullTable", TFileKind::Regular, StoreRamp(100), 3, 100},
                    LoadCase{"UnusualValuesLoadAsTheyAre", TFileKind::Regular,
                             {StoreNan, Infinity, -Infinity, -4.0f, 0.0f, -0.0f, 10.5f}, 0, 7},
                    LoadCase{"DirectoryInTheFilesPlace", TFileKind::Directory, {}, 0, 0},
                    LoadCase{"FifoWithoutWriterDoesNotBlock", TFileKind::Fifo, {}, 0, 0}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(UserOscStoreTest, AppendCreatesTheFileAndWritesLittleEndianRecords) {
    ASSERT_FALSE(fs::exists(File()));
    for (float value : {13.0f, 3.3f}) {
        const TAppendResult result = AppendUserOscillator(value, File());
        EXPECT_TRUE(result.Ok) << result.Reason;
        EXPECT_EQ(result.Reason, "");
    }
    // 13.0 is 0x41500000 and 3.3 is 0x40533333, each with its lowest byte first. The first append
    // makes the file and the second adds to it.
    EXPECT_EQ(ReadBytes(File()), (TBytes{0x00, 0x00, 0x50, 0x41, 0x33, 0x33, 0x53, 0x40}));
}

TEST_F(UserOscStoreTest, AppendedValuesFollowTheOldOnesAndLoadBackExactly) {
    WriteBytes(File(), MyoscRecords({20.5f}));
    // The same value twice stands twice: the store does not look for duplicates.
    for (float value : {14.31818f, 14.31818f}) ASSERT_TRUE(AppendUserOscillator(value, File()).Ok);

    const TUserOscStore store = Load();
    EXPECT_EQ(store.LoadedCount, 3);
    // The fourth slot is compared too, to show that nothing follows the three loaded values.
    EXPECT_EQ(Bits({store.UserOscTable.begin(), store.UserOscTable.begin() + 4}),
              Bits({20.5f, 14.31818f, 14.31818f, 0.0f}));
}

// Without this the new record would straddle the torn bytes and load as garbage.
TEST_F(UserOscStoreTest, AppendAfterTornBytesKeepsTheNewValueInLine) {
    // One to three bytes are all the remainders a four-byte record can leave.
    for (std::size_t torn = 1; torn <= 3; ++torn) {
        TBytes bytes = MyoscRecords({20.5f});
        bytes.insert(bytes.end(), torn, 0xAB);
        WriteBytes(File(), bytes);
        ASSERT_TRUE(AppendUserOscillator(13.0f, File()).Ok);

        // The torn bytes are dropped, not filled up: 4 + 2 bytes become 8, the old record and the
        // new one.
        EXPECT_EQ(ReadBytes(File()), MyoscRecords({20.5f, 13.0f})) << torn << " torn bytes";
        const TUserOscStore store = Load();
        EXPECT_EQ(store.LoadedCount, 2);
        EXPECT_EQ(Bits({store.UserOscTable[0], store.UserOscTable[1]}), Bits({20.5f, 13.0f}));
    }
}

TEST_F(UserOscStoreTest, AppendUsesTheRelativeNameInTheCurrentDirectory) {
    // The guard is destroyed before the fixture's directory, so the process has left the directory
    // by the time it is removed.
    const TCurrentDirectoryGuard inside(dir_.Path);
    ASSERT_TRUE(AppendUserOscillator(16.5f).Ok);
    TUserOscStore store;
    LoadUserOscillators(store);
    EXPECT_EQ(store.LoadedCount, 1);
    EXPECT_EQ(store.UserOscTable[0], 16.5f);
}

// A write error partway through a record (the disk full: here a file-size
// limit) must not leave its first bytes behind, in a file with records or in one
// the append makes.
class UserOscAppendCutShortTest : public UserOscStoreTest, public testing::WithParamInterface<std::vector<float>> {};

TEST_P(UserOscAppendCutShortTest, LeavesNoPartialRecordAndTellsTheReason) {
    const TBytes before = MyoscRecords(GetParam());
    // An empty parameter writes no file, so that the append has to create it.
    if (!GetParam().empty()) WriteBytes(File(), before);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    // The limit is 6 bytes with one old record and 2 with none. Either way two of the new record's
    // four bytes fit before the write fails.
    tight.rlim_cur = before.size() + 2;  // room for half a record
    // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, the error
    // expected below.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so it can be raised again without privileges. It holds for
    // the whole process, hence the reset straight after the append.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    const TAppendResult result = AppendUserOscillator(13.0f, File());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Reason, std::system_category().message(EFBIG));
    EXPECT_EQ(ReadBytes(File()), before);
}

INSTANTIATE_TEST_SUITE_P(Files, UserOscAppendCutShortTest,
                         testing::Values(std::vector<float>{20.5f}, std::vector<float>{}),
                         [](const testing::TestParamInfo<std::vector<float>>& info) {
                             return info.param.empty() ? std::string("NewFile") : std::string("FileWithRecords");
                         });

// What a prepare function hands back: where to run the append and whether root must give up its
// rights for it.
struct TPreparedPlace {
    fs::path directory;  // made the current directory for the append
    bool unprivileged = false;
};

// Runs the append as the unprivileged user "nobody" when the test runs as root,
// for whom permission bits would not refuse anything.
TAppendResult AppendWithoutPrivileges(float value) {
    if (::geteuid() != 0) return AppendUserOscillator(value);
    int channel[2];
    if (::pipe(channel) != 0) return {false, "pipe failed"};
    // Root cannot be regained after setuid, so a child gives it up while the test process keeps
    // its rights. The child inherits the current directory, which the caller must have set.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t Nobody = 65534;
        // Groups and group ID go first, because after setuid the process may no longer change
        // them. The child leaves through _exit, so it runs no exit handlers and does not flush
        // output buffered by the parent.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(1);
        const TAppendResult result = AppendUserOscillator(value);
        // One character for Ok, then the reason, such as "0Permission denied"; the parent splits
        // it the same way.
        const std::string message = (result.Ok ? "1" : "0") + result.Reason;
        ::_exit(::write(channel[1], message.data(), message.size()) == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string message;
    std::array<char, 256> buffer{};
    // The read returns 0 only when no write end is open, which is why the parent closes its own
    // first. Reading before waiting also keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(channel[0], buffer.data(), buffer.size())) > 0;)
        message.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The test for an empty message also protects message[0] below.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || message.empty()) return {false, "child failed"};
    return {message[0] == '1', message.substr(1)};
}

struct AppendFailureCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case list must not capture anything.
    TPreparedPlace (*prepare)(const fs::path& scratch);
    int expectedError;
};

void PrintTo(const AppendFailureCase& c, std::ostream* os) { *os << c.name; }

class UserOscAppendFailureTest : public UserOscStoreTest, public testing::WithParamInterface<AppendFailureCase> {};

TEST_P(UserOscAppendFailureTest, ReportsTheSystemsReasonAndWritesNothing) {
    const AppendFailureCase& c = GetParam();
    const TPreparedPlace place = c.prepare(dir_.Path);

    TAppendResult result;
    {
        // The block ends the guard before the checks, so they run from the original directory.
        const TCurrentDirectoryGuard inside(place.directory);
        result = place.unprivileged ? AppendWithoutPrivileges(13.0f) : AppendUserOscillator(13.0f);
    }

    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Reason, std::system_category().message(c.expectedError));
    const fs::path target = place.directory / UserOscFileName;
    // Follows links, so a link whose target was not created counts as no regular file.
    EXPECT_FALSE(fs::is_regular_file(target));
    if (fs::is_directory(target)) {
        EXPECT_TRUE(fs::is_empty(target));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, UserOscAppendFailureTest,
    testing::Values(
        AppendFailureCase{"LinkIntoAMissingFolder",
                          [](const fs::path& scratch) {
                              // A missing file alone would simply be created. Here the folder the
                              // link points into is missing, so creation fails with ENOENT.
                              fs::create_symlink(scratch / "missing" / UserOscFileName, scratch / UserOscFileName);
                              return TPreparedPlace{scratch};
                          },
                          ENOENT},
        AppendFailureCase{"DirectoryNamedLikeTheFile",
                          [](const fs::path& scratch) {
                              fs::create_directory(scratch / UserOscFileName);
                              return TPreparedPlace{scratch};
                          },
                          EISDIR},
        AppendFailureCase{"ReadOnlyDirectory",
                          [](const fs::path& scratch) {
                              // mkdtemp makes the directory for its owner alone; "nobody" needs
                              // read and search rights on it as well.
                              fs::permissions(scratch, fs::perms::owner_all | fs::perms::group_read |
                                                           fs::perms::group_exec | fs::perms::others_read |
                                                           fs::perms::others_exec);
                              const fs::path readOnly = scratch / "read-only";
                              fs::create_directory(readOnly);
                              // No one has write permission, so the append is refused to an
                              // ordinary owner too. The parent stays writable, which lets the
                              // cleanup remove this empty directory.
                              fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec |
                                                            fs::perms::group_read | fs::perms::group_exec |
                                                            fs::perms::others_read | fs::perms::others_exec);
                              return TPreparedPlace{readOnly, true};
                          },
                          EACCES}),
    [](const testing::TestParamInfo<AppendFailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace karvon
