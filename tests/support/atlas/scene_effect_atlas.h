#pragma once
// The atlas entries of the SCENE, EFFECT, GEQ, routing and system functions and of the library
// windows: the popups and windows those pages open, each over its page.
#include <span>

#include "tests/support/atlas/atlas_entry.h"

std::span<const AtlasEntry> SceneEffectAtlasEntries();
