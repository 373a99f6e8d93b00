#pragma once
// The file list's sort captions and column view, kept by the LOAD / SAVE page's settings for
// the whole run so that a new list shows itself as it was left.
struct FileListViewState {
  int sortMode = 0;     // 0 unsorted, 1 name, 2 type, 3 date, 4 comment
  int columnView = 0;   // 0 date / size, 1 comment
};
