#include "platform/sdl/keep_libraries.h"

#include <dlfcn.h>
#include <link.h>

namespace korvane {

namespace {

int keep_one(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        // RTLD_NOLOAD only takes another reference to a library already loaded; RTLD_NODELETE
        // makes it stay. The reference is never given back, on purpose.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void keep_loaded_libraries() {
    dl_iterate_phdr(keep_one, nullptr);
}

}  // namespace korvane
