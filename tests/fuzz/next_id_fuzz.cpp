// The created pictures' number file: any bytes as next_id.txt. The number
// the next picture takes is always a positive one whose file does not exist,
// and a number the reader accepts reads the same once written back.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "create/create_picture_controller.h"
#include "platform/store/files.h"
#include "tests/fuzz/fuzz_support.h"

using namespace tinto;

namespace {
std::filesystem::path folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  folder = std::filesystem::temp_directory_path() / ("tinto_fuzz_next_id_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // A picture under the largest number: a stored number there must not be
  // handed out again.
  WriteFileAtomic(folder / "custom_2147483647.csv", "taken");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  if (const auto number = CreatePictureController::ParseStoredNumber(text)) {
    fuzz::Require(*number >= 1, "a stored number below one");
    fuzz::Require(CreatePictureController::ParseStoredNumber(std::to_string(*number)) == number,
                  "a number reads differently once written");
  }
  WriteFileAtomic(folder / CreatePictureController::IdFileName, text);
  const int next = CreatePictureController::NextPictureNumber(folder);
  fuzz::Require(next >= 1, "the next picture number is below one");
  fuzz::Require(!PathExists(folder / ("custom_" + std::to_string(next) + ".csv")),
                "the next picture number is taken");
  return 0;
}
