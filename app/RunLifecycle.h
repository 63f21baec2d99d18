// What one recording or conversion does to the shared state from its start to its end. The main
// window and the headless converter both run their runs through these calls, on their UI thread.
//
//   beginRun            empty accumulation, file counter 0, failure records cleared, leftover
//                       temporary files removed, timer on
//   startConversion     the conversion thread for the paths on DropQueue
//   endRun              the thread joined, the final segmenter step, the timer off
//   abandonConversion   a closing window stops the thread and waits for it, bounded
#pragma once

#include "platform/win32.h"

// The timer that makes the window paint, and so drain PcmQueue, while a run is under way.
inline constexpr UINT_PTR kRunTimer = 1;
inline constexpr UINT kRunTimerPeriodMs = 300;
// How long a closing window waits for the capture or the conversion thread.
inline constexpr DWORD kThreadEndWaitMs = 2000;

enum class RunKind { none, recording, converting };

// The run under way, or none.
RunKind runUnderway();

// Starts a run of the given kind on window, with programmeFolder already set: the accumulation
// starts empty, the file counter at 0, the failure records are cleared, temporary files an
// earlier run left in the programme folder are removed and the timer starts.
void beginRun(HWND window, RunKind kind);

// Starts the conversion thread for the paths on DropQueue and keeps its handle in
// conversionThreadHandle. False when the thread cannot be started.
bool startConversion();

// One segmenter step in the numbering mode of the run (plain for conversions). Once a conversion
// has lost a segment, its thread is told to stop reading and PcmQueue is emptied.
void runSegmenterStep(int final, int *firstPeak, int *secondPeak);

// Ends the run: waits for a conversion thread that has finished its batch and closes its handle,
// runs the final segmenter step (the remainder becomes a last file, the index is completed) and
// stops the timer. What is still on PcmQueue is left for the caller to discard.
void endRun(HWND window);

// Ends the run without a final step, for a run whose source could not be started: the timer
// stops and nothing is written.
void cancelRun(HWND window);

// Asks a running conversion thread to stop and waits for it at most timeoutMs, handling the
// messages it sends to this thread meanwhile; closes its handle. True when it has ended (or none
// was running).
bool abandonConversion(DWORD timeoutMs);

// How many runs have ended (cancelled starts do not count).
int runsEnded();

// Milliseconds since the run under way (or the last one) began.
DWORD runElapsedMs();
