// Utilities: the JSON text writer over JsonValue.
#include "model/utilities.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "platform/core/log.h"

namespace tinto {
namespace {

void AppendInt(std::string& out, int64_t v) {
  // The longest 64-bit value takes 20 characters with its sign, so the conversion fits and its
  // error code can be ignored.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

// Copies stretches of ordinary characters in one go and stops only at those that need an escape.
// The variable plain marks the start of the stretch not yet copied.
void AppendString(std::string& out, std::string_view text) {
  out += '"';
  size_t plain = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so bytes of 0x80 and above pass the test below and UTF-8 text is copied unchanged.
    // As negative chars they would be taken for control characters.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c != '"' && c != '\\' && c >= 0x20) continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  }
  // Copies what follows the last escape, or the whole text if there was none.
  out.append(text.data() + plain, text.size() - plain);
  out += '"';
}

// A rough size of the text, so the output string is allocated once.
size_t EstimateSize(const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::Null:
    case JsonValue::Kind::Bool:
    case JsonValue::Kind::Int: return 12;
    case JsonValue::Kind::String: return v.AsString().size() + 2;
    case JsonValue::Kind::Raw: return v.RawText().size();
    // Four characters per integer allows for three digits and a comma. A low guess costs only a
    // later growth of the string.
    case JsonValue::Kind::IntView: return 2 + v.ViewCount() * 4;
    // Three numbers of three digits, two brackets, two commas inside and one after make 14.
    case JsonValue::Kind::TripleView: return 2 + v.ViewCount() * 14;
    case JsonValue::Kind::IntList:
    case JsonValue::Kind::IntRows: {
      // The test keeps a row length of 0 out of the division. Each row adds two brackets and a
      // comma.
      const size_t rows = v.RowLength() > 0 ? v.Ints().size() / size_t(v.RowLength()) : 0;
      return 2 + v.Ints().size() * 4 + rows * 3;
    }
    case JsonValue::Kind::Array: {
      size_t n = 2;
      for (const JsonValue& e : v.Elements()) n += EstimateSize(e) + 1;
      return n;
    }
    case JsonValue::Kind::Object: {
      size_t n = 2;
      // The 4 covers the key's quotes, the colon and a comma.
      for (const auto& [key, e] : v.Members()) n += key.size() + 4 + EstimateSize(e);
      return n;
    }
  }
  return 0;
}

// "00" to "99", for writing small numbers two digits at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    // The digits of n sit at 2 * n and 2 * n + 1, so 42 is read from positions 84 and 85.
    pairs[size_t(2 * i)] = char('0' + i / 10);
    pairs[size_t(2 * i + 1)] = char('0' + i % 10);
  }
  return pairs;
}();

// Writes v at p (room for 11 characters) and returns the end.
inline char* WriteInt(char* p, int v) {
  // As unsigned, a negative number becomes huge, so one comparison checks both ends of the range 0
  // to 9.
  if (unsigned(v) < 10u) {
    *p = char('0' + v);
    return p + 1;
  }
  if (unsigned(v) < 100u) {
    std::memcpy(p, kDigitPairs.data() + 2 * v, 2);
    return p + 2;
  }
  if (v == -1) {
    std::memcpy(p, "-1", 2);
    return p + 2;
  }
  return std::to_chars(p, p + 11, v).ptr;
}

// Saved games hold millions of integers: they are formatted into a local
// buffer and appended in blocks.
void AppendInts(std::string& out, const int* values, size_t count) {
  char buffer[4096];
  char* p = buffer;
  // The 16 spare bytes hold the longest integer (11), its comma and the closing bracket, so
  // testing once per integer is enough.
  char* const flushAt = buffer + sizeof buffer - 16;
  *p++ = '[';
  for (size_t i = 0; i < count; ++i) {
    if (p > flushAt) {
      out.append(buffer, size_t(p - buffer));
      p = buffer;
    }
    p = WriteInt(p, values[i]);
    *p++ = ',';
  }
  // The comma is still in the buffer, since a flush is followed by at least one more integer. An
  // empty list skips this and gives "[]".
  if (count > 0) --p;  // the last comma
  *p++ = ']';
  out.append(buffer, size_t(p - buffer));
}

// Rows of a fixed length, "[[a,b,c],[d,e,f]]", in the same blocks.
void AppendRows(std::string& out, const int* values, size_t count, int rowLength) {
  const size_t row = size_t(std::max(0, rowLength));
  // Only whole rows are written: 7 integers with a row length of 3 give 2 rows. A row length of 0
  // or less gives "[]".
  const size_t rows = row > 0 ? count / row : 0;
  // The loop below needs room for a complete row past flushAt. Rows over 200 long are therefore
  // handed to AppendInts, which can flush within a row.
  if (row == 0 || row > 200) {
    out += '[';
    for (size_t r = 0; r < rows; ++r) {
      if (r > 0) out += ',';
      AppendInts(out, values + r * row, row);
    }
    out += ']';
    return;
  }
  char buffer[8192];
  char* p = buffer;
  // A row takes at most 12 bytes per integer plus its brackets and comma, which 16 * (row + 1)
  // covers. At the limit of 200 that is 3216 of the 8192 bytes.
  char* const flushAt = buffer + sizeof buffer - 16 * (row + 1);
  *p++ = '[';
  for (size_t r = 0; r < rows; ++r) {
    if (p > flushAt) {
      out.append(buffer, size_t(p - buffer));
      p = buffer;
    }
    *p++ = '[';
    const int* v = values + r * row;
    for (size_t k = 0; k < row; ++k) {
      p = WriteInt(p, v[k]);
      *p++ = ',';
    }
    // Turns the comma after the row's last value into its closing bracket; a row has at least one
    // value here.
    p[-1] = ']';
    *p++ = ',';
  }
  if (rows > 0) --p;
  *p++ = ']';
  out.append(buffer, size_t(p - buffer));
}

void AppendTriples(std::string& out, const std::array<int, 3>* triples, size_t count) {
  char buffer[8192];
  char* p = buffer;
  // The longest triple takes 38 bytes with its brackets and commas, and the final bracket one
  // more, so 48 is enough.
  char* const flushAt = buffer + sizeof buffer - 48;
  *p++ = '[';
  for (size_t i = 0; i < count; ++i) {
    if (p > flushAt) {
      out.append(buffer, size_t(p - buffer));
      p = buffer;
    }
    *p++ = '[';
    p = WriteInt(p, triples[i][0]);
    *p++ = ',';
    p = WriteInt(p, triples[i][1]);
    *p++ = ',';
    p = WriteInt(p, triples[i][2]);
    *p++ = ']';
    *p++ = ',';
  }
  if (count > 0) --p;
  *p++ = ']';
  out.append(buffer, size_t(p - buffer));
}

// Adds the text of v and whatever it contains to out. False means a null was met at some depth;
// out then ends in the middle of the text and must be thrown away, as ConvertToJsonString does.
bool Write(std::string& out, const JsonValue& v) {
  switch (v.kind()) {
    case JsonValue::Kind::Null: return false;
    case JsonValue::Kind::Bool: out += v.AsBool() ? "true" : "false"; return true;
    case JsonValue::Kind::Int: AppendInt(out, v.AsInt()); return true;
    case JsonValue::Kind::String: AppendString(out, v.AsString()); return true;
    // Goes in as it is, without quotes or escapes, so the text has to be valid JSON already.
    case JsonValue::Kind::Raw: out.append(v.RawText()); return true;
    case JsonValue::Kind::IntList: AppendInts(out, v.Ints().data(), v.Ints().size()); return true;
    case JsonValue::Kind::IntRows: AppendRows(out, v.Ints().data(), v.Ints().size(), v.RowLength()); return true;
    case JsonValue::Kind::TripleView: AppendTriples(out, v.Triples(), v.ViewCount()); return true;
    case JsonValue::Kind::IntView:
      // A row length of 0 means one flat list; other values go to the row writer.
      if (v.RowLength() == 0) AppendInts(out, v.ViewData(), v.ViewCount());
      else AppendRows(out, v.ViewData(), v.ViewCount(), v.RowLength());
      return true;
    case JsonValue::Kind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& e : v.Elements()) {
        if (!first) out += ',';
        first = false;
        if (!Write(out, e)) return false;
      }
      out += ']';
      return true;
    }
    case JsonValue::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, e] : v.Members()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        if (!Write(out, e)) return false;
      }
      out += '}';
      return true;
    }
  }
  return false;
}

}  // namespace

JsonValue JsonValue::IntList(std::vector<int> values) {
  JsonValue v(Kind::IntList);
  // Read before the move below, which takes the values away. The whole list counts as one row in
  // EstimateSize, while Write puts it out flat.
  v.rowLength_ = static_cast<int>(values.size());
  v.ints_ = std::move(values);
  return v;
}

JsonValue JsonValue::IntRows(std::vector<int> values, int rowLength) {
  JsonValue v(Kind::IntRows);
  v.rowLength_ = rowLength;
  v.ints_ = std::move(values);
  return v;
}

// Keeps the pointer and copies nothing: the array must stay alive and in place until the value has
// been written. The count is of integers, not rows.
JsonValue JsonValue::IntView(const int* values, size_t count, int rowLength) {
  JsonValue v(Kind::IntView);
  v.view_ = values;
  v.viewCount_ = count;
  v.rowLength_ = rowLength;
  return v;
}

// Borrows its array as IntView does, but count is the number of triples.
JsonValue JsonValue::TripleView(const std::array<int, 3>* triples, size_t count) {
  JsonValue v(Kind::TripleView);
  v.triples_ = triples;
  v.viewCount_ = count;
  return v;
}

JsonValue JsonValue::Raw(std::string_view text, std::shared_ptr<const void> owner) {
  JsonValue v(Kind::Raw);
  v.raw_ = text;
  // Sharing ownership keeps the owner's memory alive for as long as this value exists.
  v.rawOwner_ = std::move(owner);
  return v;
}

// Returns the stored element so that nested content can be filled in place. The kind is not
// checked: Write looks at elements only for an Array.
JsonValue& JsonValue::Push(JsonValue v) {
  elements_.push_back(std::move(v));
  return elements_.back();
}

// Members are written in the order they were added. Keys are not compared, so adding one twice
// writes it twice.
JsonValue& JsonValue::Add(std::string key, JsonValue v) {
  members_.emplace_back(std::move(key), std::move(v));
  return members_.back().second;
}

// Gives nothing if data is or contains a null, so no partial text reaches the caller.
std::optional<std::string> Utilities::ConvertToJsonString(const JsonValue& data,
                                                          bool addQuoteEscapes) {
  std::string out;
  out.reserve(EstimateSize(data));
  if (!Write(out, data)) {
    Log::Error("JSON writer: a null value cannot be written");
    return std::nullopt;
  }
  if (!addQuoteEscapes) return out;
  std::string embedded;
  embedded.reserve(out.size() + out.size() / 4);
  for (char c : out) {
    // Prepares the text to stand inside another string literal: {"a":1} becomes {\"a\":1}.
    // Backslashes are doubled too, so the escapes already in the text survive one round of
    // reading. The outer quotes are left to the caller.
    if (c == '"' || c == '\\') embedded += '\\';
    embedded += c;
  }
  return embedded;
}

}  // namespace tinto
