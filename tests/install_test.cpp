/*
 * Checks what the build and its install step deliver: man pages that groff formats without a
 * complaint, and an installed tree whose commands, pages and examples work from where they land.
 * The page and command lists come in as macros of blank-separated names, which words() splits for
 * the loops. Programs run in scratch folders; one of these, run_dir, serves two steps in a row,
 * because the conversion to PNG and PDF reads the report.eps that the installed talveros has just
 * written there.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/version.h"
#include "run_program.h"

namespace {

// Runs of blanks and blanks at the ends give no empty words. An empty text gives an empty list, so
// a loop over it does nothing.
std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> list;
    for (std::string w; in >> w;)
        list.push_back(w);
    return list;
}

// A missing path gives false. stat follows symbolic links, so a link to a program counts, and only
// the owner's execute bit is looked at.
bool is_executable(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR);
}

std::string gunzip(const std::string& path)
{
    // With -c the text goes to standard output and the installed .gz stays as it is.
    run_result r = run_program("/bin/gzip", {"-dc", path}, "", make_scratch_dir());
    EXPECT_EQ(r.status, 0) << path << ": " << r.err;
    return r.out;
}

TEST(ManPages, GroffWarnsOfNothing)
{
    for (const std::string& page : words(MAN_PAGES)) {
        const std::string path = std::string(BUILD_DIR) + "/man/" + page + ".1";
        // -z drops the formatted page and -ww turns on every warning, so whatever groff has to say
        // arrives in r.err.
        run_result r = run_program("/usr/bin/groff", {"-man", "-ww", "-z", path}, "", make_scratch_dir());
        EXPECT_EQ(r.status, 0) << page;
        EXPECT_EQ(r.err, "") << page;
        const std::string text = read_file(path);
        // The closing quote is part of the search: with version 1.2, a page naming 1.20 does not
        // match.
        EXPECT_NE(text.find(std::string("\"talveros ") + talveros_version + "\""), std::string::npos)
            << page << ": the .TH line names the version";
        EXPECT_EQ(text.find('@'), std::string::npos) << page << ": a placeholder is left";
    }
}

// The pages of the source tree read right as they stand (man -l): no
// placeholder and no version, which the build's pages carry.
TEST(ManPages, SourcePagesNameNoVersion)
{
    for (const std::string& page : words(MAN_PAGES)) {
        const std::string path = std::string(EXAMPLES_DIR) + "/../man/" + page + ".1";
        const std::string text = read_file(path);
        EXPECT_EQ(text.find('@'), std::string::npos) << page;
        EXPECT_NE(text.find(" \"talveros\" \"User Commands\"\n"), std::string::npos) << page;
        // No -z here: the formatted text itself is searched for '@' below.
        run_result r =
            run_program("/usr/bin/groff", {"-man", "-Tutf8", "-ww", path}, "", make_scratch_dir());
        EXPECT_EQ(r.status, 0) << page;
        EXPECT_EQ(r.err, "") << page;
        EXPECT_EQ(r.out.find('@'), std::string::npos) << page;
    }
}

// The installed tree: every command with its page, the helper under its
// own name, and the README and examples, which run as installed.
TEST(Install, InstalledCommandsRunOnTheInstalledExamples)
{
    const std::string prefix = make_scratch_dir() + "/prefix";
    run_result inst = run_program(CMAKE_BIN, {"--install", BUILD_DIR, "--prefix", prefix}, "",
                                  make_scratch_dir());
    // Everything after this reads the installed tree, so a failed install ends the test.
    ASSERT_EQ(inst.status, 0) << inst.out << inst.err;

    // One version number for all.
    for (const std::string& command : words(INSTALLED_COMMANDS)) {
        ASSERT_TRUE(is_executable(prefix + "/bin/" + command)) << command;
        run_result v = run_program(prefix + "/bin/" + command, {"--version"}, "", make_scratch_dir());
        EXPECT_EQ(v.status, 0) << command;
        EXPECT_EQ(v.out, command + " " + talveros_version + "\n");
    }
    for (const std::string& page : words(MAN_PAGES))
        EXPECT_EQ(gunzip(prefix + "/share/man/man1/" + page + ".1.gz"),
                  read_file(std::string(BUILD_DIR) + "/man/" + page + ".1"))
            << page;

    const std::string doc = prefix + "/share/doc/talveros";
    EXPECT_EQ(read_file(doc + "/README.md"), read_file(std::string(EXAMPLES_DIR) + "/../README.md"));
    for (const char* name : {"feed-E.txt", "feed-H.txt", "answers.txt", "nec2/dipole-disc.nec",
                             "nec2/dipole-reflector.nec"})
        EXPECT_EQ(read_file(doc + "/examples/" + name),
                  read_file(std::string(EXAMPLES_DIR) + "/" + name))
            << name;

    // The installed talveros on the installed files says what the built one says.
    const std::string answers = read_file(doc + "/examples/answers.txt");
    const std::string run_dir = make_scratch_dir();
    run_result installed = run_program(prefix + "/bin/talveros",
                                       {doc + "/examples/feed-E.txt", doc + "/examples/feed-H.txt",
                                        "report.eps"},
                                       answers, run_dir);
    // A folder of its own keeps this report.eps from replacing the one in run_dir. The input paths
    // are the same, so messages that name them can match.
    run_result built = run_talveros({doc + "/examples/feed-E.txt", doc + "/examples/feed-H.txt",
                                     "report.eps"},
                                    answers, make_scratch_dir());
    EXPECT_EQ(installed.status, 0) << installed.err;
    EXPECT_EQ(installed.out, built.out);
    EXPECT_EQ(installed.err, built.err);

    const std::string eps2png = prefix + "/bin/talveros-eps2png";
    ASSERT_TRUE(is_executable(eps2png));
    run_result png = run_program(eps2png, {"report.eps"}, "", run_dir);
    EXPECT_EQ(png.status, 0) << png.err;
    EXPECT_EQ(png.out, "report.png\nreport.pdf\n");
    // The eight bytes of the PNG signature; a shorter or empty file compares unequal.
    EXPECT_EQ(read_file(run_dir + "/report.png").compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    EXPECT_EQ(read_file(run_dir + "/report.pdf").compare(0, 5, "%PDF-"), 0);
}

}  // namespace
