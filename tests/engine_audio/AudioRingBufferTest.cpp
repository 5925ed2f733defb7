/*
 * Checks a queue of stereo frames held as interleaved floats, where Write and Read return the
 * number of frames moved. Single-threaded tests cover the wrap, short reads and a full ring; the
 * last one runs a producer against a consumer.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/audio/AudioRingBuffer.h"

using engine::AudioRingBuffer;

namespace {

TEST(AudioRingBufferTest, FramesComeOutInOrderAcrossTheWrapAndShortReadsAreSilence) {
    AudioRingBuffer ring(4);
    std::vector<float> out(6, -1);
    // Three rounds pass nine frames through a ring of four.
    for (int round = 0; round < 3; ++round) {  // past the end of the storage more than once
        const float base = static_cast<float>(10 * round);
        const std::vector<float> in = {base + 1, base + 2, base + 3, base + 4, base + 5, base + 6};
        ASSERT_EQ(ring.Write(in), 3u);
        EXPECT_EQ(ring.framesQueued(), 3u);
        ASSERT_EQ(ring.Read(out), 3u);
        EXPECT_EQ(out, in);
    }
    const std::vector<float> one = {7, 8};
    ring.Write(one);
    EXPECT_EQ(ring.Read(out), 1u) << "fewer frames than asked: an underrun";
    EXPECT_EQ(out, (std::vector<float>{7, 8, 0, 0, 0, 0}));
}

TEST(AudioRingBufferTest, AFullRingTakesOnlyWhatFits) {
    AudioRingBuffer ring(3);
    // Ten floats are five stereo frames, so three fit and two are turned away.
    const std::vector<float> five(10, 1.0f);
    EXPECT_EQ(ring.Write(five), 3u);
    EXPECT_EQ(ring.Write(five), 0u);
    EXPECT_EQ(ring.framesQueued(), ring.capacityFrames());
}

TEST(AudioRingBufferTest, AProducerAndAConsumerOnTwoThreadsLoseAndReorderNothing) {
    AudioRingBuffer ring(64);
    // Below 2^24, so each frame number is exact as a float.
    constexpr int kFrames = 200000;
    std::thread producer([&] {
        // Blocks of 37 and 29 frames do not divide the ring's 64, so transfers keep meeting the
        // wrap at different places.
        std::vector<float> block(2 * 37);
        for (int next = 0; next < kFrames;) {
            const int count = std::min(37, kFrames - next);
            for (int i = 0; i < count; ++i) block[2 * i] = block[2 * i + 1] = static_cast<float>(next + i);
            // Advances by what the ring took, so refused frames are built again and offered next
            // time round.
            next += static_cast<int>(ring.Write(std::span<const float>(block.data(), 2 * count)));
        }
    });
    std::vector<float> block(2 * 29);
    int expected = 0;
    bool inOrder = true;
    while (expected < kFrames) {
        const auto got = ring.Read(block);
        for (std::size_t i = 0; i < got; ++i) {
            inOrder = inOrder && block[2 * i] == static_cast<float>(expected) && block[2 * i + 1] == block[2 * i];
            ++expected;
        }
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.framesQueued(), 0u);
}

}  // namespace
