/*
 * The build flag TALVEROS_HDF5 decides whether the bytes go on to the HDF5 reader or are refused
 * with a field_error naming the source; the signature test looks only at the first eight bytes and
 * so needs no HDF5.
 */
#include "farfield/openems_field.h"

#include <cstring>

#ifdef TALVEROS_HDF5
#include "farfield/openems_hdf5.h"
#endif

bool hdf5_signature(const std::string& bytes)
{
    static const char signature[8] = {'\x89', 'H', 'D', 'F', '\r', '\n', '\x1a', '\n'};
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

#ifdef TALVEROS_HDF5

bool openems_supported() { return true; }

far_field read_openems_field(const std::string& bytes, const std::string& source,
                             const freq_choice& choice)
{
    return read_openems_hdf5(bytes, source, choice);
}

#else

bool openems_supported() { return false; }

far_field read_openems_field(const std::string&, const std::string& source, const freq_choice&)
{
    throw field_error(source + ": openEMS files are not read by this build (it has no HDF5)");
}

#endif
