/*
 * Looks up how many 16-bit sample values one segment holds, from a table of twelve quality rows
 * (levels -2 to 9) by a mono and a stereo column.
 */
#include "encode/SegmentSizes.h"

const int SegmentSizeTable[12][2] = {
    {600000, 1200000}, // -2
    {480000, 960000},  // -1
    {360000, 720000},  // 0
    {360000, 720000},  // 1
    {320000, 640000},  // 2
    {320000, 560000},  // 3
    {240000, 480000},  // 4
    {200000, 400000},  // 5
    {160000, 320000},  // 6
    {120000, 280000},  // 7
    {120000, 240000},  // 8
    {80000, 200000},   // 9
};

int segmentSize(int, int channelCount, int qualityLevel) {
    // Level -2 is row 0, and levels outside -2..9 use the end rows: level 12 gives row 11.
    int row = qualityLevel + 2;
    if (row < 0) {
        row = 0;
    } else if (row > 11) {
        row = 11;
    }
    // Any channel count other than 1 takes the stereo column, and the sample rate is not used.
    return SegmentSizeTable[row][channelCount == 1 ? 0 : 1];
}
