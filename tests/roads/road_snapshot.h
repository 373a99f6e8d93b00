#pragma once
// What a road is judged by: the window tree and the picture of the view (or of the popup a road
// works in), and how two of them differ. Parts of the picture that change with time alone (the
// meters, blinking labels, the clock, the free space of the real disk) are masked and never
// compared.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace ui {
class Bitmap;
class Window;
}  // namespace ui

struct Snapshot {
  std::vector<std::string> lines;   // DumpWindowTree's lines
  std::vector<bool> shown;          // per line: the window is visible
  int width = 0;
  int height = 0;
  std::vector<ui::COLORREF> pixels;
  std::vector<ui::Rect> masked;     // in picture coordinates
  std::vector<size_t> maskedLines;  // lines whose caption is not compared
};

Snapshot TakeSnapshot(ui::Window& root, const ui::Bitmap& picture);

// Kinds of difference, in the order a report lists them.
enum class DiffKind { Tree, Pixels, HiddenCaption, Page };
const char* DiffKindName(DiffKind kind);

struct Difference {
  DiffKind kind;
  std::vector<std::string> lines{};   // Tree, HiddenCaption: "-" line before, "+" after
  ui::Rect box{};                   // Pixels: the changed pixels' bounds
  int count = 0;                    // Pixels: how many; Tree: lines changed
};

// Every difference between the state a road should reach (`expected`) and the one it did.
std::vector<Difference> Compare(const Snapshot& expected, const Snapshot& reached);
