/*
 * Sends each finished line to the installed sink, or to standard error when there is none. One
 * mutex guards the sink, but Enabled and Emit lock it separately, so the sink can change between
 * the check and the write.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tinto {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
bool DebugWanted() {
  // The environment is read once, on the first call; later changes to it have no effect.
  static const bool wanted = [] {
    const char* v = std::getenv("TINTO_LOG");
    return v != nullptr && std::strcmp(v, "debug") == 0;
  }();
  return wanted;
}
const char* LevelName(Log::Level level) {
  switch (level) {
    case Log::Level::Debug: return "debug";
    case Log::Level::Info: return "info";
    case Log::Level::Warning: return "warning";
    case Log::Level::Error: return "error";
  }
  return "";
}

}  // namespace

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

bool Log::Enabled(Level level) {
  if (level != Level::Debug) return true;
  std::lock_guard lock(SinkMutex());
  return CurrentSink() != nullptr || DebugWanted();
}

void Log::Emit(Level level, std::string_view line) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    // Runs with the mutex held, so a sink must not log or call SetSink itself.
    CurrentSink()(level, line);
    return;
  }
  std::fprintf(stderr, "tinto %s: %.*s\n", LevelName(level), int(line.size()), line.data());
}

}  // namespace tinto
