#pragma once
// The names of the numbered files of the Data tree, Windows-style and relative to the
// program folder.
#include <string>

// "Data\Scene\Scene.%03d" and the other numbered names.
std::string NumberedName(const char* format, int number);
// The item file of a stored scene, "Data\Scene\Scene.%03d" of its file number.
std::string SceneFileName(int fileNumber);
// The copy of that file a whole-system load keeps while it runs, "Data\Scene\Scene%03d.bak".
std::string SceneBackupName(int fileNumber);
