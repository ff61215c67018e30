/*
 * Tests DitherSample, which turns one 32-bit sample into a 16-bit value using noise and carried
 * error held in a DitherState. It also tests WritePcm16, which writes 16-bit samples low byte
 * first, interleaved by channel, through the global left and right states. The expectations put
 * 1.0 at 0x10000000, so half scale 0x08000000 lands near 16384.
 */
#include "device/audio/pcm_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One state runs through the whole input by reference, so each sample sees the noise and error
// left by the one before.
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
  // The state starts at zero and advances once per sample; these are its first two values.
  EXPECT_EQ(state.random, 1013904223u);
  DitherSample(0, state);
  EXPECT_EQ(state.random, 1196435762u);
}

TEST(DitherSample, ClipsWithoutWrapping) {
  struct Case {
    int32_t sample;
    int32_t lowest, highest;
  } cases[] = {
      {0x10000000, 32767, 32767},  // exactly 1.0
      {0x7FFFFFFF, 32767, 32767},  // far above full scale
      {-0x10000000, -32768, -32767},
      {INT32_MIN, -32768, -32768},  // far below
  };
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
  // Clipping high leaves an error of 8191 for the next sample, while clipping low leaves none.
  EXPECT_EQ(above.error0, 8191);
  DitherState below;
  EXPECT_EQ(DitherSample(INT32_MIN, below), -32768);
  EXPECT_EQ(below.error0, 0);
}

TEST(DitherSample, HalfScaleStaysWithinTwoStepsOfTheExactValue) {
  for (int32_t value : Convert(std::vector<int32_t>(500, 0x08000000))) {
    EXPECT_GE(value, 16384 - 2);
    EXPECT_LE(value, 16384 + 2);
  }
}

class WritePcm16Test : public ::testing::Test {
 protected:
  // Resets both channel states, so a test starts from the same fresh state that Convert uses.
  void SetUp() override { g_ditherLeft = g_ditherRight = {}; }
};

TEST_F(WritePcm16Test, WritesLowByteFirstTwoBytesPerSampleAndChannel) {
  // Full scale up and down: no dither shows, so the bytes are exact.
  const int32_t up[] = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
  const int32_t down[] = {INT32_MIN, INT32_MIN, INT32_MIN};
  struct Case {
    const char* name;
    const int32_t* left;
    const int32_t* right;
    uint32_t count;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"mono", up, nullptr, 3, {0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F}},
      {"stereo", up, down, 2, {0xFF, 0x7F, 0x00, 0x80, 0xFF, 0x7F, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    // Two spare 0xAA bytes show any write past count. Right null means mono; stereo writes 2
    // samples × 2 channels × 2 bytes = 8.
    std::vector<uint8_t> buffer(c.bytes.size() + 2, 0xAA);
    uint8_t* out = buffer.data();
    WritePcm16(out, c.count, c.left, c.right);
    EXPECT_EQ(out, buffer.data() + c.bytes.size()) << c.name;
    std::vector<uint8_t> expected = c.bytes;
    expected.insert(expected.end(), {0xAA, 0xAA});
    EXPECT_EQ(buffer, expected) << c.name;
  }
}

TEST_F(WritePcm16Test, ChannelsKeepTheirOwnStateAcrossCalls) {
  // The same input on both channels: the right channel starts from a fresh state only if
  // the left one did not touch it, and a second call goes on where the first stopped.
  const int32_t silence[5] = {};
  // Five frames of two channels of two bytes fill 20 bytes.
  uint8_t buffer[20];
  uint8_t* out = buffer;
  WritePcm16(out, 2, silence, silence);
  WritePcm16(out, 3, silence, silence);
  std::vector<int32_t> left, right;
  for (int i = 0; i < 5; ++i) {
    // Frame i starts at byte 4 × i: left low and high bytes, then right.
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
  // Count 0 advances no state.
  EXPECT_EQ(g_ditherLeft.random, 0u);
}

}  // namespace
