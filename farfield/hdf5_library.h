#pragma once

#include <hdf5.h>

#include <string>

// The functions of libhdf5 that the openEMS reader calls, loaded with
// dlopen at the first HDF5 file, so that a run on any other input loads
// none of HDF5's chain of libraries. Only types and constants come from
// the header; no function of it is linked.
struct hdf5_api {
    decltype(&H5open) open;
    decltype(&H5Eset_auto2) eset_auto;
    decltype(&H5Pcreate) pcreate;
    decltype(&H5Pclose) pclose;
    decltype(&H5Pset_fapl_core) pset_fapl_core;
    decltype(&H5Pset_file_image) pset_file_image;
    decltype(&H5Pget_layout) pget_layout;
    decltype(&H5Fopen) fopen;
    decltype(&H5Fclose) fclose;
    decltype(&H5Lexists) lexists;
    decltype(&H5Oexists_by_name) oexists_by_name;
    decltype(&H5Gopen2) gopen;
    decltype(&H5Gclose) gclose;
    decltype(&H5Dopen2) dopen;
    decltype(&H5Dclose) dclose;
    decltype(&H5Dget_type) dget_type;
    decltype(&H5Dget_space) dget_space;
    decltype(&H5Dget_create_plist) dget_create_plist;
    decltype(&H5Dget_offset) dget_offset;
    decltype(&H5Dread) dread;
    decltype(&H5Tclose) tclose;
    decltype(&H5Tget_class) tget_class;
    decltype(&H5Tget_size) tget_size;
    decltype(&H5Tequal) tequal;
    decltype(&H5Tget_nmembers) tget_nmembers;
    decltype(&H5Tget_member_name) tget_member_name;
    decltype(&H5Tget_member_offset) tget_member_offset;
    decltype(&H5Tget_member_type) tget_member_type;
    decltype(&H5free_memory) free_memory;
    decltype(&H5Sclose) sclose;
    decltype(&H5Sget_simple_extent_ndims) sget_simple_extent_ndims;
    decltype(&H5Sget_simple_extent_dims) sget_simple_extent_dims;
    decltype(&H5Sget_simple_extent_npoints) sget_simple_extent_npoints;
    decltype(&H5Aexists_by_name) aexists_by_name;
    decltype(&H5Aopen_by_name) aopen_by_name;
    decltype(&H5Aclose) aclose;
    decltype(&H5Aget_type) aget_type;
    decltype(&H5Aget_space) aget_space;
    decltype(&H5Aread) aread;
    // Ids that the header reaches through global variables.
    hid_t file_access_class;
    hid_t ieee_f32le, ieee_f32be, ieee_f64le, ieee_f64be;
};

// The library, loaded and opened once; nullptr, with why set, when it
// cannot be.
const hdf5_api* load_hdf5(std::string& why);
