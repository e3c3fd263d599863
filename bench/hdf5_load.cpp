// What loading HDF5's library costs a process: dlopen of the library an
// openEMS read loads, and H5open, with nothing read. With "none" it loads
// nothing, the cost of the process alone.
//
//   hdf5_load [library | none]
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "none") == 0)
        return 0;
    void* library = dlopen(TALVEROS_HDF5_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "hdf5_load: %s\n", dlerror());
        return 1;
    }
    using open_function = int (*)();
    void* open = dlsym(library, "H5open");
    if (!open || reinterpret_cast<open_function>(open)() < 0) {
        std::fprintf(stderr, "hdf5_load: H5open failed\n");
        return 1;
    }
    return 0;
}
