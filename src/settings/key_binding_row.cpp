#include "settings/key_binding_row.h"

#include <algorithm>
#include <unordered_map>

#include "common/keys.h"
#include "common/stores.h"
#include "platform/core/content_files.h"
#include "platform/input/controller_glyphs.h"
#include "platform/scene/scene_manager.h"

QV_DEFINE_TYPE(按键绑定项, "按键绑定项", qv::Component)

void 按键绑定项::reflect(qv::TypeBuilder<按键绑定项>& type) {
  type.field("动作", &按键绑定项::动作)
      .field("按键", &按键绑定项::按键)
      .field("手柄", &按键绑定项::手柄)
      .action("绑定按键", &按键绑定项::绑定按键)
      .action("绑定手柄", &按键绑定项::绑定手柄)
      .action("恢复默认", &按键绑定项::恢复默认);
}

namespace {

using Capture = qv::InputSystem::Capture;

constexpr std::string_view kKeys = "keys";
constexpr std::string_view kController = "controller";
constexpr std::string_view kWalk = "walk";

// The ways to walk have their keys in a section of their own.
bool isWalking(std::string_view action) {
  return action == "forward" || action == "backward" || action == "left" || action == "right";
}

qv::JsonValue emptyObject() {
  qv::JsonValue v;
  v.type = qv::JsonValue::Type::Object;
  return v;
}

// Returns the named object, first replacing anything else under that name with an empty one. The
// reference points into the table's member vector, so it must not be used after another section is
// added.
qv::JsonValue& section(qv::JsonValue& table, std::string_view name) {
  for (qv::JsonMember& m : table.members) {
    if (m.key == name && m.value.isObject())
      return m.value;
  }
  std::erase_if(table.members, [&](const qv::JsonMember& m) { return m.key == name; });
  table.members.push_back({std::string(name), emptyObject()});
  return table.members.back().value;
}

void put(qv::JsonValue& object, const std::string& key, std::string_view value) {
  qv::JsonValue text;
  text.type = qv::JsonValue::Type::String;
  text.string = std::string(value);
  for (qv::JsonMember& m : object.members) {
    if (m.key == key) {
      m.value = std::move(text);
      return;
    }
  }
  object.members.push_back({key, std::move(text)});
}

// The defaults with the player's entries over them, as the game binds them.
std::vector<std::pair<std::string, std::string>> merged(const qv::JsonValue& defaults,
                                                        const qv::JsonValue& own,
                                                        std::string_view name) {
  std::vector<std::pair<std::string, std::string>> out;
  // Where each key stands in `out`: a table of 30,000 entries took half a minute one by one.
  std::unordered_map<std::string_view, std::size_t> at;
  for (const qv::JsonValue* table : {&defaults, &own}) {
    const qv::JsonValue* s = table->get(name);
    if (!s)
      continue;
    for (const qv::JsonMember& m : s->members) {
      if (!m.value.isString())
        continue;
      auto [it, added] = at.try_emplace(m.key, out.size());
      if (added)
        out.emplace_back(m.key, m.value.string);
      else
        out[it->second].second = m.value.string;
    }
  }
  return out;
}

}  // namespace

qv::JsonValue 按键绑定项::defaults() {
  qv::JsonValue table = emptyObject();
  const qv::SceneManager* scenes = run().system<qv::SceneManager>();
  std::string text;
  // Opened like every content file: a link out of the content folder is refused.
  if (!scenes || !qv::readContentFile(scenes->content().dir(), "input/bindings.json", text))
    return table;
  qv::JsonParseError error;
  if (!qv::parseJson(text, table, error) || !table.isObject())
    table = emptyObject();
  return table;
}

// A broken table of the player's is started afresh rather than kept broken.
qv::JsonValue 按键绑定项::own() {
  qv::JsonValue table;
  qv::JsonParseError error;
  const std::string text = common::preference(run(), prefs::kBindings);
  if (text.empty() || !qv::parseJson(text, table, error) || !table.isObject())
    table = emptyObject();
  return table;
}

void 按键绑定项::storeOwn(const qv::JsonValue& table) {
  // Stored before the input system is told, so the new table is already in place when it hears of
  // the change.
  common::setPreference(*this, prefs::kBindings, table.dump());
  if (qv::InputSystem* input = run().system<qv::InputSystem>())
    input->noteBindingsChanged();
}

std::string_view 按键绑定项::sectionOf(std::string_view device) const {
  return device == kKeys && isWalking(动作) ? kWalk : device;
}

std::string 按键绑定项::boundNames(std::string_view device) {
  std::string out;
  for (const auto& [code, action] : merged(defaults(), own(), sectionOf(device))) {
    if (action != 动作)
      continue;
    if (!out.empty())
      out += " / ";
    out += device == kController ? qv::controllerGlyph(code) : code;
  }
  return out.empty() ? "未绑定" : out;
}

void 按键绑定项::start() {
  刷新();
}

void 按键绑定项::刷新() {
  // Only the column being captured shows the prompt; the other keeps its names.
  if (qv::Text* t = 按键.get())
    t->text = waiting_ == Capture::Key ? "请按键…" : boundNames(kKeys);
  if (qv::Text* t = 手柄.get())
    t->text = waiting_ == Capture::Button ? "请按手柄按钮…" : boundNames(kController);
}

void 按键绑定项::await(Capture what) {
  qv::InputSystem* input = common::requireSystem<qv::InputSystem>(*this, "input system");
  if (!input)
    return;
  input->awaitBinding(what);
  // Overwrites a wait already running in this row, so choosing the other column moves the prompt
  // there.
  waiting_ = what;
  刷新();
}

void 按键绑定项::绑定按键() {
  await(Capture::Key);
}

// The stick walks; the ways to walk have no buttons to bind.
void 按键绑定项::绑定手柄() {
  if (!isWalking(动作))
    await(Capture::Button);
}

// Polled, since the key arrives between frames from the window's events.
void 按键绑定项::update() {
  if (waiting_ == Capture::None)
    return;
  qv::InputSystem* input = run().system<qv::InputSystem>();
  if (!input)
    return;
  std::string name = input->takeBindingPressed();
  if (name.empty())
    return;
  const Capture what = waiting_;
  waiting_ = Capture::None;
  if (name != "Escape")
    bind(what == Capture::Key ? kKeys : kController, name);
  refreshPage();
}

void 按键绑定项::onDisable() {
  // A row that isn't waiting leaves the input system alone, so disabling it doesn't cancel a
  // capture begun by another row.
  if (waiting_ == Capture::None)
    return;
  waiting_ = Capture::None;
  if (qv::InputSystem* input = run().system<qv::InputSystem>())
    input->awaitBinding(Capture::None);
}

// A key another action holds is swapped: that action takes over this one's
// keys, so no action is left without one unseen; the page says so.
void 按键绑定项::bind(std::string_view device, const std::string& code) {
  qv::JsonValue table = own();
  const qv::JsonValue base = defaults();
  const std::string_view mine = sectionOf(device);
  std::vector<std::string> previous;
  for (const auto& [bound, action] : merged(base, table, mine)) {
    if (action == 动作 && bound != code)
      previous.push_back(bound);
  }
  // A key does one thing, whether it is an action's or a way to walk.
  std::string holder;
  std::string_view holderSection;
  for (std::string_view s : device == kKeys ? std::vector{kKeys, kWalk} : std::vector{device}) {
    for (const auto& [bound, action] : merged(base, table, s)) {
      if (bound == code && !action.empty() && !(s == mine && action == 动作)) {
        holder = action;
        holderSection = s;
      }
    }
  }
  qv::JsonValue& entries = section(table, mine);
  for (const std::string& p : previous)
    put(entries, p, "");
  std::string swapped;
  if (!holder.empty()) {
    qv::JsonValue& theirs = section(table, holderSection);
    put(theirs, code, "");
    for (const std::string& p : previous) {
      put(theirs, p, holder);
      swapped += (swapped.empty() ? "" : " / ") + p;
    }
  }
  put(section(table, mine), code, 动作);
  storeOwn(table);
  if (!holder.empty())
    say(swapped.empty() ? "{} 已从另一个动作移来，那个动作现在没有按键" : "已互换：{}",
        swapped.empty() ? code : code + " ⇄ " + swapped);
}

// Every row of the page: a swap changes another row too.
void 按键绑定项::refreshPage() {
  qv::Transform* page = transform().parent();
  if (!page) {
    刷新();
    return;
  }
  for (std::size_t i = 0; i < page->childCount(); ++i) {
    if (auto* row = page->child(i)->gameObject().getComponent<按键绑定项>())
      row->刷新();
  }
}

// The page's own line under the rows, "说明", if it has one.
void 按键绑定项::say(std::string key, std::string value) {
  qv::Transform* page = transform().parent();
  for (std::size_t i = 0; page && i < page->childCount(); ++i) {
    qv::GameObject& o = page->child(i)->gameObject();
    if (o.name() != kNoteName)
      continue;
    if (auto* text = o.getComponent<qv::Text>())
      text->set(std::move(key), std::move(value));
    return;
  }
}

void 按键绑定项::恢复默认() {
  qv::JsonValue table = own();
  const qv::JsonValue base = defaults();
  for (std::string_view name : {sectionOf(kKeys), kController}) {
    qv::JsonValue& entries = section(table, name);
    const qv::JsonValue* fallback = base.get(name);
    // The player's entries that bind this action or unbind one of its
    // default keys go; the rest of the table stays.
    std::erase_if(entries.members, [&](const qv::JsonMember& m) {
      const qv::JsonValue* d = fallback ? fallback->get(m.key) : nullptr;
      return (m.value.isString() && m.value.string == 动作) ||
             (d && d->isString() && d->string == 动作);
    });
  }
  storeOwn(table);
  say("", "");
  refreshPage();
}
