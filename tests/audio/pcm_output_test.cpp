/*
 * Tests DitherSample, which turns one 32-bit sample into a 16-bit value while carrying a
 * DitherState from call to call. Also tests WritePcm16, which writes dithered samples as
 * little-endian 16-bit PCM through the global g_ditherLeft and g_ditherRight states. Convert feeds
 * a whole sequence through one state taken by value, so the caller's state is untouched and each
 * run starts from the state given.
 */
#include "device/audio/pcm_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Convert(const std::vector<int32_t>& input, DitherState state = {}) {
  std::vector<int32_t> out;
  for (int32_t sample : input) out.push_back(DitherSample(sample, state));
  return out;
}

TEST(DitherSample, SilenceGivesDitherNoiseAroundZero) {
  EXPECT_EQ(Convert(std::vector<int32_t>(10, 0)), (std::vector<int32_t>{1, -1, 1, -1, 0, 0, 0, 1, -1, 0}));
}

TEST(DitherSample, GeneratorFollowsItsSequence) {
  DitherState state;
  DitherSample(0, state);
  EXPECT_EQ(state.random, 1013904223u);
  DitherSample(0, state);
  EXPECT_EQ(state.random, 1196435762u);
}

TEST(DitherSample, ClipsWithoutWrapping) {
  struct Case {
    int32_t sample;
    int32_t lowest, highest;
  } cases[] = {
      {0x10000000, 32767, 32767},   // exactly 1.0
      {0x7FFFFFFF, 32767, 32767},   // far above full scale
      {-0x10000000, -32768, -32767},
      {INT32_MIN, -32768, -32768},  // far below
  };
  // 0x10000000 is full scale, so 1.0 reaches 32767, while at -1.0 the dither may give -32768 or
  // -32767. Neither extreme wraps to the other sign.
  for (const Case& c : cases) {
    for (int32_t value : Convert(std::vector<int32_t>(200, c.sample))) {
      EXPECT_GE(value, c.lowest) << c.sample;
      EXPECT_LE(value, c.highest) << c.sample;
    }
  }
}

TEST(DitherSample, ClippingLeavesTheDocumentedError) {
  DitherState above;
  EXPECT_EQ(DitherSample(0x7FFFFFFF, above), 32767);
  EXPECT_EQ(above.error0, 8191);
  DitherState below;
  EXPECT_EQ(DitherSample(INT32_MIN, below), -32768);
  EXPECT_EQ(below.error0, 0);
}

TEST(DitherSample, HalfScaleStaysWithinTwoStepsOfTheExactValue) {
  // 0x08000000 is half of full scale, exactly 16384, and dither moves each output by at most two
  // steps from it.
  for (int32_t value : Convert(std::vector<int32_t>(500, 0x08000000))) {
    EXPECT_GE(value, 16384 - 2);
    EXPECT_LE(value, 16384 + 2);
  }
}

class WritePcm16Test : public ::testing::Test {
 protected:
  // The channel states are globals that persist across calls, so each test starts them from zero.
  void SetUp() override { g_ditherLeft = g_ditherRight = {}; }
};

TEST_F(WritePcm16Test, MonoWritesTwoBytesPerSampleLowByteFirst) {
  const int32_t left[] = {0x7FFFFFFF, INT32_MIN, 0x7FFFFFFF};
  uint8_t buffer[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  uint8_t* out = buffer;
  WritePcm16(out, 3, left, nullptr);
  // A null right pointer means mono at two bytes per sample, so out moves 6 bytes and the last two
  // bytes keep 0xAA. 32767 is written as FF 7F and -32768 as 00 80.
  EXPECT_EQ(out, buffer + 6);
  const uint8_t expected[] = {0xFF, 0x7F, 0x00, 0x80, 0xFF, 0x7F, 0xAA, 0xAA};
  EXPECT_TRUE(std::equal(buffer, buffer + 8, expected));
}

TEST_F(WritePcm16Test, StereoInterleavesLeftThenRight) {
  const int32_t left[] = {0x7FFFFFFF, 0x7FFFFFFF};
  const int32_t right[] = {INT32_MIN, INT32_MIN};
  uint8_t buffer[8] = {};
  uint8_t* out = buffer;
  WritePcm16(out, 2, left, right);
  // Each frame is four bytes, left then right.
  EXPECT_EQ(out, buffer + 8);
  const uint8_t expected[] = {0xFF, 0x7F, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x80};
  EXPECT_TRUE(std::equal(buffer, buffer + 8, expected));
}

TEST_F(WritePcm16Test, ChannelsKeepTheirOwnStateAcrossCalls) {
  // The same input on both channels: the right channel starts from a fresh state only if
  // the left one did not touch it, and a second call goes on where the first stopped.
  const int32_t silence[5] = {};
  uint8_t buffer[20];
  uint8_t* out = buffer;
  WritePcm16(out, 2, silence, silence);
  WritePcm16(out, 3, silence, silence);
  std::vector<int32_t> left, right;
  for (int i = 0; i < 5; ++i) {
    // Each frame is four bytes, left in bytes 0-1 and right in bytes 2-3; the two calls wrote five
    // frames in all.
    left.push_back(static_cast<int16_t>(buffer[4 * i] | buffer[4 * i + 1] << 8));
    right.push_back(static_cast<int16_t>(buffer[4 * i + 2] | buffer[4 * i + 3] << 8));
  }
  std::vector<int32_t> fresh = Convert(std::vector<int32_t>(5, 0));
  EXPECT_EQ(left, fresh);
  EXPECT_EQ(right, fresh);
}

TEST_F(WritePcm16Test, CountZeroWritesNothing) {
  uint8_t buffer[2] = {0xAA, 0xAA};
  uint8_t* out = buffer;
  WritePcm16(out, 0, nullptr, nullptr);
  EXPECT_EQ(out, buffer);
  EXPECT_EQ(buffer[0], 0xAA);
  // No sample was converted, so the generator state stays at zero.
  EXPECT_EQ(g_ditherLeft.random, 0u);
}

}  // namespace
