#pragma once

#include "settings/cp932.h"
#include "settings/settingsfile.h"

#include <gtest/gtest.h>

#include "support/tempdir.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A temporary folder holding the settings file, and byte-level helpers around it.

namespace settingstest {

// UTF-8 text as the settings file holds it.
inline std::string sjis(const std::string &utf8)
{
    const std::optional<std::string> bytes = settings::utf8ToCp932(utf8);
    EXPECT_TRUE(bytes.has_value()) << utf8;
    return bytes.value_or("");
}

// The settings section with the given lines (UTF-8, each ended by CR LF), in code page 932.
inline std::string settingsBytes(const std::vector<std::string> &lines)
{
    std::string text = "[設定]\r\n";
    for (const std::string &line : lines)
        text += line + "\r\n";
    return sjis(text);
}

class SettingsFixture : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string folder() const { return m_dir.path(); }
    std::string path() const { return folder() + "/ぴとりかの設定.ini"; }
    settings::SettingsFile settingsFile() const { return settings::SettingsFile(path()); }

    void putFile(const std::string &bytes) const
    {
        std::ofstream out(path(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    std::string fileBytes() const
    {
        std::ifstream in(path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return std::move(bytes).str();
    }

    testsupport::TempDir m_dir;
};

} // namespace settingstest
