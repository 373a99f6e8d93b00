#include "screens/setup/file/file_utility_focus.h"

#include <array>

#include "platform/sys/program_messages.h"

namespace {

constexpr uint16_t kNo = FILE_FOCUS_NONE;

struct FileFocusRow {
  uint16_t id;
  std::array<uint16_t, 4> next;   // Up, Down, Right, Left (the order of the key codes)
};

// Rows: the control, then the control above, below, to the right and to the left of it.
constexpr FileFocusRow kFileFocusRows[] = {
    {1571, {kNo, 1542, 1572, kNo}},   {1572, {kNo, 1542, 1540, 1571}},  {1540, {kNo, 1558, 1541, 1572}},
    {1541, {kNo, 1559, 1576, 1540}},  {1542, {1571, 1543, 1558, kNo}},  {1543, {1542, 1544, 1560, kNo}},
    {1544, {1543, 1545, 1562, kNo}},  {1545, {1544, 1546, 1564, kNo}},  {1546, {1545, 1547, 1564, kNo}},
    {1547, {1546, 1548, 1536, kNo}},  {1548, {1547, 1549, 1536, kNo}},  {1549, {1548, 1550, 1536, kNo}},
    {1550, {1549, 1551, 1537, kNo}},  {1551, {1550, 1552, 1537, kNo}},  {1552, {1551, 1553, 1573, kNo}},
    {1553, {1552, 1554, 1573, kNo}},  {1554, {1553, 1555, 1574, kNo}},  {1555, {1554, 1556, 1574, kNo}},
    {1556, {1555, 1557, 1574, kNo}},  {1557, {1556, kNo, 1574, kNo}},   {1566, {1540, 1567, 1576, kNo}},
    {1568, {1566, 1536, 1576, 1567}}, {1558, {1540, 1560, 1559, 1542}}, {1559, {1541, 1561, 1576, 1558}},
    {1560, {1558, 1562, 1561, 1543}}, {1561, {1559, 1563, 1576, 1560}}, {1562, {1560, 1564, 1563, 1544}},
    {1563, {1561, 1565, 1576, 1562}}, {1564, {1562, 1536, 1565, 1545}}, {1565, {1563, 1536, 1576, 1564}},
    {1573, {1537, 1574, 1538, 1553}}, {1574, {1573, kNo, 1538, 1554}},  {1576, {1579, 1578, 1577, 1536}},
    {1577, {1581, 1578, kNo, 1576}},  {1578, {1576, 1539, 1577, 1574}}, {1579, {kNo, 1576, 1580, 1541}},
    {1580, {kNo, 1576, 1581, 1579}},  {1581, {kNo, 1576, 1577, 1580}},  {1536, {1565, 1537, 1576, 1548}},
    {1537, {1536, 1573, 1576, 1550}}, {1538, {1578, kNo, 1539, 1574}},  {1539, {1578, kNo, 1578, 1538}},
    {1567, {1566, 1569, 1568, kNo}},  {1569, {1567, 1536, 1576, kNo}},
};

// Where the walk goes on when the target cannot take the focus: the key, the target, the
// control tried in its place.
struct FileFocusSubstitute {
  int key;
  uint16_t first, last;
  uint16_t instead;
};
constexpr FileFocusSubstitute kFileFocusSubstitutes[] = {
    {KEY_UP, 1565, 1565, 1568},   {KEY_DOWN, 1542, 1542, 1566}, {KEY_DOWN, 1558, 1559, 1566},
    {KEY_DOWN, 1573, 1573, 1538}, {KEY_LEFT, 1542, 1557, 1569}, {KEY_LEFT, 1573, 1574, 1537},
};

}  // namespace

uint16_t FileUtilityFocusMap(uint16_t id, int key) {
  if (key < static_cast<int>(KEY_UP) || key > static_cast<int>(KEY_LEFT)) return kNo;
  for (const FileFocusRow& row : kFileFocusRows) {
    if (row.id == id) return row.next[static_cast<size_t>(key)];
  }
  return kNo;
}

uint16_t NextFileUtilityFocus(uint16_t id, int key, const std::function<bool(uint16_t)>& canFocus) {
  uint16_t at = FileUtilityFocusMap(id, key);
  // Enough steps to visit every control and every substitute once.
  const int limit = static_cast<int>(std::size(kFileFocusRows) + std::size(kFileFocusSubstitutes));
  for (int step = 0; at != kNo && step < limit; ++step) {
    if (canFocus(at)) return at;
    uint16_t instead = kNo;
    for (const FileFocusSubstitute& s : kFileFocusSubstitutes) {
      if (s.key == key && at >= s.first && at <= s.last) instead = s.instead;
    }
    at = instead != kNo ? instead : FileUtilityFocusMap(at, key);
  }
  return kNo;
}
