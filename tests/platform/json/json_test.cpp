// The JSON reader: values of every kind, the defaults for missing members and
// wrong kinds, nesting, big arrays, and broken text reported as an error.
#include "platform/json/json.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace tinto::json {
namespace {

// Parses short JSON texts and checks what comes back through one path: Document::Parse takes the
// text, ok() and error() tell how it went, Root() gives the first Node, and indexing by key or
// position leads to deeper ones. The As... calls then turn a Node into a C++ value. Indexing and
// reading need no check in between, because a step that leads nowhere gives an empty Node that can
// be indexed again and reads as defaults. Success is therefore asserted on the Document first;
// otherwise a failed parse would look like a text full of missing members.
TEST(JsonTest, ReadsValuesOfEveryKind) {
  Document doc = Document::Parse(R"({
    "name": "Cat \"Tom\" ❤️\n", "count": 42, "negative": -7, "ratio": 0.25,
    "done": true, "off": false, "nothing": null, "list": [1, 2, 3], "empty": {}
  })");
  ASSERT_TRUE(doc.ok()) << doc.error();
  Node root = doc.Root();
  EXPECT_EQ(root.kind(), Kind::Object);
  // The null and the empty object count as members like the others.
  EXPECT_EQ(root.Count(), 9u);
  EXPECT_EQ(root["name"].AsString(), "Cat \"Tom\" ❤️\n");
  EXPECT_EQ(root["count"].AsInt(), 42);
  EXPECT_EQ(root["negative"].AsInt64(), -7);
  EXPECT_DOUBLE_EQ(root["ratio"].AsDouble(), 0.25);
  EXPECT_FLOAT_EQ(root["count"].AsFloat(), 42.0f);
  EXPECT_TRUE(root["done"].AsBool());
  EXPECT_FALSE(root["off"].AsBool());
  EXPECT_TRUE(root["nothing"].IsNull());
  EXPECT_TRUE(root["list"].IsArray());
  EXPECT_TRUE(root["empty"].IsObject());
  EXPECT_EQ(root["empty"].Count(), 0u);
  EXPECT_EQ(root.KeyAt(0), "name");
  EXPECT_EQ(root.KeyAt(8), "empty");
  EXPECT_EQ(root[1].AsInt(), 42);  // object members by position

  // The three bytes before the brace are not JSON, so the reader has to skip them for the parse to
  // succeed.
  Document marked = Document::Parse("\xEF\xBB\xBF{\"a\": 1}");  // an editor's byte-order mark
  ASSERT_TRUE(marked.ok()) << marked.error();
  EXPECT_EQ(marked.Root()["a"].AsInt(), 1);
}

TEST(JsonTest, MissingMembersAndWrongKindsReadAsDefaults) {
  Document doc = Document::Parse(
      R"({"text": "12", "number": 5, "flag": true, "list": [1], "object": {"a": 1}, "null": null})");
  ASSERT_TRUE(doc.ok());
  Node root = doc.Root();
  struct Case {
    const char* member;
    Node node;
  };
  // Each row reaches a node without a usable value by a different route. The chain through
  // "absent" takes two more steps from an empty node, which shows that one missing link does not
  // have to be checked before the next.
  const Case cases[] = {
      {"absent", root["absent"]},
      {"absent.deeper", root["absent"]["deeper"][3]},
      {"index past the end", root["list"][1]},
      {"member of an array", root["list"]["a"]},
      {"element of a string", root["text"][0]},
      {"member of a number", root["number"]["a"]},
      {"null", root["null"]},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node.AsString(), "") << c.member;
    EXPECT_EQ(c.node.AsInt(), 0) << c.member;
    EXPECT_EQ(c.node.AsDouble(), 0.0) << c.member;
    EXPECT_FALSE(c.node.AsBool()) << c.member;
    EXPECT_EQ(c.node.Count(), 0u) << c.member;
    // Equal ends mean that a range-for over such a node runs zero times.
    EXPECT_EQ(c.node.begin(), c.node.end()) << c.member;
  }
  EXPECT_TRUE(root["absent"].empty());
  // empty() tells a missing member from a null one: the null is present in the text, though it
  // reads as the same defaults.
  EXPECT_FALSE(root["null"].empty());

  // A value of one kind asked for as another gives that kind's default.
  EXPECT_EQ(root["text"].AsInt(), 0);
  EXPECT_FALSE(root["text"].AsBool());
  EXPECT_EQ(root["number"].AsString(), "");
  EXPECT_FALSE(root["number"].AsBool());
  EXPECT_EQ(root["flag"].AsInt(), 0);
  EXPECT_EQ(root["flag"].AsString(), "");
  EXPECT_EQ(root["list"].AsInt(), 0);
  EXPECT_EQ(root["object"].AsString(), "");
  EXPECT_EQ(root["text"].KeyAt(0), "");
  // A negative position is out of range like one past the end; it does not count from the back.
  EXPECT_TRUE(root["list"][-1].empty());
}

// Fractions are cut toward zero, so -2.7 gives -2 and not -3. A number outside the target type
// stops at the nearer limit: 3000000000 is above 2147483647 and reads as INT_MAX.
TEST(JsonTest, NumbersTruncateToIntsAndClamp) {
  Document doc = Document::Parse(
      R"([3.0, 2.7, -2.7, 1e3, 3000000000, -3000000000, 9223372036854775807,
          18446744073709551615, 1e300, -1e300, 0.0000001])");
  ASSERT_TRUE(doc.ok()) << doc.error();
  Node a = doc.Root();
  const int expected[] = {3, 2, -2, 1000, INT_MAX, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MIN, 0};
  // Asserted, because the loop below indexes expected by the array's own count.
  ASSERT_EQ(a.Count(), std::size(expected));
  for (size_t i = 0; i < a.Count(); ++i) EXPECT_EQ(a[i].AsInt(), expected[i]) << "element " << i;

  // The same element was clamped as an int; 64 bits hold it exactly.
  EXPECT_EQ(a[4].AsInt64(), 3000000000);
  EXPECT_EQ(a[6].AsInt64(), INT64_MAX);
  // 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit integer, so it clamps here,
  // while AsDouble below keeps its size.
  EXPECT_EQ(a[7].AsInt64(), INT64_MAX);
  EXPECT_EQ(a[9].AsInt64(), INT64_MIN);
  EXPECT_DOUBLE_EQ(a[7].AsDouble(), 18446744073709551615.0);
  EXPECT_TRUE(a[0].IsNumber());
}

TEST(JsonTest, NestedArraysAndObjects) {
  Document doc = Document::Parse(R"({"picture_infos": [
      {"id": "cat", "progress": [[0, 1, 2], [], [[7]]]},
      {"id": "dog", "progress": [[3, 4]]}
  ]})");
  ASSERT_TRUE(doc.ok());
  Node infos = doc.Root()["picture_infos"];
  ASSERT_EQ(infos.Count(), 2u);
  EXPECT_EQ(infos[0]["id"].AsString(), "cat");
  Node progress = infos[0]["progress"];
  EXPECT_EQ(progress.Count(), 3u);
  EXPECT_EQ(progress[0][2].AsInt(), 2);
  // The empty inner array still takes a place, so [[7]] stays at position 2.
  EXPECT_EQ(progress[1].Count(), 0u);
  EXPECT_EQ(progress[2][0][0].AsInt(), 7);
  EXPECT_EQ(infos[1]["progress"][0][1].AsInt(), 4);

  std::string ids;
  for (Node info : infos) ids += info["id"].AsString() + ";";
  EXPECT_EQ(ids, "cat;dog;");

  // Iterating an object visits its member values in text order.
  Document members = Document::Parse(R"({"a": 1, "b": {"c": 20}, "d": [300], "e": 4000})");
  ASSERT_TRUE(members.ok());
  std::string kinds;
  int sum = 0;
  for (Node value : members.Root()) {
    kinds += value.IsObject() ? 'o' : value.IsArray() ? 'a' : 'n';
    // Each member fills its own decimal digit: 1, then 20 from b's "c", 300 from the first element
    // of d, and 4000. A member skipped or visited twice changes 4321. The reads that do not fit a
    // value's kind add 0.
    sum += value.AsInt() + value["c"].AsInt() + (value.IsArray() ? value[0].AsInt() : 0);
  }
  EXPECT_EQ(kinds, "noan");
  EXPECT_EQ(sum, 4321);
  EXPECT_EQ(members.Root()["b"]["c"].AsInt(), 20);
  EXPECT_EQ(members.Root().KeyAt(3), "e");
}

TEST(JsonTest, ANodeWritesItselfBackAsCompactText) {
  Document doc = Document::Parse(R"({"records": [ {"id": "caf\u00e9", "p": [[1, -2], []], "ok": true, "n": null} ]})");
  ASSERT_TRUE(doc.ok());
  const std::string text = doc.Root()["records"][0].ToJson();
  EXPECT_EQ(text, "{\"id\":\"caf\xc3\xa9\",\"p\":[[1,-2],[]],\"ok\":true,\"n\":null}");
  // Read again it is the same record.
  Document again = Document::Parse(text);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again.Root()["id"].AsString(), "caf\xc3\xa9");
  EXPECT_EQ(again.Root()["p"][0][1].AsInt(), -2);
  // A Node that belongs to no value writes nothing at all, not the word null.
  EXPECT_EQ(Node().ToJson(), "");
}

TEST(JsonTest, BigArrayReadsEveryElementInOrder) {
  // A saved game of a 500 x 500 picture: a quarter of a million [x, y, color] records.
  constexpr int kCells = 250'000;
  std::string text = "{\"records\":[";
  for (int i = 0; i < kCells; ++i) {
    if (i) text += ',';
    // Each record can be worked out from its index: i = 750 gives [250,1,10], so the loop below
    // needs no second table.
    text += '[' + std::to_string(i % 500) + ',' + std::to_string(i / 500) + ',' +
            std::to_string(i % 37) + ']';
  }
  text += "]}";
  Document doc = Document::Parse(text);
  ASSERT_TRUE(doc.ok()) << doc.error();
  Node records = doc.Root()["records"];
  ASSERT_EQ(records.Count(), size_t(kCells));
  int64_t i = 0;
  // Gathered in one flag, so a wrong order gives one failure and not a quarter of a million.
  bool inOrder = true;
  for (Node r : records) {
    inOrder = inOrder && r.Count() == 3 && r[0].AsInt() == i % 500 && r[1].AsInt() == i / 500 &&
              r[2].AsInt() == i % 37;
    ++i;
  }
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(i, kCells);
  EXPECT_EQ(records[kCells - 1][1].AsInt(), (kCells - 1) / 500);
}

TEST(JsonTest, BrokenTextIsAnErrorNotACrash) {
  // The entries are plain C strings, so the last one ends at its zero byte and is read as "nul".
  // 1e999 has valid syntax but lies beyond the range of a double, unlike the 1e300 accepted above.
  const char* broken[] = {
      "",
      "{",
      R"({"a": 1,})",
      R"({"a": [1, 2)",
      R"({"a": "unterminated)",
      R"({"a": 01})",
      R"({"a": 1e999})",
      "[1] trailing",
      R"({"a": "\x"})",
      "\xff\xfe{}",
      "nul\0l",
  };
  for (const char* text : broken) {
    Document doc = Document::Parse(text);
    EXPECT_FALSE(doc.ok()) << text;
    EXPECT_FALSE(doc.error().empty()) << text;
    EXPECT_TRUE(doc.Root().empty()) << text;
    EXPECT_EQ(doc.Root()["a"].AsInt(), 0);
  }
  // The brackets balance, so the text is refused for its depth alone. A reader that recursed
  // without a limit could run out of stack here.
  std::string deep(100'000, '[');
  Document tooDeep = Document::Parse(deep + std::string(100'000, ']'));
  EXPECT_FALSE(tooDeep.ok());
}

TEST(JsonTest, EscapedKeysAndStringsKeepTheirWholeText) {
  Document doc = Document::Parse(R"({"a\u0062": "x\u0000y", "k\"": [true]})");
  ASSERT_TRUE(doc.ok()) << doc.error();
  // The length is given because a plain literal would end at the zero byte and compare as "x".
  EXPECT_EQ(doc.Root()["ab"].AsStringView(), std::string_view("x\0y", 3));
  EXPECT_EQ(doc.Root().KeyAt(1), "k\"");
  EXPECT_TRUE(doc.Root()["k\""][0].AsBool());
}

// The node is taken before the move and read after it, so what it refers to must not live inside
// the Document object itself. The second parse comes in between to show that new text does not
// replace the old value.
TEST(JsonTest, NodesStayValidWhenTheDocumentMoves) {
  Document doc = Document::Parse(R"({"key": "value"})");
  Node key = doc.Root()["key"];
  Document moved = std::move(doc);
  Document other = Document::Parse(R"({"key": "other"})");
  EXPECT_EQ(key.AsStringView(), "value");
  EXPECT_EQ(other.Root()["key"].AsStringView(), "other");
  EXPECT_EQ(Document().Root().kind(), Kind::Empty);
  EXPECT_FALSE(Document().ok());
}

}  // namespace
}  // namespace tinto::json
