/*
 * Formats a number into a file name pattern; NumberedName does the work, cutting results off after
 * 63 characters.
 */
#include "data/records/data_file_names.h"

#include <cstdio>

std::string NumberedName(const char* format, int number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

std::string SceneFileName(int fileNumber) { return NumberedName("Data\\Scene\\Scene.%03d", fileNumber); }
std::string SceneBackupName(int fileNumber) { return NumberedName("Data\\Scene\\Scene%03d.bak", fileNumber); }
