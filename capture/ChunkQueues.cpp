/*
 * Defines both shared queues; discardAll frees what it removes with delete[], while take hands the
 * path's ownership to the caller.
 */
#include "capture/ChunkQueues.h"

PcmQueueType PcmQueue;
DropQueueType DropQueue;

void PcmQueueType::discardAll() {
    discardCounted([](PcmChunk chunk) { delete[] chunk.data; });
}

wchar_t *DropQueueType::take() {
    wchar_t *path = nullptr;
    LockedFifo::take(&path);
    return path;
}

void DropQueueType::discardAll() {
    discardCounted([](wchar_t *path) { delete[] path; });
}
