#pragma once

// The few private structures of the system's JPEG library (libjpeg-turbo 2.1) that a
// split decode reads and changes: the leading fields of its sequential Huffman decoder.
// Nothing else of the library's insides is declared anywhere in this program. Whether
// the loaded library has these layouts is checked while it runs (jpegsplitdecode.cpp).
//
// Include after <jpeglib.h>.

#include <cstddef>

namespace imaging::jpeginternals {

// The copyright line of the release these layouts were taken from and tested against.
inline constexpr const char *TestedCopyright = "Copyright (C) 1991-2023 The libjpeg-turbo Project and many others";
// A function that only the library's next series exports: its internals differ.
inline constexpr const char *LaterSeriesSymbol = "jpeg12_read_scanlines";

// struct jpeg_entropy_decoder: what the coefficient controller calls for each MCU.
struct EntropyDecoder {
    void (*startPass)(j_decompress_ptr cinfo);
    boolean (*decodeMcu)(j_decompress_ptr cinfo, JBLOCKROW *blocks);
    boolean insufficientData;   // set once the data ran out: the rest comes out flat
};

// The bit reader's state between MCUs: the buffer and how many of its bits are unread.
struct BitReadState {
    std::size_t getBuffer;
    int bitsLeft;
};

inline constexpr int MaxComponentsInScan = 4;

// The sequential Huffman decoder's leading fields (jdhuff.c's huff_entropy_decoder).
struct HuffmanDecoder {
    EntropyDecoder pub;
    BitReadState bitState;
    int lastDcValue[MaxComponentsInScan];
    unsigned int restartsToGo;
};

} // namespace imaging::jpeginternals
