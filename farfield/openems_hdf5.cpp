/*
 * Turns the bytes of an openEMS near-to-far-field file into a far_field, with the HDF5 library
 * loaded and used only inside a child job under time and memory limits. read_openems_hdf5 packs
 * the source name, the frequency choice and the bytes into one request string; read_job unpacks it
 * in the child, opens the bytes as an in-memory HDF5 file and reads angles, frequencies and the
 * chosen components into arrays. The answer is one string, 'A' with the packed arrays or 'E' with
 * a refusal, so the two pack/unpack pairs must change together. Back in the caller, field_of makes
 * one grid a frequency and joins their samples. Within the child every refusal goes through
 * reader::refuse as a field_error, and the handle objects close their ids as it unwinds.
 */
#include "farfield/openems_hdf5.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "farfield/child_process.h"
#include "farfield/field_grid.h"
#include "farfield/hdf5_library.h"
#include "model/constants.h"
#include "model/fixed_text.h"

// The transform's angles, within float precision when stored as floats.
constexpr double openems_angle_tolerance = 1e-4;
// Used twice: to refuse a file that lists one frequency twice, and to match the frequency asked
// for. With one value for both, two entries that count as different in the file are told apart by
// the same test that picks one.
constexpr double openems_freq_tolerance = 1e-6;
// The field read from one file, as doubles, and each dataset's bytes.
constexpr double max_field_bytes = 1024.0 * 1024 * 1024;
// The memory the reading child may add for a field of max_field_bytes
// (raw data, values and the answer side by side).
constexpr unsigned long long read_extra_bytes = 6ULL << 30;
// The file gives Hz while the shared limits are in MHz, so the limits are converted once here.
constexpr double min_freq_hz = min_freq_mhz * 1e6;
constexpr double max_freq_hz = max_freq_mhz * 1e6;

// H5F_ACC_RDONLY, whose macro calls into the library.
constexpr unsigned read_only = 0x0000u;

namespace {

// The arrays the child sends back: the angles in degrees, and for each
// frequency read its MHz and the two components, (phi, theta) in shape.
struct arrays {
    // Element k of mhz, e_theta and e_phi belong together. Within a component, theta varies
    // fastest: the value at phi[p], theta[t] is at p * theta.size() + t.
    std::vector<double> theta, phi, mhz;
    std::vector<std::vector<std::complex<double>>> e_theta, e_phi;
};

// An HDF5 id closed when it goes, on every path.
class handle {
public:
    // The close function must be the one for the id's kind, such as dclose for a dataset. A
    // negative id, HDF5's sign of failure, may be passed in: ok() is then false and nothing is
    // closed.
    handle(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    // The moved-from handle gets -1, so that the id is closed once and not by both destructors.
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

// What the reading functions share: the library's entry points, the name that begins each message,
// and the file's size, kept as a double to be compared with sizes computed as doubles.
struct reader {
    const hdf5_api& h;
    std::string source;
    double file_bytes;
    // Being noreturn lets a function such as open_dataset end in a refusal without a return value
    // after it.
    [[noreturn]] void refuse(const std::string& why) const
    {
        throw field_error(source + ": " + why);
    }
};

// An IEEE float of 4 or 8 bytes, either byte order.
struct float_form {
    std::size_t size = 0;
    bool big_endian = false;
};

// Compares the stored type with the four accepted ones. tequal gives a negative number on failure,
// so only a positive answer counts as a match; integers and other float layouts give false and
// leave form as it was.
bool ieee_float(const reader& r, hid_t type, float_form& form)
{
    const struct {
        hid_t id;
        std::size_t size;
        bool big;
    } forms[] = {{r.h.ieee_f64le, 8, false},
                 {r.h.ieee_f64be, 8, true},
                 {r.h.ieee_f32le, 4, false},
                 {r.h.ieee_f32be, 4, true}};
    for (const auto& f : forms)
        if (r.h.tequal(type, f.id) > 0) {
            form = {f.size, f.big};
            return true;
        }
    return false;
}

// Copies the bytes out first, since a member of a compound may lie at an address not aligned for a
// float or double. They are reversed when the stored order is not the host's: a big-endian float
// 1.5, bytes 3F C0 00 00, becomes 00 00 C0 3F on a little-endian host.
double decode(const unsigned char* p, const float_form& form)
{
    unsigned char b[8];
    std::memcpy(b, p, form.size);
    // The first byte in memory of a 16-bit 1 is 1 on a little-endian host and 0 on a big-endian
    // one.
    const bool host_big = [] {
        const std::uint16_t one = 1;
        unsigned char first;
        std::memcpy(&first, &one, 1);
        return first == 0;
    }();
    if (form.big_endian != host_big)
        std::reverse(b, b + form.size);
    if (form.size == 4) {
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }
    double d;
    std::memcpy(&d, b, 8);
    return d;
}

bool exists(const reader& r, hid_t where, const std::string& path)
{
    // Each step of the path must exist for H5Lexists to be asked of the next.
    std::string::size_type from = 0;
    // For /nf2ff/E_theta/FD/f0 the prefixes asked are /nf2ff, /nf2ff/E_theta, /nf2ff/E_theta/FD
    // and the whole path. The search starts at from + 1 to pass over the slash that ended the last
    // prefix.
    while (from < path.size()) {
        std::string::size_type slash = path.find('/', from + 1);
        const std::string part = path.substr(0, slash);
        if (r.h.lexists(where, part.c_str(), H5P_DEFAULT) <= 0)
            return false;
        // A link can be present while the object it points to is not, as with a dangling soft
        // link, so the object is asked for too.
        if (r.h.oexists_by_name(where, part.c_str(), H5P_DEFAULT) <= 0)
            return false;
        if (slash == std::string::npos)
            break;
        from = slash;
    }
    return true;
}

// Returns an open dataset or throws; callers need not check ok(). The failures are told apart for
// the message: nothing at that path, a group there, or something else that does not open.
handle open_dataset(const reader& r, hid_t file, const std::string& name)
{
    if (!exists(r, file, name))
        r.refuse("no dataset " + name + "; not a near-to-far-field file of openEMS");
    handle set(r.h.dopen(file, name.c_str(), H5P_DEFAULT), r.h.dclose);
    if (set.ok())
        return set;
    if (handle(r.h.gopen(file, name.c_str(), H5P_DEFAULT), r.h.gclose).ok())
        r.refuse(name + " is not a dataset");
    // A named type, say, or a dataset whose header HDF5 cannot read.
    r.refuse(name + " cannot be opened as a dataset");
}

// The dataset's dimensions, of the given rank, and its values within the
// memory limit.
std::vector<hsize_t> dims_of(const reader& r, hid_t set, const std::string& name, int rank)
{
    handle space(r.h.dget_space(set), r.h.sclose);
    if (!space.ok())
        r.refuse(name + " has no readable shape");
    // A failed call gives a negative count, which differs from rank and so is refused here as
    // well.
    const int n = r.h.sget_simple_extent_ndims(space.get());
    if (n != rank)
        r.refuse(name + " has " + std::to_string(n) + " dimensions where " +
                 std::to_string(rank) + (rank == 1 ? " is" : " are") + " needed");
    std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
    if (r.h.sget_simple_extent_dims(space.get(), dims.data(), nullptr) != rank)
        r.refuse(name + " has no readable shape");
    return dims;
}

// The raw bytes of a dataset of count elements of its own type, read
// without conversion once the size is known to be sound.
std::vector<unsigned char> raw_data(const reader& r, hid_t set, hid_t type,
                                    const std::string& name, double count)
{
    const double element = static_cast<double>(r.h.tget_size(type));
    // Computed in double, where a huge product cannot wrap round: 2^62 elements of 8 bytes would
    // be 0 in 64-bit integers, but here come to about 3.7e19 and are refused. This must stay ahead
    // of the allocation of raw.
    const double bytes = count * element;
    if (bytes > max_field_bytes)
        r.refuse(name + " declares " + short_text(count) + " values of " + short_text(element) +
                 " bytes, more than the " + short_text(max_field_bytes / (1 << 20)) +
                 " MiB a field may take");
    handle plist(r.h.dget_create_plist(set), r.h.pclose);
    // Only contiguous storage is one block whose place and length can be held against the file's
    // size. Chunked data may be compressed and rightly take fewer bytes than its values do.
    if (plist.ok() && r.h.pget_layout(plist.get()) == H5D_CONTIGUOUS && bytes > 0) {
        const haddr_t at = r.h.dget_offset(set);
        // No address means that no storage was ever allocated; a read would give fill values as if
        // they were the field.
        if (at == HADDR_UNDEF)
            r.refuse(name + " holds no data");
        // For example, 1000 bytes said to start at byte 900 of a 1500-byte file would end at 1900,
        // and are refused before any memory is taken for them.
        if (static_cast<double>(at) + bytes > r.file_bytes)
            r.refuse(name + " declares " + short_text(bytes) + " bytes of data at byte " +
                     std::to_string(at) + " of a file of " + short_text(r.file_bytes) + " bytes");
    }
    std::vector<unsigned char> raw(static_cast<std::size_t>(bytes));
    // H5S_ALL reads the dataset's whole extent, whatever count says. The caller must therefore
    // have matched count to the dimensions from dims_of first, or the read would run past raw.
    if (r.h.dread(set, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, raw.data()) < 0)
        r.refuse(name + " cannot be read");
    return raw;
}

void check_finite(const reader& r, double x, const std::string& name)
{
    if (!std::isfinite(x))
        r.refuse(name + " holds a value that is not a finite number");
}

// A dataset of IEEE floats as doubles; its form is returned in form.
std::vector<double> read_floats(const reader& r, hid_t set, const std::string& name,
                                double count, float_form& form)
{
    // The dataset's own type serves both to work out form and as the memory type of the read, so
    // the bytes arrive as stored and decode alone deals with byte order.
    handle type(r.h.dget_type(set), r.h.tclose);
    if (!type.ok() || !ieee_float(r, type.get(), form))
        r.refuse(name + " is not a dataset of floating-point numbers");
    const std::vector<unsigned char> raw = raw_data(r, set, type.get(), name, count);
    std::vector<double> v(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < v.size(); ++k) {
        v[k] = decode(raw.data() + k * form.size, form);
        check_finite(r, v[k], name);
    }
    return v;
}

// An angle list in degrees; float storage rounded to 1e-4 degree.
std::vector<double> read_angles(const reader& r, hid_t file, const char* name)
{
    handle set = open_dataset(r, file, name);
    const std::vector<hsize_t> dims = dims_of(r, set.get(), name, 1);
    // An empty list is refused too. The limit holds for theta as for phi, and comes before the
    // values are read.
    if (dims[0] < 1 || dims[0] > max_phi_values + 1)
        r.refuse(std::string(name) + " holds " + std::to_string(dims[0]) + " angles");
    float_form form;
    std::vector<double> v = read_floats(r, set.get(), name, static_cast<double>(dims[0]), form);
    for (double& a : v) {
        a *= 180 / full_pi;
        // A float holds pi/2 as about 1.57079637, which gives 90.0000025 degrees; rounding to four
        // decimals restores 90. Angles stored as doubles are left as computed.
        if (form.size == 4)
            a = std::round(a * 1e4) / 1e4;
    }
    return v;
}

// The double nearest the shortest decimal that reads back as f.
double shortest_decimal(float f)
{
    char text[64];
    // Without a precision, to_chars writes the fewest digits that read back as the same float, at
    // most nine, so 64 characters are ample. Passing f as a double would write the double's longer
    // digits instead.
    const std::to_chars_result w =
        std::to_chars(text, text + sizeof text, f, std::chars_format::scientific);
    double d = f;
    std::from_chars(text, w.ptr, d);
    return d;
}

std::vector<double> read_frequencies(const reader& r, hid_t file)
{
    // Group and attribute are asked for before opening, so that a file of another kind gets its
    // own message. The result keeps the file's order, because position k is also the number in the
    // dataset name f<k>.
    if (!exists(r, file, "/nf2ff"))
        r.refuse("no group /nf2ff; not a near-to-far-field file of openEMS");
    if (r.h.aexists_by_name(file, "/nf2ff", "Frequency", H5P_DEFAULT) <= 0)
        r.refuse("/nf2ff has no attribute Frequency");
    const std::string what = "the attribute Frequency of /nf2ff";
    handle attr(r.h.aopen_by_name(file, "/nf2ff", "Frequency", H5P_DEFAULT, H5P_DEFAULT),
                r.h.aclose);
    if (!attr.ok())
        r.refuse(what + " cannot be read");
    handle type(r.h.aget_type(attr.get()), r.h.tclose);
    handle space(r.h.aget_space(attr.get()), r.h.sclose);
    float_form form;
    if (!type.ok() || !space.ok() || !ieee_float(r, type.get(), form))
        r.refuse(what + " is not floating-point");
    // The count is bounded before it sizes a buffer. A failed call gives a negative number, caught
    // by the same test.
    const hssize_t n = r.h.sget_simple_extent_npoints(space.get());
    if (n < 1 || n > 100000)
        r.refuse(what + " holds " + std::to_string(n) + " values");
    std::vector<unsigned char> raw(static_cast<std::size_t>(n) * form.size);
    if (r.h.aread(attr.get(), type.get(), raw.data()) < 0)
        r.refuse(what + " cannot be read");
    std::vector<double> mhz(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < mhz.size(); ++k) {
        double hz = decode(raw.data() + k * form.size, form);
        if (!std::isfinite(hz))
            r.refuse("a frequency of /nf2ff is not a finite number");
        // openEMS writes single precision: each value as the shortest
        // decimal that reads back as it, 1.5e10 Hz and not 15000000512.
        if (form.size == 4)
            hz = shortest_decimal(static_cast<float>(hz));
        // Tested after the float has been turned into its short decimal, so that a value at a
        // limit is not refused for single-precision error.
        if (!(hz >= min_freq_hz && hz <= max_freq_hz))
            r.refuse("the frequency " + short_text(hz) + " Hz of /nf2ff is not between " +
                     short_text(min_freq_hz) + " Hz and " + short_text(max_freq_hz) + " Hz");
        mhz[k] = hz / 1e6;
        // Each new value is compared with all before it. Were duplicates let through, a frequency
        // asked for in MHz could mean two different datasets.
        for (std::size_t j = 0; j < k; ++j)
            if (same_frequency(mhz[j], mhz[k], openems_freq_tolerance))
                r.refuse("/nf2ff lists the frequency " + short_text(mhz[k]) + " MHz twice (f" +
                         std::to_string(j) + " and f" + std::to_string(k) + ")");
    }
    return mhz;
}

// The names that say which member of a complex compound is which.
bool real_part_name(const std::string& a, const std::string& b)
{
    // Asks whether a names the real part and b the imaginary one, with exact case.
    // complex_compound calls it with the names the other way round, to find a compound stored
    // imaginary part first.
    return (a == "r" && b == "i") || (a == "real" && b == "imag") || (a == "re" && b == "im");
}

// A compound of two IEEE floats that fit within it: the real part's
// offset and form, then the imaginary part's.
struct complex_form {
    std::size_t offset[2] = {0, 0};
    float_form part[2];
};

// False means that the type is no pair of IEEE floats and the caller words the refusal; a pair
// whose layout is unsound is refused here. On true, index 0 of c is the real part, whatever the
// order in the file. The two members may differ in size and byte order.
bool complex_compound(const reader& r, hid_t type, const std::string& name, complex_form& c)
{
    if (r.h.tget_class(type) != H5T_COMPOUND || r.h.tget_nmembers(type) != 2)
        return false;
    const std::size_t size = r.h.tget_size(type);
    std::string names[2];
    for (unsigned m = 0; m < 2; ++m) {
        handle member(r.h.tget_member_type(type, m), r.h.tclose);
        if (!member.ok() || !ieee_float(r, member.get(), c.part[m]))
            return false;
        c.offset[m] = r.h.tget_member_offset(type, m);
        // The offset is compared first, so that size - offset cannot wrap below zero. In a 16-byte
        // compound, an 8-byte member at offset 12 has only 4 bytes left and is refused.
        if (c.offset[m] > size || c.part[m].size > size - c.offset[m])
            r.refuse(name + " is a compound whose member " + std::to_string(m) +
                     " does not fit within its " + std::to_string(size) + " bytes");
        // The name is allocated by HDF5 and must go back through the library's own free function.
        // Without a name the member's string stays empty, and the stored order is taken as real,
        // imaginary.
        char* text = r.h.tget_member_name(type, m);
        if (text) {
            names[m] = text;
            r.h.free_memory(text);
        }
    }
    // Two half-open ranges overlap when each begins before the other ends. Doubles at 0 and 8
    // pass, since 8 < 8 is false; doubles at 0 and 4 overlap, since 0 < 12 and 4 < 8.
    if (c.offset[0] < c.offset[1] + c.part[1].size && c.offset[1] < c.offset[0] + c.part[0].size)
        r.refuse(name + " is a compound whose two members overlap");
    // Unknown names are not refused: only a recognised imaginary-first pair is swapped, and the
    // rest count as real first.
    if (real_part_name(names[1], names[0])) {
        std::swap(c.offset[0], c.offset[1]);
        std::swap(c.part[0], c.part[1]);
    }
    return true;
}

// The complex values of one component at frequency n, checked to be
// (phi, theta) in shape.
std::vector<std::complex<double>> read_component(const reader& r, hid_t file,
                                                 const std::string& component, std::size_t n,
                                                 hsize_t n_phi, hsize_t n_theta)
{
    // n is the frequency's position in the file's attribute, not its place in the sorted order of
    // reading.
    const std::string base = "/nf2ff/" + component + "/FD/f" + std::to_string(n);
    const double count = static_cast<double>(n_phi) * static_cast<double>(n_theta);
    // Run on each dataset before its values are read, which is what makes count right for
    // raw_data. phi must be the first dimension; a transposed dataset is refused unless the two
    // counts are equal.
    auto check_shape = [&](hid_t set, const std::string& name) {
        const std::vector<hsize_t> dims = dims_of(r, set, name, 2);
        if (dims[0] != n_phi || dims[1] != n_theta)
            r.refuse(name + " is " + std::to_string(dims[0]) + " x " + std::to_string(dims[1]) +
                     " where /Mesh gives " + std::to_string(n_phi) + " phi x " +
                     std::to_string(n_theta) + " theta");
    };
    std::vector<std::complex<double>> out(static_cast<std::size_t>(count));
    // The pair wins when both forms are present. With neither, this branch is taken as well, so
    // that open_dataset reports the missing _real dataset.
    if (exists(r, file, base + "_real") || !exists(r, file, base)) {
        handle re = open_dataset(r, file, base + "_real");
        handle im = open_dataset(r, file, base + "_imag");
        check_shape(re.get(), base + "_real");
        check_shape(im.get(), base + "_imag");
        float_form form;
        const std::vector<double> a = read_floats(r, re.get(), base + "_real", count, form);
        const std::vector<double> b = read_floats(r, im.get(), base + "_imag", count, form);
        for (std::size_t k = 0; k < out.size(); ++k)
            out[k] = {a[k], b[k]};
        return out;
    }
    handle set = open_dataset(r, file, base);
    handle type(r.h.dget_type(set.get()), r.h.tclose);
    complex_form c;
    if (!type.ok() || !complex_compound(r, type.get(), base, c))
        r.refuse(base + " is neither a pair _real, _imag nor a compound of two floats");
    check_shape(set.get(), base);
    const std::vector<unsigned char> raw = raw_data(r, set.get(), type.get(), base, count);
    const std::size_t size = r.h.tget_size(type.get());
    for (std::size_t k = 0; k < out.size(); ++k) {
        // Steps by the compound's full size, so padding around or between the two members is
        // passed over.
        const unsigned char* p = raw.data() + k * size;
        const double re = decode(p + c.offset[0], c.part[0]);
        const double im = decode(p + c.offset[1], c.part[1]);
        check_finite(r, re, base);
        check_finite(r, im, base);
        out[k] = {re, im};
    }
    return out;
}

// Gives positions in the file's frequency list, in the order they are to be read. The list must
// not be empty, which read_frequencies sees to. The choice first means the file's first entry, not
// its lowest frequency.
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
        // The message names at most eight frequencies, then an ellipsis if there are more.
        std::string list;
        for (std::size_t n = 0; n < mhz.size() && n < 8; ++n)
            list += (n ? ", " : " ") + short_text(mhz[n]) + " MHz";
        r.refuse("no field at " + short_text(choice.mhz) + " MHz; the file has it at" + list +
                 (mhz.size() > 8 ? ", ..." : ""));
    }
    for (std::size_t n = 0; n < mhz.size(); ++n)
        order.push_back(n);
    // Other choices read every frequency, in ascending order: a file listing 3000, 1000 and 2000
    // MHz gives positions 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return mhz[a] < mhz[b]; });
    return order;
}

arrays read_arrays(const reader& r, hid_t file, const freq_choice& choice)
{
    arrays a;
    a.theta = read_angles(r, file, "/Mesh/theta");
    a.phi = read_angles(r, file, "/Mesh/phi");
    const std::vector<double> mhz = read_frequencies(r, file);
    const std::vector<std::size_t> order = chosen(r, mhz, choice);
    const double values = static_cast<double>(a.theta.size()) * static_cast<double>(a.phi.size());
    // raw_data limits one dataset at a time; this limits their sum before any component is read.
    // With 181 theta and 360 phi a frequency takes 65160 x 2 x 16 = 2085120 bytes, so 514
    // frequencies fit in the 1 GiB and 515 do not.
    const double bytes = values * 2 * sizeof(std::complex<double>) * static_cast<double>(order.size());
    if (bytes > max_field_bytes)
        r.refuse("a field of " + std::to_string(a.theta.size()) + " theta x " +
                 std::to_string(a.phi.size()) + " phi at " + std::to_string(order.size()) +
                 (order.size() == 1 ? " frequency" : " frequencies") + " takes more than the " +
                 short_text(max_field_bytes / (1 << 20)) + " MiB a field may take");
    for (std::size_t n : order) {
        a.mhz.push_back(mhz[n]);
        a.e_theta.push_back(read_component(r, file, "E_theta", n, a.phi.size(), a.theta.size()));
        a.e_phi.push_back(read_component(r, file, "E_phi", n, a.phi.size(), a.theta.size()));
    }
    return a;
}

// The arrays as bytes, and back: each array its length, then its values.
void put(std::string& out, const double* v, std::size_t n)
{
    // The length counts doubles, not bytes, and is a fixed 64 bits in the host's byte order.
    // length_of copies it back the same way.
    const std::uint64_t length = n;
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out.append(reinterpret_cast<const char*>(v), n * sizeof(double));
}

// 'A' and the arrays.
std::string arrays_answer(const arrays& a)
{
    // The exact size, so that a large answer is not copied as it grows. Two theta, two phi and one
    // frequency give 1 + 24 + 40 + 16 + 128 = 209 bytes.
    std::size_t size = 1 + 3 * sizeof(std::uint64_t) +
                       (a.theta.size() + a.phi.size() + a.mhz.size()) * sizeof(double);
    for (std::size_t k = 0; k < a.mhz.size(); ++k)
        size += 2 * sizeof(std::uint64_t) +
                (a.e_theta[k].size() + a.e_phi[k].size()) * sizeof(std::complex<double>);
    std::string out;
    out.reserve(size);
    out += 'A';
    put(out, a.theta.data(), a.theta.size());
    put(out, a.phi.data(), a.phi.size());
    put(out, a.mhz.data(), a.mhz.size());
    for (std::size_t k = 0; k < a.mhz.size(); ++k) {
        // Complex values go out as twice as many doubles, which the layout of std::complex allows;
        // take_complex halves the length again.
        put(out, reinterpret_cast<const double*>(a.e_theta[k].data()), 2 * a.e_theta[k].size());
        put(out, reinterpret_cast<const double*>(a.e_phi[k].data()), 2 * a.e_phi[k].size());
    }
    return out;
}

// A cursor over the answer. at must not exceed the size, or the subtractions below would wrap, so
// an answer must hold at least its first letter. Once ok is false nothing sets it back, so a
// caller may make several takes and test it once.
struct bytes_in {
    const std::string& bytes;
    std::size_t at;
    bool ok = true;

    // The next array's length, where that many items of size bytes follow.
    bool length_of(std::size_t size, std::uint64_t& length)
    {
        if (bytes.size() - at < sizeof length) {
            ok = false;
            return false;
        }
        std::memcpy(&length, bytes.data() + at, sizeof length);
        at += sizeof length;
        // Divides what is left rather than multiplying the length, which could overflow. With 24
        // bytes left and items of 8, a length up to 3 passes.
        if (length > (bytes.size() - at) / size) {
            ok = false;
            return false;
        }
        return true;
    }
    std::vector<double> take()
    {
        std::uint64_t length = 0;
        if (!length_of(sizeof(double), length))
            return {};
        std::vector<double> v(static_cast<std::size_t>(length));
        std::memcpy(v.data(), bytes.data() + at, v.size() * sizeof(double));
        at += v.size() * sizeof(double);
        return v;
    }
    // Stored as real, imaginary pairs, as std::complex lays them out.
    std::vector<std::complex<double>> take_complex(std::size_t count)
    {
        std::uint64_t length = 0;
        // The length must be exactly two doubles for each of the count values before memory is
        // taken: a count of 4 needs a length of 8.
        if (!length_of(sizeof(double), length) || length % 2 != 0 || length / 2 != count) {
            ok = false;
            return {};
        }
        std::vector<std::complex<double>> c(count);
        std::memcpy(static_cast<void*>(c.data()), bytes.data() + at, count * sizeof c[0]);
        at += count * sizeof c[0];
        return c;
    }
};

// The arrays of an answer 'A' and its bytes.
bool arrays_of(const std::string& bytes, arrays& a)
{
    // Starts at 1, past the letter 'A'. The order of the takes must be that of the puts in
    // arrays_answer.
    bytes_in in{bytes, 1};
    a.theta = in.take();
    a.phi = in.take();
    a.mhz = in.take();
    const std::size_t count = a.theta.size() * a.phi.size();
    for (std::size_t k = 0; in.ok && k < a.mhz.size(); ++k) {
        a.e_theta.push_back(in.take_complex(count));
        a.e_phi.push_back(in.take_complex(count));
    }
    // Bytes left over are refused like missing ones. At least one frequency is required, as
    // field_of would otherwise return a field without samples.
    return in.ok && in.at == bytes.size() && !a.mhz.empty();
}

// The child's job: 'A' and the arrays, or 'E' and the refusal.
std::string read_in_child(const char* bytes, std::size_t size, const std::string& source,
                          const freq_choice& choice)
{
    // A field_error does not cross to the caller as an exception, so its text goes back behind an
    // 'E' and is thrown anew there. The text already begins with the source's name.
    try {
        std::string why;
        const hdf5_api* h = load_hdf5(why);
        if (!h)
            throw field_error(source + ": " + why);
        reader r{*h, source, static_cast<double>(size)};
        handle fapl(h->pcreate(h->file_access_class), h->pclose);
        // The core driver keeps the file in memory, growing in steps of 64 KiB, and the 0 tells it
        // to write nothing back to disk. The image is then set on the same property list, which
        // fopen must be given.
        if (!fapl.ok() || h->pset_fapl_core(fapl.get(), 1 << 16, 0) < 0 ||
            h->pset_file_image(fapl.get(), const_cast<char*>(bytes), size) < 0)
            r.refuse("cannot be opened as HDF5");
        // The core driver refuses the image under a name that is on disk.
        handle file(h->fopen("/\x01/image", read_only, fapl.get()), h->fclose);
        if (!file.ok())
            r.refuse("not a readable HDF5 file");
        return arrays_answer(read_arrays(r, file.get(), choice));
    } catch (const field_error& e) {
        return 'E' + std::string(e.what());
    }
}

// The request to the child: the source's name, the frequency choice and
// the file's bytes.
std::string request_of(const std::string& bytes, const std::string& source,
                       const freq_choice& choice)
{
    // The layout is an 8-byte length, the name, one byte for the kind of choice, the 8 bytes of
    // mhz, then the file. For the name "a.h5" the file's bytes begin at 8 + 4 + 1 + 8 = 21.
    std::string out;
    const std::uint64_t length = source.size();
    out.reserve(sizeof length + source.size() + 1 + sizeof choice.mhz + bytes.size());
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out += source;
    out += static_cast<char>(choice.which);
    out.append(reinterpret_cast<const char*>(&choice.mhz), sizeof choice.mhz);
    out += bytes;
    return out;
}

// Takes the parts in the order in which request_of wrote them; a change to one needs the same
// change in the other.
std::string read_job(const std::string& request)
{
    std::uint64_t length = 0;
    freq_choice choice;
    if (request.size() < sizeof length)
        throw std::runtime_error("was given no request");
    std::memcpy(&length, request.data(), sizeof length);
    if (length > request.size() - sizeof length - 1 - sizeof choice.mhz)
        throw std::runtime_error("was given no request");
    std::size_t at = sizeof length;
    const std::string source = request.substr(at, static_cast<std::size_t>(length));
    at += source.size();
    choice.which = static_cast<freq_choice::which_kind>(request[at++]);
    std::memcpy(&choice.mhz, request.data() + at, sizeof choice.mhz);
    at += sizeof choice.mhz;
    // The file's bytes are passed as a pointer into request and not copied out, so request must
    // stay unchanged until the reading is done.
    return read_in_child(request.data() + at, request.size() - at, source, choice);
}

constexpr char read_job_name[] = "openems-hdf5";
// The variable is there for its initialiser, which hands read_job to serve_child_job during static
// initialisation. The name must be the one given to run_in_child.
const bool serving = serve_child_job(read_job_name, read_job);

// The point of frequency k at theta[t], phi[p]; a negative theta is the
// direction (|theta|, phi + 180).
field_point point_at(const arrays& a, std::size_t k, std::size_t p, std::size_t t)
{
    const std::size_t i = p * a.theta.size() + t;
    field_point fp{a.theta[t], a.phi[p], a.e_theta[k][i], a.e_phi[k][i], ""};
    if (fp.theta < 0) {
        fp.theta = -fp.theta;
        fp.phi += 180;
        // At (|theta|, phi + 180) the unit vectors of theta and phi both point opposite to those
        // at (theta, phi), so both components change sign to keep the same field vector. Theta
        // -30, phi 10 becomes theta 30, phi 190.
        fp.e_theta = -fp.e_theta;
        fp.e_phi = -fp.e_phi;
    }
    return fp;
}

// The grid of frequency k. The points go in as columns; only when the grid
// is refused are they named, "theta[t], phi[p]", and the grid made again
// for the message.
far_field grid_at(const arrays& a, std::size_t k, const std::string& source)
{
    // The usual path skips building a name for each point. After a refusal the points are made
    // again from a, since values was moved away, and the second grid_of is left to throw with the
    // names in its message.
    const std::size_t nt = a.theta.size(), np = a.phi.size();
    const grid_rules rules{openems_angle_tolerance, true, true};
    field_values values;
    values.reserve(nt * np);
    for (std::size_t p = 0; p < np; ++p)
        for (std::size_t t = 0; t < nt; ++t) {
            const field_point fp = point_at(a, k, p, t);
            values.push_back(fp.theta, fp.phi, fp.e_theta, fp.e_phi, 0);
        }
    try {
        return grid_of(std::move(values), source, rules, a.mhz[k]);
    } catch (const field_error&) {
    }
    std::vector<field_point> points;
    points.reserve(nt * np);
    for (std::size_t p = 0; p < np; ++p)
        for (std::size_t t = 0; t < nt; ++t) {
            points.push_back(point_at(a, k, p, t));
            points.back().where = "theta[" + std::to_string(t) + "], phi[" + std::to_string(p) + "]";
        }
    return grid_of(std::move(points), source, rules, a.mhz[k]);
}

// The first grid becomes the result, and later ones add only their sample, as all share the same
// angles. Samples thus follow the order of a.mhz.
far_field field_of(const arrays& a, const std::string& source)
{
    far_field f;
    for (std::size_t k = 0; k < a.mhz.size(); ++k) {
        far_field one = grid_at(a, k, source);
        if (f.samples.empty())
            f = std::move(one);
        else
            f.samples.push_back(std::move(one.samples[0]));
    }
    // Set after the loop, because the move of the first grid into f would overwrite them.
    f.kind = field_kind::openems;
    f.convention = time_sign::plus_jwt;
    f.origin = "the centre given to openEMS's near-to-far-field transform (not in the file)";
    return f;
}

}  // namespace

far_field read_openems_hdf5(const std::string& bytes, const std::string& source,
                            const freq_choice& choice, double seconds)
{
    // Turns away other files before a child is started. Only the letters at bytes 1 to 3 are
    // compared; the rest is left to HDF5 when it opens the image.
    if (bytes.size() < 8 || bytes.compare(1, 3, "HDF") != 0)
        throw field_error(source + ": not an HDF5 file");
    child_limits limits;
    limits.seconds = seconds;
    limits.extra_bytes = read_extra_bytes;
    std::string answer;
    try {
        // A failure of the child itself comes as child_failure and becomes a field_error like the
        // others, so callers have one type to catch for both.
        answer = run_in_child(read_job_name, request_of(bytes, source, choice), limits);
    } catch (const child_failure& e) {
        throw field_error(source + ": reading it with HDF5 " + e.what());
    }
    // Thrown without adding source, which the child has already put in front.
    if (!answer.empty() && answer[0] == 'E')
        throw field_error(answer.substr(1));
    arrays a;
    if (answer.empty() || answer[0] != 'A' || !arrays_of(answer, a))
        throw field_error(source + ": reading it with HDF5 gave no field");
    return field_of(a, source);
}
