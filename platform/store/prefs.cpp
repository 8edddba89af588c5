// The preferences store and its file format.
//
// The file is plain text, one value per line, sorted by key:
//
//   i FirstLaunch=10
//   f musicVolume=0.75
//   s avatar=/home/me/Pictures/cat.png
//
// The first letter is the type (i int, f float, s string). In keys and values
// a backslash escapes itself, newlines (\n), carriage returns (\r), tabs (\t)
// and other control bytes (\xHH); in keys it also escapes '=' (\=), so the
// first bare '=' ends the key. Text beyond ASCII is kept as UTF-8 bytes.
// Every line ends with a newline, so a file cut short shows as a last line
// without one, and that line is skipped rather than read as a shorter value.
#include "platform/store/prefs.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <type_traits>
#include <system_error>

#include "platform/core/log.h"

namespace tinto {
namespace {

constexpr uint64_t kMaxPrefsFileBytes = 16ull * 1024 * 1024;
// Damaged lines named one by one; a file of junk would otherwise log a line
// for each of its millions of lines. The summary counts them all.
constexpr int kMaxReportedLines = 10;
constexpr const char* kHeader = "# Tinto preferences: one \"type key=value\" per line\n";

void AppendEscaped(std::string& out, std::string_view text, bool isKey) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '=':
        if (isKey) out += "\\=";
        else out += '=';
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads escaped text from `in` starting at `pos` until a bare '=' (when
// stopAtEquals) or the end. False on a broken escape.
bool Unescape(std::string_view in, size_t& pos, bool stopAtEquals, std::string& out) {
  while (pos < in.size()) {
    char c = in[pos];
    if (c == '=' && stopAtEquals) return true;
    if (c != '\\') {
      out += c;
      ++pos;
      continue;
    }
    if (pos + 1 >= in.size()) return false;
    char e = in[pos + 1];
    pos += 2;
    switch (e) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '=': out += '='; break;
      case 'x': {
        if (pos + 2 > in.size()) return false;
        int hi = HexDigit(in[pos]), lo = HexDigit(in[pos + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        pos += 2;
        break;
      }
      default: return false;
    }
  }
  return !stopAtEquals;
}

}  // namespace

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

// Storing what is already there is not a change, so code that sets a value
// every frame does not cause a write every frame.
template <typename T, typename In>
static bool Store(std::map<std::string, std::variant<int, float, std::string>, std::less<>>& values,
                  std::string_view key, const In& value) {
  auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), T(value));
    return true;
  }
  if (const T* old = std::get_if<T>(&it->second)) {
    // Compare bit patterns for floats so that NaN, once stored, is not a change.
    if constexpr (std::is_same_v<T, float>) {
      if (std::memcmp(old, &value, sizeof(float)) == 0) return false;
    } else {
      if (*old == value) return false;
    }
  }
  it->second = T(value);
  return true;
}

void Prefs::SetInt(std::string_view key, int value) {
  if (Store<int>(values_, key, value)) dirty_ = true;
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (Store<float>(values_, key, value)) dirty_ = true;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (Store<std::string>(values_, key, value)) dirty_ = true;
}

bool Prefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool Prefs::FlushIfDirty() { return dirty_ ? Write() : true; }

bool Prefs::FlushIfDirty(double nowSeconds) {
  if (!dirty_) return true;
  if (failing_ && !retryTimed_ && nowSeconds < retryAt_) return false;
  const bool written = Write();
  if (!written) {
    retryAt_ = nowSeconds + retryDelay_;
    retryTimed_ = false;
  }
  return written;
}

bool Prefs::Flush() { return Write(); }

bool Prefs::Write() {
  if (!file_.empty()) {
    FileStatus written = WriteFileAtomic(file_, Serialize());
    if (!written) {
      // The store stays dirty, so the next frame tries again; say so once per streak.
      if (!failing_) Log::Error("preferences not saved: ", written.error);
      retryDelay_ = failing_ ? std::min(retryDelay_ * 2.0, kLongestRetrySeconds) : kFirstRetrySeconds;
      // After a failed write without a moment (pause, quit) the next timed
      // flush tries at once and counts the wait from there.
      retryTimed_ = true;
      failing_ = true;
      dirty_ = true;
      ++failedWriteCount_;
      return false;
    }
    if (failing_) Log::Info("preferences saved again");
    failing_ = false;
    retryTimed_ = false;
  }
  dirty_ = false;
  ++writeCount_;
  return true;
}

std::string Prefs::Serialize() const {
  std::string out = kHeader;
  char number[64];
  for (const auto& [key, value] : values_) {
    if (const int* i = std::get_if<int>(&value)) {
      out += "i ";
      AppendEscaped(out, key, true);
      out += '=';
      auto [end, ec] = std::to_chars(number, number + sizeof number, *i);
      out.append(number, end);
    } else if (const float* f = std::get_if<float>(&value)) {
      out += "f ";
      AppendEscaped(out, key, true);
      out += '=';
      // The shortest text that reads back as the same float; always a point, never a comma.
      auto [end, ec] = std::to_chars(number, number + sizeof number, *f);
      out.append(number, end);
    } else {
      out += "s ";
      AppendEscaped(out, key, true);
      out += '=';
      AppendEscaped(out, std::get<std::string>(value), false);
    }
    out += '\n';
  }
  return out;
}

int Prefs::Parse(std::string_view text) {
  int skipped = 0;
  size_t pos = 0;
  int lineNumber = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    const bool complete = end != std::string_view::npos;
    std::string_view line = text.substr(pos, complete ? end - pos : std::string_view::npos);
    pos = complete ? end + 1 : text.size();
    ++lineNumber;
    // Values escape their carriage returns, so a bare one is a line end from an editor.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (!complete) {
      if (skipped < kMaxReportedLines) {
        Log::Warning("preferences: last line ", lineNumber, " is cut short, skipped");
      }
      ++skipped;
      continue;
    }

    bool ok = line.size() >= 3 && line[1] == ' ';
    std::string key;
    size_t at = 2;
    ok = ok && Unescape(line, at, true, key);
    std::string_view raw = ok ? line.substr(at + 1) : std::string_view();
    const char* first = raw.data();
    const char* last = raw.data() + raw.size();
    if (ok) {
      switch (line[0]) {
        case 'i': {
          int v = 0;
          auto [p, ec] = std::from_chars(first, last, v);
          ok = ec == std::errc() && p == last && !raw.empty();
          if (ok) values_.insert_or_assign(std::move(key), v);
          break;
        }
        case 'f': {
          float v = 0.0f;
          auto [p, ec] = std::from_chars(first, last, v);
          ok = ec == std::errc() && p == last && !raw.empty();
          if (ok) values_.insert_or_assign(std::move(key), v);
          break;
        }
        case 's': {
          std::string v;
          size_t vat = 0;
          ok = Unescape(raw, vat, false, v);
          if (ok) values_.insert_or_assign(std::move(key), std::move(v));
          break;
        }
        default: ok = false;
      }
    }
    if (!ok) {
      if (skipped < kMaxReportedLines) {
        Log::Warning("preferences: line ", lineNumber, " is unreadable, skipped");
      } else if (skipped == kMaxReportedLines) {
        Log::Warning("preferences: more unreadable lines are skipped without a mention");
      }
      ++skipped;
    }
  }
  return skipped;
}

void Prefs::Load() {
  FileData data = ReadWholeFile(file_, kMaxPrefsFileBytes);
  if (!data) {
    if (data.notFound) return;
    // Keep the unreadable file for inspection instead of overwriting it on the next flush.
    std::filesystem::path aside = file_;
    aside += ".damaged";
    FileStatus moved = MoveFile(file_, aside);
    Log::Error("preferences unreadable (", data.error, "); starting empty",
               moved ? ", the old file is kept as " + aside.string() : std::string());
    return;
  }
  int skipped = Parse(data.bytes);
  if (skipped > 0) {
    std::filesystem::path aside = file_;
    aside += ".damaged";
    FileStatus kept = WriteFileAtomic(aside, data.bytes);
    Log::Error("preferences: ", skipped, " damaged line(s) skipped, ", values_.size(),
               " value(s) loaded", kept ? "; the damaged file is kept as " + aside.string()
                                        : std::string());
  }
}

}  // namespace tinto
