#include "farfield/openems_hdf5.h"

#include <hdf5.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "farfield/field_grid.h"
#include "model/constants.h"
#include "model/fixed_text.h"

// The transform's angles, within float precision when stored as floats.
constexpr double openems_angle_tolerance = 1e-4;
constexpr double openems_freq_tolerance = 1e-6;
// A grid larger than this is not a feed's field.
constexpr hsize_t max_grid_values = 100000000;

namespace {

// An HDF5 handle closed when it goes.
class handle {
public:
    handle(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    handle(handle&& other) noexcept : id_(other.id_), close_(other.close_) { other.id_ = -1; }
    ~handle()
    {
        if (id_ >= 0)
            close_(id_);
    }
    hid_t get() const { return id_; }
    bool ok() const { return id_ >= 0; }

private:
    hid_t id_;
    herr_t (*close_)(hid_t);
};

struct reader {
    std::string source;
    [[noreturn]] void refuse(const std::string& why) const
    {
        throw field_error(source + ": " + why);
    }
};

bool exists(hid_t where, const std::string& path)
{
    // Each step of the path must exist for H5Lexists to be asked of the next.
    std::string::size_type from = 0;
    while (from < path.size()) {
        std::string::size_type slash = path.find('/', from + 1);
        const std::string part = path.substr(0, slash);
        if (H5Lexists(where, part.c_str(), H5P_DEFAULT) <= 0)
            return false;
        if (H5Oexists_by_name(where, part.c_str(), H5P_DEFAULT) <= 0)
            return false;
        if (slash == std::string::npos)
            break;
        from = slash;
    }
    return true;
}

// The dataset's dimensions, refusing anything but a dataset of floats of
// the given rank.
std::vector<hsize_t> float_dims(const reader& r, hid_t id, const std::string& name, int rank)
{
    handle type(H5Dget_type(id), H5Tclose);
    handle space(H5Dget_space(id), H5Sclose);
    if (!type.ok() || !space.ok() || H5Tget_class(type.get()) != H5T_FLOAT)
        r.refuse(name + " is not a dataset of floating-point numbers");
    const int n = H5Sget_simple_extent_ndims(space.get());
    if (n != rank)
        r.refuse(name + " has " + std::to_string(n) + " dimensions where " +
                 std::to_string(rank) + (rank == 1 ? " is" : " are") + " needed");
    std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
    H5Sget_simple_extent_dims(space.get(), dims.data(), nullptr);
    return dims;
}

handle open_dataset(const reader& r, hid_t file, const std::string& name)
{
    if (!exists(file, name))
        r.refuse("no dataset " + name + "; not a near-to-far-field file of openEMS");
    handle set(H5Dopen2(file, name.c_str(), H5P_DEFAULT), H5Dclose);
    if (!set.ok())
        r.refuse(name + " is not a dataset");
    return set;
}

std::vector<double> read_doubles(const reader& r, hid_t set, const std::string& name,
                                 hsize_t count)
{
    std::vector<double> v(count);
    if (H5Dread(set, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data()) < 0)
        r.refuse(name + " cannot be read");
    for (double x : v)
        if (!std::isfinite(x))
            r.refuse(name + " holds a value that is not a finite number");
    return v;
}

// An angle list in degrees; float storage rounded to 1e-4 degree.
std::vector<double> read_angles(const reader& r, hid_t file, const char* name)
{
    handle set = open_dataset(r, file, name);
    const std::vector<hsize_t> dims = float_dims(r, set.get(), name, 1);
    if (dims[0] < 1 || dims[0] > max_phi_values + 1)
        r.refuse(std::string(name) + " holds " + std::to_string(dims[0]) + " angles");
    handle type(H5Dget_type(set.get()), H5Tclose);
    const bool single = H5Tget_size(type.get()) < sizeof(double);
    std::vector<double> v = read_doubles(r, set.get(), name, dims[0]);
    for (double& a : v) {
        a *= 180 / full_pi;
        if (single)
            a = std::round(a * 1e4) / 1e4;
    }
    return v;
}

// The double nearest the shortest decimal that reads back as f.
double shortest_decimal(float f)
{
    char text[64];
    const std::to_chars_result w =
        std::to_chars(text, text + sizeof text, f, std::chars_format::scientific);
    double d = f;
    std::from_chars(text, w.ptr, d);
    return d;
}

std::vector<double> read_frequencies(const reader& r, hid_t file)
{
    if (!exists(file, "/nf2ff"))
        r.refuse("no group /nf2ff; not a near-to-far-field file of openEMS");
    if (H5Aexists_by_name(file, "/nf2ff", "Frequency", H5P_DEFAULT) <= 0)
        r.refuse("/nf2ff has no attribute Frequency");
    handle attr(H5Aopen_by_name(file, "/nf2ff", "Frequency", H5P_DEFAULT, H5P_DEFAULT), H5Aclose);
    handle type(H5Aget_type(attr.get()), H5Tclose);
    handle space(H5Aget_space(attr.get()), H5Sclose);
    if (!attr.ok() || !type.ok() || !space.ok() || H5Tget_class(type.get()) != H5T_FLOAT)
        r.refuse("the attribute Frequency of /nf2ff is not floating-point");
    const hssize_t n = H5Sget_simple_extent_npoints(space.get());
    if (n < 1 || n > 100000)
        r.refuse("the attribute Frequency of /nf2ff holds " + std::to_string(n) + " values");
    std::vector<double> hz(static_cast<std::size_t>(n));
    if (H5Tget_size(type.get()) == sizeof(float)) {
        // openEMS writes single precision: each value as the shortest
        // decimal that reads back as it, 1.5e10 Hz and not 15000000512.
        std::vector<float> single(hz.size());
        if (H5Aread(attr.get(), H5T_NATIVE_FLOAT, single.data()) < 0)
            r.refuse("the attribute Frequency of /nf2ff cannot be read");
        for (std::size_t i = 0; i < hz.size(); ++i)
            hz[i] = shortest_decimal(single[i]);
    } else if (H5Aread(attr.get(), H5T_NATIVE_DOUBLE, hz.data()) < 0) {
        r.refuse("the attribute Frequency of /nf2ff cannot be read");
    }
    for (double& f : hz) {
        if (!std::isfinite(f) || !(f > 0))
            r.refuse("a frequency of /nf2ff is not a number above 0");
        f /= 1e6;
    }
    return hz;
}

// The complex values of one component at frequency n, checked to be
// (phi, theta) in shape.
std::vector<std::complex<double>> read_component(const reader& r, hid_t file,
                                                 const std::string& component, std::size_t n,
                                                 hsize_t n_phi, hsize_t n_theta)
{
    const std::string base = "/nf2ff/" + component + "/FD/f" + std::to_string(n);
    const hsize_t count = n_phi * n_theta;
    auto check_shape = [&](const std::vector<hsize_t>& dims, const std::string& name) {
        if (dims[0] != n_phi || dims[1] != n_theta)
            r.refuse(name + " is " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]) +
                     " where /Mesh gives " + std::to_string(n_phi) + " phi x " +
                     std::to_string(n_theta) + " theta");
    };
    std::vector<std::complex<double>> out(count);
    if (exists(file, base + "_real") || !exists(file, base)) {
        handle re = open_dataset(r, file, base + "_real");
        handle im = open_dataset(r, file, base + "_imag");
        check_shape(float_dims(r, re.get(), base + "_real", 2), base + "_real");
        check_shape(float_dims(r, im.get(), base + "_imag", 2), base + "_imag");
        const std::vector<double> a = read_doubles(r, re.get(), base + "_real", count);
        const std::vector<double> b = read_doubles(r, im.get(), base + "_imag", count);
        for (hsize_t k = 0; k < count; ++k)
            out[k] = {a[k], b[k]};
        return out;
    }
    handle set = open_dataset(r, file, base);
    handle type(H5Dget_type(set.get()), H5Tclose);
    handle space(H5Dget_space(set.get()), H5Sclose);
    bool complex = type.ok() && H5Tget_class(type.get()) == H5T_COMPOUND &&
                   H5Tget_nmembers(type.get()) == 2;
    for (unsigned m = 0; complex && m < 2; ++m)
        complex = H5Tget_member_class(type.get(), m) == H5T_FLOAT;
    if (!complex)
        r.refuse(base + " is neither a pair _real, _imag nor a compound of two floats");
    if (H5Sget_simple_extent_ndims(space.get()) != 2)
        r.refuse(base + " does not have 2 dimensions");
    std::vector<hsize_t> dims(2);
    H5Sget_simple_extent_dims(space.get(), dims.data(), nullptr);
    check_shape(dims, base);
    handle mem(H5Tcreate(H5T_COMPOUND, 2 * sizeof(double)), H5Tclose);
    for (unsigned m = 0; m < 2; ++m) {
        char* name = H5Tget_member_name(type.get(), m);
        if (!name)
            r.refuse(base + " has a member without a name");
        H5Tinsert(mem.get(), name, m * sizeof(double), H5T_NATIVE_DOUBLE);
        H5free_memory(name);
    }
    std::vector<double> v(2 * count);
    if (H5Dread(set.get(), mem.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data()) < 0)
        r.refuse(base + " cannot be read");
    for (hsize_t k = 0; k < count; ++k) {
        if (!std::isfinite(v[2 * k]) || !std::isfinite(v[2 * k + 1]))
            r.refuse(base + " holds a value that is not a finite number");
        out[k] = {v[2 * k], v[2 * k + 1]};
    }
    return out;
}

std::vector<std::size_t> chosen(const reader& r, const std::vector<double>& mhz,
                                const freq_choice& choice)
{
    std::vector<std::size_t> order;
    if (choice.which == freq_choice::first)
        return {0};
    if (choice.which == freq_choice::given) {
        for (std::size_t n = 0; n < mhz.size(); ++n)
            if (same_frequency(mhz[n], choice.mhz, openems_freq_tolerance))
                return {n};
        std::string list;
        for (std::size_t n = 0; n < mhz.size() && n < 8; ++n)
            list += (n ? ", " : " ") + short_text(mhz[n]) + " MHz";
        r.refuse("no field at " + short_text(choice.mhz) + " MHz; the file has it at" + list +
                 (mhz.size() > 8 ? ", ..." : ""));
    }
    for (std::size_t n = 0; n < mhz.size(); ++n)
        order.push_back(n);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return mhz[a] < mhz[b]; });
    return order;
}

far_field read_file(const reader& r, hid_t file, const freq_choice& choice)
{
    const std::vector<double> theta = read_angles(r, file, "/Mesh/theta");
    const std::vector<double> phi = read_angles(r, file, "/Mesh/phi");
    const std::vector<double> mhz = read_frequencies(r, file);
    const hsize_t nt = theta.size(), np = phi.size();
    if (nt * np > max_grid_values)
        r.refuse("a grid of " + std::to_string(nt) + " x " + std::to_string(np) + " is too large");
    far_field f;
    for (std::size_t n : chosen(r, mhz, choice)) {
        const auto e_theta = read_component(r, file, "E_theta", n, np, nt);
        const auto e_phi = read_component(r, file, "E_phi", n, np, nt);
        std::vector<field_point> points;
        points.reserve(nt * np);
        for (hsize_t p = 0; p < np; ++p)
            for (hsize_t t = 0; t < nt; ++t) {
                field_point fp{theta[t], phi[p], e_theta[p * nt + t], e_phi[p * nt + t],
                               "theta[" + std::to_string(t) + "], phi[" + std::to_string(p) + "]"};
                if (fp.theta < 0) {
                    fp.theta = -fp.theta;
                    fp.phi += 180;
                    fp.e_theta = -fp.e_theta;
                    fp.e_phi = -fp.e_phi;
                }
                points.push_back(std::move(fp));
            }
        far_field one = grid_of(std::move(points), r.source, {openems_angle_tolerance, true, true},
                                mhz[n]);
        if (f.samples.empty())
            f = std::move(one);
        else
            f.samples.push_back(std::move(one.samples[0]));
    }
    f.kind = field_kind::openems;
    f.convention = time_sign::plus_jwt;
    f.origin = "the centre given to openEMS's near-to-far-field transform (not in the file)";
    return f;
}

}  // namespace

far_field read_openems_hdf5(const std::string& bytes, const std::string& source,
                            const freq_choice& choice)
{
    reader r{source};
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    if (bytes.size() < 8 || bytes.compare(1, 3, "HDF") != 0)
        r.refuse("not an HDF5 file");
    handle fapl(H5Pcreate(H5P_FILE_ACCESS), H5Pclose);
    if (!fapl.ok() || H5Pset_fapl_core(fapl.get(), 1 << 16, 0) < 0 ||
        H5Pset_file_image(fapl.get(), const_cast<char*>(bytes.data()), bytes.size()) < 0)
        r.refuse("cannot be opened as HDF5");
    // The core driver refuses the image under a name that is on disk.
    handle file(H5Fopen("/\x01/image", H5F_ACC_RDONLY, fapl.get()), H5Fclose);
    if (!file.ok())
        r.refuse("not a readable HDF5 file");
    return read_file(r, file.get(), choice);
}
