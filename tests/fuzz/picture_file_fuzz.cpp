// The picture file reader: any bytes as a picture file. A file that loads
// must be usable all the way to its saved record; one that does not must
// stay without a size.
#include "tests/fuzz/fuzz_support.h"
#include "model/picture_information.h"
#include "model/utilities.h"

using namespace tinto;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PictureInformation picture{std::string(fuzz::Text(data, size))};
  const std::string quickId = picture.Id();
  if (!picture.LoadPictureFile()) {
    fuzz::Require(picture.XCells() == 0 && picture.YCells() == 0, "a refused file keeps a size");
    fuzz::Require(picture.ColorNumbers().empty(), "a refused file keeps a grid");
    return 0;
  }
  fuzz::Require(picture.Id() == quickId, "the quick id differs from the parsed one");
  fuzz::Require(int(picture.Colors().size()) <= PictureInformation::kMaxColors, "palette over the cap");
  fuzz::Require(int(picture.ColorNumbers().size()) == picture.YCells(), "grid rows differ from the height");
  picture.Progress();
  fuzz::Require(picture.ColorsLeft().size() == picture.Colors().size(), "one counter per color");
  for (int c = 0; c < int(picture.Colors().size()); ++c) picture.ColorPercentage(c);
  picture.ProgressPercentage();
  picture.IsLevelComplete();
  fuzz::Require(Utilities::ConvertToJsonString(picture.GetSaveData(), false).has_value(),
                "a loaded picture has no saved record");
  return 0;
}
