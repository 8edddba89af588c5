// Debug and error lines. Lines go to standard error; Debug lines only when the
// environment variable TINTO_LOG is "debug". Tests can install a sink to read
// what was logged. There is no log file.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace tinto {

class Log {
 public:
  enum class Level { Debug, Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  template <typename... Parts>
  static void Debug(const Parts&... parts) { Write(Level::Debug, parts...); }
  template <typename... Parts>
  static void Info(const Parts&... parts) { Write(Level::Info, parts...); }
  template <typename... Parts>
  static void Warning(const Parts&... parts) { Write(Level::Warning, parts...); }
  template <typename... Parts>
  static void Error(const Parts&... parts) { Write(Level::Error, parts...); }

  // Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
  static Sink SetSink(Sink sink);

 private:
  template <typename... Parts>
  static void Write(Level level, const Parts&... parts) {
    if (!Enabled(level)) return;
    std::ostringstream line;
    (line << ... << parts);
    Emit(level, line.str());
  }
  static bool Enabled(Level level);
  static void Emit(Level level, std::string_view line);
};

}  // namespace tinto
