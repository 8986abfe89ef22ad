#pragma once

// Functions of a shared library looked up while the program runs, so that the build
// does not depend on the library and a machine without it still runs the program.

namespace os {

class RuntimeLibrary {
public:
    // Without a name: the libraries the program has loaded already. A named library
    // stays loaded for the rest of the run, so the functions found remain valid.
    explicit RuntimeLibrary(const char *soname = nullptr);

    bool loaded() const { return m_loaded; }
    // nullptr when the library or the function is missing.
    template <class Function>
    Function *function(const char *name) const
    {
        return reinterpret_cast<Function *>(symbol(name));
    }

private:
    void *symbol(const char *name) const;

    // The loaded libraries' handle is a null pointer: the flag tells it from a failed load.
    void *m_handle = nullptr;
    bool m_loaded = false;
};

} // namespace os
