#pragma once
// The receive side's tables: each remote parameter change, name character and scene message
// is applied through the store's ordinary setters after mapping the remote channel or bus to
// the local one and applying the pair and lock rules. A refused change marks the remote
// parameter so the local value is sent back.
#include "remote/remote_messages.h"

// Installs the six receive tables into the parser.
void InstallRemoteReceiveMap();

// The remote EQ Q value as a filter-type code: 1 low shelf, 2 high shelf, 3 low-pass,
// 4 high-pass; 0 for a plain Q.
int RemoteEqQCode(int value);
