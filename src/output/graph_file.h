// The alignment graph file "<prefix>-graph.sif" (Cytoscape's SIF): a line per
// pair of vertices whose proteins the networks list as interacting in some
// species, "<u> <relations> <v>", the vertices named by their proteins joined
// by '|', the relation digit of each species between them (graph/
// alignment_graph.h PairCode; "1" with one species).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/input_data.h"
#include "graph/alignment_graph.h"
#include "output/output_file.h"

namespace pg {

class GraphFile : public GraphFileSink {
 public:
  // Opens the file (a failure stops the run, status 253).
  explicit GraphFile(const std::string& name) : file_(name) {}

  // Joins the names of every vertex once, for the lines that follow.
  void prepare(const InputView& in) override;
  void format_pair(const InputView& in, int u, int v, const int* relation_codes, std::string& text) const override;
  void write(const std::string& text) override;
  // Closes the file (a failed write stops the run, status 253).
  void close() { file_.close(); }

 private:
  OutputFile file_;
  std::string names_;                    // every vertex's name, one after the other
  std::vector<std::size_t> name_start_;  // per vertex, and the end
};

}  // namespace pg
