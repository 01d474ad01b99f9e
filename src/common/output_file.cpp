#include "common/output_file.h"

#include "common/fatal.h"
#include "common/limits.h"

namespace pg {

OutputFile::OutputFile(std::string name) {
  if (file_.open(name)) fatal_error(kExitFile, "Can't open file: %s\n", name.c_str());
}

void OutputFile::close() {
  if (file_.close()) fatal_error(kExitFile, "Can't write file: %s\n", file_.name().c_str());
}

void OutputTransaction::commit() {
  if (const FileStatus bad = transaction_.commit()) fatal_error(kExitFile, "Can't write file: %s\n", bad->file.c_str());
}

}  // namespace pg
