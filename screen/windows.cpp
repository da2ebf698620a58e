// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/windows.h"

#include "platform/graphics/colours.h"
#include "platform/graphics/graphics.h"
#include "platform/runtime/heap.h"
#include "records/flags.h"
#include "screen/geometry.h"
#include "screen/mouse.h"

namespace {

// Draws pop-up windows on the graphics screen and later restores what they covered. The wrappers
// set the font and go through ShowWindow, which clamps the slot's grid rectangle, turns it into
// pixels and hands it to OpenWindow or CloseWindow. These two share SavedImage: opening stores a
// block there, closing draws it, frees it and empties the entry. A slot has to be closed before it
// is opened again, because opening overwrites the entry. Overlapping windows have to close in
// reverse order, or old pixels land on a window still open.
CheckedArray<GridRect, 0, 4> MakeSlotRects() {
  CheckedArray<GridRect, 0, 4> rects;
  rects[0] = {10, 10, 72, 50};  // help
  rects[1] = {28, 25, 52, 35};  // question
  rects[2] = {15, 28, 60, 58};  // high scores
  rects[3] = {30, 40, 53, 48};  // player name
  rects[4] = {8, 10, 19, 35};   // ball speed
  return rects;
}

// Every window writes its texts in the default font at size 1.
void ShowWindowInDefaultFont(std::uint16_t slot, std::uint16_t frameColour,
                             std::uint16_t fillColour, bool open) {
  settextstyle(DefaultFont, HorizDir, 1);
  ShowWindow(slot, frameColour, fillColour, open);
}

}  // namespace

const CheckedArray<GridRect, 0, 4> SlotRect = MakeSlotRects();
CheckedArray<SavedBlock, 0, 4> SavedImage;

void HelpWindow(bool open) { ShowWindowInDefaultFont(0, White, Green, open); }
void QuestionWindow(bool open) { ShowWindowInDefaultFont(1, White, DarkGray, open); }
void ScoreWindow(bool open) { ShowWindowInDefaultFont(2, Yellow, Brown, open); }
void NameWindow(bool open) { ShowWindowInDefaultFont(3, LightCyan, DarkGray, open); }
void SpeedWindow(bool open) { ShowWindowInDefaultFont(4, Yellow, Cyan, open); }

void ShowWindow(std::uint16_t slot, std::uint16_t frameColour, std::uint16_t fillColour, bool open) {
  GridRect r = SlotRect[slot];
  if (r.left < Geometry.GridLeft) r.left = Geometry.GridLeft;
  if (r.top < Geometry.GridTop) r.top = Geometry.GridTop;
  if (r.right > Geometry.GridRight) r.right = Geometry.GridRight;
  if (r.bottom > Geometry.GridBottom) r.bottom = Geometry.GridBottom;

  const auto x1 = static_cast<std::int16_t>(FixedGridX(r.left));
  const auto y1 = static_cast<std::int16_t>(FixedGridY(r.top));
  const auto x2 = static_cast<std::int16_t>(FixedGridX(r.right));
  const auto y2 = static_cast<std::int16_t>(FixedGridY(r.bottom));

  // getimage and putimage count from the viewport's corner, so the pixel values above fit only
  // while the viewport is the full screen.
  SetFullScreenViewport();
  if (open) {
    OpenWindow(x1, y1, x2, y2, slot, frameColour, fillColour);
  } else {
    CloseWindow(x1, y1, x2, y2, slot);
  }
}

void OpenWindow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                std::uint16_t slot, std::uint16_t frameColour, std::uint16_t fillColour) {
  MouseInit();
  const int width = x2 - x1;
  const int height = y2 - y1;

  // FreeMem gets this same size back, so the extra bytes belong in the stored value too.
  const std::size_t size = static_cast<std::size_t>(imagesize(x1, y1, x2, y2)) + 10;
  void* block = GetMem(size);
  if (block != nullptr && !Shell.OutOfMemoryFlag) {
    // Has to come before the bar below paints over these pixels.
    getimage(x1, y1, x2, y2, block);
    SavedImage[slot] = SavedBlock{block, size};

    setlinestyle(SolidLn, 0, NormWidth);
    setfillstyle(SolidFill, fillColour);
    // From here on drawing counts from the window's own corner, hence the 0, 0 below.
    setviewport(x1, y1, x2, y2, true);
    bar(0, 0, width, height);

    setcolor(frameColour);
    rectangle(0, 0, width, height);
    rectangle(2, 2, width - 2, height - 2);

    // The viewport's edge lies on the inner frame, so text at 0, 0 touches that line.
    setviewport(x1 + 2, y1 + 2, x2 - 2, y2 - 2, true);
  } else if (block != nullptr) {
    // A block obtained while a shortage is still being reported is not used: give it back.
    FreeMem(block, size);
  }
  MouseInit();
}

// The saved image knows its own size: only the top-left corner is needed.
void CloseWindow(std::int16_t x1, std::int16_t y1, std::int16_t /*x2*/, std::int16_t /*y2*/,
                 std::uint16_t slot) {
  MouseInit();
  if (!Shell.OutOfMemoryFlag) {
    SavedBlock& saved = SavedImage[slot];
    // A slot without a block has nothing to put back.
    if (saved.block != nullptr) {
      putimage(x1, y1, saved.block, CopyPut);
      FreeMem(saved.block, saved.size);
      // Emptying the entry keeps a second close from freeing the block again.
      saved = SavedBlock{};
    }
    MouseInit();
  }
  Shell.OutOfMemoryFlag = false;
}
