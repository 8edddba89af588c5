// The JSON text writer.
#include "model/utilities.h"

#include <gtest/gtest.h>

namespace tinto {
namespace {

TEST(JsonWriter, WritesKindsInInsertionOrderWithoutWhiteSpace) {
  JsonValue root = JsonValue::Object();
  root.Add("z", 1);
  root.Add("a", JsonValue::Array()).Push(true);
  root.Add("n", -42);
  root.Add("big", int64_t{-9007199254740993});
  root.Add("s", "custom_12");
  root.Add("list", JsonValue::IntList({3, -1, 0}));
  root.Add("rows", JsonValue::IntRows({1, 2, 3, 4, 5, 6}, 3));
  root.Add("empty", JsonValue::IntRows({}, 3));
  root.Add("obj", JsonValue::Object());
  EXPECT_EQ(Utilities::ConvertToJsonString(root, false),
            R"({"z":1,"a":[true],"n":-42,"big":-9007199254740993,"s":"custom_12","list":[3,-1,0],)"
            R"("rows":[[1,2,3],[4,5,6]],"empty":[],"obj":{}})");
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
  EXPECT_EQ(Utilities::ConvertToJsonString(root, true), R"({\"id\":\"x\",\"v\":[1]})");
}

TEST(JsonWriter, RefusesNull) {
  JsonValue root = JsonValue::Object();
  root.Add("fine", 1);
  root.Add("bad", JsonValue::Array()).Push(JsonValue());
  EXPECT_FALSE(Utilities::ConvertToJsonString(root, false).has_value());
  EXPECT_FALSE(Utilities::ConvertToJsonString(JsonValue(), false).has_value());
}

}  // namespace
}  // namespace tinto
