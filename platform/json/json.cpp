// The JSON reader: simdjson's DOM parser, then one pass that copies the tree
// into a flat table in which the children of every array and object sit next
// to each other. That gives constant-time element access and cheap node
// handles, and lets the parser and its buffers go as soon as parsing is done.
#include "platform/json/json.h"

#include <simdjson.h>

#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace tinto::json {

// One value. The children of an array sit in one block; an object's block
// holds two entries per member, its key (a string) and then its value.
struct Entry {
  Kind kind = Kind::Null;
  uint32_t count = 0;  // elements or members of a container, bytes of a string
  union {
    int64_t integer;
    double real;
    bool boolean;
    uint32_t first;    // first child of a container, first byte of a string
  };
  Entry() : integer(0) {}
};
static_assert(sizeof(Entry) == 16, "entries are kept small: a save can hold a million values");

struct DocumentData {
  std::vector<Entry> entries;
  std::string text;  // every key and string value, back to back

  const Entry* At(uint32_t index) const { return &entries[index]; }

  void SetString(uint32_t slot, std::string_view s) {
    Entry& e = entries[slot];
    e.kind = Kind::String;
    e.first = uint32_t(text.size());
    e.count = uint32_t(s.size());
    text.append(s);
  }
  std::string_view StringAt(uint32_t index) const {
    const Entry* e = At(index);
    return std::string_view(text).substr(e->first, e->count);
  }
};

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Fills entries[slot] from e; the children of containers go into one block.
// Recursion depth is bounded by the parser's own depth limit.
void Convert(DocumentData& doc, element e, uint32_t slot) {
  switch (e.type()) {
    case element_type::ARRAY: {
      simdjson::dom::array array;
      if (e.get_array().get(array) != simdjson::SUCCESS) return;
      const uint32_t first = uint32_t(doc.entries.size());
      const uint32_t n = uint32_t(array.size());
      doc.entries.resize(size_t(first) + n);
      doc.entries[slot].kind = Kind::Array;
      doc.entries[slot].first = first;
      doc.entries[slot].count = n;
      uint32_t k = first;
      for (element child : array) Convert(doc, child, k++);
      return;
    }
    case element_type::OBJECT: {
      simdjson::dom::object object;
      if (e.get_object().get(object) != simdjson::SUCCESS) return;
      const uint32_t first = uint32_t(doc.entries.size());
      const uint32_t n = uint32_t(object.size());
      doc.entries.resize(size_t(first) + 2 * size_t(n));
      doc.entries[slot].kind = Kind::Object;
      doc.entries[slot].first = first;
      doc.entries[slot].count = n;
      uint32_t k = first;
      for (auto field : object) {
        doc.SetString(k, field.key);
        Convert(doc, field.value, k + 1);
        k += 2;
      }
      return;
    }
    case element_type::STRING: {
      std::string_view s;
      if (e.get_string().get(s) == simdjson::SUCCESS) doc.SetString(slot, s);
      return;
    }
    case element_type::INT64: {
      int64_t v = 0;
      if (e.get_int64().get(v) != simdjson::SUCCESS) return;
      doc.entries[slot].kind = Kind::Int;
      doc.entries[slot].integer = v;
      return;
    }
    case element_type::UINT64: {
      // Only numbers above the int64 range land here; they are kept as reals
      // so AsDouble stays close and AsInt clamps.
      uint64_t v = 0;
      if (e.get_uint64().get(v) != simdjson::SUCCESS) return;
      doc.entries[slot].kind = Kind::Float;
      doc.entries[slot].real = double(v);
      return;
    }
    case element_type::DOUBLE: {
      double v = 0;
      if (e.get_double().get(v) != simdjson::SUCCESS) return;
      doc.entries[slot].kind = Kind::Float;
      doc.entries[slot].real = v;
      return;
    }
    case element_type::BOOL: {
      bool v = false;
      if (e.get_bool().get(v) != simdjson::SUCCESS) return;
      doc.entries[slot].kind = Kind::Bool;
      doc.entries[slot].boolean = v;
      return;
    }
    case element_type::NULL_VALUE:
      doc.entries[slot].kind = Kind::Null;
      return;
  }
}

template <typename Int>
Int ClampToInt(double v) {
  constexpr double lo = double(std::numeric_limits<Int>::min());
  constexpr double hi = double(std::numeric_limits<Int>::max());
  if (!(v > lo)) return std::numeric_limits<Int>::min();  // also catches NaN, though JSON has none
  if (v >= hi) return std::numeric_limits<Int>::max();
  return Int(std::trunc(v));
}

}  // namespace

Kind Node::kind() const { return doc_ ? doc_->At(index_)->kind : Kind::Empty; }

Node Node::operator[](std::string_view key) const {
  if (!doc_) return {};
  const Entry* e = doc_->At(index_);
  if (e->kind != Kind::Object) return {};
  for (uint32_t i = e->first, end = e->first + 2 * e->count; i < end; i += 2) {
    if (doc_->StringAt(i) == key) return Node(doc_, i + 1);
  }
  return {};
}

bool Node::HasMember(std::string_view key) const { return !(*this)[key].empty(); }

size_t Node::Count() const {
  if (!doc_) return 0;
  const Entry* e = doc_->At(index_);
  return (e->kind == Kind::Array || e->kind == Kind::Object) ? e->count : 0;
}

Node Node::At(size_t index) const {
  if (index >= Count()) return {};
  const Entry* e = doc_->At(index_);
  const uint32_t i = uint32_t(index);
  return Node(doc_, e->kind == Kind::Object ? e->first + 2 * i + 1 : e->first + i);
}

std::string_view Node::KeyAt(size_t index) const {
  if (kind() != Kind::Object || index >= Count()) return {};
  return doc_->StringAt(doc_->At(index_)->first + 2 * uint32_t(index));
}

std::string_view Node::AsStringView() const {
  return kind() == Kind::String ? doc_->StringAt(index_) : std::string_view();
}

int64_t Node::AsInt64() const {
  switch (kind()) {
    case Kind::Int: return doc_->At(index_)->integer;
    case Kind::Float: return ClampToInt<int64_t>(doc_->At(index_)->real);
    default: return 0;
  }
}

int Node::AsInt() const {
  switch (kind()) {
    case Kind::Int: {
      int64_t v = doc_->At(index_)->integer;
      if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
      if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
      return int(v);
    }
    case Kind::Float: return ClampToInt<int>(doc_->At(index_)->real);
    default: return 0;
  }
}

double Node::AsDouble() const {
  switch (kind()) {
    case Kind::Int: return double(doc_->At(index_)->integer);
    case Kind::Float: return doc_->At(index_)->real;
    default: return 0.0;
  }
}

bool Node::AsBool() const { return kind() == Kind::Bool && doc_->At(index_)->boolean; }

Node::Iterator Node::begin() const {
  if (!Count()) return Iterator(nullptr, 0, 1);
  const Entry* e = doc_->At(index_);
  return e->kind == Kind::Object ? Iterator(doc_, e->first + 1, 2) : Iterator(doc_, e->first, 1);
}

Node::Iterator Node::end() const {
  if (!Count()) return Iterator(nullptr, 0, 1);
  const Entry* e = doc_->At(index_);
  return e->kind == Kind::Object ? Iterator(doc_, e->first + 2 * e->count + 1, 2)
                                 : Iterator(doc_, e->first + e->count, 1);
}

Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::Parse(std::string_view text) {
  Document result;
  // Some editors put a byte-order mark in front of a file they save.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    result.error_ = "JSON text too large: " + std::to_string(text.size()) + " bytes";
    return result;
  }
  try {
    simdjson::dom::parser parser;
    element root;
    // The parser copies the text into a padded buffer of its own when needed.
    simdjson::error_code err = parser.parse(text.data(), text.size(), true).get(root);
    if (err != simdjson::SUCCESS) {
      result.error_ = simdjson::error_message(err);
      return result;
    }
    auto data = std::make_unique<DocumentData>();
    // A JSON text holds at most one value per two bytes (plus one), so this
    // never grows; pages of the reserve that stay unused are never touched.
    data->entries.reserve(text.size() / 2 + 2);
    data->entries.emplace_back();
    Convert(*data, root, 0);
    result.data_ = std::move(data);
    result.ok_ = true;
    result.error_.clear();
  } catch (const std::bad_alloc&) {
    result.data_.reset();
    result.error_ = "out of memory while reading JSON";
  } catch (const std::exception& e) {
    result.data_.reset();
    result.error_ = std::string("JSON reader failed: ") + e.what();
  }
  return result;
}

Node Document::Root() const { return data_ ? Node(data_.get(), 0) : Node(); }

}  // namespace tinto::json
