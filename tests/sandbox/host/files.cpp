/*
 * Reads a whole host file into memory in binary form.
 */
#include "sandbox/host/files.h"

#include <algorithm>
#include <fstream>

#include "sandbox/pool.h"

namespace sandbox {

Bytes ReadHostFile(const std::string& path) {
  const HostMemory host;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  // Opened at its end, the file tells its size; a failed open gives -1, hence no bytes.
  Bytes bytes(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)));
  file.seekg(0).read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace sandbox
