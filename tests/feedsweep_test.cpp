// feedsweep: sweeps of the bundled dipole-disc model through the real
// nec2c against feedeff on decks written by hand, placeholders, maps,
// failing points, refusals, interruption and the search on a stand-in
// engine whose optimum is known in closed form.
#ifdef FEEDSWEEP_BIN

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "run_program.h"

extern char** environ;

namespace {

const std::string feedsweep = FEEDSWEEP_BIN;

// The CSV's lines, each split at its commas (the tests' statuses hold none).
std::vector<std::vector<std::string>> csv_cells(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : split(text, '\n'))
        if (!line.empty())
            rows.push_back(split(line, ','));
    return rows;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::string::size_type at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string shortest(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A folder for a test's files, and TMPDIR pointed into an empty one of
// its own so that the sweep's scratch folders can be seen.
struct sweep_dir {
    std::string dir = make_scratch_dir();
    std::string tmp = dir + "/tmp";
    std::string old_tmp;
    sweep_dir()
    {
        mkdir(tmp.c_str(), 0755);
        const char* t = std::getenv("TMPDIR");
        old_tmp = t ? t : "";
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    ~sweep_dir()
    {
        if (old_tmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", old_tmp.c_str(), 1);
        std::string cmd = "rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "cannot remove " << dir;
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
};

run_result sweep(const std::vector<std::string>& args, const sweep_dir& d)
{
    return run_program(feedsweep, args, "", d.dir);
}

std::string nec2c_path()
{
    std::string p = program_on_path("nec2c");
    EXPECT_NE(p, "") << "nec2c (Debian package nec2c) is needed";
    return p;
}

// feedeff's JSON of nec2c's output of the bundled model with the disc
// spacing written into it by hand.
std::string feedeff_by_hand(const sweep_dir& d, const std::string& spacing,
                            const std::vector<std::string>& options)
{
    std::string deck = replaced(read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec"),
                                "-58", "-" + spacing);
    deck = replaced(deck, "58 mm behind", spacing + " mm behind");
    write_file(d.path("hand.nec"), deck);
    run_result nec = run_program(nec2c_path(), {"-i", "hand.nec", "-o", "hand.out"}, "", d.dir);
    EXPECT_EQ(nec.status, 0);
    std::vector<std::string> args = {"--nec2", "hand.out", "--format", "json"};
    args.insert(args.end(), options.begin(), options.end());
    run_result fe = run_program(FEEDEFF_BIN, args, "", d.dir);
    EXPECT_EQ(fe.status, 0) << fe.err;
    return fe.out;
}

// feedeff's best row as its JSON gives it, each value as the CSV's text
// would read ("" for null).
std::map<std::string, std::string> best_feedeff_row(const std::string& json)
{
    std::map<std::string, std::string> row;
    const nlohmann::json doc = nlohmann::json::parse(json);
    for (const auto& item : doc.at("best").items())
        row[item.key()] = item.value().is_null() ? "" : shortest(item.value().get<double>());
    return row;
}

// The CSV's number as the shortest text of its value, "" kept.
std::string as_number(const std::string& cell)
{
    return cell.empty() ? "" : shortest(std::stod(cell));
}

TEST(FeedsweepRun, EveryRowIsFeedeffOnTheDeckWrittenByHand)
{
    sweep_dir d;
    const std::vector<std::string> spacings = {"50", "55", "58", "62.5"};
    const std::vector<std::string> dish = {"--dish", "20", "--feed-dia", "1"};
    for (bool one_fd : {false, true}) {
        std::vector<std::string> fe_options = dish;
        if (one_fd) {
            fe_options.push_back("--fd");
            fe_options.push_back("0.4");
        }
        std::vector<std::string> args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary",
                                         "spacing=50,55,58,62.5", "--format", "csv", "-j", "3"};
        args.insert(args.end(), fe_options.begin(), fe_options.end());
        run_result r = sweep(args, d);
        ASSERT_EQ(r.status, 0) << r.err;
        auto rows = csv_cells(r.out);
        ASSERT_EQ(rows.size(), spacings.size() + 1) << r.out;
        const std::vector<std::string>& head = rows[0];
        EXPECT_EQ(head.front(), "spacing");
        EXPECT_EQ(head.back(), "status");
        for (std::size_t i = 0; i < spacings.size(); ++i) {
            SCOPED_TRACE(spacings[i] + (one_fd ? " with --fd 0.4" : ""));
            std::map<std::string, std::string> fe =
                best_feedeff_row(feedeff_by_hand(d, spacings[i], fe_options));
            EXPECT_EQ(rows[i + 1][0], spacings[i]);
            EXPECT_EQ(rows[i + 1].back(), "");
            int compared = 0;
            for (std::size_t c = 1; c + 1 < head.size(); ++c) {
                if (!fe.count(head[c]))
                    continue;
                EXPECT_EQ(as_number(rows[i + 1][c]), fe[head[c]]) << head[c];
                ++compared;
            }
            EXPECT_EQ(compared, one_fd ? 16 : 5);
        }
    }
    EXPECT_EQ(names_in(d.tmp).size(), 0u) << "scratch folders left";
}

// With feedeff's --noise a row carries feedeff's T_A and G/T of the deck
// written by hand: without --fd those of its row best for G/T (whose f/D
// is the row's g_over_t_f_over_d), the rest its best row's; with one --fd
// that row's, over several elevations their mean. --goal g-over-t ranks
// the points by the G/T.
TEST(FeedsweepRun, NoiseRowsAreFeedeffsOnTheDecksWrittenByHand)
{
    sweep_dir d;
    const std::vector<std::string> spacings = {"45", "58", "75"};
    const std::vector<std::string> cases[] = {
        {"--dish", "20", "--feed-dia", "1", "--noise", "--elevation", "30", "--t-rx", "30"},
        {"--dish", "20", "--feed-dia", "1", "--noise", "--elevation", "10,45,90", "--t-sky", "8",
         "--t-ground", "280", "--feed-roll", "90", "--fd", "0.35"},
    };
    for (const std::vector<std::string>& fe_options : cases) {
        const bool one_fd = fe_options.back() == "0.35";
        std::vector<std::string> args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary",
                                         "spacing=45,58,75", "--format", "csv", "--quiet"};
        args.insert(args.end(), fe_options.begin(), fe_options.end());
        run_result r = sweep(args, d);
        ASSERT_EQ(r.status, 0) << r.err;
        auto rows = csv_cells(r.out);
        ASSERT_EQ(rows.size(), spacings.size() + 1) << r.out;
        const std::vector<std::string>& head = rows[0];
        const std::size_t n = head.size();
        ASSERT_GT(n, 4u);
        EXPECT_EQ(head[n - 3], "t_ant_k");
        EXPECT_EQ(head[n - 2], "g_over_t_db");
        EXPECT_EQ(head[n - 4], one_fd ? "angle_h_10db" : "g_over_t_f_over_d");
        for (std::size_t i = 0; i < spacings.size(); ++i) {
            SCOPED_TRACE(spacings[i] + (one_fd ? " with --fd 0.35" : ""));
            const nlohmann::json doc =
                nlohmann::json::parse(feedeff_by_hand(d, spacings[i], fe_options));
            const nlohmann::json& noise = doc.at(one_fd ? "best" : "best_g_over_t");
            EXPECT_EQ(rows[i + 1][0], spacings[i]);
            EXPECT_EQ(rows[i + 1].back(), "");
            EXPECT_EQ(as_number(rows[i + 1][n - 3]), shortest(noise.at("t_ant_k").get<double>()));
            EXPECT_EQ(as_number(rows[i + 1][n - 2]),
                      shortest(noise.at("g_over_t_db").get<double>()));
            if (!one_fd) {
                EXPECT_EQ(as_number(rows[i + 1][n - 4]),
                          shortest(noise.at("f_over_d").get<double>()));
            }
            std::map<std::string, std::string> best = best_feedeff_row(doc.dump());
            int compared = 0;
            for (std::size_t c = 1; c + 3 < n; ++c)
                if (best.count(head[c])) {
                    EXPECT_EQ(as_number(rows[i + 1][c]), best[head[c]]) << head[c];
                    ++compared;
                }
            EXPECT_EQ(compared, one_fd ? 16 : 5);
        }
    }

    // The G/T ranks: the point of the largest, which is not the one of
    // the largest aperture efficiency, and the line says at which f/D.
    const std::vector<std::string> noise = {"--dish", "20", "--feed-dia", "1", "--noise",
                                            "--elevation", "75", "--t-rx", "30"};
    std::vector<std::string> args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary",
                                     "spacing=30,62.5", "--quiet", "--goal", "g-over-t"};
    args.insert(args.end(), noise.begin(), noise.end());
    run_result r = sweep(args, d);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = split(r.out, '\n');
    ASSERT_EQ(lines.size(), 6u) << r.out;
    std::map<std::string, nlohmann::json> fe;
    for (const char* spacing : {"30", "62.5"})
        fe[spacing] = nlohmann::json::parse(feedeff_by_hand(d, spacing, noise));
    auto g_over_t = [&](const char* spacing) {
        return fe[spacing].at("best_g_over_t").at("g_over_t_db").get<double>();
    };
    auto aperture = [&](const char* spacing) {
        return fe[spacing].at("best").at("aperture").get<double>();
    };
    const char* best = g_over_t("30") > g_over_t("62.5") ? "30" : "62.5";
    const char* other = best[0] == '3' ? "62.5" : "30";
    ASSERT_NE(g_over_t(best), g_over_t(other));
    EXPECT_LT(aperture(best), aperture(other)) << "the two goals should part here";
    char expected[200];
    std::snprintf(expected, sizeof expected, "Best: spacing=%s: G/T %.2f dB/K at f/D %.4f, ", best,
                  g_over_t(best), fe[best].at("best_g_over_t").at("f_over_d").get<double>());
    EXPECT_EQ(lines[4].rfind(expected, 0), 0u) << lines[4];

    // Where feedeff's best for G/T is at the end of its rows, so says the sweep.
    args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary", "spacing=30,80", "--quiet",
            "--dish", "20", "--feed-dia", "1", "--noise", "--elevation", "30", "--t-rx", "30"};
    r = sweep(args, d);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nAt 1 of the points the f/D best for G/T is at the end of feedeff's "
                         "rows: f/D beyond them may do better\n"),
              std::string::npos)
        << r.out;
    feedeff_by_hand(d, "80", {});
    run_result fe80 = run_program(FEEDEFF_BIN, {"--nec2", "hand.out", "--dish", "20", "--feed-dia", "1",
                                     "--noise", "--elevation", "30", "--t-rx", "30"},
                       "", d.dir);
    EXPECT_NE(fe80.out.find("at the end of the rows"), std::string::npos) << fe80.out;
}

// With feedeff's --band a row is the band's summary feedeff gives for the
// deck written by hand: one dish and one feed position over three
// frequencies.
TEST(FeedsweepRun, BandRowsAreFeedeffsBandSummary)
{
    sweep_dir d;
    auto band_deck = [](std::string deck) {
        deck = replaced(deck, "FR 0 1 0 0 1296 0", "FR 0 3 0 0 1250 50");
        deck = replaced(deck, "RP 0 181 1 1000 0 0 1 0\nRP 0 181 1 1000 0 90 1 0",
                        "RP 0 181 2 1000 0 0 1 90");
        return deck;
    };
    write_file(d.path("band.nec"), band_deck(read_file(data_path("sweep/dipole-disc-spacing.nec"))));
    const std::vector<std::string> band = {"--band", "--dish", "3m", "--focal", "1.2m"};
    std::vector<std::string> args = {"band.nec", "--vary", "spacing=50,58", "--format", "csv",
                                     "--quiet"};
    args.insert(args.end(), band.begin(), band.end());
    run_result r = sweep(args, d);
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = csv_cells(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "spacing,f_over_d,band_min,band_mean,position_mm,status");
    for (int i = 0; i < 2; ++i) {
        const std::string spacing = rows[i + 1][0];
        std::string deck = replaced(read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec"),
                                    "-58", "-" + spacing);
        write_file(d.path("hand.nec"), band_deck(deck));
        ASSERT_EQ(run_program(nec2c_path(), {"-i", "hand.nec", "-o", "hand.out"}, "", d.dir).status,
                  0);
        std::vector<std::string> fe_args = {"--nec2", "hand.out", "--format", "json"};
        fe_args.insert(fe_args.end(), band.begin(), band.end());
        run_result fe = run_program(FEEDEFF_BIN, fe_args, "", d.dir);
        ASSERT_EQ(fe.status, 0) << fe.err;
        const nlohmann::json doc = nlohmann::json::parse(fe.out);
        const nlohmann::json& s = doc.at("summary");
        EXPECT_EQ(as_number(rows[i + 1][2]), shortest(s.at("aperture").at("min").get<double>()));
        EXPECT_EQ(as_number(rows[i + 1][3]), shortest(s.at("aperture").at("mean").get<double>()));
        EXPECT_EQ(as_number(rows[i + 1][4]), shortest(s.at("position_mm").get<double>()));
        EXPECT_EQ(as_number(rows[i + 1][1]), shortest(doc.at("inputs").at("f_over_d").get<double>()));
    }
}

// The CSV header and the JSON keys of both kinds of rows, as documented.
TEST(FeedsweepRun, HeaderTableAndJsonOfAOneNameSweep)
{
    sweep_dir d;
    const std::string deck = data_path("sweep/dipole-disc-spacing.nec");
    run_result csv = sweep({deck, "--vary", "spacing=58", "--format", "csv", "--quiet"}, d);
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_EQ(split(csv.out, '\n')[0],
              "spacing,half_angle,f_over_d,aperture,gain_dbi,phase_center,angle_e_10db,"
              "angle_h_10db,status");
    EXPECT_EQ(csv.err, "");
    run_result fd = sweep({deck, "--vary", "spacing=58", "--format", "csv", "--quiet", "--fd", "0.4"},
                          d);
    EXPECT_EQ(split(fd.out, '\n')[0],
              "spacing,half_angle,f_over_d,edge_e_db,edge_h_db,spillover,taper,polarization,"
              "phase,blockage,aperture,gain_dbi,phase_center,cross_pol_db,bor1,frequency_mhz,"
              "phase_center_mm,angle_e_10db,angle_h_10db,status");

    run_result table = sweep({deck, "--vary", "spacing=58,60", "--quiet"}, d);
    ASSERT_EQ(table.status, 0) << table.err;
    std::vector<std::string> lines = split(table.out, '\n');
    ASSERT_EQ(lines.size(), 6u) << table.out;
    EXPECT_EQ(lines[4].rfind("Best: spacing=58: aperture efficiency 67.24 % at f/D 0.3675", 0), 0u)
        << lines[4];

    run_result json = sweep({deck, "--vary", "spacing=58", "--format", "json", "--quiet"}, d);
    ASSERT_EQ(json.status, 0) << json.err;
    for (const char* key : {"\"points\"", "\"best\"", "\"spacing\": 58.0", "\"aperture\": 0.672352",
                            "\"status\": null", "\"goal\": \"aperture\""})
        EXPECT_NE(json.out.find(key), std::string::npos) << key << "\n" << json.out;
}

// Placeholders hold expressions, written at full precision; the kept
// decks show them.
TEST(FeedsweepRun, ExpressionPlaceholdersAreWrittenAtFullPrecision)
{
    sweep_dir d;
    std::string deck = read_file(data_path("sweep/dipole-disc-spacing.nec"));
    deck = replaced(deck, "GW 4 1 78 0 {-spacing} 104 0 {-spacing} 0.5",
                    "GW 4 1 78 0 {-spacing} {disc/2} 0 {-spacing} {wire+0.1*disc/208}");
    write_file(d.path("disc.nec"), deck);
    run_result r = sweep({"disc.nec", "--vary", "spacing=58", "--vary", "disc=208,210.2", "--keep",
                          "kept", "--format", "csv", "--quiet", "--vary", "wire=0.4"},
                         d);
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = csv_cells(r.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0] + rows[0][1] + rows[0][2], "spacingdiscwire");
    std::string first = read_file(d.path("kept/point-000001/model.nec"));
    EXPECT_NE(first.find("GW 4 1 78 0 -58 104 0 -58 0.5\n"), std::string::npos) << first;
    std::string second = read_file(d.path("kept/point-000002/model.nec"));
    std::string line = "GW 4 1 78 0 -58 " + shortest(210.2 / 2) + " 0 -58 " +
                       shortest(0.4 + 0.1 * 210.2 / 208) + "\n";
    EXPECT_NE(second.find(line), std::string::npos) << line << second;
    EXPECT_TRUE(file_exists(d.path("kept/point-000002/model.out")));
    // The unchanged model's row is the plain deck's.
    std::map<std::string, std::string> fe = best_feedeff_row(feedeff_by_hand(d, "58", {}));
    EXPECT_EQ(as_number(rows[1][4]), fe["f_over_d"]);
    EXPECT_EQ(as_number(rows[1][5]), fe["aperture"]);
    EXPECT_NE(as_number(rows[2][5]), fe["aperture"]);
}

TEST(FeedsweepRun, TwoNameGridInGridOrderWithItsMap)
{
    sweep_dir d;
    run_result r = sweep({data_path("sweep/dipole-disc-spacing.nec"), "--vary",
                          "spacing=50:60:5", "--vary", "disc=1,2", "--format", "csv", "--plot",
                          "map.eps", "--fd", "0.4"},
                         d);
    // disc is used by no placeholder: refused before anything runs.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--vary disc is used by no placeholder"), std::string::npos) << r.err;
    EXPECT_FALSE(file_exists(d.path("map.eps")));

    std::string deck = read_file(data_path("sweep/dipole-disc-spacing.nec"));
    deck = replaced(deck, "GW 200 21 -53 0 0 53 0 0 2", "GW 200 21 {-half} 0 0 {half} 0 0 2");
    write_file(d.path("two.nec"), deck);
    r = sweep({"two.nec", "--vary", "spacing=50:60:5", "--vary", "half=51,53", "--format", "csv",
               "--plot", "map.eps", "--fd", "0.4"},
              d);
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = csv_cells(r.out);
    ASSERT_EQ(rows.size(), 7u) << r.out;
    const char* order[6][2] = {{"50", "51"}, {"50", "53"}, {"55", "51"},
                               {"55", "53"}, {"60", "51"}, {"60", "53"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i + 1][0], order[i][0]);
        EXPECT_EQ(rows[i + 1][1], order[i][1]);
    }
    std::vector<std::string> left = names_in(d.dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"map.eps", "tmp", "two.nec"}));
    EXPECT_EQ(names_in(d.tmp).size(), 0u);
    std::string eps = read_file(d.path("map.eps"));
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    std::size_t cells = 0;
    for (std::size_t at = eps.find(" cell\n"); at != std::string::npos; at = eps.find(" cell\n", at + 1))
        ++cells;
    EXPECT_EQ(cells, 6u);
    EXPECT_NE(eps.find("best\n"), std::string::npos);
    std::string gs = program_on_path("gs");
    ASSERT_NE(gs, "") << "Ghostscript (gs) is needed";
    run_result g = run_program(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=nullpage",
                                    "map.eps"},
                               "", d.dir);
    EXPECT_EQ(g.status, 0) << g.out << g.err;
    EXPECT_EQ(g.out + g.err, "");
}

// The bad points: the engine's exit status with its last words, and
// an output feedeff refuses; the sweep goes on, exit 1 only when all fail.
TEST(FeedsweepRun, FailingPointsGetTheirReasonAndTheSweepGoesOn)
{
    sweep_dir d;
    std::string deck = read_file(data_path("sweep/dipole-disc-spacing.nec"));
    deck = replaced(deck, "GW 200 21", "GW 200 {segs}");
    deck = replaced(deck, "RP 0 181 1 1000 0 90 1 0", "RP 0 {rows} 1 1000 0 90 1 0");
    write_file(d.path("bad.nec"), deck);
    struct {
        const char* segs;
        const char* rows;
        int status;
        std::vector<std::string> reasons;  // of each row, in grid order
    } cases[] = {
        {"21,0,21", "181", 0,
         {"", "the engine failed (exit status 255): NO SEGMENT HAS AN ITAG OF 200", ""}},
        {"21", "181,1", 0, {"", "the phi = 90 cut at 1296 MHz has only one angle; a cut needs at least 2"}},
        {"0,-1", "181", 1,
         {"the engine failed (exit status 255): NO SEGMENT HAS AN ITAG OF 200",
          "the engine failed (exit status 255): NO SEGMENT HAS AN ITAG OF 200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.segs) + " / " + c.rows);
        run_result r = sweep({"bad.nec", "--vary", std::string("segs=") + c.segs, "--vary",
                              std::string("rows=") + c.rows, "--vary", "spacing=58", "--format",
                              "csv"},
                             d);
        EXPECT_EQ(r.status, c.status) << r.err;
        auto rows = csv_cells(r.out);
        ASSERT_EQ(rows.size(), c.reasons.size() + 1) << r.out;
        for (std::size_t i = 0; i < c.reasons.size(); ++i) {
            EXPECT_EQ(rows[i + 1].back(), c.reasons[i]);
            EXPECT_EQ(rows[i + 1][3] == "", !c.reasons[i].empty());
        }
        EXPECT_NE(r.err.find(" failed"), std::string::npos) << r.err;
    }
    EXPECT_EQ(names_in(d.tmp).size(), 0u);
}

// Everything refused before anything runs: the engine here leaves a
// mark when it is started.
TEST(FeedsweepRun, RefusalsBeforeAnythingRuns)
{
    sweep_dir d;
    write_file(d.path("marking-engine"), "#!/bin/sh\ntouch \"" + d.path("ran") + "\"\nexit 1\n");
    chmod(d.path("marking-engine").c_str(), 0755);
    write_file(d.path("s.nec"), "CM {spacing}\nCE\nGW 1 1 0 0 {-spacing} 1 0 0 0.5\nEN\n");
    write_file(d.path("expr.nec"), "CM {sqrt(spacing - 55)}\nEN\n");
    write_file(d.path("syntax.nec"), "CM {spacing +}\nEN\n");
    write_file(d.path("brace.nec"), "CM {spacing\n}\nEN\n");
    write_file(d.path("close.nec"), "CM spacing}\nEN\n");
    write_file(d.path("empty.nec"), "CM { }\nEN\n");
    write_file(d.path("two.nec"), "CM {a} {b}\nEN\n");
    mkdir(d.path("full").c_str(), 0755);
    write_file(d.path("full/x"), "");
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"s.nec", "--vary", "other=1"}, "s.nec: line 1: {spacing} names spacing, which no --vary gives"},
        {{"s.nec", "--vary", "spacing=1", "--vary", "extra=2"}, "--vary extra is used by no placeholder"},
        {{"expr.nec", "--vary", "spacing=50:60:5"},
         "expr.nec: line 1: {sqrt(spacing - 55)} gives no finite number at spacing=50"},
        {{"syntax.nec", "--vary", "spacing=1"}, "line 1: {spacing +} does not read: "},
        {{"brace.nec", "--vary", "spacing=1"}, "line 1: a { without its } on the same line"},
        {{"close.nec", "--vary", "spacing=1"}, "line 1: a } without its {"},
        {{"empty.nec", "--vary", "spacing=1"}, "line 1: { } is empty"},
        {{"two.nec", "--vary", "a=1:1000:1", "--vary", "b=0:100:1"},
         "the grid holds 101000 points; at most 100000 are run"},
        {{"s.nec", "--vary", "spacing=1:2:0"}, "--vary spacing: the step is 0"},
        {{"s.nec", "--vary", "spacing=1:2:-0.5"}, "--vary spacing: the step -0.5 leads away from 2"},
        {{"s.nec", "--vary", "spacing=nan:2:1"}, "FROM:TO:STEP takes three finite numbers"},
        {{"s.nec", "--vary", "spacing=1:2"}, "a range is FROM:TO:STEP, not '1:2'"},
        {{"s.nec", "--vary", "spacing=1,,2"}, "--vary spacing: '' is no finite number"},
        {{"s.nec", "--vary", "2x=1"}, "--vary takes NAME=FROM:TO:STEP"},
        {{"s.nec", "--vary", "spacing=1", "--vary", "spacing=2"}, "--vary spacing is given twice"},
        {{"s.nec"}, "at least one --vary"},
        {{"s.nec", "--vary", "spacing=1", "--fd", "0.3,0.4"}, "--fd takes one f/D in a sweep"},
        {{"s.nec", "--vary", "spacing=1", "--fd", "40"},
         "--fd: the half-angle 0.716188 degrees (f/D 40) is outside 1 to 179 degrees"},
        {{"s.nec", "--vary", "spacing=1", "--nec2", "x.out"}, "--nec2 is not for feedsweep"},
        {{"s.nec", "--vary", "spacing=1", "--write-cut", "x.cut"}, "--write-cut is not for feedsweep"},
        {{"s.nec", "--vary", "spacing=1", "--beam-csv", "b.csv"}, "--beam-csv is not for feedsweep"},
        {{"s.nec", "--vary", "spacing=1", "--offset", "--measured", "1m,0.5m,0.2m"}, "is not swept"},
        {{"s.nec", "--vary", "spacing=1", "--goal", "g-over-t", "--dish", "20"},
         "--goal g-over-t is none of this sweep's figures; it comes with feedeff's --noise"},
        {{"s.nec", "--vary", "spacing=1", "--noise"}, "feedeff's options: --noise needs --dish"},
        {{"s.nec", "--vary", "spacing=1", "--t-rx", "30", "--dish", "20"}, "--t-rx goes with --noise"},
        {{"s.nec", "--vary", "spacing=1", "--noise", "--dish", "20", "--elevation", "30,95"},
         "--elevation takes elevations of 0 to 90 degrees"},
        {{"s.nec", "--vary", "spacing=1", "--noise", "--dish", "3m", "--band", "--fd", "0.4"},
         "--noise is for one frequency, not --band"},
        {{"s.nec", "--vary", "spacing=1", "--dish", "-3"}, "feedeff's options: --dish takes"},
        {{"s.nec", "--vary", "spacing=1", "--goal", "gain"}, "--goal gain needs feedeff's --dish"},
        {{"s.nec", "--vary", "spacing=1", "--goal", "band-min"},
         "--goal band-min is none of this sweep's figures; it comes with feedeff's --band"},
        {{"s.nec", "--vary", "spacing=1", "--goal", "best"}, "--goal takes aperture, gain,"},
        {{"--dish", "20", "s.nec", "--vary", "spacing=1"}, "unknown option --dish (feedeff's options go after MODEL.nec)"},
        {{"s.nec", "--vary", "spacing=1", "-j", "0"}, "-j takes a whole number of at least 1"},
        {{"s.nec", "--vary", "spacing=1", "--xtol", "0"}, "--xtol takes a fraction"},
        {{"s.nec", "--vary", "spacing=1", "--engine", d.path("none")}, "no such program"},
        {{"missing.nec", "--vary", "spacing=1"}, "cannot read the deck missing.nec"},
        {{"s.nec", "--vary", "spacing=1", "--plot", "s.nec"}, "would overwrite the deck"},
        {{"s.nec", "--vary", "spacing=1", "--keep", "full"}, "--keep: full is not an empty folder"},
        {{"s.nec", "--vary", "spacing=1", "--keep", "s.nec"}, "--keep: s.nec is not an empty folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        bool engine = false;
        for (const std::string& a : args)
            engine = engine || a == "--engine";
        if (!engine) {
            args.push_back("--engine");
            args.push_back(d.path("marking-engine"));
        }
        run_result r = sweep(args, d);
        SCOPED_TRACE(args[0] + " " + (args.size() > 2 ? args[2] : ""));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("feedsweep: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_FALSE(file_exists(d.path("ran")));
    EXPECT_EQ(names_in(d.tmp).size(), 0u);

    // Without nec2c on PATH: the package to install.
    const char* path = std::getenv("PATH");
    std::string old_path = path ? path : "";
    setenv("PATH", d.dir.c_str(), 1);
    run_result r = sweep({"s.nec", "--vary", "spacing=1"}, d);
    setenv("PATH", old_path.c_str(), 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nec2c is not installed (Debian: apt-get install nec2c)"), std::string::npos)
        << r.err;
}

// A range's values as typed, its end included when the steps reach it;
// a list's as given. The engine here fails every point.
TEST(FeedsweepRun, RangesGiveTheValuesAsTyped)
{
    sweep_dir d;
    write_file(d.path("x.nec"), "CM {x}\nEN\n");
    struct {
        const char* vary;
        const char* values;
    } cases[] = {
        {"x=0:0.3:0.1", "0 0.1 0.2 0.3"},
        {"x=1:-0.5:-0.75", "1 0.25 -0.5"},
        {"x=0:1:0.4", "0 0.4 0.8"},
        {"x=2:2:1", "2"},
        {"x=1e-3:3e-3:1e-3", "0.001 0.002 0.003"},
        {"x=62.5,50,0.1", "62.5 50 0.1"},
    };
    for (const auto& c : cases) {
        run_result r = sweep({"x.nec", "--vary", c.vary, "--engine", "/bin/false", "--format",
                              "csv", "--quiet"},
                             d);
        EXPECT_EQ(r.status, 1) << c.vary;
        std::string values;
        for (const auto& row : csv_cells(r.out))
            if (row[0] != "x") {
                values += (values.empty() ? "" : " ") + row[0];
                EXPECT_EQ(row.back(), "the engine failed (exit status 1)");
            }
        EXPECT_EQ(values, c.values) << c.vary;
    }

    // With no point done the table's last line says so, and no best deck is written.
    run_result table = sweep({"x.nec", "--vary", "x=1,2", "--engine", "/bin/false", "--quiet"}, d);
    EXPECT_EQ(table.status, 1);
    std::vector<std::string> lines = lines_of(table.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Best: none, no point gave the aperture efficiency");
    run_result best = sweep({"x.nec", "--vary", "x=1,2", "--engine", "/bin/false", "--quiet",
                             "--write-best", "best.nec"},
                            d);
    EXPECT_EQ(best.status, 1);
    EXPECT_NE(best.err.find("--write-best: no point gave the aperture efficiency"),
              std::string::npos)
        << best.err;
    EXPECT_FALSE(file_exists(d.path("best.nec")));
}

bool process_ended(pid_t pid)
{
    if (kill(pid, 0) != 0)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::string::size_type close = line.rfind(')');
    return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
}

// Ended, or ending within a while of its SIGKILL (a grandchild of the
// sweep is reaped by another process).
bool process_gone(pid_t pid)
{
    for (int i = 0; i < 500 && !process_ended(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return process_ended(pid);
}

// A signal mid-sweep: the engines are killed with what they started, the
// scratch goes, the rows done are written, and the status tells it.
TEST(FeedsweepRun, InterruptedSweepStopsItsEnginesAndWritesTheRowsDone)
{
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sig);
        sweep_dir d;
        const std::string pids = d.path("pids");
        write_file(d.path("slow-engine"),
                   "#!/bin/sh\necho $$ >>\"" + pids + "\"\n"
                   "w=$(sed -n 's/^CM wait //p' \"$2\")\n"
                   "if [ \"$w\" != 0 ]; then sleep 60 & echo $! >>\"" + pids + "\"; wait; fi\n"
                   "exec nec2c \"$@\"\n");
        chmod(d.path("slow-engine").c_str(), 0755);
        std::string deck = "CM wait {wait}\n" + read_file(data_path("sweep/dipole-disc-spacing.nec"));
        write_file(d.path("slow.nec"), deck);

        std::vector<std::string> args = {feedsweep, "slow.nec", "--vary", "wait=0,0,1,1,1",
                                         "--vary", "spacing=58", "-j", "2", "--engine",
                                         d.path("slow-engine"), "--format", "csv"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addchdir_np(&files, d.dir.c_str());
        posix_spawn_file_actions_addopen(&files, 1, d.path("out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, d.path("err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, feedsweep.c_str(), &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        // Two fast points, then two slow ones each with its sleep.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto started = [&] {
            std::string text = read_file(pids);
            return std::count(text.begin(), text.end(), '\n');
        };
        while (started() < 6 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(started(), 6) << read_file(pids);
        kill(pid, sig);
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        ASSERT_TRUE(WIFEXITED(wstatus));
        EXPECT_EQ(WEXITSTATUS(wstatus), 128 + sig);
        for (const std::string& p : split(read_file(pids), '\n')) {
            if (!p.empty()) {
                EXPECT_TRUE(process_gone(std::stoi(p))) << "engine process " << p << " remains";
            }
        }
        EXPECT_EQ(names_in(d.tmp).size(), 0u) << "scratch left";
        auto rows = csv_cells(read_file(d.path("out")));
        ASSERT_EQ(rows.size(), 3u) << read_file(d.path("out"));
        EXPECT_EQ(rows[1][0] + rows[2][0], "00");
        EXPECT_EQ(rows[1].back() + rows[2].back(), "");
        EXPECT_NE(read_file(d.path("err")).find(", stopped"), std::string::npos);
    }
}

// The closed-form aperture efficiency of a cos^q field (none behind the
// feed) at the half-angle 90 degrees: 2 (2q + 1) (integral of u^q/(1+u)
// over 0..1)^2, by Simpson's rule here.
double cosq_aperture(double q)
{
    const int n = 20000;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
        double u = static_cast<double>(i) / n;
        double w = i == 0 || i == n ? 1 : (i % 2 ? 4 : 2);
        sum += w * std::pow(u, q) / (1 + u);
    }
    double integral = sum / (3.0 * n);
    return 2 * (2 * q + 1) * integral * integral;
}

TEST(FeedsweepRun, OptimiseFindsTheStandInOptimum)
{
    sweep_dir d;
    run_result r = sweep({data_path("sweep/cosq.nec"), "--vary", "p=0:4:1", "--vary", "r=-2:2:1",
                          "--engine", data_path("sweep/cosq-engine"), "--fd", "0.25", "--optimise",
                          "--format", "csv", "--write-best", "best.nec", "--quiet"},
                         d);
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = csv_cells(r.out);
    ASSERT_EQ(rows.size(), 27u) << r.out;
    const std::vector<std::string>& head = rows[0];
    std::size_t aperture = std::find(head.begin(), head.end(), "aperture") - head.begin();
    ASSERT_LT(aperture, head.size());
    // The grid's rows: the closed form at q = 3 + 25 ((p - 1.7)^2 + (r + 0.6)^2).
    for (std::size_t i = 1; i <= 25; ++i) {
        double p = std::stod(rows[i][0]), q = 3 + 25 * (std::pow(p - 1.7, 2) + std::pow(std::stod(rows[i][1]) + 0.6, 2));
        EXPECT_NEAR(std::stod(rows[i][aperture]), cosq_aperture(q), 5e-5) << p;
    }
    const std::vector<std::string>& opt = rows[26];
    EXPECT_EQ(opt.back().rfind("optimum after ", 0), 0u) << opt.back();
    int runs = std::stoi(opt.back().substr(14));
    EXPECT_GT(runs, 0);
    EXPECT_LE(runs, 200);
    // Within the tolerance, 0.1 % of each range of 4.
    EXPECT_NEAR(std::stod(opt[0]), 1.7, 0.004);
    EXPECT_NEAR(std::stod(opt[1]), -0.6, 0.004);
    EXPECT_NEAR(std::stod(opt[aperture]), cosq_aperture(3), 2e-5);
    // The optimum printed to the decimals of its tolerance, 0.004: three;
    // the deck written is the point the search ran, the same to them.
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(opt[k].size() - opt[k].find('.'), 4u) << opt[k];
    const std::vector<std::string> best = lines_of(read_file(d.path("best.nec")));
    ASSERT_EQ(best.size(), 3u);
    const std::vector<std::string> card = split(best[0], ' ');
    ASSERT_EQ(card.size(), 4u) << best[0];
    EXPECT_EQ(card[0] + " " + card[1], "CM cosq");
    EXPECT_NEAR(std::stod(card[2]), std::stod(opt[0]), 0.0005);
    EXPECT_NEAR(std::stod(card[3]), std::stod(opt[1]), 0.0005);
    EXPECT_EQ(best[1] + best[2], "CEEN");

    // --max-runs bounds the search.
    r = sweep({data_path("sweep/cosq.nec"), "--vary", "p=0:4:1", "--vary", "r=-2:2:1",
               "--engine", data_path("sweep/cosq-engine"), "--fd", "0.25", "--optimise",
               "--max-runs", "3", "--format", "csv", "--quiet"},
              d);
    ASSERT_EQ(r.status, 0) << r.err;
    rows = csv_cells(r.out);
    EXPECT_EQ(rows.back().back(), "optimum after 3 engine runs");
}

// The README's design loop prints what the README shows: every line of
// its blocks but the elisions, in order.
TEST(FeedsweepRun, TheReadmesDesignLoopIsWhatItPrints)
{
    sweep_dir d;
    const std::string root = std::string(EXAMPLES_DIR) + "/..";
    std::vector<std::string> readme = split(read_file(root + "/README.md"), '\n');
    const std::string model = root + "/examples/nec2/dipole-disc-sweep.nec";
    struct {
        const char* command;  // the README's line that starts the block
        std::vector<std::string> args;
    } blocks[] = {
        {"    $ feedsweep examples/nec2/dipole-disc-sweep.nec --vary spacing=20:80:10",
         {model, "--vary", "spacing=20:80:10", "--vary", "disc=208", "--dish", "20", "--feed-dia",
          "1"}},
        {"    $ feedsweep --optimise --write-best best.nec",
         {"--optimise", "--write-best", "best.nec", model, "--vary", "spacing=20:60:5", "--vary",
          "disc=160:280:20", "--fd", "0.4", "--dish", "20", "--feed-dia", "1"}},
        {"    $ feedsweep examples/nec2/dipole-disc-sweep.nec --vary spacing=20:60:10 --vary disc=208 \\",
         {model, "--vary", "spacing=20:60:10", "--vary", "disc=208", "--goal", "g-over-t", "--noise",
          "--t-rx", "30", "--dish", "3m", "--feed-dia", "208mm"}},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.command);
        std::size_t at = 0;
        while (at < readme.size() && readme[at].rfind(b.command, 0) != 0)
            ++at;
        ASSERT_LT(at, readme.size());
        while (at < readme.size() && !readme[at].empty() && readme[at].back() == '\\')
            ++at;
        run_result r = sweep(b.args, d);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> printed = split(r.out, '\n');
        std::size_t next = 0;
        int shown = 0;
        for (++at; at < readme.size() && readme[at].rfind("    ", 0) == 0; ++at) {
            const std::string line = readme[at].substr(4);
            if (line == "...")
                continue;
            while (next < printed.size() && printed[next] != line)
                ++next;
            EXPECT_LT(next, printed.size()) << "not printed in order: " << line << "\n" << r.out;
            ++shown;
        }
        EXPECT_GT(shown, 0);
    }
    EXPECT_NE(read_file(d.path("best.nec")).find("reflector disc 222.7781292046948 mm"),
              std::string::npos);
}

}  // namespace

#endif

// A length without a unit beside a physical --dish gets feedeff's note
// once, before the rows; with units there is none.
TEST(FeedsweepRun, BareLengthBesideAPhysicalDishIsNoted)
{
    sweep_dir d;
    const std::vector<std::string> base = {data_path("sweep/cosq.nec"), "--vary", "p=2",
                                           "--vary", "r=0", "--engine",
                                           data_path("sweep/cosq-engine"), "--quiet",
                                           "--dish", "3m"};
    std::vector<std::string> bare = base, with_unit = base;
    bare.insert(bare.end(), {"--focal", "1.1"});
    with_unit.insert(with_unit.end(), {"--focal", "1.1m"});
    run_result r = sweep(bare, d);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "feedsweep: note: --focal 1.1 without a unit is taken in wavelengths, beside "
                     "--dish 3m (give it a unit such as m or mm if that is meant)\n");
    r = sweep(with_unit, d);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
}
