#pragma once
// What a list's key functions answer the page that passed it a cursor key: the list moved its
// selection itself, or the page should move the focus out of the list in a direction.
constexpr int LIST_KEY_HANDLED = -1;
constexpr int LIST_LEAVE_UP = 10;
constexpr int LIST_LEAVE_DOWN = 11;
constexpr int LIST_LEAVE_RIGHT = 12;
constexpr int LIST_LEAVE_LEFT = 13;

// The top-row hint of the lists' selection calls that keeps the selection on the page.
constexpr int LIST_TOP_AUTO = -1;
