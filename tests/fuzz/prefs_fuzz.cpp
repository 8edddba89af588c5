// The preferences file: any bytes as prefs.txt. What the reader keeps must
// come back unchanged through the writer: written text read again skips
// nothing and writes the same text.
#include "tests/fuzz/fuzz_support.h"
#include "platform/store/prefs.h"

using namespace tinto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prefs first;
  first.Parse(fuzz::Text(data, size));
  const std::string written = first.Serialize();
  Prefs second;
  fuzz::Require(second.Parse(written) == 0, "the written file has lines the reader skips");
  fuzz::Require(second.size() == first.size(), "values lost on the way through the file");
  fuzz::Require(second.Serialize() == written, "a value changed on the way through the file");
  return 0;
}
