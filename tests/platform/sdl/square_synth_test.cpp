// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker's square wave, rendered without a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/square_synth.h"

namespace {

// Renders the square wave into memory and judges it by its samples: where sound starts and ends,
// how often it changes sign, and how loud it is at the edges. Schedule takes a sample position and
// a frequency, with 0 for off. Positions count from the synth's first sample on through later
// Render calls, not from the start of each block. At this rate 1 ms is 44.1 samples, and the
// bounds below are worked out from that in whole numbers.
constexpr int kRate = 44100;

std::vector<std::int16_t> Render(SquareSynth& synth, int count) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  synth.Render(out.data(), count);
  return out;
}

// Index of the last non-zero sample, or -1.
int LastSound(const std::vector<std::int16_t>& samples) {
  for (int i = static_cast<int>(samples.size()) - 1; i >= 0; --i) {
    if (samples[static_cast<std::size_t>(i)] != 0) return i;
  }
  return -1;
}

int ZeroCrossings(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i) {
    // Pairs with a zero sample are left out, so going from silence into a tone or back does not
    // count as a crossing.
    if ((samples[i - 1] > 0) != (samples[i] > 0) && samples[i - 1] != 0 && samples[i] != 0) ++crossings;
  }
  return crossings;
}

TEST(SquareSynth, SilentUntilATone) {
  SquareSynth synth(kRate);
  EXPECT_TRUE(synth.Silent());
  EXPECT_EQ(LastSound(Render(synth, 1000)), -1);
}

TEST(SquareSynth, AToneSwitchedOffAtOnceIsStillHeldForTheMinimumLength) {
  SquareSynth synth(kRate, 6.0, 1.5);
  synth.Schedule(0, 1000);
  synth.Schedule(1, 0);
  const auto out = Render(synth, kRate / 10);
  // 264 samples of hold and 66 of ramp: the last sound must lie between 264 and 331, though the
  // tone was switched off at sample 1.
  const int hold = kRate * 6 / 1000;
  const int ramp = kRate * 15 / 10000;
  const int last = LastSound(out);
  EXPECT_GE(last, hold) << "the click must last the whole hold";
  EXPECT_LE(last, hold + ramp + 1) << "then it fades out and stays silent";
  EXPECT_TRUE(synth.Silent());
  EXPECT_EQ(LastSound(Render(synth, 5000)), -1);
}

TEST(SquareSynth, LongToneKeepsItsLengthAndFrequency) {
  SquareSynth synth(kRate);
  synth.Schedule(1000, 440);
  synth.Schedule(1000 + kRate / 2, 0);  // half a second
  const auto out = Render(synth, kRate);
  EXPECT_EQ(out[999], 0);
  const int last = LastSound(out);
  EXPECT_GE(last, 1000 + kRate / 2);
  // The tone is switched off at 23050 and may fade for 2 ms, 88 samples, so up to 23138.
  EXPECT_LE(last, 1000 + kRate / 2 + kRate * 2 / 1000);
  // Two sign changes per period: 440 Hz over 0.4 s in the steady part.
  const int crossings = ZeroCrossings(out, 2000, 2000 + kRate * 4 / 10);
  // 352 crossings; the three to spare allow for where the window cuts the wave.
  EXPECT_NEAR(crossings, 2 * 440 * 4 / 10, 3);
}

TEST(SquareSynth, EdgesAreRampedNotStepped) {
  SquareSynth synth(kRate, 6.0, 1.5, 0.2);
  synth.Schedule(0, 200);
  synth.Schedule(kRate / 20, 0);
  const auto out = Render(synth, kRate / 10);
  const int peak = synth.PeakLevel();
  EXPECT_LT(std::abs(out[0]), peak / 10) << "no jump at the start";
  // Sample 441, 10 ms in: past the 66 samples of ramp and well before the switch-off at 2205.
  EXPECT_EQ(std::abs(out[static_cast<std::size_t>(kRate / 100)]), peak) << "full level in the steady part";
  const int last = LastSound(out);
  ASSERT_GT(last, 0);
  EXPECT_LT(std::abs(out[static_cast<std::size_t>(last)]), peak / 10) << "no jump at the end";
}

TEST(SquareSynth, ANewToneDuringTheHoldReplacesTheOldOne) {
  SquareSynth synth(kRate, 6.0);
  synth.Schedule(0, 1000);
  synth.Schedule(1, 0);
  // The first tone is held to sample 264, so this one starts in the middle of its hold.
  synth.Schedule(100, 3000);  // a second click 2 ms later
  synth.Schedule(101, 0);
  const auto out = Render(synth, kRate / 10);
  // 147 samples are ten periods of 3000 Hz, so 20 crossings. The window ends at 347, before the
  // second hold does at 364.
  const int last = LastSound(out);
  EXPECT_GE(last, 100 + kRate * 6 / 1000) << "the second tone gets its own hold";
  // 3000 Hz in the second tone's steady part: 2 crossings every 1/3000 s.
  EXPECT_NEAR(ZeroCrossings(out, 200, 200 + 147), 2 * 3000 * 147 / kRate, 2);
}

TEST(SquareSynth, ATooHighToneIsSilentAndAChangeInThePastComesAtOnce) {
  SquareSynth synth(kRate);
  // Above half the sample rate, 22050 Hz, a tone cannot be represented in the samples.
  synth.Schedule(0, 30000);
  EXPECT_EQ(LastSound(Render(synth, 2000)), -1);
  synth.Schedule(10, 500);  // already rendered: it takes effect with the next sample
  const auto out = Render(synth, 200);
  EXPECT_NE(out[100], 0);
}

TEST(SquareSynth, AFullQueueStillEndsInTheLastStateAskedFor) {
  SquareSynth synth(kRate);
  // No sample is rendered meanwhile, so all the changes pile up. The switch-off at 40000 comes
  // last and must still count when the rendering passes it.
  for (int i = 0; i < 3000; ++i) synth.Schedule(i * 10, i % 2 == 0 ? 800 : 0);
  synth.Schedule(40000, 0);
  Render(synth, 45000);
  EXPECT_TRUE(synth.Silent());
}

}  // namespace
