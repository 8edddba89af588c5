// The catalog list: any bytes as catalog.txt beside a folder of three
// picture files. Every category it yields holds as many paths as texts.
#include "tests/fuzz/fuzz_support.h"
#include "model/catalog.h"

using namespace tinto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Catalog catalog =
      ParseCatalog(fuzz::Text(data, size), TINTO_SOURCE_DIR "/tests/model/fixtures/catalog");
  fuzz::Require(catalog.categories.size() == catalog.filePaths.size(), "paths and categories differ");
  for (size_t k = 0; k < catalog.categories.size(); ++k) {
    fuzz::Require(catalog.categories[k].pictureFiles.size() == catalog.filePaths[k].size(),
                  "a category's paths and texts differ");
  }
  return 0;
}
