// The reader of openEMS near-to-far-field files: the bundled file made by
// openEMS, and HDF5 files of wrong layouts written here.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "farfield/field_file.h"
#include "farfield/openems_field.h"
#include "feedeff_support.h"
#include "run_program.h"

#ifdef TALVEROS_HDF5
#include <hdf5.h>
#endif

namespace {

// Tests how openEMS HDF5 files become a far_field, and which message a bad file gets. Without HDF5
// a single test is compiled, which expects the refusal. With it, file_of turns a layout into a
// scratch file and returns its bytes, filled with the numbers of value, so a test can compare what
// read_openems_field returns with value again. refusal turns a field_error into its text and a
// successful read into an empty string; any other exception passes through and fails the test. The
// crafted files go through the feedeff program instead, where status, output and error line are
// checked.
std::string refusal(const std::string& bytes, const freq_choice& choice = {})
{
    try {
        read_openems_field(bytes, "f.h5", choice);
    } catch (const field_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

#ifndef TALVEROS_HDF5

TEST(OpenemsReader, RefusedInABuildWithoutHdf5)
{
    EXPECT_FALSE(openems_supported());
    EXPECT_EQ(refusal(read_file(data_path("openems/waveguide-5deg.h5"))),
              "f.h5: openEMS files are not read by this build (it has no HDF5)");
}

#else

namespace {

constexpr double pi = 3.14159265358979323846;

// What a test file holds and how it is wrong.
struct layout {
    // Theta 0, 90, 180 and phi 0, 90, 180, 270 by default. n_theta must be at least 2, because
    // file_of divides by n_theta - 1.
    int n_theta = 3, n_phi = 4;
    double theta_end = 180;  // degrees, the last theta
    // In file order, which need not be rising: entry k is stored as dataset fk, so the order
    // decides the numbers in the names.
    std::vector<double> freq_hz = {1.296e9};
    bool compound = false;
    bool swapped = false;    // the fields stored (theta, phi)
    // Looked at only when compound is false; the compound form is written first in the chain of
    // choices.
    bool integers = false;   // E_theta's real part as integers
    // Shows only in the split form, since the NaN goes into the list of imaginary parts and the
    // compound form is written from another list.
    bool nan = false;        // a NaN in E_phi
    bool no_freq = false;    // no Frequency attribute
    bool no_e_phi = false;
    // Needed for a value that single precision cannot hold: 1e-300 would become 0 as a float.
    bool double_freq = false;  // the Frequency attribute as doubles
};

// Every index leaves its own trace, so a mix-up of axes, frequencies or components changes the
// number. Component 0 is E_theta and 1 is E_phi. For f = 1, p = 2, t = 1, component 0 it gives
// 2.12 - 0.02j.
std::complex<double> value(int f, int p, int t, int component)
{
    return {1 + 0.1 * t + 0.01 * p + f, 0.5 * component - 0.02 * t};
}

// The dimensions run from slowest to fastest, as HDF5 stores rows, and data must hold their
// product in elements. The type handle stays the caller's to close.
void write_set(hid_t group, const std::string& name, hid_t type, const std::vector<hsize_t>& dims,
               const void* data)
{
    hid_t space = H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr);
    hid_t set = H5Dcreate2(group, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    // The third argument describes the memory, not the file. Integers are stored as 32-bit
    // little-endian but come from an int array, so HDF5 converts them; for the other types both
    // sides are the same.
    H5Dwrite(set, type == H5T_STD_I32LE ? H5T_NATIVE_INT : type, H5S_ALL, H5S_ALL, H5P_DEFAULT,
             data);
    H5Dclose(set);
    H5Sclose(space);
}

// Writes one file as the layout asks and returns its bytes, since the reader takes bytes and not a
// path. Each call makes its own scratch directory, so files of several layouts do not overwrite
// one another.
std::string file_of(const layout& l)
{
    const std::string path = make_scratch_dir() + "/f.h5";
    hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    hid_t mesh = H5Gcreate2(file, "/Mesh", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    std::vector<float> theta, phi;
    // Radians, evenly spaced with both ends included: an end of 180 with 3 points gives 0, 90, 180
    // degrees, an end of 200 gives 0, 100, 200.
    for (int t = 0; t < l.n_theta; ++t)
        theta.push_back(static_cast<float>(pi * l.theta_end / 180 * t / (l.n_theta - 1)));
    // The full turn is divided by n_phi and its end left out, as 360 would repeat 0: 4 cuts give
    // 0, 90, 180, 270 and 3 give 0, 120, 240.
    for (int p = 0; p < l.n_phi; ++p)
        phi.push_back(static_cast<float>(2 * pi * p / l.n_phi));
    write_set(mesh, "theta", H5T_NATIVE_FLOAT, {theta.size()}, theta.data());
    write_set(mesh, "phi", H5T_NATIVE_FLOAT, {phi.size()}, phi.data());
    H5Gclose(mesh);
    hid_t nf = H5Gcreate2(file, "/nf2ff", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    if (!l.no_freq) {
        hsize_t n = l.freq_hz.size();
        hid_t space = H5Screate_simple(1, &n, nullptr);
        const hid_t type = l.double_freq ? H5T_NATIVE_DOUBLE : H5T_NATIVE_FLOAT;
        hid_t attr = H5Acreate2(nf, "Frequency", type, space, H5P_DEFAULT, H5P_DEFAULT);
        // Narrowing to float rounds the frequency, which the test of 15 GHz relies on.
        std::vector<float> f(l.freq_hz.begin(), l.freq_hz.end());
        if (l.double_freq)
            H5Awrite(attr, H5T_NATIVE_DOUBLE, l.freq_hz.data());
        else
            H5Awrite(attr, H5T_NATIVE_FLOAT, f.data());
        H5Aclose(attr);
        H5Sclose(space);
    }
    // Only the declared shape changes when swapped; the numbers below are still listed with theta
    // fastest. Both shapes have the same number of elements, 12 by default, so the write stays
    // within the buffer.
    const std::vector<hsize_t> dims =
        l.swapped ? std::vector<hsize_t>{hsize_t(l.n_theta), hsize_t(l.n_phi)}
                  : std::vector<hsize_t>{hsize_t(l.n_phi), hsize_t(l.n_theta)};
    // Two doubles side by side, r at byte 0 and i right after it, which is how the list of
    // alternating real and imaginary parts lies in memory.
    hid_t complex_type = H5Tcreate(H5T_COMPOUND, 2 * sizeof(double));
    H5Tinsert(complex_type, "r", 0, H5T_NATIVE_DOUBLE);
    H5Tinsert(complex_type, "i", sizeof(double), H5T_NATIVE_DOUBLE);
    for (int c = 0; c < 2; ++c) {
        // Leaves out the whole E_phi group, not just its datasets.
        if (c == 1 && l.no_e_phi)
            continue;
        const std::string name = c == 0 ? "/nf2ff/E_theta" : "/nf2ff/E_phi";
        hid_t g = H5Gcreate2(file, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        hid_t fd = H5Gcreate2(g, "FD", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        for (std::size_t f = 0; f < l.freq_hz.size(); ++f) {
            std::vector<double> re, im, both;
            std::vector<int> whole;
            // Phi outside and theta inside, to match the unswapped shape of n_phi rows with
            // n_theta columns.
            for (int p = 0; p < l.n_phi; ++p)
                for (int t = 0; t < l.n_theta; ++t) {
                    const std::complex<double> v = value(static_cast<int>(f), p, t, c);
                    re.push_back(v.real());
                    im.push_back(v.imag());
                    both.push_back(v.real());
                    both.push_back(v.imag());
                    // The cast cuts off the fraction, so 1.2 is stored as 1. That does no harm, as
                    // this list is used only for a file that must be refused for its type.
                    whole.push_back(static_cast<int>(v.real()));
                }
            // Element 1 is phi index 0, theta index 1. It lies in the imaginary part, so the
            // refusal has to name f0_imag although f0_real is sound.
            if (l.nan && c == 1)
                im[1] = std::nan("");
            const std::string base = "f" + std::to_string(f);
            if (l.compound) {
                write_set(fd, base, complex_type, dims, both.data());
            } else if (l.integers && c == 0) {
                write_set(fd, base + "_real", H5T_STD_I32LE, dims, whole.data());
                write_set(fd, base + "_imag", H5T_NATIVE_DOUBLE, dims, im.data());
            } else {
                write_set(fd, base + "_real", H5T_NATIVE_DOUBLE, dims, re.data());
                write_set(fd, base + "_imag", H5T_NATIVE_DOUBLE, dims, im.data());
            }
        }
        H5Gclose(fd);
        H5Gclose(g);
    }
    // Closed only after the last dataset that uses it has been written.
    H5Tclose(complex_type);
    H5Gclose(nf);
    // HDF5 puts off the real closing of a file while objects in it are open, so the groups,
    // datasets and attribute are closed first; otherwise the bytes read back could be incomplete.
    H5Fclose(file);
    return read_file(path);
}

}  // namespace

TEST(OpenemsReader, BundledFileOfOpenems)
{
    // Values read with h5dump -m %.17g.
    const std::string bytes = read_file(data_path("openems/waveguide-5deg.h5"));
    EXPECT_EQ(guess_kind(bytes), input_kind::openems);
    const far_field f = read_openems_field(bytes, "w.h5", {});
    EXPECT_EQ(f.kind, field_kind::openems);
    EXPECT_EQ(f.convention, time_sign::plus_jwt);
    // Steps of 5 degrees: theta from 0 to 180 with both ends makes 37, phi from 0 to 355 makes 72.
    // The angles are then compared exactly, so a small error left from converting units would
    // fail.
    ASSERT_EQ(f.theta.size(), 37u);
    ASSERT_EQ(f.phi.size(), 72u);
    for (std::size_t t = 0; t < f.theta.size(); ++t)
        EXPECT_EQ(f.theta[t], 5.0 * static_cast<double>(t));
    for (std::size_t p = 0; p < f.phi.size(); ++p)
        EXPECT_EQ(f.phi[p], 5.0 * static_cast<double>(p));
    ASSERT_EQ(f.samples.size(), 1u);
    EXPECT_EQ(f.samples[0].freq_mhz, 10000);
    // The phi index comes before the theta index: 18 and 7 are phi 90 and theta 35 degrees.
    EXPECT_EQ(f.samples[0].e_theta[field_index(f, 18, 7)].real(), 1.6393737140230546e-13);
    EXPECT_EQ(f.samples[0].e_phi[field_index(f, 18, 7)].imag(), 7.3258546378165458e-13);
}

TEST(OpenemsReader, BothLayoutsAndTheChosenFrequency)
{
    layout pair;
    // Deliberately falling, so that file order and rising order differ and the checks below can
    // tell them apart.
    pair.freq_hz = {1.3e9, 1.2e9};
    layout compound = pair;
    compound.compound = true;
    for (const layout& l : {pair, compound}) {
        const std::string bytes = file_of(l);
        freq_choice all;
        all.which = freq_choice::all;
        const far_field f = read_openems_field(bytes, "f.h5", all);
        ASSERT_EQ(f.samples.size(), 2u);
        EXPECT_EQ(f.samples[0].freq_mhz, 1200);  // rising
        EXPECT_EQ(f.samples[1].freq_mhz, 1300);
        ASSERT_EQ(f.theta, (std::vector<double>{0, 90, 180}));
        // Four cuts make no full grid: the two-cut form of phi = 0 and 90.
        ASSERT_EQ(f.phi, (std::vector<double>{0, 90}));
        for (int p = 0; p < 2; ++p)
            for (int t = 0; t < 3; ++t) {
                // Sample 0 is 1200 MHz, which is second in the file, hence f = 1 in value; sample
                // 1 is f = 0. The index p serves both sides because the two cuts kept are the
                // first two stored.
                EXPECT_EQ(f.samples[0].e_theta[field_index(f, p, t)], value(1, p, t, 0));
                EXPECT_EQ(f.samples[1].e_phi[field_index(f, p, t)], value(0, p, t, 1));
            }
        freq_choice given;
        given.which = freq_choice::given;
        given.mhz = 1200;
        EXPECT_EQ(read_openems_field(bytes, "f.h5", given).samples.at(0).e_theta[0],
                  value(1, 0, 0, 0));
        // With no choice given the reader takes the first frequency of the file, not the lowest.
        EXPECT_EQ(read_openems_field(bytes, "f.h5", {}).samples.at(0).freq_mhz, 1300);  // first
        given.mhz = 1250;
        EXPECT_EQ(refusal(bytes, given),
                  "f.h5: no field at 1250 MHz; the file has it at 1300 MHz, 1200 MHz");
    }
    // Single precision holds 15 GHz as 15000000512 Hz: read as the decimal
    // it stands for.
    layout ku;
    ku.freq_hz = {1.5e10, 1.0e10 / 3};
    const far_field f = read_openems_field(file_of(ku), "f.h5", {freq_choice::all, 0});
    ASSERT_EQ(f.samples.size(), 2u);
    // Neighbouring floats are 256 Hz apart here, so eight digits are needed: 3333.333 MHz would
    // round to 3333332992 Hz, another float.
    EXPECT_EQ(f.samples[0].freq_mhz, 3333.3332);  // 3333333248 Hz in single precision
    EXPECT_EQ(f.samples[1].freq_mhz, 15000);
}

// Each layout departs from the default in one respect, apart from the stored type of a frequency,
// so each message can be traced to one cause.
TEST(OpenemsReader, WrongFilesAreRefused)
{
    layout swapped, integers, nan, no_freq, no_e_phi, few_phi, twice, tiny_freq, nan_freq, past_pole;
    swapped.swapped = true;
    integers.integers = true;
    nan.nan = true;
    no_freq.no_freq = true;
    no_e_phi.no_e_phi = true;
    few_phi.n_phi = 3;
    past_pole.theta_end = 200;
    twice.freq_hz = {1.2e9, 1.3e9, 1.2e9};
    tiny_freq.freq_hz = {1e-300};
    tiny_freq.double_freq = true;
    nan_freq.freq_hz = {1e9, std::nan("")};
    nan_freq.double_freq = true;
    // Serves twice: cut to 600 bytes it keeps the start of an HDF5 file but cannot be opened, and
    // whole it is the counterpart that must be read.
    const std::string good = file_of(layout());
    const struct {
        std::string bytes, message;
    } cases[] = {
        {"theta phi\n0 0 1 0 0 0\n", "f.h5: not an HDF5 file"},
        {good.substr(0, 600), "f.h5: not a readable HDF5 file"},
        {file_of(swapped), "f.h5: /nf2ff/E_theta/FD/f0_real is 3 x 4 where /Mesh gives 4 phi x 3 theta"},
        {file_of(integers),
         "f.h5: /nf2ff/E_theta/FD/f0_real is not a dataset of floating-point numbers"},
        {file_of(nan), "f.h5: /nf2ff/E_phi/FD/f0_imag holds a value that is not a finite number"},
        {file_of(no_freq), "f.h5: /nf2ff has no attribute Frequency"},
        {file_of(no_e_phi),
         "f.h5: no dataset /nf2ff/E_phi/FD/f0_real; not a near-to-far-field file of openEMS"},
        {file_of(few_phi), "f.h5: the phi cuts 0, 120, 240 are neither"},
        {file_of(twice), "f.h5: /nf2ff lists the frequency 1200 MHz twice (f0 and f2)"},
        {file_of(nan_freq), "f.h5: a frequency of /nf2ff is not a finite number"},
        {file_of(past_pole), "f.h5: theta[2], phi[0]: theta 200 lies outside 0 to 180 degrees"},
        {file_of(tiny_freq),
         "f.h5: the frequency 1e-300 Hz of /nf2ff is not between 1 Hz and 1e+16 Hz"},
    };
    for (const auto& c : cases) {
        // Only the beginning is compared, so a case may give just the first part of a long
        // message. An empty result, meaning the file was accepted, fails as well.
        const std::string got = refusal(c.bytes);
        EXPECT_EQ(got.substr(0, c.message.size()), c.message);
    }
    // Shows that the refusals above come from the changed setting and not from the way file_of
    // writes files.
    EXPECT_EQ(refusal(good), "");
}

// The crafted files of tests/data/openems/crafted (made by make_crafted.cpp
// there), each of which once crashed, hung or misread: one line, exit 1.
TEST(OpenemsReader, CraftedFilesGetOneLine)
{
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"imag-group.h5", "/nf2ff/E_theta/FD/f0_imag is not a dataset"},
        {"compound-offset.h5",
         "/nf2ff/E_theta/FD/f0 is a compound whose member 1 does not fit within its 16 bytes"},
        {"odd-float.h5", "/nf2ff/E_theta/FD/f0_real is not a dataset of floating-point numbers"},
        {"unwritten-chunks.h5", "a field of 2777 theta x 36001 phi at 1 frequency takes more "
                                "than the 1024 MiB a field may take"},
        // Refused before HDF5 reads it.
        {"data-past-end.h5", "/nf2ff/E_theta/FD/f0_real declares 192 bytes of data at byte 11048 "
                             "of a file of 11112 bytes"},
    };
    const std::string dir = make_scratch_dir();
    for (const auto& c : cases) {
        const std::string path = data_path(std::string("openems/crafted/") + c.file);
        const run_result r = run_feedeff({path, "--dish", "20"}, dir);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        // The whole of standard error is compared, so a second line, such as one printed by HDF5
        // itself, would fail.
        EXPECT_EQ(r.err, "feedeff: " + path + ": " + c.message + "\n");
    }
}

// A compound member's name that runs past the end of its object header:
// libhdf5 reads past its buffer in H5Dopen. AddressSanitizer ends the
// reading child on it; without, the over-read goes unseen and the open
// fails. Either way one line names the file.
TEST(OpenemsReader, NamePastItsHeaderEndsInTheChild)
{
    const std::string path = data_path("openems/crafted/unterminated-name.h5");
    const std::string dir = make_scratch_dir();
    const run_result r = run_feedeff({path, "--dish", "20"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
#if defined(__SANITIZE_ADDRESS__)
    // The macro tells how this test was compiled, so feedeff must be built with the same sanitizer
    // setting for the expected line to match.
    EXPECT_EQ(r.err, "feedeff: " + path + ": reading it with HDF5 ended with status 1 without an answer\n");
#else
    EXPECT_EQ(r.err, "feedeff: " + path + ": /nf2ff/E_theta/FD/f0 cannot be opened as a dataset\n");
#endif
}

// A program deleted while it runs (a package upgraded under a sweep, say)
// still starts its reading child from the very file it runs: here feedeff
// is removed while it waits for its input.
TEST(OpenemsReader, ChildOfADeletedProgram)
{
    const std::string dir = make_scratch_dir();
    const std::string data = data_path("openems/waveguide-5deg.h5");
    // Opening a FIFO for writing waits until a reader has opened it. So when exec 3>in.h5 returns,
    // fe is already running and has its input open, and only then is it removed. Closing
    // descriptor 3 gives fe the end of its input, and wait passes on its exit status.
    const std::string script = std::string("cp '") + FEEDEFF_BIN +
                               "' fe && mkfifo in.h5 && { ./fe in.h5 --dish 20 >out.txt 2>err.txt & } "
                               "&& exec 3>in.h5 && rm fe && cat '" + data + "' >&3 && exec 3>&- && wait $!";
    const run_result r = run_only("/bin/sh", {"-c", script}, "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(file_exists(dir + "/fe"));
    EXPECT_EQ(read_file(dir + "/err.txt"), "");
    EXPECT_EQ(read_file(dir + "/out.txt"), run_feedeff({data, "--dish", "20"}, dir).out);
}

TEST(OpenemsReader, CompoundPartsFoundByName)
{
    // Stored as members i then r: E_theta = 1 + 0.1 t + 0.01 p + 0.5j,
    // E_phi = 2 - 0.25j t, on 8 phi x 3 theta.
    const far_field f =
        read_openems_field(read_file(data_path("openems/crafted/imag-first.h5")), "f.h5", {});
    ASSERT_EQ(f.theta.size(), 3u);
    ASSERT_EQ(f.phi.size(), 8u);
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t t = 0; t < 3; ++t) {
            const double tt = static_cast<double>(t), pp = static_cast<double>(p);
            // Real and imaginary parts differ at every point, so taking the members by position
            // instead of by name would fail.
            EXPECT_EQ(f.samples[0].e_theta[field_index(f, p, t)],
                      std::complex<double>(1 + 0.1 * tt + 0.01 * pp, 0.5));
            EXPECT_EQ(f.samples[0].e_phi[field_index(f, p, t)],
                      std::complex<double>(2, -0.25 * tt));
        }
}

// libhdf5 is loaded by the child that reads an HDF5 file, never by
// feedeff itself, whatever it reads.
TEST(OpenemsReader, FeedeffItselfNeverLoadsHdf5)
{
    const std::string dir = make_scratch_dir();
    const std::string pattern = std::string(EXAMPLES_DIR) + "/feed-E.txt";
    for (const std::string& input : {data_path("openems/waveguide-5deg.h5"), pattern}) {
        // LD_DEBUG=libs makes the dynamic loader of glibc log the libraries it looks for and
        // initialises to standard error; env sets it for this run alone.
        std::vector<std::string> args = {"LD_DEBUG=libs", FEEDEFF_BIN, input, "--dish", "20"};
        if (input == pattern)
            args = {"LD_DEBUG=libs", FEEDEFF_BIN, input, std::string(EXAMPLES_DIR) + "/feed-H.txt",
                    "--dish", "20"};
        const run_result r = run_program("/usr/bin/env", args, "", dir);
        EXPECT_EQ(r.status, 0) << r.err;
        // Proves that the log is there; without it the absence of libhdf5 checked next would mean
        // nothing.
        EXPECT_NE(r.err.find("calling init"), std::string::npos) << "LD_DEBUG gave nothing";
        EXPECT_EQ(r.err.find("libhdf5"), std::string::npos) << input;
    }
}

#endif
