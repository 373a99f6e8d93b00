#pragma once
// What the two CH VIEW pages paint behind their controls: the sunken section frames and the
// grid of a six-send panel (MIX SEND or TO MATRIX).
#include "platform/ui/dc.h"

// The section filled with `back`, dark along the top and left, light along the bottom and right.
void DrawSunkenSection(ui::DC& dc, const ui::Rect& r, ui::COLORREF back);
// The white cell lines of three rows of two sends, the dark frame of the panel's foot and the
// box around its channel name, for a panel whose top left is `origin`.
void DrawSendPanelGrid(ui::DC& dc, ui::Point origin);
