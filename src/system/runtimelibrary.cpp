/*
 * Looks up functions with dlsym in one named library or the already loaded ones.
 */
#include "system/runtimelibrary.h"

#include <dlfcn.h>

namespace os {

RuntimeLibrary::RuntimeLibrary(const char *soname)
    : m_handle(soname ? dlopen(soname, RTLD_NOW | RTLD_LOCAL) : RTLD_DEFAULT),
      m_loaded(!soname || m_handle)
{
}

void *RuntimeLibrary::symbol(const char *name) const
{
    // Without the flag, a failed load's null handle would search the loaded libraries instead.
    return m_loaded ? dlsym(m_handle, name) : nullptr;
}

} // namespace os
