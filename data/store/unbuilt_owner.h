#pragma once
// A seam whose owner is not built yet keeps its least working behaviour and says so: the
// first call of each hook writes one line naming the hook and the part of the program it
// waits for, on stderr and in the error log. The owner's issue registers the real hook and
// deletes the default with its report.
#include <string>
#include <vector>

// Hooks whose owner is built answer through the program's composition; their defaults serve
// only a store started without it (a test), and say so.
inline constexpr const char* OWNER_COMPOSITION = "the program's composition";

void ReportUnbuiltOwner(const char* hook, const char* owner);
// The hooks reported so far, as "hook: owner", in the order of their first call.
std::vector<std::string> UnbuiltOwnerReports();
