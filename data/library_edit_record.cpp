/*
 * Defines the one shared record and resets it by assigning a value-initialized one.
 */
#include "data/library_edit_record.h"

LibraryEditRecordFields LibraryEditRecord{};

void ResetLibraryEditRecord() { LibraryEditRecord = {}; }
