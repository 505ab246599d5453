/*
 * Computes the 16-byte MD5 digest of bytes fed in any number of pieces. Update gathers input in
 * the 64-byte buffer_, runs Transform on each full block and adds the length to the 64-bit bit
 * count held in count_. Transform folds one block into the four state_ words. Final pads the
 * stream, appends the count and writes state_ out; it does this through Update, so the object is
 * spent afterwards. GetMD5 runs the whole sequence on one buffer.
 */
#include "core/md5.h"

#include <cstring>

namespace {

// n comes only from S, so it lies between 4 and 23 and neither shift reaches 32.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Built byte by byte, least significant first, so the result does not depend on the host's byte
// order: bytes 01 02 03 04 give 0x04030201.
uint32_t LoadLE(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void StoreLE(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Per-step constants: the whole part of 2^32 * |sin(i + 1)|.
constexpr uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr int S[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

} // namespace

// count_ holds the total number of bits as two 32-bit halves, the low half in count_[0].
CMD5Checksum::CMD5Checksum() {
    std::memset(buffer_, 0, sizeof buffer_);
    count_[0] = count_[1] = 0;
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
}

void CMD5Checksum::Transform(const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = LoadLE(block + 4 * i);

    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        // Steps 0 to 15 use round 0, 16 to 31 round 1, and so on; e.g. in round 1, step 17 takes
        // word (5*17+1)%16 = 6.
        const int round = i / 16;
        uint32_t f;
        int g;
        switch (round) {
            case 0:
                f = (b & c) | (~b & d);
                g = i;
                break;
            case 1:
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
                break;
            case 2:
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
                break;
            default:
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
                break;
        }
        const uint32_t next = b + RotateLeft(a + f + K[i] + x[g], S[round][i % 4]);
        // The four working words shift one place each step: the new value goes to b and the old d
        // drops out as the next a.
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Added onto the state rather than replacing it, so each block's result carries every earlier
    // block.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void CMD5Checksum::Update(const void* data, std::size_t length) {
    // Returns before the count changes, so an empty piece has no effect.
    if (length == 0) return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // Bytes already waiting in buffer_: after 100 bytes count_[0] is 800, 800>>3 = 100 and 100 &
    // 63 = 36. The low word is enough since 512 divides 2^32.
    std::size_t used = (count_[0] >> 3) & 63;

    // Summed in 64 bits so the low word carries into the high one.
    const uint64_t bits = (uint64_t(count_[1]) << 32 | count_[0]) + uint64_t(length) * 8;
    count_[0] = uint32_t(bits);
    count_[1] = uint32_t(bits >> 32);

    if (used > 0) {
        const std::size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(buffer_ + used, in, take);
        used += take;
        in += take;
        length -= take;
        // With 36 in use and a length of 10 the block reaches 46 and nothing is transformed yet.
        if (used < 64) return;
        Transform(buffer_);
    }
    // Full blocks are transformed straight from the input; fewer than 64 bytes left over go to the
    // start of buffer_.
    for (; length >= 64; in += 64, length -= 64) Transform(in);
    if (length > 0) std::memcpy(buffer_, in, length);
}

void CMD5Checksum::Final(uint8_t digest[16]) {
    uint8_t bits[8];
    // Taken before padding, which goes through Update and so adds to the count.
    StoreLE(bits, count_[0]);
    StoreLE(bits + 4, count_[1]);

    // 0x80, then zeros up to 56 bytes modulo 64 (a whole extra block when 56 or more are in use).
    static const uint8_t padding[64] = {0x80};
    const std::size_t used = (count_[0] >> 3) & 63;
    // With 36 bytes in use 20 are added, ending at 56; with 60 in use, 60 are added, closing one
    // block and ending at 56 in the next. The 8 count bytes then close a block exactly, leaving
    // buffer_ empty.
    Update(padding, used < 56 ? 56 - used : 120 - used);
    Update(bits, 8);

    for (int i = 0; i < 4; ++i) StoreLE(digest + 4 * i, state_[i]);
}

void GetMD5(const void* data, std::size_t length, uint8_t digest[16]) {
    CMD5Checksum md5;
    md5.Update(data, length);
    md5.Final(digest);
}
