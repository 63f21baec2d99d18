#include "encode/SegmentPipeline.h"

#include "app/AppState.h"
#include "encode/SegmentEncoder.h"
#include "encode/SegmentFiles.h"

SegmentPipeline::SegmentPipeline(const std::wstring &folder, int qualityLevel, int workers,
                                 const std::atomic<bool> *interrupted)
    : folder_(folder), qualityLevel_(qualityLevel),
      inFlightLimit_(static_cast<size_t>(workers < 1 ? 1 : workers) + 1),
      interrupted_(interrupted) {
    int count = workers < 1 ? 1 : workers;
    for (int i = 0; i < count; ++i) {
        workers_.emplace_back([this] { work(); });
    }
}

SegmentPipeline::~SegmentPipeline() { finish(); }

bool SegmentPipeline::stopped() const {
    return halted_ || (interrupted_ != nullptr && *interrupted_);
}

bool SegmentPipeline::submit(PcmSegment segment) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return inFlight_ < inFlightLimit_ || stopped(); });
    if (stopped() || closed_) {
        return false;
    }
    pending_.push_back(Job{nextNumber_++, std::move(segment)});
    ++inFlight_;
    changed_.notify_all();
    return true;
}

void SegmentPipeline::finish() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }
    for (std::thread &worker : workers_) {
        worker.join();
    }
    workers_.clear();
}

void SegmentPipeline::work() {
    // The worker's own output buffer, left uninitialised: only the pages a stream fills are used.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[kEncodedBufferSize]);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !pending_.empty() || closed_; });
        if (pending_.empty()) {
            return;
        }
        Job job = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        Encoded encoded = encode(job, buffer.get());
        job.segment.pcm = std::vector<unsigned char>();
        lock.lock();
        ready_[job.number] = std::move(encoded);
        commitReady(lock);
    }
}

SegmentPipeline::Encoded SegmentPipeline::encode(Job &job, unsigned char *buffer) const {
    Encoded encoded;
    const PcmSegment &segment = job.segment;
    int samples = static_cast<int>(segment.pcm.size() / 2);
    encoded.frames = samples / segment.format.channels;
    encoded.last = segment.last;
    // Once the run has stopped, what is still waiting is not worth encoding.
    if (stopped()) {
        encoded.dropped = true;
        return encoded;
    }
    int bytes = encodeSegmentAs(buffer, segment.pcm.data(), samples * 2, qualityLevel_,
                                segment.format.rate, segment.format.channels, kEncodedBufferSize);
    if (bytes > 0) {
        encoded.bytes.assign(buffer, buffer + bytes);
    }
    return encoded;
}

// Commits the segments that are next in order and encoded. One thread commits at a time; the
// others leave their segment in ready_ for it. The lock is not held while files are written.
void SegmentPipeline::commitReady(std::unique_lock<std::mutex> &lock) {
    if (committing_) {
        return;
    }
    committing_ = true;
    for (auto found = ready_.find(nextCommit_); found != ready_.end();
         found = ready_.find(nextCommit_)) {
        Encoded encoded = std::move(found->second);
        ready_.erase(found);
        lock.unlock();
        // The file being committed is finished; after a stop no other one is begun.
        if (!encoded.dropped && !stopped()) {
            commit(nextCommit_, encoded);
        }
        lock.lock();
        ++nextCommit_;
        --inFlight_;
        changed_.notify_all();
    }
    committing_ = false;
}

// Writes the segment file and rewrites the index. A segment that cannot be encoded or written
// stops the run: later sound would take its number and the programme would jump in time.
void SegmentPipeline::commit(int number, const Encoded &encoded) {
    if (encoded.bytes.empty()) {
        recordSegmentFailure(folder_.c_str(), number, L"could not be encoded", ERROR_NOT_SUPPORTED);
        halted_ = true;
        return;
    }
    if (!writeSegmentFile(folder_.c_str(), number, encoded.bytes.data(),
                          static_cast<DWORD>(encoded.bytes.size()))) {
        halted_ = true;
        return;
    }
    int files = ++filesWritten_;
    if (!encoded.last && !writeIndexFile(folder_.c_str(), encoded.frames, files, 0)) {
        halted_ = true;
    }
}
