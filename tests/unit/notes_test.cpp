// Unit tests of the advisory sink and of the line checks behind the notes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/notes.h"
#include "input/input_notes.h"

namespace {

// Runs body with a Notes writing into memory; returns what it wrote.
template <typename Body>
std::string captured(int cap, Body body) {
  char* buffer = nullptr;
  std::size_t size = 0;
  // The stream sets buffer and size only on a flush or close, so both are read after fclose; the
  // caller then owns the memory and must free it.
  std::FILE* out = open_memstream(&buffer, &size);
  {
    // The inner scope destroys the sink while its stream is still open.
    pg::Notes notes(out, cap);
    body(notes);
  }
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// The cap of 2 holds for each kind separately: both bar notes appear although the confidence notes
// have already used up theirs, and exactly 2 notes bring no count line.
TEST(NotesSink, CapPerKindAndFileCountLineWhenPastTheCap) {
  const std::string text = captured(2, [](pg::Notes& notes) {
    notes.begin_file("a");
    for (int k = 1; k <= 3; ++k) notes.note(pg::NoteKind::kConfidenceRange, k, "c%d", k);
    notes.note(pg::NoteKind::kBarInName, 9, "bar");
    notes.note(pg::NoteKind::kBarInName, 10, "bar %s", "again");
    notes.begin_file("b");  // closes a
    // The counts start again with each file: carried over from a, this would be the fourth
    // confidence note and stay hidden.
    notes.note(pg::NoteKind::kConfidenceRange, 4, "c");
  });
  EXPECT_EQ(text,
            "NOTE: a:1: c1\n"
            "NOTE: a:2: c2\n"
            "NOTE: a:9: bar\n"
            "NOTE: a:10: bar again\n"
            "NOTE: a: 3 confidences outside [0, 1] in all, the first 2 shown above\n"
            "NOTE: b:4: c\n");
}

TEST(NotesSink, NothingWithoutNotes) {
  EXPECT_EQ(captured(3, [](pg::Notes& notes) {
              notes.begin_file("a");
              notes.end_file();
            }),
            "");
}

TEST(NotesLines, HeaderAndBlastLayouts) {
  struct Case {
    const char* line;
    bool header;
    bool blast12;
  };
  // A partly numeric third column such as 1e-5x still makes a header, while a row of twelve
  // columns with n/a as its eleventh passes neither check.
  const Case cases[] = {
      {"protein1 protein2 combined_score", true, false},
      {"ID_A\tID_B\tscore\textra", true, false},
      {"a b", false, false},
      {"a b c1 2", true, false},
      {"a b 1e-5x", true, false},
      {"a b 0.5e", true, false},
      {"a 2 c", false, false},
      {"uniprotkb:P12345\tuniprotkb:Q67890\tintact:EBI-1\tintact:EBI-2", false, false},
      {"sp|P1|A_YEAST sp|Q1|B_HUMAN evalue", false, false},
      {"a1\tb1\t84.5\t200\t31\t0\t1\t200\t1\t200\t1.2e-80\t350", false, true},
      {"a1 b1 84.5 200 31 0 1 200 1 200 1.2e-80 350 extra", false, false},
      {"a1 b1 84.5 200 31 0 1 200 1 200 n/a 350", false, false},
      {"a1 b1 pid 200 31 0 1 200 1 200 1e-5 350", true, false},
  };
  for (const Case& c : cases) {
    // Fresh for each line, so a value left by an earlier case cannot satisfy the check below.
    std::string evalue;
    EXPECT_EQ(pg::looks_like_header(c.line), c.header) << c.line;
    EXPECT_EQ(pg::looks_like_blast12(c.line, evalue), c.blast12) << c.line;
    // The eleventh column comes back as the text written in the line, not as a converted number.
    if (c.blast12) {
      EXPECT_EQ(evalue, "1.2e-80");
    }
  }
}

}  // namespace
