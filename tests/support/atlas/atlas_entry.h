#pragma once
// An extra picture of the page atlas: a page in a state its first showing does not reach (a
// linked pair, an output bus), or a popup opened over it. The atlas writes, after the pages of
// a function, the entries of that function: the top popup's tree when one is open, else the
// current page's.
#include <span>

class Shell;

struct AtlasEntry {
  const char* name;          // file name of the .png and .txt
  int function;
  int page;
  void (*prepare)(Shell&);   // brings the page into the state or opens the popup
};

// The channel pages' states and popups.
std::span<const AtlasEntry> ChannelAtlasEntries();
// The processing functions' parameter popups and the pairing popups.
std::span<const AtlasEntry> ProcessingAtlasEntries();

// CH 1 and CH 2 linked, CH 1 selected: a state several entries start from.
void LinkFirstInputs(Shell& shell);
