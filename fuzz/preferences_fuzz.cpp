// The preferences file's reader over any bytes: a broken file gives the defaults and
// exactly one complaint; every complaint is one line; a file that reads whole still
// takes a formats line added at its end.
#include "settings/preferences.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "preferences_fuzz: %s\n", what);
        std::abort();
    }
}

bool isBreak(const std::string &complaint)
{
    const std::string_view Ending = "; the defaults are used";
    return complaint.size() >= Ending.size() && complaint.compare(complaint.size() - Ending.size(), Ending.size(), Ending) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    const settings::PreferencesRead read = settings::parsePreferences(text);
    bool broken = false;
    for (const std::string &complaint : read.complaints) {
        check(complaint.find('\n') == std::string::npos, "a complaint of more than one line");
        broken = broken || isBreak(complaint);
    }
    if (broken) {
        check(read.complaints.size() == 1, "a broken file with more than its one complaint");
        check(read.preferences.formats == core::FormatChoice::Classic, "a broken file gave no defaults");
        return 0;
    }
    const settings::PreferencesRead more = settings::parsePreferences(text + "\nformats = all\n");
    check(more.preferences.formats == core::FormatChoice::All, "a formats line at the end was not taken");
    check(more.complaints == read.complaints, "a formats line changed the complaints");
    return 0;
}
