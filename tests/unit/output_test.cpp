// The run's output layer on hand-made results, and the listing step whose
// result it prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/limits.h"
#include "fixtures.h"
#include "output/run_output.h"
#include "search/results.h"

namespace {

// Runs print on an output layer whose lines and notes go to two memory
// streams; returns both.
struct Printed {
  std::string out;
  std::string notes;
};

Printed print_both(const std::function<void(pg::RunOutput&)>& print) {
  char* out_text = nullptr;
  char* notes_text = nullptr;
  std::size_t out_size = 0;
  std::size_t notes_size = 0;
  std::FILE* out = ::open_memstream(&out_text, &out_size);
  std::FILE* notes = ::open_memstream(&notes_text, &notes_size);
  {
    pg::RunOutput output(out, notes);
    print(output);
  }
  std::fclose(out);
  std::fclose(notes);
  Printed printed{std::string(out_text, out_size), std::string(notes_text, notes_size)};
  std::free(out_text);
  std::free(notes_text);
  return printed;
}

TEST(RunOutput, TheReadingIsPrintedAgainWithItsSkippedLinesButNotItsNotes) {
  const Printed printed = print_both([](pg::RunOutput& output) {
    output.status("Reading data");
    output.begin_reading();
    output.skipped_line("homologs", "a b");
    output.homolog_pairs(3);
    output.species_read(0, pg::SpeciesReading{2, 4, 0.75});
    // unlisted_interaction_probability of 0 is no probability: a note, on the notes stream only.
    output.estimates(0, pg::SpeciesEstimates{0.5, 0.25, 0.0}, true);
    output.vertices(3);
    output.end_reading();
    output.status("Building graph for random runs");
    output.repeat_reading();
  });
  const std::string reading =
      "WARNING: SKIPPING illegal homologs line: a b\n"
      "Uniq homologs pairs = 3\n"
      "2 interactions for species 0 on 4 genes\n"
      "0: p_t=0.5, p_o=0.25, p_te=0\n"
      "Final number of (possibly isolated) vertices is 3. MAX_VER=200000\n";
  EXPECT_EQ(printed.out,
            "STATUS: Reading data\n" + reading + "STATUS: Building graph for random runs\n" + reading);
  EXPECT_EQ(printed.notes,
            "NOTE: species 0: the estimated probabilities p_t=0.5, p_o=0.25, p_te=0 are not all between 0 and 1 "
            "(too few interactions or proteins for an estimate): the scores of this run mean little\n");
}

TEST(RunOutput, FilterCountsStopMessagesAndSearchEvents) {
  pg::FilterCounts one;
  one.before = 7;
  one.significant = 1;  // nothing to compare: no filtered line
  pg::FilterCounts many = one;
  many.significant = 5;
  many.filtered = 2;
  const Printed printed = print_both([&](pg::RunOutput& output) {
    output.filter_counts(one);
    output.filter_counts(many);
    output.search_progress(true, 45);
    output.search_limit_reached();
    output.search_finished();
    output.stopped(pg::RunStopped{246, "\n--\nERROR: sgenes full", "sgenes full", ""});
  });
  EXPECT_EQ(printed.out,
            "before filtering 7 sols\nfound 1 significant networks\n"
            "before filtering 7 sols\nfound 5 significant networks\nfound 2 filtered networks\n"
            "SIMULATION: 45% completed\n"
            "DBG MODE: reached a limit on a solutions number, stopping\n"
            "============================\n"
            "\n--\nERROR: sgenes full");
  EXPECT_EQ(printed.notes, "pairgrove: sgenes full\n");
}

// The line of a stop on standard error: the message as one line, its
// error prefix and line ends left out, then the reason when there is one.
TEST(RunOutput, StopLineOnStandardError) {
  struct Case {
    pg::RunStopped stop;
    std::string line;
  };
  const Case cases[] = {
      {{255, "\n--\nERROR: Error opening param file: x_params", "Error opening param file: x_params",
        "No such file or directory"},
       "pairgrove: Error opening param file: x_params: No such file or directory\n"},
      {{253, "\n--\nERROR: Can't write file: o-graph.sif\n", "Can't write file: o-graph.sif\n",
        "No space left on device"},
       "pairgrove: Can't write file: o-graph.sif: No space left on device\n"},
      {{255, "\n--\nERROR: Illegal Beta value: 2.000000, can be [0.8..1.0]\n",
        "Illegal Beta value: 2.000000, can be [0.8..1.0]\n", ""},
       "pairgrove: Illegal Beta value: 2.000000, can be [0.8..1.0]\n"},
      // a message of several lines, blank ones and trailing spaces among them
      {{255, "", "The size is 0.\nMost probably a problem.\n\nPlease check the files \nnames.", ""},
       "pairgrove: The size is 0. Most probably a problem. Please check the files names.\n"},
      // a stop without the error prefix
      {{246, "Error!!!\n1,2 3,4\n", "Error!!!\n1,2 3,4\n", ""}, "pairgrove: Error!!! 1,2 3,4\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pg::stop_line(c.stop), c.line);
    const Printed printed = print_both([&](pg::RunOutput& output) { output.stopped(c.stop); });
    EXPECT_EQ(printed.out, c.stop.message);
    EXPECT_EQ(printed.notes, c.line);
  }
}

pg::SolutionRecord record(std::vector<int> members) {
  pg::SolutionRecord r{};
  r.fill(-3);
  std::copy(members.begin(), members.end(), r.begin());
  r[pg::kCountSlot] = static_cast<int>(members.size());
  return r;
}

TEST(Listing, MembershipsByRankAndTheComplexThatOverfillsAVertex) {
  pg::SolutionStore store;
  store.append(record({0, 1, 2, 3}), 5.0);
  store.append(record({2, 3, 4, 5}), 9.0);
  store.append(record({1, 2, 4, 5}), 9.0);  // a tie: store order
  const std::vector<int> ranked = pg::rank_complexes(store);
  ASSERT_EQ(ranked, (std::vector<int>{1, 2, 0}));
  const pg::Memberships found = pg::complex_memberships(6, store, ranked);
  EXPECT_FALSE(found.overfull);
  EXPECT_EQ(found.listed, 3);
  EXPECT_EQ(found.of_vertex[0], (std::vector<int>{3}));
  EXPECT_EQ(found.of_vertex[2], (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(found.of_vertex[5], (std::vector<int>{1, 2}));
  EXPECT_EQ(pgtest::printed([&](pg::RunOutput& output) { output.complex_scores(store, ranked, found.listed); }),
            "Complex 1 score: 9.000000\nComplex 2 score: 9.000000\nComplex 3 score: 5.000000\n");

  // Vertex 7 in one complex more than a vertex may be listed in: the listing
  // stops at that complex, which is counted (its score line comes before the
  // stop).
  pg::SolutionStore crowded;
  for (int k = 0; k <= pg::kMaxComplexesPerVertex; ++k) crowded.append(record({7, 8, 9, 10 + k}), 100.0 - k * 1e-3);
  crowded.append(record({1, 2, 3, 4}), 1.0);
  const std::vector<int> order = pg::rank_complexes(crowded);
  const pg::Memberships stopped = pg::complex_memberships(20000, crowded, order);
  EXPECT_TRUE(stopped.overfull);
  EXPECT_EQ(stopped.listed, pg::kMaxComplexesPerVertex + 1);
  EXPECT_EQ(stopped.of_vertex[7].size(), static_cast<std::size_t>(pg::kMaxComplexesPerVertex));
  EXPECT_TRUE(stopped.of_vertex[1].empty());
}

}  // namespace
