// The JSON reader. simdjson parses the text into its own compact tape and a
// node is a handle onto that tape (the document and a position), so reading
// costs no copy of the tree and nothing of simdjson shows through this
// header. Elements are reached in order by iterating; At(index) walks from
// the first element.
//
// Reading never fails loudly: a missing member or element is an empty node,
// and asking a node for the wrong kind of value gives the default (empty
// string, 0, 0.0, false). Numbers written with a fraction (3.0, 2.7) read as
// ints by truncation; numbers beyond the int range clamp to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace tinto::json {

enum class Kind : uint8_t { Empty, Null, Bool, Int, Float, String, Array, Object };

struct DocumentData;
struct NodeAccess;

class Node {
 public:
  // An empty node: what a missing member or element reads as.
  Node() = default;

  Kind kind() const;
  bool empty() const { return kind() == Kind::Empty; }
  bool IsNull() const { return kind() == Kind::Null; }
  bool IsBool() const { return kind() == Kind::Bool; }
  bool IsNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }
  bool IsString() const { return kind() == Kind::String; }
  bool IsArray() const { return kind() == Kind::Array; }
  bool IsObject() const { return kind() == Kind::Object; }

  // The member with this key of an object (the first, if the key repeats);
  // empty when absent or when this is not an object.
  Node operator[](std::string_view key) const;
  Node operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  bool HasMember(std::string_view key) const;

  // Elements of an array or members of an object; 0 for anything else.
  size_t Count() const;
  // The element at index (found by walking the elements before it, so loop
  // with begin()/end() over long arrays); empty when out of range.
  // For an object, the value of the member at that position.
  Node At(size_t index) const;
  template <typename Index>
    requires std::is_integral_v<Index>
  Node operator[](Index index) const {
    if constexpr (std::is_signed_v<Index>) {
      if (index < 0) return {};
    }
    return At(size_t(index));
  }
  // The key of the member at that position of an object; empty otherwise.
  std::string_view KeyAt(size_t index) const;

  // The node as compact JSON text (numbers as the reader holds them); empty
  // for the empty node.
  std::string ToJson() const;

  // The text of a string node (the view lives as long as the document).
  std::string_view AsStringView() const;
  std::string AsString() const { return std::string(AsStringView()); }
  int AsInt() const;
  int64_t AsInt64() const;
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }
  bool AsBool() const;

  // Iteration over the elements of an array (or member values of an object).
  class Iterator {
   public:
    Iterator() = default;
    Node operator*() const;
    Iterator& operator++();
    bool operator==(const Iterator& other) const { return index_ == other.index_; }
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    friend struct NodeAccess;
    Iterator(const void* doc, size_t index, bool object) : doc_(doc), index_(index), object_(object) {}

    const void* doc_ = nullptr;
    size_t index_ = 0;
    bool object_ = false;
  };
  Iterator begin() const;
  Iterator end() const;

 private:
  friend struct NodeAccess;
  Node(const void* doc, size_t index) : doc_(doc), index_(index) {}

  // A position on the parsed tape; a null doc_ is the empty node.
  const void* doc_ = nullptr;
  size_t index_ = 0;
};

// A parsed JSON text. Nodes point into it and must not outlive it; moving
// the document keeps them valid.
class Document {
 public:
  // An empty, failed document.
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;

  // Parses the text. On a syntax error (or running out of memory) ok() is
  // false, error() says why and Root() is an empty node.
  static Document Parse(std::string_view text);

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  Node Root() const;

 private:
  std::unique_ptr<DocumentData> data_;
  bool ok_ = false;
  std::string error_ = "nothing parsed";
};

}  // namespace tinto::json
