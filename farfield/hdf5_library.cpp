/*
 * Loads HDF5 at run time and fills a table of its functions and ids for the caller. load opens the
 * library, looks up the functions, runs H5open and only then reads the ids, which have no values
 * before it. A failed lookup does not stop the work at once: the first missing name is kept and
 * judged at the end. load_hdf5 keeps the result, good or bad, for the rest of the run.
 */
#include "farfield/hdf5_library.h"

#include <dlfcn.h>

#ifndef TALVEROS_HDF5_LIBRARY
#define TALVEROS_HDF5_LIBRARY "libhdf5_serial.so.103"
#endif

namespace {

struct loader {
    void* library;
    // The first name not found; empty while nothing is missing.
    std::string missing;

    template <class F>
    void get(F& f, const char* name)
    {
        // A name not found leaves f null, so no pointer of the table may be called before missing
        // is known to be empty.
        void* p = dlsym(library, name);
        if (!p && missing.empty())
            missing = name;
        f = reinterpret_cast<F>(p);
    }
    hid_t id(const char* name)
    {
        // The symbol is a variable of the library, not a function: dlsym gives its address, and
        // the id is read through it. The -1 on failure is no valid HDF5 id.
        const void* p = dlsym(library, name);
        if (!p) {
            if (missing.empty())
                missing = name;
            return -1;
        }
        return *static_cast<const hid_t*>(p);
    }
};

bool load(hdf5_api& h, std::string& why)
{
    // RTLD_NOW makes unresolved symbols fail here, not at a later call; RTLD_LOCAL keeps the
    // library's names from other libraries loaded later.
    loader l{dlopen(TALVEROS_HDF5_LIBRARY, RTLD_NOW | RTLD_LOCAL), {}};
    if (!l.library) {
        why = std::string("HDF5's library ") + TALVEROS_HDF5_LIBRARY +
              " cannot be loaded (install libhdf5-103-1)";
        return false;
    }
    l.get(h.open, "H5open");
    l.get(h.eset_auto, "H5Eset_auto2");
    l.get(h.pcreate, "H5Pcreate");
    l.get(h.pclose, "H5Pclose");
    l.get(h.pset_fapl_core, "H5Pset_fapl_core");
    l.get(h.pset_file_image, "H5Pset_file_image");
    l.get(h.pget_layout, "H5Pget_layout");
    l.get(h.fopen, "H5Fopen");
    l.get(h.fclose, "H5Fclose");
    l.get(h.lexists, "H5Lexists");
    l.get(h.oexists_by_name, "H5Oexists_by_name");
    l.get(h.gopen, "H5Gopen2");
    l.get(h.gclose, "H5Gclose");
    l.get(h.dopen, "H5Dopen2");
    l.get(h.dclose, "H5Dclose");
    l.get(h.dget_type, "H5Dget_type");
    l.get(h.dget_space, "H5Dget_space");
    l.get(h.dget_create_plist, "H5Dget_create_plist");
    l.get(h.dget_offset, "H5Dget_offset");
    l.get(h.dread, "H5Dread");
    l.get(h.tclose, "H5Tclose");
    l.get(h.tget_class, "H5Tget_class");
    l.get(h.tget_size, "H5Tget_size");
    l.get(h.tequal, "H5Tequal");
    l.get(h.tget_nmembers, "H5Tget_nmembers");
    l.get(h.tget_member_name, "H5Tget_member_name");
    l.get(h.tget_member_offset, "H5Tget_member_offset");
    l.get(h.tget_member_type, "H5Tget_member_type");
    l.get(h.free_memory, "H5free_memory");
    l.get(h.sclose, "H5Sclose");
    l.get(h.sget_simple_extent_ndims, "H5Sget_simple_extent_ndims");
    l.get(h.sget_simple_extent_dims, "H5Sget_simple_extent_dims");
    l.get(h.sget_simple_extent_npoints, "H5Sget_simple_extent_npoints");
    l.get(h.aexists_by_name, "H5Aexists_by_name");
    l.get(h.aopen_by_name, "H5Aopen_by_name");
    l.get(h.aclose, "H5Aclose");
    l.get(h.aget_type, "H5Aget_type");
    l.get(h.aget_space, "H5Aget_space");
    l.get(h.aread, "H5Aread");
    // H5open is called only when no lookup failed, as its own pointer could be null. A failed call
    // is noted in the same field and refused below.
    if (l.missing.empty() && h.open() < 0)
        l.missing = "H5open";
    // The ids are set by H5open.
    h.file_access_class = l.id("H5P_CLS_FILE_ACCESS_ID_g");
    h.ieee_f32le = l.id("H5T_IEEE_F32LE_g");
    h.ieee_f32be = l.id("H5T_IEEE_F32BE_g");
    h.ieee_f64le = l.id("H5T_IEEE_F64LE_g");
    h.ieee_f64be = l.id("H5T_IEEE_F64BE_g");
    if (!l.missing.empty()) {
        why = std::string("HDF5's library ") + TALVEROS_HDF5_LIBRARY + " lacks " + l.missing;
        return false;
    }
    // Stops HDF5 from printing its error stack by itself; callers have the return values to go by.
    h.eset_auto(H5E_DEFAULT, nullptr, nullptr);
    return true;
}

}  // namespace

const hdf5_api* load_hdf5(std::string& why)
{
    static hdf5_api api;
    static std::string failure;
    // The initializer runs once, even with several threads calling, and uses the two statics
    // above, which must come first. A failed load is not tried again: later calls get nullptr and
    // the same reason.
    static const bool loaded = load(api, failure);
    why = failure;
    return loaded ? &api : nullptr;
}
