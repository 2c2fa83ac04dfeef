#pragma once
// JPEG files coded by libjpeg from coefficients chosen one by one, as no picture would give them: the
// contents that cost the decoder most. Only one row of blocks is ever coded; the picture repeats it.

#include <QByteArray>

namespace fendra::testing {

struct JpegRecipe {
    // Grey pixels, a multiple of 64. A row of 16384 or more is too long for the processor to learn
    // its codes from one row to the next, so each row costs what fresh content of its kind costs; a
    // row of 2048 repeated decodes two to three times faster.
    int width = 0;
    int height = 0; // a multiple of 8
    bool progressive = false; // libjpeg's progression for one component, 6 scans
    bool arithmetic = false;  // arithmetic coding instead of Huffman codes
    bool restartEveryBlock = false; // a restart marker after every block, else after every row
    // The coefficient at `place` (0 the DC one, then row by row) of the block in `column`, after a
    // quantisation by 1.
    int (*coefficient)(int column, int place) = nullptr;
};

// A grey JPEG of the recipe, every row of blocks alike. libjpeg codes one row with the shortest
// Huffman codes for what it holds (or arithmetic-coded), a restart marker ending it; as a restart sets
// the decoder back to where it began, that row's coded data is repeated down the picture, so a
// picture of any size costs one row to build.
QByteArray TiledJpeg(const JpegRecipe& recipe);

// A colour JPEG with a photo's make-up, coded by libjpeg row by row as a camera or an editor codes it
// (colour at half resolution each way): smooth light and colour across the picture and the grain of
// a sensor, up to 12 levels each way. Progressive, it has libjpeg's own progression of 10 scans.
QByteArray PhotoJpeg(int width, int height, int quality, bool progressive);

} // namespace fendra::testing
