/*
 * Supplies the title and comment text of the ten built-in scenes, indexed by preset number, for
 * the scene, directory and index builders.
 */
#include "files/defaults/default_contents.h"

// Strings are blank-padded to full width because they are copied without their terminator.
const PresetSceneTitle PresetSceneTitles[kPresetCount] = {
    {"Initial Data    ", "CH=MONO  MIX=MONO,VARI,SEND OFF "},
    {"Front of House  ", "                                "},
    {"Monitor         ", "                                "},
    {"FoH & Mon       ", "                                "},
    {"In Ear Monitor  ", "                                "},
    {"Musical         ", "                                "},
    {"OB Truck        ", "                                "},
    {"Theatre         ", "                                "},
    {"Broadcast       ", "                                "},
    {"Live Recording  ", "                                "},
};
