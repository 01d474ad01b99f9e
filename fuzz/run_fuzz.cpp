// Fuzzes a whole debug run (-d) on tiny inputs: the input holds the
// parameter file, the homology file and the two interaction files in that
// order, separated by lines "%%".
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "run/driver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  pgfuzz::silence_stdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto files = pgfuzz::parts(data, size, 4);
  pgfuzz::write_file("f_params", files[0]);
  pgfuzz::write_file("f_blast", files[1]);
  pgfuzz::write_file("f0_int", files[2]);
  pgfuzz::write_file("f1_int", files[3]);
  const std::string in = pgfuzz::scratch() + "/f";
  const std::string out = pgfuzz::scratch() + "/o";
  std::vector<std::string> words = {"pairgrove", "-d", "-i", in, "-o", out};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int status = pg::run_main(static_cast<int>(words.size()), argv.data());
  if (status < 0 || status > 255) std::abort();
  return 0;
}
