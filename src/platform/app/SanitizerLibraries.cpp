// In a sanitizer build, the system libraries that SDL and the GL driver open
// and close again at run time stay loaded to the end, so that what they keep
// at exit is reported against their own names and the leak suppressions of
// the build can set those aside (and nothing else).
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {

const bool gKeptLoaded = [] {
    // D-Bus (screen saver, input methods), the GL loaders, and Mesa's
    // software driver where Debian puts it.
    for (const char* library : {"libdbus-1.so.3", "libEGL.so.1", "libGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
                                "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    return true;
}();

}  // namespace
#endif
