// The desktop network client's reader of a server's answer: any bytes as
// what came back over the socket. An answer it accepts has a real status
// and a body within the limit; one it refuses says why and has no body.
#include "platform/sdl/desktop_network.h"
#include "tests/fuzz/fuzz_support.h"

using namespace tinto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kLimit = 512;
  const HttpResponse answer = ReadHttpAnswer(fuzz::Text(data, size), kLimit);
  fuzz::Require(answer.body.size() <= kLimit, "a body past the limit");
  if (answer.status == 0) {
    fuzz::Require(!answer.error.empty(), "a refused answer does not say why");
    fuzz::Require(answer.body.empty(), "a refused answer has a body");
  } else {
    fuzz::Require(answer.status >= 100 && answer.status <= 999, "a status that is no HTTP status");
  }
  return 0;
}
