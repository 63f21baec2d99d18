// Encoding the segments of a conversion on several threads while committing their files strictly
// in order: "<k>.ogg" is put in place only after 0.ogg to "<k-1>.ogg", and index.txt is rewritten
// after each, so that a player polling the folder sees the same states as with one thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Rate and channel count of a segment's PCM.
struct SegmentFormat {
    int rate = 16000;
    int channels = 2;
};

inline bool operator==(const SegmentFormat &a, const SegmentFormat &b) {
    return a.rate == b.rate && a.channels == b.channels;
}

// One segment of mapped PCM, interleaved signed 16-bit little-endian values.
struct PcmSegment {
    std::vector<unsigned char> pcm;
    SegmentFormat format;
    // The remainder at the end of a run: its file is written, the closing index comes after it.
    bool last = false;
};

class SegmentPipeline {
public:
    // Segments are numbered from 0 in folder. interrupted, when set, ends the run after the file
    // being committed, if any.
    SegmentPipeline(const std::wstring &folder, int qualityLevel, int workers,
                    const std::atomic<bool> *interrupted);
    ~SegmentPipeline();
    SegmentPipeline(const SegmentPipeline &) = delete;
    SegmentPipeline &operator=(const SegmentPipeline &) = delete;

    // Hands a segment to the workers, waiting while workers + 1 segments are in flight, so that
    // memory stays bounded whatever the input length. False, the segment dropped, once the run
    // has stopped.
    bool submit(PcmSegment segment);

    // Waits until every segment handed over is committed or dropped, and ends the workers.
    void finish();

    // Whether a segment (or its index) could not be written: the run stopped at the first such
    // segment, the files before it and their index are kept.
    bool halted() const { return halted_; }
    // Whether the run has stopped, lost or interrupted.
    bool stopped() const;
    // Files committed so far.
    int filesWritten() const { return filesWritten_; }

private:
    struct Job {
        int number;
        PcmSegment segment;
    };
    struct Encoded {
        std::vector<unsigned char> bytes; // empty: the encoder refused the segment
        int frames = 0;
        bool last = false;
        bool dropped = false;
    };

    void work();
    Encoded encode(Job &job, unsigned char *buffer) const;
    void commitReady(std::unique_lock<std::mutex> &lock);
    void commit(int number, const Encoded &encoded);

    const std::wstring folder_;
    const int qualityLevel_;
    const size_t inFlightLimit_;
    const std::atomic<bool> *interrupted_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> pending_; // oldest first
    std::map<int, Encoded> ready_;
    size_t inFlight_ = 0;
    int nextNumber_ = 0;
    int nextCommit_ = 0;
    bool committing_ = false;
    bool closed_ = false;
    std::atomic<bool> halted_{false};
    std::atomic<int> filesWritten_{0};
    std::vector<std::thread> workers_;
};
