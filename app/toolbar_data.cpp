// The toolbar's resource decoding and geometry (see toolbar_data.h).
#include "app/toolbar_data.h"

#include <algorithm>
#include <string>

namespace diduv {

namespace {

// Turns the resource bytes into entries, then tool sizes into rectangles, and finally fits the
// finished bar into the frame. The functions share no state: each works from its arguments alone,
// so the widget must carry the results from one to the next. Word does no bounds check; the
// decoder checks the length before it reads.
uint16_t Word(std::string_view bytes, size_t offset) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                               (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

}  // namespace

Status DecodeToolBarData(std::string_view bytes, std::vector<ToolEntry>* entries) {
  entries->clear();
  if (bytes.size() < 2) return Status::Corruption("ToolBarData: no entry count");
  const size_t count = Word(bytes, 0);
  // Three entries need 2 + 4 * 3 = 14 bytes. The check comes before any entry is read, so a
  // failure leaves the list empty.
  if (bytes.size() < 2 + 4 * count) {
    return Status::Corruption("ToolBarData: " + std::to_string(count) + " entries need " +
                              std::to_string(2 + 4 * count) + " bytes, the resource has " +
                              std::to_string(bytes.size()));
  }
  entries->reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // For i = 1 the two words are at offsets 6 and 8.
    entries->push_back(ToolEntry{Word(bytes, 2 + 4 * i), Word(bytes, 4 + 4 * i)});
  }
  return Status::OK();
}

ToolbarPlacement ToolbarPlacementFromLetter(char letter) {
  switch (letter) {
    case 'L':
      return ToolbarPlacement::kLeft;
    case 'R':
      return ToolbarPlacement::kRight;
    default:
      return ToolbarPlacement::kHorizontal;
  }
}

char ToolbarPlacementLetter(ToolbarPlacement position) {
  switch (position) {
    case ToolbarPlacement::kLeft:
      return 'L';
    case ToolbarPlacement::kRight:
      return 'R';
    case ToolbarPlacement::kHorizontal:
      break;
  }
  return 'H';
}

ToolbarLayout LayOutTools(const std::vector<ToolSize>& sizes, ToolbarPlacement position) {
  ToolbarLayout layout;
  layout.width = kToolbarStartSize;
  layout.height = kToolbarStartSize;
  int x = kToolsOrigin;
  int y = kToolsOrigin;
  for (const ToolSize& size : sizes) {
    // Two horizontal tools of 24 x 22 get (2, 2, 26, 24) and (26, 2, 50, 24). The height becomes
    // 22 + 8 = 30; the width stays 5 + 8 = 13, which PlaceToolbar does not use for a horizontal
    // bar.
    layout.tools.push_back(EdgeRect{x, y, x + size.width, y + size.height});
    if (position == ToolbarPlacement::kHorizontal) {
      x += size.width;
      layout.height = std::max(layout.height, size.height);
    } else {
      y += size.height;
      layout.width = std::max(layout.width, size.width);
    }
  }
  layout.width += kToolbarExtra;
  layout.height += kToolbarExtra;
  return layout;
}

EdgeRect PlaceToolbar(ToolbarPlacement position, const EdgeRect& client, int width, int height,
                      EdgeRect* rest) {
  EdgeRect bar;
  switch (position) {
    case ToolbarPlacement::kHorizontal:
      // Its border lies just outside the client area on the left, top and right.
      bar = EdgeRect{client.left - 1, client.top - 1, client.right + 1, client.top - 1 + height};
      // With the client at (0, 0, 800, 600) and height 30 the bar ends at 29, and so the free area
      // starts there. The max keeps a strip already taken from being given back.
      rest->top = std::max(rest->top, bar.bottom);
      break;
    case ToolbarPlacement::kLeft:
      bar = EdgeRect{rest->left - 1, rest->top - 1, rest->left - 1 + width, rest->bottom};
      rest->left = std::max(rest->left, bar.right);
      break;
    case ToolbarPlacement::kRight:
      // With 800 as the free right edge and width 30 the bar runs from 771 to 801, its border one
      // pixel outside; the free area then ends at 771.
      bar = EdgeRect{rest->right - width + 1, rest->top - 1, rest->right + 1, rest->bottom};
      rest->right = std::min(rest->right, bar.left);
      break;
  }
  return bar;
}

}  // namespace diduv
