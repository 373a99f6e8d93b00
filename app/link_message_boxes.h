#pragma once
// The link endpoint's message boxes (library load, export and version errors) shown as the
// program's own message boxes instead of only in the error log.
#include "data/link/link_endpoint_hooks.h"

class CLinkMessageBoxes : public LinkEndpointHooks {
 public:
  void ShowMessageBox(CSystemData& sd, const std::string& text, const std::string& caption,
                      LinkBoxIcon icon) override;
};

// Registers the program's link hooks for the life of the process.
void InstallLinkMessageBoxes();
