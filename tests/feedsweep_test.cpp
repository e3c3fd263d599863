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
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "run_program.h"

// Runs the real feedsweep program in scratch folders and holds its CSV, JSON, plots, notes and
// exit status against results got another way: feedeff on decks edited by hand, a closed formula,
// or small shell scripts that stand in for the engine. A test makes a sweep_dir first, writes
// decks and scripts into it, calls sweep() and then reads what was printed and which files are
// left. The tests that send a signal spawn the program themselves, since they need its pid while
// it runs. TMPDIR is state of the whole process: a sweep_dir changes it for its lifetime, and the
// children get it through the environment.
extern char** environ;

namespace {

// The path of the program under test is set by the build. It is also argv[0] of the tests that
// call posix_spawn, which does no search of PATH.
const std::string feedsweep = FEEDSWEEP_BIN;

// Replaces each occurrence and goes on searching behind the inserted text, so a replacement that
// holds the searched text is not replaced again. The searched text must not be empty, or the loop
// would not end. A text without a match comes back unchanged and without a failure, so a caller
// has to know the exact wording of the deck it edits.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::string::size_type at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Without a format or precision, to_chars writes the fewest digits that read back to the same
// double. Numbers from the CSV and from JSON both pass through here before they are compared, so
// "58.0" and "58" are equal as text while a difference in the last bit still shows. The shortest
// form of a double is far below 64 characters.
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
    // Initialised from dir, so it has to stay declared after it: members are set up in the order
    // of their declaration.
    std::string tmp = dir + "/tmp";
    // Empty means that TMPDIR was unset, or set to nothing; the destructor then removes the
    // variable instead of setting an empty one.
    std::string old_tmp;
    sweep_dir()
    {
        mkdir(tmp.c_str(), 0755);
        // The value is copied before setenv runs, because the pointer getenv returned may no
        // longer hold after the variable changes.
        const char* t = std::getenv("TMPDIR");
        old_tmp = t ? t : "";
        setenv("TMPDIR", tmp.c_str(), 1);
    }
    // Puts the environment back before it deletes the folder, so that TMPDIR does not name a
    // folder that is gone. As old_tmp is one value per object, nested sweep_dirs must end in the
    // reverse order of their making, which scopes ensure. A folder that cannot be removed fails
    // the test without throwing from the destructor.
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

// Runs feedsweep with the test's folder as its working directory, so relative names among the
// arguments, such as "map.eps", "kept" or "best.nec", are files of that folder and d.path() finds
// them afterwards.
run_result sweep(const std::vector<std::string>& args, const sweep_dir& d)
{
    return run_program(feedsweep, args, "", d.dir);
}

// Uses EXPECT and not ASSERT because the function returns a value, and googletest's ASSERT macros
// return from void functions only. A missing program is therefore reported here, and the caller
// goes on with an empty path and fails in its own checks too.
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
    // Each "-58" in the bundled deck is a coordinate behind the dipole, so this moves the disc and
    // all that is tied to it. For the spacing 62.5 it becomes "-62.5". With 58 the deck is left as
    // it is.
    std::string deck = replaced(read_file(std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec"),
                                "-58", "-" + spacing);
    // The spacing also stands in the deck's description, where it has no minus sign and the
    // replacement above does not reach it.
    deck = replaced(deck, "58 mm behind", spacing + " mm behind");
    write_file(d.path("hand.nec"), deck);
    run_result nec = run_program(nec2c_path(), {"-i", "hand.nec", "-o", "hand.out"}, "", d.dir);
    EXPECT_EQ(nec.status, 0);
    // The caller hands feedeff the same options it gives the sweep; otherwise the two rows would
    // belong to different dishes. hand.nec and hand.out are overwritten by each call, so after a
    // return they belong to the last spacing.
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
    // The entries of "best" must be numbers or null: the conversion to double throws on a string.
    // A null becomes an empty text because an empty cell is how the CSV shows a missing figure.
    std::map<std::string, std::string> row;
    const nlohmann::json doc = nlohmann::json::parse(json);
    for (const auto& item : doc.at("best").items())
        row[item.key()] = item.value().is_null() ? "" : shortest(item.value().get<double>());
    return row;
}

// The CSV's number as the shortest text of its value, "" kept.
std::string as_number(const std::string& cell)
{
    // An empty cell has to be caught first, since stod throws when it finds no number. The same
    // throw makes a cell of words fail the test.
    return cell.empty() ? "" : shortest(std::stod(cell));
}

TEST(FeedsweepRun, EveryRowIsFeedeffOnTheDeckWrittenByHand)
{
    sweep_dir d;
    const std::vector<std::string> spacings = {"50", "55", "58", "62.5"};
    const std::vector<std::string> dish = {"--dish", "20", "--feed-dia", "1"};
    // Both forms of feedeff's answer are covered: without --fd the row is the best one feedeff
    // finds, with --fd 0.4 it is the row at that f/D, which carries more figures, such as
    // spillover and taper.
    for (bool one_fd : {false, true}) {
        std::vector<std::string> fe_options = dish;
        if (one_fd) {
            fe_options.push_back("--fd");
            fe_options.push_back("0.4");
        }
        // Three jobs for four points let points finish out of their order, while the rows are
        // still expected in the order of the list.
        std::vector<std::string> args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary",
                                         "spacing=50,55,58,62.5", "--format", "csv", "-j", "3"};
        args.insert(args.end(), fe_options.begin(), fe_options.end());
        run_result r = sweep(args, d);
        ASSERT_EQ(r.status, 0) << r.err;
        auto rows = csv_rows(r.out);
        // One header and one row for each spacing. This is an ASSERT because the loop below
        // indexes rows up to that size.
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
            // Columns are matched by name with feedeff's keys, and those without a key are passed
            // over. The count at the end keeps that from hiding an error: a renamed column would
            // otherwise be skipped without a word. Change 16 and 7 when a figure shared by both
            // programs is added or dropped.
            int compared = 0;
            // Starts behind the swept value and stops before the status, the two columns that are
            // not figures.
            for (std::size_t c = 1; c + 1 < head.size(); ++c) {
                if (!fe.count(head[c]))
                    continue;
                EXPECT_EQ(as_number(rows[i + 1][c]), fe[head[c]]) << head[c];
                ++compared;
            }
            EXPECT_EQ(compared, one_fd ? 16 : 7);
        }
    }
    // TMPDIR points here, so any scratch folder the sweeps had not removed would show in the
    // listing.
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
    // Every column of a row is of one f/D: the gain's best, or with the
    // goal G/T the f/D best for G/T, or the one --fd gives.
    struct noise_case {
        std::vector<std::string> fe_options;
        bool g_over_t_goal;
    };
    const std::vector<std::string> plain = {"--dish", "20", "--feed-dia", "1", "--noise",
                                            "--elevation", "30", "--t-rx", "30"};
    const noise_case cases[] = {
        {plain, false},
        {plain, true},
        {{"--dish", "20", "--feed-dia", "1", "--noise", "--elevation", "10,45,90", "--t-sky", "8",
          "--t-ground", "280", "--feed-roll", "90", "--fd", "0.35"},
         false},
    };
    for (const noise_case& nc : cases) {
        const std::vector<std::string>& fe_options = nc.fe_options;
        // The case with one f/D is told by its last option, so "--fd", "0.35" must stay at the end
        // of its list.
        const bool one_fd = fe_options.back() == "0.35";
        std::vector<std::string> args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary",
                                         "spacing=45,58,75", "--format", "csv", "--quiet"};
        if (nc.g_over_t_goal) {
            args.push_back("--goal");
            args.push_back("g-over-t");
        }
        // feedeff's options go behind the deck and feedsweep's own --goal, and the same list is
        // given to feedeff below.
        args.insert(args.end(), fe_options.begin(), fe_options.end());
        run_result r = sweep(args, d);
        ASSERT_EQ(r.status, 0) << r.err;
        auto rows = csv_rows(r.out);
        ASSERT_EQ(rows.size(), spacings.size() + 1) << r.out;
        const std::vector<std::string>& head = rows[0];
        // The noise figures are found by their distance from the end of the row: status is at n -
        // 1, the G/T at n - 2, the antenna temperature at n - 3. At n - 4 stands the f/D of the
        // G/T, or with one --fd the last of the usual columns, since that f/D is known already.
        const std::size_t n = head.size();
        ASSERT_GT(n, 4u);
        EXPECT_EQ(head[n - 3], "t_ant_k");
        EXPECT_EQ(head[n - 2], "g_over_t_db");
        EXPECT_EQ(head[n - 4], one_fd ? "angle_h_10db" : "g_over_t_f_over_d");
        for (std::size_t i = 0; i < spacings.size(); ++i) {
            SCOPED_TRACE(spacings[i] + (one_fd ? " with --fd 0.35" : "") +
                         (nc.g_over_t_goal ? " for G/T" : ""));
            const nlohmann::json doc =
                nlohmann::json::parse(feedeff_by_hand(d, spacings[i], fe_options));
            // The goal decides which of feedeff's two answers the whole row has to match. For the
            // gain or the aperture it is "best", with the G/T at that f/D; for G/T it is
            // "best_g_over_t". The f/D named in the row is compared with the same object.
            const nlohmann::json& best = doc.at(nc.g_over_t_goal ? "best_g_over_t" : "best");
            EXPECT_EQ(rows[i + 1][0], spacings[i]);
            EXPECT_EQ(rows[i + 1].back(), "");
            EXPECT_EQ(as_number(rows[i + 1][n - 3]), shortest(best.at("t_ant_k").get<double>()));
            EXPECT_EQ(as_number(rows[i + 1][n - 2]),
                      shortest(best.at("g_over_t_db").get<double>()));
            if (!one_fd) {
                EXPECT_EQ(as_number(rows[i + 1][n - 4]),
                          shortest(best.at("f_over_d").get<double>()));
            }
            int compared = 0;
            // Leaves out the last three columns, which are the two noise figures compared above
            // and the status. The column at n - 4 is still visited and is compared again here when
            // feedeff has a key of its name.
            for (std::size_t c = 1; c + 3 < n; ++c)
                if (best.contains(head[c])) {
                    const nlohmann::json& v = best.at(head[c]);
                    EXPECT_EQ(as_number(rows[i + 1][c]), v.is_null() ? "" : shortest(v.get<double>()))
                        << head[c];
                    ++compared;
                }
            EXPECT_EQ(compared, one_fd ? 16 : 7);
        }
    }

    // The G/T ranks: the point of the largest, which is not the one of
    // the largest aperture efficiency, and the line says at which f/D.
    const std::vector<std::string> noise = {"--dish", "20", "--feed-dia", "1", "--noise",
                                            "--elevation", "75", "--t-rx", "30"};
    // Two spacings chosen so that the goals disagree: the point with the larger G/T has the
    // smaller aperture efficiency. A sweep that ranked by the aperture despite --goal would name
    // the wrong one.
    std::vector<std::string> args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary",
                                     "spacing=30,62.5", "--quiet", "--goal", "g-over-t"};
    args.insert(args.end(), noise.begin(), noise.end());
    run_result r = sweep(args, d);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = split(r.out, '\n');
    // With two points the table's closing line, the one that begins with "Best:", is at index 4.
    // The later test of the plain table counts on the same layout.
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
    // The winner is worked out from feedeff's own figures and not written down as a constant, so a
    // small change of the engine's numbers does not break the test as long as the goals still
    // part.
    const char* best = g_over_t("30") > g_over_t("62.5") ? "30" : "62.5";
    // The first character is enough to tell the two texts apart: "30" begins with 3 and "62.5"
    // does not. Another pair of spacings needs another test here.
    const char* other = best[0] == '3' ? "62.5" : "30";
    ASSERT_NE(g_over_t(best), g_over_t(other));
    EXPECT_LT(aperture(best), aperture(other)) << "the two goals should part here";
    char expected[200];
    // Made to the decimals of the printed line, two for the G/T and four for f/D. Only the
    // beginning of the line is compared, so what follows the comma is free.
    std::snprintf(expected, sizeof expected, "Best: spacing=%s: G/T %.2f dB/K at f/D %.4f, ", best,
                  g_over_t(best), fe[best].at("best_g_over_t").at("f_over_d").get<double>());
    EXPECT_EQ(lines[4].rfind(expected, 0), 0u) << lines[4];

    // Where feedeff's best for G/T is at the end of its rows, so says the sweep.
    args = {data_path("sweep/dipole-disc-spacing.nec"), "--vary", "spacing=30,80", "--quiet",
            "--goal", "g-over-t", "--dish", "20", "--feed-dia", "1", "--noise", "--elevation", "30",
            "--t-rx", "30"};
    r = sweep(args, d);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nAt 1 of the points the f/D best for G/T is at the end of feedeff's "
                         "rows: f/D beyond them may do better\n"),
              std::string::npos)
        << r.out;
    // Called for the file it leaves and not for its result: hand.out now holds the spacing 80.
    // feedeff is then run on it again without --format json, because the remark about the end of
    // the rows is looked for in its readable text.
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
    // The same edit goes to the deck with the placeholder and to the one written by hand, so the
    // two differ in how the spacing got in and not in the band. The FR card then asks for three
    // frequencies, 1250, 1300 and 1350 MHz, and one RP card with two values of phi, 0 and 90,
    // takes the place of two cards.
    auto band_deck = [](std::string deck) {
        deck = replaced(deck, "FR 0 1 0 0 1296 0", "FR 0 3 0 0 1250 50");
        deck = replaced(deck, "RP 0 181 1 1000 0 0 1 0\nRP 0 181 1 1000 0 90 1 0",
                        "RP 0 181 2 1000 0 0 1 90");
        return deck;
    };
    write_file(d.path("band.nec"), band_deck(read_file(data_path("sweep/dipole-disc-spacing.nec"))));
    // Dish and focal length are physical lengths, so f/D is fixed at 1.2 / 3 = 0.4 over the band
    // while the dish's size in wavelengths changes with the frequency.
    const std::vector<std::string> band = {"--band", "--dish", "3m", "--focal", "1.2m"};
    std::vector<std::string> args = {"band.nec", "--vary", "spacing=50,58", "--format", "csv",
                                     "--quiet"};
    args.insert(args.end(), band.begin(), band.end());
    run_result r = sweep(args, d);
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    // A band row has columns of its own. The indexes 1 to 4 used below follow this order.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "spacing,f_over_d,band_min,band_mean,position_mm,status");
    for (int i = 0; i < 2; ++i) {
        const std::string spacing = rows[i + 1][0];
        // Replaces the coordinates and not the description, which has no part in the figures
        // compared here.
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
        // The lowest and the mean aperture efficiency over the three frequencies come from the
        // summary, as does the one feed position. The f/D is taken from feedeff's inputs instead,
        // since it follows from the lengths given.
        EXPECT_EQ(as_number(rows[i + 1][2]), shortest(s.at("aperture").at("min").get<double>()));
        EXPECT_EQ(as_number(rows[i + 1][3]), shortest(s.at("aperture").at("mean").get<double>()));
        EXPECT_EQ(as_number(rows[i + 1][4]), shortest(s.at("position_mm").get<double>()));
        EXPECT_EQ(as_number(rows[i + 1][1]), shortest(doc.at("inputs").at("f_over_d").get<double>()));
    }
}

// The CSV header and the JSON keys of both kinds of rows, as documented.
// A varied name that is also a figure's key (a horn's {aperture}) is
// vary_NAME in the CSV and the JSON: under one key the efficiency hid the
// swept value in the JSON.
TEST(FeedsweepRun, AVariedNameOfAFiguresKeyKeepsBothValues)
{
    sweep_dir d;
    write_file(d.path("a.nec"), "CM cosq\nCE\nGW 0 {aperture} -0.6\nEN\n");
    const std::vector<std::string> args = {"a.nec", "--vary", "aperture=1.6,1.7", "--engine",
                                           data_path("sweep/cosq-engine"), "--fd", "0.3",
                                           "--quiet"};
    std::vector<std::string> csv_args = args, json_args = args;
    csv_args.insert(csv_args.end(), {"--format", "csv"});
    json_args.insert(json_args.end(), {"--format", "json"});
    run_result csv = sweep(csv_args, d);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Only the varied column is renamed; the efficiency keeps the plain name further on in the
    // header.
    EXPECT_EQ(split(csv.out, '\n')[0].rfind("vary_aperture,half_angle,", 0), 0u) << csv.out;
    EXPECT_EQ(split(csv.err, '\n')[0],
              "feedsweep: note: --vary aperture has the name of a figure's column; the CSV and "
              "JSON call it vary_aperture");
    run_result json = sweep(json_args, d);
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json doc = nlohmann::json::parse(json.out);
    ASSERT_EQ(doc["points"].size(), 2u);
    EXPECT_EQ(doc["points"][0]["vary_aperture"].get<double>(), 1.6);
    // An efficiency is below 1 and the swept values are 1.6 and 1.7, so this bound proves that the
    // key "aperture" holds the figure and not the swept value.
    EXPECT_LT(doc["points"][0]["aperture"].get<double>(), 1.0);
    // The inputs repeat the name as it was typed, without the prefix.
    EXPECT_EQ(doc["inputs"]["vary"][0]["name"], "aperture");
}

TEST(FeedsweepRun, HeaderTableAndJsonOfAOneNameSweep)
{
    sweep_dir d;
    const std::string deck = data_path("sweep/dipole-disc-spacing.nec");
    run_result csv = sweep({deck, "--vary", "spacing=58", "--format", "csv", "--quiet"}, d);
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The exact text of the header is checked because scripts read these columns by name and by
    // place. Without --fd the row has no edge levels or partial efficiencies.
    EXPECT_EQ(split(csv.out, '\n')[0],
              "spacing,half_angle,f_over_d,aperture,gain_dbi,phase_center,frequency_mhz,"
              "phase_center_mm,angle_e_10db,angle_h_10db,status");
    EXPECT_EQ(csv.err, "");
    run_result fd = sweep({deck, "--vary", "spacing=58", "--format", "csv", "--quiet", "--fd", "0.4"},
                          d);
    // With one f/D the partial efficiencies and edge levels appear between f_over_d and the
    // aperture. The blockage column is there even though no feed diameter is given.
    EXPECT_EQ(split(fd.out, '\n')[0],
              "spacing,half_angle,f_over_d,edge_e_db,edge_h_db,spillover,taper,polarization,"
              "phase,blockage,aperture,gain_dbi,phase_center,cross_pol_db,bor1,frequency_mhz,"
              "phase_center_mm,angle_e_10db,angle_h_10db,status");

    run_result table = sweep({deck, "--vary", "spacing=58,60", "--quiet"}, d);
    ASSERT_EQ(table.status, 0) << table.err;
    std::vector<std::string> lines = split(table.out, '\n');
    ASSERT_EQ(lines.size(), 6u) << table.out;
    // The same efficiency appears in the JSON below as the fraction 0.672352, which the table
    // shows as 67.24 %.
    EXPECT_EQ(lines[4].rfind("Best: spacing=58: aperture efficiency 67.24 % at f/D 0.3675", 0), 0u)
        << lines[4];

    run_result json = sweep({deck, "--vary", "spacing=58", "--format", "json", "--quiet"}, d);
    ASSERT_EQ(json.status, 0) << json.err;
    // Searched for as text, not through a parser, so the way numbers are written is tested as
    // well: 58.0 with its decimal and the aperture at six places.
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
    // With the disc 208 and the wire 0.4 the expressions give 208 / 2 = 104 and 0.4 + 0.1 = 0.5,
    // the numbers the card had before. The first point is therefore the plain deck again, and its
    // row can be held against feedeff's.
    deck = replaced(deck, "GW 4 1 78 0 {-spacing} 104 0 {-spacing} 0.5",
                    "GW 4 1 78 0 {-spacing} {disc/2} 0 {-spacing} {wire+0.1*disc/208}");
    write_file(d.path("disc.nec"), deck);
    run_result r = sweep({"disc.nec", "--vary", "spacing=58", "--vary", "disc=208,210.2", "--keep",
                          "kept", "--format", "csv", "--quiet", "--vary", "wire=0.4"},
                         d);
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 3u);
    // The columns follow the order of the --vary options, also for the one given after other
    // options. With three names the figures begin at index 3, which puts f_over_d at 4 and the
    // aperture at 5.
    EXPECT_EQ(rows[0][0] + rows[0][1] + rows[0][2], "spacingdiscwire");
    std::string first = read_file(d.path("kept/point-000001/model.nec"));
    EXPECT_NE(first.find("GW 4 1 78 0 -58 104 0 -58 0.5\n"), std::string::npos) << first;
    std::string second = read_file(d.path("kept/point-000002/model.nec"));
    // The sums are done in the order the placeholder does them, 0.1 times 210.2 and then divided
    // by 208. Another order could round differently in the last digit, and the text is compared to
    // full precision.
    std::string line = "GW 4 1 78 0 -58 " + shortest(210.2 / 2) + " 0 -58 " +
                       shortest(0.4 + 0.1 * 210.2 / 208) + "\n";
    EXPECT_NE(second.find(line), std::string::npos) << line << second;
    // Beside the filled deck the kept folder holds the engine's output.
    EXPECT_TRUE(file_exists(d.path("kept/point-000002/model.out")));
    // The unchanged model's row is the plain deck's.
    std::map<std::string, std::string> fe = best_feedeff_row(feedeff_by_hand(d, "58", {}));
    EXPECT_EQ(as_number(rows[1][4]), fe["f_over_d"]);
    EXPECT_EQ(as_number(rows[1][5]), fe["aperture"]);
    // The wider disc must change the aperture efficiency. Otherwise the agreement of the first
    // point would also hold for a sweep that ran one deck for both.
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
    // Makes the dipole's half-length a second name on both ends of its wire, so the deck stays
    // symmetric and --vary half has a placeholder to fill.
    deck = replaced(deck, "GW 200 21 -53 0 0 53 0 0 2", "GW 200 21 {-half} 0 0 {half} 0 0 2");
    write_file(d.path("two.nec"), deck);
    r = sweep({"two.nec", "--vary", "spacing=50:60:5", "--vary", "half=51,53", "--format", "csv",
               "--plot", "map.eps", "--fd", "0.4"},
              d);
    ASSERT_EQ(r.status, 0) << r.err;
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 7u) << r.out;
    // The first --vary changes slowest: for each spacing both half-lengths are run before the next
    // spacing.
    const char* order[6][2] = {{"50", "51"}, {"50", "53"}, {"55", "51"},
                               {"55", "53"}, {"60", "51"}, {"60", "53"}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[i + 1][0], order[i][0]);
        EXPECT_EQ(rows[i + 1][1], order[i][1]);
    }
    // Only the deck, the map asked for and the test's own tmp folder may be left. Sorting makes
    // the comparison independent of the order in which the folder is read.
    std::vector<std::string> left = names_in(d.dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"map.eps", "tmp", "two.nec"}));
    EXPECT_EQ(names_in(d.tmp).size(), 0u);
    std::string eps = read_file(d.path("map.eps"));
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    std::size_t cells = 0;
    // One "cell" operator is drawn for each point of the grid, 3 spacings by 2 half-lengths.
    for (std::size_t at = eps.find(" cell\n"); at != std::string::npos; at = eps.find(" cell\n", at + 1))
        ++cells;
    EXPECT_EQ(cells, 6u);
    std::string gs = program_on_path("gs");
    ASSERT_NE(gs, "") << "Ghostscript (gs) is needed";
    // The nullpage device interprets the page and draws nothing. With -q Ghostscript is silent on
    // a good file, so any text on either stream counts as an error.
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
    // Gives the dipole wire's segment count a name. With 0 or -1 segments the wire tagged 200 does
    // not come to exist, and nec2c stops because a later card refers to it.
    deck = replaced(deck, "GW 200 21", "GW 200 {segs}");
    // Gives the number of angles in the phi = 90 cut a name. With 1 nec2c still succeeds, and it
    // is feedeff's reading of the output that fails.
    deck = replaced(deck, "RP 0 181 1 1000 0 90 1 0", "RP 0 {rows} 1 1000 0 90 1 0");
    write_file(d.path("bad.nec"), deck);
    struct {
        const char* segs;
        const char* rows;
        // The sweep ends with 0 as long as one point has a row. The last case, where both points
        // fail, ends with 1.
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
        // The deck still holds {spacing}, so it needs a value although this test does not change
        // it.
        run_result r = sweep({"bad.nec", "--vary", std::string("segs=") + c.segs, "--vary",
                              std::string("rows=") + c.rows, "--vary", "spacing=58", "--format",
                              "csv"},
                             d);
        EXPECT_EQ(r.status, c.status) << r.err;
        auto rows = csv_rows(r.out);
        ASSERT_EQ(rows.size(), c.reasons.size() + 1) << r.out;
        for (std::size_t i = 0; i < c.reasons.size(); ++i) {
            EXPECT_EQ(rows[i + 1].back(), c.reasons[i]);
            // Index 3 is the first figure behind the three varied names. It has to be empty
            // exactly when the status gives a reason, so a failed point cannot carry numbers.
            EXPECT_EQ(rows[i + 1][3] == "", !c.reasons[i].empty());
        }
        // --quiet is left out above so that the progress text, which counts the failed points, is
        // printed.
        EXPECT_NE(r.err.find(" failed"), std::string::npos) << r.err;
    }
    EXPECT_EQ(names_in(d.tmp).size(), 0u);
}

// Everything refused before anything runs: the engine here leaves a
// mark when it is started.
TEST(FeedsweepRun, RefusalsBeforeAnythingRuns)
{
    sweep_dir d;
    // Leaves the file "ran" wherever an engine run starts. Its absence after all cases shows that
    // each refusal came before the first point.
    write_file(d.path("marking-engine"), "#!/bin/sh\ntouch \"" + d.path("ran") + "\"\nexit 1\n");
    chmod(d.path("marking-engine").c_str(), 0755);
    write_file(d.path("s.nec"), "GW {spacing}\nGW 1 1 0 0 {-spacing} 1 0 0 0.5\nEN\n");
    write_file(d.path("expr.nec"), "GW {sqrt(spacing - 55)}\nEN\n");
    write_file(d.path("syntax.nec"), "GW {spacing +}\nEN\n");
    write_file(d.path("brace.nec"), "GW {spacing\n}\nEN\n");
    write_file(d.path("close.nec"), "GW spacing}\nEN\n");
    write_file(d.path("empty.nec"), "GW { }\nEN\n");
    write_file(d.path("two.nec"), "GW {a} {b}\nEN\n");
    // A folder with a file in it, for the cases where --keep wants an empty folder and where an
    // output names a folder.
    mkdir(d.path("full").c_str(), 0755);
    write_file(d.path("full/x"), "");
    write_file(d.path("assign.nec"), "GW {p=5}\nGW {p}\nEN\n");
    write_file(d.path("assign2.nec"), "GW {p}\nGW {r=p} {r}\nEN\n");
    write_file(d.path("comma.nec"), "GW {p,2} {max(p,2)}\nEN\n");
    write_file(d.path("double.nec"), "GW {{p}}\nEN\n");
    // A name of 500 characters and, below, an expression of 100000 zeros: the refusals have to cut
    // such text short, which the limit on the length of the message checks.
    write_file(d.path("name.nec"), "GW {p} {" + std::string(500, 'e') + "}\nEN\n");
    write_file(d.path("long.nec"), "GW {p+" + std::string(100000, '0') + "}\nEN\n");
    write_file(d.path("band.nec"), read_file(data_path("sweep/dipole-disc-spacing.nec")));
    // Each message is a part of the line expected on stderr. Some hold computed numbers: 1000
    // values of a by 101 of b make 101000 points, and f/D 40 is the half-angle 2 atan(1 / 160) =
    // 0.716188 degrees.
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
        {{"s.nec", "--vary", "spacing=1", "-j", "0"}, "-j takes a whole number from 1 to 4096, not '0'"},
        {{"s.nec", "--vary", "spacing=1", "--xtol", "0"}, "--xtol takes a fraction"},
        {{"s.nec", "--vary", "spacing=1", "--engine", d.path("none")}, "no such program"},
        {{"missing.nec", "--vary", "spacing=1"}, "cannot read the deck missing.nec"},
        {{"s.nec", "--vary", "spacing=1", "--plot", "s.nec"}, "would overwrite the deck"},
        {{"s.nec", "--vary", "spacing=1", "--keep", "full"}, "--keep: full is not an empty folder"},
        {{"s.nec", "--vary", "spacing=1", "-j", "1e10"}, "-j takes a whole number from 1 to 4096, not '1e10'"},
        {{"s.nec", "--vary", "spacing=1", "--max-runs", "1e10"},
         "--max-runs takes a whole number from 1 to 1000000, not '1e10'"},
        {{"s.nec", "--vary", "spacing=1", "-j", "2.5"}, "-j takes a whole number from 1 to 4096"},
        {{"s.nec", "--vary", "spacing=1", "--timeout", "0"}, "--timeout takes seconds above 0"},
        {{"s.nec", "--vary", "spacing=1", "--timeout", "inf"}, "--timeout takes seconds above 0"},
        {{"s.nec", "--vary", "spacing=1,2", "--resume", "full", "--keep", "k"},
         "--resume DIR goes on keeping the points in DIR; not with --keep"},
        {{"s.nec", "--vary", "spacing=1", "--resume", "s.nec"}, "--resume s.nec would overwrite the deck s.nec"},
        {{"s.nec", "--vary", "spacing=1", "--resume", "missing"}, "--resume: missing is no folder of a sweep's --keep"},
        {{"s.nec", "--vary", "spacing=1", "--optimise"},
         "--optimise searches over the names with more than one value"},
        {{"s.nec", "--vary", "spacing=1", "--plot", "p.eps", "--write-best", "./p.eps"},
         "--plot p.eps and --write-best ./p.eps are one file; one would be lost"},
        {{"s.nec", "--vary", "spacing=1", "--plot", "p.eps", "--write-best", "p.eps"},
         "--plot p.eps and --write-best p.eps are one file; one would be lost"},
        {{"s.nec", "--vary", "spacing=1", "--plot", "none/p.eps"},
         "--plot none/p.eps: cannot write: No such file or directory"},
        {{"s.nec", "--vary", "spacing=1", "--write-best", "full"}, "--write-best full: is a folder"},
        {{"s.nec", "--vary", "spacing=1", "--plot", "full/p.eps", "--keep", "full/p.eps"},
         "--plot full/p.eps and --keep full/p.eps are one file"},
        {{"assign.nec", "--vary", "p=1.6,1.7"},
         "assign.nec: line 1: {p=5} assigns: a placeholder is an expression of the names"},
        {{"assign2.nec", "--vary", "p=1", "--vary", "r=2"}, "line 2: {r=p} assigns"},
        {{"comma.nec", "--vary", "p=1"},
         "line 1: {p,2} gives 2 values: a comma outside a function's arguments"},
        {{"double.nec", "--vary", "p=1"},
         "line 1: {{ is no placeholder: a placeholder is one pair of braces around an expression"},
        {{"name.nec", "--vary", "p=1"}, "names " + std::string(77, 'e') + "..., which no --vary gives"},
        {{"long.nec", "--vary", "p=1"}, "line 1: {p+" + std::string(75, '0') + "...} is longer than 1000 characters"},
        {{"band.nec", "--vary", "spacing=58", "--band", "--dish", "3m", "--fd", "0.4"},
         "--band needs a deck of several frequencies; the FR cards of band.nec ask for one"},
        {{"s.nec", "--vary", "spacing=1", "--keep", "s.nec"}, "--keep s.nec would overwrite the deck s.nec"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // A case that names its own engine keeps it. All others get the marking engine, put at the
        // end so that the case's own arguments come first and stay in their order.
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
        // All refusals have the same form: nothing on stdout, one line on stderr that begins with
        // the program's name, exit status 1.
        EXPECT_EQ(r.err.rfind("feedsweep: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Exactly one newline, so a message that quotes the deck must not carry a line break of
        // its own.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_LT(r.err.size(), 400u);
    }
    EXPECT_FALSE(file_exists(d.path("ran")));
    // The outputs are checked for being writable before the sweep, and that check must not leave
    // an empty plot or a kept folder behind when the command is refused.
    EXPECT_FALSE(file_exists(d.path("p.eps")));
    EXPECT_FALSE(file_exists(d.path("k")));
    EXPECT_EQ(names_in(d.tmp).size(), 0u);

    // Without nec2c on PATH: the package to install.
    const char* path = std::getenv("PATH");
    std::string old_path = path ? path : "";
    // PATH names a folder without nec2c, and no --engine is given, so the default engine is looked
    // for and not found. The old PATH is put back before any check, since the later tests need it
    // to find nec2c and Ghostscript.
    setenv("PATH", d.dir.c_str(), 1);
    run_result r = sweep({"s.nec", "--vary", "spacing=1"}, d);
    setenv("PATH", old_path.c_str(), 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nec2c is not installed (Debian: apt-get install nec2c)"), std::string::npos)
        << r.err;
}

// Placeholders and values at the edges of what a double holds: each gives
// the finite value the expression means, as written, or is refused in one
// line. && and || of numbers are those of the values, not of their parts
// as ints (which muParser's folding took: {(0.5 && 1) + p} gave 0, and past
// int's range the conversion is undefined). The engine here writes the
// deck's GW line and fails.
TEST(FeedsweepRun, PlaceholdersAtTheEdgesOfNumbers)
{
    sweep_dir d;
    const std::string decks = d.path("decks");
    // The engine is called as "-i DECK -o OUTPUT", which makes the deck its second argument. It
    // appends, so a case of two points leaves two lines, and it fails on purpose, as only the
    // filled deck matters here.
    write_file(d.path("deck-engine"),
               "#!/bin/sh\ngrep '^GW' \"$2\" >> '" + decks + "'\nexit 1\n");
    chmod(d.path("deck-engine").c_str(), 0755);
    // One of the last two fields is empty: a case either runs and shows its filled cards or is
    // refused. In "(-1e300 || 0) + p" the left side is true and counts as 1, so p = 1 gives 2.
    // 1e-320, a double below the normal range, must survive and not become 0.
    const struct {
        const char* placeholder;
        const char* vary;
        std::string deck;     // the GW lines written, or
        std::string refused;  // the refusal, after "x.nec: line 1: "
    } cases[] = {
        {"(0.5 && 1) + p", "p=0", "GW 1\n", ""},
        {"p && 1", "p=0.5", "GW 1\n", ""},
        {"(0.25 || 0) * p", "p=3", "GW 3\n", ""},
        {"(1e10 && 1) * p", "p=2", "GW 2\n", ""},
        {"(-1e300 || 0) + p", "p=1", "GW 2\n", ""},
        {"p > 0.5 && p < 2.5", "p=0.25,1", "GW 0\nGW 1\n", ""},
        {"p^3", "p=0.3", "GW 0.027\n", ""},
        {"p * 1e-320", "p=1", "GW 1e-320\n", ""},
        {"p^1e10", "p=1", "GW 1\n", ""},
        {"1e308*10 + p", "p=1", "", "{1e308*10 + p} gives no finite number at p=1"},
        {"p / 0", "p=1", "", "{p / 0} gives no finite number at p=1"},
        {"0 / 0 + p", "p=1", "", "{0 / 0 + p} gives no finite number at p=1"},
        {"2^1e10 + p", "p=1", "", "{2^1e10 + p} gives no finite number at p=1"},
        {"p^1e10", "p=2", "", "{p^1e10} gives no finite number at p=2"},
        {"(-8)^(1/3) + p", "p=1", "", "{(-8)^(1/3) + p} gives no finite number at p=1"},
        {"1e400 + p", "p=1", "", "{1e400 + p} holds 1e400, a number past a double's range"},
        {"p * 10", "p=1e308", "", "{p * 10} gives no finite number at p=1e+308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        write_file(d.path("x.nec"), std::string("GW {") + c.placeholder + "}\nEN\n");
        // The engine appends, so what an earlier case wrote has to go first. It also lets the
        // refused cases show that no engine ran, by the file's absence.
        std::remove(decks.c_str());
        // One job at a time keeps the appended lines in the order of the points.
        const run_result r = sweep({"x.nec", "--vary", c.vary, "--engine", d.path("deck-engine"),
                                    "-j", "1", "--format", "csv", "--quiet"},
                                   d);
        // Holds for both kinds of case: a refusal ends with 1, and so does a sweep whose points
        // all fail.
        EXPECT_EQ(r.status, 1);
        if (c.refused.empty()) {
            EXPECT_EQ(read_file(decks), c.deck);
        } else {
            EXPECT_EQ(r.err, "feedsweep: x.nec: line 1: " + c.refused + "\n");
            EXPECT_FALSE(file_exists(decks));
        }
    }

    // Ranges past a double's reach, and a search over them.
    write_file(d.path("x.nec"), "GW {p}\nEN\n");
    // The first range runs over 2e308, past the largest double, and the second would take more
    // steps than a double can count. Both get the message for too many values. The third is a
    // valid list of two values, but the distance between them, which a search needs, overflows.
    const struct {
        std::vector<std::string> args;
        std::string refused;
    } ranges[] = {
        {{"--vary", "p=-1e308:1e308:1e307"}, "--vary p: the range holds more than 100000 values"},
        {{"--vary", "p=0:1:5e-324"}, "--vary p: the range holds more than 100000 values"},
        {{"--vary", "p=-1e308,1e308", "--optimise"},
         "--optimise cannot search p: its values span more than a number holds"},
    };
    for (const auto& c : ranges) {
        std::vector<std::string> args = {"x.nec", "--engine", d.path("deck-engine")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const run_result r = sweep(args, d);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("feedsweep: " + c.refused, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(names_in(d.tmp).size(), 0u);
}

// A search whose tolerance is below the least double (its decimals
// would be infinite) prints its optimum in the shortest digits.
TEST(FeedsweepRun, SearchOfARangeBelowItsTolerance)
{
    sweep_dir d;
    const run_result r =
        sweep({data_path("sweep/cosq.nec"), "--vary", "p=0,5e-324", "--vary", "r=0,1e-300",
               "--engine", data_path("sweep/cosq-engine"), "--fd", "0.25", "--optimise",
               "--xtol", "1e-30", "--max-runs", "4", "--format", "csv", "--quiet"},
              d);
    EXPECT_EQ(r.status, 0) << r.err;
    // Neither word may stand anywhere in the CSV, header and status included.
    EXPECT_EQ(r.out.find("inf"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n"), std::string::npos);
}

// A range's values as typed, its end included when the steps reach it;
// a list's as given. The engine here fails every point.
TEST(FeedsweepRun, RangesGiveTheValuesAsTyped)
{
    sweep_dir d;
    write_file(d.path("x.nec"), "GW {x}\nEN\n");
    struct {
        // Sums of doubles would print 0.30000000000000004 for the end of 0:0.3:0.1; the value
        // expected is 0.3. Where the steps do not reach TO, as in 0:1:0.4, the last value is the
        // one before it. Exponents, a leading plus and a bare ".5" are read as the same numbers.
        const char* vary;
        const char* values;
    } cases[] = {
        {"x=0:0.3:0.1", "0 0.1 0.2 0.3"},
        {"x=1:-0.5:-0.75", "1 0.25 -0.5"},
        {"x=0:1:0.4", "0 0.4 0.8"},
        {"x=2:2:1", "2"},
        {"x=1e-3:3e-3:1e-3", "0.001 0.002 0.003"},
        {"x=1e-3:3:1", "0.001 1.001 2.001"},
        {"x=0:1:2.5e-1", "0 0.25 0.5 0.75 1"},
        {"x=1E2:3e+2:5e1", "100 150 200 250 300"},
        {"x=+1:2:.5", "1 1.5 2"},
        {"x=1.0e0:1.5:0.125E0", "1 1.125 1.25 1.375 1.5"},
        {"x=-0.3:0.3:3e-1", "-0.3 0 0.3"},
        {"x=10e-1:2:0.1e1", "1 2"},
        {"x=62.5,50,0.1", "62.5 50 0.1"},
    };
    for (const auto& c : cases) {
        // /bin/false stands in for the engine: it runs nothing and ends with 1, so each point
        // fails quickly and its row still shows its value.
        run_result r = sweep({"x.nec", "--vary", c.vary, "--engine", "/bin/false", "--format",
                              "csv", "--quiet"},
                             d);
        EXPECT_EQ(r.status, 1) << c.vary;
        std::string values;
        // Joins the first column without the header, so order, number and spelling of the values
        // are checked in one comparison.
        for (const auto& row : csv_rows(r.out))
            if (row[0] != "x") {
                values += (values.empty() ? "" : " ") + row[0];
                EXPECT_EQ(row.back(), "the engine failed (exit status 1)");
            }
        EXPECT_EQ(values, c.values) << c.vary;
        // Accepts two outcomes: stderr empty, where find gives npos, or a text that begins with
        // the note about steps that miss TO. Any other message fails.
        EXPECT_EQ(r.err.find("feedsweep: note: --vary x: the steps of"), r.err.empty() ? std::string::npos : 0u) << r.err;
    }

    // Steps that miss TO say where they stop.
    run_result missed = sweep({"x.nec", "--vary", "x=20:80:7", "--engine", "/bin/false", "--format",
                               "csv", "--quiet"},
                              d);
    // 20 + 8 * 7 = 76, and the next step would be 83, past the end of 80.
    EXPECT_EQ(missed.err, "feedsweep: note: --vary x: the steps of 7 from 20 miss 80; the last "
                          "value is 76\n");

    // With no point done the table's last line says so, and no best deck is written.
    run_result table = sweep({"x.nec", "--vary", "x=1,2", "--engine", "/bin/false", "--quiet"}, d);
    EXPECT_EQ(table.status, 1);
    // The table is printed even though each point failed, and its last line has to say why no best
    // point is named.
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

// Signal 0 sends nothing and asks whether the pid exists. A zombie still exists but runs no more,
// so its state Z in /proc counts as ended.
bool process_ended(pid_t pid)
{
    if (kill(pid, 0) != 0)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The process name stands in parentheses and may itself hold blanks or parentheses, so the
    // last one is the safe mark; the state letter is two characters behind it. If the file is gone
    // by now the line is empty and the answer is false, and process_gone asks again.
    std::string::size_type close = line.rfind(')');
    return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
}

// Ended, or ending within a while of its SIGKILL (a grandchild of the
// sweep is reaped by another process).
bool process_gone(pid_t pid)
{
    // Up to 500 waits of 10 ms, about 5 seconds, and then one last look for the result.
    for (int i = 0; i < 500 && !process_ended(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return process_ended(pid);
}

// Spawns the program with the stopping signals at their defaults, whatever
// the test runner ignores.
pid_t spawn_with_default_signals(std::vector<char*>& argv, posix_spawn_file_actions_t& files)
{
    // A signal that is ignored or blocked stays so in a program started by exec, as under nohup.
    // The spawn therefore resets the four signals and empties the mask; without that feedsweep
    // might not see the signal the test sends. argv must end with a null pointer and begin with a
    // full path. The result is -1 when the spawn fails.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigemptyset(&none);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, argv[0], &files, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return failed == 0 ? pid : -1;
}

// A signal mid-sweep: the engines are killed with what they started, the
// scratch goes, the rows done are written, and the status tells it.
TEST(FeedsweepRun, InterruptedSweepStopsItsEnginesAndWritesTheRowsDone)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(sig);
        // A folder of its own for each signal, so the pids and rows of one round do not mix with
        // the next.
        sweep_dir d;
        const std::string pids = d.path("pids");
        // Writes its own pid first, then reads the value of the XW card. Values that begin with 0
        // go straight on; others start a sleep, note its pid as well and wait for it. The XW line
        // is no card of NEC-2, so it is taken out before nec2c gets the deck. exec keeps the pid
        // that was written.
        write_file(d.path("slow-engine"),
                   "#!/bin/sh\necho $$ >>\"" + pids + "\"\n"
                   "w=$(sed -n 's/^XW //p' \"$2\")\n"
                   "case $w in 0*) ;; *) sleep 60 & echo $! >>\"" + pids + "\"; wait;; esac\n"
                   "grep -v '^XW ' \"$2\" >\"$2.nec2c\"\n"
                   "exec nec2c -i \"$2.nec2c\" -o \"$4\"\n");
        chmod(d.path("slow-engine").c_str(), 0755);
        std::string deck = "XW {wait}\n" + read_file(data_path("sweep/dipole-disc-spacing.nec"));
        write_file(d.path("slow.nec"), deck);

        // Each deck its own: a deck alike another is run once.
        std::vector<std::string> args = {feedsweep, "slow.nec", "--vary", "wait=0,0.1,1,1.1,1.2",
                                         "--vary", "spacing=58", "-j", "2", "--engine",
                                         d.path("slow-engine"), "--format", "csv"};
        // The pointers go into the strings of args, which must not change until the program is
        // spawned.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Needed because slow.nec is given as a relative name. The two outputs below have full
        // paths and go to files, so they can be read after the program has ended.
        posix_spawn_file_actions_addchdir_np(&files, d.dir.c_str());
        posix_spawn_file_actions_addopen(&files, 1, d.path("out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, d.path("err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = spawn_with_default_signals(argv, files);
        ASSERT_GT(pid, 0);
        posix_spawn_file_actions_destroy(&files);
        // Two fast points, then two slow ones each with its sleep.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto started = [&] {
            // Six lines: one from each of the two fast engines and two from each of the two slow
            // ones. With two jobs both slow points can be running only when both fast ones are
            // done, so six lines also show that two rows are ready. The fifth point has not
            // started, as both places are taken.
            std::string text = read_file(pids);
            return std::count(text.begin(), text.end(), '\n');
        };
        while (started() < 6 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(started(), 6) << read_file(pids);
        kill(pid, sig);
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        // feedsweep has to end by itself after cleaning up, not die of the signal. Its status
        // follows the shell's habit, for instance 128 + 2 = 130 for SIGINT and 143 for SIGTERM.
        ASSERT_TRUE(WIFEXITED(wstatus));
        EXPECT_EQ(WEXITSTATUS(wstatus), 128 + sig);
        // The file holds the engines and the sleeps they started, so a child that outlives its
        // engine is found too.
        for (const std::string& p : split(read_file(pids), '\n')) {
            if (!p.empty()) {
                EXPECT_TRUE(process_gone(std::stoi(p))) << "engine process " << p << " remains";
            }
        }
        EXPECT_EQ(names_in(d.tmp).size(), 0u) << "scratch left";
        auto rows = csv_rows(read_file(d.path("out")));
        // The header and the two fast points. Interrupted points and the one not started get no
        // row.
        ASSERT_EQ(rows.size(), 3u) << read_file(d.path("out"));
        // The two values, "0" and "0.1", run together.
        EXPECT_EQ(rows[1][0] + rows[2][0], "00.1");
        EXPECT_EQ(rows[1].back() + rows[2].back(), "");
        EXPECT_NE(read_file(d.path("err")).find(", stopped"), std::string::npos);
    }
}

// The lines of a file that counts what a script engine did.
long lines_in(const std::string& path)
{
    // Counts line ends, so a line still being written is not counted yet.
    std::string text = read_file(path);
    return std::count(text.begin(), text.end(), '\n');
}

// A stand-in engine on the cos^q deck that hangs on a deck with "XW 1"
// while the file hang exists, writing its pid and its sleep's to pids and
// a line a run to runs.
std::string hanging_engine(const sweep_dir& d)
{
    const std::string path = d.path("hanging-engine");
    // The file hang is the switch between a run that stalls and one that completes, with the same
    // command and the same decks. This lets a resumed sweep be compared with a whole one. The
    // pattern matches any XW value that begins with 1, and other decks go to the cos^q engine at
    // once.
    write_file(path, "#!/bin/sh\necho run >>\"" + d.path("runs") + "\"\n"
                     "if grep -q '^XW 1' \"$2\" && [ -e \"" + d.path("hang") + "\" ]; then\n"
                     "  echo $$ >>\"" + d.path("pids") + "\"\n"
                     "  sleep 60 & echo $! >>\"" + d.path("pids") + "\"; wait\nfi\n"
                     "exec \"" + data_path("sweep/cosq-engine") + "\" \"$@\"\n");
    chmod(path.c_str(), 0755);
    // The braces in the comment card are left alone when the deck is filled, while those in the XW
    // and GW cards are replaced. The kept deck is compared with this below.
    write_file(d.path("hang.nec"), "CM hangs on XW 1 {not a placeholder}\nCE\nXW {w}\nGW 0 {p} -0.6\nEN\n");
    return path;
}

// A hung engine: past --timeout its process group is ended, its point gets
// the status and the sweep goes on; --keep keeps the hung point's folder.
TEST(FeedsweepRun, AHungEngineTimesOutAndTheSweepGoesOn)
{
    sweep_dir d;
    const std::string engine = hanging_engine(d);
    write_file(d.path("hang"), "");
    auto start = std::chrono::steady_clock::now();
    // The hanging point is first and two jobs run, so the good point does not wait for the
    // timeout.
    run_result r = sweep({"hang.nec", "--vary", "w=1,0", "--vary", "p=1.7", "--engine", engine,
                          "--fd", "0.25", "--timeout", "2", "--keep", "k", "-j", "2",
                          "--format", "csv", "--quiet"},
                         d);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 0) << r.err;
    // The engine sleeps for 60 seconds, so an end before 30 shows that it was killed and not
    // waited for. At least the 2 seconds of the timeout have to pass.
    EXPECT_LT(took, 30.0);
    EXPECT_GE(took, 2.0);
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 3u) << r.out;
    // Value and status of the hung point in one text. For the good point below, the text ends
    // after the blank because its status is empty.
    EXPECT_EQ(rows[1][0] + " " + rows[1].back(), "1 timed out after 2 s");
    // With two varied names index 3 is f_over_d, empty for a point without a result.
    EXPECT_EQ(rows[1][3], "");
    EXPECT_EQ(rows[2][0] + " " + rows[2].back(), "0 ");
    for (const std::string& p : split(read_file(d.path("pids")), '\n'))
        if (!p.empty()) {
            EXPECT_TRUE(process_gone(std::stoi(p))) << "engine process " << p << " remains";
        }
    EXPECT_TRUE(file_exists(d.path("k/point-000001/model.nec")));
    EXPECT_EQ(read_file(d.path("k/point-000001/model.nec")),
              "CM hangs on XW 1 {not a placeholder}\nCE\nXW 1\nGW 0 1.7 -0.6\nEN\n");
    EXPECT_EQ(names_in(d.tmp).size(), 0u);

    // The progress line, every 5 s, shows how long a point ten times the
    // median has run. The quick points copy an output made beforehand, so
    // that a loaded machine cannot stretch their median past half a second.
    write_file(d.path("quick.nec"), "XW 0\nGW 0 1.7 -0.6\nEN\n");
    ASSERT_EQ(run_program(data_path("sweep/cosq-engine"),
                          {"-i", d.path("quick.nec"), "-o", d.path("quick.out")}, "", d.dir)
                  .status,
              0);
    const std::string quick = d.path("quick-engine");
    // Decks with XW 1 go to the hanging engine, and the file hang still exists, so they stall. The
    // others copy the output made above.
    write_file(quick, "#!/bin/sh\nif grep -q '^XW 1' \"$2\"; then exec \"" + engine +
                          "\" \"$@\"; fi\nexec cp \"" + d.path("quick.out") + "\" \"$4\"\n");
    chmod(quick.c_str(), 0755);
    // Each deck its own: a deck alike another is run once.
    r = sweep({"hang.nec", "--vary", "w=0,0.5,1", "--vary", "p=1.7", "--engine", quick, "--fd",
               "0.25", "--timeout", "12", "-j", "1", "--format", "csv"},
              d);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> progress = split(r.err, '\n');
    ASSERT_GE(progress.size(), 2u) << r.err;
    EXPECT_EQ(progress[0].rfind("feedsweep: 2 of 3 points, ", 0), 0u) << r.err;
    bool shown = false;
    // It is enough that one progress line shows both the time of the running point and the median.
    for (const std::string& line : progress)
        shown = shown || (line.rfind("feedsweep: 2 of 3 points, ", 0) == 0 &&
                          line.find(", running for 0:") != std::string::npos &&
                          line.find(" (a point's median ") != std::string::npos);
    EXPECT_TRUE(shown) << r.err;
    EXPECT_EQ(csv_rows(r.out).back().back(), "timed out after 12 s");
}

// Stopped by a signal with --keep, the interrupted points' folders stay;
// --resume runs only the points without a finished run and gives the CSV
// of a sweep never stopped.
TEST(FeedsweepRun, AStoppedSweepResumesToTheSameCsv)
{
    sweep_dir d;
    const std::string engine = hanging_engine(d);
    // Six points, the three of w = 0 first. Without the file hang the sweep completes, and its CSV
    // is what the resumed one has to equal byte for byte.
    std::vector<std::string> grid = {"hang.nec", "--vary", "w=0,1", "--vary", "p=1,1.5,2",
                                     "--engine", engine, "--fd", "0.25", "--format", "csv",
                                     "--quiet", "-j", "2"};
    run_result whole = sweep(grid, d);
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(csv_rows(whole.out).size(), 7u);
    // Clears the count of engine runs made by the whole sweep.
    std::remove(d.path("runs").c_str());

    write_file(d.path("hang"), "");
    std::vector<std::string> args = {feedsweep};
    args.insert(args.end(), grid.begin(), grid.end());
    args.insert(args.end(), {"--keep", "k"});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addchdir_np(&files, d.dir.c_str());
    posix_spawn_file_actions_addopen(&files, 1, d.path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, 2, d.path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = spawn_with_default_signals(argv, files);
    posix_spawn_file_actions_destroy(&files);
    ASSERT_GT(pid, 0);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Four lines are two hung engines with their sleeps. Two jobs can both be stuck only when the
    // three points of w = 0 are finished, so at this moment three points are done, two hang and
    // the sixth has not started.
    while (lines_in(d.path("pids")) < 4 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(lines_in(d.path("pids")), 4) << read_file(d.path("pids"));
    kill(pid, SIGHUP);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 128 + SIGHUP);
    // The header and the three finished points.
    EXPECT_EQ(csv_rows(read_file(d.path("out"))).size(), 4u) << read_file(d.path("out"));
    // The two hung points' folders stay, without the mark of a finished run.
    int finished = 0;
    for (const std::string& n : names_in(d.path("k"))) {
        EXPECT_TRUE(file_exists(d.path("k/" + n + "/model.nec"))) << n;
        // engine.status marks a finished run; a folder without it is run again on --resume. The
        // sum counts the marks.
        finished += file_exists(d.path("k/" + n + "/engine.status"));
    }
    // Five folders and three marks: the point that was not started has no folder yet.
    EXPECT_EQ(names_in(d.path("k")).size(), 5u);
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(names_in(d.tmp).size(), 0u);

    // Without this file the engine no longer hangs, so the points left can finish. The count is
    // cleared again to see what the resumed sweep runs.
    std::remove(d.path("hang").c_str());
    std::remove(d.path("runs").c_str());
    std::vector<std::string> again = grid;
    again.insert(again.end(), {"--resume", "k"});
    run_result resumed = sweep(again, d);
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(resumed.out, whole.out);
    // The two interrupted points and the one not started; the three finished ones are taken from
    // their folders.
    EXPECT_EQ(lines_in(d.path("runs")), 3);
    EXPECT_EQ(names_in(d.path("k")).size(), 6u);

    // A point whose kept deck is not the point's runs anew.
    write_file(d.path("k/point-000001/model.nec"), "CM another sweep's\nEN\n");
    std::remove(d.path("runs").c_str());
    resumed = sweep(again, d);
    EXPECT_EQ(resumed.out, whole.out);
    EXPECT_EQ(lines_in(d.path("runs")), 1);
}

// What an engine's end tells: an engine that writes nothing gets its own
// reason with its last words; a best point at the edge of its range a note.
TEST(FeedsweepRun, EngineWithoutOutputAndBestOnTheEdgeAreSaid)
{
    sweep_dir d;
    // Ends with 0 but writes no output file. Its words go to both streams in turn, and the reason
    // has to give them in the order they were written, joined by " / ".
    write_file(d.path("mute-engine"), "#!/bin/sh\necho first >&2\necho second\necho third >&2\n");
    chmod(d.path("mute-engine").c_str(), 0755);
    write_file(d.path("x.nec"), "GW {x}\nEN\n");
    run_result r = sweep({"x.nec", "--vary", "x=1", "--engine", d.path("mute-engine"), "--format",
                          "csv", "--quiet"},
                         d);
    EXPECT_EQ(r.status, 1);
    auto rows = csv_rows(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    EXPECT_EQ(rows[1].back(), "the engine wrote no output (exit status 0): first / second / third");

    struct {
        std::vector<std::string> vary;
        std::string err;
    } cases[] = {
        {{"p=2:4:1", "r=-0.6"}, "feedsweep: note: the best p 2 is at the edge of the swept range "
                                "2..4; widen it\n"},
        {{"p=1,1.7,2", "r=-0.6"}, ""},
        {{"p=1.7", "r=0:1:0.5"}, "feedsweep: note: the best r 0 is at the edge of the swept "
                                 "range 0..1; widen it\n"},
    };
    for (const auto& c : cases) {
        r = sweep({data_path("sweep/cosq.nec"), "--vary", c.vary[0], "--vary", c.vary[1],
                   "--engine", data_path("sweep/cosq-engine"), "--fd", "0.25", "--quiet"},
                  d);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.err) << c.vary[0];
    }
}

// The marks of a page, as Ghostscript's bbox device finds them, lie within
// its declared BoundingBox.
void expect_marks_inside(const sweep_dir& d, const std::string& eps)
{
    std::string gs = program_on_path("gs");
    ASSERT_NE(gs, "") << "Ghostscript (gs) is needed";
    run_result g = run_program(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", eps},
                               "", d.dir);
    EXPECT_EQ(g.status, 0) << g.out << g.err;
    // Ghostscript's bbox device reports on stderr, so both streams are searched.
    std::string found = g.out + g.err;
    std::string::size_type at = found.find("%%HiResBoundingBox: ");
    ASSERT_NE(at, std::string::npos) << found;
    std::string page = read_file(d.path(eps));
    std::string::size_type decl = page.find("%%BoundingBox: ");
    ASSERT_NE(decl, std::string::npos);
    // 20 and 15 are the lengths of the two comment keys with their blank, so each stream begins at
    // its four numbers: left, bottom, right and top. The finer box of the marks is held against
    // the declared one.
    std::istringstream marks(found.substr(at + 20)), declared(page.substr(decl + 15));
    double m[4], b[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(marks >> m[i] && declared >> b[i]) << found;
    EXPECT_GE(m[0], b[0]) << eps;
    EXPECT_GE(m[1], b[1]) << eps;
    EXPECT_LE(m[2], b[2]) << eps;
    EXPECT_LE(m[3], b[3]) << eps;
}

// WCAG's relative luminance and contrast ratio.
double luminance(double r, double g, double b)
{
    // Undoes the sRGB curve for each channel before the weights are applied. The channels run from
    // 0 to 1, as PostScript gives them.
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// The order of the arguments does not matter. Black on white gives (1 + 0.05) / (0 + 0.05) = 21,
// the largest ratio.
double contrast(double l1, double l2)
{
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// The pages: a map of two varying names with legible values, ticks on the
// cells, the best cell ringed and the search drawn; one varying name
// beside a fixed one a curve scaled to its values with the legend clear
// of the frame; three a page of curves, never a map.
TEST(FeedsweepRun, SweepPagesShowTheAnswer)
{
    sweep_dir d;
    const std::vector<std::string> engine = {"--engine", data_path("sweep/cosq-engine"), "--fd",
                                             "0.25", "--quiet"};
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), engine.begin(), engine.end());
        run_result r = sweep(args, d);
        EXPECT_EQ(r.status, 0) << r.err;
    };
    run({data_path("sweep/cosq.nec"), "--vary", "p=0:4:1", "--vary", "r=-2:2:1", "--optimise",
         "--plot", "map.eps", "--title", "The cos^q map"});
    const std::string map = read_file(d.path("map.eps"));
    expect_marks_inside(d, "map.eps");
    EXPECT_NE(map.find("(The cos^q map) ct"), std::string::npos);
    // One filled rectangle of the map: its colour, its lower left corner and its size. The loop
    // below reads it from lines of the form "R G B setrgbcolor X Y W H cell".
    struct cell {
        double r, g, b, x, y, w, h;
    };
    std::vector<cell> cells;
    std::vector<std::string> lines = split(map, '\n');
    for (const std::string& line : lines) {
        std::istringstream in(line);
        cell c;
        std::string word, last;
        if (in >> c.r >> c.g >> c.b >> word >> c.x >> c.y >> c.w >> c.h >> last &&
            word == "setrgbcolor" && last == "cell")
            cells.push_back(c);
    }
    // Five values of p by five of r.
    ASSERT_EQ(cells.size(), 25u);
    // Each value in a cell, legible on it; the grey of its text set on its line.
    int labels = 0;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        double grey = 0, x = 0, y = 0;
        std::string set, m;
        // A value in a cell is a line of the form "GREY setgray X Y m (...) ct". Lines that do not
        // have this form are passed over.
        if (!(in >> grey >> set >> x >> y >> m) || set != "setgray" || m != "m" ||
            line.find(") ct") == std::string::npos)
            continue;
        // The cell under a label is the one that holds its anchor point. Grey text outside the map
        // finds no cell and is not counted.
        const cell* under = nullptr;
        for (const cell& c : cells)
            if (x > c.x && x < c.x + c.w && y > c.y && y < c.y + c.h)
                under = &c;
        if (!under)
            continue;
        ++labels;
        // 4.5 is WCAG's least contrast for normal text. As both colours are read from the page, a
        // label that does not turn light on dark cells fails here.
        EXPECT_GE(contrast(luminance(grey, grey, grey), luminance(under->r, under->g, under->b)),
                  4.5)
            << line;
    }
    EXPECT_EQ(labels, 25);
    // The ticks below the map at the centres of its columns of cells.
    std::set<std::string> centres, ticks;
    double bottom = 1e9;
    for (const cell& c : cells)
        bottom = std::min(bottom, c.y);
    for (const cell& c : cells)
        centres.insert(std::to_string(std::lround((c.x + c.w / 2) * 100)));
    for (const std::string& line : lines) {
        std::istringstream in(line);
        double x = 0, y = 0;
        std::string m;
        // The tick labels are told by their baseline, 13 points below the lowest cell. If the
        // plot's layout moves them, this number has to follow.
        if (in >> x >> y >> m && m == "m" && std::fabs(y - (bottom - 13)) < 0.01 &&
            line.find(") ct") != std::string::npos)
            ticks.insert(std::to_string(std::lround(x * 100)));
    }
    EXPECT_EQ(ticks, centres);
    EXPECT_NE(map.find("Dashed: the search's path; diamond: its optimum."), std::string::npos);
    std::string::size_type optimum = map.find("(Optimum: p=");
    ASSERT_NE(optimum, std::string::npos);
    // 12 is the length of "(Optimum: p=", and stod stops at the first character behind the number.
    // 0.004 is 0.1 % of the range of p, which is 4 wide.
    EXPECT_NEAR(std::stod(map.substr(optimum + 12)), 1.7, 0.004);

    // One varying name and a fixed one: curves, no map.
    run({data_path("sweep/cosq.nec"), "--vary", "p=1.25:2.25:0.25", "--vary", "r=-0.6", "--plot",
         "one.eps"});
    const std::string one = read_file(d.path("one.eps"));
    expect_marks_inside(d, "one.eps");
    EXPECT_EQ(one.find(" cell\n"), std::string::npos);
    EXPECT_NE(one.find("(Fixed: r=-0.6) ct"), std::string::npos);
    // The first panel, the aperture efficiency of 9 to 27 %, starts at 5 %.
    std::string::size_type first_tick = one.find(" rt\n", one.find("rectstroke"));
    ASSERT_NE(first_tick, std::string::npos);
    EXPECT_EQ(one.substr(one.rfind('(', first_tick), first_tick - one.rfind('(', first_tick)), "(5)");
    // The legend's labels right of every frame.
    double right = 0;
    for (const std::string& line : split(one, '\n')) {
        std::istringstream in(line);
        double x0 = 0, y0 = 0, w = 0, h = 0;
        std::string op;
        if (in >> x0 >> y0 >> w >> h >> op && op == "rectstroke")
            right = std::max(right, x0 + w);
    }
    std::string::size_type e_label = one.find("(E-plane) show");
    ASSERT_NE(e_label, std::string::npos);
    // Goes back from the legend's label to the start of its line. Four words stand before the x
    // coordinate there, which is why four are read and dropped.
    std::string::size_type line_start = one.rfind('\n', one.rfind(" m ", e_label)) + 1;
    std::istringstream legend_line(one.substr(line_start));
    std::string w1, w2, w3, w4;
    double lx = 0;
    legend_line >> w1 >> w2 >> w3 >> w4 >> lx;
    EXPECT_GT(lx, right) << one.substr(line_start, 80);

    // Three varying names: a curve a name, no map.
    write_file(d.path("three.nec"), "CM three\nCE\nGW 0 {p} {r+0*t}\nEN\n");
    run({"three.nec", "--vary", "p=1:2:0.5", "--vary", "r=-1:0:0.5", "--vary", "t=1,2", "--plot",
         "three.eps"});
    const std::string three = read_file(d.path("three.eps"));
    expect_marks_inside(d, "three.eps");
    EXPECT_EQ(three.find(" cell\n"), std::string::npos);
    EXPECT_NE(three.find("(t \\(the others at the best point\\)) ct"), std::string::npos);
}

// The closed-form aperture efficiency of a cos^q field (none behind the
// feed) at the half-angle 90 degrees: 2 (2q + 1) (integral of u^q/(1+u)
// over 0..1)^2, by Simpson's rule here.
double cosq_aperture(double q)
{
    // Simpson's rule needs an even number of intervals; the weights are 1, 4, 2, ..., 4, 1 and the
    // step is 1 / n. For q = 3 the integral is 5/6 - ln 2 = 0.1402, which gives 14 * 0.1402^2 =
    // 0.275.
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
    auto rows = csv_rows(r.out);
    // The header, the 25 points of the grid and one more row for the optimum the search found.
    ASSERT_EQ(rows.size(), 27u) << r.out;
    const std::vector<std::string>& head = rows[0];
    std::size_t aperture = std::find(head.begin(), head.end(), "aperture") - head.begin();
    ASSERT_LT(aperture, head.size());
    // The grid's rows: the closed form at q = 3 + 25 ((p - 1.7)^2 + (r + 0.6)^2).
    for (std::size_t i = 1; i <= 25; ++i) {
        // At p = 2, r = -1, the best point of the grid, q is 3 + 25 (0.09 + 0.16) = 9.25. The
        // optimum at q = 3 lies between the grid's points, so the search has to move away from all
        // of them.
        double p = std::stod(rows[i][0]), q = 3 + 25 * (std::pow(p - 1.7, 2) + std::pow(std::stod(rows[i][1]) + 0.6, 2));
        EXPECT_NEAR(std::stod(rows[i][aperture]), cosq_aperture(q), 5e-5) << p;
    }
    const std::vector<std::string>& opt = rows[26];
    EXPECT_EQ(opt.back().rfind("optimum after ", 0), 0u) << opt.back();
    EXPECT_NE(opt.back().find(" engine runs: converged"), std::string::npos) << opt.back();
    // 14 is the length of "optimum after ", and stoi stops at the blank behind the number.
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
    ASSERT_EQ(best.size(), 4u);
    EXPECT_EQ(best[0] + "|" + best[1] + "|" + best[3], "CM cosq|CE|EN");
    const std::vector<std::string> card = split(best[2], ' ');
    ASSERT_EQ(card.size(), 4u) << best[2];
    EXPECT_EQ(card[0] + " " + card[1], "GW 0");
    // Half a unit of the third decimal: the deck holds the value in full, the row holds it
    // rounded.
    EXPECT_NEAR(std::stod(card[2]), std::stod(opt[0]), 0.0005);
    EXPECT_NEAR(std::stod(card[3]), std::stod(opt[1]), 0.0005);

    // --max-runs bounds the search.
    r = sweep({data_path("sweep/cosq.nec"), "--vary", "p=0:4:1", "--vary", "r=-2:2:1",
               "--engine", data_path("sweep/cosq-engine"), "--fd", "0.25", "--optimise",
               "--max-runs", "3", "--format", "csv", "--quiet"},
              d);
    ASSERT_EQ(r.status, 0) << r.err;
    rows = csv_rows(r.out);
    // The limit counts the runs of the search and not the 25 of the grid before it. Stopping there
    // is no failure, and the status says that the search did not converge.
    EXPECT_EQ(rows.back().back(), "optimum after 3 engine runs: stopped at --max-runs 3 (not converged)");
}

// The README's design loop prints what the README shows: every line of
// its blocks but the elisions, in order.
TEST(FeedsweepRun, TheReadmesDesignLoopIsWhatItPrints)
{
    sweep_dir d;
    const std::string root = std::string(EXAMPLES_DIR) + "/..";
    std::vector<std::string> readme = split(read_file(root + "/README.md"), '\n');
    const std::string model = root + "/examples/nec2/dipole-disc-sweep.nec";
    // A block is found by the line that starts it, and the arguments here have to be kept equal to
    // the command the README shows: the test does not read them from there. The last command goes
    // on over a further line.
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
        // Steps over command lines that end in a backslash, so that the loop below begins at the
        // first line of output.
        while (at < readme.size() && !readme[at].empty() && readme[at].back() == '\\')
            ++at;
        run_result r = sweep(b.args, d);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> printed = split(r.out, '\n');
        std::size_t next = 0;
        int shown = 0;
        // The block's output is the run of lines indented by four blanks.
        for (++at; at < readme.size() && readme[at].rfind("    ", 0) == 0; ++at) {
            const std::string line = readme[at].substr(4);
            if (line == "...")
                continue;
            // The search moves only forward through the printed lines, which enforces their order;
            // lines printed but not shown in the README are passed over.
            while (next < printed.size() && printed[next] != line)
                ++next;
            EXPECT_LT(next, printed.size()) << "not printed in order: " << line << "\n" << r.out;
            ++shown;
        }
        // A block without any output line would otherwise pass without a comparison.
        EXPECT_GT(shown, 0);
    }
    // Written by the second block's --write-best, so this has to come after the loop. The optimum
    // is expected in the deck at full precision.
    EXPECT_NE(read_file(d.path("best.nec")).find("GW 1 1 0 0 -31.594628279375755 27.84726615058685 0 -31.594628279375755 0.5"),
              std::string::npos) << read_file(d.path("best.nec"));
}

}  // namespace

#endif

// A length without a unit beside a physical --dish gets feedeff's note
// once, before the rows; with units there is none.
TEST(FeedsweepRun, BareLengthBesideAPhysicalDishIsNoted)
{
    sweep_dir d;
    // The two runs differ in the unit of --focal alone, so the note can come from nothing else.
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

namespace {

// The spacing deck swept over three frequencies, both cuts in one RP card.
std::string three_frequency_deck(const sweep_dir& d)
{
    std::string deck = read_file(data_path("sweep/dipole-disc-spacing.nec"));
    std::string out;
    for (const std::string& line : lines_of(deck)) {
        // The new card asks for 1280, 1290 and 1300 MHz. The order of the tests matters: the RP
        // card of the phi = 0 cut is caught first and replaced by one for both cuts, and any other
        // RP card is then dropped.
        if (line.rfind("FR ", 0) == 0)
            out += "FR 0 3 0 0 1280 10\n";
        else if (line.rfind("RP 0 181 1 1000 0 0 1 0", 0) == 0)
            out += "RP 0 181 2 1000 0 0 1 90\n";
        else if (line.rfind("RP ", 0) != 0)
            out += line + "\n";
    }
    write_file(d.dir + "/three.nec", out);
    // The bare name is enough, as the sweep runs in the folder the deck was written to.
    return "three.nec";
}

}  // namespace

// A deck of several frequencies without --freq or --band says which one
// the rows are at, and each row says it.
TEST(FeedsweepRun, SeveralFrequenciesNameTheOneAnalysed)
{
    sweep_dir d;
    const std::string deck = three_frequency_deck(d);
    struct run_case {
        std::vector<std::string> more;
        std::string note;
        std::string mhz;
    };
    // With --freq the choice is the user's and no note is due. 1290 is the second of the three, so
    // taking the first regardless would fail.
    const run_case cases[] = {
        {{}, "feedsweep: note: three.nec runs 3 frequencies; each point is analysed at the first, "
             "1280 MHz (--freq MHZ picks another, --band takes them all)\n",
         "1280"},
        {{"--freq", "1290"}, "", "1290"},
    };
    for (const run_case& c : cases) {
        std::vector<std::string> args = {deck, "--vary", "spacing=58", "--format", "csv",
                                         "--quiet"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        run_result r = sweep(args, d);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, c.note);
        std::vector<std::vector<std::string>> rows = csv_rows(r.out);
        ASSERT_EQ(rows.size(), 2u) << r.out;
        // The column is found by its name. A missing one gives the header's size, which the check
        // below stops before it is used as an index.
        const std::size_t col = static_cast<std::size_t>(
            std::find(rows[0].begin(), rows[0].end(), "frequency_mhz") - rows[0].begin());
        ASSERT_LT(col, rows[0].size());
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_EQ(as_number(rows[i][col]), c.mhz) << r.out;
    }
}
