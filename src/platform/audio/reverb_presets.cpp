/*
 * Keeps the EFX header's reverb presets in a constant table and finds them in two steps:
 * findReverbPreset turns a name into an index, and reverbPreset turns an index into properties.
 * The split lets ReverbZone search by name once, when it is enabled, and hold a plain int, while
 * OpenAlReverb::apply needs only a quick lookup. A name not in the table becomes -1, and -1
 * becomes a null pointer, so an unknown preset ends as silence rather than an error. Nothing here
 * changes after start-up, so the calls need no set order.
 */
#include "platform/audio/detail/reverb_presets.h"

#include <cctype>

namespace qv {
namespace {

struct Preset {
  // Has to be in lower case, since sameName folds only the name it is given: an 'H' here would be
  // compared with 'h' and not match.
  const char* name;
  // Held by value, so a pointer to it stays good as long as the table does.
  EFXEAXREVERBPROPERTIES properties;
};

// Named as content writes them: the EFX name in lower case ("factory_hall").
#define QV_PRESET(NAME, LOWER) \
  { LOWER, EFX_REVERB_PRESET_##NAME }
// An entry's place is its index: generic is 0, paddedcell 1, room 2. Adding one in the middle
// shifts those after it, which matters only to an index kept from elsewhere, as lookups start from
// the name. QV_PRESET(ROOM, "room") becomes { "room", EFX_REVERB_PRESET_ROOM }; the preprocessor
// cannot change case, so both spellings are written out and must be kept in step by hand.
const Preset kPresets[] = {
    QV_PRESET(GENERIC, "generic"),
    QV_PRESET(PADDEDCELL, "paddedcell"),
    QV_PRESET(ROOM, "room"),
    QV_PRESET(BATHROOM, "bathroom"),
    QV_PRESET(LIVINGROOM, "livingroom"),
    QV_PRESET(STONEROOM, "stoneroom"),
    QV_PRESET(AUDITORIUM, "auditorium"),
    QV_PRESET(CONCERTHALL, "concerthall"),
    QV_PRESET(CAVE, "cave"),
    QV_PRESET(ARENA, "arena"),
    QV_PRESET(HANGAR, "hangar"),
    QV_PRESET(CARPETEDHALLWAY, "carpetedhallway"),
    QV_PRESET(HALLWAY, "hallway"),
    QV_PRESET(STONECORRIDOR, "stonecorridor"),
    QV_PRESET(ALLEY, "alley"),
    QV_PRESET(FOREST, "forest"),
    QV_PRESET(CITY, "city"),
    QV_PRESET(MOUNTAINS, "mountains"),
    QV_PRESET(QUARRY, "quarry"),
    QV_PRESET(PLAIN, "plain"),
    QV_PRESET(PARKINGLOT, "parkinglot"),
    QV_PRESET(SEWERPIPE, "sewerpipe"),
    QV_PRESET(UNDERWATER, "underwater"),
    QV_PRESET(DRUGGED, "drugged"),
    QV_PRESET(DIZZY, "dizzy"),
    QV_PRESET(PSYCHOTIC, "psychotic"),
    QV_PRESET(CASTLE_SMALLROOM, "castle_smallroom"),
    QV_PRESET(CASTLE_SHORTPASSAGE, "castle_shortpassage"),
    QV_PRESET(CASTLE_MEDIUMROOM, "castle_mediumroom"),
    QV_PRESET(CASTLE_LARGEROOM, "castle_largeroom"),
    QV_PRESET(CASTLE_LONGPASSAGE, "castle_longpassage"),
    QV_PRESET(CASTLE_HALL, "castle_hall"),
    QV_PRESET(CASTLE_CUPBOARD, "castle_cupboard"),
    QV_PRESET(CASTLE_COURTYARD, "castle_courtyard"),
    QV_PRESET(CASTLE_ALCOVE, "castle_alcove"),
    QV_PRESET(FACTORY_SMALLROOM, "factory_smallroom"),
    QV_PRESET(FACTORY_SHORTPASSAGE, "factory_shortpassage"),
    QV_PRESET(FACTORY_MEDIUMROOM, "factory_mediumroom"),
    QV_PRESET(FACTORY_LARGEROOM, "factory_largeroom"),
    QV_PRESET(FACTORY_LONGPASSAGE, "factory_longpassage"),
    QV_PRESET(FACTORY_HALL, "factory_hall"),
    QV_PRESET(FACTORY_CUPBOARD, "factory_cupboard"),
    QV_PRESET(FACTORY_COURTYARD, "factory_courtyard"),
    QV_PRESET(FACTORY_ALCOVE, "factory_alcove"),
    QV_PRESET(ICEPALACE_SMALLROOM, "icepalace_smallroom"),
    QV_PRESET(ICEPALACE_SHORTPASSAGE, "icepalace_shortpassage"),
    QV_PRESET(ICEPALACE_MEDIUMROOM, "icepalace_mediumroom"),
    QV_PRESET(ICEPALACE_LARGEROOM, "icepalace_largeroom"),
    QV_PRESET(ICEPALACE_LONGPASSAGE, "icepalace_longpassage"),
    QV_PRESET(ICEPALACE_HALL, "icepalace_hall"),
    QV_PRESET(ICEPALACE_CUPBOARD, "icepalace_cupboard"),
    QV_PRESET(ICEPALACE_COURTYARD, "icepalace_courtyard"),
    QV_PRESET(ICEPALACE_ALCOVE, "icepalace_alcove"),
    QV_PRESET(SPACESTATION_SMALLROOM, "spacestation_smallroom"),
    QV_PRESET(SPACESTATION_SHORTPASSAGE, "spacestation_shortpassage"),
    QV_PRESET(SPACESTATION_MEDIUMROOM, "spacestation_mediumroom"),
    QV_PRESET(SPACESTATION_LARGEROOM, "spacestation_largeroom"),
    QV_PRESET(SPACESTATION_LONGPASSAGE, "spacestation_longpassage"),
    QV_PRESET(SPACESTATION_HALL, "spacestation_hall"),
    QV_PRESET(SPACESTATION_CUPBOARD, "spacestation_cupboard"),
    QV_PRESET(SPACESTATION_ALCOVE, "spacestation_alcove"),
    QV_PRESET(WOODEN_SMALLROOM, "wooden_smallroom"),
    QV_PRESET(WOODEN_SHORTPASSAGE, "wooden_shortpassage"),
    QV_PRESET(WOODEN_MEDIUMROOM, "wooden_mediumroom"),
    QV_PRESET(WOODEN_LARGEROOM, "wooden_largeroom"),
    QV_PRESET(WOODEN_LONGPASSAGE, "wooden_longpassage"),
    QV_PRESET(WOODEN_HALL, "wooden_hall"),
    QV_PRESET(WOODEN_CUPBOARD, "wooden_cupboard"),
    QV_PRESET(WOODEN_COURTYARD, "wooden_courtyard"),
    QV_PRESET(WOODEN_ALCOVE, "wooden_alcove"),
    QV_PRESET(SPORT_EMPTYSTADIUM, "sport_emptystadium"),
    QV_PRESET(SPORT_SQUASHCOURT, "sport_squashcourt"),
    QV_PRESET(SPORT_SMALLSWIMMINGPOOL, "sport_smallswimmingpool"),
    QV_PRESET(SPORT_LARGESWIMMINGPOOL, "sport_largeswimmingpool"),
    QV_PRESET(SPORT_GYMNASIUM, "sport_gymnasium"),
    QV_PRESET(SPORT_FULLSTADIUM, "sport_fullstadium"),
    QV_PRESET(SPORT_STADIUMTANNOY, "sport_stadiumtannoy"),
    QV_PRESET(PREFAB_WORKSHOP, "prefab_workshop"),
    QV_PRESET(PREFAB_SCHOOLROOM, "prefab_schoolroom"),
    QV_PRESET(PREFAB_PRACTISEROOM, "prefab_practiseroom"),
    QV_PRESET(PREFAB_OUTHOUSE, "prefab_outhouse"),
    QV_PRESET(PREFAB_CARAVAN, "prefab_caravan"),
    QV_PRESET(DOME_TOMB, "dome_tomb"),
    QV_PRESET(PIPE_SMALL, "pipe_small"),
    QV_PRESET(DOME_SAINTPAULS, "dome_saintpauls"),
    QV_PRESET(PIPE_LONGTHIN, "pipe_longthin"),
    QV_PRESET(PIPE_LARGE, "pipe_large"),
    QV_PRESET(PIPE_RESONANT, "pipe_resonant"),
    QV_PRESET(OUTDOORS_BACKYARD, "outdoors_backyard"),
    QV_PRESET(OUTDOORS_ROLLINGPLAINS, "outdoors_rollingplains"),
    QV_PRESET(OUTDOORS_DEEPCANYON, "outdoors_deepcanyon"),
    QV_PRESET(OUTDOORS_CREEK, "outdoors_creek"),
    QV_PRESET(OUTDOORS_VALLEY, "outdoors_valley"),
    QV_PRESET(MOOD_HEAVEN, "mood_heaven"),
    QV_PRESET(MOOD_HELL, "mood_hell"),
    QV_PRESET(MOOD_MEMORY, "mood_memory"),
    QV_PRESET(DRIVING_COMMENTATOR, "driving_commentator"),
    QV_PRESET(DRIVING_PITGARAGE, "driving_pitgarage"),
    QV_PRESET(DRIVING_INCAR_RACER, "driving_incar_racer"),
    QV_PRESET(DRIVING_INCAR_SPORTS, "driving_incar_sports"),
    QV_PRESET(DRIVING_INCAR_LUXURY, "driving_incar_luxury"),
    QV_PRESET(DRIVING_FULLGRANDSTAND, "driving_fullgrandstand"),
    QV_PRESET(DRIVING_EMPTYGRANDSTAND, "driving_emptygrandstand"),
    QV_PRESET(DRIVING_TUNNEL, "driving_tunnel"),
    QV_PRESET(CITY_STREETS, "city_streets"),
    QV_PRESET(CITY_SUBWAY, "city_subway"),
    QV_PRESET(CITY_MUSEUM, "city_museum"),
    QV_PRESET(CITY_LIBRARY, "city_library"),
    QV_PRESET(CITY_UNDERPASS, "city_underpass"),
    QV_PRESET(CITY_ABANDONED, "city_abandoned"),
    QV_PRESET(DUSTYROOM, "dustyroom"),
    QV_PRESET(CHAPEL, "chapel"),
    QV_PRESET(SMALLWATERROOM, "smallwaterroom"),
};
#undef QV_PRESET

// Compares without regard to case in `a`, so "Factory_Hall" finds "factory_hall". `a` is bounded
// by its size and need not end in a zero; `b` must.
bool sameName(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    // tolower is undefined for negative values other than EOF, which a byte beyond ASCII would be
    // where char is signed, hence the cast.
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
      return false;
  }
  // Both names must end together. "pipe" against "pipe_small" stops at 4 with '_' still to come,
  // and "cavern" against "cave" stops at 4 with two letters left, so neither matches.
  return i == a.size() && !b[i];
}

}  // namespace

// Walks the table from the front, comparing text as it goes, so the index is worth keeping rather
// than looked up every frame. An empty name matches no entry and gives -1.
int findReverbPreset(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kPresets); ++i) {
    if (sameName(name, kPresets[i].name))
      return int(i);
  }
  return -1;
}

// The pointer leads into the table: the caller does not own it and must test it for null.
const EFXEAXREVERBPROPERTIES* reverbPreset(int index) {
  // The sign is tested before the cast, because -1 as an unsigned size would be the largest value
  // there is.
  if (index < 0 || std::size_t(index) >= std::size(kPresets))
    return nullptr;
  return &kPresets[index].properties;
}

}  // namespace qv
