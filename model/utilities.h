// The game's own JSON writer and the small ordered value tree it writes.
//
// Objects keep their keys in insertion order, which is the order they are
// written; nothing adds white space. Lists of integers have their own kinds
// so a saved game of many large pictures does not become millions of nodes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tinto {

class JsonValue {
 public:
  enum class Kind { Null, Bool, Int, String, Array, Object, IntList, IntRows, Raw, IntView, TripleView };

  JsonValue() = default;  // null: the writer refuses it
  JsonValue(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
  JsonValue(int v) : kind_(Kind::Int), int_(v) {}
  JsonValue(int64_t v) : kind_(Kind::Int), int_(v) {}
  JsonValue(std::string v) : kind_(Kind::String), text_(std::move(v)) {}
  JsonValue(const char* v) : kind_(Kind::String), text_(v) {}

  static JsonValue Array() { return JsonValue(Kind::Array); }
  static JsonValue Object() { return JsonValue(Kind::Object); }
  // [a,b,c]
  static JsonValue IntList(std::vector<int> values);
  // [[..],[..]]: consecutive runs of rowLength values, each written as an array.
  static JsonValue IntRows(std::vector<int> values, int rowLength);
  // Integers owned elsewhere, written like IntList (rowLength 0) or IntRows.
  // The data must stay unchanged until the value is written.
  static JsonValue IntView(const int* values, size_t count, int rowLength = 0);
  // Triples owned elsewhere, written as "[[a,b,c],...]", under the same rule.
  static JsonValue TripleView(const std::array<int, 3>* triples, size_t count);
  // JSON text written exactly as given; owner keeps the text alive. Only for
  // text known to be valid JSON (an array read back from the saved game).
  static JsonValue Raw(std::string_view text, std::shared_ptr<const void> owner);

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }

  // Appends an element to an array.
  JsonValue& Push(JsonValue v);
  // Appends a member to an object (keys are not checked for repeats).
  JsonValue& Add(std::string key, JsonValue v);

  bool AsBool() const { return int_ != 0; }
  int64_t AsInt() const { return int_; }
  const std::string& AsString() const { return text_; }
  const std::vector<JsonValue>& Elements() const { return elements_; }
  const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members_; }
  const std::vector<int>& Ints() const { return ints_; }
  const int* ViewData() const { return view_; }
  const std::array<int, 3>* Triples() const { return triples_; }
  size_t ViewCount() const { return viewCount_; }
  std::string_view RawText() const { return raw_; }
  int RowLength() const { return rowLength_; }

 private:
  explicit JsonValue(Kind kind) : kind_(kind) {}

  Kind kind_ = Kind::Null;
  int64_t int_ = 0;
  int rowLength_ = 0;
  std::string text_;
  std::vector<JsonValue> elements_;
  std::vector<std::pair<std::string, JsonValue>> members_;
  std::vector<int> ints_;
  std::string_view raw_;
  const int* view_ = nullptr;
  const std::array<int, 3>* triples_ = nullptr;
  size_t viewCount_ = 0;
  std::shared_ptr<const void> rawOwner_;
};

class Utilities {
 public:
  // The JSON text of the tree without white space, or nothing when the tree
  // holds a null (logged). Strings are escaped where JSON needs it (quote,
  // backslash, control characters) and written as they are otherwise. With
  // addQuoteEscapes every quote the text holds is preceded by a backslash,
  // so the result can sit inside a quoted string.
  static std::optional<std::string> ConvertToJsonString(const JsonValue& data,
                                                        bool addQuoteEscapes);
};

}  // namespace tinto
