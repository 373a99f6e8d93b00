/*
 * Holds the arrow routes of the TC EVENT page and popup as tables and walks them to find where an
 * arrow key lands. The walk starts at the focused control and goes on in the same direction past
 * controls that cannot take the focus. The caller supplies what the tables cannot know: which
 * controls are available, the moves of unlisted ids and optional substitutes.
 */
#include "screens/monitor/midi_gpi/tc_event_keys.h"

namespace {

// TC EVENT page: {focused id, {up, down, right, left}}. The list rows 1574-1592 follow their
// own rule (TcEventPageRowMove) and are not listed.
constexpr TcFocusRow kTcPageFocusRows[] = {
    {1561, {0, 1536, 1562, 0}},       {1562, {0, 1536, 1563, 1561}},    {1563, {0, 1540, 1560, 1562}},
    {1536, {1562, 1537, 1540, 0}},    {1537, {1536, 1538, 1540, 0}},    {1538, {1537, 1539, 1540, 0}},
    {1539, {1538, 1559, 1540, 0}},    {1540, {1563, 1555, 1574, 1539}}, {1554, {1555, 1548, 1574, 1556}},
    {1555, {1540, 1554, 1574, 1557}}, {1556, {1557, 1546, 1554, 1558}}, {1557, {1539, 1556, 1555, 1559}},
    {1558, {1559, 1545, 1556, 0}},    {1559, {1539, 1558, 1557, 0}},    {1545, {1558, 1550, 1546, 0}},
    {1546, {1556, 1551, 1547, 1545}}, {1547, {1556, 1552, 1548, 1546}}, {1548, {1554, 1553, 1574, 1547}},
    {1550, {1545, 0, 1551, 0}},       {1551, {1546, 0, 1552, 1550}},    {1552, {1547, 0, 1553, 1551}},
    {1553, {1548, 0, 1564, 1552}},    {1560, {0, 1574, 1572, 1563}},    {1572, {1560, 1566, 1570, 1574}},
    {1573, {0, 0, 1570, 1574}},       {1564, {1574, 0, 1565, 1553}},    {1565, {1574, 0, 1566, 1564}},
    {1566, {1572, 0, 1573, 1565}},    {1569, {0, 1570, 0, 1573}},       {1570, {1569, 1571, 0, 1573}},
    {1571, {1570, 0, 0, 1573}},
};

// TC EVENT popup: {focused id, {up, down, right, left}}.
constexpr TcFocusRow kTcPopupFocusRows[] = {
    {1550, {0, 1551, 1553, 0}},       {1551, {1550, 1552, 1553, 0}},    {1552, {1551, 1536, 1553, 0}},
    {1553, {0, 1544, 0, 1551}},       {1546, {0, 1544, 1547, 1551}},    {1547, {0, 1544, 1548, 1546}},
    {1548, {0, 1544, 1549, 1547}},    {1549, {0, 1544, 0, 1548}},       {1536, {1552, 1537, 1544, 0}},
    {1537, {1536, 1538, 1544, 0}},    {1538, {1537, 1539, 1544, 0}},    {1539, {1538, 1555, 1544, 0}},
    {1544, {1553, 1555, 1554, 1537}}, {1554, {1544, 0, 0, 1555}},       {1555, {1544, 0, 1554, 1539}},
};

// Ends a walk that circles among unavailable controls; it then returns 0.
constexpr int kTcWalkLimit = 64;   // longer than any route

}  // namespace

// Routes lead to 1574 but none starts there, so a walk from a list row needs a next function.
std::span<const TcFocusRow> TcEventPageFocusRows() { return kTcPageFocusRows; }
std::span<const TcFocusRow> TcEventPopupFocusRows() { return kTcPopupFocusRows; }

// Returns the id to focus, or 0 for no move; key indexes {up, down, right, left}. In the popup,
// down from 1552 with 1536 unavailable goes on to 1537.
int WalkTcFocus(std::span<const TcFocusRow> rows, int from, int key, const std::function<bool(int)>& available,
                const TcFocusMove& next, const TcFocusMove& replace) {
  if (key < 0 || key > 3) return 0;
  int at = from;
  for (int step = 0; step < kTcWalkLimit; ++step) {
    int target = 0;
    bool listed = false;
    for (const TcFocusRow& row : rows)
      if (row.id == at) {
        target = row.to[size_t(key)];
        listed = true;
        break;
      }
    // Only unlisted ids ask next; a 0 in a listed row is final.
    if (!listed && next) target = next(at, key);
    if (target == 0) return 0;
    if (available(target)) return target;
    // An unavailable substitute is dropped, and the walk continues from target, not from landing.
    if (const int landing = replace ? replace(target, key) : 0; landing != 0 && available(landing)) return landing;
    at = target;
  }
  return 0;
}
