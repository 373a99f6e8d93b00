#pragma once
// What the view does about a Scene notice of an effect rack around passing it on: a new type
// refills the rack's notes from its times (keeping TAPE-W2's tape sum first); a new tempo,
// while the simulation answers, moves the times to the notes once the page has seen it.
class CSystemData;

void BeforeEffectSceneNotice(CSystemData& sd, int address);
void AfterEffectSceneNotice(CSystemData& sd, int address);
