// The JSON reader: simdjson's DOM parser builds its tape, the document keeps
// the tape (the parser and its index of the text go as soon as parsing is
// done) and nodes and iterators are simdjson's own tape references, held as
// plain bits so the header stays free of simdjson.
#include "platform/json/json.h"

#include <simdjson.h>

#include <bit>
#include <cmath>
#include <limits>
#include <new>

namespace tinto::json {

// Nodes and iterators refer to this tape by address. It lives on the heap, so handing the data to
// a Document does not move it.
struct DocumentData {
  simdjson::dom::document tape;
};

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// What a tape reference is made of: the document and a position on its tape.
struct Bits {
  // Null marks an empty node, which has no tape to read.
  const void* doc;
  size_t index;
};
// bit_cast needs equal sizes and trivially copyable types. These checks do not cover the order of
// the fields: document first, index second must also match simdjson's own layout.
static_assert(sizeof(element) == sizeof(Bits) && std::is_trivially_copyable_v<element>);
static_assert(sizeof(simdjson::dom::array::iterator) == sizeof(Bits) &&
              std::is_trivially_copyable_v<simdjson::dom::array::iterator>);
static_assert(sizeof(simdjson::dom::object::iterator) == sizeof(Bits) &&
              std::is_trivially_copyable_v<simdjson::dom::object::iterator>);

// Cuts the fraction off toward zero and holds the result in range: for int, -3.7 gives -3 and 3e9
// gives 2147483647.
template <typename Int>
Int ClampToInt(double v) {
  constexpr double lo = double(std::numeric_limits<Int>::min());
  constexpr double hi = double(std::numeric_limits<Int>::max());
  if (!(v > lo)) return std::numeric_limits<Int>::min();  // also catches NaN, though JSON has none
  // For int64_t, hi rounds up to 2^63, which the type cannot hold, so equality must clamp too;
  // converting it would be undefined.
  if (v >= hi) return std::numeric_limits<Int>::max();
  return Int(std::trunc(v));
}

}  // namespace

// Conversions between our handles and simdjson's tape references.
struct NodeAccess {
  // Only repacks the bits. Asking the element for its type or value reads the tape, so callers
  // rule out an empty node first.
  static element Element(const Node& n) { return std::bit_cast<element>(Bits{n.doc_, n.index_}); }
  static Node Make(element e) {
    const Bits bits = std::bit_cast<Bits>(e);
    return Node(bits.doc, bits.index);
  }
  static bool Empty(const Node& n) { return n.doc_ == nullptr; }
  // Only for nodes of that kind.
  static simdjson::dom::array Array(const Node& n) {
    simdjson::dom::array a;
    if (Element(n).get_array().get(a) != simdjson::SUCCESS) return {};
    return a;
  }
  static simdjson::dom::object Object(const Node& n) {
    simdjson::dom::object o;
    if (Element(n).get_object().get(o) != simdjson::SUCCESS) return {};
    return o;
  }

  static Node::Iterator Make(simdjson::dom::array::iterator it) {
    const Bits bits = std::bit_cast<Bits>(it);
    // Array and object iterators have the same bits, so the flag is what tells operator* and
    // operator++ which one to rebuild.
    return Node::Iterator(bits.doc, bits.index, false);
  }
  static Node::Iterator Make(simdjson::dom::object::iterator it) {
    const Bits bits = std::bit_cast<Bits>(it);
    return Node::Iterator(bits.doc, bits.index, true);
  }
  static simdjson::dom::array::iterator ArrayIt(const Node::Iterator& it) {
    return std::bit_cast<simdjson::dom::array::iterator>(Bits{it.doc_, it.index_});
  }
  static simdjson::dom::object::iterator ObjectIt(const Node::Iterator& it) {
    return std::bit_cast<simdjson::dom::object::iterator>(Bits{it.doc_, it.index_});
  }
  static bool OverObject(const Node::Iterator& it) { return it.object_; }
};

Kind Node::kind() const {
  if (NodeAccess::Empty(*this)) return Kind::Empty;
  switch (NodeAccess::Element(*this).type()) {
    case element_type::ARRAY: return Kind::Array;
    case element_type::OBJECT: return Kind::Object;
    case element_type::STRING: return Kind::String;
    case element_type::INT64: return Kind::Int;
    // Only numbers above the int64 range are unsigned on the tape; they read
    // as reals so AsDouble stays close and AsInt clamps.
    case element_type::UINT64: return Kind::Float;
    case element_type::DOUBLE: return Kind::Float;
    case element_type::BOOL: return Kind::Bool;
    case element_type::NULL_VALUE: return Kind::Null;
  }
  return Kind::Empty;
}

// Scans the members from the start on each call, so a lookup costs time in proportion to the
// object's size. A missing key, or a node that is not an object, gives an empty node.
Node Node::operator[](std::string_view key) const {
  if (kind() != Kind::Object) return {};
  // The first member with that key, as the text lists them.
  for (auto field : NodeAccess::Object(*this)) {
    if (field.key == key) return NodeAccess::Make(field.value);
  }
  return {};
}

std::string Node::ToJson() const {
  if (NodeAccess::Empty(*this)) return {};
  return simdjson::minify(NodeAccess::Element(*this));
}

bool Node::HasMember(std::string_view key) const { return !(*this)[key].empty(); }

// simdjson stores this count saturated at 0xFFFFFF, so 16777215 means that many or more.
size_t Node::Count() const {
  switch (kind()) {
    case Kind::Array: return NodeAccess::Array(*this).size();
    case Kind::Object: return NodeAccess::Object(*this).size();
    default: return 0;
  }
}

// Values take differing room on the tape, so reaching an index means walking from the first one.
// Going through a large container by At(i) is quadratic; iterators avoid that. For an object this
// gives the value whose key KeyAt returns for the same index.
Node Node::At(size_t index) const {
  const Kind k = kind();
  if (k != Kind::Array && k != Kind::Object) return {};
  size_t i = 0;
  for (Iterator it = begin(), stop = end(); it != stop; ++it, ++i) {
    if (i == index) return *it;
  }
  return {};
}

std::string_view Node::KeyAt(size_t index) const {
  if (kind() != Kind::Object) return {};
  size_t i = 0;
  for (auto field : NodeAccess::Object(*this)) {
    if (i++ == index) return field.key;
  }
  return {};
}

std::string_view Node::AsStringView() const {
  if (kind() != Kind::String) return {};
  // The view points into the document's string storage and must not outlive it. value_unsafe skips
  // the error check, which is sound because kind() has already settled the type; the number
  // getters rely on the same.
  return NodeAccess::Element(*this).get_string().value_unsafe();
}

int64_t Node::AsInt64() const {
  const element e = NodeAccess::Element(*this);
  switch (kind()) {
    // Read directly, since a detour through double would lose digits beyond 2^53.
    case Kind::Int: return e.get_int64().value_unsafe();
    // Also takes integers above the int64 range: 9223372036854775808 comes back as
    // 9223372036854775807.
    case Kind::Float: return ClampToInt<int64_t>(AsDouble());
    default: return 0;
  }
}

int Node::AsInt() const {
  switch (kind()) {
    case Kind::Int: {
      const int64_t v = NodeAccess::Element(*this).get_int64().value_unsafe();
      if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
      if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
      return int(v);
    }
    case Kind::Float: return ClampToInt<int>(AsDouble());
    default: return 0;
  }
}

double Node::AsDouble() const {
  if (NodeAccess::Empty(*this)) return 0.0;
  const element e = NodeAccess::Element(*this);
  // Switches on the tape's type because kind() reports both UINT64 and DOUBLE as Float, and each
  // needs its own getter. Strings are not converted: "12" gives 0.0.
  switch (e.type()) {
    case element_type::INT64: return double(e.get_int64().value_unsafe());
    case element_type::UINT64: return double(e.get_uint64().value_unsafe());
    case element_type::DOUBLE: return e.get_double().value_unsafe();
    default: return 0.0;
  }
}

// No conversion takes place: the number 1 and the string "true" both read as false.
bool Node::AsBool() const {
  return kind() == Kind::Bool && NodeAccess::Element(*this).get_bool().value_unsafe();
}

Node::Iterator Node::begin() const {
  switch (kind()) {
    case Kind::Array: return NodeAccess::Make(NodeAccess::Array(*this).begin());
    case Kind::Object: return NodeAccess::Make(NodeAccess::Object(*this).begin());
    default: return {};
  }
}

Node::Iterator Node::end() const {
  switch (kind()) {
    case Kind::Array: return NodeAccess::Make(NodeAccess::Array(*this).end());
    case Kind::Object: return NodeAccess::Make(NodeAccess::Object(*this).end());
    default: return {};
  }
}

Node Node::Iterator::operator*() const {
  // Iterating an object yields its values only; the keys come from KeyAt.
  if (NodeAccess::OverObject(*this)) return NodeAccess::Make(NodeAccess::ObjectIt(*this).value());
  return NodeAccess::Make(*NodeAccess::ArrayIt(*this));
}

// Rebuilds simdjson's iterator, advances it and packs it again. Adding 1 to the index would not
// do, as a step must pass over a whole nested value.
Node::Iterator& Node::Iterator::operator++() {
  if (NodeAccess::OverObject(*this)) {
    auto it = NodeAccess::ObjectIt(*this);
    ++it;
    *this = NodeAccess::Make(it);
  } else {
    auto it = NodeAccess::ArrayIt(*this);
    ++it;
    *this = NodeAccess::Make(it);
  }
  return *this;
}

// Defined here, where DocumentData is a complete type, because destroying the data needs its
// definition.
Document::Document() = default;
Document::~Document() = default;
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::Parse(std::string_view text) {
  Document result;
  // Some editors put a byte-order mark in front of a file they save.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // simdjson takes documents of less than 4 GB. The length is tested after the byte-order mark is
  // removed.
  if (text.size() >= std::numeric_limits<uint32_t>::max()) {
    result.error_ = "JSON text too large: " + std::to_string(text.size()) + " bytes";
    return result;
  }
  try {
    auto data = std::make_unique<DocumentData>();
    // The parser is local and goes at the end of the try block; the tape survives because parsing
    // writes into data->tape rather than the parser's own document.
    simdjson::dom::parser parser;
    element root;
    // The parser copies the text into a padded buffer of its own when needed.
    simdjson::error_code err =
        parser.parse_into_document(data->tape, text.data(), text.size(), true).get(root);
    if (err != simdjson::SUCCESS) {
      result.error_ = simdjson::error_message(err);
      return result;
    }
    // Handed over only after success, so a failed parse leaves data_ null and Root() returns an
    // empty node, from which the getters read zero, false or empty text.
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

Node Document::Root() const { return data_ ? NodeAccess::Make(data_->tape.root()) : Node(); }

}  // namespace tinto::json
