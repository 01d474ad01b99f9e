// The membership file "<prefix>-network.prop": the line "network", then for
// every vertex in a reported complex "<vertex> = (<n>::<n>...)", the vertex
// named by its proteins joined by '|', its complexes' numbers ascending.
#pragma once

#include <string>

#include "common/input_data.h"
#include "output/output_file.h"
#include "search/results.h"

namespace pg {

class MembershipFile {
 public:
  // Opens the file and writes its first line (a failure stops the run,
  // status 253).
  explicit MembershipFile(const std::string& name);
  // Writes the vertices' lines, releasing the lists as it goes, and closes the
  // file (a failed write stops the run, status 253).
  void write_and_close(const InputView& in, Memberships& memberships);

 private:
  OutputFile file_;
};

}  // namespace pg
