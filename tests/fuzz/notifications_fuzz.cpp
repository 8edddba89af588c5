// The reminder schedule: any bytes as notifications.txt. Every reminder kept
// is for a moment the game reckons with, and what the reader keeps is
// written back whole: a second reader of the written file keeps the same
// channels and reminders and writes the same file again.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/clock.h"
#include "platform/sdl/desktop_local_notifications.h"
#include "platform/store/files.h"
#include "tests/fuzz/fuzz_support.h"

using namespace tinto;

namespace {
std::filesystem::path file;

// Reads the schedule, and writes it back on the way out; the counts read.
std::pair<size_t, size_t> ReadAndWriteBack(const Clock& clock) {
  DesktopLocalNotifications schedule(clock, file);
  for (const auto& [id, n] : schedule.pending()) {
    fuzz::Require(n.fireTime.year >= LocalDateTime::kEarliestYear && n.fireTime.year <= LocalDateTime::kLatestYear,
                  "a reminder kept for a year the game does not reckon with");
  }
  return {schedule.channels().size(), schedule.pending().size()};
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  const auto folder =
      std::filesystem::temp_directory_path() / ("tinto_fuzz_notifications_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  file = folder / DesktopLocalNotifications::kFileName;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 2027-01-31 12:00: reminders due before it are shown or moved on, not kept.
  const ManualClock clock(1'801'396'800'000.0);
  std::filesystem::remove(file);
  WriteFileAtomic(file, fuzz::Text(data, size));
  const auto first = ReadAndWriteBack(clock);
  const std::string written = ReadWholeFile(file).bytes;
  const auto second = ReadAndWriteBack(clock);
  fuzz::Require(second == first, "channels or reminders lost on the way through the file");
  fuzz::Require(ReadWholeFile(file).bytes == written, "the schedule changed on the way through the file");
  return 0;
}
