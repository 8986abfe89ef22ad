#include "support/fakecontrols.h"

#include "platform/namecompare.h"

namespace fakes {

void FakeImageList::addItem(const std::string &name)
{
    auto at = std::upper_bound(m_items.begin(), m_items.end(), name,
                               [](const std::string &a, const std::string &b) {
                                   return platform::compareNames(a, b) < 0;
                               });
    m_items.insert(at, name);
}

} // namespace fakes
