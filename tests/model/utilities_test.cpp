// The JSON text writer.
#include "model/utilities.h"

#include <gtest/gtest.h>

namespace tinto {
namespace {

TEST(JsonWriter, WritesKindsInInsertionOrderWithoutWhiteSpace) {
  JsonValue root = JsonValue::Object();
  root.Add("z", 1);
  // Add returns the stored value, so the Push lands in the array inside root. The key z goes in
  // before a to show that keys are not sorted.
  root.Add("a", JsonValue::Array()).Push(true);
  root.Add("n", -42);
  // This is one past 2^53 in size, which a double cannot hold exactly, so a detour through
  // floating point would change the last digit.
  root.Add("big", int64_t{-9007199254740993});
  root.Add("s", "custom_12");
  root.Add("list", JsonValue::IntList({3, -1, 0}));
  root.Add("rows", JsonValue::IntRows({1, 2, 3, 4, 5, 6}, 3));
  root.Add("empty", JsonValue::IntRows({}, 3));
  root.Add("obj", JsonValue::Object());
  // The view calls get a bare pointer and a count, so these vectors are kept alive until the text
  // has been written.
  const std::vector<int> owned{7, 8};
  const std::vector<std::array<int, 3>> cells{{1, 2, 3}, {-1, 40, 123456}};
  root.Add("view", JsonValue::IntView(owned.data(), owned.size()));
  root.Add("cells", JsonValue::TripleView(cells.data(), cells.size()));
  root.Add("none", JsonValue::TripleView(nullptr, 0));
  EXPECT_EQ(Utilities::ConvertToJsonString(root, false),
            R"({"z":1,"a":[true],"n":-42,"big":-9007199254740993,"s":"custom_12","list":[3,-1,0],)"
            R"("rows":[[1,2,3],[4,5,6]],"empty":[],"obj":{},"view":[7,8],)"
            R"("cells":[[1,2,3],[-1,40,123456]],"none":[]})");
}

TEST(JsonWriter, LongListsCrossTheWritersBlocksIntact) {
  // Far more numbers than one block holds, of every width.
  std::vector<int> values;
  std::vector<std::array<int, 3>> cells;
  std::string expectedList = "[";
  std::string expectedCells = "[";
  for (int i = 0; i < 6000; ++i) {
    // Every seventh value is -1, and the others run from -1000 up to seven digits. The largest
    // product, 5999 * 7919, still fits an int.
    const int v = (i % 7 == 0) ? -1 : (i * 7919) % 2000003 - 1000;
    values.push_back(v);
    expectedList += (i ? "," : "") + std::to_string(v);
    cells.push_back({i, v, -i});
    expectedCells += std::string(i ? "," : "") + "[" + std::to_string(i) + "," + std::to_string(v) +
                     "," + std::to_string(-i) + "]";
  }
  expectedList += "]";
  expectedCells += "]";
  JsonValue root = JsonValue::Array();
  root.Push(JsonValue::IntList(values));
  root.Push(JsonValue::TripleView(cells.data(), cells.size()));
  std::vector<int> flat;
  // Flattened and cut into rows of three, the same numbers must give the same text as the triples,
  // so expectedCells serves for both.
  for (const auto& c : cells) flat.insert(flat.end(), c.begin(), c.end());
  root.Push(JsonValue::IntRows(flat, 3));
  EXPECT_EQ(Utilities::ConvertToJsonString(root, false),
            "[" + expectedList + "," + expectedCells + "," + expectedCells + "]");
}

TEST(JsonWriter, EscapesWhatJsonRequires) {
  JsonValue root = JsonValue::Object();
  root.Add("k\"ey", std::string("a\"b\\c\n\x01\x1f/é"));
  EXPECT_EQ(Utilities::ConvertToJsonString(root, false),
            "{\"k\\\"ey\":\"a\\\"b\\\\c\\n\\u0001\\u001f/é\"}");
}

TEST(JsonWriter, QuoteEscapesForEmbedding) {
  JsonValue root = JsonValue::Object();
  root.Add("id", "x");
  root.Add("v", JsonValue::IntList({1}));
  // Quotes gain a backslash, but no outer quotes are added, so the caller has to supply them.
  EXPECT_EQ(Utilities::ConvertToJsonString(root, true), R"({\"id\":\"x\",\"v\":[1]})");
}

TEST(JsonWriter, RefusesNull) {
  JsonValue root = JsonValue::Object();
  root.Add("fine", 1);
  // The null sits inside a nested array. One null at any depth leaves the whole result without a
  // value, and the valid entry before it does not rescue a partial text.
  root.Add("bad", JsonValue::Array()).Push(JsonValue());
  EXPECT_FALSE(Utilities::ConvertToJsonString(root, false).has_value());
  EXPECT_FALSE(Utilities::ConvertToJsonString(JsonValue(), false).has_value());
}

}  // namespace
}  // namespace tinto
