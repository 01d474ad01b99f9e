// What a phase tells while it works, before it returns its results: the input
// lines it skips and the progress of a search pass. The run's output layer
// shows them at the moment they happen (output/run_output.h); a test or
// another program may record them or pass none (nullptr: nothing is told).
#pragma once

namespace pg {

class PhaseEvents {
 public:
  virtual ~PhaseEvents() = default;
  // A line of an input file that cannot be read and is skipped; `what` names
  // the file's kind ("homologs", "interactions"), `line` is its text without
  // the line end.
  virtual void skipped_line(const char* what, const char* line) = 0;
  // A search pass has reached the root of `percent` per cent of the vertices
  // (simulation: a pass over randomised data).
  virtual void search_progress(bool simulation, int percent) = 0;
  // A debug-mode pass stops: it holds more than the debug limit of complexes.
  virtual void search_limit_reached() = 0;
};

}  // namespace pg
