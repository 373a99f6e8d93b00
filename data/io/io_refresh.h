#pragma once
// The I/O model's derived tables, rebuilt whole after a large data change and at start-up:
// the channel lists, both port lists and both patch-use counts, in that order.
void RebuildIoTables();
