#include "convert/files/posix/transit_name.h"

#include <cstdint>

#include "convert/files/file_names.h"
#include "convert/files/hidden_names.h"

namespace kirlat::posix {

// The same for every conversion of the document, and only one at a time may convert it, so it is
// this run's own while the document is locked, and a run killed in that moment leaves it where the
// next conversion of the document finds it. Of a 64-bit hash of the file's name (FNV-1a), so that
// names of any length give a name of the hidden names' form.
std::string TransitName(const std::string& folder, std::string_view document) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const char c : document.substr(FolderPart(document).size()))
    hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  return HiddenNameOf(folder, hash);
}

}  // namespace kirlat::posix
