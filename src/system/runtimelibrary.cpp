#include "system/runtimelibrary.h"

#include <dlfcn.h>

namespace os {

RuntimeLibrary::RuntimeLibrary(const char *soname)
    : m_handle(soname ? dlopen(soname, RTLD_NOW | RTLD_LOCAL) : RTLD_DEFAULT)
{
}

void *RuntimeLibrary::symbol(const char *name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace os
