// Engine-internal: little-endian items of program files with the running sum.
#pragma once

#include <cstdint>
#include <cstdio>

// Written as 16 bytes, so the bytes after the string are zeros; the reader reads these 16 bytes
// but compares only the tag that follows them.
constexpr char RY_PAGE_MAGIC[16] = "RyQTQELDYNLIB";
// Each page tag is written as 12 bytes: at most 11 characters, padded with zeros. The reader
// compares all 12 bytes.
constexpr const char* RY_CODE_TAG = "_CODE_PAGE_";
constexpr const char* RY_DATA_TAG = "_DATA_PAGE_";
constexpr const char* RY_RESULT_TAG = "_RETT_PAGE_";

// Each reference in the code page begins with one of these tags. A word follows the tag, except
// for a converter, which is followed by its source and target type names as inverted strings.
enum RyRefTag : uint8_t {
    RY_REF_TYPE = 2,
    RY_REF_VARIABLE = 3,
    RY_REF_RESULT = 4,
    RY_REF_CONSTANT = 5,
    RY_REF_CODE = 6,
    RY_REF_MARKER = 8,
    RY_REF_OTHER = 9,
    RY_REF_CONVERTER = 11,
};
// This byte precedes every record of a block, and RY_BLOCK_END closes the block.
constexpr uint8_t RY_RECORD_TAG = 10;
constexpr uint8_t RY_BLOCK_END = 255;

// ok turns false at the first short write and stays false, and every later write is skipped, so
// callers check it once at the end.
struct RyFileWriter {
    FILE* f;
    // This is the running sum of a page. header() resets it, and raw and raw_word leave it alone,
    // so page headers, source offsets and the checksum words are outside it.
    uint64_t sum = 0;
    bool ok = true;

    void raw(const void* data, size_t n)
    {
        if (ok && std::fwrite(data, 1, n, f) != n)
            ok = false;
    }
    void raw_word(uint32_t w)
    {
        uint8_t b[4] = {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24)};
        raw(b, 4);
    }
    void byte(uint8_t b)
    {
        raw(&b, 1);
        sum += b;
    }
    void word(uint32_t w)
    {
        raw_word(w);
        sum += w;
    }
    // Example: "ab" becomes the bytes ~'a', ~'b' and 0, and all three bytes are added to the sum.
    void inverted(const char* text)
    {
        for (const char* c = text; *c; ++c)
            byte(uint8_t(~static_cast<uint8_t>(*c)));
        byte(0);
    }
    // Data bytes are summed as signed values widened to 32 bits, so 0x80 adds 0xFFFFFF80.
    // RyFileReader::block_bytes sums the same way. The length word is summed as a word.
    void block(const void* data, uint32_t n)
    {
        word(n);
        raw(data, n);
        for (uint32_t i = 0; i < n; ++i)
            sum += uint32_t(int32_t(static_cast<const int8_t*>(data)[i]));
    }
    void header(const char* tag, uint32_t count)
    {
        raw(RY_PAGE_MAGIC, 16);
        char t[12] = {};
        for (int i = 0; i < 11 && tag[i]; ++i)
            t[i] = tag[i];
        raw(t, 12);
        raw_word(count);
        sum = 0;
    }
    // The low half is written first, then the high half, which is the order
    // RyFileReader::checksum_matches reads.
    void checksum()
    {
        raw_word(uint32_t(sum));
        raw_word(uint32_t(sum >> 32));
    }
};

struct RyFileReader {
    FILE* f;
    uint64_t sum = 0;

    bool raw(void* data, size_t n) { return std::fread(data, 1, n, f) == n; }
    bool raw_word(uint32_t* w)
    {
        uint8_t b[4];
        if (!raw(b, 4))
            return false;
        *w = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool byte(uint8_t* b)
    {
        if (!raw(b, 1))
            return false;
        sum += *b;
        return true;
    }
    bool word(uint32_t* w)
    {
        if (!raw_word(w))
            return false;
        sum += *w;
        return true;
    }
    // An inverted string of at most max bytes before its zero.
    bool inverted(char* out, size_t max)
    {
        // out must hold max + 1 bytes. With max 32, 32 characters and then the zero fill out[0] to
        // out[32], and a 33rd non-zero byte fails.
        for (size_t i = 0;; ++i) {
            uint8_t b;
            if (!byte(&b))
                return false;
            if (b == 0) {
                out[i] = 0;
                return true;
            }
            if (i >= max)
                return false;
            out[i] = char(~b);
        }
    }
    bool block_bytes(void* data, uint32_t n)
    {
        if (!raw(data, n))
            return false;
        for (uint32_t i = 0; i < n; ++i)
            sum += uint32_t(int32_t(static_cast<const int8_t*>(data)[i]));
        return true;
    }
    // The sum is compared as it stood before the checksum words, which are read with raw_word and
    // so are not added.
    bool checksum_matches()
    {
        uint64_t expected = sum;
        uint32_t lo, hi;
        return raw_word(&lo) && raw_word(&hi) && (uint64_t(hi) << 32 | lo) == expected;
    }
};
