// How long reading a big saved game takes: parsing the text and walking a
// quarter of a million [x, y, color] records (a finished 500 x 500 picture).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/json/json.h"

namespace {

std::string BigSave(int records) {
  std::string text = "{\"picture_infos\":[{\"id\":\"big\",\"player_progress\":[";
  for (int i = 0; i < records; ++i) {
    if (i) text += ',';
    text += '[' + std::to_string(i % 500) + ',' + std::to_string(i / 500) + ',' +
            std::to_string(i % 37) + ']';
  }
  text += "]}]}";
  return text;
}

void BM_ParseAndWalkBigSave(benchmark::State& state) {
  const std::string text = BigSave(int(state.range(0)));
  for (auto _ : state) {
    tinto::json::Document doc = tinto::json::Document::Parse(text);
    int64_t sum = 0;
    for (tinto::json::Node record : doc.Root()["picture_infos"][0]["player_progress"]) {
      sum += record[0].AsInt() + record[1].AsInt() + record[2].AsInt();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseAndWalkBigSave)->Arg(10'000)->Arg(250'000)->Unit(benchmark::kMillisecond);

}  // namespace
