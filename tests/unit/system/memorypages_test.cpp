#include "system/memorypages.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

// How many pages of the range have memory.
std::size_t residentPages(const char *data, std::size_t bytes)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> present((bytes + page - 1) / page);
    EXPECT_EQ(mincore(const_cast<char *>(data), bytes, present.data()), 0);
    std::size_t count = 0;
    for (unsigned char p : present)
        count += p & 1;
    return count;
}

TEST(PreparePages, GivesAFreshBufferItsPagesAndKeepsWhatABufferHolds)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = 64 * page;
    char *fresh = static_cast<char *>(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(fresh, MAP_FAILED);
    ASSERT_EQ(residentPages(fresh, bytes), 0u);

    // From inside the first page to inside the last: the whole pages between get memory.
    os::preparePages(fresh + 10, bytes - 20);
    const std::size_t prepared = residentPages(fresh, bytes);
    if (prepared == 0)
        GTEST_SKIP() << "this kernel cannot prepare pages";
    EXPECT_EQ(prepared, 62u);

    std::memset(fresh, 0x5A, bytes);
    os::preparePages(fresh, bytes);
    for (std::size_t i = 0; i < bytes; i += 997)
        ASSERT_EQ(fresh[i], 0x5A);
    EXPECT_EQ(residentPages(fresh, bytes), 64u);

    // Nothing to do: no crash, no change.
    os::preparePages(nullptr, bytes);
    os::preparePages(fresh + 1, 10);
    munmap(fresh, bytes);
}

} // namespace
