// What the readers fill: the name tables, the vertex table and the networks.
#pragma once

#include "common/networks.h"
#include "common/vertices.h"

namespace pg {

struct InputData {
  NameTables names;
  HomologTables hom;
  NetworkTables net;
};

// The input tables as the phases after the reading see them, with the
// species count.
struct InputView {
  int species_count;
  const NameTables& names;
  const HomologTables& hom;
  const NetworkTables& net;
};

}  // namespace pg
