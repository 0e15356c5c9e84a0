/*
 * Holds the fixed data that turns a mission_index into files, flags and names. start_mission joins
 * a row's folder with "temp.bd1" for the blocks and with the file stem plus ".pd1" for the points.
 * Rows with the same folder therefore share one map and differ in their points: rows 1, 22 and 30
 * all use "./data/map1/", with the stems "ext", "kt" and "def". The header's extern declaration
 * must be seen first, because a constexpr array would otherwise be private to this source file.
 */
#include "game/mission/mission_tables.h"

namespace korvane {

// A row's position is its identity, so inserting or moving one renumbers those after it and the
// header's constants must follow: 0 is the training, 33 to 37 the demos, 38 the opening. The flags
// are strings of which the first character counts; rows 31 and 32 set the probe flag, rows 20 and
// 21 the night flag.
constexpr Mission missions[] = {
    {"./data/map9/", "tr", "0", "0", "DUEL_TRAINING", "DUEL training"},
    {"./data/map1/", "ext", "0", "0", "BUILDING_EXT", "BUILDING extermination"},
    {"./data/map5/", "ext", "0", "0", "UNDERGROUND_EXT", "UNDERGROUND extermination"},
    {"./data/map2/", "ext", "0", "0", "SNOW BASE_EXT", "SNOW BASE extermination"},
    {"./data/map7/", "ext", "0", "0", "WAREHOUSE_EXT", "WAREHOUSE AREA extermination"},
    {"./data/map9/", "ext", "0", "0", "DUEL_EXT", "DUEL extermination"},
    {"./data/map4/", "ext", "0", "0", "MBASE_EXT", "MILITARY BASE extermination"},
    {"./data/map6/", "ext", "0", "0", "STATION_EXT", "SUBWAY STATION extermination"},
    {"./data/map8/", "ext", "0", "0", "URBAN_EXT", "URBAN extermination"},
    {"./data/map7/", "kt", "0", "0", "WAREHOUSE_KT", "WAREHOUSE AREA kill the target"},
    {"./data/map5/", "ext2", "0", "0", "UNDERGROUND_EXT2", "UNDERGROUND extermination2"},
    {"./data/map12/", "ext", "0", "0", "TUNNEL_EXT", "TUNNEL extermination"},
    {"./data/map3/", "ext", "0", "0", "DTOWN_EXT", "DESERT TOWN extermination"},
    {"./data/map8/", "def", "0", "0", "URBAN_DEF", "URBAN defend target"},
    {"./data/map5/", "def", "0", "0", "UNDERGROUND_DEF", "UNDERGROUND defend target"},
    {"./data/map8/", "kt", "0", "0", "URBAN_KT", "URBAN kill the target"},
    {"./data/map10/", "kt", "0", "0", "ALLEY_KT", "ALLEY kill the target"},
    {"./data/map6/", "kt", "0", "0", "STATION_KT", "SUBWAY STATION kill the target"},
    {"./data/map7/", "def", "0", "0", "WAREHOUSE_DEF", "WAREHOUSE AREA defend target"},
    {"./data/map8/", "kt2", "0", "0", "URBAN_KT2", "URBAN kill the target2"},
    {"./data/map10/", "ext", "0", "1", "ALLEY_EXT", "ALLEY extermination"},
    {"./data/map12/", "esc", "0", "1", "TUNNEL_ESC", "TUNNEL escape"},
    {"./data/map1/", "kt", "0", "0", "BUILDING_KT", "BUILDING kill the target"},
    {"./data/map3/", "kt", "0", "0", "DTOWN_KT", "DESERT TOWN kill the target"},
    {"./data/map4/", "esc", "0", "0", "MBASE_ESC", "MILITARY BASE escape"},
    {"./data/map2/", "def", "0", "0", "SNOW BASE_DEF", "SNOW BASE defend target"},
    {"./data/map3/", "def", "0", "0", "DTOWN_DEF", "DESERT TOWN defend target"},
    {"./data/map9/", "ext2", "0", "0", "DUEL_EXT2", "DUEL extermination2"},
    {"./data/map4/", "de", "0", "0", "MBASE_DE", "MILITARY BASE destroy"},
    {"./data/map2/", "re", "0", "0", "SNOW BASE_RE", "SNOW BASE release"},
    {"./data/map1/", "def", "0", "0", "BUILDING_DEF", "BUILDING defend target"},
    {"./data/map11/", "ext", "1", "0", "SCHOOL_EXT", "SCHOOL extermination"},
    {"./data/map11/", "ext2", "1", "0", "SCHOOL_EXT2", "SCHOOL extermination2"},
    {"./data/map2/", "demo", "0", "0", "DEMO1", "SNOW BASE demo"},
    {"./data/map8/", "demo", "0", "0", "DEMO2", "URBAN demo"},
    {"./data/map7/", "demo", "0", "0", "DEMO3", "WAREHOUSE AREA demo"},
    {"./data/map4/", "demo", "0", "0", "DEMO4", "MILITARY BASE demo"},
    {"./data/map5/", "demo", "0", "0", "DEMO5", "UNDERGROUND demo"},
    {"./data/map10/", "op", "0", "0", "OPENING", "ALLEY opening"},
};
// The array takes its size from its rows, so a missing row shows up here; with the size written
// out, it would become a row of null pointers. Only the count is checked, not the order.
static_assert(sizeof(missions) / sizeof(missions[0]) == MISSION_COUNT, "one row per mission");

}  // namespace korvane
