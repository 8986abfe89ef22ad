/*
 * Lists the names last passed to showNames, reading them anew on each call; empty before any call.
 */
#include "support/fakecontrols.h"

namespace fakes {

std::vector<std::string> FakeImageList::entries() const
{
    std::vector<std::string> out;
    for (int i = 0; m_names && i < m_names->count(); ++i)
        out.push_back(m_names->name(i));
    return out;
}

} // namespace fakes
