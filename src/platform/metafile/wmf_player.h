#pragma once
// Our player of placeable Windows metafiles (WMF): the header is checked, the records that clip-art
// uses are drawn with QPainter on a picture of the file's natural size (its bounding box at its units
// per inch, shown at 96 dots per inch), and every other record is skipped. What the file does not
// draw on is left transparent, so the picture shows over whatever it is put on.
//
// A malformed or hostile file fails with HostError("PlayWmf", why): a bad key or checksum, an empty
// box, a record running past the end of the file, an object index outside the object table, a
// picture beyond the size limits, or more drawing work than any real picture needs.

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "platform/metafile/wmf_limits.h"

namespace fendra {

// The natural size in pixels that the placeable header gives, after the header checks.
QSize WmfNaturalSize(const QByteArray& bytes, const WmfLimits& limits = {});

// Plays the whole metafile into a picture of `size` (empty: its natural size), Format_ARGB32,
// transparent where the file leaves the ground alone.
QImage PlayWmf(const QByteArray& bytes, const WmfLimits& limits = {}, QSize size = {});

} // namespace fendra
