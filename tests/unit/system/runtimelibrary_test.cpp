// Functions looked up while the program runs, in the libraries already loaded or in one
// loaded by name.
#include "system/runtimelibrary.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(RuntimeLibrary, FindsTheFunctionsOfTheLibrariesLoadedAlready)
{
    const os::RuntimeLibrary loaded;
    EXPECT_TRUE(loaded.loaded());
    const auto length = loaded.function<decltype(std::strlen)>("strlen");
    ASSERT_NE(length, nullptr);
    EXPECT_EQ(length("four"), 4u);
    EXPECT_EQ(loaded.function<void()>("no_such_function_anywhere"), nullptr);
}

TEST(RuntimeLibrary, AMissingLibraryHasNoFunctions)
{
    const os::RuntimeLibrary missing("libno-such-library.so.0");
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.function<decltype(std::strlen)>("strlen"), nullptr);
}
