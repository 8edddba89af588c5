// The command line: any bytes as words split at NUL bytes, read as the
// game's options and as the convert command's. The convert command is given
// a decoder that refuses every image, so a fuzzed line reaches every check
// before the decoding and never writes a file.
#include <sstream>

#include "create/convert_command.h"
#include "tests/fuzz/fuzz_support.h"
#include "platform/sdl/sdl_app.h"

using namespace tinto;

namespace {

class RefusingCodec final : public ImageCodec {
 public:
  ImageDecodeResult DecodeFile(const std::string&, const ImageLimits&) override { return Refused(); }
  ImageDecodeResult DecodeMemory(const void*, size_t, const ImageLimits&) override { return Refused(); }
  ImageEncodeResult EncodePngFile(const Texture&, const std::string&) override {
    return {ImageError::WriteFailed, "not in a fuzz run"};
  }
  ImageEncodeResult EncodePng(const Texture&, std::vector<uint8_t>&) override {
    return {ImageError::WriteFailed, "not in a fuzz run"};
  }

 private:
  static ImageDecodeResult Refused() { return {nullptr, ImageError::FileMissing, "not in a fuzz run"}; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::string_view text = fuzz::Text(data, size);
  while (!text.empty() && words.size() < 64) {
    const size_t end = text.find('\0');
    words.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  AppOptions options;
  std::string error;
  if (ParseAppOptions(words, options, error)) {
    fuzz::Require(options.width > 0 && options.height > 0, "a window without pixels");
    fuzz::Require(options.width <= kMaxOutputSide && options.height <= kMaxOutputSide, "a side past the limit");
    fuzz::Require(int64_t(options.width) * options.height <= kMaxOutputPixels, "more pixels than the limit");
    fuzz::Require(options.frames >= 0, "a negative frame count");
  } else {
    fuzz::Require(!error.empty(), "a refused command line does not say why");
  }
  RefusingCodec codec;
  std::ostringstream out, err;
  const int status = RunConvertCommand(words, codec, out, err);
  fuzz::Require(status >= 0 && status <= 2, "convert exits with an unknown status");
  fuzz::Require(status == 0 || !err.str().empty(), "convert fails without a word");
  return 0;
}
