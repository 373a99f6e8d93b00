/*
 * Holds the one shared library edit record, zeroed at start-up and on reset.
 */
#include "data/accessors/library_edit_record.h"

LibraryEditRecordFields LibraryEditRecord{};

void ResetLibraryEditRecord() { LibraryEditRecord = {}; }
