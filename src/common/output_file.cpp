#include "common/output_file.h"

#include "common/fatal.h"
#include "common/limits.h"

namespace pg {

OutputFile::OutputFile(std::string name) : name_(std::move(name)), file_(std::fopen(name_.c_str(), "w")) {
  if (file_ == nullptr) fatal_error(kExitFile, "Can't open file: %s\n", name_.c_str());
}

OutputFile::~OutputFile() {
  if (file_ != nullptr) std::fclose(file_);
}

void OutputFile::close() {
  const bool failed = std::ferror(file_) != 0;
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed || failed) fatal_error(kExitFile, "Can't write file: %s\n", name_.c_str());
}

}  // namespace pg
