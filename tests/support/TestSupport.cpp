#include "support/TestSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pm::test {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << bytes;
}

std::string FixturePath(const std::string& relative) {
  return std::string(PELMORA_FIXTURES_DIR) + "/" + relative;
}

}  // namespace pm::test
