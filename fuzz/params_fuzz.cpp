// Fuzzes the parameter file: the advice on its labels and the reader, which
// either returns valid parameters or stops the run with its message.
#include <cmath>

#include "common/fatal.h"
#include "common/notes.h"
#include "fuzz_support.h"
#include "run/params.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pgfuzz::silence_stdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pgfuzz::write_file("f_params", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string prefix = pgfuzz::scratch() + "/f";
  pg::Notes notes(stdout);
  pg::advise_params(prefix, notes);
  try {
    const pg::Params params = pg::read_params(prefix, &notes);
    // What returns is valid.
    if (params.species_count != 1 && params.species_count != 2) std::abort();
    if (!(params.beta >= 0.8 && params.beta <= 1.0)) std::abort();
    if (!(params.evalue_threshold > 0.0) || std::isnan(params.evalue_threshold)) std::abort();
  } catch (const pg::RunStopped&) {
  }
  return 0;
}
