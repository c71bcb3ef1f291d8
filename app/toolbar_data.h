// The toolbar's resource and geometry, apart from the widget: decoding a "ToolBarData" resource
// into its entries, and laying the tools out for a position. The widget (owl_toolbar.h) paints and
// handles the mouse over what these compute.
//
// ToolBarData resource, little-endian 16-bit words:
//
//   OFFSET        SIZE  DESCRIPTION
//   0             2     N, the number of entries
//   2 + 4(i-1)    2     entry i: bitmap resource number of the button; 0 marks a separator
//   4 + 4(i-1)    2     entry i: command id the button sends; for a separator its size in pixels
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/status.h"

namespace diduv {

struct ToolEntry {
  uint16_t bitmap = 0;   // 0 for a separator
  uint16_t command = 0;  // the separator's size when bitmap is 0
  bool separator() const { return bitmap == 0; }
};

// Decodes a ToolBarData resource. A resource shorter than its count says is Corruption and
// leaves *entries empty; bytes after the last entry are ignored.
Status DecodeToolBarData(std::string_view bytes, std::vector<ToolEntry>* entries);

// The toolbar's placements; the numbers are the position values the toolbar data stores.
enum class ToolbarPlacement : uint8_t { kHorizontal = 1, kLeft = 2, kRight = 4 };

// The settings letters "H", "L", "R" and the positions; any other letter is horizontal.
ToolbarPlacement ToolbarPlacementFromLetter(char letter);
char ToolbarPlacementLetter(ToolbarPlacement position);

// A rectangle whose right and bottom are one past the last pixel.
struct EdgeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend bool operator==(const EdgeRect&, const EdgeRect&) = default;
};

inline constexpr int kButtonMargin = 4;      // a button is its bitmap plus 4 in each direction
inline constexpr int kToolsOrigin = 2;       // the first tool sits at (2, 2)
inline constexpr int kToolbarStartSize = 5;  // the size before the first tool
inline constexpr int kToolbarExtra = 8;      // added to width and height after the last tool

// The size of each tool: a button's bitmap (width and height) plus 4, or a separator's size.
struct ToolSize {
  int width = 0;
  int height = 0;
};

struct ToolbarLayout {
  std::vector<EdgeRect> tools;  // one per tool, in resource order
  int width = 0;                // the toolbar window's size
  int height = 0;
};

// Lays tools out from (2, 2): horizontally each tool after the one before, vertically each below;
// the toolbar's width and height start at 5, take the largest tool across the strip, and end 8
// larger.
ToolbarLayout LayOutTools(const std::vector<ToolSize>& sizes, ToolbarPlacement position);

// Where the toolbar goes when the frame is laid out, and what is left of the frame's client
// rectangle for the document area (the layout message 0x0478). client is the frame's client
// area (origin 0, 0), *rest the rectangle still free, which is narrowed by the toolbar's strip;
// size the toolbar's current size. Returns the toolbar's new geometry.
EdgeRect PlaceToolbar(ToolbarPlacement position, const EdgeRect& client, int width, int height,
                      EdgeRect* rest);

}  // namespace diduv
