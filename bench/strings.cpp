// What the string tables cost a frame: a HUD's worth of texts shown through
// the shipped English table, steady (the draw's case) and right after a
// language switch, when every text looks itself up again. And what a table
// of very many keys costs to read at the start.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/run.h"
#include "platform/ui/register_types.h"
#include "platform/ui/strings.h"
#include "platform/ui/text.h"

namespace qv::bench {
namespace {

const Registry& registry() {
  static const Registry r = [] {
    Registry reg;
    registerUiTypes(reg);
    return reg;
  }();
  return r;
}

struct Hud {
  std::unique_ptr<Run> run = std::make_unique<Run>(registry(), RunOptions{.echoLog = false});
  StringTables* tables = nullptr;
  std::vector<Text*> texts;

  explicit Hud(int count) {
    tables = &installStrings(*run);
    ContentErrors errors;
    tables->load(std::filesystem::path(QV_SOURCE_DIR) / "content", errors);
    tables->setLanguage("en");
    std::vector<std::string> keys;
    for (const auto& [key, text] : tables->defaultTable()->strings)
      keys.push_back(key);
    keys.push_back("还差3个梯子碎片");  // composed, matched against the keys with "{}"
    for (int i = 0; i < count; ++i) {
      Text& t = run->createObject("文字" + std::to_string(i)).addComponent<Text>();
      t.text = keys[std::size_t(i) % keys.size()];
      texts.push_back(&t);
    }
  }
};

void BM_ShownTextsSteady(benchmark::State& state) {
  Hud hud(int(state.range(0)));
  for (Text* t : hud.texts)
    benchmark::DoNotOptimize(t->shown());
  for (auto _ : state) {
    for (Text* t : hud.texts)
      benchmark::DoNotOptimize(t->shown().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShownTextsSteady)->Arg(200);

void BM_ShownTextsAfterALanguageSwitch(benchmark::State& state) {
  Hud hud(int(state.range(0)));
  bool english = true;
  for (auto _ : state) {
    english = !english;
    hud.tables->setLanguage(english ? "en" : "zh");
    for (Text* t : hud.texts)
      benchmark::DoNotOptimize(t->shown().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShownTextsAfterALanguageSwitch)->Arg(200);

// A table of N keys read as the start does, from text to lookups.
void BM_LoadTableOfManyKeys(benchmark::State& state) {
  std::string text = "{\"name\": \"Many\", \"strings\": {\n";
  for (int i = 0; i < state.range(0); ++i)
    text += (i ? ",\n" : "") + std::string("\"键") + std::to_string(i) + "\": \"text " +
            std::to_string(i) + "\"";
  text += "\n}}\n";
  for (auto _ : state) {
    StringTables tables;
    ContentErrors errors;
    tables.read("many", text, errors);
    benchmark::DoNotOptimize(tables.table("many"));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadTableOfManyKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv::bench
