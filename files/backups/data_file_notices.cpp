/*
 * Collects notices as pairs of kind and line, and turns them into one message grouped under a
 * fixed heading for each kind. The enum value doubles as the index into the headings, so the
 * enum's order is also the order of the message.
 */
#include "files/backups/data_file_notices.h"

#include <algorithm>
#include <iterator>

namespace {

// The heading of each kind, in the kinds' order.
constexpr const char* kHeadings[] = {
    "The last exit could not save these files (is the disk full?); they hold what an earlier save left:",
    "The settings file was written by another version of the program, so this start begins afresh "
    "from default contents. The files of that version were kept:",
    "The settings file is a folder, so no setting can be saved:",
    "The settings file was not a plain file and was kept aside; default settings are used instead:",
    "These files stood where a data folder belongs and were moved aside:",
    "These data folders cannot be read (no permission?); what they hold is not used:",
    "These backup files could not be read and were kept aside; default contents are used instead:",
    "These backup files were damaged; they are used as read, and the originals were kept aside:",
    "These library files were cut short or could not be read and were kept aside; what could be read is used:",
};
// This catches a missing or surplus heading as long as LibraryDamaged stays the last kind; two
// headings swapped would still compile.
static_assert(std::size(kHeadings) == size_t(DataFileNotice::LibraryDamaged) + 1);

}  // namespace

void DataFileNotices::Add(DataFileNotice kind, const std::string& line) {
  // Kind and line must both match to count as a duplicate, so one file can still appear under two
  // kinds.
  if (std::find(m_Lines.begin(), m_Lines.end(), std::pair(kind, line)) == m_Lines.end()) m_Lines.emplace_back(kind, line);
}

const char* DataFileNotices::Heading(DataFileNotice kind) { return kHeadings[size_t(kind)]; }

std::string DataFileNotices::Text() const {
  std::string text;
  // One pass over the lines per kind groups them while keeping the order in which they were added
  // within a kind.
  for (size_t kind = 0; kind < std::size(kHeadings); ++kind) {
    std::string lines;
    for (const auto& [lineKind, line] : m_Lines) {
      if (size_t(lineKind) == kind) lines += "\n" + line;
    }
    if (lines.empty()) continue;
    if (!text.empty()) text += "\n\n";
    // Each line brings its own leading newline, so lines a and b under one heading and c under the
    // next give "H1\na\nb\n\nH2\nc".
    text += kHeadings[kind] + lines;
  }
  return text;
}
