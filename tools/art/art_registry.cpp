#include "tools/art/art_registry.h"

namespace art {

namespace {
std::vector<Item>& Registry() {
  static std::vector<Item> items;   // filled during static initialisation, before main
  return items;
}
}  // namespace

Registrar::Registrar(Item item) { Registry().push_back(std::move(item)); }

const std::vector<Item>& Items() { return Registry(); }

}  // namespace art
