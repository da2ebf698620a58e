// SPDX-License-Identifier: GPL-2.0-or-later
// Font and driver images: the built-in ones validate, damaged or foreign ones
// are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/graphics/fonts.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_feed.h"

namespace {

// Hands intact, missing, foreign and altered images to the font and driver checks, then to the
// text layout and registration that depend on them. An intact image is answered with its font or
// driver number, a refused one with an error code. The built-in images share one size, so CopyOf
// can duplicate any of them, and the tests do their damage in such copies.
std::vector<unsigned char> CopyOf(const void* image) {
  std::vector<unsigned char> bytes(BuiltInImageBytes());
  std::memcpy(bytes.data(), image, bytes.size());
  return bytes;
}

TEST(Images, BuiltInImagesValidate) {
  EXPECT_EQ(CheckFontImage(BuiltInFontImage(TriplexFont)), TriplexFont);
  EXPECT_EQ(CheckFontImage(BuiltInFontImage(SmallFont)), SmallFont);
  EXPECT_EQ(CheckFontImage(BuiltInFontImage(SansSerifFont)), SansSerifFont);
  EXPECT_EQ(CheckDriverImage(BuiltInDriverImage(BuiltInDriver::EgaVga)), EGA);
  EXPECT_EQ(CheckDriverImage(BuiltInDriverImage(BuiltInDriver::Cga)), CGA);
  EXPECT_EQ(BuiltInFontImage(DefaultFont), nullptr);
  EXPECT_EQ(BuiltInFontImage(4), nullptr);
}

TEST(Images, MissingOrForeignImagesAreRefused) {
  EXPECT_EQ(CheckFontImage(nullptr), grInvalidFont);
  EXPECT_EQ(CheckDriverImage(nullptr), grInvalidDriver);
  // Intact images of the other kind: being undamaged is not enough.
  EXPECT_EQ(CheckFontImage(BuiltInDriverImage(BuiltInDriver::EgaVga)), grInvalidFont);
  EXPECT_EQ(CheckDriverImage(BuiltInFontImage(TriplexFont)), grInvalidDriver);
  const std::vector<unsigned char> zeros(BuiltInImageBytes(), 0);
  EXPECT_EQ(CheckFontImage(zeros.data()), grInvalidFont);
  EXPECT_EQ(CheckDriverImage(zeros.data()), grInvalidDriver);
}

TEST(Images, EveryDamagedByteIsNoticed) {
  const void* images[] = {BuiltInFontImage(TriplexFont), BuiltInFontImage(SmallFont),
                          BuiltInFontImage(SansSerifFont),
                          BuiltInDriverImage(BuiltInDriver::EgaVga),
                          BuiltInDriverImage(BuiltInDriver::Cga)};
  for (const void* image : images) {
    // Font numbers here are positive and error codes negative, so a driver image, refused as a
    // font, gives false.
    const bool font = CheckFontImage(image) > 0;
    const auto check = [&](const void* p) { return font ? CheckFontImage(p) : CheckDriverImage(p); };
    std::vector<unsigned char> copy = CopyOf(image);
    ASSERT_EQ(check(copy.data()), check(image));  // an intact copy is as good as the original
    for (std::size_t i = 0; i < copy.size(); ++i) {
      for (const unsigned char flip : {0x01, 0x80}) {
        SCOPED_TRACE(testing::Message() << "byte " << i << " flip " << int{flip});
        // The same XOR twice restores the byte (0x41 becomes 0xC1, then 0x41 again), so just one
        // byte is wrong at each check.
        copy[i] ^= flip;
        EXPECT_EQ(check(copy.data()), font ? grInvalidFont : grInvalidDriver);
        copy[i] ^= flip;
      }
    }
  }
}

TEST(Images, DamagedFontLaysOutNothing) {
  std::vector<unsigned char> copy = CopyOf(BuiltInFontImage(TriplexFont));
  copy[0] ^= 0xFF;
  // Starts with one segment to show that the layout empties the list, not merely adds nothing.
  std::vector<StrokeSegment> segments{{1, 2, 3, 4}};
  StrokeTextSegments(copy.data(), 2, "PRALLINO", segments);
  EXPECT_TRUE(segments.empty());
  EXPECT_EQ(StrokeTextWidth(copy.data(), 2, "PRALLINO"), 0);
  EXPECT_EQ(StrokeTextHeight(copy.data(), 2), 0);
}

TEST(Images, RegistrationRefusesADamagedFont) {
  ResetGraphics();
  std::vector<unsigned char> copy = CopyOf(BuiltInFontImage(TriplexFont));
  copy[9] ^= 0x01;  // the version
  EXPECT_EQ(registerbgifont(copy.data()), grInvalidFont);
  EXPECT_EQ(graphresult(), grInvalidFont);
  // The refusal must not block the intact font from registering afterwards.
  EXPECT_EQ(registerbgifont(BuiltInFontImage(TriplexFont)), TriplexFont);
  // Registration outlasts the test, so it is undone for those that follow.
  ResetGraphics();
}

}  // namespace
