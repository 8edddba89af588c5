// ScanSaveFile: the quick structural reading of the saved game.
#include "model/save_file_scan.h"

#include "platform/json/json.h"

namespace tinto {
namespace {

// The saved game is walked once, front to back, to take out the amounts and one entry per picture
// without building a JSON tree. Scanner moves one position, i_, through the text; each step leaves
// it just past what it read, and the first failure ends the walk. The big integer arrays are only
// checked and counted here and kept as views, so the scanned text must outlive the result.
// ReadIntList, ReadIntRows and ReadIntTriples later turn such text into lists by the same strict
// number grammar. A record whose arrays are laid out differently is marked not quick rather than
// refused.
bool IsWs(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One plain integer of at most nine digits, as the writer writes them. This
// runs for every number of the saved game, so it is kept inline.
[[gnu::always_inline]] inline bool CompactInt(std::string_view s, size_t& j, int& value) {
  // A failed read leaves j and value as they were. On entry j must not lie past the end of s.
  const char* p = s.data() + j;
  const char* end = s.data() + s.size();
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  const char* start = p;
  // Nine digits always fit an int; a tenth is refused before it is added.
  const char* limit = end - p > 9 ? p + 9 : end;
  int v = 0;
  while (p < limit && unsigned(*p - '0') < 10u) v = v * 10 + (*p++ - '0');
  const long digits = p - start;
  if (p < end && unsigned(*p - '0') < 10u) return false;
  // "-0" is not the writer's way of writing 0: it goes to the JSON reader,
  // so it is written back as 0 like any other hand edit.
  if (digits == 0 || (*start == '0' && (digits > 1 || negative))) return false;
  j = size_t(p - s.data());
  value = negative ? -v : v;
  return true;
}

// "[1,-1,2]" without white space; onInt gets every value.
template <typename OnInt>
bool CompactIntList(std::string_view s, size_t& j, OnInt&& onInt) {
  if (j >= s.size() || s[j] != '[') return false;
  ++j;
  if (j < s.size() && s[j] == ']') {
    ++j;
    return true;
  }
  // After a comma the loop must find another number, so "[1,]" is refused. Values read before a
  // failure have already gone to onInt.
  while (true) {
    int v = 0;
    if (!CompactInt(s, j, v)) return false;
    onInt(v);
    if (j >= s.size()) return false;
    if (s[j] == ',') {
      ++j;
    } else if (s[j] == ']') {
      ++j;
      return true;
    } else {
      return false;
    }
  }
}

// "[[..],[..]]" of compact lists, each of rowLength values unless rowLength is 0.
template <typename OnRow, typename OnInt>
bool CompactIntRows(std::string_view s, size_t& j, int rowLength, OnRow&& onRow, OnInt&& onInt) {
  if (j >= s.size() || s[j] != '[') return false;
  ++j;
  if (j < s.size() && s[j] == ']') {
    ++j;
    return true;
  }
  while (true) {
    // onRow runs before the row's first value, so the caller has a row ready for onInt to fill,
    // and an empty row is still counted.
    onRow();
    int count = 0;
    if (!CompactIntList(s, j, [&](int v) {
          ++count;
          onInt(v);
        })) {
      return false;
    }
    if (rowLength > 0 && count != rowLength) return false;
    if (j >= s.size()) return false;
    if (s[j] == ',') {
      ++j;
    } else if (s[j] == ']') {
      ++j;
      return true;
    } else {
      return false;
    }
  }
}

// Checks without reading: the same grammar as CompactIntList / CompactIntRows
// on raw pointers, for the start-up scan that runs over every number.
[[gnu::always_inline]] inline const char* SkipCompactInt(const char* p, const char* end) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  const char* start = p;
  while (p < end && unsigned(*p - '0') < 10u) ++p;
  const long digits = p - start;
  // The zero-digit test comes first because start may then equal end, which must not be read.
  // "007", "-0" and ten digits are refused just as in CompactInt, so an array that passes the scan
  // can also be read later.
  if (digits == 0 || digits > 9 || (*start == '0' && (digits > 1 || negative))) return nullptr;
  return p;
}

[[gnu::always_inline]] inline const char* SkipCompactList(const char* p, const char* end,
                                                          int& count) {
  count = 0;
  if (p >= end || *p != '[') return nullptr;
  ++p;
  if (p < end && *p == ']') return p + 1;
  while (true) {
    p = SkipCompactInt(p, end);
    if (!p || p >= end) return nullptr;
    ++count;
    if (*p == ']') return p + 1;
    if (*p != ',') return nullptr;
    ++p;
  }
}

// Counts the rows, and gives their common length (-1 when they differ).
const char* SkipCompactRows(const char* p, const char* end, int rowLength, int& rows,
                            int& commonLength) {
  rows = 0;
  commonLength = 0;
  if (p >= end || *p != '[') return nullptr;
  ++p;
  if (p < end && *p == ']') return p + 1;
  while (true) {
    int count = 0;
    p = SkipCompactList(p, end, count);
    if (!p || p >= end || (rowLength > 0 && count != rowLength)) return nullptr;
    // Once -1, the common length stays -1, as no count is negative: "[[1,2],[3],[4]]" goes 2, -1,
    // -1 and ends with 3 rows.
    if (rows++ == 0) commonLength = count;
    else if (count != commonLength) commonLength = -1;
    if (*p == ']') return p + 1;
    if (*p != ',') return nullptr;
    ++p;
  }
}

// A literal, or a number in JSON's grammar.
bool ValidScalar(std::string_view t) {
  if (t == "true" || t == "false" || t == "null") return true;
  size_t j = 0;
  if (j < t.size() && t[j] == '-') ++j;
  if (j >= t.size() || !IsDigit(t[j])) return false;
  // A leading 0 stands alone: for "01" j stops at 1 and the length test at the end refuses it,
  // while "0.5" goes on to the fraction.
  if (t[j] == '0') ++j;
  else while (j < t.size() && IsDigit(t[j])) ++j;
  if (j < t.size() && t[j] == '.') {
    ++j;
    if (j >= t.size() || !IsDigit(t[j])) return false;
    while (j < t.size() && IsDigit(t[j])) ++j;
  }
  if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
    ++j;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    if (j >= t.size() || !IsDigit(t[j])) return false;
    while (j < t.size() && IsDigit(t[j])) ++j;
  }
  return j == t.size();
}

// Scalars read by the JSON reader's rules; the quick cases are spared a parse.
bool BoolOf(std::string_view token) { return token == "true"; }

int IntOf(std::string_view token) {
  size_t j = 0;
  int v = 0;
  // The token must be used up in full: "1.5" yields the integer 1 with j at 1 of 3, so the JSON
  // reader decides what it is worth.
  if (CompactInt(token, j, v) && j == token.size()) return v;
  if (token.empty() || token[0] == '[' || token[0] == '{') return 0;
  return json::Document::Parse(token).Root().AsInt();
}

// On false, out keeps its old value. Only text with a backslash needs the JSON reader; other
// strings are copied from between the quotes.
bool StringOf(std::string_view token, std::string& out) {
  if (token.size() < 2 || token.front() != '"') return false;
  const std::string_view inner = token.substr(1, token.size() - 2);
  if (inner.find('\\') == std::string_view::npos) {
    out.assign(inner);
    return true;
  }
  const json::Document doc = json::Document::Parse(token);
  if (!doc.ok()) return false;
  out = doc.Root().AsString();
  return true;
}

// One scan of one text: the position and the error are never reset, so each Run() needs a new
// Scanner. A reading step that returns false has recorded its reason, and its callers must pass
// the false up without reading on.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}

  ScannedSave Run() {
    ScannedSave save;
    Ws();
    if (i_ >= s_.size()) return Failed(save, "the file is empty");
    if (s_[i_] != '{') {
      if (!Value()) return Failed(save, error_);
      Ws();
      if (i_ != s_.size()) return Failed(save, "text after the document");
      save.ok = true;
      return save;
    }
    save.rootIsObject = true;
    bool seenRecords = false, seenCurrency = false, seenBombs = false, seenWands = false,
         seenZooms = false;
    ++i_;
    Ws();
    if (At('}')) {
      ++i_;
    } else {
      while (true) {
        std::string_view key;
        if (!Key(key)) return Failed(save, error_);
        // Keys are compared as raw text, so an escaped spelling of a known key would be missed
        // below; needsReader tells the caller so.
        if (key.find('\\') != std::string_view::npos) save.needsReader = true;
        // The first of duplicate keys counts, here and for the four amounts. A second
        // "picture_infos" is passed over as a plain value but must still be well formed.
        if (key == "picture_infos" && !seenRecords) {
          seenRecords = true;
          if (At('[')) {
            if (!Records(save.records)) return Failed(save, error_);
          } else if (!Value()) {
            return Failed(save, error_);
          }
        } else {
          std::string_view token;
          if (!Token(token)) return Failed(save, error_);
          auto take = [&](bool& seen, int& value) {
            if (!seen) value = IntOf(token);
            seen = true;
          };
          if (key == "currency_amount") take(seenCurrency, save.currencyAmount);
          else if (key == "bombs") take(seenBombs, save.bombs);
          else if (key == "wands") take(seenWands, save.wands);
          else if (key == "zooms") take(seenZooms, save.zooms);
        }
        if (!Next('}')) return Failed(save, error_);
        if (closed_) break;
      }
    }
    Ws();
    if (i_ != s_.size()) return Failed(save, "text after the document");
    save.ok = true;
    return save;
  }

 private:
  ScannedSave& Failed(ScannedSave& save, const std::string& why) {
    save.ok = false;
    save.error = (why.empty() ? std::string("malformed") : why) + " near byte " + std::to_string(i_);
    // A broken file gives no partial list of records. Amounts read before the failure stay in
    // save, so ok has to be looked at first.
    save.records.clear();
    return save;
  }
  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  void Ws() {
    while (i_ < s_.size() && IsWs(s_[i_])) ++i_;
  }
  bool At(char c) const { return i_ < s_.size() && s_[i_] == c; }

  // Past a string; escapes are skipped, raw control characters refused.
  bool String() {
    ++i_;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c == '\\') {
        // Skipping both characters keeps an escaped quote from ending the string. A backslash at
        // the very end puts i_ past the text, which stops the loop and counts as unterminated.
        i_ += 2;
        continue;
      }
      // Without the cast, bytes of UTF-8 text above 0x7F would be negative where char is signed
      // and be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      ++i_;
    }
    return Fail("unterminated string");
  }

  // Past any value. Containers are checked for balance and sound strings only.
  bool Value() {
    if (i_ >= s_.size()) return Fail("a value is missing");
    char c = s_[i_];
    if (c == '"') return String();
    if (c == '[' || c == '{') {
      // An explicit stack instead of recursion keeps deep nesting off the call stack. For "[{}]"
      // it grows to two, drops to one at the brace and ends the value when the last bracket
      // empties it.
      stack_.clear();
      while (i_ < s_.size()) {
        c = s_[i_];
        if (c == '"') {
          if (!String()) return false;
          continue;
        }
        if (c == '[' || c == '{') {
          stack_.push_back(c);
        } else if (c == ']' || c == '}') {
          if (stack_.empty() || stack_.back() != (c == ']' ? '[' : '{')) return Fail("mismatched bracket");
          stack_.pop_back();
          if (stack_.empty()) {
            ++i_;
            return true;
          }
        }
        ++i_;
      }
      return Fail("unterminated array or object");
    }
    const size_t start = i_;
    while (i_ < s_.size() && !IsWs(s_[i_]) && s_[i_] != ',' && s_[i_] != ']' && s_[i_] != '}' &&
           s_[i_] != ':') {
      ++i_;
    }
    if (!ValidScalar(s_.substr(start, i_ - start))) return Fail("not a JSON value");
    return true;
  }

  // The text of the next value.
  bool Token(std::string_view& token) {
    const size_t start = i_;
    if (!Value()) return false;
    token = s_.substr(start, i_ - start);
    return true;
  }

  // A member's key and colon; keys with escapes are refused by the quick path.
  bool Key(std::string_view& key) {
    Ws();
    if (!At('"')) return Fail("a key is missing");
    const size_t start = i_;
    if (!String()) return false;
    // i_ is already past the closing quote: for "id" starting at 10 it is 14, so the key begins at
    // 11 and has 14 - 10 - 2 = 2 characters.
    key = s_.substr(start + 1, i_ - start - 2);
    if (key.find('\\') != std::string_view::npos) escapedKey_ = true;
    Ws();
    if (!At(':')) return Fail("a colon is missing");
    ++i_;
    Ws();
    return true;
  }

  // After a member or element: a comma, or the closing bracket (closed_ set).
  bool Next(char close) {
    Ws();
    // Nested levels share this flag, so read it right after the Next() call it belongs to. After a
    // comma the caller's loop demands another member, which is what refuses a trailing comma.
    closed_ = false;
    if (At(',')) {
      ++i_;
      Ws();
      return true;
    }
    if (At(close)) {
      ++i_;
      closed_ = true;
      return true;
    }
    return Fail("a comma is missing");
  }

  bool Records(std::vector<ScannedRecord>& records) {
    ++i_;
    Ws();
    if (At(']')) {
      ++i_;
      return true;
    }
    while (true) {
      // Each element gets an entry, object or not, so the entries keep the array's order. The
      // reference is good until the next emplace_back, which comes only when this element is done.
      ScannedRecord& record = records.emplace_back();
      const size_t start = i_;
      if (At('{')) {
        if (!Record(record)) return false;
      } else if (!Value()) {
        return false;
      }
      record.text = s_.substr(start, i_ - start);
      if (!Next(']')) return false;
      if (closed_) return true;
    }
  }

  bool Record(ScannedRecord& record) {
    record.isObject = true;
    record.quick = true;
    // Top-level keys and earlier records set this flag too, so it must be cleared before this
    // record's keys are read.
    escapedKey_ = false;
    // Slots 0 to 3 follow kBulk, 4 to 8 belong to the scalar keys. The first of duplicate keys
    // counts, even when its value turns out unusable.
    bool seen[9] = {};
    ++i_;
    Ws();
    if (At('}')) {
      ++i_;
      return true;
    }
    while (true) {
      std::string_view key;
      if (!Key(key)) return false;
      static constexpr std::string_view kBulk[4] = {"progress", "colors_left", "total_colors_left",
                                                    "player_progress"};
      // Depth 2 is a list of rows, 1 a flat list. In kRow, 0 leaves the row length free and 3 fits
      // a replay entry's x, y and palette index. These tables, spans, seen and the switch share
      // one index, so change their order together.
      static constexpr int kDepth[4] = {2, 1, 1, 2};
      static constexpr int kRow[4] = {0, 0, 0, 3};
      std::string_view* spans[4] = {&record.progress, &record.colorsLeft, &record.totalColorsLeft,
                                    &record.playerProgress};
      int bulk = -1;
      for (int b = 0; b < 4; ++b) {
        if (key == kBulk[b]) bulk = b;
      }
      if (bulk >= 0 && !seen[bulk]) {
        seen[bulk] = true;
        const size_t start = i_;
        const char* end = s_.data() + s_.size();
        int count = 0;
        int rowLength = 0;
        const char* after = kDepth[bulk] == 1
                                ? SkipCompactList(s_.data() + i_, end, count)
                                : SkipCompactRows(s_.data() + i_, end, kRow[bulk], count, rowLength);
        if (after) {
          i_ = size_t(after - s_.data());
          *spans[bulk] = s_.substr(start, i_ - start);
          // count holds rows for the nested arrays and values for the flat ones: "[[1,2],[3,4]]"
          // under progress gives rows 2 and rowLength 2.
          PictureInformation::RecordShape& shape = record.shape;
          switch (bulk) {
            case 0:
              shape.rows = count;
              shape.rowLength = rowLength;
              break;
            case 1: shape.colorsLeft = count; break;
            case 2: shape.totalColorsLeft = count; break;
            default: shape.replayEntries = count; break;
          }
        } else {
          // Another layout, such as "[1, 2]" with its space, only costs the record its quick mark.
          // The skip moved its own pointer, so i_ is still at the array's start for Value().
          record.quick = false;
          if (!Value()) return false;
        }
      } else {
        std::string_view token;
        if (!Token(token)) return false;
        // Calling this claims the slot, so it has to stand after the key comparison; put before
        // it, an unrelated key would use the slot up.
        auto first = [&](int slot) {
          const bool wasSeen = seen[slot];
          seen[slot] = true;
          return !wasSeen;
        };
        if (key == "id" && first(4)) record.idIsString = StringOf(token, record.id);
        else if (key == "has_progress" && first(5)) record.hasProgress = BoolOf(token);
        else if (key == "completed" && first(6)) record.completed = BoolOf(token);
        else if (key == "unlocked" && first(7)) record.unlocked = BoolOf(token);
        else if (key == "isvideo" && first(8)) record.isVideoWatched = BoolOf(token);
      }
      if (!Next('}')) return false;
      if (closed_) break;
    }
    // A key spelled with escapes may name one of ours; the JSON reader decides.
    if (escapedKey_) record.quick = false;
    return true;
  }

  std::string_view s_;
  size_t i_ = 0;
  std::string error_;
  std::vector<char> stack_;
  bool closed_ = false;
  bool escapedKey_ = false;
};

}  // namespace

ScannedSave ScanSaveFile(std::string_view text) { return Scanner(text).Run(); }

bool ReadIntList(std::string_view text, std::vector<int>& out) {
  out.clear();
  // n values take at least 2n + 1 characters with brackets and commas, so half the length is
  // always room enough: "[1,-1,2]" reserves 4 for 3 values.
  out.reserve(text.size() / 2);
  size_t j = 0;
  // Text left over after the list also gives false. out may then hold the values read so far, so
  // use it only on true.
  return CompactIntList(text, j, [&](int v) { out.push_back(v); }) && j == text.size();
}

bool ReadIntRows(std::string_view text, int rowLength, std::vector<std::vector<int>>& out) {
  out.clear();
  size_t j = 0;
  // A rowLength of 0 accepts rows of differing lengths; the caller then has to check the shape. As
  // with ReadIntList, a failure can leave rows in out.
  return CompactIntRows(
             text, j, rowLength, [&] { out.emplace_back(); },
             [&](int v) { out.back().push_back(v); }) &&
         j == text.size();
}

bool ReadIntTriples(std::string_view text, std::vector<std::array<int, 3>>& out) {
  out.clear();
  // The shortest triple, "[0,0,0]", takes 7 characters plus a comma or the outer brackets, so an
  // eighth of the length covers them all.
  out.reserve(text.size() / 8);
  size_t j = 0;
  int k = 0;
  return CompactIntRows(
             text, j, 3,
             [&] {
               out.push_back({0, 0, 0});
               k = 0;
             },
             [&](int v) {
               // A row's length is checked only after its end, so a fourth value still arrives
               // here before the row is refused; the test keeps it from being written past the
               // array.
               if (k < 3) out.back()[size_t(k)] = v;
               ++k;
             }) &&
         j == text.size();
}

}  // namespace tinto
