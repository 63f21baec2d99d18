// Cutting a stream of PCM chunks into segments by the segmenter's rules, for a converter that
// owns its buffers: every value goes through the volume curve, a segment is cut after the chunk
// that reaches the length SegmentSizeTable gives (never inside a chunk), and what one file format
// leaves behind becomes a shorter segment of its own when a chunk of another format comes.
#pragma once

#include <cstdint>
#include <functional>

#include "encode/SegmentPipeline.h"

class SegmentCutter {
public:
    // output takes each complete segment; false from it (the run has stopped) drops the rest.
    SegmentCutter(const int *curve, int qualityLevel, std::function<bool(PcmSegment)> output);

    // The format of the chunks that follow; 0 keeps the value as it is.
    void setFormat(int rate, int channels);

    // Maps the chunk through the curve, appends it and cuts the segment when it is complete.
    // False once the output has refused a segment.
    bool take(const unsigned char *bytes, uint32_t length);

    // Hands over what is left as the last, shorter segment, if anything is.
    bool flush();

    // The format of what is accumulated, or of the chunks to come when nothing is.
    SegmentFormat format() const;

private:
    bool cut(bool last);
    int samples() const { return static_cast<int>(pcm_.size() / 2); }

    const int *curve_;
    int qualityLevel_;
    std::function<bool(PcmSegment)> output_;
    SegmentFormat current_;
    SegmentFormat accumulated_;
    std::vector<unsigned char> pcm_;
    bool refused_ = false;
};
