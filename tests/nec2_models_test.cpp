// nec2cuts and feedeff on variants of the bundled dipole-disc model run
// through nec2c: cuts finer than talveros takes, an input deck in place of
// the output, and a frequency sweep whose second RP card is not run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dipole_disc.h"
#include "run_program.h"

namespace {

const std::string deck_path = std::string(EXAMPLES_DIR) + "/nec2/dipole-disc.nec";

// The bundled deck with one card line replaced, run through nec2c into
// model.out of a fresh folder.
std::string model_with(const std::string& card, const std::string& replacement)
{
    std::string deck = read_file(deck_path);
    std::string::size_type at = deck.find(card + "\n");
    EXPECT_NE(at, std::string::npos) << card;
    deck.replace(at, card.size(), replacement);
    std::string dir = make_scratch_dir();
    write_file(dir + "/model.nec", deck);
    run_result r = run_program(program_on_path("nec2c"), {"-i", "model.nec", "-o", "model.out"},
                               "", dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return dir;
}

const std::string phi0_card = "RP 0 181 1 1000 0 0 1 0";

TEST(Nec2Models, FineCutsWholeDegreesForTalverosAndEveryAngleForFeedeff)
{
    // The coarse model's files, under the same NEC-2 file name.
    std::string coarse = dipole_disc_dir();
    write_file(coarse + "/model.out", read_file(coarse + "/dd.out"));
    ASSERT_EQ(run_program(NEC2CUTS_BIN, {"model.out", "E.txt", "H.txt"}, "", coarse).status, 0);

    std::string fine = model_with(phi0_card, "RP 0 361 1 1000 0 0 0.5 0");
    run_result cut = run_program(NEC2CUTS_BIN, {"model.out", "E.txt", "H.txt"}, "", fine);
    EXPECT_EQ(cut.status, 0);
    EXPECT_EQ(cut.err, "nec2cuts: model.out: the phi = 0 cut at 1296 MHz has 361 angles; "
                       "talveros reads at most 181, so its file holds the whole degrees 0 to "
                       "180\n"
                       "nec2cuts: --pol auto: x, the strongest co-polar field on the axis\n");
    EXPECT_EQ(read_file(fine + "/E.txt"), read_file(coarse + "/E.txt"));
    EXPECT_EQ(read_file(fine + "/H.txt"), read_file(coarse + "/H.txt"));

    // feedeff takes the half degrees too, so its numbers move a little.
    run_result fine_csv = run_program(FEEDEFF_BIN, {"--nec2", "model.out", "--format", "csv"},
                                      "", fine);
    run_result coarse_csv = run_program(FEEDEFF_BIN, {"--nec2", "model.out", "--format", "csv"},
                                        "", coarse);
    EXPECT_EQ(fine_csv.status, 0) << fine_csv.err;
    EXPECT_EQ(fine_csv.err, "");
    EXPECT_NE(fine_csv.out, coarse_csv.out);
    EXPECT_EQ(fine_csv.out.substr(0, 40), coarse_csv.out.substr(0, 40));

    // 0.3-degree steps miss whole degrees: nec2cuts refuses, feedeff reads them.
    std::string odd = model_with(phi0_card, "RP 0 601 1 1000 0 0 0.3 0");
    cut = run_program(NEC2CUTS_BIN, {"model.out", "E.txt", "H.txt"}, "", odd);
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "nec2cuts: model.out: the phi = 0 cut at 1296 MHz has 601 angles, and "
                       "talveros reads at most 181 per file: the whole degrees 0 to 180, which "
                       "the cut does not all hold; give the RP card 181 angles, 0 to 180 in "
                       "1-degree steps (feedeff --nec2 reads the cut as it is)\n");
    EXPECT_EQ(names_in(odd).size(), 2u) << "no file written";
    run_result odd_table = run_program(FEEDEFF_BIN, {"--nec2", "model.out"}, "", odd);
    EXPECT_EQ(odd_table.status, 0) << odd_table.err;
}

TEST(Nec2Models, InputDeckAndSkippedRpCardsAreNamed)
{
    const std::string deck_message =
        ": this is a NEC-2 input deck, not its output; run it through a NEC-2 engine such as "
        "nec2c first (nec2c -i model.nec -o model.out)\n";
    std::string sweep = model_with("FR 0 1 0 0 1296 0", "FR 0 3 0 0 1280 10");
    const std::string sweep_message =
        "model.out: no phi = 90 cut at 1280 MHz for the H-plane (--pol x): the model sweeps the "
        "frequency, and a NEC-2 engine runs only the first RP card at every frequency; combine "
        "the cuts in one card, e.g. RP 0 181 2 1000 0 0 1 90\n";
    struct Case {
        std::vector<std::string> nec2cuts_args;
        std::vector<std::string> feedeff_args;
        std::string message;  // after "PROGRAM: "
    };
    const Case cases[] = {
        {{deck_path, "E.txt", "H.txt"}, {"--nec2", deck_path}, deck_path + deck_message},
        {{"model.nec", "E.txt", "H.txt"}, {"--nec2", "model.nec"}, "model.nec" + deck_message},
        {{"model.out", "E.txt", "H.txt"}, {"--nec2", "model.out"}, sweep_message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        run_result cut = run_program(NEC2CUTS_BIN, c.nec2cuts_args, "", sweep);
        EXPECT_EQ(cut.status, 1);
        EXPECT_EQ(cut.err, "nec2cuts: " + c.message);
        run_result eff = run_program(FEEDEFF_BIN, c.feedeff_args, "", sweep);
        EXPECT_EQ(eff.status, 1);
        EXPECT_EQ(eff.err, "feedeff: " + c.message);
    }
    // A deck given as a field file, without --nec2, alone and to --band.
    for (const std::string& deck : {deck_path, std::string("model.nec")})
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{deck},
              std::vector<std::string>{"--band", "--dish", "3m", "--fd", "0.4", deck}}) {
            SCOPED_TRACE(args.size());
            run_result eff = run_program(FEEDEFF_BIN, args, "", sweep);
            EXPECT_EQ(eff.status, 1);
            EXPECT_EQ(eff.err, "feedeff: " + deck + deck_message);
        }
    // The last frequency runs both cards.
    run_result last = run_program(NEC2CUTS_BIN, {"--freq", "1300", "model.out", "E.txt", "H.txt"},
                                  "", sweep);
    EXPECT_EQ(last.status, 0) << last.err;
}

}  // namespace
