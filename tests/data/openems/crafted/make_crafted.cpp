// Writes the crafted openEMS files of this folder: near-to-far-field
// files of 8 phi x 3 theta, each wrong in one way that once crashed,
// hung or misread the reader. Build and run here:
//   g++ -std=c++17 make_crafted.cpp -I/usr/include/hdf5/serial
//       -L/usr/lib/x86_64-linux-gnu/hdf5/serial -lhdf5 -o /tmp/make_crafted
//   /tmp/make_crafted
#include <hdf5.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int n_theta = 3, n_phi = 8;

enum class fault {
    none,              // a sound file, the fuzzer's seed
    imag_group,        // f0_imag of E_theta is a group, not a dataset
    compound_offset,   // a compound member's offset outside the compound
    odd_float,         // E_theta f0_real a float type that is not IEEE
    unwritten_chunks,  // a 2777 x 36001 grid of chunks never written
    imag_first,        // a sound compound stored imaginary part first
    unterminated_name, // a compound member's name without its terminator
    data_past_end,     // E_theta f0_real's data said to lie past the end
};

void write_set(hid_t group, const char* name, hid_t file_type, hid_t mem_type,
               const std::vector<hsize_t>& dims, const void* data, hid_t dcpl = H5P_DEFAULT)
{
    hid_t space = H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr);
    hid_t set = H5Dcreate2(group, name, file_type, space, H5P_DEFAULT, dcpl, H5P_DEFAULT);
    if (data)
        H5Dwrite(set, mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data);
    H5Dclose(set);
    H5Sclose(space);
}

// E_theta = 1 + 0.1 t + 0.01 p + 0.5j, E_phi = 2 - 0.25j t, as (phi, theta).
std::vector<double> part(int component, bool imag)
{
    std::vector<double> v;
    for (int p = 0; p < n_phi; ++p)
        for (int t = 0; t < n_theta; ++t)
            v.push_back(component == 0 ? (imag ? 0.5 : 1 + 0.1 * t + 0.01 * p)
                                       : (imag ? -0.25 * t : 2.0));
    return v;
}

void write_file(const std::string& path, fault f)
{
    hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    hid_t mesh = H5Gcreate2(file, "/Mesh", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    const double pi = 3.14159265358979323846;
    std::vector<double> theta, phi;
    for (int t = 0; t < n_theta; ++t)
        theta.push_back(t * pi / 2);
    for (int p = 0; p < n_phi; ++p)
        phi.push_back(p * pi / 4);
    if (f == fault::unwritten_chunks) {
        hid_t dcpl = H5Pcreate(H5P_DATASET_CREATE);
        const hsize_t chunk = 1024;
        H5Pset_chunk(dcpl, 1, &chunk);
        write_set(mesh, "theta", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, {2777}, nullptr, dcpl);
        write_set(mesh, "phi", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, {36001}, nullptr, dcpl);
        H5Pclose(dcpl);
    } else {
        write_set(mesh, "theta", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, {theta.size()}, theta.data());
        write_set(mesh, "phi", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, {phi.size()}, phi.data());
    }
    H5Gclose(mesh);
    hid_t nf = H5Gcreate2(file, "/nf2ff", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    const double hz = 1.2e9;
    const hsize_t one = 1;
    hid_t aspace = H5Screate_simple(1, &one, nullptr);
    hid_t attr = H5Acreate2(nf, "Frequency", H5T_IEEE_F64LE, aspace, H5P_DEFAULT, H5P_DEFAULT);
    H5Awrite(attr, H5T_NATIVE_DOUBLE, &hz);
    H5Aclose(attr);
    H5Sclose(aspace);
    const bool huge = f == fault::unwritten_chunks;
    const std::vector<hsize_t> dims = {static_cast<hsize_t>(huge ? 36001 : n_phi),
                                       static_cast<hsize_t>(huge ? 2777 : n_theta)};
    const bool compound = f == fault::compound_offset || f == fault::imag_first ||
                          f == fault::unterminated_name;
    hid_t complex_type = H5Tcreate(H5T_COMPOUND, 16);
    H5Tinsert(complex_type, f == fault::imag_first ? "i" : "r", 0, H5T_NATIVE_DOUBLE);
    H5Tinsert(complex_type, f == fault::imag_first ? "r" : "i", 8, H5T_NATIVE_DOUBLE);
    for (int component = 0; component < 2; ++component) {
        const std::string name = component == 0 ? "E_theta" : "E_phi";
        hid_t g = H5Gcreate2(nf, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        hid_t fd = H5Gcreate2(g, "FD", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        const std::vector<double> re = part(component, false), im = part(component, true);
        if (compound) {
            std::vector<double> both;
            for (std::size_t k = 0; k < re.size(); ++k) {
                both.push_back(f == fault::imag_first ? im[k] : re[k]);
                both.push_back(f == fault::imag_first ? re[k] : im[k]);
            }
            write_set(fd, "f0", complex_type, complex_type, dims, both.data());
        } else if (f == fault::unwritten_chunks) {
            hid_t dcpl = H5Pcreate(H5P_DATASET_CREATE);
            const hsize_t chunk[2] = {64, 64};
            H5Pset_chunk(dcpl, 2, chunk);
            write_set(fd, "f0_real", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, dims, nullptr, dcpl);
            write_set(fd, "f0_imag", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, dims, nullptr, dcpl);
            H5Pclose(dcpl);
        } else {
            hid_t real_type = H5Tcopy(H5T_IEEE_F64LE);
            if (f == fault::odd_float && component == 0) {
                // 64 bits of which the sign at 63, an exponent of 20 bits
                // and a mantissa of 43, with a bias of its own.
                H5Tset_fields(real_type, 63, 43, 20, 0, 43);
                H5Tset_ebias(real_type, 524287);
            }
            write_set(fd, "f0_real", real_type, H5T_NATIVE_DOUBLE, dims, re.data());
            H5Tclose(real_type);
            if (f == fault::imag_group && component == 0)
                H5Gclose(H5Gcreate2(fd, "f0_imag", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
            else
                write_set(fd, "f0_imag", H5T_IEEE_F64LE, H5T_NATIVE_DOUBLE, dims, im.data());
        }
        H5Gclose(fd);
        H5Gclose(g);
    }
    H5Tclose(complex_type);
    H5Gclose(nf);
    H5Fclose(file);
}

std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::uint32_t u32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::uint16_t u16(const std::string& b, std::size_t at)
{
    std::uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// The start of the version-1 object header whose messages, walked from
// its start to its end, include the one at byte message; npos if none.
std::size_t header_of(const std::string& b, std::size_t message)
{
    for (std::size_t start = message - message % 8; start >= 8;) {
        start -= 8;
        if (b[start] != 1 || b[start + 1] != 0)
            continue;
        const std::size_t end = start + 16 + u32(b, start + 8);
        bool reached = false;
        std::size_t m = start + 16;
        while (m + 8 <= end && end <= b.size()) {
            reached = reached || m == message;
            m += 8 + u16(b, m + 2);
        }
        if (reached && m == end)
            return start;
    }
    return std::string::npos;
}

// Makes the first compound's type message the last of its object header
// and every byte of it from the first member's name to the header's end
// not zero, so that the name runs past the header's end.
void unterminate_name(const std::string& path)
{
    std::string b = read_bytes(path);
    const std::size_t data = b.find(std::string("\x16\x02\0\0\x10\0\0\0", 8));
    const std::size_t message = data == std::string::npos ? 0 : data - 8;
    const std::size_t start = data == std::string::npos ? data : header_of(b, message);
    if (start == std::string::npos || u16(b, message) != 3) {
        std::fprintf(stderr, "no compound type message in %s\n", path.c_str());
        return;
    }
    const std::size_t end = start + 16 + u32(b, start + 8);
    const std::size_t type_size = 8 + u16(b, message + 2);
    std::string others;
    for (std::size_t m = start + 16; m < end; m += 8 + u16(b, m + 2))
        if (m != message)
            others += b.substr(m, 8 + u16(b, m + 2));
    std::string type = b.substr(message, type_size);
    // The name is 8 bytes past the message's data start.
    for (std::size_t k = 16; k < type.size(); ++k)
        type[k] = 'A';
    b.replace(start + 16, end - start - 16, others + type);
    std::ofstream(path, std::ios::binary) << b;
}

// Moves E_theta f0_real's data (1, 1.1, 1.2 first) to 64 bytes before the
// file's end, so that most of it lies past the end.
void data_past_end(const std::string& path)
{
    std::string b = read_bytes(path);
    const double first[3] = {1.0, 1.1, 1.2};
    const std::size_t raw = b.find(std::string(reinterpret_cast<const char*>(first), sizeof first));
    std::uint64_t address = raw, size = n_phi * n_theta * 8;
    std::string layout("\x03\x01", 2);
    layout.append(reinterpret_cast<const char*>(&address), 8);
    layout.append(reinterpret_cast<const char*>(&size), 8);
    const std::size_t at = b.find(layout);
    if (raw == std::string::npos || at == std::string::npos) {
        std::fprintf(stderr, "no contiguous layout of f0_real in %s\n", path.c_str());
        return;
    }
    const std::uint64_t moved = b.size() - 64;
    b.replace(at + 2, 8, std::string(reinterpret_cast<const char*>(&moved), 8));
    std::ofstream(path, std::ios::binary) << b;
}

// Moves the first compound's member i to byte 4096 of its 16: the
// member's name padded to 8 bytes, then its offset in 4.
void move_member(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string member("i\0\0\0\0\0\0\0\x08\0\0\0", 12);
    const std::size_t at = bytes.find(member);
    if (at == std::string::npos) {
        std::fprintf(stderr, "no member i at offset 8 in %s\n", path.c_str());
        return;
    }
    bytes.replace(at + 8, 4, std::string("\0\x10\0\0", 4));
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main()
{
    write_file("imag-group.h5", fault::imag_group);
    write_file("compound-offset.h5", fault::compound_offset);
    move_member("compound-offset.h5");
    write_file("odd-float.h5", fault::odd_float);
    write_file("unwritten-chunks.h5", fault::unwritten_chunks);
    write_file("imag-first.h5", fault::imag_first);
    write_file("sound.h5", fault::none);
    write_file("unterminated-name.h5", fault::unterminated_name);
    unterminate_name("unterminated-name.h5");
    write_file("data-past-end.h5", fault::data_past_end);
    data_past_end("data-past-end.h5");
}
