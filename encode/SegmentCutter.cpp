#include "encode/SegmentCutter.h"

#include "encode/SegmentSizes.h"
#include "encode/VolumeCurve.h"

namespace {

// The most one chunk adds beyond a segment's length before it is cut.
constexpr size_t kLargestChunk = 8000;

} // namespace

SegmentCutter::SegmentCutter(const int *curve, int qualityLevel,
                             std::function<bool(PcmSegment)> output)
    : curve_(curve), qualityLevel_(qualityLevel), output_(std::move(output)) {}

void SegmentCutter::setFormat(int rate, int channels) {
    if (rate != 0) {
        current_.rate = rate;
    }
    if (channels != 0) {
        current_.channels = channels == 1 ? 1 : 2;
    }
}

SegmentFormat SegmentCutter::format() const { return pcm_.empty() ? current_ : accumulated_; }

bool SegmentCutter::cut(bool last) {
    PcmSegment segment;
    segment.pcm.swap(pcm_);
    segment.format = accumulated_;
    segment.last = last;
    if (!refused_ && !output_(std::move(segment))) {
        refused_ = true;
    }
    return !refused_;
}

bool SegmentCutter::take(const unsigned char *bytes, uint32_t length) {
    if (refused_) {
        return false;
    }
    if (length > 0) {
        // The first chunk of a file with another rate or channel count: what the previous file
        // left becomes a shorter file of its own instead of being played at the wrong rate.
        if (!pcm_.empty() && !(accumulated_ == current_)) {
            if (!cut(false)) {
                return false;
            }
        }
        if (pcm_.empty()) {
            int size = segmentSize(current_.rate, current_.channels, qualityLevel_);
            pcm_.reserve(static_cast<size_t>(size) * 2 + kLargestChunk);
        }
        size_t start = pcm_.size();
        pcm_.insert(pcm_.end(), bytes, bytes + length);
        int firstPeak = 0;
        int secondPeak = 0;
        mapThroughCurve(curve_, pcm_.data() + start, static_cast<int>(length), current_.channels,
                        &firstPeak, &secondPeak);
        accumulated_ = current_;
    }
    if (samples() >= segmentSize(current_.rate, current_.channels, qualityLevel_)) {
        return cut(false);
    }
    return true;
}

bool SegmentCutter::flush() {
    if (refused_) {
        return false;
    }
    if (samples() == 0) {
        pcm_.clear();
        return true;
    }
    return cut(true);
}
