// Times the analysis of one feed as a run does it: both planes resampled,
// the phase centre, the efficiency table and the 101-step displacement sweep.
#include <benchmark/benchmark.h>

#include <iostream>
#include <streambuf>
#include <string>

#include "model/feedphase.h"

namespace {

// Swallows the console while the analysis prints its lines.
class null_buffer : public std::streambuf {
protected:
    // Any result but eof counts as success, so the stream does not go bad and skip the formatting
    // that is part of the timed work.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Redirects std::cout for its own lifetime and then puts the old buffer back, so instances may
// nest. std::cerr is untouched, and a failing analysis still shows its message.
class quiet_console {
public:
    quiet_console() : old_(std::cout.rdbuf(&sink_)) {}
    ~quiet_console() { std::cout.rdbuf(old_); }
    quiet_console(const quiet_console&) = delete;
    quiet_console& operator=(const quiet_console&) = delete;

private:
    // Declared before old_, so the sink is constructed before std::cout is pointed at it.
    null_buffer sink_;
    std::streambuf* old_;
};

// One plane's pattern as the reader leaves it.
struct raw_plane {
    int count = 0;
    angle_table ang{};
    angle_table ratio{};
    angle_table radians{};
};

raw_plane read_plane(const std::string& name)
{
    feedphase reader;
    reader.NEC_mode = 1.0f;
    std::string path = std::string(EXAMPLES_DIR) + "/" + name;
    reader.getfname(path.c_str());
    reader.fpdata_in(path.c_str());
    raw_plane p;
    p.count = reader.in_count;
    p.ang = reader.in_ang;
    p.ratio = reader.in_ratio;
    p.radians = reader.in_radians;
    return p;
}

// Loads one plane into the input arrays that both planes share, then resamples it. npatt picks the
// target: 1 fills Ep and Ephi_in, any other value Hp and Hphi_in. The inputs are therefore loaded
// again on each call.
void resample(feedphase& g, const raw_plane& p, int npatt)
{
    g.npatt = npatt;
    g.in_count = p.count;
    g.in_ang = p.ang;
    g.in_ratio = p.ratio;
    g.in_radians = p.radians;
    g.amp_interpolate();
    g.phi_interpolate();
}

// Takes the full illumination angle and halves it: 120 gives a half-angle of 60 degrees. A
// maxshift of 2 runs the shift from -2 to 2 wavelengths.
void sweep(feedphase& g, double full_angle, int maxshift)
{
    g.sweep_displacement(0.5 * full_angle, maxshift);
}

struct example_feed {
    raw_plane e;
    raw_plane h;
};

// Reads both files on the first call only; the benchmarks call it ahead of their loops, so file
// reading is not timed.
const example_feed& feed()
{
    static const example_feed f = [] {
        quiet_console quiet;
        return example_feed{read_plane("feed-E.txt"), read_plane("feed-H.txt")};
    }();
    return f;
}

// The two diameters set the blocked angle in integrate_pattern. At a half-angle of 90 degrees f/D
// is 0.25, and atan2(1.5, 2 * 10 * 0.25) is about 16.7 degrees, cut to 16.
void prepare(feedphase& g)
{
    g.refl_dia = 10.0;
    g.feed_dia = 1.5;
}

void BM_WholeAnalysis(benchmark::State& state)
{
    const example_feed& f = feed();
    quiet_console quiet;
    feedphase g;
    prepare(g);
    for (auto _ : state) {
        resample(g, f.e, 1);
        resample(g, f.h, 2);
        g.find_phase_center();
        g.move_focus(g.phase_center);
        g.average_power_to_voltage();
        g.integrate_pattern();
        sweep(g, 120.0, 2);
        benchmark::DoNotOptimize(g.phase_eff.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WholeAnalysis);

// Needs no quiet_console, as resampling prints only when it fails, and then on std::cerr.
void BM_ResampleBothPlanes(benchmark::State& state)
{
    const example_feed& f = feed();
    feedphase g;
    for (auto _ : state) {
        resample(g, f.e, 1);
        resample(g, f.h, 2);
        benchmark::DoNotOptimize(g.Hphi_in.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ResampleBothPlanes);

void BM_EfficiencyTable(benchmark::State& state)
{
    const example_feed& f = feed();
    quiet_console quiet;
    feedphase g;
    prepare(g);
    resample(g, f.e, 1);
    resample(g, f.h, 2);
    g.find_phase_center();
    // Fills vfeed and vfeed_phase, which integrate_pattern reads but does not change, so each pass
    // does the same work.
    g.average_power_to_voltage();
    for (auto _ : state) {
        g.integrate_pattern();
        benchmark::DoNotOptimize(g.efficiency.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EfficiencyTable);

// Leaves out average_power_to_voltage in the set-up because the first step of the sweep calls it.
void BM_DisplacementSweep(benchmark::State& state)
{
    const example_feed& f = feed();
    quiet_console quiet;
    feedphase g;
    prepare(g);
    resample(g, f.e, 1);
    resample(g, f.h, 2);
    g.find_phase_center();
    for (auto _ : state) {
        sweep(g, 120.0, 2);
        benchmark::DoNotOptimize(g.phase_eff.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DisplacementSweep);

}  // namespace

BENCHMARK_MAIN();
