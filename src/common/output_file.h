// An output file of the run: opened, or the run stops with "Can't open file";
// closed with every write checked, or the run stops with "Can't write file".
#pragma once

#include <cstdio>
#include <string>

namespace pg {

class OutputFile {
 public:
  explicit OutputFile(std::string name);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::FILE* get() const { return file_; }
  const std::string& name() const { return name_; }
  // Closes the file; a write or the close that failed stops the run.
  void close();

 private:
  std::string name_;
  std::FILE* file_;
};

}  // namespace pg
